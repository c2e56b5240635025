// DOS paths over the prefix: drives, letter case, separators, relative and host paths; wildcards;
// DOS attributes decided by our own rules (the tests run as root).
#include "fixtures/prefixfixture.h"
#include "platform/dospath.h"

#include <sys/stat.h>
#include <QtTest>
#include <memory>

class DosPathTest : public QObject {
    Q_OBJECT
    std::unique_ptr<PrefixFixture> m_prefix;

    static std::string s(const QString& text) { return text.toStdString(); }

private slots:
    void init() {
        m_prefix = std::make_unique<PrefixFixture>();
        QVERIFY(m_prefix->isValid());
        const QString c = m_prefix->driveC();
        QVERIFY(QDir(c).mkpath("Models/Weapons2/railgun"));
        QVERIFY(QDir(c).mkpath("Case"));
        QVERIFY(QDir(c).mkpath("case"));
        QVERIFY(QDir(c).mkpath(QString::fromUtf8("Écran")));
        QVERIFY(PrefixFixture::writeFile(c + "/readme.TXT", "x"));
    }
    void cleanup() { m_prefix.reset(); }

    void dosPathsGoThroughTheDriveLinksToHostPaths_data() {
        QTest::addColumn<QString>("dosPath");
        QTest::addColumn<QString>("expected");  // %P stands for the prefix; empty for no host path
        QTest::newRow("a drive letter goes through the drive's link") << "C:\\Models"
                                                                      << "%P/drive_c/Models";
        QTest::newRow("a lower-case drive letter names the same drive") << "c:\\Models"
                                                                        << "%P/drive_c/Models";
        QTest::newRow("existing components are found without regard to case") << "C:\\MODELS\\weapons2\\RailGun"
                                                                              << "%P/drive_c/Models/Weapons2/railgun";
        QTest::newRow("a file is found without regard to case") << "C:\\README.txt"
                                                                << "%P/drive_c/readme.TXT";
        QTest::newRow("forward slashes separate like backslashes") << "C:/models/weapons2"
                                                                   << "%P/drive_c/Models/Weapons2";
        QTest::newRow("new components keep the case given") << "C:\\models\\NewFolder\\Sub.TXT"
                                                            << "%P/drive_c/Models/NewFolder/Sub.TXT";
        QTest::newRow("an exact match wins over one in another case") << "C:\\case"
                                                                      << "%P/drive_c/case";
        QTest::newRow("of several matches in other cases one is chosen steadily") << "C:\\CASE"
                                                                                  << "%P/drive_c/Case";
        QTest::newRow("accented Latin-1 letters match without regard to case")
            << QString::fromUtf8("C:\\écran") << QString::fromUtf8("%P/drive_c/Écran");
        QTest::newRow("dot and dot-dot components are resolved") << "C:\\models\\.\\weapons2\\..\\Weapons2\\"
                                                                 << "%P/drive_c/Models/Weapons2";
        QTest::newRow("dot-dot above a missing component drops it") << "C:\\nothere\\..\\models"
                                                                    << "%P/drive_c/Models";
        QTest::newRow("dot-dot does not climb above the drive's root") << "C:\\..\\..\\models"
                                                                       << "%P/drive_c/Models";
        QTest::newRow("the drive alone is its root") << "C:"
                                                     << "%P/drive_c";
        QTest::newRow("the drive's root with a separator") << "C:\\"
                                                           << "%P/drive_c";
        QTest::newRow("drive Z is the host's root") << "Z:%P\\drive_c\\models"
                                                    << "%P/drive_c/Models";
        QTest::newRow("a path beginning with a slash is a host path") << "%P/drive_c/MODELS"
                                                                      << "%P/drive_c/Models";
        QTest::newRow("a relative path is taken from the working folder") << "models\\weapons2"
                                                                          << "%P/drive_c/Models/Weapons2";
        QTest::newRow("a relative path may climb out of the working folder") << "..\\drive_c\\models"
                                                                             << "%P/drive_c/Models";
        QTest::newRow("a drive with no link has no host path") << "D:\\models"
                                                               << "";
        QTest::newRow("an empty path has no host path") << ""
                                                        << "";
    }
    void dosPathsGoThroughTheDriveLinksToHostPaths() {
        QFETCH(QString, dosPath);
        QFETCH(QString, expected);
        QVERIFY(QDir::setCurrent(m_prefix->driveC()));
        const QString prefix = m_prefix->prefix();
        dosPath.replace("%P", prefix);
        expected.replace("%P", prefix);
        QCOMPARE(QString::fromStdString(dospath::toHost(s(dosPath))), expected);
    }

    void aDanglingDriveLinkHasNoHostPath() {
        QVERIFY(::symlink("../nowhere", QFile::encodeName(m_prefix->prefix() + "/dosdevices/e:").constData()) == 0);
        QCOMPARE(dospath::toHost("E:\\x"), std::string());
    }

    void thePrefixIsWineprefixElseTheHomeFoldersWine() {
        QCOMPARE(QString::fromStdString(dospath::prefixPath()), m_prefix->prefix());
        const QByteArray saved = qgetenv("WINEPREFIX");
        const QByteArray home = qgetenv("HOME");
        qunsetenv("WINEPREFIX");
        qputenv("HOME", "/home/someone");
        QCOMPARE(dospath::prefixPath(), std::string("/home/someone/.wine"));
        qputenv("HOME", home);
        qputenv("WINEPREFIX", saved);
    }

    void wildcardsMatchNamesWithoutRegardToCase_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("a star matches any run, without regard to case") << "Skin.JPG"
                                                                        << "*.jpg" << true;
        QTest::newRow("the extension must match whole") << "skin.jpeg"
                                                        << "*.jpg" << false;
        QTest::newRow("star dot star matches a name without a dot") << "README"
                                                                    << "*.*" << true;
        QTest::newRow("a question mark is one character") << "skin.jpg"
                                                          << "?kin.jpg" << true;
        QTest::newRow("a question mark is not zero characters") << "kin.jpg"
                                                                << "?kin.jpg" << false;
        QTest::newRow("a literal name matches in any case") << "svdata.DAT"
                                                            << "SVdata.dat" << true;
        QTest::newRow("several stars backtrack") << "axxbyyc"
                                                 << "a*b*c" << true;
        QTest::newRow("several stars still need the end") << "axxbyy"
                                                          << "a*b*c" << false;
        QTest::newRow("accented letters match without regard to case")
            << QString::fromUtf8("ÉTÉ.jpg") << QString::fromUtf8("*été*") << true;
        QTest::newRow("a longer name does not match a shorter literal") << "skin.jpg.bak"
                                                                        << "skin.jpg" << false;
    }
    void wildcardsMatchNamesWithoutRegardToCase() {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(dospath::matchWildcard(s(name), s(pattern)), matches);
    }

    void attributesComeFromTheNameTheDosMarkAndTheMode_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("mark");  // user.DOSATTRIB, -1 for none
        QTest::addColumn<int>("expected");
        QTest::newRow("an ordinary file has no marks") << "plain.txt" << false << 0644 << -1 << 0;
        QTest::newRow("a folder is a directory") << "folder" << true << 0755 << -1 << int(dospath::Directory);
        QTest::newRow("a name beginning with a dot is hidden")
            << ".hidden" << false << 0644 << -1 << int(dospath::Hidden);
        QTest::newRow("a dotted folder is a hidden directory")
            << ".config" << true << 0755 << -1 << int(dospath::Directory | dospath::Hidden);
        QTest::newRow("the DOS mark makes a file hidden") << "h.txt" << false << 0644 << 0x2 << int(dospath::Hidden);
        QTest::newRow("the DOS mark makes a file system") << "s.txt" << false << 0644 << 0x4 << int(dospath::System);
        QTest::newRow("the DOS mark makes a file read-only, also for root")
            << "r.txt" << false << 0644 << 0x1 << int(dospath::ReadOnly);
        QTest::newRow("no owner write bit makes a file read-only, also for root")
            << "w.txt" << false << 0444 << -1 << int(dospath::ReadOnly);
        QTest::newRow("the archive mark is reported") << "a.txt" << false << 0644 << 0x20 << int(dospath::Archive);
        QTest::newRow("marks combine with the name and the mode")
            << ".all" << false << 0444 << 0x26
            << int(dospath::ReadOnly | dospath::Hidden | dospath::System | dospath::Archive);
    }
    void attributesComeFromTheNameTheDosMarkAndTheMode() {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(int, mode);
        QFETCH(int, mark);
        QFETCH(int, expected);
        const QString path = m_prefix->driveC() + "/" + name;
        if (folder)
            QVERIFY(QDir().mkdir(path));
        else
            QVERIFY(PrefixFixture::writeFile(path, "data"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        if (mark >= 0) QVERIFY(PrefixFixture::setDosAttributes(path, mark));
        QCOMPARE(dospath::attributes(s(path)), expected);
    }

    void nothingThereHasNoAttributes() {
        QCOMPARE(dospath::attributes(s(m_prefix->driveC() + "/missing")), -1);
        QCOMPARE(dospath::attributes(std::string()), -1);
    }
};

QTEST_GUILESS_MAIN(DosPathTest)
#include "tst_dospath.moc"
