// Message and input boxes as a user meets them under real window managers (openbox and xfwm4): owned
// by the form that opened them (transient for its window, modal, stacked after it), on top of it in a
// screenshot although the form stays on top of other windows, with no minimise or maximise, and
// centred on the screen when no form is shown. The boxes come from the real program and from a
// client of the platform layer's own: this test program started again with --client.
#include "chrome/flash.h"
#include "chrome/stayontop.h"
#include "fixtures/shapedform.h"
#include "fixtures/xharness.h"
#include "platform/runtime/runtime.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QtTest>

#include <memory>

namespace {

using xtest::WindowManager;
namespace mainWindow = xtest::mainWindow;

const QColor kRoot(0, 255, 0);
const QColor kFormColour(200, 30, 40);
const QString kFormTitle = QStringLiteral("svrail box owner");
const QString kBoxTitle = QStringLiteral("svrail box");

// _MOTIF_WM_HINTS: the flag that says the functions field counts, and the two functions a box lacks.
constexpr uint kMotifFunctions = 0x1, kMotifMinimize = 0x8, kMotifMaximize = 0x10;

// The client's form: topmost, translucent and shaped as the program's windows are, filled with one
// colour, so a screenshot tells it from a box.
class OwnerForm : public ShapedForm {
public:
    OwnerForm() { setWindowTitle(kFormTitle); }

protected:
    void Form_Load() override {
        Flash::SetTranslucency(hWnd(), 240);
        StayOnTop::SetTopmost(hWnd(), 1);
        QPixmap picture(480, 280);
        picture.fill(kFormColour);
        setPicture(picture);
        shape.apply(hWnd());
    }
};

// The client: takes one command a line on stdin ("form" shows the form centred on the screen,
// "message", "input" and "list" open a box and print "answer: " and its answer, "quit" ends it).
int runClient(int argc, char** argv) {
    QApplication app(argc, argv);
    QFile in;
    in.open(0, QIODevice::ReadOnly);
    QSocketNotifier notifier(0, QSocketNotifier::Read);
    auto answer = [](const QString& text) {
        std::printf("answer: %s\n", qPrintable(text));
        std::fflush(stdout);
    };
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        const QByteArray command = in.readLine().trimmed();
        if (command == "form") {
            OwnerForm* form = rt::Form::Load<OwnerForm>();
            form->centerOnScreen();
            form->Show();
        } else if (command == "message") {
            answer(QString::number(rt::MsgBox(QStringLiteral("A box of the run time."), rt::vbInformation, kBoxTitle)));
        } else if (command == "input") {
            answer(rt::InputBox(QStringLiteral("A question of the run time:"), kBoxTitle, QStringLiteral("an answer")));
        } else if (command == "list") {
            answer(rt::InputBox(QStringLiteral("A choice of the run time:"),
                                {QStringLiteral("the first choice"), QStringLiteral("the second choice")}, kBoxTitle));
        } else {
            app.quit();
        }
    });
    return app.exec();
}

}  // namespace

class BoxesX11Test : public QObject {
    Q_OBJECT
public:
    explicit BoxesX11Test(xtest::XServers* servers) : m_servers(servers) {}

private:
    xtest::XServers* m_servers;
    xtest::XServer* x = nullptr;
    std::unique_ptr<QProcess> m_client;
    std::unique_ptr<xtest::ProgramFolder> m_folder;

    void useServer(WindowManager wm) {
        x = m_servers->get(wm);
        QVERIFY2(x, qPrintable(m_servers->error()));
        QVERIFY(x->setRootColour(kRoot.name()));
    }

    bool startClient() {
        m_client = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        x->addSessionTo(env);
        m_client->setProcessEnvironment(env);
        m_client->setProcessChannelMode(QProcess::SeparateChannels);
        m_client->setReadChannel(QProcess::StandardOutput);
        m_client->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--client")});
        return m_client->waitForStarted(5000);
    }
    void tell(const char* command) {
        m_client->write(QByteArray(command) + '\n');
        m_client->waitForBytesWritten(1000);
    }
    QString clientAnswer() {
        xtest::waitUntil(
            [&] {
                m_client->waitForReadyRead(10);
                return m_client->canReadLine();
            },
            10000);
        return QString::fromLocal8Bit(m_client->readLine()).trimmed();
    }

    // The box `box` stands above the window `owner` as Windows keeps an owned window: transient for
    // it, modal, later in the stacking order, asking for no minimise or maximise; and a screenshot shows
    // the box at its centre and at its OK button, not what `before` (the screen before the box
    // opened) shows there: `centreColour` at the centre when it is valid, a light button face. The
    // screenshot stays in the test folder as boxes-<window manager>-<name>.png.
    void checkAboveItsOwner(const QString& box, const QString& owner, WindowManager wm, const QImage& before,
                            QColor centreColour, const QString& name) {
        const quint64 ownerNumber = xtest::XDisplay::windowNumber(owner);
        QCOMPARE(x->transientFor(box), ownerNumber);
        QTRY_VERIFY_WITH_TIMEOUT(x->property(box, "_NET_WM_STATE").contains("_NET_WM_STATE_MODAL"), 5000);
        const QList<quint64> stacking = x->stacking();
        QVERIFY2(stacking.indexOf(xtest::XDisplay::windowNumber(box)) > stacking.indexOf(ownerNumber) &&
                     stacking.contains(ownerNumber),
                 qPrintable("stacking from the bottom: " + x->rootProperty("_NET_CLIENT_LIST_STACKING")));

        // Asked of every window manager: move, resize and close only. openbox lets every window be
        // minimised whatever it asks (a minimised box takes its owner with it there); xfwm4 follows.
        const QStringList motif = x->property(box, "_MOTIF_WM_HINTS").split(", ");
        QVERIFY2(motif.size() >= 2, qPrintable(motif.join(' ')));
        const uint flags = motif[0].toUInt(nullptr, 16), functions = motif[1].toUInt(nullptr, 16);
        QVERIFY2((flags & kMotifFunctions) && !(functions & (kMotifMinimize | kMotifMaximize)),
                 qPrintable("_MOTIF_WM_HINTS " + motif.join(", ")));
        const QString allowed = x->property(box, "_NET_WM_ALLOWED_ACTIONS");
        QVERIFY2(!allowed.contains("MAXIMIZE"), qPrintable(allowed));
        if (wm == WindowManager::Xfwm4) QVERIFY2(!allowed.contains("MINIMIZE"), qPrintable(allowed));

        // What the user sees: the box, not the window under it.
        QRect area;
        QTRY_VERIFY_WITH_TIMEOUT((area = x->geometry(box)).isValid(), 5000);
        QImage screen;
        QRect ok;
        const QString shot =
            QStringLiteral(SVRAIL_TEST_BIN_DIR "/boxes-%1-%2.png").arg(xtest::windowManagerName(wm), name);
        QTRY_VERIFY2_WITH_TIMEOUT(!(ok = xtest::defaultButton(screen = x->read(), area)).isNull(),
                                  "no OK button shows on the box", 5000);
        screen.save(shot);
        const QPoint face(ok.left() + ok.width() / 8, ok.center().y());  // beside its icon and text
        for (const auto& [at, expected, what] : {std::tuple{area.center(), centreColour, "the box's centre"},
                                                 std::tuple{face, QColor(), "its OK button"}}) {
            const QColor seen = screen.pixelColor(at);
            QVERIFY2(seen != before.pixelColor(at) && seen != kFormColour,
                     qPrintable(QStringLiteral("%1 shows what is under it: %2").arg(what, xtest::describe(seen))));
            if (expected.isValid())
                QVERIFY2(xtest::near(seen, expected),
                         qPrintable(QStringLiteral("%1: expected %2, got %3")
                                        .arg(what, xtest::describe(expected), xtest::describe(seen))));
            else if (at == face)
                QVERIFY2(seen.lightness() > 200, qPrintable(QStringLiteral("%1: %2").arg(what, xtest::describe(seen))));
        }
    }

    void addWindowManagerRows(const char* behaviour) {
        for (WindowManager wm : {WindowManager::Openbox, WindowManager::Xfwm4})
            QTest::addRow("under %s: %s", qPrintable(xtest::windowManagerName(wm)), behaviour) << wm;
    }

private slots:
    void cleanup() {
        if (m_client) {
            tell("quit");
            if (!m_client->waitForFinished(5000)) m_client->kill();
            m_client.reset();
        }
        m_folder.reset();
    }

    void theProgramsBoxStaysAboveItsTopmostMainWindow_data() {
        QTest::addColumn<WindowManager>("wm");
        addWindowManagerRows("the box of the apply button pressed with no skin chosen");
    }
    void theProgramsBoxStaysAboveItsTopmostMainWindow() {
        QFETCH(WindowManager, wm);
        useServer(wm);
        m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::StandIns);
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        QVERIFY(m_folder->start(*x));
        QRect main;
        const QString mainId = x->waitForWindow(mainWindow::kName, mainWindow::kSize, kRoot, &main);
        QVERIFY2(!mainId.isEmpty(), "the main window never showed");
        const QImage before = x->screenshot();

        QVERIFY(x->clickAt(main, mainWindow::kCmdApply));
        const QString box = x->waitForBox(xtest::kApplicationBox);
        QVERIFY2(!box.isEmpty(), "no box");
        checkAboveItsOwner(box, mainId, wm, before, xtest::box::kGround, QStringLiteral("program"));
        QVERIFY(x->answerBox());
        QTRY_VERIFY_WITH_TIMEOUT(x->findWindow(xtest::kApplicationBox, 0).isEmpty(), 5000);
        QCOMPARE(m_folder->closeWithTheButton(*x, main), 0);
    }

    void aBoxStaysAboveTheFormThatOpenedIt_data() {
        QTest::addColumn<WindowManager>("wm");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<bool>("focusElsewhere");  // another program's window has the focus
        QTest::addColumn<QString>("answer");       // what the client prints once Return answered it
        for (WindowManager wm : {WindowManager::Openbox, WindowManager::Xfwm4}) {
            const QByteArray name = xtest::windowManagerName(wm).toLatin1();
            QTest::addRow("under %s: an input box", name.constData())
                << wm << QByteArray("input") << false << QStringLiteral("answer: an answer");
            QTest::addRow("under %s: an input box with a list to choose from", name.constData())
                << wm << QByteArray("list") << false << QStringLiteral("answer: the first choice");
            QTest::addRow("under %s: a message box opened while another program has the focus", name.constData())
                << wm << QByteArray("message") << true << QStringLiteral("answer: 1");
        }
    }
    void aBoxStaysAboveTheFormThatOpenedIt() {
        QFETCH(WindowManager, wm);
        QFETCH(QByteArray, command);
        QFETCH(bool, focusElsewhere);
        QFETCH(QString, answer);
        useServer(wm);
        QVERIFY2(startClient(), "the client did not start");
        tell("form");
        const QString form = x->findWindow("^" + kFormTitle + "$", 10000);
        QVERIFY2(!form.isEmpty(), "the form never showed");
        QTRY_VERIFY_WITH_TIMEOUT(
            x->pixel(x->geometry(form).center().x(), x->geometry(form).center().y()) == kFormColour, 5000);

        QProcess other;
        if (focusElsewhere) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            x->addSessionTo(env);
            other.setProcessEnvironment(env);
            other.start(QStringLiteral("xmessage"),
                        {QStringLiteral("-name"), QStringLiteral("svrail-other"), QStringLiteral("another program")});
            const QString otherId = x->findWindow(QStringLiteral("^svrail-other$"), 10000);
            QVERIFY2(!otherId.isEmpty(), "the other program's window never showed");
            QTRY_COMPARE_WITH_TIMEOUT(x->run("xdotool", {"getactivewindow"}).out.trimmed(), otherId.toLatin1(), 5000);
        }

        const QImage before = x->screenshot();
        tell(command.constData());
        // With another program's window active the box need not take the keys: it is found, then activated.
        const QString box =
            focusElsewhere ? x->findWindow("^" + kBoxTitle + "$", 10000) : x->waitForBox("^" + kBoxTitle + "$");
        QVERIFY2(!box.isEmpty(), "no box");
        // An input box has its text field or its list at the centre.
        checkAboveItsOwner(box, form, wm, before, command == "message" ? xtest::box::kGround : QColor(),
                           QString::fromLatin1(command));
        if (focusElsewhere) QVERIFY(x->xdotool({"windowactivate", "--sync", box}));
        QVERIFY(x->answerBox());
        QCOMPARE(clientAnswer(), answer);
        if (other.state() != QProcess::NotRunning) {
            other.kill();
            other.waitForFinished(2000);
        }
    }

    // A box answered with Escape, then the program ended, as a player may: nothing of the program's
    // stays on the display (a window, or a property on the root window that the window manager did not
    // set), and the next run's box shows and takes the keys, twice over.
    void aRunWhoseBoxWasAnsweredWithEscapeLeavesNothingBehind_data() {
        QTest::addColumn<WindowManager>("wm");
        addWindowManagerRows("the apply button's box, Escape, the program closed, and again");
    }
    void aRunWhoseBoxWasAnsweredWithEscapeLeavesNothingBehind() {
        QFETCH(WindowManager, wm);
        useServer(wm);
        const auto rootNames = [&] {
            QStringList names;
            for (const QString& line : QString::fromLocal8Bit(x->run("xprop", {"-root"}).out).split('\n'))
                if (const QString name = line.section('(', 0, 0).section(':', 0, 0).trimmed(); !name.isEmpty() && !line.startsWith('\t'))
                    names << name;
            names.removeDuplicates();
            return names;
        };
        const auto children = [&] {
            QStringList ids;
            for (const QString& line : QString::fromLocal8Bit(x->run("xwininfo", {"-root", "-children"}).out).split('\n'))
                if (line.trimmed().startsWith("0x")) ids << line.trimmed().section(' ', 0, 0);
            return ids;
        };
        for (int run = 1; run <= 3; ++run) {
            const QStringList namesBefore = rootNames(), childrenBefore = children();
            m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::StandIns);
            QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
            QVERIFY(m_folder->start(*x));
            QRect main;
            QVERIFY2(!x->waitForWindow(mainWindow::kName, mainWindow::kSize, kRoot, &main).isEmpty(),
                     qPrintable(QStringLiteral("run %1: the main window never showed").arg(run)));
            QVERIFY(x->clickAt(main, mainWindow::kCmdApply));
            QVERIFY2(!x->waitForBox(xtest::kApplicationBox).isEmpty(),
                     qPrintable(QStringLiteral("run %1: no box, or it never took the keys").arg(run)));
            QVERIFY(x->key(QStringLiteral("Escape")));
            QTRY_VERIFY_WITH_TIMEOUT(x->findWindow(xtest::kApplicationBox, 0).isEmpty(), 5000);
            QCOMPARE(m_folder->closeWithTheButton(*x, main), 0);
            m_folder.reset();
            QStringList added = rootNames();
            for (const QString& name : namesBefore) added.removeAll(name);
            // What the window managers keep of a window that was active.
            added.removeAll(QStringLiteral("_NET_ACTIVE_WINDOW"));
            QVERIFY2(added.isEmpty(), qPrintable(QStringLiteral("run %1 left on the root window: %2").arg(run).arg(added.join(' '))));
            QStringList left = children();
            for (const QString& id : childrenBefore) left.removeAll(id);
            // A window manager may make windows of its own meanwhile: only the program's count.
            left.removeIf([&](const QString& id) { return !x->property(id, "WM_CLASS").contains("svrail"); });
            QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("run %1 left windows: %2").arg(run).arg(left.join(' '))));
        }
    }

    void withNoFormShownABoxIsCentredOnTheScreen_data() {
        QTest::addColumn<WindowManager>("wm");
        addWindowManagerRows("the start-up check's box for a missing library");
    }
    void withNoFormShownABoxIsCentredOnTheScreen() {
        QFETCH(WindowManager, wm);
        useServer(wm);
        m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::StandIns);
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        QVERIFY(QFile::remove(m_folder->program("SVSkin2.dll")));
        QVERIFY(m_folder->start(*x));
        const QString box = x->waitForBox(xtest::kCheckBox);
        QVERIFY2(!box.isEmpty(), "no box");
        QTRY_VERIFY_WITH_TIMEOUT(x->property(box, "_NET_WM_STATE").contains("_NET_WM_STATE_MODAL"), 5000);
        // The screen is 1280 x 1024; the window manager's frame moves the box by its border and title bar.
        const QPoint centre = x->geometry(box).center();
        QVERIFY2(qAbs(centre.x() - 640) <= 8 && qAbs(centre.y() - 512) <= 32,
                 qPrintable(QStringLiteral("the box's centre is at %1, %2").arg(centre.x()).arg(centre.y())));
        QVERIFY(x->answerBox());
        QCOMPARE(m_folder->waitForEnd(), 0);
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--client") == 0) return runClient(1, argv);
    xtest::XServers servers;
    QCoreApplication app(argc, argv);
    BoxesX11Test test(&servers);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_boxes_x11.moc"
