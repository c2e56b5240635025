// The real program under a real X server and window manager: the start-up check, the main window's
// outline, properties, dragging, list and preview, and its ending, seen and driven from outside.
#include "xharness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

// The titles are patterns for xdotool's window search, which takes regular expressions; ^ and $
// keep a longer title from matching.
const QString kMainTitle = QStringLiteral("^SV Vevevoz BETA$");
const QString kBoxTitle = QStringLiteral("^Storm Vault Rail Vevevoz$");
// A screen point of exactly this green counts as the root showing through, so neither the skins
// nor the window's surface may use it.
const QColor kRoot(0, 255, 0);
// The index is also the number in skin0.jpg to skin2.jpg. The three differ by far more than near()
// tolerates, so a preview can match just one of them.
const QColor kSkins[] = {QColor(220, 20, 20), QColor(20, 20, 220), QColor(240, 240, 40)};

// Window-relative points of the layout at 96 dpi.
const QPoint kPreviewCentre(126, 142);
const QPoint kFirstEntry(260, 70);
const QPoint kBareSurface(150, 245);
const QPoint kLabel2(262, 196);
const QPoint kCmdHelp(414, 198);
const QPoint kCmdClose(414, 214);

// The skins pass through JPEG, which is lossy, so colours are compared with a tolerance per
// channel: 220 against 205 still matches, 220 against 204 doesn't.
bool near(QColor a, QColor b) {
    return qAbs(a.red() - b.red()) < 16 && qAbs(a.green() - b.green()) < 16 && qAbs(a.blue() - b.blue()) < 16;
}

// An invalid colour means that the screenshot failed or the point lay off the screen. Its name()
// would read as black, so it gets a word of its own.
QString describe(QColor c) { return c.isValid() ? c.name() : QStringLiteral("nothing"); }

}  // namespace

// The tests share one X server, but each gets a new program folder from init() and its own program
// process. They find windows by title, wait for them to be painted, send pointer and key events,
// then judge by screenshots, X properties and the exit code. cleanup() ends what is still running,
// since a leftover window would upset the next test's client count.
class MainWindowX11Test : public QObject {
    Q_OBJECT
public:
    explicit MainWindowX11Test(xtest::XServer* x) : x(x) {}

private:
    // Not owned: main() keeps the server alive until the test object is gone.
    xtest::XServer* x;
    std::unique_ptr<QTemporaryDir> m_folder;   // program folder, prefix and working folder
    std::unique_ptr<QProcess> m_program;

    QString path(const QString& name) const { return m_folder->filePath(name); }

    // A program folder with the real program, stand-in companion files of the sizes the check
    // wants, and a Skins folder of three solid-colour skins.
    void makeProgramFolder() {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        QDir root(m_folder->path());
        QVERIFY(root.mkpath("program/Skins") && root.mkpath("prefix") && root.mkpath("work"));
        QVERIFY(QFile::copy(QStringLiteral(SVRAIL_PROGRAM_DIR "/svrail"), path("program/svrail")));
        // The copy must be executable for start() whatever mode the built file had.
        QFile(path("program/svrail")).setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        const std::pair<const char*, qint64> companions[] = {
            {"SVdata.dat", 17876}, {"SVSkin1.dll", 133120}, {"SVSkin2.dll", 143360}};
        for (const auto& [name, size] : companions) {
            QFile f(path(QStringLiteral("program/") + name));
            // Growing an empty file gives it the wanted length without any real content.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(size));
        }
        for (int i = 0; i < 3; ++i) {
            QImage image(300, 200, QImage::Format_RGB32);
            image.fill(kSkins[i]);
            QVERIFY(QImageWriter(path(QStringLiteral("program/Skins/skin%1.jpg").arg(i)), "jpeg").write(image));
        }
    }

    void start() {
        m_program = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These settings tie the program to the test's own display: xcb forces Qt onto X11, and
        // dropping WAYLAND_DISPLAY hides the desktop session the test may run in.
        env.insert("DISPLAY", x->display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("WINEPREFIX", path("prefix"));
        env.remove("WAYLAND_DISPLAY");
        m_program->setProcessEnvironment(env);
        // The working folder differs from the program folder, so a test can tell which of the two
        // the program lists.
        m_program->setWorkingDirectory(path("work"));
        // The program's output goes straight to the test's own output, so there is no pipe to read
        // here.
        m_program->setProcessChannelMode(QProcess::ForwardedChannels);
        m_program->start(path("program/svrail"), {});
        QVERIFY2(m_program->waitForStarted(5000), "the program did not start");
    }

    // Waits for the program to end by itself; its exit status, or -1.
    int waitForEnd() {
        // A crash and a program still running after ten seconds both give -1; the latter is left
        // for cleanup() to kill.
        if (!m_program->waitForFinished(10000) || m_program->exitStatus() != QProcess::NormalExit) return -1;
        return m_program->exitCode();
    }

    // Starts the program and waits for the main window; its id and its geometry.
    QString openMainWindow(QRect* geometry) {
        start();
        const QString id = x->findWindow(kMainTitle, 10000);
        // On this path *geometry is left as it was, so callers check the id before they use it.
        if (id.isEmpty()) return id;
        waitUntilPainted(id, geometry);
        return id;
    }

    void waitUntilPainted(const QString& id, QRect* geometry) {
        // The assignment inside the condition leaves the latest reading in *geometry even when the
        // wait times out, and a timeout isn't reported.
        xtest::waitUntil([&] { return (*geometry = x->geometry(id)).size() == QSize(485, 283); });
        // The background is drawn once the window shows anything but the root in its middle.
        xtest::waitUntil([&] { return x->pixel(geometry->x() + 30, geometry->y() + 140) != kRoot; });
    }

    // Takes a new screenshot on each call and adds the window's origin: with the window at (100,
    // 50), the point (126, 142) is read at (226, 192) on the screen.
    QColor at(const QRect& g, QPoint p) const { return x->pixel(g.x() + p.x(), g.y() + p.y()); }

    // The geometry must be the current one, because the click goes to a screen position and not to
    // a window id.
    void closeWithTheButton(const QRect& g) {
        QVERIFY(x->mouseMove(g.x() + kCmdClose.x(), g.y() + kCmdClose.y()));
        QVERIFY(x->click(1));
        QCOMPARE(waitForEnd(), 0);
    }

private slots:
    // Qt Test calls this before each test function and each data row, so a file damaged by one row
    // is whole again for the next.
    void init() {
        QVERIFY(x->setRootColour(kRoot.name()));
        makeProgramFolder();
    }

    void cleanup() {
        // Also reached after a failed test, when the program may never have been started or may
        // still be running.
        if (m_program && m_program->state() != QProcess::NotRunning) {
            m_program->kill();
            m_program->waitForFinished(5000);
        }
        m_program.reset();
        // The folder goes last, since the program runs from it and has its working folder in it.
        m_folder.reset();
    }

    void theMainWindowHasItsNameSizeOutlineAndChrome() {
        QRect g;
        const QString id = openMainWindow(&g);
        QVERIFY2(!id.isEmpty(), "the main window never showed");
        QCOMPARE(g.size(), QSize(485, 283));
        // The property is a 32-bit fraction of full opacity: 4042322160 of 4294967295 is 240/255,
        // about 94 percent. It is polled because it may be set after the window is first seen.
        QTRY_COMPARE_WITH_TIMEOUT(x->property(id, "_NET_WM_WINDOW_OPACITY"), QStringLiteral("4042322160"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(x->property(id, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"), 5000);
        QVERIFY2(!x->property(id, "_NET_WM_STATE").contains("SKIP_TASKBAR"), "the window has a taskbar button");
        QVERIFY2(x->property(id, "_NET_WM_ICON").size() > 0, "the window carries its own icon");

        // The start-up window was never mapped: the main window is the only client there is.
        QCOMPARE(x->rootProperty("_NET_CLIENT_LIST").count("0x"), 1);

        const QImage background(QStringLiteral(SVRAIL_SOURCE_DIR "/src/resources/background.bmp"));
        QVERIFY(!background.isNull());
        // One screenshot serves all the probes, so they describe the same moment.
        const QImage screen = x->screenshot();
        struct Probe { QPoint at; const char* what; bool cut; };
        // A cut point must show the root. The others must show the bitmap's pixel at the same
        // coordinates, which also proves that it is neither scaled nor shifted.
        const Probe probes[] = {
            {{3, 3}, "the top-left corner is cut", true},
            {{477, 277}, "the bottom-right corner is cut", true},
            {{240, 8}, "the top edge is set in", true},
            {{472, 140}, "the right edge is set in", true},
            {{483, 281}, "the client area beyond the outline is cut", true},
            {{30, 140}, "the background shows unscaled inside", false},
            {{240, 250}, "the background shows above the bottom edge", false},
        };
        for (const Probe& p : probes) {
            const QColor seen = screen.pixelColor(g.topLeft() + p.at);
            const QColor want = p.cut ? kRoot : background.pixelColor(p.at);
            // The match is exact, despite the opacity property: openbox does no compositing, so
            // the screen holds the window's own colours.
            QVERIFY2(seen == want, qPrintable(QStringLiteral("%1: expected %2, got %3")
                                                  .arg(p.what, want.name(), seen.name())));
        }
        closeWithTheButton(g);
    }

    void aRightButtonDragOnTheBareSurfaceMovesTheWindow() {
        QRect g;
        const QString id = openMainWindow(&g);
        QVERIFY(!id.isEmpty());

        // Presses on a label, the preview or a button are the control's own: the window stays.
        const std::pair<QPoint, const char*> controls[] = {
            {kLabel2, "Label2"}, {kPreviewCentre, "ImgPreview"}, {kCmdHelp, "CmdHelp"}, {kFirstEntry, "FileList"}};
        for (const auto& [p, name] : controls) {
            QVERIFY(x->mouseMove(g.x() + p.x(), g.y() + p.y()));
            QVERIFY(x->mouseDown(3));
            QVERIFY(x->mouseMove(g.x() + p.x() + 40, g.y() + p.y() + 30));
            QVERIFY(x->mouseUp(3));
            // A move that must not happen can't be polled for, so the window gets time to make it
            // before its position is compared.
            QTest::qWait(200);
            QVERIFY2(x->geometry(id).topLeft() == g.topLeft(), qPrintable(QStringLiteral("a press on %1 moved the window").arg(name)));
        }

        // The grip is fixed in screen coordinates before the drag, so later pointer positions
        // don't depend on where the window has gone.
        const QPoint grip = g.topLeft() + kBareSurface;
        QVERIFY(x->mouseMove(grip.x(), grip.y()));
        QVERIFY(x->mouseDown(3));
        QVERIFY(x->mouseMove(grip.x() + 30, grip.y() + 20));
        // The second step is measured from the grip as well: the window must end up 60, 40 away,
        // not at the sum of both steps, 90, 60.
        QVERIFY(x->mouseMove(grip.x() + 60, grip.y() + 40));
        // Checked with the button still down, so the window has to follow the pointer and not just
        // jump on release.
        QTRY_COMPARE_WITH_TIMEOUT(x->geometry(id).topLeft(), g.topLeft() + QPoint(60, 40), 5000);
        QVERIFY(x->mouseUp(3));
        QTest::qWait(200);
        // Released: the pointer goes on alone.
        QVERIFY(x->mouseMove(grip.x() + 160, grip.y() + 140));
        QTest::qWait(300);
        QCOMPARE(x->geometry(id).topLeft(), g.topLeft() + QPoint(60, 40));
        QVERIFY(x->mouseMove(0, 0));   // off the window: a press elsewhere can't end the drag late
        // The geometry is read again because the Close button has moved along with the window.
        closeWithTheButton(x->geometry(id));
    }

    void clickingAnEntryAndArrowKeysChangeThePreview() {
        QRect g;
        const QString id = openMainWindow(&g);
        QVERIFY(!id.isEmpty());
        const QColor empty = at(g, kPreviewCentre);
        QVERIFY2(!near(empty, kSkins[0]), "the preview is empty at first");

        // The click has to come before the arrow keys, which step on from the entry it selects.
        QVERIFY(x->mouseMove(g.x() + kFirstEntry.x(), g.y() + kFirstEntry.y()));
        QVERIFY(x->click(1));
        // The macro evaluates the condition anew on each try, so every try looks at a new
        // screenshot.
        QTRY_VERIFY2_WITH_TIMEOUT(near(at(g, kPreviewCentre), kSkins[0]),
                                  qPrintable("after a click: " + describe(at(g, kPreviewCentre))), 5000);
        QVERIFY(x->key("Down"));
        QTRY_VERIFY2_WITH_TIMEOUT(near(at(g, kPreviewCentre), kSkins[1]),
                                  qPrintable("after Down: " + describe(at(g, kPreviewCentre))), 5000);
        QVERIFY(x->key("Down"));
        QTRY_VERIFY_WITH_TIMEOUT(near(at(g, kPreviewCentre), kSkins[2]), 5000);
        // Going back up from the third skin to the second shows that the preview follows the
        // selection both ways.
        QVERIFY(x->key("Up"));
        QTRY_VERIFY_WITH_TIMEOUT(near(at(g, kPreviewCentre), kSkins[1]), 5000);
        closeWithTheButton(g);
    }

    void aFailedStartUpCheckShowsItsMessageAndEnds_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("size");   // -1: removed
        QTest::newRow("a missing library shows the missing-files message") << "SVSkin2.dll" << qint64(-1);
        // The right length is 17876, so 17877 is the smallest excess and shows that the size is
        // compared exactly.
        QTest::newRow("a data pack one byte too long shows the corrupt-files message") << "SVdata.dat" << qint64(17877);
    }

    void aFailedStartUpCheckShowsItsMessageAndEnds() {
        QFETCH(QString, file);
        QFETCH(qint64, size);
        QFile f(path("program/" + file));
        // init() has just made a complete folder, so this one file is all that is wrong with it.
        QVERIFY(size < 0 ? f.remove() : f.resize(size));
        start();
        const QString box = x->findWindow(kBoxTitle, 10000);
        QVERIFY2(!box.isEmpty(), "no message box");
        // The message box is the one managed window, so the main window isn't open behind it.
        QCOMPARE(x->rootProperty("_NET_CLIENT_LIST").count("0x"), 1);
        // xdotool sends the key to whichever window has the focus, so the box gets a moment to
        // receive it.
        QTest::qWait(200);
        QVERIFY(x->key("Return"));
        // The program ends with 0 here too; the message is the sign of failure, not the exit code.
        QCOMPARE(waitForEnd(), 0);
        QVERIFY(x->findWindow(kMainTitle, 200).isEmpty());
    }

    void withoutSkinsTheWindowIsARectangleListingTheWorkingFolder() {
        QVERIFY(QDir(path("program/Skins")).removeRecursively());
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(kSkins[2]);
        // The capital extension checks that the listing ignores case. This is the only picture in
        // the working folder, so it must be the first entry.
        QVERIFY(QImageWriter(path("work/here.JPG"), "jpeg").write(image));

        start();
        const QString box = x->findWindow(kBoxTitle, 10000);
        QVERIFY2(!box.isEmpty(), "no message box");
        QTest::qWait(200);
        // Unlike after a failed check, dismissing this message lets the program go on to its main
        // window.
        QVERIFY(x->key("Return"));

        const QString id = x->findWindow(kMainTitle, 10000);
        QVERIFY2(!id.isEmpty(), "the main window opens all the same");
        QRect g;
        waitUntilPainted(id, &g);
        QTRY_COMPARE_WITH_TIMEOUT(x->property(id, "_NET_WM_WINDOW_OPACITY"), QStringLiteral("4042322160"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(x->property(id, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"), 5000);
        // The first test finds the second of these points cut away; without skins the window has
        // to cover it.
        for (QPoint corner : {QPoint(1, 1), QPoint(483, 281), QPoint(240, 5)})
            QVERIFY2(at(g, corner) != kRoot, "no shape: the corners are the window's own");

        QVERIFY(x->mouseMove(g.x() + kFirstEntry.x(), g.y() + kFirstEntry.y()));
        QVERIFY(x->click(1));
        QTRY_VERIFY_WITH_TIMEOUT(near(at(g, kPreviewCentre), kSkins[2]), 5000);
        closeWithTheButton(g);
    }
};

int main(int argc, char** argv) {
    // The server is made before the application object and outlives it, so its start-up waits run
    // without an event loop.
    auto x = std::make_unique<xtest::XServer>();
    if (!x->ok()) {
        std::fprintf(stderr, "no X server for the test: %s\n", qPrintable(x->error()));
        return 1;
    }
    // Declared outside the block so that the application and the test object are gone before the
    // server is ended on return.
    int status;
    {
        QCoreApplication app(argc, argv);
        MainWindowX11Test test(x.get());
        status = QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "tst_mainwindow_x11.moc"
