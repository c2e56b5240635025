// The guide window in the real program under a real X server and window manager: the hand-over from
// and back to the main window, the guide's outline and properties, scrolling by holding an arrow,
// dragging, and the focus on its close button, seen and driven from outside.
#include "xharness.h"

#include <QCoreApplication>
#include <QImage>
#include <QtTest>

#include <memory>

namespace {

const QString kMainTitle = QStringLiteral("^SV Vevevoz BETA$");
const QString kGuideTitle = QStringLiteral("^Form2$");
const QColor kRoot(0x2e, 0x34, 0x40);  // a plain desktop, also behind the README's picture
const QColor kSkin(220, 20, 20);
const QSize kMainSize(485, 283);
const QSize kGuideSize(483, 283);

// Window-relative points and areas of the two layouts at 96 dpi.
const QPoint kMainFirstEntry(260, 70);
const QPoint kMainPreviewCentre(126, 142);
const QRect kMainPreview(50, 66, 154, 154);
const QRect kMainList(216, 64, 209, 93);
const QPoint kMainCmdHelp(414, 198);
const QPoint kGuideCmdClose(62, 214);
const QPoint kGuideLowerArrow(426, 194);
const QPoint kGuideBareSurface(240, 240);
const QRect kGuideViewport(48, 64, 369, 137);

using xtest::differingPixels;
using xtest::near;

}  // namespace

class GuideX11Test : public QObject {
    Q_OBJECT
public:
    explicit GuideX11Test(xtest::XServer* x) : x(x) {}

private:
    xtest::XServer* x;
    std::unique_ptr<xtest::ProgramFolder> m_folder;

    void start() { QVERIFY2(m_folder->start(*x), "the program did not start"); }

    // Waits until a window of `title` and `size` is mapped and painted; its id and geometry.
    QString waitForWindow(const QString& title, QSize size, QRect* geometry) {
        const QString id = x->findWindow(title, 10000);
        if (id.isEmpty()) return id;
        *geometry = x->waitUntilPainted(id, size, kRoot);
        return id;
    }

    QImage grab(const QRect& window, const QRect& area) const {
        return x->screenshot().copy(area.translated(window.topLeft()));
    }

    // Holds the left button on the guide's lower arrow for a moment: the text moves part way up.
    bool holdLowerArrow(const QRect& guide) const {
        if (!x->mouseMove(guide.x() + kGuideLowerArrow.x(), guide.y() + kGuideLowerArrow.y())) return false;
        if (!x->mouseDown(1)) return false;
        QTest::qWait(120);
        return x->mouseUp(1);
    }

    // The main window opened once the guide hands back; its id, or empty.
    QString expectMainBackAt(QPoint topLeft, QRect* geometry) {
        const QString id = waitForWindow(kMainTitle, kMainSize, geometry);
        if (!id.isEmpty()) xtest::waitUntil([&] { return (*geometry = x->geometry(id)).topLeft() == topLeft; });
        return id;
    }

private slots:
    void init() {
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
        QVERIFY2(!waitForWindow(kMainTitle, kMainSize, &main).isEmpty(), "the main window never showed");
        const QImage emptyPreview = grab(main, kMainPreview);
        const QImage listWithNoSelection = grab(main, kMainList);
        QVERIFY(x->clickAt(main, kMainFirstEntry));
        QTRY_VERIFY_WITH_TIMEOUT(
            near(x->pixel(main.x() + kMainPreviewCentre.x(), main.y() + kMainPreviewCentre.y()), kSkin), 5000);

        QVERIFY(x->clickAt(main, kMainCmdHelp));
        QRect guide;
        const QString id = waitForWindow(kGuideTitle, kGuideSize, &guide);
        QVERIFY2(!id.isEmpty(), "no window named Form2 showed");
        QTRY_COMPARE_WITH_TIMEOUT((guide = x->geometry(id)).topLeft(), main.topLeft(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(x->findWindow(kMainTitle, 0).isEmpty(), 5000);
        QCOMPARE(x->rootProperty("_NET_CLIENT_LIST").count("0x"), 1);

        QTRY_COMPARE_WITH_TIMEOUT(x->property(id, "_NET_WM_WINDOW_OPACITY"), QStringLiteral("4042322160"), 5000);
        const QString state = x->property(id, "_NET_WM_STATE");
        QVERIFY2(state.contains("_NET_WM_STATE_ABOVE"), qPrintable("not above: " + state));
        QVERIFY2(state.contains("_NET_WM_STATE_SKIP_TASKBAR") ||
                     x->property(id, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_UTILITY"),
                 qPrintable("the guide has a taskbar button: " + state));

        // Shaped as the main window: the desktop shows through the cut corners.
        const QImage screen = x->screenshot();
        QCOMPARE(screen.pixelColor(guide.topLeft() + QPoint(3, 3)), kRoot);
        QCOMPARE(screen.pixelColor(guide.topLeft() + QPoint(477, 277)), kRoot);
        QVERIFY(screen.pixelColor(guide.topLeft() + QPoint(15, 15)) != kRoot);

        const QImage top = grab(guide, kGuideViewport);
        QVERIFY(holdLowerArrow(guide));
        QTRY_VERIFY_WITH_TIMEOUT(differingPixels(grab(guide, kGuideViewport), top) > 500, 5000);
        // The README's picture of the guide, scrolled part way.
        QTest::qWait(200);
        QVERIFY(x->screenshot().copy(guide).save(QStringLiteral(SVRAIL_TEST_BIN_DIR "/guide.png")));

        // A drag by the bare surface moves the guide.
        QVERIFY(x->mouseMove(guide.x() + kGuideBareSurface.x(), guide.y() + kGuideBareSurface.y()));
        QVERIFY(x->mouseDown(1));
        QVERIFY(x->mouseMove(guide.x() + kGuideBareSurface.x() + 40, guide.y() + kGuideBareSurface.y() + 20));
        QVERIFY(x->mouseMove(guide.x() + kGuideBareSurface.x() + 90, guide.y() + kGuideBareSurface.y() + 60));
        QVERIFY(x->mouseUp(1));
        const QPoint dragged = guide.topLeft() + QPoint(90, 60);
        QTRY_COMPARE_WITH_TIMEOUT((guide = x->geometry(id)).topLeft(), dragged, 5000);

        QVERIFY(x->clickAt(guide, kGuideCmdClose));
        QRect back;
        const QString mainId = expectMainBackAt(dragged, &back);
        QVERIFY2(!mainId.isEmpty(), "the main window did not come back");
        QCOMPARE(back.topLeft(), dragged);
        QTRY_VERIFY_WITH_TIMEOUT(x->findWindow(kGuideTitle, 0).isEmpty(), 5000);
        QCOMPARE(x->rootProperty("_NET_CLIENT_LIST").count("0x"), 1);
        QVERIFY2(differingPixels(grab(back, kMainPreview), emptyPreview) == 0, "the preview is not empty");
        QVERIFY2(differingPixels(grab(back, kMainList), listWithNoSelection) == 0, "the list has a selection");

        QCOMPARE(m_folder->closeWithTheButton(*x, back), 0);
    }

    void reopeningShowsTheTextFromTheTopWithTheFocusOnClose() {
        start();
        QRect main;
        QVERIFY2(!waitForWindow(kMainTitle, kMainSize, &main).isEmpty(), "the main window never showed");
        QVERIFY(x->clickAt(main, kMainCmdHelp));
        QRect guide;
        QVERIFY(!waitForWindow(kGuideTitle, kGuideSize, &guide).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT((guide = x->geometry(x->findWindow(kGuideTitle))).topLeft(), main.topLeft(), 5000);
        const QImage top = grab(guide, kGuideViewport);
        QVERIFY(holdLowerArrow(guide));
        QTRY_VERIFY_WITH_TIMEOUT(differingPixels(grab(guide, kGuideViewport), top) > 500, 5000);
        QVERIFY(x->clickAt(guide, kGuideCmdClose));

        QRect back;
        QVERIFY(!expectMainBackAt(guide.topLeft(), &back).isEmpty());
        QVERIFY(x->clickAt(back, kMainCmdHelp));
        QVERIFY(!waitForWindow(kGuideTitle, kGuideSize, &guide).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(x->findWindow(kMainTitle, 0).isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(differingPixels(grab(guide, kGuideViewport), top) == 0, 5000);

        // The close button holds the keyboard focus: Space alone brings the main window back.
        QVERIFY(x->key("space"));
        QVERIFY2(!expectMainBackAt(guide.topLeft(), &back).isEmpty(), "Space did not press the close button");
        QCOMPARE(m_folder->closeWithTheButton(*x, back), 0);
    }
};

XTEST_MAIN(GuideX11Test)

#include "tst_frmhowtomakeyourownskin_x11.moc"
