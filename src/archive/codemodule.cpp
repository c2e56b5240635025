// CodeModule, zip half: LastMessage, VBZip and the zip library's callbacks. The unzip half is in
// codemodule_unzip.cpp.
#include "codemodule.h"

#include "platform/system/codepage.h"
#include "platform/system/library.h"
#include "platform/system/error.h"
#include "platform/system/program.h"

#include <QByteArray>
#include <algorithm>

namespace CodeModule {

QString LastMessage;
int16_t PasswordCancelled = 0;

namespace {

const QString kZipLibrary = QStringLiteral("SVSkin1.dll");

template <typename Fn>
Fn zipEntry(const char* name) {
    return reinterpret_cast<Fn>(rt::dllEntry(kZipLibrary, name));
}

}  // namespace

int32_t VBZip(int16_t argCount, const QString& zipFile, NameList& names, int16_t opt13, int16_t recurse14,
              int16_t update19, int16_t opt20, const QString& rootDir30, int16_t opt2, int16_t opt3, int16_t opt6,
              int16_t opt9, int16_t opt10, int16_t opt11, int16_t opt12, int16_t opt15, int16_t opt16, int16_t opt17,
              int16_t opt18) {
    LastMessage.clear();

    ZipCallbacks callbacks{};
    callbacks.print = &ZipPrint;
    callbacks.password = &ZipPassword;
    callbacks.comment = &ZipComment;
    callbacks.reserved = nullptr;

    // Positions not given by a parameter stay 0, option 28 0 and option 29 null.
    ZipOptions options{};
    auto position = [&options](int pos, int16_t value) { options.opt[pos - 1] = int32_t(value); };
    position(2, opt2);
    position(3, opt3);
    position(6, opt6);
    position(9, opt9);
    position(10, opt10);
    position(11, opt11);
    position(12, opt12);
    position(13, opt13);
    position(14, recurse14);
    position(15, opt15);
    position(16, opt16);
    position(17, opt17);
    position(18, opt18);
    position(19, update19);
    position(20, opt20);
    QByteArray rootBytes = rt::toUtf8(rootDir30.toUpper());
    options.rootDir = rootBytes.data();

    QByteArray zipBytes = rt::toUtf8(zipFile);

    // A library or entry point that can't be had is raised (48, 453), as on the unzip side: passing
    // over it would report a package that was never written as written.
    try {
        zipEntry<decltype(&::ZpInit)>("ZpInit")(&callbacks);
        zipEntry<decltype(&::ZpSetOptions)>("ZpSetOptions")(&options);
        return zipEntry<decltype(&::ZpArchive)>("ZpArchive")(int32_t(argCount), zipBytes.constData(), names.name);
    } catch (const rt::Error& e) {
        throw e.withSource(QStringLiteral("CodeModule::VBZip"));
    }
}

int32_t ZipPrint(char* text, uint32_t length) {
    try {
        if (text) {
            // The size of the zip interface's print buffer, 4 KiB and the terminating zero: a library
            // that claims a longer length is never read past what such a buffer holds.
            const qsizetype limit = qsizetype(std::min<uint32_t>(length, 4097));
            qsizetype n = 0;
            while (n < limit && text[n] != '\0') ++n;
            LastMessage += rt::fromUtf8(text, n);
        }
        rt::DoEvents();
    } catch (...) {
        // Nothing may unwind into the library that called.
    }
    return 0;
}

int32_t ZipPassword(char*, int32_t, const char*, const char*) { return 1; }

char* ZipComment(char* buffer) {
    if (buffer) buffer[0] = '\0';
    return buffer;
}

}  // namespace CodeModule
