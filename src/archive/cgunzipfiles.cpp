// CGUnzipFiles: the extract side of the archive classes, handing the job to CodeModule::VBUnzip.
#include "cgunzipfiles.h"

#include "codemodule.h"
#include "platform/system/error.h"

namespace {

// The run time's narrowing to a 16-bit integer: error 6 "Overflow" outside its range.
int16_t narrow(int32_t value) {
    if (value < -32768 || value > 32767) rt::raise(rt::err::Overflow);
    return int16_t(value);
}

}  // namespace

int32_t CGUnzipFiles::Unzip(const QString& sZipFileName, const QString& sExtractDir) {
    try {
        if (!sZipFileName.isEmpty()) m_zipFileName = sZipFileName;
        if (!sExtractDir.isEmpty()) m_extractDir = sExtractDir;
        const int16_t messageLevel = narrow(m_messageLevel);
        const int16_t extractList = narrow(m_extractList);
        const int16_t privilege = narrow(m_privilege);
        return CodeModule::VBUnzip(m_zipFileName, m_extractDir, m_extractNewer, m_spaceToUnderScore, m_promptOverwrite,
                                   messageLevel, m_writeToStdOut, m_testZip, extractList, m_extractOnlyNewer,
                                   m_displayComment, m_honorDirectories, m_overWriteFiles, m_convertCRtoCRLF, m_verbose,
                                   m_caseSensitive, privilege);
    } catch (const rt::Error& e) {
        throw e.withSource(QStringLiteral("CGUnZipFiles::Unzip"));
    }
}

QString CGUnzipFiles::GetLastMessage() const { return CodeModule::LastMessage; }
