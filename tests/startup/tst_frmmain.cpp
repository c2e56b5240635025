// The start-up check: the companion files next to the program decide between the main window and
// a message, and the check window itself is never shown.
#include "main/frmsvvevevoz.h"
#include "platform/runtime.h"
#include "startup/frmmain.h"

#include <sys/xattr.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kMissing = QStringLiteral("There are some files missing, please reinstall SV Rail Vevevoz");
const QString kCorrupt = QStringLiteral("Some files are corrupt, please reinstall SV Rail Vevevoz");

struct Companion {
    QString name;
    qint64 size;
};
const Companion kCompanions[] = {
    {QStringLiteral("SVdata.dat"), SVRAIL_DATAPACK_SIZE},
    {QStringLiteral("SVSkin1.dll"), SVRAIL_SVSKIN1_SIZE},
    {QStringLiteral("SVSkin2.dll"), SVRAIL_SVSKIN2_SIZE},
};

// Counts every Show of a start-up window, whichever object it is.
class ShowWatcher : public QObject {
public:
    int shown = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<frmMain*>(watched)) ++shown;
        return false;
    }
};
}  // namespace

class TestFrmMain : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startupCheck_data();
    void startupCheck();
    void fileSizeOfAnEmptyPathIsZero();

private:
    QTemporaryDir* m_program = nullptr;
    QTemporaryDir* m_elsewhere = nullptr;
    QString m_oldCwd;
    QList<rt::MsgBoxCall> m_boxes;
    ShowWatcher m_watcher;
};

void TestFrmMain::init() {
    m_program = new QTemporaryDir;
    m_elsewhere = new QTemporaryDir;
    QVERIFY(m_program->isValid() && m_elsewhere->isValid());
    for (const Companion& c : kCompanions) {
        QFile f(m_program->filePath(c.name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(c.size));
    }
    QVERIFY(QDir(m_program->path()).mkdir(QStringLiteral("Skins")));
    rt::setAppPathForTesting(m_program->path());
    m_oldCwd = QDir::currentPath();
    m_boxes.clear();
    rt::setMsgBoxHook([this](const rt::MsgBoxCall& call) {
        m_boxes.append(call);
        return int(rt::vbOK);
    });
    m_watcher.shown = 0;
    qApp->installEventFilter(&m_watcher);
}

void TestFrmMain::cleanup() {
    qApp->removeEventFilter(&m_watcher);
    for (rt::Form* form : rt::Form::loadedForms()) form->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    rt::setMsgBoxHook({});
    rt::setAppPathForTesting(QString());
    QDir::setCurrent(m_oldCwd);
    delete m_program;
    delete m_elsewhere;
}

void TestFrmMain::startupCheck_data() {
    QTest::addColumn<QString>("change");   // what is done to the program folder
    QTest::addColumn<QString>("message");  // the one box expected, or empty for the main window

    QTest::newRow("all three present with their sizes open the main window") << ""
                                                                             << "";
    QTest::newRow("started from another working folder, the program folder still counts") << "cd elsewhere"
                                                                                          << "";
    QTest::newRow("only SVSkin2.dll missing gives the missing message and no size is read")
        << "remove SVSkin2.dll; grow SVdata.dat" << kMissing;
    QTest::newRow("all three missing give one missing message")
        << "remove SVdata.dat; remove SVSkin1.dll; remove SVSkin2.dll" << kMissing;
    QTest::newRow("SVdata.dat one byte longer gives the corrupt message") << "grow SVdata.dat" << kCorrupt;
    QTest::newRow("SVSkin1.dll one byte shorter gives the corrupt message") << "shrink SVSkin1.dll" << kCorrupt;
    QTest::newRow("an empty SVSkin2.dll gives the corrupt message") << "empty SVSkin2.dll" << kCorrupt;
    QTest::newRow("a hidden companion file counts as missing") << "hide SVSkin1.dll" << kMissing;
    QTest::newRow("a system-marked companion file counts as missing") << "system SVSkin2.dll" << kMissing;
    QTest::newRow("a folder in place of SVdata.dat counts as missing") << "folder SVdata.dat" << kMissing;
    QTest::newRow("a read-only companion file still counts") << "readonly SVdata.dat"
                                                             << "";
    QTest::newRow("companion names differing only in case are found") << "rename SVdata.dat svdata.DAT"
                                                                      << "";
}

void TestFrmMain::startupCheck() {
    QFETCH(QString, change);
    QFETCH(QString, message);

    const QDir program(m_program->path());
    for (const QString& step : change.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList w = step.trimmed().split(QLatin1Char(' '));
        const QString path = w.size() > 1 ? program.filePath(w[1]) : QString();
        auto mark = [&](const char* value) {
            QVERIFY2(::setxattr(QFile::encodeName(path).constData(), "user.DOSATTRIB", value, strlen(value), 0) == 0,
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
            mark("0x2");
        else if (w[0] == "system")
            mark("0x4");
        else if (w[0] == "readonly")
            mark("0x1");
        else if (w[0] == "folder") {
            QVERIFY(QFile::remove(path));
            QVERIFY(program.mkdir(w[1]));
        } else if (w[0] == "rename")
            QVERIFY(QFile::rename(path, program.filePath(w[2])));
        else if (w[0] == "cd")
            QVERIFY(QDir::setCurrent(m_elsewhere->path()));
        else
            QFAIL(qPrintable("unknown step " + step));
    }

    frmMain* startup = rt::Form::Load<frmMain>();
    QVERIFY2(startup == nullptr, "the check window unloads itself on every path");
    QCOMPARE(m_watcher.shown, 0);

    frmSVVevevoz* mainWindow = rt::Form::Find<frmSVVevevoz>();
    if (message.isEmpty()) {
        QCOMPARE(m_boxes.size(), 0);
        QVERIFY(mainWindow);
        QVERIFY(mainWindow->isVisible());
        QCOMPARE(rt::Form::loadedCount(), 1);
    } else {
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].prompt, message);
        QCOMPARE(m_boxes[0].style, 64);
        QCOMPARE(m_boxes[0].title, QStringLiteral("Storm Vault Rail Vevevoz"));
        QVERIFY(!mainWindow);
        QCOMPARE(rt::Form::loadedCount(), 0);
    }
}

void TestFrmMain::fileSizeOfAnEmptyPathIsZero() {
    frmMain form;  // a bare window: its load step is not run
    QCOMPARE(form.FileSize(QString()), QStringLiteral("0"));
    QCOMPARE(form.FileSize(m_program->filePath(QStringLiteral("SVSkin1.dll"))), QString::number(SVRAIL_SVSKIN1_SIZE));
}

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
