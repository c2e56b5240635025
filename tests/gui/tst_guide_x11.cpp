// The guide window in the real program under a real X server and window manager: the hand-over from
// and back to the main window, the guide's outline and properties, scrolling by holding an arrow,
// dragging, and the focus on its close button, seen and driven from outside.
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

const QString kMainTitle = QStringLiteral("^SV Vevevoz BETA$");
const QString kGuideTitle = QStringLiteral("^Form2$");
const QColor kRoot(0x2e, 0x34, 0x40);   // a plain desktop, also behind the README's picture
const QColor kSkin(220, 20, 20);
const QSize kMainSize(485, 283);
const QSize kGuideSize(483, 283);

// Window-relative points and areas of the two layouts at 96 dpi.
const QPoint kMainFirstEntry(260, 70);
const QPoint kMainPreviewCentre(126, 142);
const QRect kMainPreview(50, 66, 154, 154);
const QRect kMainList(216, 64, 209, 93);
const QPoint kMainCmdHelp(414, 198);
const QPoint kMainCmdClose(414, 214);
const QPoint kGuideCmdClose(62, 214);
const QPoint kGuideLowerArrow(426, 194);
const QPoint kGuideBareSurface(240, 240);
const QRect kGuideViewport(48, 64, 369, 137);

bool near(QColor a, QColor b) {
    return qAbs(a.red() - b.red()) < 16 && qAbs(a.green() - b.green()) < 16 && qAbs(a.blue() - b.blue()) < 16;
}

// How many pixels of two same-sized pictures differ noticeably.
int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!near(a.pixelColor(x, y), b.pixelColor(x, y))) ++count;
    return count;
}

}  // namespace

class GuideX11Test : public QObject {
    Q_OBJECT
public:
    explicit GuideX11Test(xtest::XServer* x) : x(x) {}

private:
    xtest::XServer* x;
    std::unique_ptr<QTemporaryDir> m_folder;   // program folder, prefix and working folder
    std::unique_ptr<QProcess> m_program;

    QString path(const QString& name) const { return m_folder->filePath(name); }

    // A program folder with the real program, its companion files (stand-ins of the sizes the
    // start-up check wants when the real ones are not built) and a Skins folder with one skin.
    void makeProgramFolder() {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        QDir root(m_folder->path());
        QVERIFY(root.mkpath("program/Skins") && root.mkpath("prefix") && root.mkpath("work"));
        QVERIFY(QFile::copy(QStringLiteral(SVRAIL_PROGRAM_DIR "/svrail"), path("program/svrail")));
        QFile(path("program/svrail")).setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        const std::pair<const char*, qint64> companions[] = {
            {"SVdata.dat", 17876}, {"SVSkin1.dll", 133120}, {"SVSkin2.dll", 143360}};
        for (const auto& [name, size] : companions) {
            const QString built = QStringLiteral(SVRAIL_PROGRAM_DIR "/") + name;
            const QString target = path(QStringLiteral("program/") + name);
            if (QFileInfo(built).size() == size) {
                QVERIFY(QFile::copy(built, target));
            } else {
                QFile f(target);
                QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(size));
            }
        }
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(kSkin);
        QVERIFY(QImageWriter(path("program/Skins/red.jpg"), "jpeg").write(image));
    }

    void start() {
        m_program = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", x->display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("WINEPREFIX", path("prefix"));
        env.remove("WAYLAND_DISPLAY");
        m_program->setProcessEnvironment(env);
        m_program->setWorkingDirectory(path("work"));
        m_program->setProcessChannelMode(QProcess::ForwardedChannels);
        m_program->start(path("program/svrail"), {});
        QVERIFY2(m_program->waitForStarted(5000), "the program did not start");
    }

    // Waits until a window of `title` and `size` is mapped and painted; its id and geometry.
    QString waitForWindow(const QString& title, QSize size, QRect* geometry) {
        const QString id = x->findWindow(title, 10000);
        if (id.isEmpty()) return id;
        xtest::waitUntil([&] { return (*geometry = x->geometry(id)).size() == size; });
        xtest::waitUntil([&] { return x->pixel(geometry->x() + 30, geometry->y() + 140) != kRoot; });
        return id;
    }

    QImage grab(const QRect& window, const QRect& area) const {
        return x->screenshot().copy(area.translated(window.topLeft()));
    }

    bool clickAt(const QRect& window, QPoint p) const {
        return x->mouseMove(window.x() + p.x(), window.y() + p.y()) && x->click(1);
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
        if (!id.isEmpty())
            xtest::waitUntil([&] { return (*geometry = x->geometry(id)).topLeft() == topLeft; });
        return id;
    }

    int waitForEnd() {
        if (!m_program->waitForFinished(10000) || m_program->exitStatus() != QProcess::NormalExit) return -1;
        return m_program->exitCode();
    }

private slots:
    void init() {
        QVERIFY(x->setRootColour(kRoot.name()));
        makeProgramFolder();
    }

    void cleanup() {
        if (m_program && m_program->state() != QProcess::NotRunning) {
            m_program->kill();
            m_program->waitForFinished(5000);
        }
        m_program.reset();
        m_folder.reset();
    }

    void helpPutsTheGuideInTheMainWindowsPlaceAndCloseBringsTheMainWindowBack() {
        start();
        QRect main;
        QVERIFY2(!waitForWindow(kMainTitle, kMainSize, &main).isEmpty(), "the main window never showed");
        const QImage emptyPreview = grab(main, kMainPreview);
        const QImage listWithNoSelection = grab(main, kMainList);
        QVERIFY(clickAt(main, kMainFirstEntry));
        QTRY_VERIFY_WITH_TIMEOUT(near(x->pixel(main.x() + kMainPreviewCentre.x(), main.y() + kMainPreviewCentre.y()), kSkin), 5000);

        QVERIFY(clickAt(main, kMainCmdHelp));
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

        QVERIFY(clickAt(guide, kGuideCmdClose));
        QRect back;
        const QString mainId = expectMainBackAt(dragged, &back);
        QVERIFY2(!mainId.isEmpty(), "the main window did not come back");
        QCOMPARE(back.topLeft(), dragged);
        QTRY_VERIFY_WITH_TIMEOUT(x->findWindow(kGuideTitle, 0).isEmpty(), 5000);
        QCOMPARE(x->rootProperty("_NET_CLIENT_LIST").count("0x"), 1);
        QVERIFY2(differingPixels(grab(back, kMainPreview), emptyPreview) == 0, "the preview is not empty");
        QVERIFY2(differingPixels(grab(back, kMainList), listWithNoSelection) == 0, "the list has a selection");

        QVERIFY(clickAt(back, kMainCmdClose));
        QCOMPARE(waitForEnd(), 0);
    }

    void reopeningShowsTheTextFromTheTopWithTheFocusOnClose() {
        start();
        QRect main;
        QVERIFY2(!waitForWindow(kMainTitle, kMainSize, &main).isEmpty(), "the main window never showed");
        QVERIFY(clickAt(main, kMainCmdHelp));
        QRect guide;
        QVERIFY(!waitForWindow(kGuideTitle, kGuideSize, &guide).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT((guide = x->geometry(x->findWindow(kGuideTitle))).topLeft(), main.topLeft(), 5000);
        const QImage top = grab(guide, kGuideViewport);
        QVERIFY(holdLowerArrow(guide));
        QTRY_VERIFY_WITH_TIMEOUT(differingPixels(grab(guide, kGuideViewport), top) > 500, 5000);
        QVERIFY(clickAt(guide, kGuideCmdClose));

        QRect back;
        QVERIFY(!expectMainBackAt(guide.topLeft(), &back).isEmpty());
        QVERIFY(clickAt(back, kMainCmdHelp));
        QVERIFY(!waitForWindow(kGuideTitle, kGuideSize, &guide).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(x->findWindow(kMainTitle, 0).isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(differingPixels(grab(guide, kGuideViewport), top) == 0, 5000);

        // The close button holds the keyboard focus: Space alone brings the main window back.
        QVERIFY(x->key("space"));
        QVERIFY2(!expectMainBackAt(guide.topLeft(), &back).isEmpty(), "Space did not press the close button");
        QVERIFY(clickAt(back, kMainCmdClose));
        QCOMPARE(waitForEnd(), 0);
    }
};

int main(int argc, char** argv) {
    // The server outlives the application, which is its client.
    auto x = std::make_unique<xtest::XServer>();
    if (!x->ok()) {
        std::fprintf(stderr, "no X server for the test: %s\n", qPrintable(x->error()));
        return 1;
    }
    int status;
    {
        QCoreApplication app(argc, argv);
        GuideX11Test test(x.get());
        status = QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "tst_guide_x11.moc"
