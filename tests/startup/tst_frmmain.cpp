// The start-up check: the companion files next to the program decide between the main window and
// a message, and the check window itself is never shown.
#include "fixtures/boxrecorder.h"
#include "fixtures/prefixfixture.h"
#include "main/frmsvvevevoz.h"
#include "platform/runtime/runtime.h"
#include "startup/frmmain.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>
#include <optional>

namespace {
// The two prompts are compared whole. This one is expected when a companion is not found as an
// ordinary visible file, and it wins over a wrong size.
const QString kMissing = QStringLiteral("There are some files missing, please reinstall SV Rail Vevevoz");
const QString kCorrupt = QStringLiteral("Some files are corrupt, please reinstall SV Rail Vevevoz");

// Counts every Show of a start-up window, whichever object it is.
class ShowWatcher : public QObject {
public:
    int shown = 0;
    // Returns false so that the event still reaches its window; the watcher counts and never
    // blocks.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<frmMain*>(watched)) ++shown;
        return false;
    }
};
}  // namespace

// Each row starts from an intact program folder, alters it, and loads the check window. The
// outcome is then read from three places: the recorded boxes, the watcher's count and the list of
// loaded forms.
class TestFrmMain : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theCompanionFilesDecideBetweenTheMainWindowAndAMessage_data();
    void theCompanionFilesDecideBetweenTheMainWindowAndAMessage();
    void fileSizeOfAnEmptyPathIsZero();

private:
    // The companion files of the sizes the check wants and an empty Skins folder.
    std::unique_ptr<PrefixFixture> m_prefix;
    std::optional<BoxRecorder<>> m_boxes;
    ShowWatcher m_watcher;
};

// Runs before every data row, so a file removed or resized in one row is whole again in the next.
void TestFrmMain::init() {
    m_prefix = std::make_unique<PrefixFixture>();
    QVERIFY(m_prefix->isValid());
    QVERIFY(m_prefix->addCompanions(PrefixFixture::Companions::StandIns));
    m_boxes.emplace();
    m_watcher.shown = 0;
    // A filter on the application object sees the events of every object in its thread, so it also
    // catches a check window that has unloaded itself before Load returns.
    qApp->installEventFilter(&m_watcher);
}

// The order matters: the forms go first, while the recorder and the program folder they may still
// use exist.
void TestFrmMain::cleanup() {
    qApp->removeEventFilter(&m_watcher);
    for (rt::Form* form : rt::Form::loadedForms()) form->Unload();
    // Objects queued with deleteLater are destroyed here instead of lingering into the next row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_boxes.reset();
    m_prefix.reset();
}

// A change is a list of steps split at semicolons, each a verb, a file and, for rename, a new
// name.
void TestFrmMain::theCompanionFilesDecideBetweenTheMainWindowAndAMessage_data() {
    QTest::addColumn<QString>("change");   // what is done to the program folder
    QTest::addColumn<QString>("message");  // the one box expected, or empty for the main window

    QTest::newRow("all three present with their sizes open the main window") << ""
                                                                             << "";
    QTest::newRow("started from another working folder, the program folder still counts") << "cd elsewhere"
                                                                                          << "";
    // Two faults at once: the grown SVdata.dat alone would give the corrupt message, so getting
    // the missing message shows that presence is decided first.
    QTest::newRow("only SVSkin2.dll missing gives the missing message and no size is read")
        << "remove SVSkin2.dll; grow SVdata.dat" << kMissing;
    QTest::newRow("all three missing give one missing message")
        << "remove SVdata.dat; remove SVSkin1.dll; remove SVSkin2.dll" << kMissing;
    QTest::newRow("SVdata.dat one byte longer gives the corrupt message") << "grow SVdata.dat" << kCorrupt;
    QTest::newRow("SVSkin1.dll one byte shorter gives the corrupt message") << "shrink SVSkin1.dll" << kCorrupt;
    QTest::newRow("an empty SVSkin2.dll gives the corrupt message") << "empty SVSkin2.dll" << kCorrupt;
    // The file keeps its name and size here; the attribute alone makes the check pass it over.
    QTest::newRow("a hidden companion file counts as missing") << "hide SVSkin1.dll" << kMissing;
    QTest::newRow("a system-marked companion file counts as missing") << "system SVSkin2.dll" << kMissing;
    QTest::newRow("a folder in place of SVdata.dat counts as missing") << "folder SVdata.dat" << kMissing;
    QTest::newRow("a read-only companion file still counts") << "readonly SVdata.dat"
                                                             << "";
    // On a case-sensitive file system svdata.DAT is a different name, so the check has to search
    // without regard to case.
    QTest::newRow("companion names differing only in case are found") << "rename SVdata.dat svdata.DAT"
                                                                      << "";
}

void TestFrmMain::theCompanionFilesDecideBetweenTheMainWindowAndAMessage() {
    QFETCH(QString, change);
    QFETCH(QString, message);

    const QDir program(m_prefix->programDir());
    // SkipEmptyParts turns an empty change into no steps at all, which leaves the folder as init
    // made it.
    for (const QString& step : change.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList w = step.trimmed().split(QLatin1Char(' '));
        const QString path = w.size() > 1 ? program.filePath(w[1]) : QString();
        auto mark = [&](int attributes) {
            QVERIFY2(PrefixFixture::setDosAttributes(path, attributes),
                     "the file system takes no user extended attributes");
        };
        if (w[0] == "remove")
            QVERIFY(QFile::remove(path));
        else if (w[0] == "grow") {
            QFile f(path);
            QVERIFY(f.resize(f.size() + 1));
        } else if (w[0] == "shrink") {
            QFile f(path);
            QVERIFY(f.resize(f.size() - 1));
        } else if (w[0] == "empty") {
            QFile f(path);
            QVERIFY(f.resize(0));
        } else if (w[0] == "hide")
            mark(0x2);
        else if (w[0] == "system")
            mark(0x4);
        else if (w[0] == "readonly")
            mark(0x1);
        else if (w[0] == "folder") {
            // The file has to go first, as mkdir can't make a folder under a name in use.
            QVERIFY(QFile::remove(path));
            QVERIFY(program.mkdir(w[1]));
        } else if (w[0] == "rename")
            QVERIFY(QFile::rename(path, program.filePath(w[2])));
        else if (w[0] == "cd")
            QVERIFY(m_prefix->enterWorkDir());
        else
            QFAIL(qPrintable("unknown step " + step));
    }

    // Load runs the check, and a null result means the window was already unloaded by then,
    // whether the check passed or failed.
    frmMain* startup = rt::Form::Load<frmMain>();
    QVERIFY2(startup == nullptr, "the check window unloads itself on every path");
    QCOMPARE(m_watcher.shown, 0);

    frmSVVevevoz* mainWindow = rt::Form::Find<frmSVVevevoz>();
    if (message.isEmpty()) {
        QCOMPARE(m_boxes->messages().size(), 0);
        QVERIFY(mainWindow);
        QVERIFY(mainWindow->isVisible());
        // The one form left is the main window, so the check window is off the list too.
        QCOMPARE(rt::Form::loadedCount(), 1);
    } else {
        QCOMPARE(m_boxes->messages().size(), 1);
        QCOMPARE(m_boxes->messages()[0].prompt, message);
        QCOMPARE(m_boxes->messages()[0].style, 64);
        QCOMPARE(m_boxes->messages()[0].title, QStringLiteral("Storm Vault Rail Vevevoz"));
        QVERIFY(!mainWindow);
        QCOMPARE(rt::Form::loadedCount(), 0);
    }
}

void TestFrmMain::fileSizeOfAnEmptyPathIsZero() {
    // Constructing the form directly avoids Load, which would run the check and unload the form.
    frmMain form;  // a bare window: its load step is not run
    QCOMPARE(form.FileSize(QString()), QStringLiteral("0"));
    QCOMPARE(form.FileSize(m_prefix->program(QStringLiteral("SVSkin1.dll"))), QString::number(SVRAIL_SVSKIN1_SIZE));
}

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
