// Text outside ASCII in the registry files, against Wine's own output (tests/fixtures/registry/
// wine-unicode, written by `wine reg add`): every value Wine wrote reads back unchanged, as UTF-8, and
// the same text written here gives Wine's line byte for byte.
#include "fixtures/registryprefix.h"
#include "platform/system/registry.h"

#include <QtTest>

namespace {

// The build must define SVRAIL_SOURCE_DIR as a string literal, because the compiler joins it to
// the rest of the path. The tests only read this file: one copies its bytes into its prefix, the
// other looks up lines in it.
const QString kFixture = QStringLiteral(SVRAIL_SOURCE_DIR "/tests/fixtures/registry/wine-unicode/system.reg");
// The hive the write test starts from: a header with no keys, so a line found there later was put
// there by the registry functions.
const QByteArray kHeader = "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n#arch=win64\n";

// The value's type and bytes through the 8-bit functions; type REG_NONE when it can't be read.
std::pair<DWORD, QByteArray> read(const char* subKey, const char* name) {
    HKEY key = nullptr;
    // A key that can't be opened returns here, before there is a handle to close.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {REG_NONE, {}};
    DWORD type = REG_NONE, size = 0;
    QByteArray data;
    // The first call passes no buffer and only asks for the size; the second fills a buffer of
    // that size. The size is in bytes and counts the terminating zero of a string.
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        data.resize(size);
        // The buffer already has its full size when this call fails, so the type is reset to mark
        // the bytes as not read.
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
            type = REG_NONE;
    }
    RegCloseKey(key);
    return {type, data};
}

}  // namespace

// Qt Test runs init() and cleanup() around each data row, so each row has a prefix of its own and
// can't find a value that an earlier row wrote.
class RegistryWineTest : public QObject {
    Q_OBJECT
    std::unique_ptr<RegistryPrefix> m_prefix;

private slots:
    void init() {
        m_prefix = std::make_unique<RegistryPrefix>(RegistryPrefix::Empty);
        QVERIFY(m_prefix->isValid());
    }
    // Runs after a failed row too, so its prefix doesn't outlive it.
    void cleanup() { m_prefix.reset(); }

    // The rows serve both directions, and the read test leaves the "line" column unused. The data
    // is built with an explicit length because a QByteArray made from a bare literal stops at the
    // first zero, which would drop the terminator and all but the first part of a multi-string.
    void valuesWrittenByWineReadBackUnchanged_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<uint>("type");
        QTest::addColumn<QByteArray>("data");  // UTF-8, with the terminating zero
        QTest::addColumn<QByteArray>("line");  // as Wine wrote it
        const QByteArray fixture = "Software\\Svrail\\Fixture";
        QTest::newRow("the game folder in Cyrillic, Greek, CJK and with an accent")
            << QByteArray("Software\\Id\\Quake III Arena") << QByteArray("INSTALLPATH") << uint(REG_SZ)
            << QByteArray(
                   "Z:\\home\\\xd0\x94\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9\\\xce\x95\xce\xbb\xce\xad"
                   "\xce\xbd\xce\xb7\\\xe5\xb1\xb1\xe7\x94\xb0\\J\xc3\xa9 quake3\0",
                   52)
            << QByteArray(
                   "\"INSTALLPATH\"=\"Z:\\\\home\\\\\\x414\\x43c\\x438\\x442\\x440\\x438\\x439\\\\\\x395\\x3bb"
                   "\\x3ad\\x3bd\\x3b7\\\\\\x5c71\\x7530\\\\J\\xe9 quake3\"");
        QTest::newRow("accents below 256 take two hex digits")
            << fixture << QByteArray("Accents") << uint(REG_SZ)
            << QByteArray("Z:\\home\\Jos\xc3\xa9 M\xc3\xbcller\\Jeux \xc3\xb1 \xc3\xa9\0", 33)
            << QByteArray("\"Accents\"=\"Z:\\\\home\\\\Jos\\xe9 M\\xfcller\\\\Jeux \\xf1 \\xe9\"");
        QTest::newRow("CJK") << fixture << QByteArray("CJK") << uint(REG_SZ)
                             << QByteArray("Z:\\home\\\xe5\xb1\xb1\xe7\x94\xb0\\\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0\0",
                                           25)
                             << QByteArray("\"CJK\"=\"Z:\\\\home\\\\\\x5c71\\x7530\\\\\\x30b2\\x30fc\\x30e0\"");
        // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give d83d and its lower ten,
        // 0x200, give de00. In UTF-8 the same character is four bytes.
        QTest::newRow("a character outside the BMP is its two surrogates")
            << fixture << QByteArray("Emoji") << uint(REG_SZ) << QByteArray("Z:\\home\\\xf0\x9f\x98\x80 game\0", 18)
            << QByteArray("\"Emoji\"=\"Z:\\\\home\\\\\\xd83d\\xde00 game\"");
        // An escape takes up to four hex digits, so \x414 followed by "a0" would read as \x414a
        // and "0"; padded to \x0414 it ends where it should. The C++ literals are split for a like
        // reason: there \x takes in every hex digit that follows.
        QTest::newRow("an escape before a hex digit takes four digits")
            << fixture << QByteArray("HexFollows") << uint(REG_SZ)
            << QByteArray(
                   "\xd0\x94"
                   "a0 \xc3\xa9"
                   "ab \xd0\x94"
                   "F\0",
                   14)
            << QByteArray("\"HexFollows\"=\"\\x0414a0 \\x00e9ab \\x0414F\"");
        // Character 1 before the digit 7 would read as octal 17 if written \17, so it is padded to
        // \001. The omega is followed by the closing quote and keeps its short form.
        QTest::newRow("an octal escape before a digit takes three digits")
            << fixture << QByteArray("Controls") << uint(REG_SZ)
            << QByteArray(
                   "a\tb\x01"
                   "7 \xce\xa9\0",
                   9)
            << QByteArray("\"Controls\"=\"a\\tb\\0017 \\x3a9\"");
        // U+20AC already fills four digits, so the "b" after it needs no padding.
        QTest::newRow("the euro sign") << fixture << QByteArray("Euro") << uint(REG_SZ)
                                       << QByteArray(
                                              "a\xe2\x82\xac"
                                              "b\0",
                                              6)
                                       << QByteArray("\"Euro\"=\"a\\x20acb\"");
        QTest::newRow("a value name in Cyrillic")
            << fixture << QByteArray("\xd0\x9a\xd0\xbb\xd1\x8e\xd1\x87") << uint(REG_SZ)
            << QByteArray("\xd0\xb7\xd0\xbd\xd0\xb0\xd1\x87\xd0\xb5\xd0\xbd\xd0\xb8\xd0\xb5\0", 17)
            << QByteArray("\"\\x41a\\x43b\\x44e\\x447\"=\"\\x437\\x43d\\x430\\x447\\x435\\x43d\\x438\\x435\"");
        QTest::newRow("an expandable string")
            << fixture << QByteArray("Expand") << uint(REG_EXPAND_SZ)
            << QByteArray("%HOME%\\\xd0\x94\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9\0", 22)
            << QByteArray("\"Expand\"=str(2):\"%HOME%\\\\\\x414\\x43c\\x438\\x442\\x440\\x438\\x439\"");
        // The data ends in two zeros, one for the second string and one for the list. The line
        // shows \0 after each string but not the last zero, which reading has to add again to
        // reach 27 bytes.
        QTest::newRow("a multi-string")
            << fixture << QByteArray("Multi") << uint(REG_MULTI_SZ)
            << QByteArray(
                   "\xd0\x94\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9\0\xce\x95\xce\xbb\xce\xad\xce\xbd"
                   "\xce\xb7\0\0",
                   27)
            << QByteArray(
                   "\"Multi\"=str(7):\"\\x414\\x43c\\x438\\x442\\x440\\x438\\x439\\0\\x395\\x3bb\\x3ad\\x3bd"
                   "\\x3b7\\0\"");
        // The Cyrillic name stands in the key's header, which the "line" column doesn't cover; the
        // write test checks it only by reading the value back through the same key.
        QTest::newRow("a key name in Cyrillic")
            << QByteArray("Software\\Svrail\\\xd0\x9f\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0") << QByteArray("INSTALLPATH")
            << uint(REG_SZ) << QByteArray("x\0", 2) << QByteArray("\"INSTALLPATH\"=\"x\"");
    }

    void valuesWrittenByWineReadBackUnchanged() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, name);
        QFETCH(uint, type);
        QFETCH(QByteArray, data);
        QVERIFY(files::write(m_prefix->systemReg(), files::read(kFixture)));
        const auto [gotType, got] = read(key.constData(), name.constData());
        // The type goes first: a failed read shows up as REG_NONE rather than as a difference in
        // the bytes.
        QCOMPARE(gotType, DWORD(type));
        QCOMPARE(got, data);
    }

    void theSameTextWrittenHereGivesWinesLine_data() { valuesWrittenByWineReadBackUnchanged_data(); }
    void theSameTextWrittenHereGivesWinesLine() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, name);
        QFETCH(uint, type);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, line);
        QVERIFY(files::write(m_prefix->systemReg(), kHeader));
        HKEY handle = nullptr;
        QCOMPARE(RegCreateKeyA(HKEY_LOCAL_MACHINE, key.constData(), &handle), ERROR_SUCCESS);
        // The size passed includes the terminating zero. Without it the string would not be
        // written in its quoted form.
        QCOMPARE(RegSetValueExA(handle, name.constData(), 0, type, reinterpret_cast<const BYTE*>(data.constData()),
                                DWORD(data.size())),
                 ERROR_SUCCESS);
        RegCloseKey(handle);
        // Whole lines are compared, so a line with anything before or after the expected text
        // doesn't match. Headers and times are left out of the comparison, and a failure prints
        // the whole file.
        const QList<QByteArray> written = files::read(m_prefix->systemReg()).split('\n');
        QVERIFY2(written.contains(line), files::read(m_prefix->systemReg()).constData());
        QVERIFY(files::read(kFixture).split('\n').contains(line));  // the row quotes Wine rightly
        const auto [gotType, got] = read(key.constData(), name.constData());
        QCOMPARE(got, data);
    }
};

QTEST_GUILESS_MAIN(RegistryWineTest)
#include "tst_registry_wine.moc"
