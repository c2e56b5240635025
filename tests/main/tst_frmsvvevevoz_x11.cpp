// The real program under a real X server and window manager: the main window's outline, properties,
// dragging, list and preview, and its ending, seen and driven from outside.
#include "xharness.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QtTest>

#include <memory>

namespace {

const QString kMainTitle = QStringLiteral("^SV Vevevoz BETA$");
const QString kBoxTitle = QStringLiteral("^Storm Vault Rail Vevevoz$");
const QColor kRoot(0, 255, 0);
const QColor kSkins[] = {QColor(220, 20, 20), QColor(20, 20, 220), QColor(240, 240, 40)};

// Window-relative points of the layout at 96 dpi.
const QPoint kPreviewCentre(126, 142);
const QPoint kFirstEntry(260, 70);
const QPoint kBareSurface(150, 245);
const QPoint kLabel2(262, 196);
const QPoint kCmdHelp(414, 198);

using xtest::near;

QString describe(QColor c) { return c.isValid() ? c.name() : QStringLiteral("nothing"); }

}  // namespace

class MainWindowX11Test : public QObject {
    Q_OBJECT
public:
    explicit MainWindowX11Test(xtest::XServer* x) : x(x) {}

private:
    xtest::XServer* x;
    std::unique_ptr<xtest::ProgramFolder> m_folder;

    QString path(const QString& name) const { return m_folder->path(name); }

    void start() { QVERIFY2(m_folder->start(*x), "the program did not start"); }

    // Starts the program and waits for the main window; its id and its geometry.
    QString openMainWindow(QRect* geometry) {
        start();
        const QString id = x->findWindow(kMainTitle, 10000);
        if (id.isEmpty()) return id;
        waitUntilPainted(id, geometry);
        return id;
    }

    void waitUntilPainted(const QString& id, QRect* geometry) {
        *geometry = x->waitUntilPainted(id, QSize(485, 283), kRoot);
    }

    QColor at(const QRect& g, QPoint p) const { return x->pixel(g.x() + p.x(), g.y() + p.y()); }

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
        QCOMPARE(g.size(), QSize(485, 283));
        QTRY_COMPARE_WITH_TIMEOUT(x->property(id, "_NET_WM_WINDOW_OPACITY"), QStringLiteral("4042322160"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(x->property(id, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"), 5000);
        QVERIFY2(!x->property(id, "_NET_WM_STATE").contains("SKIP_TASKBAR"), "the window has a taskbar button");
        QVERIFY2(x->property(id, "_NET_WM_ICON").size() > 0, "the window carries its own icon");

        // The start-up window was never mapped: the main window is the only client there is.
        QCOMPARE(x->rootProperty("_NET_CLIENT_LIST").count("0x"), 1);

        const QImage background(QStringLiteral(SVRAIL_SOURCE_DIR "/src/resources/background.bmp"));
        QVERIFY(!background.isNull());
        const QImage screen = x->screenshot();
        struct Probe {
            QPoint at;
            const char* what;
            bool cut;
        };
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
            QVERIFY2(seen == want,
                     qPrintable(QStringLiteral("%1: expected %2, got %3").arg(p.what, want.name(), seen.name())));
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
            QTest::qWait(200);
            QVERIFY2(x->geometry(id).topLeft() == g.topLeft(),
                     qPrintable(QStringLiteral("a press on %1 moved the window").arg(name)));
        }

        const QPoint grip = g.topLeft() + kBareSurface;
        QVERIFY(x->mouseMove(grip.x(), grip.y()));
        QVERIFY(x->mouseDown(3));
        QVERIFY(x->mouseMove(grip.x() + 30, grip.y() + 20));
        QVERIFY(x->mouseMove(grip.x() + 60, grip.y() + 40));
        QTRY_COMPARE_WITH_TIMEOUT(x->geometry(id).topLeft(), g.topLeft() + QPoint(60, 40), 5000);
        QVERIFY(x->mouseUp(3));
        QTest::qWait(200);
        // Released: the pointer goes on alone.
        QVERIFY(x->mouseMove(grip.x() + 160, grip.y() + 140));
        QTest::qWait(300);
        QCOMPARE(x->geometry(id).topLeft(), g.topLeft() + QPoint(60, 40));
        QVERIFY(x->mouseMove(0, 0));  // off the window: a press elsewhere can't end the drag late
        closeWithTheButton(x->geometry(id));
    }

    void clickingAnEntryAndArrowKeysChangeThePreview() {
        QRect g;
        const QString id = openMainWindow(&g);
        QVERIFY(!id.isEmpty());
        const QColor empty = at(g, kPreviewCentre);
        QVERIFY2(!near(empty, kSkins[0]), "the preview is empty at first");

        QVERIFY(x->clickAt(g, kFirstEntry));
        QTRY_VERIFY2_WITH_TIMEOUT(near(at(g, kPreviewCentre), kSkins[0]),
                                  qPrintable("after a click: " + describe(at(g, kPreviewCentre))), 5000);
        QVERIFY(x->key("Down"));
        QTRY_VERIFY2_WITH_TIMEOUT(near(at(g, kPreviewCentre), kSkins[1]),
                                  qPrintable("after Down: " + describe(at(g, kPreviewCentre))), 5000);
        QVERIFY(x->key("Down"));
        QTRY_VERIFY_WITH_TIMEOUT(near(at(g, kPreviewCentre), kSkins[2]), 5000);
        QVERIFY(x->key("Up"));
        QTRY_VERIFY_WITH_TIMEOUT(near(at(g, kPreviewCentre), kSkins[1]), 5000);
        closeWithTheButton(g);
    }

    void withoutSkinsTheWindowIsARectangleListingTheWorkingFolder() {
        QVERIFY(QDir(path("program/Skins")).removeRecursively());
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(kSkins[2]);
        QVERIFY(QImageWriter(path("work/here.JPG"), "jpeg").write(image));

        start();
        const QString box = x->findWindow(kBoxTitle, 10000);
        QVERIFY2(!box.isEmpty(), "no message box");
        QTest::qWait(200);
        QVERIFY(x->key("Return"));

        const QString id = x->findWindow(kMainTitle, 10000);
        QVERIFY2(!id.isEmpty(), "the main window opens all the same");
        QRect g;
        waitUntilPainted(id, &g);
        QTRY_COMPARE_WITH_TIMEOUT(x->property(id, "_NET_WM_WINDOW_OPACITY"), QStringLiteral("4042322160"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(x->property(id, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"), 5000);
        for (QPoint corner : {QPoint(1, 1), QPoint(483, 281), QPoint(240, 5)})
            QVERIFY2(at(g, corner) != kRoot, "no shape: the corners are the window's own");

        QVERIFY(x->clickAt(g, kFirstEntry));
        QTRY_VERIFY_WITH_TIMEOUT(near(at(g, kPreviewCentre), kSkins[2]), 5000);
        closeWithTheButton(g);
    }
};

XTEST_MAIN(MainWindowX11Test)

#include "tst_frmsvvevevoz_x11.moc"
