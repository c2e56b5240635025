// The game's railgun shown from game folders an attacker made, through the real program in a real X
// server, each row as a player meets it: a click on the preview square, and either the railgun in the
// 3D view or, for files past what a load may read and hold, the tool tip at the pointer that says so in
// the program's words (compared with the same words drawn as a tool tip by this test itself). The paks
// are written record by record by hostile_paks.py, so that one deflated stream stands under hundreds
// of names. Every row prints how long the window kept the player waiting from the click until a second
// and a half after the answer (the longest wait for an answer to the window manager's pings,
// fixtures/responsewatch.h; never asserted) and holds the program's peak memory (VmHWM) to a bound
// made of what a load may hold; each runs once as it is and once under a 2 GiB address space (prlimit).
// Also: a second click while the game's files are read calls the railgun off, and a skin chosen
// meanwhile is the one the railgun wears.
//
// Every row fails on the program as it was before its loads were bounded and read off the window's
// thread (commit 810d3d7): rows 1 to 4 pass 4 GiB, or die under 2 GiB, with the window not answering
// for 1 to 12 seconds; row 5 dies in Mesa under 2 GiB. And rows 1 to 4 fail on the first program with
// the game service (commit ee18161): rows 1 to 3 peak at 410 MiB, row 3b at 1.9 GiB (dying under
// 2 GiB), row 4 at 870 MiB with the window away for half a second (dying under 2 GiB); row 5 dies
// under 2 GiB there too.
//
// SVRAIL_HOSTILE_PROGRAM=DIR runs the rows with the svrail and svrail-view.so of another build's
// program folder (an older commit's, to see which rows it fails).
#include "fixtures/files.h"
#include "fixtures/openarena.h"
#include "fixtures/responsewatch.h"
#include "fixtures/xharness.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QToolTip>
#include <QtTest>

#include <signal.h>

#include <memory>

namespace {

using namespace xtest::mainWindow;
using xtest::near;

const QColor kRoot(0, 255, 0);
const QColor kSkin(40, 120, 60);
const QColor kOtherSkin(200, 40, 200);
constexpr int kRowHeight = 15;
const QString kTool = QStringLiteral(SVRAIL_SOURCE_DIR "/tests/main/hostile_paks.py");

// The program's words when a load passes its bounds.
const QString kTooLarge = QStringLiteral(
    "The game's files are too large to show: reading the railgun's model, shader scripts and pictures would "
    "take more than 384 MiB, more than the game itself takes.");

// What the bounds below are made of, in MiB. The program with its window, at rest: 31 MiB measured
// (bench/results.md, start-up), and room for the skins' pictures. The 3D view on Mesa's software
// renderer: its code (LLVM's and Mesa's pages, 66 MiB) and its threads' own memory. What one load may
// hold (game/loadbudget.h): what it reads, bounded as the engine's hunk bounds it (com_hunkMegs 128),
// and one picture of the largest size the game's readers take (8192 x 8192 x 4 bytes).
constexpr double kProgram = 64;
constexpr double kView = 96;
constexpr double kRead = 128;
constexpr double kPixels = 256;
// A program that passes this is stopped: the row has failed, and the machine keeps its memory.
constexpr double kStopAt = 4096;

enum class Outcome { Railgun, TooLarge };

// Stops the row's program with SIGKILL.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    ::kill(pid_t(process.processId()), SIGKILL);
    process.waitForFinished(5000);
}

// A line of /proc/PID/status in MiB; -1 when it can't be read.
double statusMiB(qint64 pid, const char* field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

bool hueNear(QColor c, int hue, int tolerance = 20) {
    return c.hsvSaturation() > 80 && c.value() > 40 && qAbs(((c.hsvHue() - hue + 540) % 360) - 180) < tolerance;
}

}  // namespace

class HostileGameX11Test : public QObject {
    Q_OBJECT
public:
    explicit HostileGameX11Test(xtest::XServer* x) : x(x) {}

private:
    xtest::XServer* x;
    std::unique_ptr<xtest::ProgramFolder> m_folder;
    QString m_id;
    QRect m_window;

    QString baseq3() const { return m_folder->gameDir() + QStringLiteral("/baseq3"); }
    QPoint entry(int row) const { return kGameOwnEntry + QPoint(0, row * kRowHeight); }
    QImage view() const { return x->grab(m_window, kPreview.adjusted(2, 2, -2, -2)); }
    // The square's upper part, above the pointer that clicked its centre: a tool tip shown there lies
    // below it.
    QImage viewAbove() const {
        const QRect square = kPreview.adjusted(2, 2, -2, -2);
        return x->grab(m_window, QRect(square.left(), square.top(), square.width(), kPreviewCentre.y() - 8 - square.top()));
    }
    qint64 pid() { return m_folder->process().processId(); }

    // Writes the pak `kind` as baseq3/pak0.pk3; its size in bytes, or -1.
    qint64 writePak(const QString& kind) {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {kTool, QStringLiteral("write"), kind, baseq3() + "/pak0.pk3"});
        if (!python.waitForFinished(120000) || python.exitCode() != 0) return -1;
        return python.readAllStandardOutput().trimmed().toLongLong();
    }

    // The program's tool tip window, showing; its id, or empty.
    QString programsToolTip() const {
        const xtest::RunResult r = x->run("xdotool", {"search", "--onlyvisible", "--class", "^svrail$"});
        for (const QString& id : QString::fromLatin1(r.out).split(u'\n', Qt::SkipEmptyParts))
            if (x->property(id, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_TOOLTIP")) return id;
        return QString();
    }

    // Whether the tool tip `tip` shows `words`, as this process draws them as a tool tip.
    bool toolTipSays(const QString& tip, const QString& words, QString* why) {
        const QRect shownArea = x->geometry(tip);
        if (!shownArea.isValid() || !x->waitUntilSteady(QRect(), shownArea)) return *why = "the tool tip is not steady", false;
        const QImage shown = x->read(shownArea);
        QToolTip::showText(QPoint(8, 8), words);
        QWidget* ours = nullptr;
        xtest::waitUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible()) ours = w;
            return ours != nullptr;
        });
        if (!ours) return *why = "this test's own tool tip did not show", false;
        const QRect oursArea = ours->frameGeometry();
        x->waitUntilSteady(QRect(), oursArea);
        const QImage expected = x->read(oursArea);
        QToolTip::hideText();
        if (shown.size() != expected.size())
            return *why = QStringLiteral("a tool tip of %1 x %2 pixels where the words take %3 x %4")
                              .arg(shown.width()).arg(shown.height()).arg(expected.width()).arg(expected.height()),
                   false;
        const int differing = xtest::differingPixels(shown, expected);
        if (differing) return *why = QStringLiteral("%1 pixels differ from the words drawn as a tool tip").arg(differing), false;
        return true;
    }

    // Starts the program (under a 2 GiB address space when `limited`) with two skins, and previews the
    // first.
    void start(bool limited) {
        QStringList around;
        if (limited) around << "prlimit" << "--as=2147483648";
        QVERIFY2(m_folder->start(*x, {}, around), "the program did not start");
        m_id = x->findWindow(kName, 15000);
        QVERIFY2(!m_id.isEmpty(), "the main window never showed");
        QVERIFY(xtest::waitUntil([&] { return (m_window = x->geometry(m_id)).size() == kSize; }, 10000));
        QVERIFY(xtest::waitUntil([&] { return x->pixelAt(m_window, QPoint(30, 140)) != kRoot; }, 10000));
        QVERIFY(x->clickAt(m_window, entry(1)));
        QVERIFY2(xtest::waitUntil([&] { return near(x->pixelAt(m_window, kPreviewCentre), kSkin); }, 10000),
                 "the first skin is previewed");
    }

    // Waits after a click on the preview for what the player is shown: the railgun, or the tool tip
    // that says why not. Empty, or why there was no answer: the program ended, or passed kStopAt (it
    // is stopped then), or nothing came. `peak` is the peak seen.
    QString answer(const QImage& before, Outcome* outcome, double* peak, QString* tip) {
        QString failure;
        const bool answered = xtest::waitUntil(
            [&] {
                if (m_folder->process().state() == QProcess::NotRunning) return failure = "the program ended", true;
                *peak = std::max(*peak, statusMiB(pid(), "VmHWM:"));
                if (*peak > kStopAt) return failure = QStringLiteral("the program passed %1 MiB").arg(kStopAt), true;
                if (!(*tip = programsToolTip()).isEmpty()) return *outcome = Outcome::TooLarge, true;
                if (xtest::differingPixels(viewAbove(), before) > 2000) return *outcome = Outcome::Railgun, true;
                return false;
            },
            120000);
        if (!answered) failure = "no answer within two minutes";
        const QProcess& p = m_folder->process();
        if (!failure.isEmpty() && p.state() == QProcess::NotRunning)
            failure += QStringLiteral(" (%1 %2)")
                           .arg(p.exitStatus() == QProcess::CrashExit ? "crashed, signal" : "exit status")
                           .arg(p.exitCode());
        if (!failure.isEmpty()) stop(m_folder->process());
        return failure;
    }

private slots:
    void init() {
        QVERIFY(x->setRootColour(kRoot.name()));
        m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::Built);
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        const QString other = qEnvironmentVariable("SVRAIL_HOSTILE_PROGRAM");
        if (!other.isEmpty())
            for (const QString& name : {QStringLiteral("svrail"), QStringLiteral("svrail-view.so")}) {
                QFile::remove(m_folder->program(name));
                QVERIFY2(QFile::copy(other + "/" + name, m_folder->program(name)), qPrintable(other + "/" + name));
            }
        QVERIFY(m_folder->installGame() && QDir().mkpath(baseq3()));
        QVERIFY(m_folder->addSkin(QStringLiteral("A.jpg"), kSkin, QSize(256, 256)));
        QVERIFY(m_folder->addSkin(QStringLiteral("B.jpg"), kOtherSkin, QSize(256, 256)));
    }
    void cleanup() {
        if (m_folder) stop(m_folder->process());
        m_folder.reset();
    }

    void eachLoadIsBoundedAndTheWindowAnswers_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<double>("peakMiB");
        QTest::addColumn<bool>("limited");
        // A refusal holds what the load read (the scripts' text, and once more while it is joined and
        // indexed) and the view's module and OpenGL, which the click makes while the files are read (no
        // frame is drawn: 60 MiB of the view's 96 measured); the railgun holds the view, and at most one
        // largest picture decoded, with its copy the size the view draws (at most a quarter of it; the
        // texture made of that less again).
        const double refused = kProgram + kView + 2 * kRead + 32;
        const struct {
            const char* row;
            const char* kind;
            Outcome outcome;
            double peak;
        } rows[] = {
            {"1. 200 records sharing one deflated 8 MiB script", "shared-200", Outcome::TooLarge, refused},
            {"2. 4000 records sharing one deflated 8 MiB script", "shared-4000", Outcome::TooLarge, refused},
            {"3. 100 distinct 8 MiB scripts", "distinct-100", Outcome::TooLarge, refused},
            {"3b. 15 distinct 8 MiB scripts of 600,000 tiny definitions each", "names-15", Outcome::TooLarge, refused},
            {"4. 32 surfaces wearing one 8192 x 8192 run-length TGA", "picture-32", Outcome::Railgun,
             kProgram + kView + kPixels * 1.25 + 32},
            {"5. OpenArena's own pak0.pk3", "openarena", Outcome::Railgun, kProgram + kView + 48},
        };
        for (const auto& r : rows)
            for (const bool limited : {false, true})
                QTest::addRow("%s%s", r.row, limited ? ", under a 2 GiB address space" : "")
                    << QString::fromLatin1(r.kind) << int(r.outcome) << r.peak << limited;
    }
    void eachLoadIsBoundedAndTheWindowAnswers() {
        QFETCH(QString, kind);
        QFETCH(int, outcome);
        QFETCH(double, peakMiB);
        QFETCH(bool, limited);
        qint64 size = 0;
        if (kind == "openarena") {
            SVRAIL_OPENARENA_PAK0(pak0);
            QVERIFY(QFile::link(pak0, baseq3() + "/pak0.pk3"));
            size = QFileInfo(pak0).size();
        } else {
            QVERIFY2((size = writePak(kind)) > 0, "hostile_paks.py wrote the pak");
        }
        start(limited);
        if (QTest::currentTestFailed()) return;

        xtest::ResponseWatch watch(x->display(), m_id);
        QVERIFY(watch.ok());
        const QImage before = viewAbove();
        double peak = 0;
        QString tip;
        Outcome seen = Outcome::Railgun;
        QVERIFY(x->clickAt(m_window, kPreviewCentre));
        const QString failure = answer(before, &seen, &peak, &tip);
        // The view's first frames, its textures made, its turn going on.
        if (failure.isEmpty()) QTest::qWait(1500);
        const bool running = m_folder->process().state() == QProcess::Running;
        if (running) peak = std::max(peak, statusMiB(pid(), "VmHWM:"));
        qInfo("%s: pak of %lld bytes; the window kept the player waiting %.1f ms at most (%d pings answered); "
              "peak memory %.0f MiB (bound %.0f)%s",
              QTest::currentDataTag(), size, watch.longestMs(), watch.answered(), peak, peakMiB,
              failure.isEmpty() ? "" : qPrintable("; " + failure));
        x->screenshot(QStringLiteral(SVRAIL_TEST_BIN_DIR "/hostilegame-%1%2.png").arg(kind, limited ? "-2GiB" : ""));

        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(running, "the program runs on");
        QVERIFY2(seen == Outcome(outcome),
                 seen == Outcome::Railgun ? "the railgun was shown" : "a tool tip showed in place of the railgun");
        if (seen == Outcome::TooLarge) {
            QString why;
            QVERIFY2(toolTipSays(tip, kTooLarge, &why), qPrintable(why));
            QVERIFY2(near(x->pixelAt(m_window, kPreviewCentre), kSkin), "the picture stays");
        } else if (kind == "picture-32") {
            // The picture's own colour (192, 128, 64, made opaque) on the surfaces: it was decoded and drawn.
            const QImage image = view();
            int orange = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int xx = 0; xx < image.width(); ++xx) orange += hueNear(image.pixelColor(xx, y), 30);
            QVERIFY2(orange > 500, qPrintable(QStringLiteral("%1 pixels of the picture's colour").arg(orange)));
        }
        QVERIFY2(peak > 0 && peak <= peakMiB, qPrintable(QStringLiteral("peak memory %1 MiB, bound %2").arg(peak).arg(peakMiB)));
        QCOMPARE(m_folder->closeWithTheButton(*x, m_window), 0);
    }

    // A click while the game's files are read, then another: the picture stays and no railgun comes
    // later; a third click shows what the load found, at once.
    void aSecondClickWhileReadingCallsTheRailgunOff() {
        QVERIFY(writePak("shared-4000") > 0);
        start(false);
        if (QTest::currentTestFailed()) return;
        // Both clicks wait in the program's queue while it is stopped, so the second one reaches it while
        // the load the first one began runs, however fast this machine reads.
        const QImage before = view();
        QCOMPARE(::kill(pid_t(pid()), SIGSTOP), 0);
        const bool clicked = x->clickAt(m_window, kPreviewCentre) && x->clickAt(m_window, kPreviewCentre);
        QCOMPARE(::kill(pid_t(pid()), SIGCONT), 0);
        QVERIFY(clicked);
        QVERIFY2(xtest::holdsFor([&] { return programsToolTip().isEmpty() && xtest::differingPixels(view(), before) < 50; },
                                 4000),
                 "the picture stays and no tool tip says why");
        QVERIFY(x->clickAt(m_window, kPreviewCentre));
        QString tip;
        QVERIFY2(xtest::waitUntil([&] { return !(tip = programsToolTip()).isEmpty(); }, 10000), "the refusal shows");
        QString why;
        QVERIFY2(toolTipSays(tip, kTooLarge, &why), qPrintable(why));
        QCOMPARE(m_folder->closeWithTheButton(*x, m_window), 0);
    }

    // The railgun asked for, and another skin chosen while the game's files are read: the railgun comes
    // wearing the skin chosen last.
    void aSkinChosenWhileReadingIsTheOneWorn() {
        QVERIFY(writePak("skin-slow") > 0);
        start(false);
        if (QTest::currentTestFailed()) return;
        const QImage before = view();
        QVERIFY(x->clickAt(m_window, kPreviewCentre));
        QVERIFY(x->clickAt(m_window, entry(2)));
        QVERIFY2(xtest::waitUntil([&] { return xtest::differingPixels(view(), before) > 2000; }, 30000), "the railgun shows");
        QTest::qWait(500);
        int other = 0, first = 0;
        const QImage image = view();
        for (int y = 0; y < image.height(); ++y)
            for (int xx = 0; xx < image.width(); ++xx) {
                other += hueNear(image.pixelColor(xx, y), QColor(kOtherSkin).hsvHue());
                first += hueNear(image.pixelColor(xx, y), QColor(kSkin).hsvHue());
            }
        QVERIFY2(other > 500 && first < 50, qPrintable(QStringLiteral("%1 pixels of the skin chosen last, %2 of the first")
                                                            .arg(other)
                                                            .arg(first)));
        QCOMPARE(m_folder->closeWithTheButton(*x, m_window), 0);
    }
};

XTEST_WIDGETS_MAIN(HostileGameX11Test)
#include "tst_hostilegame_x11.moc"
