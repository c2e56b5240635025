// bench_viewmemory: the real main window on the display it is given, its first skin previewed, and in
// view mode its preview square clicked as a player clicks it (the game's files read by the game service,
// the view's module loaded, the railgun shown turning); prints, after SECONDS more, the process's own
// peak memory and what the view drew.
//   bench_viewmemory view|flat SECONDS PROGRAM_DIR
// The game is the one the registry of $WINEPREFIX names. The renderer is bounded as the program bounds
// it (boundRendererThreads, first thing), unless LP_NUM_THREADS and MALLOC_ARENA_MAX are set.
// Prints one line: "hwm <KiB> vmpeak <KiB> rss <KiB> dirty <KiB> threads <n> frames <n> fps <f> cpu <s/s>":
// hwm is VmHWM, the
// peak resident memory of this process alone (wait4's ru_maxrss of a process started by vfork, as
// Python's posix_spawn starts it, begins at its parent's), dirty the process's own written pages at the
// end (/proc/self/smaps_rollup), threads the process's threads at the end, cpu its CPU seconds a second
// (every thread) while the view turned.
#include "main/frmsvvevevoz.h"
#include "main/railgunviewapi.h"
#include "platform/runtime/runtime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

// The process's CPU seconds (user and system, every thread).
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A field of a /proc/self file in its first unit (KiB, or a count).
qint64 field(const char* file, const char* name) {
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(name)) return line.mid(qstrlen(name)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Runs the event loop for `ms` milliseconds (waiting for events, as the program's own loop does).
void waitFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    boundRendererThreads();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[1] != "view" && args[1] != "flat")) {
        std::fprintf(stderr, "usage: bench_viewmemory view|flat SECONDS PROGRAM_DIR\n");
        return 2;
    }
    const bool view = args[1] == "view";
    const int seconds = args[2].toInt();
    rt::setAppPathForTesting(args[3]);
    frmSVVevevoz* form = rt::Form::Load<frmSVVevevoz>();
    if (!form || form->FileList->ListCount() < 2) {
        std::fprintf(stderr, "bench_viewmemory: the main window lists no skin in %s/Skins\n", qPrintable(args[3]));
        return 1;
    }
    form->Show();
    form->FileList->setListIndex(1);
    waitFor(1000);

    int frames = 0;
    double fps = 0, cpu = 0;
    if (view) {
        // A click at the square's centre, as the player's.
        const QPointF centre = QRectF(form->ImgPreview->rect()).center();
        const QPointF global = form->ImgPreview->mapToGlobal(centre);
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form->ImgPreview, &press);
        QApplication::sendEvent(form->ImgPreview, &release);
        QElapsedTimer shown;
        shown.start();
        while (!(form->RailgunView() && form->RailgunView()->framesDrawn() > 0) && shown.elapsed() < 30000) waitFor(10);
        RailgunViewApi* railgun = form->RailgunView();
        if (!railgun || !railgun->failure().isEmpty() || railgun->framesDrawn() == 0) {
            std::fprintf(stderr, "bench_viewmemory: the view did not draw%s\n",
                         railgun ? qPrintable(": " + railgun->failure()) : "");
            return 1;
        }
        waitFor(1000);
        const int before = railgun->framesDrawn();
        const double cpu0 = cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        waitFor(seconds * 1000);
        frames = railgun->framesDrawn() - before;
        fps = frames / (clock.nsecsElapsed() / 1e9);
        cpu = (cpuSeconds() - cpu0) / (clock.nsecsElapsed() / 1e9);
    } else {
        waitFor(2000 + seconds * 1000);
    }
    std::printf("hwm %lld vmpeak %lld rss %lld dirty %lld threads %lld frames %d fps %.2f cpu %.4f\n",
                        field("/proc/self/status", "VmHWM:"), field("/proc/self/status", "VmPeak:"),
                field("/proc/self/status", "VmRSS:"), field("/proc/self/smaps_rollup", "Private_Dirty:"),
                field("/proc/self/status", "Threads:"), frames, fps, cpu);
    std::fflush(stdout);
    form->Unload();
    return 0;
}
