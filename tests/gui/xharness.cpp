// Xvfb and openbox started and ended by process id, and the X tools run against them.
#include "xharness.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

// Passed on unchanged for Xvfb, which has no display yet, and copied with a new DISPLAY for the
// other spawned programs.
extern char** environ;

namespace xtest {

namespace {

// The current environment with DISPLAY set, as posix_spawn takes it.
class SpawnEnvironment {
public:
    explicit SpawnEnvironment(const QString& display) {
        // An inherited DISPLAY is left out, because with two entries a program would usually find
        // the first, the wrong one.
        for (char** e = environ; *e; ++e)
            if (qstrncmp(*e, "DISPLAY=", 8) != 0) m_strings.push_back(*e);
        m_strings.push_back(QByteArray("DISPLAY=") + display.toLocal8Bit());
        // The pointers are taken once the list of strings is complete. They point into m_strings,
        // so this object has to live until the spawn call returns.
        for (QByteArray& s : m_strings) m_pointers.push_back(s.data());
        m_pointers.push_back(nullptr);
    }
    char** get() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_strings;
    std::vector<char*> m_pointers;
};

// Starts `argv` with stdout and stderr appended to `log`, and `extraFd` (if >= 0) as its fd 3.
pid_t spawn(const QStringList& argv, const QString& display, const QString& log, int extraFd = -1) {
    // args owns the bytes and argp points into them, with the closing null that exec expects.
    std::vector<QByteArray> args;
    for (const QString& a : argv) args.push_back(a.toLocal8Bit());
    std::vector<char*> argp;
    for (QByteArray& a : args) argp.push_back(a.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray logPath = log.toLocal8Bit();
    // The child carries out these actions in the order they are added, so stderr can be duplicated
    // from stdout only after the log is open.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The duplicate doesn't inherit close-on-exec, so the child keeps fd 3 while the original
    // descriptor closes.
    if (extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
    SpawnEnvironment env(display);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), display.isEmpty() ? environ : env.get());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number directly, so any value but 0 means that no child
    // exists.
    return rc == 0 ? pid : -1;
}

// Ends a child: politely first, then for sure.
void endProcess(pid_t& pid) {
    // -1 marks a process that never started or has already ended. It must not reach kill(), where
    // -1 stands for every process the user may signal.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    QElapsedTimer timer;
    timer.start();
    // waitpid gives 0 while the child still runs. Once it has ended, the same call reaps it, so no
    // zombie stays behind.
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (timer.elapsed() > 3000) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        QThread::msleep(10);
    }
    // Clearing the caller's variable makes a second call do nothing, as when the destructor
    // follows a failed constructor.
    pid = -1;
}

// A true result also reaps the child, so the caller has to forget the id: the system may give it
// to another process.
bool exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

// The condition is tested before the clock, so it runs at least once even with a timeout of 0. A
// slow condition can overrun the timeout, as it is never interrupted.
bool waitUntil(const std::function<bool()>& ready, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (ready()) return true;
        if (timer.elapsed() > timeoutMs) return false;
        // The server can be built before any application object exists; then there are no events
        // to process and the loop just sleeps.
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
}

XServer::XServer(int timeoutMs) {
    // mkdtemp writes the folder's final name into this array, so it can't be a constant string.
    char pattern[] = "/tmp/svrail-xserver-XXXXXX";
    if (char* dir = mkdtemp(pattern)) m_scratch = QString::fromLocal8Bit(dir);
    m_ok = !m_scratch.isEmpty() && start(timeoutMs);
    // Xvfb may already be running when a later step fails.
    if (!m_ok) stop();
}

XServer::~XServer() {
    // The processes end first, since their log lies in the scratch folder.
    stop();
    if (!m_scratch.isEmpty()) QDir(m_scratch).removeRecursively();
}

bool XServer::start(int timeoutMs) {
    // One clock covers the whole start-up: each later wait gets what the earlier ones left of
    // timeoutMs.
    QElapsedTimer timer;
    timer.start();
    const QString log = m_scratch + "/x.log";

    // Xvfb picks a free display and writes its number to fd 3 once it accepts connections.
    int fds[2];
    // Both ends close on exec, so Xvfb gets nothing but the duplicate on fd 3.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_error = "pipe failed";
        return false;
    }
    int writeEnd = fds[1];
    if (writeEnd == 3) {  // dup2 onto itself would leave close-on-exec set
        writeEnd = fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
        close(fds[1]);
    }
    // With -noreset the server keeps its state when its last client leaves. Otherwise settings
    // made by short-lived tools such as xset could be lost as soon as they exit.
    m_xvfb = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-noreset", "-nolisten", "tcp"},
                   QString(), log, writeEnd);
    // While this process held a write end, the read below would never see end of file if Xvfb died
    // early.
    close(writeEnd);
    if (m_xvfb < 0) {
        close(fds[0]);
        m_error = "Xvfb could not be started";
        return false;
    }
    QByteArray number;
    // The number may arrive in pieces, so the newline marks it as complete: "99\n" becomes the
    // display ":99".
    while (!number.endsWith('\n')) {
        const int left = timeoutMs - int(timer.elapsed());
        pollfd p{fds[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, left) <= 0) break;
        char buffer[32];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // Xvfb ended without a display
        number.append(buffer, n);
    }
    close(fds[0]);
    if (!number.endsWith('\n')) {
        QFile f(log);
        f.open(QIODevice::ReadOnly);
        m_error = "Xvfb gave no display number: " + QString::fromLocal8Bit(f.readAll());
        return false;
    }
    m_display = ":" + QString::fromLatin1(number.trimmed());

    // Without auto-repeat, a slow release can't turn one key press into several.
    run("xset", {"r", "off"});
    m_openbox = spawn({"openbox", "--sm-disable"}, m_display, log);
    if (m_openbox < 0) {
        m_error = "openbox could not be started";
        return false;
    }
    // The wait also ends when openbox exits, so a crash is noticed at once. That is why the
    // property is asked for again afterwards.
    const bool managed = waitUntil(
        [&] {
            if (exited(m_openbox)) {
                // exited() has reaped the process, so stop() must not signal its id any more.
                m_openbox = -1;
                return true;
            }
            return rootProperty("_NET_SUPPORTING_WM_CHECK").startsWith("window id");
        },
        std::max(0, timeoutMs - int(timer.elapsed())));
    if (!managed || !rootProperty("_NET_SUPPORTING_WM_CHECK").startsWith("window id") ||
        !managesWindows(std::max(0, timeoutMs - int(timer.elapsed())))) {
        QFile f(log);
        f.open(QIODevice::ReadOnly);
        m_error = "openbox did not take over the display: " + QString::fromLocal8Bit(f.readAll());
        return false;
    }
    return true;
}

// openbox names itself before its start-up is over, and a window mapped in that moment can stay
// unmanaged and unmapped for good. So a probe window is shown (again if it is lost) until openbox
// lists it as managed, then closed.
bool XServer::managesWindows(int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // An empty list has no id after the "#", so the "0x" is what shows that at least one window is
    // managed.
    auto listed = [&] { return rootProperty("_NET_CLIENT_LIST").startsWith("window id # 0x"); };
    bool ok = false;
    while (!ok && timer.elapsed() < timeoutMs) {
        pid_t probe = spawn({"xmessage", "-name", "svrail-probe", "probe"}, m_display, m_scratch + "/x.log");
        if (probe < 0) return false;
        // A probe gets two seconds at most, or what is left of the time, before it is replaced by
        // a new one.
        ok = waitUntil(listed, std::min(2000, std::max(0, timeoutMs - int(timer.elapsed()))));
        endProcess(probe);
    }
    // Waiting for the probe to leave the list makes later client counts start from zero. This gets
    // at least a second, even when the time is used up.
    return ok && waitUntil([&] { return !listed(); }, std::max(1000, timeoutMs - int(timer.elapsed())));
}

void XServer::stop() {
    // openbox is a client of Xvfb, so it is ended while its server still runs.
    endProcess(m_openbox);
    endProcess(m_xvfb);
}

// Blocks until the tool ends. Starting and finishing each have the full timeoutMs, so a call can
// take about twice that. It needs m_display, which start() sets before its first call.
RunResult XServer::run(const QString& program, const QStringList& args, int timeoutMs) const {
    RunResult result;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForStarted(timeoutMs)) return result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    // A tool that crashed has no meaningful exit code and is given -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

bool XServer::xdotool(const QStringList& args) const { return run("xdotool", args).ok(); }

QString XServer::findWindow(const QString& name, int timeoutMs) const {
    QString id;
    waitUntil(
        [&] {
            // xdotool searches for mapped windows only. Its exit code is ignored, because finding
            // nothing yet simply leaves the output empty.
            const RunResult r = run("xdotool", {"search", "--onlyvisible", "--name", name});
            // Of several matches the first is taken; value(0) gives an empty string when there are
            // none, which keeps the wait going.
            id = QString::fromLatin1(r.out).split('\n', Qt::SkipEmptyParts).value(0).trimmed();
            return !id.isEmpty();
        },
        timeoutMs);
    return id;
}

namespace {
// xprop writes plain values as "NAME(CARDINAL) = 5" and window lists as "NAME(WINDOW): window id #
// 0x1"; these give "5" and "window id # 0x1".
QString xpropValue(const QByteArray& output) {
    const QString line = QString::fromLocal8Bit(output).trimmed();
    if (int eq = line.indexOf(" = "); eq >= 0) return line.mid(eq + 3).trimmed();
    if (int colon = line.indexOf("): "); colon >= 0) return line.mid(colon + 3).trimmed();
    return QString();  // "NAME:  not found."
}
}  // namespace

QString XServer::property(const QString& window, const QString& name) const {
    return xpropValue(run("xprop", {"-id", window, name}).out);
}

QString XServer::rootProperty(const QString& name) const { return xpropValue(run("xprop", {"-root", name}).out); }

QRect XServer::geometry(const QString& window) const {
    const RunResult r = run("xwininfo", {"-id", window});
    if (!r.ok()) return QRect();
    const QString text = QString::fromLocal8Bit(r.out);
    auto field = [&](const QString& label, bool* ok) {
        // The label is anchored to the start of a line, so it can't match in the middle of another
        // one. The sign is allowed because a window can lie partly left of or above the screen.
        const QRegularExpression re("^\\s*" + QRegularExpression::escape(label) + ":\\s*(-?\\d+)",
                                    QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = re.match(text);
        *ok = m.hasMatch();
        return m.captured(1).toInt();
    };
    bool a, b, c, d;
    const QRect rect(field("Absolute upper-left X", &a), field("Absolute upper-left Y", &b), field("Width", &c),
                     field("Height", &d));
    // A partial reading counts as none. The null rectangle has size 0 by 0, so a wait for a real
    // size simply goes on.
    return a && b && c && d ? rect : QRect();
}

// Each of the two waits has its own default timeout, and the last geometry read is returned even
// if one runs out, so a caller that depends on the size checks it.
QRect XServer::waitUntilPainted(const QString& window, QSize size, QColor root) const {
    QRect g;
    waitUntil([&] { return (g = geometry(window)).size() == size; });
    waitUntil([&] { return pixel(g.x() + 30, g.y() + 140) != root; });
    return g;
}

// Coordinates are those of the screen, not of a window; clickAt() does the conversion.
bool XServer::mouseMove(int x, int y) const { return xdotool({"mousemove", QString::number(x), QString::number(y)}); }
bool XServer::mouseDown(int button) const { return xdotool({"mousedown", QString::number(button)}); }
bool XServer::mouseUp(int button) const { return xdotool({"mouseup", QString::number(button)}); }
bool XServer::click(int button) const { return xdotool({"click", QString::number(button)}); }
bool XServer::key(const QString& keys) const { return xdotool({"key", keys}); }
bool XServer::clickAt(const QRect& window, QPoint p) const {
    // If the pointer couldn't be moved, no click is sent to wherever it happens to be.
    return mouseMove(window.x() + p.x(), window.y() + p.y()) && click(1);
}

QImage XServer::screenshot(const QString& file) const {
    const QString path = file.isEmpty() ? m_scratch + "/screen.png" : file;
    // Grabs the whole root window, so whatever covers a window is in the picture as well. Without
    // a file name, the same scratch file is overwritten each time.
    if (!run("import", {"-window", "root", path}, 20000).ok()) return QImage();
    return QImage(path);
}

QColor XServer::pixel(int x, int y) const {
    const QImage image = screenshot();
    // A failed screenshot is a null image with no valid points, so it gives an invalid colour just
    // as a point off the screen does.
    return image.valid(x, y) ? image.pixelColor(x, y) : QColor();
}

bool XServer::setRootColour(const QString& colour) const { return run("xsetroot", {"-solid", colour}).ok(); }

bool near(QColor a, QColor b) {
    return qAbs(a.red() - b.red()) < 16 && qAbs(a.green() - b.green()) < 16 && qAbs(a.blue() - b.blue()) < 16;
}

int differingPixels(const QImage& a, const QImage& b) {
    // Images of different size give one more than a complete mismatch could: 485 by 283 gives
    // 137256, above any limit up to the full 137255 pixels.
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!near(a.pixelColor(x, y), b.pixelColor(x, y))) ++count;
    return count;
}

namespace {
// The main window's Close button, window-relative at 96 dpi.
const QPoint kCmdClose(414, 214);
}  // namespace

ProgramFolder::ProgramFolder(Companions companions) { make(companions); }

ProgramFolder::~ProgramFolder() {
    // This runs before the members are destroyed, so the program has ended by the time its folder
    // goes.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

// Stops at the first failure and leaves the reason in m_error; what was made before that stays in
// the folder.
void ProgramFolder::make(Companions companions) {
    if (!m_dir.isValid()) {
        m_error = "no temporary folder";
        return;
    }
    QDir root(m_dir.path());
    if (!root.mkpath("program/Skins") || !root.mkpath("prefix") || !root.mkpath("work")) {
        m_error = "the folders could not be made";
        return;
    }
    const QString program = path("program/svrail");
    if (!QFile::copy(QStringLiteral(SVRAIL_PROGRAM_DIR "/svrail"), program)) {
        m_error = "svrail could not be copied";
        return;
    }
    QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    const std::pair<const char*, qint64> companionFiles[] = {{"SVdata.dat", SVRAIL_DATAPACK_SIZE},
                                                             {"SVSkin1.dll", SVRAIL_SVSKIN1_SIZE},
                                                             {"SVSkin2.dll", SVRAIL_SVSKIN2_SIZE}};
    for (const auto& [name, size] : companionFiles) {
        const QString built = QStringLiteral(SVRAIL_PROGRAM_DIR "/") + name;
        const QString target = path(QStringLiteral("program/") + name);
        const bool copy = companions == Companions::Built ||
                          (companions == Companions::BuiltOrStandIns && QFileInfo(built).size() == size);
        if (copy) {
            if (!QFile::copy(built, target)) {
                m_error = QStringLiteral("%1 could not be copied").arg(name);
                return;
            }
        } else {
            QFile f(target);
            if (!f.open(QIODevice::WriteOnly) || !f.resize(size)) {
                m_error = QStringLiteral("the stand-in %1 could not be written").arg(name);
                return;
            }
        }
    }
}

bool ProgramFolder::addSkin(const QString& name, QColor colour, QSize size) const {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // The data is JPEG whatever extension the name has, so colours read back from the screen need
    // near() rather than equality.
    return QImageWriter(path(QStringLiteral("program/Skins/") + name), "jpeg").write(image);
}

// True means that the process runs, not that its window is there yet. The environment keeps the
// program on the given server and its prefix inside the temporary folder.
bool ProgramFolder::start(const XServer& x) {
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("WINEPREFIX", path("prefix"));
    env.remove("WAYLAND_DISPLAY");
    m_process->setProcessEnvironment(env);
    m_process->setWorkingDirectory(path("work"));
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->start(path("program/svrail"), {});
    return m_process->waitForStarted(5000);
}

int ProgramFolder::waitForEnd(int timeoutMs) {
    // start() must have been called first. A timeout leaves the program running, for the
    // destructor to kill.
    if (!m_process->waitForFinished(timeoutMs) || m_process->exitStatus() != QProcess::NormalExit) return -1;
    return m_process->exitCode();
}

int ProgramFolder::closeWithTheButton(const XServer& x, const QRect& mainWindow) {
    // A click that couldn't be sent gives -1 at once, without waiting for an end that won't come.
    return x.clickAt(mainWindow, kCmdClose) ? waitForEnd() : -1;
}

// The server lives just as long as the call to tests, so the pointer must not be kept. A server
// that fails to start gives 1, and the tests don't run.
int withServer(const std::function<int(XServer*)>& tests) {
    auto x = std::make_unique<XServer>();
    if (!x->ok()) {
        std::fprintf(stderr, "no X server for the test: %s\n", qPrintable(x->error()));
        return 1;
    }
    return tests(x.get());
}

}  // namespace xtest
