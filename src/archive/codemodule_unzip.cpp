// CodeModule, unzip half: VBUnzip and the unzip library's callbacks. LastMessage and
// PasswordCancelled are defined with the zip half in codemodule.cpp.
#include "codemodule.h"

#include "platform/system/codepage.h"
#include "platform/system/library.h"
#include "platform/system/error.h"
#include "platform/system/messages.h"
#include "platform/system/program.h"

#include <QByteArray>
#include <QCoreApplication>
#include <algorithm>
#include <cstring>

namespace CodeModule {

namespace {

const QString kUnzipLibrary = QStringLiteral("SVSkin2.dll");

// The bytes of one printed text that are taken: the size of the unzip interface's print buffer
// (32 KiB, 32 bytes more for a line's prefix, and the terminating zero); the zip side's is 4097
// (codemodule.cpp). A library that claims a longer length is never read past what such a buffer holds.
constexpr uint32_t kPrintLimit = 32801;
constexpr qsizetype kNameLimit = 256;    // bytes of a file name in the overwrite question
constexpr int32_t kPasswordLimit = 256;  // bytes of the password buffer that are ever written

template <typename Fn>
Fn unzipEntry(const char* name) {
    return reinterpret_cast<Fn>(rt::dllEntry(kUnzipLibrary, name));
}

// A text field of the version record: spaces, then one zero byte.
template <size_t N>
void blankField(char (&field)[N]) {
    std::memset(field, ' ', N - 1);
    field[N - 1] = '\0';
}

}  // namespace

int32_t VBUnzip(const QString& zipFile, const QString& extractDir, int16_t extractNewer, int16_t spaceToUnderScore,
                int16_t promptOverwrite, int16_t messageLevel, int16_t writeToStdOut, int16_t testZip,
                int16_t extractList, int16_t extractOnlyNewer, int16_t displayComment, int16_t honorDirectories,
                int16_t overWriteFiles, int16_t convertCRtoCRLF, int16_t verbose, int16_t caseSensitive,
                int16_t privilege) {
    try {
        LastMessage.clear();
        PasswordCancelled = 0;

        const QByteArray zipBytes = rt::toUtf8(zipFile);
        const QByteArray dirBytes = rt::toUtf8(extractDir);
        UnzipOptions options;
        std::memset(&options, 0, sizeof options);
        const int16_t positions[15] = {extractOnlyNewer, spaceToUnderScore, promptOverwrite, messageLevel,
                                       writeToStdOut,    testZip,           extractList,     extractNewer,
                                       displayComment,   honorDirectories,  overWriteFiles,  convertCRtoCRLF,
                                       verbose,          caseSensitive,     privilege};
        for (int i = 0; i < 15; ++i) options.opt[i] = int32_t(positions[i]);
        options.zipFile = const_cast<char*>(zipBytes.constData());
        options.extractDir = const_cast<char*>(dirBytes.constData());

        UnzipCallbacks callbacks;
        std::memset(&callbacks, 0, sizeof callbacks);
        callbacks.print = &UnzipPrint;
        callbacks.reserved2 = nullptr;
        callbacks.replace = &UnzipReplace;
        callbacks.password = &UnzipPassword;
        callbacks.entryMessage = &UnzipEntryMessage;
        callbacks.service = &UnzipService;

        UnzipVersion version;
        std::memset(&version, 0, sizeof version);
        version.structLength = int32_t(sizeof version);
        version.flag = 0;
        blankField(version.betaLevel);
        blankField(version.date);
        blankField(version.zlib);
        unzipEntry<decltype(&::UzpVersion2)>("UzpVersion2")(&version);

        NameList include{};
        NameList exclude{};
        return unzipEntry<decltype(&::Wiz_SingleEntryUnzip)>("Wiz_SingleEntryUnzip")(0, include.name, 0, exclude.name,
                                                                                     &options, &callbacks);
    } catch (const rt::Error& e) {
        throw e.withSource(QStringLiteral("CodeModule::VBUnzip"));
    }
}

int32_t UnzipPrint(char* text, uint32_t length) {
    try {
        if (!text) return 0;
        const uint32_t limit = std::min(length, kPrintLimit);
        qsizetype n = 0;
        while (uint32_t(n) < limit && text[n] != '\0') ++n;
        QString line = rt::fromUtf8(text, n);
        if (line.startsWith(QLatin1Char('\n'))) line = QStringLiteral("\r\n");
        LastMessage += line;
    } catch (...) {
        // Nothing may unwind into the library that called.
    }
    return 0;
}

int32_t UnzipReplace(char* name) {
    try {
        qsizetype n = 0;
        while (name && n < kNameLimit && name[n] != '\0') ++n;
        const int answer =
            //: Message box (Yes, No, Cancel) when the unzip library meets a file that is there already; %1 is its
            //: name. Rare: the data pack holds each name once.
            rt::tellPlayer(QCoreApplication::translate("CodeModule", "Overwrite %1?").arg(rt::fromUtf8(name, n)),
                           rt::vbYesNoCancel + rt::vbExclamation,
                           //: The title of that box: the unzip library's own name stays.
                           QCoreApplication::translate("CodeModule", "VBUnZip32 - File Already Exists!"));
        if (answer == rt::vbYes) return UNZIP_REPLACE_YES;
        if (answer == rt::vbCancel) return UNZIP_REPLACE_NONE;
    } catch (...) {}
    return UNZIP_REPLACE_NO;
}

int32_t UnzipPassword(char* buffer, int32_t size, const char*, const char*) {
    try {
        if (PasswordCancelled == 1) return 1;
        const QString answer = rt::askPlayer(
            //: Input box for the password of an encrypted entry in the data pack (the box sizes itself).
            QCoreApplication::translate("CodeModule", "Please Enter The Password!"), rt::appTitle(), QString());
        if (answer.isEmpty()) {
            PasswordCancelled = 1;
            return 1;
        }
        // The buffer holds `size` bytes, its final zero included: a longer answer is cut to fit.
        const int32_t room = std::min(size, kPasswordLimit);
        if (!buffer || room <= 0) return 1;
        std::memset(buffer, 0, size_t(room));
        const QByteArray bytes = rt::toUtf8(answer);
        std::memcpy(buffer, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), room - 1)));
        return 0;
    } catch (...) {
        return 1;
    }
}

void UnzipEntryMessage(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, char,
                       const char*, const char*, uint32_t, char) {}

int32_t UnzipService(const char*, uint32_t) { return 0; }

}  // namespace CodeModule
