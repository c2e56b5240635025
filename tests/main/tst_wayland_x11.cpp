// The real program on a Wayland session: Weston (headless) with XWayland, WAYLAND_DISPLAY and DISPLAY
// both set. The program picks Qt's X11 platform by itself, so its window is an XWayland window, and a
// skin chosen and applied with the keyboard reaches the package.
#include "fixtures/pythonzip.h"
#include "fixtures/xharness.h"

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
