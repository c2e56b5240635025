// svreg, the registry command: a round trip of the game folder through the real program over a fresh
// prefix, reg's output layout, the refusals without /f and while Wine runs, svreg find, and wrong
// arguments.
#include "fixtures/prefixfixture.h"
#include "fixtures/winestandin.h"
#include "registry/register.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The exit code stays -1 unless the process ended normally. As the tests expect 0 or 1, a crash or
// a timeout can't pass for either.
struct Run {
    int exitCode = -1;
    QString out, err;
};

// Runs the built command with the arguments as a list. No shell takes part, so blanks, quotes and
// backslashes arrive as written. Output is decoded as UTF-8.
Run svreg(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(SVRAIL_PROGRAM_DIR "/svreg"), args);
    Run r;
    // After 20 seconds the default result is returned, and the QProcess destructor kills a process
    // that is still running.
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString describe(const Run& r) {
    // Both texts go into one arg call, so a percent sign with a digit inside stdout is not taken
    // for the next placeholder.
    return QStringLiteral("exit %1, stdout [%2], stderr [%3]").arg(r.exitCode).arg(r.out, r.err);
}

// The direct reads through Register use this long root name, whatever spelling the command was
// given, so they also prove that both spellings reach the same key.
const QString kQuake = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Id\\Quake III Arena");
const QString kDone = QStringLiteral("The operation completed successfully.\n");

}  // namespace

// The tests run the real command as a separate process and check it from two sides: its exit code
// and output, and what it left in the prefix, read as raw bytes of system.reg or through Register.
// Each test gets a fresh prefix, so no key is left over from another.
class SvregTest : public QObject {
    Q_OBJECT
    std::unique_ptr<PrefixFixture> m_prefix;

    // Raw bytes, so comparing two reads shows any change to the file at all, not only to the value
    // under test.
    QByteArray systemReg() const { return files::read(m_prefix->prefix() + "/system.reg"); }

private slots:
    void init() {
        // No registry files yet, and an empty home folder of its own for svreg find.
        m_prefix = std::make_unique<PrefixFixture>(PrefixFixture::Options{false, true});
        QVERIFY(m_prefix->isValid());
        // Without the program each run would end with -1 and a puzzling message; this fails first
        // and plainly.
        QVERIFY(QFile::exists(SVRAIL_PROGRAM_DIR "/svreg"));
    }
    void cleanup() { m_prefix.reset(); }

    void theGameFolderRoundTripsThroughTheCommandAndTheProgram_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("win64");
        // In the file a backslash is doubled and a quote gets a backslash, and the C++ literal
        // escapes both once more. The folder Z:\home thus stands in system.reg as Z:\\home.
        QTest::addColumn<QByteArray>("line");  // as it stands in system.reg
        QTest::newRow("a folder with blanks and quotes goes there and back")
            << "HKLM\\SOFTWARE\\Id\\Quake III Arena"
            << "Z:\\home\\me\\Quake III \"Gold\" Edition" << false
            << QByteArray("\"INSTALLPATH\"=\"Z:\\\\home\\\\me\\\\Quake III \\\"Gold\\\" Edition\"");
        // The letter ü is U+00FC, and system.reg holds it by that number, fc, not by its two UTF-8
        // bytes.
        QTest::newRow("a folder with a letter outside ASCII goes there and back under the long root name")
            << "HKEY_LOCAL_MACHINE\\SOFTWARE\\Id\\Quake III Arena" << QString::fromUtf8("C:\\Spiele\\Müller's Quake")
            << false
            << QByteArray(
                   "\"INSTALLPATH\"=\"C:\\\\Spiele\\\\M\\xfc"
                   "ller's Quake\"");
        // Also covers a root in small letters and a backslash at the end of the key; both must be
        // accepted and tidied in the output.
        QTest::newRow("in a 64-bit prefix the value goes where the 32-bit program looks")
            << "hklm\\SOFTWARE\\Id\\Quake III Arena\\"
            << "C:\\Quake3" << true << QByteArray("\"INSTALLPATH\"=\"C:\\\\Quake3\"");
    }
    void theGameFolderRoundTripsThroughTheCommandAndTheProgram() {
        QFETCH(QString, key);
        QFETCH(QString, folder);
        QFETCH(bool, win64);
        QFETCH(QByteArray, line);
        // The arch line is what marks the prefix as 64-bit, so it has to be in the file before
        // svreg adds the value.
        if (win64)
            QVERIFY(files::write(m_prefix->prefix() + "/system.reg",
                                 "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n"));

        Run r = svreg({"add", key, "/v", "INSTALLPATH", "/d", folder});
        QVERIFY2(r.exitCode == 0 && r.out == kDone && r.err.isEmpty(), qPrintable(describe(r)));
        // The line breaks on both sides make the whole line match, so extra text before or after
        // the value would fail.
        QVERIFY2(systemReg().contains("\n" + line + "\n"), systemReg().constData());
        // The key was given without Wow6432Node. The command adds that part itself, and the read
        // through kQuake below has to make the same detour to find the value.
        if (win64) QVERIFY(systemReg().contains("[SOFTWARE\\\\Wow6432Node\\\\Id\\\\Quake III Arena]"));

        // The program's own read finds it.
        QCOMPARE(Register::ReadRegString(kQuake, "INSTALLPATH"), QVariant(folder));

        // The name is asked for in small letters, yet the output must show INSTALLPATH as it was
        // stored.
        r = svreg({"query", key, "/v", "installpath"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QString shownKey = key;
        shownKey.replace(QRegularExpression("^(?i)hklm(?-i)"), "HKEY_LOCAL_MACHINE");
        while (shownKey.endsWith('\\')) shownKey.chop(1);
        // The layout is exact: an empty line, the key, then name, type and data set apart by four
        // blanks, and an empty line at the end.
        QCOMPARE(r.out, "\n" + shownKey + "\n    INSTALLPATH    REG_SZ    " + folder + "\n\n");

        r = svreg({"delete", key, "/v", "INSTALLPATH", "/f"});
        QVERIFY2(r.exitCode == 0 && r.out == kDone, qPrintable(describe(r)));
        // ReadRegString reports a value that isn't there as the text Error, not as an empty
        // variant.
        QCOMPARE(Register::ReadRegString(kQuake, "INSTALLPATH"), QVariant("Error"));
        r = svreg({"query", key, "/v", "INSTALLPATH"});
        // A failed query keeps stdout free of data and puts exactly one line on stderr, so a
        // script can tell the two apart.
        QVERIFY2(r.exitCode == 1 && r.out.trimmed().isEmpty() && r.err.startsWith("ERROR: ") && r.err.count('\n') == 1,
                 qPrintable(describe(r)));
    }

    void withoutForceNothingIsReplacedOrDeleted() {
        QCOMPARE(svreg({"add", "HKLM\\SOFTWARE\\Id\\Quake III Arena", "/v", "INSTALLPATH", "/d", "C:\\Q3"}).exitCode,
                 0);
        // Taken after the first add, so the three refused calls below must leave the file the same
        // to the byte.
        const QByteArray before = systemReg();

        // The value exists by now, and that is why this add needs /f; the first one, on an empty
        // prefix, did not.
        Run r = svreg({"add", "HKLM\\SOFTWARE\\Id\\Quake III Arena", "/v", "INSTALLPATH", "/d", "D:\\Other"});
        QVERIFY2(r.exitCode == 1 && r.err.contains("/f") && r.err.count('\n') == 1, qPrintable(describe(r)));
        r = svreg({"delete", "HKLM\\SOFTWARE\\Id\\Quake III Arena", "/v", "INSTALLPATH"});
        QVERIFY2(r.exitCode == 1 && r.err.contains("/f") && r.err.count('\n') == 1, qPrintable(describe(r)));
        // Here the target is a whole key with a subkey under it, which must be held back just as a
        // single value is.
        r = svreg({"delete", "HKLM\\SOFTWARE\\Id"});
        QVERIFY2(r.exitCode == 1 && r.err.contains("/f"), qPrintable(describe(r)));
        QCOMPARE(systemReg(), before);

        // The same add with /f goes through, so the missing switch was the only reason for the
        // refusal.
        r = svreg({"add", "HKLM\\SOFTWARE\\Id\\Quake III Arena", "/v", "INSTALLPATH", "/d", "D:\\Other", "/f"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QCOMPARE(Register::ReadRegString(kQuake, "INSTALLPATH"), QVariant("D:\\Other"));
    }

    void eachTypeIsWrittenQueriedAndDeleted() {
        const QString key = QStringLiteral("HKCU\\Software\\Stormvault");
        // The calls cover the defaults too. Without /t the type is REG_SZ, without /v the default
        // value is meant, and /ve without /d stores an empty text. Adding Skins\Railgun also
        // creates Skins on the way. The listings below show the values in the order written here.
        for (const QStringList& args :
             {QStringList{"add", key, "/v", "Count", "/t", "REG_DWORD", "/d", "0xFFFFFFFE"},
              QStringList{"add", key, "/v", "Raw", "/t", "reg_binary", "/d", "00ff7F"},
              QStringList{"add", key, "/d", "default text"}, QStringList{"add", key + "\\Skins\\Railgun", "/ve"},
              QStringList{"add", "HKEY_CURRENT_USER\\Software\\Stormvault\\Skins", "/v", "Last", "/d", "a.jpg"}}) {
            const Run r = svreg(args);
            QVERIFY2(r.exitCode == 0, qPrintable(args.join(' ') + ": " + describe(r)));
        }
        // 0xFFFFFFFE is 4294967294 unsigned, but the program reads a dword as a signed 32-bit
        // number, which gives -2.
        QCOMPARE(Register::ReadRegDword("HKEY_CURRENT_USER\\Software\\Stormvault", "Count"), QVariant(int32_t(-2)));

        // Without /s the values of the key are followed by the names of its direct subkeys only.
        // Skins appears without its value Last, and Railgun, one level deeper, does not appear.
        Run r = svreg({"query", key});
        QCOMPARE(r.out, QStringLiteral("\nHKEY_CURRENT_USER\\Software\\Stormvault\n"
                                       "    Count    REG_DWORD    0xfffffffe\n"
                                       "    Raw    REG_BINARY    00FF7F\n"
                                       "    (Default)    REG_SZ    default text\n"
                                       "\nHKEY_CURRENT_USER\\Software\\Stormvault\\Skins\n\n"));
        // With /s each subkey gets its own block with its values, parent before child. The empty
        // default value of Railgun still ends in the four blanks that come before its data.
        r = svreg({"query", key, "/s"});
        QCOMPARE(r.out, QStringLiteral("\nHKEY_CURRENT_USER\\Software\\Stormvault\n"
                                       "    Count    REG_DWORD    0xfffffffe\n"
                                       "    Raw    REG_BINARY    00FF7F\n"
                                       "    (Default)    REG_SZ    default text\n"
                                       "\nHKEY_CURRENT_USER\\Software\\Stormvault\\Skins\n"
                                       "    Last    REG_SZ    a.jpg\n"
                                       "\nHKEY_CURRENT_USER\\Software\\Stormvault\\Skins\\Railgun\n"
                                       "    (Default)    REG_SZ    \n\n"));

        // /va clears the values of this key alone: the next query still finds the key, now bare,
        // and Skins below it.
        r = svreg({"delete", key, "/va", "/f"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QCOMPARE(svreg({"query", key}).out, QStringLiteral("\nHKEY_CURRENT_USER\\Software\\Stormvault\n"
                                                           "\nHKEY_CURRENT_USER\\Software\\Stormvault\\Skins\n\n"));
        r = svreg({"delete", key, "/f"});  // the whole tree
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QCOMPARE(Register::RegKeyExists("HKEY_CURRENT_USER\\Software\\Stormvault"), QVariant(false));
        // Deleting the tree stops at the key named; its parent stays.
        QCOMPARE(Register::RegKeyExists("HKEY_CURRENT_USER\\Software"), QVariant(true));
    }

    void namesOfAnyLengthAreListed() {
        const QString key = QStringLiteral("HKCU\\Software\\Long");
        // Both names are longer than, say, a 1024-character buffer, so a listing that read names
        // into one of fixed size would cut or lose them.
        const QString sub(2000, u'K'), value(1500, u'V');
        for (const QStringList& args : {QStringList{"add", key + "\\" + sub, "/v", "Inner", "/d", "x"},
                                        QStringList{"add", key, "/v", value, "/d", "long"}}) {
            const Run r = svreg(args);
            QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        }
        const Run r = svreg({"query", key, "/s"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QCOMPARE(r.out, "\nHKEY_CURRENT_USER\\Software\\Long\n    " + value + "    REG_SZ    long\n" +
                            "\nHKEY_CURRENT_USER\\Software\\Long\\" + sub + "\n    Inner    REG_SZ    x\n\n");
    }

    // Most rows are malformed calls. A few are well formed but aim at something absent or not
    // allowed, and they must fail in the same way.
    void wrongArgumentsAreRefusedAndChangeNothing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("a call with no operation is refused") << QStringList{};
        QTest::newRow("an unknown operation is refused") << QStringList{"copy", "HKLM\\a", "HKLM\\b"};
        QTest::newRow("an operation with no key is refused") << QStringList{"query"};
        QTest::newRow("a switch in place of the key is refused") << QStringList{"add", "/v", "x"};
        QTest::newRow("an unknown root is refused") << QStringList{"add", "HKXY\\Software", "/v", "x", "/d", "y"};
        QTest::newRow("a root name without its HKEY_ is refused")
            << QStringList{"add", "LOCAL_MACHINE\\Software", "/v", "x"};
        QTest::newRow("/v with no name is refused") << QStringList{"add", "HKLM\\Software\\a", "/v"};
        QTest::newRow("/v and /ve together are refused") << QStringList{"add", "HKLM\\Software\\a", "/v", "x", "/ve"};
        QTest::newRow("a type the command does not write is refused")
            << QStringList{"add", "HKLM\\Software\\a", "/v", "x", "/t", "REG_QWORD", "/d", "1"};
        QTest::newRow("a dword that is no number is refused")
            << QStringList{"add", "HKLM\\Software\\a", "/v", "x", "/t", "REG_DWORD", "/d", "twelve"};
        // 4294967296 is 2 to the power of 32, one more than the largest dword, 4294967295. It must
        // be refused and not wrap round to 0.
        QTest::newRow("a dword too large for 32 bits is refused")
            << QStringList{"add", "HKLM\\Software\\a", "/v", "x", "/t", "REG_DWORD", "/d", "4294967296"};
        // The text 0g1 breaks the rule twice: it has an odd number of characters, and g is no hex
        // digit.
        QTest::newRow("binary data that is not hex pairs is refused")
            << QStringList{"add", "HKLM\\Software\\a", "/v", "x", "/t", "REG_BINARY", "/d", "0g1"};
        QTest::newRow("an option of another operation is refused") << QStringList{"query", "HKLM\\Software", "/f"};
        QTest::newRow("querying a missing key fails") << QStringList{"query", "HKLM\\Software\\Missing"};
        // The key is there, put in by the test itself, so only the absent value Gone can make this
        // fail. /f is given so that the refusal is not about force.
        QTest::newRow("deleting a missing value fails")
            << QStringList{"delete", "HKLM\\Software\\Id\\Quake III Arena", "/v", "Gone", "/f"};
        // Even /f does not allow a whole root to go.
        QTest::newRow("deleting a root is refused") << QStringList{"delete", "HKLM", "/f"};
        QTest::newRow("find with nothing to find is refused") << QStringList{"find"};
        QTest::newRow("find /set with no number is refused") << QStringList{"find", "/set"};
        // The folders are numbered from 1, as find prints them, so 0 names none.
        QTest::newRow("find /set 0 is refused") << QStringList{"find", "/set", "0"};
        QTest::newRow("find with an unknown option is refused") << QStringList{"find", "/all"};
    }
    void wrongArgumentsAreRefusedAndChangeNothing() {
        QFETCH(QStringList, args);
        // Gives every row a registry that could be damaged; on an empty one an unwanted delete
        // would go unnoticed.
        QVERIFY(files::write(m_prefix->prefix() + "/system.reg",
                             "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                             "[Software\\\\Id\\\\Quake III Arena] 1700000000\n\"INSTALLPATH\"=\"C:\\\\Q3\"\n"));
        const QByteArray before = systemReg();
        const Run r = svreg(args);
        QVERIFY2(r.exitCode == 1, qPrintable(describe(r)));
        // The three conditions together mean a single complete line that begins with ERROR, with
        // no usage text after it.
        QVERIFY2(r.err.startsWith("ERROR: ") && r.err.endsWith('\n') && r.err.count('\n') == 1,
                 qPrintable(describe(r)));
        QVERIFY2(r.out.trimmed().isEmpty(), qPrintable(describe(r)));
        QCOMPARE(systemReg(), before);
    }

    void findListsTheFoldersFoundAndRecordsTheOneChosen() {
        const QString home = m_prefix->home();
        QVERIFY(QDir().mkpath(home + "/.q3a/Stormvault"));
        // The folder is spelt in small letters here and with a capital in .q3a; find has to accept
        // both.
        QVERIFY(QDir().mkpath(home + "/.local/share/Steam/steamapps/common/Quake 3 Arena/stormvault"));
        QVERIFY(QDir().mkpath(home + "/.local/share/Quake3/baseq3"));  // no Stormvault: not listed
        const QString steam = home + "/.local/share/Steam/steamapps/common/Quake 3 Arena";
        // Turns a Linux path into the Windows path under Z:, the drive Wine maps to the root of
        // the file system: /home/me becomes Z:\home\me. The path is taken by value, so the
        // caller's string is not changed.
        auto z = [](QString path) { return "Z:" + path.replace('/', '\\'); };

        Run r = svreg({"find"});
        QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(describe(r)));
        // Each line holds number, Linux path and Windows path, split by tabs. The folder shown is
        // the one that contains Stormvault, not Stormvault itself. Steam comes first although .q3a
        // was made first, so the order is that of the search.
        QCOMPARE(r.out, "1\t" + steam + "\t" + z(steam) + "\n2\t" + home + "/.q3a\t" + z(home + "/.q3a") + "\n");
        QVERIFY2(!QFileInfo::exists(m_prefix->prefix() + "/system.reg"), "listing writes nothing");

        // The number refers to the list just printed, where 2 is .q3a. Its Windows path is what
        // gets stored, as the program expects one.
        r = svreg({"find", "/set", "2"});
        QVERIFY2(r.exitCode == 0 && r.out == kDone && r.err.isEmpty(), qPrintable(describe(r)));
        QCOMPARE(Register::ReadRegString(kQuake, "INSTALLPATH"), QVariant(z(home + "/.q3a")));

        // One past the end of the list: the error names the number asked for and how many there
        // are, and the earlier choice stays recorded.
        r = svreg({"find", "/set", "3"});
        QVERIFY2(r.exitCode == 1 && r.err == "ERROR: There is no folder 3: svreg find lists 2.\n",
                 qPrintable(describe(r)));
        QCOMPARE(Register::ReadRegString(kQuake, "INSTALLPATH"), QVariant(z(home + "/.q3a")));
    }

    // Run as another user, svreg find meets folders it may not read, as a player's does.
    void findPassesOverFoldersItCantRead() {
        // Only root may switch to another user, and setpriv does the switching.
        if (::geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("needs root and setpriv to run svreg as another user");
        const QString home = m_prefix->home();
        QVERIFY(QDir().mkpath(home + "/.q3a/Stormvault"));
        QVERIFY(QDir().mkpath(home + "/.local/share/Steam/steamapps/common/Quake 3 Arena/Stormvault"));
        QVERIFY(QDir().mkpath(home + "/Games/quake/drive_c/Q3/Stormvault"));
        // A second Wine prefix with a registry of its own. Its INSTALLPATH is C:\Q3, and the
        // dosdevices link made below leads c: to drive_c, so the folder meant is drive_c/Q3.
        QVERIFY(files::write(home + "/Games/quake/system.reg",
                             "WINE REGISTRY Version 2\n\n[Software\\\\Id\\\\Quake III Arena] 1\n"
                             "\"INSTALLPATH\"=\"C:\\\\Q3\"\n"));
        QVERIFY(QDir().mkpath(home + "/Games/quake/dosdevices"));
        QVERIFY(QFile::link("../drive_c", home + "/Games/quake/dosdevices/c:"));
        // Everyone may enter the tree but the two locked folders.
        for (QString dir = home; dir.startsWith(m_prefix->prefix()); dir = QFileInfo(dir).path())
            QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_prefix->prefix()).constData(), 0755) == 0);
        // Mode 0 shuts out the other user but not root. Of the three game folders only .q3a stays
        // within reach; the other two lie below the locked ones.
        QVERIFY(::chmod(QFile::encodeName(home + "/Games").constData(), 0) == 0);
        QVERIFY(::chmod(QFile::encodeName(home + "/.local/share/Steam/steamapps").constData(), 0) == 0);

        QProcess p;
        // Clearing the groups matters as well, or the process would keep root's supplementary
        // groups and the rights they give.
        p.start("setpriv",
                {"--reuid=nobody", "--regid=nogroup", "--clear-groups", SVRAIL_PROGRAM_DIR "/svreg", "find"});
        QVERIFY(p.waitForFinished(20000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // A locked folder is no error: exit code 0 and nothing on stderr.
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && err.isEmpty(), qPrintable(out + err));
        QCOMPARE(out, "1\t" + home + "/.q3a\tZ:" + QString(home).replace('/', '\\') + "\\.q3a\n");

        // Root reads them all.
        const Run r = svreg({"find"});
        // One line for each of the three folders. This shows that the short list above came from
        // the permissions and not from folders laid out wrongly.
        QCOMPARE(r.out.count('\n'), 3);
        ::chmod(QFile::encodeName(home + "/Games").constData(), 0755);
        ::chmod(QFile::encodeName(home + "/.local/share/Steam/steamapps").constData(), 0755);
    }

    // The calls are valid and carry /f where it is needed, so only the running Wine can be the
    // reason for refusing them.
    void aRunningWineRefusesEveryChange_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("add") << QStringList{
            "add", "HKLM\\SOFTWARE\\Id\\Quake III Arena", "/v", "INSTALLPATH", "/d", "Z:\\elsewhere", "/f"};
        QTest::newRow("delete") << QStringList{"delete", "HKLM\\SOFTWARE\\Id\\Quake III Arena", "/v", "INSTALLPATH",
                                               "/f"};
        QTest::newRow("find /set") << QStringList{"find", "/set", "1"};
    }
    void aRunningWineRefusesEveryChange() {
        QFETCH(QStringList, args);
        // Gives find /set 1 a folder to choose; without it that row would fail for another reason.
        QVERIFY(QDir().mkpath(m_prefix->home() + "/.q3a/Stormvault"));
        QVERIFY(files::write(m_prefix->prefix() + "/system.reg",
                             "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                             "[Software\\\\Id\\\\Quake III Arena] 1700000000\n\"INSTALLPATH\"=\"C:\\\\Q3\"\n"));
        const QByteArray before = systemReg();
        // Plays the running Wine server of this prefix until stop is called, so it has to be
        // listening before svreg starts.
        WineServerStandIn wine(m_prefix->prefix());
        QVERIFY(wine.isListening());

        Run r = svreg(args);
        QVERIFY2(r.exitCode == 1 && r.out.isEmpty(), qPrintable(describe(r)));
        QCOMPARE(r.err, "ERROR: Wine is running on the prefix " + m_prefix->prefix() +
                            ", and when it ends it writes its own copy of the registry over any change made now. "
                            "Close the game, or run wineserver -k, first.\n");
        QCOMPARE(systemReg(), before);
        r = svreg({"query", "HKLM\\SOFTWARE\\Id\\Quake III Arena", "/v", "INSTALLPATH"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));  // reading goes on

        // The same call succeeds once the server is gone, and the file then differs from before in
        // every row: a new path, a removed value or the folder found.
        wine.stop();
        r = svreg(args);
        QVERIFY2(r.exitCode == 0 && r.out == kDone, qPrintable(describe(r)));
        QVERIFY(systemReg() != before);
    }

    void unwritableRegistryGivesAReason() {
        const QString file = m_prefix->prefix() + "/system.reg";
        // The file has a header and no keys, so the add must create the key first. That is the
        // step the error names.
        QVERIFY(files::write(file, "WINE REGISTRY Version 2\n"));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const Run r = svreg({"add", "HKLM\\SOFTWARE\\Id\\Quake III Arena", "/v", "INSTALLPATH", "/d", "C:\\Q3"});
        QVERIFY2(r.exitCode == 1 && r.err == "ERROR: Can't create the key: Access to this key is denied\n",
                 qPrintable(describe(r)));
    }
};

// No window is needed, so a plain core application runs the tests without a display.
QTEST_GUILESS_MAIN(SvregTest)
#include "tst_svreg.moc"
