// Folder and file names in any script, through the real program in a real X server: the program
// folder, the prefix, the game folder and the skin named in Cyrillic, Greek, CJK and with accents;
// the game folder recorded with svreg; the skin clicked and applied with xdotool; the package read by
// Python's zipfile and the game's dedicated server.
#include "fixtures/gameserver.h"
#include "fixtures/pythonzip.h"
#include "fixtures/xharness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

using namespace xtest::mainWindow;

const QColor kSkin(200, 120, 20);

QString run(const QString& program, const QStringList& args, const QProcessEnvironment& env, int* exitCode) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool done = p.waitForFinished(60000);
    *exitCode = done && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

}  // namespace

class UnicodeX11Test : public QObject {
    Q_OBJECT
public:
    explicit UnicodeX11Test(xtest::XServer* x) : x(x) {}

private:
    xtest::XServer* x;

private slots:
    void theWholeApplicationWorksWithNamesInAnyScript_data() {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("gameFolder");
        QTest::addColumn<QString>("skin");
        QTest::newRow("Cyrillic") << QStringLiteral("Дмитрий") << QStringLiteral("Программы/SV Rail")
                                  << QStringLiteral(".вайн") << QStringLiteral("Игры/Квейк 3")
                                  << QStringLiteral("Рельсотрон.jpg");
        QTest::newRow("Greek") << QStringLiteral("Ελένη") << QStringLiteral("πρόγραμμα") << QStringLiteral(".κρασί")
                               << QStringLiteral("παιχνίδια/quake3") << QStringLiteral("δέρμα.jpg");
        QTest::newRow("CJK") << QStringLiteral("山田") << QStringLiteral("プログラム") << QStringLiteral(".ワイン")
                             << QStringLiteral("ゲーム/雷神之锤") << QStringLiteral("皮肤.jpg");
        QTest::newRow("accents") << QStringLiteral("José Müller") << QStringLiteral("Programme à")
                                 << QStringLiteral(".vin ç") << QStringLiteral("Jeux ñ/Quake Ü")
                                 << QStringLiteral("Peau été.JPG");
    }
    void theWholeApplicationWorksWithNamesInAnyScript() {
        QFETCH(QString, home);
        QFETCH(QString, programFolder);
        QFETCH(QString, prefix);
        QFETCH(QString, gameFolder);
        QFETCH(QString, skin);

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString homeDir = root.path() + '/' + home;
        const QString program = homeDir + '/' + programFolder;
        const QString wine = homeDir + '/' + prefix;
        const QString game = homeDir + '/' + gameFolder;

        // The program folder: the built program, libraries and data pack, and the skin.
        for (const char* name : {"svrail", "SVdata.dat", "SVSkin1.dll", "SVSkin2.dll"}) {
            const QString target = program + '/' + QLatin1String(name);
            QDir().mkpath(program);
            QVERIFY2(QFile::copy(QStringLiteral(SVRAIL_PROGRAM_DIR "/") + QLatin1String(name), target), name);
        }
        QVERIFY(QFile(program + "/svrail").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray skinBytes = skins::jpeg(kSkin, QSize(200, 200));
        QVERIFY(files::write(program + "/Skins/" + skin, skinBytes));

        // The prefix with its drive links, and the game folder recorded with svreg as a player does.
        QVERIFY(QDir().mkpath(wine + "/drive_c") && QDir().mkpath(wine + "/dosdevices") &&
                QDir().mkpath(game + "/Stormvault") && QDir().mkpath(homeDir + "/work"));
        QVERIFY(QFile::link("../drive_c", wine + "/dosdevices/c:") && QFile::link("/", wine + "/dosdevices/z:"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WINEPREFIX"), wine);
        const QString installPath = "Z:" + QString(game).replace('/', '\\');
        int rc = -1;
        QString said =
            run(QStringLiteral(SVRAIL_PROGRAM_DIR "/svreg"),
                {"add", "HKLM\\SOFTWARE\\Id\\Quake III Arena", "/v", "INSTALLPATH", "/d", installPath}, env, &rc);
        QVERIFY2(rc == 0 && said == "The operation completed successfully.\n", qPrintable(said));
        said = run(QStringLiteral(SVRAIL_PROGRAM_DIR "/svreg"),
                   {"query", "HKLM\\SOFTWARE\\Id\\Quake III Arena", "/v", "INSTALLPATH"}, env, &rc);
        QVERIFY2(rc == 0 && said.contains("    INSTALLPATH    REG_SZ    " + installPath + "\n"), qPrintable(said));

        // The real program: the skin clicked in the list, the apply button pressed.
        QProcess svrail;
        env.insert(QStringLiteral("DISPLAY"), x->display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        svrail.setProcessEnvironment(env);
        svrail.setWorkingDirectory(homeDir + "/work");
        svrail.setProcessChannelMode(QProcess::ForwardedChannels);
        svrail.start(program + "/svrail", {});
        QVERIFY(svrail.waitForStarted(5000));
        const QString id = x->findWindow(kName, 15000);
        QVERIFY2(!id.isEmpty(), "the main window shows: the start-up check found the companion files");
        QRect window;
        QVERIFY(xtest::waitUntil([&] { return (window = x->geometry(id)).size() == kSize; }));
        QVERIFY2(xtest::pickFirstSkin(*x, window, kSkin), "the skin is previewed");
        QVERIFY(x->clickAt(window, kCmdApply));
        const QString package = game + "/Stormvault/PakSkin.pk3";
        const QString staging = wine + "/drive_c/models";
        QVERIFY2(xtest::waitUntil([&] { return QFileInfo::exists(package) && !QFileInfo::exists(staging); }, 30000),
                 "the package was written and the staging tree removed");
        QVERIFY2(x->findWindow(xtest::kApplicationBox, 500).isEmpty(), "no message box");
        QVERIFY(x->clickAt(window, kCmdClose));
        QVERIFY(svrail.waitForFinished(10000));

        QCOMPARE(pythonzip::entries(package), skins::kPackageEntries);
        QVERIFY2(pythonzip::entry(package, skins::kRailgun) == skinBytes, "railgun1.jpg is the skin byte for byte");
        QCOMPARE(QDir(homeDir + "/work").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

        // The game's server reads the package (a copy in an ASCII folder: see gameserver.h).
        said = gameserver::readPackage(package, skins::kRailgun);
        QVERIFY2(gameserver::found(said, skins::kRailgun), qPrintable(said));
    }
};

XTEST_MAIN(UnicodeX11Test)

#include "tst_unicode_x11.moc"
