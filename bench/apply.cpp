// bench_apply: the skin application without a window, as one whole process. It makes the same calls
// in the same order as the main window's apply button (registry read, staging folders, copy of the
// skin, CGUnzipFiles of the data pack, CGZipFiles of the staging folder, the file system object's
// deletefolder), through the same classes, file services and libraries; only the hourglass and the
// message boxes, which need a screen, are left out: the boxes below print their text to stderr and
// take the default answer, and since they stand in for the run time's own, the driver loads Qt Core
// only, as any windowless command would.
//   bench_apply SKIN.jpg        (the prefix is $WINEPREFIX; the program folder is the build's)
// Prints "maxrss_kib=<KiB>", the process's peak memory.
#include "archive/cgunzipfiles.h"
#include "archive/cgzipfiles.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/scripting.h"
#include "registry/register.h"

#include <QCoreApplication>
#include <QTextStream>

#include <sys/resource.h>
#include <cstdio>
#include <memory>

namespace rt {

int MsgBox(const QString& prompt, int style, const QString& title) {
    QTextStream(stderr) << (title.isEmpty() ? kAppTitle : title) << ": " << prompt << '\n';
    switch (style & 0x0F) {
    case vbYesNo:
    case vbYesNoCancel: return vbNo;
    case vbOKCancel:
    case vbRetryCancel: return vbCancel;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbOK;
    }
}

QString InputBox(const QString& prompt, const QString& title, const QString&) {
    QTextStream(stderr) << (title.isEmpty() ? kAppTitle : title) << ": " << prompt << '\n';
    return QString();
}

}  // namespace rt

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_apply SKIN.jpg\n");
        return 2;
    }
    rt::setAppPathForTesting(QStringLiteral(SVRAIL_PROGRAM_DIR));
    const QString skin = QString::fromLocal8Bit(argv[1]);
    const QString staging = QStringLiteral("C:\\models\\weapons2\\railgun");

    const QString gameFolder =
        Register::ReadRegString(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Id\\Quake III Arena"),
                                QStringLiteral("INSTALLPATH"))
            .toString();
    int status = 0;
    try {
        rt::MkDir(QStringLiteral("C:\\models"));
        rt::MkDir(QStringLiteral("C:\\models\\weapons2"));
        rt::MkDir(staging);
        rt::FileCopy(skin, staging + QStringLiteral("\\railgun1.jpg"));
        {
            CGUnzipFiles unzip;
            unzip.setZipFileName(rt::appPath() + QStringLiteral("\\SVdata.dat"));
            unzip.setExtractDir(staging);
            unzip.setHonorDirectories(false);
            if (unzip.Unzip(QString(), QString()) != 0) {
                std::fprintf(stderr, "unzip: %s\n", qPrintable(unzip.GetLastMessage()));
                status = 1;
            }
        }
        {
            CGZipFiles zip;
            zip.setZipFileName(gameFolder + QStringLiteral("\\Stormvault\\PakSkin.pk3"));
            zip.setUpdatingZip(false);
            zip.AddFile(staging + QStringLiteral("\\*.*"));
            if (zip.MakeZipFile() != 0) {
                std::fprintf(stderr, "zip: %s\n", qPrintable(zip.GetLastMessage()));
                status = 1;
            }
        }
        std::unique_ptr<rt::AutomationObject> fso = rt::CreateObject(QStringLiteral("Scripting.FileSystemObject"));
        fso->CallByName(QStringLiteral("deletefolder"), {QStringLiteral("C:\\Models")});
    } catch (const rt::Error& e) {
        std::fprintf(stderr, "%d %s\n", int(e.number()), qPrintable(e.description()));
        return 1;
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("maxrss_kib=%ld\n", usage.ru_maxrss);
    return status;
}
