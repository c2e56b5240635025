// The real program on a Wayland session: Weston (headless) with XWayland, WAYLAND_DISPLAY and DISPLAY
// both set. The program picks Qt's X11 platform by itself, so its window is an XWayland window; a skin
// chosen and applied with the keyboard reaches the package; and the preview's keys show the game's
// railgun (OpenArena's, tests/fixtures/openarena.h) turning and in first person, drawn through XWayland,
// a screenshot of each left in the test folder (wayland-turning.png, wayland-firstperson.png). Weston's
// seatless XWayland takes no pointer from outside (XWayland 22.1 crashes on one), so every step is a key.
#include "fixtures/openarena.h"
#include "fixtures/pythonzip.h"
#include "fixtures/xharness.h"

#include <QDir>
#include <QFile>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

namespace mainWindow = xtest::mainWindow;

constexpr int kSkipped = 77;  // the exit status CTest takes for a skipped test

}  // namespace

class WaylandX11Test : public QObject {
    Q_OBJECT
public:
    explicit WaylandX11Test(xtest::WestonSession* session) : w(session) {}

private:
    xtest::WestonSession* w;
    std::unique_ptr<xtest::ProgramFolder> m_folder;

    // What a window shows, read from the window itself (XWayland reads no image of its root window):
    // its pixels from `area` (window-relative), saved to `file` when given; null when it can't be read.
    QImage windowPixels(const QString& id, const QRect& area = QRect(), const QString& file = QString()) const {
        const QString png = file.isEmpty() ? m_folder->workDir() + QStringLiteral("/window.png") : file;
        if (!w->run("import", {"-window", id, png}, 20000).ok()) return QImage();
        const QImage image = QImage(png).convertToFormat(QImage::Format_RGB32);
        return area.isNull() ? image : image.copy(area);
    }

    // The window under the pointer, which takes the keys here; empty when none.
    QString windowUnderThePointer() const {
        const QString where = QString::fromLatin1(w->run("xdotool", {"getmouselocation", "--shell"}).out);
        return where.section(QStringLiteral("WINDOW="), 1).section(u'\n', 0, 0).trimmed();
    }

private slots:
    void cleanup() { m_folder.reset(); }

    void aSkinIsAppliedThroughXWayland_data() {
        QTest::addColumn<QStringList>("environment");  // besides the session's
        QTest::newRow("a Wayland session names no Qt platform") << QStringList();
        QTest::newRow("a session that asks Qt programs for Wayland") << QStringList{"QT_QPA_PLATFORM=wayland"};
    }

    void aSkinIsAppliedThroughXWayland() {
        QFETCH(QStringList, environment);
        m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::Built);
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        QVERIFY(m_folder->installGame());
        QVERIFY(m_folder->addSkin(QStringLiteral("Railgun.jpg"), QColor(20, 160, 60), QSize(200, 200)));

        QVERIFY2(m_folder->start(*w, environment), "the program did not start");
        // Only a program on Qt's X11 platform has a window on XWayland's display.
        const QString id = w->findWindow(mainWindow::kName, 15000);
        QVERIFY2(!id.isEmpty(), "no main window on XWayland");
        QTRY_COMPARE_WITH_TIMEOUT(w->geometry(id).size(), mainWindow::kSize, 5000);
        // Weston places a new window where it likes (the program's own centred place, or at 32, 32), and
        // keys go to the window under the pointer, which stays at the screen's centre: the window is
        // moved to cover it, as a player would drag it there.
        const QPoint centred((1024 - mainWindow::kSize.width()) / 2, (640 - mainWindow::kSize.height()) / 2);
        QVERIFY(w->xdotool({"windowmove", id, QString::number(centred.x()), QString::number(centred.y())}));
        QTRY_COMPARE_WITH_TIMEOUT(w->geometry(id).topLeft(), centred, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(windowUnderThePointer(), id, 5000);

        // The list holds the focus: Down selects the game's own railgun, Down again the skin, Tab goes on
        // to the apply button.
        QVERIFY(w->key("Down Down Tab space"));
        QVERIFY2(xtest::waitUntil(
                     [&] { return QFileInfo::exists(m_folder->package()) && !QFileInfo::exists(m_folder->staging()); },
                     30000),
                 "the package was written and the staging tree removed");
        QCOMPARE(pythonzip::entries(m_folder->package()), skins::kPackageEntries);

        // On to the help button, then the close button, which ends the program.
        QVERIFY(w->key("Tab Tab space"));
        QCOMPARE(m_folder->waitForEnd(), 0);
    }

    // Ctrl+T shows the railgun turning in the preview square, Ctrl+F in first person, Ctrl+F again the
    // picture: each drawn where the square is, the window XWayland's, its pixels read from XWayland.
    void bothViewsThroughXWayland() {
        SVRAIL_OPENARENA_PAK0(pak0);
        m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::Built);
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        QVERIFY(m_folder->installGame());
        const QString baseq3 = m_folder->gameDir() + QStringLiteral("/baseq3");
        QVERIFY(QDir().mkpath(baseq3) && QFile::link(pak0, baseq3 + QStringLiteral("/pak0.pk3")));
        QVERIFY(m_folder->addSkin(QStringLiteral("Railgun.jpg"), QColor(20, 160, 60), QSize(200, 200)));
        QVERIFY2(m_folder->start(*w), "the program did not start");
        const QString id = w->findWindow(mainWindow::kName, 15000);
        QVERIFY2(!id.isEmpty(), "no main window on XWayland");
        QTRY_COMPARE_WITH_TIMEOUT(w->geometry(id).size(), mainWindow::kSize, 5000);
        const QPoint centred((1024 - mainWindow::kSize.width()) / 2, (640 - mainWindow::kSize.height()) / 2);
        QVERIFY(w->xdotool({"windowmove", id, QString::number(centred.x()), QString::number(centred.y())}));
        QTRY_COMPARE_WITH_TIMEOUT(w->geometry(id).topLeft(), centred, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(windowUnderThePointer(), id, 5000);
        const QRect square = mainWindow::kPreview.adjusted(2, 2, -2, -2);
        const QColor skin(20, 160, 60);
        auto middle = [&](const QImage& view) { return view.pixelColor(view.width() / 2, view.height() / 2); };
        // The skin's flat picture first.
        QVERIFY(w->key("Down Down"));
        QVERIFY2(xtest::waitUntil([&] { return xtest::near(middle(windowPixels(id, square)), skin); }, 10000),
                 "the picture shows");
        const QImage picture = windowPixels(id, square);

        QVERIFY(w->key("ctrl+t"));
        QVERIFY2(xtest::waitUntil([&] { return xtest::differingPixels(windowPixels(id, square), picture) > 4000; }, 20000),
                 "the turning railgun is drawn over the square");
        QTest::qWait(500);
        windowPixels(id, QRect(), QStringLiteral(SVRAIL_TEST_BIN_DIR "/wayland-turning.png"));
        const QImage turning = windowPixels(id, square);
        QVERIFY2(xtest::waitUntil([&] { return xtest::differingPixels(windowPixels(id, square), turning) > 1000; }, 5000),
                 "the railgun turns");

        QVERIFY(w->key("ctrl+f"));
        // In first person the gun lies in the square's lower right; its left edge shows the ground (the
        // note's band runs along the top).
        auto firstPerson = [&](const QImage& view) {
            const QColor ground = view.pixelColor(4, view.height() * 3 / 5);
            int gun = 0;
            for (int y = view.height() / 2; y < view.height(); ++y)
                for (int x = view.width() / 2; x < view.width(); ++x) gun += !xtest::near(view.pixelColor(x, y), ground);
            return gun > view.width() * view.height() / 10 &&
                   xtest::near(view.pixelColor(view.width() / 4, view.height() * 3 / 5), ground);
        };
        QVERIFY2(xtest::waitUntil([&] { return firstPerson(windowPixels(id, square)); }, 10000), "the railgun in first person");
        QTest::qWait(500);
        windowPixels(id, QRect(), QStringLiteral(SVRAIL_TEST_BIN_DIR "/wayland-firstperson.png"));

        // The same key again: the picture.
        QVERIFY(w->key("ctrl+f"));
        QVERIFY2(xtest::waitUntil([&] { return xtest::near(middle(windowPixels(id, square)), skin); }, 10000),
                 "the picture is back");
        QVERIFY(w->key("Tab Tab Tab space"));
        QCOMPARE(m_folder->waitForEnd(), 0);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A machine without Weston or XWayland has no Wayland session to try: skipped, not failed.
    for (const char* program : {"weston", "Xwayland"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            std::fprintf(stderr, "%s is not installed; no Wayland session to run on\n", program);
            return kSkipped;
        }
    xtest::WestonSession session;
    if (!session.ok()) {
        std::fprintf(stderr, "no Weston session for the test: %s\n", qPrintable(session.error()));
        return 1;
    }
    WaylandX11Test test(&session);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland_x11.moc"
