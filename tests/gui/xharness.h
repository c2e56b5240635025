// A private X server for GUI tests: Xvfb with openbox on a free display, and the outside tools
// (xdotool, xprop, xwininfo, import, xsetroot) that look at and drive its windows.
#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>
#include <cstdio>
#include <functional>
#include <memory>

class QProcess;

namespace xtest {

// Polls `ready` every few milliseconds (letting Qt events run between polls when an application
// exists) until it gives true or `timeoutMs` has passed; whether it became true.
bool waitUntil(const std::function<bool()>& ready, int timeoutMs = 5000);

struct RunResult {
    int exitCode = -1;  // -1 when the program could not start or timed out
    QByteArray out;
    QByteArray err;
    bool ok() const { return exitCode == 0; }
};

class XServer {
public:
    // Starts Xvfb (1280x1024x24) on a free display, turns key repeat off, starts openbox and waits
    // until the window manager has announced itself. ok() tells whether all of it worked.
    explicit XServer(int timeoutMs = 15000);
    // Ends openbox, then Xvfb, by their process ids.
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }      // why start-up failed
    QString display() const { return m_display; }  // ":N"

    // Runs a program with DISPLAY set to this server and captures its output.
    RunResult run(const QString& program, const QStringList& args, int timeoutMs = 10000) const;
    // Runs xdotool with the given arguments; whether it succeeded.
    bool xdotool(const QStringList& args) const;

    // The id of a visible window whose name matches `name` (xdotool's pattern), waiting for one to
    // appear; empty when none did within the time.
    QString findWindow(const QString& name, int timeoutMs = 5000) const;
    // A property's value as xprop prints it after " = " (e.g. "4042322160", "_NET_WM_STATE_ABOVE");
    // empty when the window has no such property.
    QString property(const QString& window, const QString& name) const;
    QString rootProperty(const QString& name) const;
    // The window's absolute position and size as xwininfo reports them; null when unknown.
    QRect geometry(const QString& window) const;

    // Waits until the window has `size` and shows anything but `root` at (30, 140) inside it, where
    // the program's windows have their background drawn; its geometry as last seen.
    QRect waitUntilPainted(const QString& window, QSize size, QColor root) const;

    // The pointer and keyboard, through xdotool (buttons: 1 left, 2 middle, 3 right).
    bool mouseMove(int x, int y) const;
    bool mouseDown(int button) const;
    bool mouseUp(int button) const;
    bool click(int button) const;
    // Moves the pointer to `p` inside a window at `window` and clicks the left button there.
    bool clickAt(const QRect& window, QPoint p) const;
    bool key(const QString& keys) const;  // e.g. "Return"; no --window: the key can stay held

    // The whole screen as import sees it, saved to `file` when given; a null image on failure.
    QImage screenshot(const QString& file = QString()) const;
    QColor pixel(int x, int y) const;  // one pixel of a fresh screenshot
    // Paints the root window one colour (e.g. "#00ff00"), so cut-away parts of a window show it.
    bool setRootColour(const QString& colour) const;

private:
    bool start(int timeoutMs);
    bool managesWindows(int timeoutMs);
    void stop();
    pid_t m_xvfb = -1;
    pid_t m_openbox = -1;
    bool m_ok = false;
    QString m_error;
    QString m_display;
    QString m_scratch;  // a private folder for screenshots and the server's log
};

// Whether two colours are alike within what JPEG and scaling change.
bool near(QColor a, QColor b);
// How many pixels of two same-sized pictures differ noticeably; more than either has when the
// sizes differ.
int differingPixels(const QImage& a, const QImage& b);

// A fresh temporary folder for the real program: program/ with the built svrail, its companion files
// and an empty Skins folder, a Wine prefix (prefix/) and a working folder (work/). The program started
// from it runs on an XServer and is killed, if still running, before the folder goes.
class ProgramFolder {
public:
    enum class Companions {
        StandIns,         // SVdata.dat, SVSkin1.dll, SVSkin2.dll: empty files of the sizes the check wants
        BuiltOrStandIns,  // the built ones where they have those sizes, stand-ins otherwise
        Built,            // the built ones, whatever their sizes
    };

    explicit ProgramFolder(Companions companions);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }  // the step that failed
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Writes a solid-colour JPEG of `size` into program/Skins; whether it was written.
    bool addSkin(const QString& name, QColor colour, QSize size = QSize(300, 200)) const;

    // Starts program/svrail with DISPLAY on `x`, the xcb platform, WINEPREFIX at prefix/ and work/ as
    // its working folder, its output forwarded; whether it started.
    bool start(const XServer& x);
    QProcess& process() { return *m_process; }
    // Waits for the program to end; its exit status, or -1 when it did not end normally in time.
    int waitForEnd(int timeoutMs = 10000);
    // Presses the main window's Close button (the window at `mainWindow`) and waits for the program
    // to end; its exit status, or -1.
    int closeWithTheButton(const XServer& x, const QRect& mainWindow);

private:
    void make(Companions companions);
    QTemporaryDir m_dir;
    QString m_error;
    std::unique_ptr<QProcess> m_process;
};

// Starts the X server, then runs `tests` with it; what the tests give, or 1 without a server. The
// server outlives the application `tests` makes, which is its client.
int withServer(const std::function<int(XServer*)>& tests);

}  // namespace xtest

// The main() of an X test whose class takes the XServer: the server, a QCoreApplication, the tests.
#define XTEST_MAIN(TestClass)                             \
    int main(int argc, char** argv) {                     \
        return xtest::withServer([&](xtest::XServer* x) { \
            QCoreApplication app(argc, argv);             \
            TestClass test(x);                            \
            return QTest::qExec(&test, argc, argv);       \
        });                                               \
    }
