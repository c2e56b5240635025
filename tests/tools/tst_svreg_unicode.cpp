// svreg with text outside ASCII: a game folder in any script goes into system.reg as Wine writes it
// and comes back unchanged, through the command and the program's own read; values Wine wrote are
// shown as they are; a byte that isn't UTF-8 is kept as that byte.
#include "fixtures/prefixfixture.h"
#include "registry/register.h"

#include <QProcess>
#include <QtTest>

namespace {

// Output is kept as bytes, not as QString: decoding would replace a byte that isn't UTF-8, which
// one of the tests looks for.
struct Run {
    int exitCode = -1;
    QByteArray out, err;
};

// Runs svreg through the shell, so an argument can hold any bytes ($'\351').
Run svreg(const QByteArray& arguments) {
    QProcess p;
    // The shell has to be bash for the $'...' form. The caller's text is parsed by it, so every
    // argument with blanks or backslashes needs its own quotes.
    p.start(QStringLiteral("/bin/bash"),
            {QStringLiteral("-c"), QString::fromLatin1(SVRAIL_PROGRAM_DIR "/svreg ") + QString::fromUtf8(arguments)});
    Run r;
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The single quotes are for the shell: they keep the blanks together and the backslashes as they
// are.
const QByteArray kKey = "'HKLM\\SOFTWARE\\Id\\Quake III Arena'";
const QByteArray kDone = "The operation completed successfully.\n";

}  // namespace

// Follows text through three forms: UTF-8 on the command line, escapes in system.reg, and UTF-8
// again in the output. Checking the file in the middle catches a wrong encoding that the command
// would undo on its own way back.
class SvregUnicodeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<PrefixFixture> m_prefix;

private slots:
    void init() {
        m_prefix = std::make_unique<PrefixFixture>();
        QVERIFY(m_prefix->isValid());
    }
    void cleanup() { m_prefix.reset(); }

    void aGameFolderInAnyScriptGoesThereAndBack_data() {
        QTest::addColumn<QByteArray>("folder");  // UTF-8, as the shell passes it
        QTest::addColumn<QByteArray>("line");    // in system.reg, as Wine writes it
        // A letter outside ASCII is written as \x and its UTF-16 number in hex, without leading
        // zeros. The first letter here is U+0414, the bytes d0 94 in UTF-8, and becomes \x414.
        QTest::newRow("Cyrillic") << QByteArray(
                                         "Z:\\home\\\xd0\x94\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9\\quake3")
                                  << QByteArray(
                                         "\"INSTALLPATH\"=\"Z:\\\\home\\\\\\x414\\x43c\\x438\\x442\\x440\\x438\\x439"
                                         "\\\\quake3\"");
        QTest::newRow("Greek") << QByteArray("Z:\\home\\\xce\x95\xce\xbb\xce\xad\xce\xbd\xce\xb7")
                               << QByteArray("\"INSTALLPATH\"=\"Z:\\\\home\\\\\\x395\\x3bb\\x3ad\\x3bd\\x3b7\"");
        // The second character is U+7530 and the letter a after it is a hex digit too. The escape
        // ends after four digits, so \x7530a1 reads as that character and then a1. The literal for
        // the folder is split because C++ would otherwise draw a1 into the byte escape.
        QTest::newRow("CJK, with a hex digit after an escape")
            << QByteArray(
                   "Z:\\\xe5\xb1\xb1\xe7\x94\xb0"
                   "a1")
            << QByteArray("\"INSTALLPATH\"=\"Z:\\\\\\x5c71\\x7530a1\"");
        QTest::newRow("accents") << QByteArray("C:\\Jeux \xc3\xa9t\xc3\xa9\\Quake \xc3\x9c")
                                 << QByteArray("\"INSTALLPATH\"=\"C:\\\\Jeux \\xe9t\\xe9\\\\Quake \\xdc\"");
        // U+1F600 doesn't fit in 16 bits and is stored as two surrogates. Less 0x10000 it is
        // 0xF600; the upper ten bits, 0x3D, give d83d and the lower ten, 0x200, give de00.
        QTest::newRow("a character outside the BMP")
            << QByteArray("Z:\\\xf0\x9f\x98\x80") << QByteArray("\"INSTALLPATH\"=\"Z:\\\\\\xd83d\\xde00\"");
    }
    void aGameFolderInAnyScriptGoesThereAndBack() {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, line);
        // The folder stands between single quotes, so a new row must not contain an apostrophe.
        Run r = svreg("add " + kKey + " /v INSTALLPATH /d '" + folder + "'");
        QVERIFY2(r.exitCode == 0 && r.out == kDone && r.err.isEmpty(), r.err.constData());
        const QByteArray file = files::read(m_prefix->systemReg());
        QVERIFY2(file.contains("\n" + line + "\n"), file.constData());
        QCOMPARE(Register::ReadRegString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Id\\Quake III Arena", "INSTALLPATH"),
                 QVariant(QString::fromUtf8(folder)));
        r = svreg("query " + kKey + " /v INSTALLPATH");
        QCOMPARE(r.out, "\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Id\\Quake III Arena\n    INSTALLPATH    REG_SZ    " + folder +
                            "\n\n");
    }

    void valuesWineWroteAreShownAsTheyAre() {
        // Copied into the prefix, so the tests never touch the sample in the source tree.
        QVERIFY(files::write(m_prefix->systemReg(),
                             files::read(SVRAIL_SOURCE_DIR "/tests/fixtures/registry/wine-unicode/system.reg")));
        Run r = svreg(kKey + " /v INSTALLPATH");  // no operation: refused
        QCOMPARE(r.exitCode, 1);
        r = svreg("query " + kKey + " /v INSTALLPATH");
        QCOMPARE(r.out,
                 QByteArray("\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Id\\Quake III Arena\n    INSTALLPATH    REG_SZ    "
                            "Z:\\home\\\xd0\x94\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9\\\xce\x95\xce\xbb"
                            "\xce\xad\xce\xbd\xce\xb7\\\xe5\xb1\xb1\xe7\x94\xb0\\J\xc3\xa9 quake3\n\n"));
        // Here the value's name is outside ASCII as well, so both the lookup by name and the
        // printed name are tested.
        r = svreg("query 'HKLM\\Software\\Svrail\\Fixture' /v \xd0\x9a\xd0\xbb\xd1\x8e\xd1\x87");
        QVERIFY2(r.out.contains("    \xd0\x9a\xd0\xbb\xd1\x8e\xd1\x87    REG_SZ    "
                                "\xd0\xb7\xd0\xbd\xd0\xb0\xd1\x87\xd0\xb5\xd0\xbd\xd0\xb8\xd0\xb5\n"),
                 r.out.constData());
    }

    void aByteThatIsNotUtf8IsKeptAsThatByte() {
        // After C++ has read the literal, bash gets $'C:\\caf\351' and turns it into C:\caf and
        // the byte 0xE9. Only ASCII passes through QString on the way. In UTF-8 that byte opens a
        // sequence of three, so alone it is not valid.
        Run r = svreg("add " + kKey + " /v INSTALLPATH /d $'C:\\\\caf\\351'");
        QVERIFY2(r.exitCode == 0 && r.out == kDone, r.err.constData());
        r = svreg("query " + kKey + " /v INSTALLPATH");
        // The same single byte must come back, neither a replacement character nor the two-byte
        // UTF-8 form of é.
        QVERIFY2(r.out.contains("    INSTALLPATH    REG_SZ    C:\\caf\xe9\n"), r.out.constData());
    }
};

QTEST_GUILESS_MAIN(SvregUnicodeTest)
#include "tst_svreg_unicode.moc"
