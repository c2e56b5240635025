// The real program under a real X server and window manager: the main window's outline, properties,
// dragging, list and preview, and its ending, seen and driven from outside.
#include "fixtures/responsewatch.h"
#include "fixtures/xharness.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QtTest>

#include <memory>

namespace {

using namespace xtest::mainWindow;
using xtest::near;

const QColor kRoot(0, 255, 0);
const QColor kSkins[] = {QColor(220, 20, 20), QColor(20, 20, 220), QColor(240, 240, 40)};

}  // namespace

class FrmSVVevevozX11Test : public QObject {
    Q_OBJECT
public:
    explicit FrmSVVevevozX11Test(xtest::XServer* x) : x(x) {}

private:
    xtest::XServer* x;
    std::unique_ptr<xtest::ProgramFolder> m_folder;

    // Starts the program and waits for the main window; its id and its geometry.
    QString openMainWindow(QRect* geometry) {
        const xtest::ProgramFolder::Window main = m_folder->openMainWindow(*x, kRoot);
        *geometry = main.geometry;
        return main.id;
    }

    QColor previewCentre(const QRect& g) const { return x->pixelAt(g, kPreviewCentre); }

    void closeWithTheButton(const QRect& g) { QCOMPARE(m_folder->closeWithTheButton(*x, g), 0); }

private slots:
    void init() {
        QVERIFY(x->setRootColour(kRoot.name()));
        // Stand-in companion files of the sizes the check wants, and three solid-colour skins.
        m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::StandIns);
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        for (int i = 0; i < 3; ++i) QVERIFY(m_folder->addSkin(QStringLiteral("skin%1.jpg").arg(i), kSkins[i]));
    }

    void cleanup() { m_folder.reset(); }

    void theMainWindowHasItsNameSizeOutlineAndChrome() {
        QRect g;
        const QString id = openMainWindow(&g);
        QVERIFY2(!id.isEmpty(), "the main window never showed");
        QCOMPARE(g.size(), kSize);
        QTRY_COMPARE_WITH_TIMEOUT(x->property(id, "_NET_WM_WINDOW_OPACITY"), xtest::kOpacity240, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(x->property(id, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"), 5000);
        QVERIFY2(!x->property(id, "_NET_WM_STATE").contains("SKIP_TASKBAR"), "the window has a taskbar button");
        QVERIFY2(x->property(id, "_NET_WM_ICON").size() > 0, "the window carries its own icon");

        // The start-up window was never mapped: the main window is the only client there is.
        QCOMPARE(x->clientCount(), 1);
        // It answers the window manager's pings, which the failure tables time.
        {
            xtest::ResponseWatch watch(x->display(), id);
            QVERIFY(watch.ok());
            QVERIFY2(xtest::waitUntil([&] { return watch.answered() >= 10; }, 5000),
                     qPrintable(QStringLiteral("%1 pings answered").arg(watch.answered())));
            qInfo("the idle main window answered %d pings, the slowest in %.1f ms", watch.answered(), watch.longestMs());
        }

        const QString failed = xtest::failedProbes(
            x->screenshot(), g,
            {
                {{3, 3}, kRoot, "the top-left corner is cut"},
                {{477, 277}, kRoot, "the bottom-right corner is cut"},
                {{240, 8}, kRoot, "the top edge is set in"},
                {{472, 140}, kRoot, "the right edge is set in"},
                {{483, 281}, kRoot, "the client area beyond the outline is cut"},
                {{30, 140}, QColor(0xb0, 0xb2, 0xb6), "the background shows unscaled inside"},
                {{240, 250}, QColor(0xc1, 0xc3, 0xc7), "the background shows above the bottom edge"},
            });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        closeWithTheButton(g);
    }

    void aRightButtonDragOnTheBareSurfaceMovesTheWindow() {
        QRect g;
        const QString id = openMainWindow(&g);
        QVERIFY(!id.isEmpty());

        // Presses on a label, the preview or a button are the control's own: the window stays, as
        // watched from the press until well after the release.
        const std::pair<QPoint, const char*> controls[] = {
            {kLabel2, "Label2"}, {kPreviewCentre, "ImgPreview"}, {kCmdHelp, "CmdHelp"}, {kFirstEntry, "FileList"}};
        const auto stays = [&] { return x->geometry(id).topLeft() == g.topLeft(); };
        for (const auto& [p, name] : controls) {
            QVERIFY(x->pressAndMove(g.topLeft() + p, 3, {QPoint(40, 30)}));
            QVERIFY(x->mouseUp(3));
            QVERIFY2(xtest::holdsFor(stays, 300),
                     qPrintable(QStringLiteral("a press on %1 moved the window").arg(name)));
        }

        const QPoint grip = g.topLeft() + kBareSurface;
        QVERIFY(x->pressAndMove(grip, 3, {QPoint(30, 20), QPoint(60, 40)}));
        QTRY_COMPARE_WITH_TIMEOUT(x->geometry(id).topLeft(), g.topLeft() + QPoint(60, 40), 5000);
        QVERIFY(x->mouseUp(3));
        // Released: the pointer goes on alone, as watched for a while after it moved.
        QVERIFY(x->mouseMove(grip.x() + 160, grip.y() + 140));
        QVERIFY2(xtest::holdsFor([&] { return x->geometry(id).topLeft() == g.topLeft() + QPoint(60, 40); }, 300),
                 "the window followed the pointer after the release");
        QVERIFY(x->mouseMove(0, 0));  // off the window: a press elsewhere can't end the drag late
        closeWithTheButton(x->geometry(id));
    }

    void clickingAnEntryAndArrowKeysChangeThePreview() {
        QRect g;
        const QString id = openMainWindow(&g);
        QVERIFY(!id.isEmpty());
        const QColor empty = previewCentre(g);
        QVERIFY2(!near(empty, kSkins[0]), "the preview is empty at first");

        QVERIFY(x->clickAt(g, kFirstEntry));
        QTRY_VERIFY2_WITH_TIMEOUT(near(previewCentre(g), kSkins[0]),
                                  qPrintable("after a click: " + xtest::describe(previewCentre(g))), 5000);
        QVERIFY(x->key("Down"));
        QTRY_VERIFY2_WITH_TIMEOUT(near(previewCentre(g), kSkins[1]),
                                  qPrintable("after Down: " + xtest::describe(previewCentre(g))), 5000);
        QVERIFY(x->key("Down"));
        QTRY_VERIFY_WITH_TIMEOUT(near(previewCentre(g), kSkins[2]), 5000);
        QVERIFY(x->key("Up"));
        QTRY_VERIFY_WITH_TIMEOUT(near(previewCentre(g), kSkins[1]), 5000);
        closeWithTheButton(g);
    }

    void withoutSkinsTheWindowIsARectangleListingTheWorkingFolder() {
        QVERIFY(QDir(m_folder->program("Skins")).removeRecursively());
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(kSkins[2]);
        QVERIFY(QImageWriter(m_folder->workDir() + "/here.JPG", "jpeg").write(image));

        QVERIFY2(m_folder->start(*x), "the program did not start");
        QVERIFY2(!x->waitForBox(xtest::kCheckBox).isEmpty(), "no message box");
        QVERIFY(x->answerBox());

        QRect g;
        const QString id = x->waitForWindow(kName, kSize, kRoot, &g);
        QVERIFY2(!id.isEmpty(), "the main window opens all the same");
        QTRY_COMPARE_WITH_TIMEOUT(x->property(id, "_NET_WM_WINDOW_OPACITY"), xtest::kOpacity240, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(x->property(id, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"), 5000);
        for (QPoint corner : {QPoint(1, 1), QPoint(483, 281), QPoint(240, 5)})
            QVERIFY2(x->pixelAt(g, corner) != kRoot, "no shape: the corners are the window's own");

        QVERIFY(x->clickAt(g, kFirstEntry));
        QTRY_VERIFY_WITH_TIMEOUT(near(previewCentre(g), kSkins[2]), 5000);
        closeWithTheButton(g);
    }
};

XTEST_MAIN(FrmSVVevevozX11Test)

#include "tst_frmsvvevevoz_x11.moc"
