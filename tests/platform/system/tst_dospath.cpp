// DOS paths over the prefix: drives, letter case, separators, relative and host paths; wildcards;
// DOS attributes decided by our own rules (the tests run as root).
#include "fixtures/prefixfixture.h"
#include "platform/system/dospath.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QtTest>
#include <memory>

// Checks the path functions against a real prefix on disk, built anew for each row, with the
// expected host paths written relative to it. toHost and prefixPath take no prefix: they go by
// WINEPREFIX and the other variables at the time of the call, and relative paths by the working
// folder. A test that points these elsewhere therefore has to put the variables back, or the tests
// after it look into the wrong prefix.
class DosPathTest : public QObject {
    Q_OBJECT
    std::unique_ptr<PrefixFixture> m_prefix;

    // The path functions take UTF-8 in a std::string, and toStdString gives UTF-8, so accented
    // names cross unchanged.
    static std::string s(const QString& text) { return text.toStdString(); }

    // Gives the link's text as it is stored, where QFile::symLinkTarget makes it absolute; only
    // the stored text tells a relative link from an absolute one. A path that is no link gives an
    // empty array.
    static QByteArray readLink(const QString& path) {
        char target[256];
        const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
        // readlink writes no ending zero byte, so the length has to come from its result.
        return n < 0 ? QByteArray() : QByteArray(target, n);
    }

private slots:
    // Runs before each row; when a check here fails, Qt Test doesn't run the row's test. The
    // letter case of the names made here is what the expected host paths repeat.
    void init() {
        m_prefix = std::make_unique<PrefixFixture>();
        QVERIFY(m_prefix->isValid());
        const QString c = m_prefix->driveC();
        QVERIFY(QDir(c).mkpath("Models/Weapons2/railgun"));
        // Two folders that differ only in case, so the file system holding the prefix must tell
        // case apart.
        QVERIFY(QDir(c).mkpath("Case"));
        QVERIFY(QDir(c).mkpath("case"));
        QVERIFY(QDir(c).mkpath(QString::fromUtf8("Écran")));
        QVERIFY(files::write(c + "/readme.TXT", "x"));
        // A link to a folder two down, and a folder its dot-dot would name were it climbed as the system does.
        QVERIFY(QDir(c).mkpath("Models/Case"));
        // The link's text is relative to drive_c. For the system, Link/.. is the parent of
        // Weapons2, which is Models, and Models/Case exists too; a path climbed that way would
        // name a real but wrong folder instead of failing.
        QVERIFY(::symlink("Models/Weapons2", QFile::encodeName(c + "/Link").constData()) == 0);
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
        // Both Case and case fit, and neither is exact. The answer must be the same at each call,
        // whatever order the folder is read in, and the row fixes it as Case.
        QTest::newRow("of several matches in other cases one is chosen steadily") << "C:\\CASE"
                                                                                  << "%P/drive_c/Case";
        QTest::newRow("accented Latin-1 letters match without regard to case")
            << QString::fromUtf8("C:\\écran") << QString::fromUtf8("%P/drive_c/Écran");
        // Step by step: models finds Models, the dot stays there, weapons2 finds Weapons2, dot-dot
        // goes back to Models and Weapons2 is entered again. The separator at the end is dropped.
        QTest::newRow("dot and dot-dot components are resolved") << "C:\\models\\.\\weapons2\\..\\Weapons2\\"
                                                                 << "%P/drive_c/Models/Weapons2";
        QTest::newRow("dot-dot after a link climbs back by name, not out of the linked folder")
            << "C:\\Link\\..\\Case" << "%P/drive_c/Case";
        QTest::newRow("a link is kept by name") << "C:\\Link\\railgun" << "%P/drive_c/Link/railgun";
        // The missing name need not exist to be climbed out of: it is taken off by name, and the
        // search for models goes on from the drive's root.
        QTest::newRow("dot-dot above a missing component drops it") << "C:\\nothere\\..\\models"
                                                                    << "%P/drive_c/Models";
        QTest::newRow("dot-dot does not climb above the drive's root") << "C:\\..\\..\\models"
                                                                       << "%P/drive_c/Models";
        QTest::newRow("the drive alone is its root") << "C:"
                                                     << "%P/drive_c";
        QTest::newRow("the drive's root with a separator") << "C:\\"
                                                           << "%P/drive_c";
        // Once %P is filled in, the path mixes backslashes with the prefix's forward slashes.
        // Letter case is matched below Z: as it is below C:.
        QTest::newRow("drive Z is the host's root") << "Z:%P\\drive_c\\models"
                                                    << "%P/drive_c/Models";
        QTest::newRow("a path beginning with a slash is a host path") << "%P/drive_c/MODELS"
                                                                      << "%P/drive_c/Models";
        QTest::newRow("a relative path is taken from the working folder") << "models\\weapons2"
                                                                          << "%P/drive_c/Models/Weapons2";
        // From drive_c, dot-dot leads to the prefix and drive_c back in. The stop at the root
        // holds for paths with a drive letter, not for relative ones.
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
        // The rows with relative paths start from drive_c, so the working folder has to be set
        // before toHost is called.
        QVERIFY(QDir::setCurrent(m_prefix->driveC()));
        const QString prefix = m_prefix->prefix();
        dosPath.replace("%P", prefix);
        expected.replace("%P", prefix);
        QCOMPARE(QString::fromStdString(dospath::toHost(s(dosPath))), expected);
    }

    // Found by the fuzzer: a system call ends the path at its zero byte, so "C:\..\0x" would have
    // named the prefix itself, outside the drive.
    void aPathWithAZeroByteHasNoHostPath() {
        // The explicit length keeps the zero byte in the view; made from the literal alone, the
        // view would end before it. The 6 characters are C, the colon, the backslash, two dots and
        // the zero byte. The last component is thus not equal to dot-dot, though a system call
        // would read it as that.
        QCOMPARE(dospath::toHost(std::string_view("C:\\..\0x", 6)), std::string());
        QCOMPARE(dospath::toHost(std::string_view("C:\\models\0", 10)), std::string());
    }

    void aDanglingDriveLinkHasNoHostPath() {
        // The link exists but leads to a folder that was never made. A drive counts by where its
        // link leads, so the answer is empty and not a path below the missing folder.
        QVERIFY(::symlink("../nowhere", QFile::encodeName(m_prefix->prefix() + "/dosdevices/e:").constData()) == 0);
        QCOMPARE(dospath::toHost("E:\\x"), std::string());
    }

    // The rows go down the order of choice: a WINEPREFIX that isn't empty, then an existing
    // ~/.wine, then the tool's own folder under XDG_DATA_HOME if that is absolute, else under
    // ~/.local/share. The first row has ~/.wine as well, to show that WINEPREFIX wins.
    void thePrefixIsWineprefixElseAnExistingWineElseTheToolsOwn_data() {
        QTest::addColumn<QString>("wineprefix");   // "-": unset
        QTest::addColumn<QString>("xdgDataHome");  // "-": unset
        QTest::addColumn<bool>("wineExists");      // ~/.wine
        QTest::addColumn<QString>("expected");     // %H stands for the home folder
        QTest::newRow("WINEPREFIX is the prefix") << "/srv/pfx"
                                                  << "-" << true << "/srv/pfx";
        QTest::newRow("without WINEPREFIX an existing ~/.wine is") << "-"
                                                                   << "/data" << true << "%H/.wine";
        QTest::newRow("an empty WINEPREFIX counts as none") << ""
                                                            << "-" << true << "%H/.wine";
        QTest::newRow("without ~/.wine the tool has its own under XDG_DATA_HOME")
            << "-"
            << "/data" << false << "/data/svrail/prefix";
        QTest::newRow("without XDG_DATA_HOME the tool's own is under ~/.local/share")
            << "-"
            << "-" << false << "%H/.local/share/svrail/prefix";
        QTest::newRow("a relative XDG_DATA_HOME is passed over") << "-"
                                                                 << "data" << false << "%H/.local/share/svrail/prefix";
    }
    void thePrefixIsWineprefixElseAnExistingWineElseTheToolsOwn() {
        QFETCH(QString, wineprefix);
        QFETCH(QString, xdgDataHome);
        QFETCH(bool, wineExists);
        QFETCH(QString, expected);
        // Before anything is changed, the prefix in force must be the fixture's own.
        QCOMPARE(QString::fromStdString(dospath::prefixPath()), m_prefix->prefix());
        const QString home = m_prefix->prefix() + "/home";
        QVERIFY(QDir().mkpath(home));
        if (wineExists) QVERIFY(QDir().mkpath(home + "/.wine"));
        const QByteArray saved[3] = {qgetenv("WINEPREFIX"), qgetenv("HOME"), qgetenv("XDG_DATA_HOME")};
        // qgetenv gives an empty array for an unset variable as for an empty one, so whether
        // XDG_DATA_HOME was there at all is kept apart.
        const bool hadData = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        auto set = [](const char* name, const QString& value) {
            value == "-" ? qunsetenv(name) : qputenv(name, value.toUtf8());
        };
        set("WINEPREFIX", wineprefix);
        set("XDG_DATA_HOME", xdgDataHome);
        qputenv("HOME", home.toUtf8());
        // The answer is stored and compared only after the variables are back: a failing QCOMPARE
        // leaves the function at once and would otherwise leave the changed environment to the
        // tests that follow.
        const QString prefix = QString::fromStdString(dospath::prefixPath());
        qputenv("WINEPREFIX", saved[0]);
        qputenv("HOME", saved[1]);
        hadData ? qputenv("XDG_DATA_HOME", saved[2]) : qunsetenv("XDG_DATA_HOME");
        QCOMPARE(prefix, expected.replace("%H", home));
        // Asking for the prefix must not create ~/.wine; the check has weight in the rows where it
        // wasn't made beforehand.
        QVERIFY2(wineExists || !QFileInfo::exists(home + "/.wine"), "~/.wine is never made");
    }

    // A prefix with no drive links gets drive_c and the links c: and z: at the first drive path;
    // one with any link is left as its owner made it (a prefix whose Z: was taken away on purpose);
    // another prefix's paths never change it.
    void aPrefixWithoutDriveLinksGetsThemAtItsFirstDrivePath_data() {
        // Three ways to have no links are told apart: "missing" is no prefix folder, "none" is a
        // prefix without dosdevices, and an empty list is a dosdevices folder with nothing in it.
        QTest::addColumn<QStringList>("links");  // in dosdevices before; "none": no dosdevices folder
        QTest::addColumn<QString>("dosPath");
        QTest::addColumn<bool>("throughToHostIn");
        QTest::addColumn<QString>("expected");  // %P stands for the prefix
        QTest::addColumn<QStringList>("linksAfter");
        QTest::newRow("a prefix folder not there yet gets both links at its first C: path")
            << QStringList{"missing"} << "C:\\models" << false << "%P/drive_c/models" << QStringList{"c:", "z:"};
        QTest::newRow("a prefix with no dosdevices folder gets both links at its first Z: path")
            << QStringList{"none"} << "Z:\\tmp" << false << "/tmp" << QStringList{"c:", "z:"};
        QTest::newRow("an empty dosdevices folder gets both links")
            << QStringList{} << "c:\\" << false << "%P/drive_c" << QStringList{"c:", "z:"};
        // One link is enough for the prefix to count as set up, so Z: has no host path and no link
        // is added for it.
        QTest::newRow("a prefix with c: alone keeps Z: away")
            << QStringList{"c:"} << "Z:\\tmp" << false << "" << QStringList{"c:"};
        // Any drive path sets the prefix up, even one whose own drive remains without a link: D:
        // gets no host path, yet c: and z: are there afterwards.
        QTest::newRow("a drive with no link of its own stays without one")
            << QStringList{"none"} << "D:\\x" << false << "" << QStringList{"c:", "z:"};
        // toHostIn is given the prefix as an argument and sets nothing up, so without links there
        // is no host path, and still no dosdevices folder after the call.
        QTest::newRow("another prefix is read through its links and never changed")
            << QStringList{"none"} << "C:\\models" << true << "" << QStringList{};
    }
    void aPrefixWithoutDriveLinksGetsThemAtItsFirstDrivePath() {
        QFETCH(QStringList, links);
        QFETCH(QString, dosPath);
        QFETCH(bool, throughToHostIn);
        QFETCH(QString, expected);
        QFETCH(QStringList, linksAfter);
        // A second prefix inside the fixture's folder, because the fixture's own already has its
        // drive links.
        const QString prefix = m_prefix->prefix() + "/other";
        if (links != QStringList{"missing"}) QVERIFY(QDir().mkpath(prefix));
        if (links != QStringList{"none"} && links != QStringList{"missing"}) {
            QVERIFY(QDir().mkpath(prefix + "/dosdevices"));
            // The links are made with the same relative text that the set-up uses, but no drive_c
            // is made beside them.
            for (const QString& link : links) QVERIFY(QFile::link("../drive_c", prefix + "/dosdevices/" + link));
        }
        std::string host;
        if (throughToHostIn) {
            host = dospath::toHostIn(s(prefix), s(dosPath));
        } else {
            // toHost sets up the prefix that WINEPREFIX names, so the variable points to the new
            // one for this single call and is put back before the checks, which may leave the
            // function early.
            qputenv("WINEPREFIX", QFile::encodeName(prefix));
            host = dospath::toHost(s(dosPath));
            qputenv("WINEPREFIX", QFile::encodeName(m_prefix->prefix()));
        }
        QCOMPARE(QString::fromStdString(host), expected.replace("%P", prefix));
        // QDir::System makes the list include links that lead nowhere, such as c: in the row where
        // no drive_c exists. A dosdevices folder that isn't there gives an empty list.
        QCOMPARE(QDir(prefix + "/dosdevices").entryList(QDir::System | QDir::AllEntries | QDir::NoDotAndDotDot),
                 linksAfter);
        if (linksAfter == QStringList{"c:", "z:"}) {
            // Qt's answer shows where the link leads, readLink how it is written. Being relative,
            // c: still fits when the whole prefix is moved.
            QCOMPARE(QFile::symLinkTarget(prefix + "/dosdevices/c:"), prefix + "/drive_c");
            QCOMPARE(readLink(prefix + "/dosdevices/c:"), QByteArray("../drive_c"));
            QCOMPARE(readLink(prefix + "/dosdevices/z:"), QByteArray("/"));
            QVERIFY(QFileInfo(prefix + "/drive_c").isDir());
            // Hidden entries are listed too, so a temporary file or lock left behind by the set-up
            // would fail here.
            QCOMPARE(QDir(prefix).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList({"dosdevices", "drive_c"}));
        }
    }

    // Processes that start on a new prefix at once (the program, svreg, a second program) each find
    // both drives.
    void processesSettingUpOnePrefixAtOnceEachFindBothDrives() {
        // Who comes first differs from run to run, so the race is repeated, each time on a prefix
        // folder that doesn't exist yet.
        for (int round = 0; round < 20; ++round) {
            const QString prefix = m_prefix->prefix() + QStringLiteral("/race%1").arg(round);
            // Set before the fork, so that the children inherit it and meet on the same new
            // prefix.
            qputenv("WINEPREFIX", QFile::encodeName(prefix));
            std::vector<pid_t> children;
            for (int i = 0; i < 6; ++i) {
                const pid_t pid = ::fork();
                if (pid == 0) {
                    // Odd children ask for Z: first and even ones for C:, so both drives are
                    // wanted while the links are still being made. The child leaves through _exit,
                    // which runs no destructors or exit handlers; a normal exit could clean up
                    // what still belongs to the parent.
                    const bool both = !dospath::toHost(i % 2 ? "Z:\\tmp" : "C:\\").empty() &&
                                      !dospath::toHost(i % 2 ? "C:\\" : "Z:\\tmp").empty();
                    ::_exit(both ? 0 : 1);
                }
                QVERIFY(pid > 0);
                children.push_back(pid);
            }
            for (pid_t pid : children) {
                int status = -1;
                QCOMPARE(::waitpid(pid, &status, 0), pid);
                // A child that died from a signal has no exit status to read, so WIFEXITED is
                // asked first and such an end counts as a failure.
                QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                         qPrintable(QStringLiteral("round %1").arg(round)));
            }
            // After the race the prefix must look just as one set up by a single process, with
            // nothing left over from those that came second.
            QCOMPARE(QDir(prefix).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList({"dosdevices", "drive_c"}));
        }
        qputenv("WINEPREFIX", QFile::encodeName(m_prefix->prefix()));
    }

    void wildcardsMatchNamesWithoutRegardToCase_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("a star matches any run, without regard to case") << "Skin.JPG"
                                                                        << "*.jpg" << true;
        QTest::newRow("the extension must match whole") << "skin.jpeg"
                                                        << "*.jpg" << false;
        // README has no dot, so matching the pattern letter by letter would refuse it; star dot
        // star takes any name, as DOS does.
        QTest::newRow("star dot star matches a name without a dot") << "README"
                                                                    << "*.*" << true;
        QTest::newRow("a question mark is one character") << "skin.jpg"
                                                          << "?kin.jpg" << true;
        QTest::newRow("a question mark is not zero characters") << "kin.jpg"
                                                                << "?kin.jpg" << false;
        QTest::newRow("a literal name matches in any case") << "svdata.DAT"
                                                            << "SVdata.dat" << true;
        // The first star takes xx and the second yy, then c meets the end of the name. In the next
        // row the name stops after yy, and no split between the stars leaves a c.
        QTest::newRow("several stars backtrack") << "axxbyyc"
                                                 << "a*b*c" << true;
        QTest::newRow("several stars still need the end") << "axxbyy"
                                                          << "a*b*c" << false;
        // The accented letters are two bytes each in UTF-8, so case has to be folded by character
        // and not by byte.
        QTest::newRow("accented letters match without regard to case")
            << QString::fromUtf8("ÉTÉ.jpg") << QString::fromUtf8("*été*") << true;
        QTest::newRow("a longer name does not match a shorter literal") << "skin.jpg.bak"
                                                                        << "skin.jpg" << false;
        // Found by the fuzzer: the star was matched as a letter against a star in the name.
        QTest::newRow("a star matches a name that begins with a star") << "*.ja"
                                                                       << "*" << true;
        // The star in the name is an ordinary character there: a meets a, and the pattern's star
        // takes the rest, "*b".
        QTest::newRow("a star after a letter matches a star in the name") << "a*b"
                                                                          << "a*" << true;
    }
    void wildcardsMatchNamesWithoutRegardToCase() {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(dospath::matchWildcard(s(name), s(pattern)), matches);
    }

    void attributesComeFromTheNameTheDosMarkAndTheMode_data() {
        // The mode and the mark are separate sources: the mode is the file's own permission bits,
        // the mark a number stored in an extended attribute, and the result joins what both and
        // the name say.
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
        // Root may write to a file of mode 0444, so asking the system whether it is writable would
        // say yes. The expected answer comes from the owner's write bit itself.
        QTest::newRow("no owner write bit makes a file read-only, also for root")
            << "w.txt" << false << 0444 << -1 << int(dospath::ReadOnly);
        QTest::newRow("the archive mark is reported") << "a.txt" << false << 0644 << 0x20 << int(dospath::Archive);
        // 0x26 is 0x20 for archive, 0x4 for system and 0x2 for hidden. Read-only comes from mode
        // 0444, and hidden from both the mark and the dot, which still counts once.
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
            QVERIFY(files::write(path, "data"));
        // The mode is set outright because the one a new file gets depends on the umask.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        // Root can still write the mark after the mode has become 0444, as the row with combined
        // marks needs; an ordinary user could not.
        if (mark >= 0) QVERIFY(PrefixFixture::setDosAttributes(path, mark));
        QCOMPARE(dospath::attributes(s(path)), expected);
    }

    void nothingThereHasNoAttributes() {
        // -1 means nothing is there, which must stay apart from 0, the answer for an ordinary file
        // without marks. An empty path, as toHost gives for a missing drive, has the same answer.
        QCOMPARE(dospath::attributes(s(m_prefix->driveC() + "/missing")), -1);
        QCOMPARE(dospath::attributes(std::string()), -1);
    }
};

// No window is opened here, so the application object made is one that needs no display.
QTEST_GUILESS_MAIN(DosPathTest)
#include "tst_dospath.moc"
