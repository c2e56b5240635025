// The guide window in the real program under a real X server and window manager: the hand-over from
// and back to the main window (by the close button under openbox, by Alt+F4 under openbox and xfwm4),
// the guide's outline and properties, scrolling by holding an arrow, dragging, and the focus on its
// close button, seen and driven from outside.
#include "fixtures/xharness.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

namespace mainWindow = xtest::mainWindow;
namespace guideWindow = xtest::guideWindow;
using xtest::differingPixels;
using xtest::near;
using xtest::WindowManager;

const QColor kRoot(0x2e, 0x34, 0x40);  // a plain desktop, also behind the README's picture
const QColor kSkin(220, 20, 20);

}  // namespace

class FrmHowToMakeYourOwnSkinX11Test : public QObject {
    Q_OBJECT
public:
    explicit FrmHowToMakeYourOwnSkinX11Test(xtest::XServers* servers) : m_servers(servers) {}

private:
    xtest::XServers* m_servers;
    xtest::XServer* x = nullptr;  // openbox unless a row says otherwise
    std::unique_ptr<xtest::ProgramFolder> m_folder;

    void start() { QVERIFY2(m_folder->start(*x), "the program did not start"); }

    QString waitForMain(QRect* geometry) {
        return x->waitForWindow(mainWindow::kName, mainWindow::kSize, kRoot, geometry);
    }
    QString waitForGuide(QRect* geometry) {
        return x->waitForWindow(guideWindow::kName, guideWindow::kSize, kRoot, geometry);
    }

    // Holds the left button on the guide's lower arrow for a moment: the text moves part way up.
    bool holdLowerArrow(const QRect& guide) const { return x->holdAt(guide, guideWindow::kLowerArrow, 1, 120); }

    // The main window opened once the guide hands back; its id, or empty.
    QString expectMainBackAt(QPoint topLeft, QRect* geometry) {
        const QString id = waitForMain(geometry);
        if (!id.isEmpty()) xtest::waitUntil([&] { return (*geometry = x->geometry(id)).topLeft() == topLeft; });
        return id;
    }

private slots:
    void init() {
        x = m_servers->get(WindowManager::Openbox);
        QVERIFY2(x, qPrintable(m_servers->error()));
        QVERIFY(x->setRootColour(kRoot.name()));
        // The real companion files where they are built, stand-ins of the sizes the start-up check
        // wants otherwise, and one skin.
        m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::BuiltOrStandIns);
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        QVERIFY(m_folder->addSkin("red.jpg", kSkin));
    }

    void cleanup() { m_folder.reset(); }

    void helpPutsTheGuideInTheMainWindowsPlaceAndCloseBringsTheMainWindowBack() {
        start();
        QRect main;
        QVERIFY2(!waitForMain(&main).isEmpty(), "the main window never showed");
        const QImage emptyPreview = x->grab(main, mainWindow::kPreview);
        const QImage listWithNoSelection = x->grab(main, mainWindow::kList);
        QVERIFY(x->clickAt(main, mainWindow::kFirstEntry));
        QTRY_VERIFY_WITH_TIMEOUT(near(x->pixelAt(main, mainWindow::kPreviewCentre), kSkin), 5000);

        QVERIFY(x->clickAt(main, mainWindow::kCmdHelp));
        QRect guide;
        const QString id = waitForGuide(&guide);
        QVERIFY2(!id.isEmpty(), "no window named Form2 showed");
        QTRY_COMPARE_WITH_TIMEOUT((guide = x->geometry(id)).topLeft(), main.topLeft(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(x->findWindow(mainWindow::kName, 0).isEmpty(), 5000);
        QCOMPARE(x->clientCount(), 1);

        QTRY_COMPARE_WITH_TIMEOUT(x->property(id, "_NET_WM_WINDOW_OPACITY"), xtest::kOpacity240, 5000);
        const QString state = x->property(id, "_NET_WM_STATE");
        QVERIFY2(state.contains("_NET_WM_STATE_ABOVE"), qPrintable("not above: " + state));
        QVERIFY2(state.contains("_NET_WM_STATE_SKIP_TASKBAR") ||
                     x->property(id, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_UTILITY"),
                 qPrintable("the guide has a taskbar button: " + state));

        // Shaped as the main window: the desktop shows through the cut corners.
        const QImage screen = x->screenshot();
        const QString failed = xtest::failedProbes(
            screen, guide,
            {{{3, 3}, kRoot, "the top-left corner is cut"}, {{477, 277}, kRoot, "the bottom-right corner is cut"}});
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY(screen.pixelColor(guide.topLeft() + QPoint(15, 15)) != kRoot);

        const QImage top = x->grab(guide, guideWindow::kViewport);
        QVERIFY(holdLowerArrow(guide));
        QTRY_VERIFY_WITH_TIMEOUT(differingPixels(x->grab(guide, guideWindow::kViewport), top) > 500, 5000);
        // The README's picture of the guide, scrolled part way, once the text stands still.
        QVERIFY(x->waitUntilSteady(guide, guideWindow::kViewport));
        QVERIFY(x->read(guide).save(QStringLiteral(SVRAIL_TEST_BIN_DIR "/guide.png")));

        // A drag by the bare surface moves the guide.
        QVERIFY(x->pressAndMove(guide.topLeft() + guideWindow::kBareSurface, 1, {QPoint(40, 20), QPoint(90, 60)}));
        QVERIFY(x->mouseUp(1));
        const QPoint dragged = guide.topLeft() + QPoint(90, 60);
        QTRY_COMPARE_WITH_TIMEOUT((guide = x->geometry(id)).topLeft(), dragged, 5000);

        QVERIFY(x->clickAt(guide, guideWindow::kCmdClose));
        QRect back;
        const QString mainId = expectMainBackAt(dragged, &back);
        QVERIFY2(!mainId.isEmpty(), "the main window did not come back");
        QCOMPARE(back.topLeft(), dragged);
        QTRY_VERIFY_WITH_TIMEOUT(x->findWindow(guideWindow::kName, 0).isEmpty(), 5000);
        QCOMPARE(x->clientCount(), 1);
        QVERIFY2(differingPixels(x->grab(back, mainWindow::kPreview), emptyPreview) == 0, "the preview is not empty");
        QVERIFY2(differingPixels(x->grab(back, mainWindow::kList), listWithNoSelection) == 0,
                 "the list has a selection");

        QCOMPARE(m_folder->closeWithTheButton(*x, back), 0);
    }

    void altF4OnTheGuideBringsTheMainWindowBackInItsPlace_data() {
        QTest::addColumn<WindowManager>("wm");
        for (WindowManager wm : {WindowManager::Openbox, WindowManager::Xfwm4})
            QTest::addRow("under %s", qPrintable(xtest::windowManagerName(wm))) << wm;
    }
    void altF4OnTheGuideBringsTheMainWindowBackInItsPlace() {
        QFETCH(WindowManager, wm);
        x = m_servers->get(wm);
        QVERIFY2(x, qPrintable(m_servers->error()));
        QVERIFY(x->setRootColour(kRoot.name()));
        start();
        QRect main;
        QVERIFY2(!waitForMain(&main).isEmpty(), "the main window never showed");
        QVERIFY(x->clickAt(main, mainWindow::kCmdHelp));
        QRect guide;
        const QString id = waitForGuide(&guide);
        QVERIFY2(!id.isEmpty(), "the guide never showed");
        QTRY_COMPARE_WITH_TIMEOUT((guide = x->geometry(id)).topLeft(), main.topLeft(), 5000);
        QVERIFY(x->pressAndMove(guide.topLeft() + guideWindow::kBareSurface, 1, {QPoint(30, 20), QPoint(70, 50)}));
        QVERIFY(x->mouseUp(1));
        const QPoint dragged = main.topLeft() + QPoint(70, 50);
        QTRY_COMPARE_WITH_TIMEOUT(x->geometry(id).topLeft(), dragged, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(x->run("xdotool", {"getactivewindow"}).out.trimmed(), id.toLatin1(), 5000);

        // The window manager's close: what the close button does, not the end of the program.
        QVERIFY(x->key("alt+F4"));
        QRect back;
        QVERIFY2(!expectMainBackAt(dragged, &back).isEmpty(), "the main window did not come back");
        QCOMPARE(back.topLeft(), dragged);
        QTRY_VERIFY_WITH_TIMEOUT(x->findWindow(guideWindow::kName, 0).isEmpty(), 5000);
        QCOMPARE(m_folder->process().state(), QProcess::Running);
        QCOMPARE(m_folder->closeWithTheButton(*x, back), 0);
    }

    void reopeningShowsTheTextFromTheTopWithTheFocusOnClose() {
        start();
        QRect main;
        QVERIFY2(!waitForMain(&main).isEmpty(), "the main window never showed");
        QVERIFY(x->clickAt(main, mainWindow::kCmdHelp));
        QRect guide;
        QVERIFY(!waitForGuide(&guide).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT((guide = x->geometry(x->findWindow(guideWindow::kName))).topLeft(), main.topLeft(),
                                  5000);
        const QImage top = x->grab(guide, guideWindow::kViewport);
        QVERIFY(holdLowerArrow(guide));
        QTRY_VERIFY_WITH_TIMEOUT(differingPixels(x->grab(guide, guideWindow::kViewport), top) > 500, 5000);
        QVERIFY(x->clickAt(guide, guideWindow::kCmdClose));

        QRect back;
        QVERIFY(!expectMainBackAt(guide.topLeft(), &back).isEmpty());
        QVERIFY(x->clickAt(back, mainWindow::kCmdHelp));
        QVERIFY(!waitForGuide(&guide).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(x->findWindow(mainWindow::kName, 0).isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(differingPixels(x->grab(guide, guideWindow::kViewport), top) == 0, 5000);

        // The close button holds the keyboard focus: Space alone brings the main window back.
        QVERIFY(x->key("space"));
        QVERIFY2(!expectMainBackAt(guide.topLeft(), &back).isEmpty(), "Space did not press the close button");
        QCOMPARE(m_folder->closeWithTheButton(*x, back), 0);
    }
};

XTEST_SERVERS_MAIN(FrmHowToMakeYourOwnSkinX11Test)

#include "tst_frmhowtomakeyourownskin_x11.moc"
