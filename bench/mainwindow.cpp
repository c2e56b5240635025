// bench_mainwindow: the main window's preview and load step, timed inside the process on Qt's
// offscreen platform, beside the work they are compared with in the same process.
//   bench_mainwindow preview ROUNDS PROGRAM_DIR NAME...
//     For each round and each NAME in PROGRAM_DIR/Skins, alternately: a click on NAME in FileList
//     (the handler decodes it into ImgPreview), and a full decode of the same file with QImageReader.
//   bench_mainwindow list ROUNDS PROGRAM_DIR EMPTY_PROGRAM_DIR
//     Alternately: loading the main window (its load step reads PROGRAM_DIR/Skins into FileList) and
//     loading it over an empty Skins folder.
//   bench_mainwindow marks ROUNDS PROGRAM_DIR WORN_NAME
//     With the main window loaded (WINEPREFIX names a game whose package was made from WORN_NAME),
//     alternately: FileList read again, its Filled signal raised and the queued work done until the
//     mark is in place where the game's railgun is ("marks-on"), and the same reading without Filled,
//     so no mark is looked for ("marks-off"); "filled-on" and "filled-off" time the reading and the
//     signal alone. The registry's files are read in round 0, so the mark goes on with the signal.
// Prints one line per measurement: "<what> <name> <milliseconds>". Round 0 is the warm-up.
#include "main/frmsvvevevoz.h"
#include "platform/runtime/runtime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QSignalBlocker>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {
double elapsedMs(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

void report(const char* what, const QString& name, double ms) {
    std::printf("%s %s %.3f\n", what, qPrintable(name), ms);
    std::fflush(stdout);
}

frmSVVevevoz* loadMainWindow(const QString& programDir) {
    rt::setAppPathForTesting(programDir);
    return rt::Form::Load<frmSVVevevoz>();
}

void unload(frmSVVevevoz* form) {
    form->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int preview(int rounds, const QString& programDir, const QStringList& names) {
    frmSVVevevoz* form = loadMainWindow(programDir);
    for (int round = 0; round <= rounds; ++round) {
        for (const QString& name : names) {
            const auto found = form->FileList->findItems(name, Qt::MatchExactly);
            if (found.isEmpty()) {
                std::fprintf(stderr, "bench_mainwindow: %s is not in the list\n", qPrintable(name));
                return 1;
            }
            const int index = form->FileList->row(found.first());
            const QString path = programDir + QStringLiteral("/Skins/") + name;
            // Alternate which goes first, so neither always meets a cold cache.
            for (int turn = 0; turn < 2; ++turn) {
                QElapsedTimer timer;
                if ((turn + round) % 2 == 0) {
                    form->FileList->setListIndex(-1);
                    timer.start();
                    form->FileList->setListIndex(index);
                    const double ms = elapsedMs(timer);
                    if (form->ImgPreview->Picture().isNull()) {
                        std::fprintf(stderr, "bench_mainwindow: no preview of %s\n", qPrintable(name));
                        return 1;
                    }
                    if (round > 0) report("preview", name, ms);
                } else {
                    timer.start();
                    const QImage image = QImageReader(path).read();
                    const double ms = elapsedMs(timer);
                    if (image.isNull()) return 1;
                    if (round > 0) report("decode", name, ms);
                }
            }
        }
    }
    unload(form);
    return 0;
}

int list(int rounds, const QString& programDir, const QString& emptyProgramDir) {
    for (int round = 0; round <= rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool full = (turn + round) % 2 == 0;
            QElapsedTimer timer;
            timer.start();
            frmSVVevevoz* form = loadMainWindow(full ? programDir : emptyProgramDir);
            const double ms = elapsedMs(timer);
            const int count = form->FileList->ListCount();
            unload(form);
            if (round > 0) report(full ? "load" : "load-empty", QString::number(count), ms);
        }
    }
    return 0;
}
int marks(int rounds, const QString& programDir, const QString& wornName) {
    frmSVVevevoz* form = loadMainWindow(programDir);
    for (int round = 0; round <= rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool on = (turn + round) % 2 == 0;
            // The same reading either way, with the list's signals held; then, for the mark, Filled
            // raised as the reading raises it.
            std::optional<QSignalBlocker> held(form->FileList);
            QElapsedTimer timer;
            timer.start();
            form->FileList->Refresh();
            held.reset();
            if (on) emit form->FileList->Filled();
            const double filled = elapsedMs(timer);
            // What the list has queued (its layout; the mark, once the registry's files are read).
            do {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            } while (on && form->WornSkinPending());
            // The entries laid out, as before they are painted, whether or not the loop above got to it.
            form->FileList->visualItemRect(form->FileList->item(0));
            const double ms = elapsedMs(timer);
            const int worn = form->WornIndex();
            const QString marked = worn < 0 ? QString() : form->FileList->item(worn)->text();
            if (on != (marked == wornName)) {
                std::fprintf(stderr, "bench_mainwindow: the mark is on \"%s\"\n", qPrintable(marked));
                return 1;
            }
            if (round == 0) continue;
            const QString count = QString::number(form->FileList->ListCount());
            report(on ? "marks-on" : "marks-off", count, ms);
            report(on ? "filled-on" : "filled-off", count, filled);
        }
    }
    unload(form);
    return 0;
}
}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A full decode of 8192 x 8192 needs 256 MB, above Qt's default guard of 128 MB.
    QImageReader::setAllocationLimit(1024);
    const QStringList args = app.arguments();
    if (args.size() >= 5 && args[1] == QLatin1String("preview")) return preview(args[2].toInt(), args[3], args.mid(4));
    if (args.size() == 5 && args[1] == QLatin1String("list")) return list(args[2].toInt(), args[3], args[4]);
    if (args.size() == 5 && args[1] == QLatin1String("marks")) return marks(args[2].toInt(), args[3], args[4]);
    std::fprintf(stderr,
                 "usage: bench_mainwindow preview ROUNDS PROGRAM_DIR NAME... | list ROUNDS PROGRAM_DIR "
                 "EMPTY_PROGRAM_DIR | marks ROUNDS PROGRAM_DIR WORN_NAME\n");
    return 2;
}
