// bench_apply: the skin application without a window, as one whole process. It runs the apply
// button's own steps (main/skinapplication.cpp: the skin's check, then the application) with the
// game folder from the registry; only the hourglass and the message boxes, which need a screen, are
// left out: a refusal and a library's text go to stderr, and since the driver stands in for the run
// time's boxes, it loads Qt Core only, as any windowless command would.
//   bench_apply SKIN.jpg        (the prefix is $WINEPREFIX; the program folder is the build's)
// Prints "maxrss_kib=<KiB>", the process's peak memory (VmHWM: getrusage's ru_maxrss of a process
// started by posix_spawn or fork begins at its parent's peak, the benchmark script's).
#include "fixtures/peakmemory.h"
#include "game/gamefolder.h"
#include "skin/skinapplication.h"
#include "platform/runtime/runtime.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace rt {

int MsgBox(const QString& prompt, int style, const QString& title) {
    QTextStream(stderr) << (title.isEmpty() ? appTitle() : title) << ": " << prompt << '\n';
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
    QTextStream(stderr) << (title.isEmpty() ? appTitle() : title) << ": " << prompt << '\n';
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
    const QString gameFolder = GameFolder::fromRegistry();
    if (gameFolder.isEmpty()) {
        std::fprintf(stderr, "no game folder in the registry\n");
        return 1;
    }
    const QString skin = QString::fromLocal8Bit(argv[1]);
    if (const Result<void> checked = SkinApplication::CheckSkin(skin, skin.section(QLatin1Char('/'), -1)); !checked) {
        std::fprintf(stderr, "%s\n", qPrintable(checked.why()));
        return 1;
    }
    int status = 0;
    try {
        const Result<QString> applied = SkinApplication::Apply(skin, gameFolder, [&status](const QString& text) {
            std::fprintf(stderr, "library: %s\n", qPrintable(text));
            status = 1;
        });
        if (!applied) {
            std::fprintf(stderr, "%s\n", qPrintable(applied.why()));
            return 1;
        }
    } catch (const rt::Error& e) {
        std::fprintf(stderr, "%d %s\n", int(e.number()), qPrintable(e.description()));
        return 1;
    }
    std::printf("maxrss_kib=%ld\n", peakmemory::kib());
    return status;
}
