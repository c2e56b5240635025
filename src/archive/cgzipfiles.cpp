// CGZipFiles: the name list and options of one archive, handed to the zip library by VBZip.
#include "cgzipfiles.h"

#include "codemodule.h"
#include "platform/system/codepage.h"
#include "platform/system/error.h"

#include <QByteArray>
#include <QCoreApplication>
#include <vector>

namespace {

const QString kPlaceholder = QStringLiteral("querty");

}  // namespace

CGZipFiles::CGZipFiles() : m_rootDirectory(QStringLiteral("\\")) { m_fileList.Add(kPlaceholder, kPlaceholder); }

void CGZipFiles::AddFile(QString sFileName) {
    if (m_fileList.Contains(sFileName))
        rt::raise(rt::vbObjectError + 2001, QStringLiteral("CGZip::AddFile"),
                  //: An error of the archive class, in a message box after its number.
                  QCoreApplication::translate("CGZipFiles", "File is already in Zip List"));
    m_fileList.Add(sFileName, sFileName);
}

void CGZipFiles::RemoveFile(QString sFileName) {
    if (!m_fileList.Contains(sFileName))
        rt::raise(rt::vbObjectError + 2002, QStringLiteral("CGZip::RemoveFile"),
                  //: An error of the archive class, in a message box after its number.
                  QCoreApplication::translate("CGZipFiles", "File is not in Zip List"));
    m_fileList.Remove(sFileName);
}

int32_t CGZipFiles::MakeZipFile() {
    try {
        // The list's texts in the 8-bit code page, kept alive for the length of the call.
        NameList names{};
        std::vector<QByteArray> texts;
        texts.reserve(SVSKIN_NAMELIST_SLOTS);
        int16_t count = 0;
        for (const auto& entry : m_fileList) {
            if (count >= SVSKIN_NAMELIST_SLOTS) rt::raise(rt::err::SubscriptOutOfRange);  // subscript out of range
            texts.push_back(rt::toUtf8(entry.item.toString()));
            names.name[count++] = texts.back().data();
        }
        return CodeModule::VBZip(count, m_zipFileName, names, 0, m_recurseFolders, m_updatingZip, 0, m_rootDirectory, 0,
                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    } catch (const rt::Error& e) {
        throw e.withSource(QStringLiteral("CGZipFiles::MakeZipFile"));
    }
}

QString CGZipFiles::GetLastMessage() const { return CodeModule::LastMessage; }
