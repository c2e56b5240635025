// Wine's registry text format on strings: what parses back to the same bytes, how values and their
// escapes read and are written, and edits that keep every line they don't change byte for byte.
#include "platform/system/regtext.h"

#include <QtTest>

namespace {

// UTF-16LE, as string data is held, made here rather than by the code under test.
QByteArray utf16(QStringView text, bool withZero = true) {
    // size() counts UTF-16 units, hence two bytes for each; a character outside the BMP takes
    // four. The units are copied as they lie in memory, which is little-endian on x86.
    QByteArray out(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // Leaving the zero out gives string data without a terminator, which the quoted form can't
    // express.
    if (withZero) out.append(2, '\0');
    return out;
}

QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(SVRAIL_SOURCE_DIR "/tests/fixtures/registry/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small hive with what an edit must keep: a header with a Windows line end, blanks after a value,
// a comment and a line that is no value inside a key, a name held twice, wrapped hex, and no line
// end after the last line. A exists only through its sub key A\B.
const QByteArray kBase =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\Machine\n"
    "\n"
    "[A\\\\B] 1700000000\r\n"
    "#time=1da0f2e8b3c4d50\n"
    "\"Keep\"=\"  spaced  \"   \n"
    ";; a comment\n"
    "\"Old\"=dword:00000001\n"
    "garbage \x01\xff line\n"
    "\"Dup\"=\"1\"\n"
    "\"dup\"=\"2\"\n"
    "\n"
    "[A\\\\B\\\\C] 1700000000\n"
    "\"Wrapped\"=hex:01,02,\\\n"
    "  03\n"
    "\n"
    "[Z] 1700000000\n"
    "\"Last\"=\"no line end after it\"";

// QByteArray::replace changes every occurrence, so `from` must be unique in kBase. "[A\\\\B] "
// with its bracket and blank matches the header of A\B but not that of A\B\C. Text that isn't
// found leaves kBase as it is.
QByteArray replaced(const QByteArray& from, const QByteArray& to) { return QByteArray(kBase).replace(from, to); }

}  // namespace

// (Raw string literals holding \" are spelt out in full below: moc misreads them.)
class RegTextTest : public QObject {
    Q_OBJECT

private slots:
    void serialisingAParsedTextGivesItsBytesBack_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray noise;
        // Since 251 is prime and doesn't divide 7919, the bytes run through all of 0 to 250 before
        // repeating. That covers zeros, both line end characters, quotes and backslashes, and the
        // sequence is the same on every run.
        for (int i = 0; i < 4096; ++i) noise += char((i * 7919 + 13) % 251);
        QTest::newRow("a machine hive as Wine writes it") << fixture("win64/system.reg");
        QTest::newRow("a user hive as Wine writes it") << fixture("user.reg");
        QTest::newRow("a hive with odd lines and no line end at the end") << kBase;
        QTest::newRow("Windows line ends") << QByteArray("WINE REGISTRY Version 2\r\n\r\n[K] 1\r\n\"a\"=\"b\"\r\n");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("one line end") << QByteArray("\n");
        QTest::newRow("blank lines at the end") << QByteArray("[K] 1\n\n\n");
        QTest::newRow("wrapped hex cut off at the end") << QByteArray("[K] 1\n\"a\"=hex:01,\\\n");
        // The header has no closing bracket, the first \x has no digit after it, and the text
        // stops right after a backslash. None of this may be repaired or read past its end.
        QTest::newRow("a broken header and escapes that end too soon")
            << QByteArray("[a\\\\b 1\n\"x\"=\"\\x\"\n\"y\"=\"\\");
        QTest::newRow("bytes that are no text") << noise;
    }
    void serialisingAParsedTextGivesItsBytesBack() {
        QFETCH(QByteArray, bytes);
        const regtext::Doc doc = regtext::parse(bytes);
        QCOMPARE(regtext::serialize(doc), bytes);
        // Equal bytes alone wouldn't show that the items are the same, so the documents are
        // compared as well.
        QVERIFY(regtext::parse(regtext::serialize(doc)) == doc);
    }

    void readValue_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isValue");
        QTest::addColumn<uint>("type");
        QTest::addColumn<QByteArray>("data");
        // Rows made here must parse as a value; those made by `bad` further down must stay a plain
        // line.
        auto row = [](const char* what, const QByteArray& line, const QString& name, uint type,
                      const QByteArray& data) { QTest::newRow(what) << line << name << true << type << data; };
        row("a plain string", R"("a"="b c")", "a", REG_SZ, utf16(u"b c"));
        row("escaped quotes and backslashes", "\"a\"=\"say \\\"hi\\\" C:\\\\x\"", "a", REG_SZ,
            utf16(uR"(say "hi" C:\x)"));
        row("C escapes", R"("a"="\a\b\e\f\n\r\t\v")", "a", REG_SZ, utf16(u"\a\b\x1b\f\n\r\t\v"));
        // \033 is the escape character (27), and the 4 after it is text.
        row("an octal escape takes at most three digits", R"("a"="\0334")", "a", REG_SZ,
            utf16(u"\x1b"
                  u"4"));
        row("a \\x escape takes at most four hex digits", R"("a"="\x20ac5")", "a", REG_SZ, utf16(u"\u20ac5"));
        row("a short \\x escape ends at a non-hex character", R"("a"="\xe9t")", "a", REG_SZ, utf16(u"\u00e9t"));
        row("an escaped name", "\"M\\xfcller \\\"x\\\"\"=\"\"", QString::fromUtf8("M\xc3\xbcller \"x\""), REG_SZ,
            utf16(u""));
        // The default value has no quoted name in the file; it is looked up by the empty name.
        row("the default value", R"(@="jpegfile")", "", REG_SZ, utf16(u"jpegfile"));
        row("blanks around the equals sign", R"("a" = "b")", "a", REG_SZ, utf16(u"b"));
        row("an expandable string", R"("a"=str(2):"%x%")", "a", REG_EXPAND_SZ, utf16(u"%x%"));
        // 0x132 is stored as the bytes 32 01 00 00.
        row("a dword, least significant byte first", R"("a"=dword:00000132)", "a", REG_DWORD,
            QByteArray("\x32\x01\0\0", 4));
        row("binary data", R"("a"=hex:00,ff,10)", "a", REG_BINARY, QByteArray("\x00\xff\x10", 3));
        row("no binary data", R"("a"=hex:)", "a", REG_BINARY, QByteArray());
        // The number in brackets is the type, here 7 for REG_MULTI_SZ. The bytes are taken as they
        // are: 41 00 is "A", then come two zero units.
        row("hex data of another type", R"("a"=hex(7):41,00,00,00,00,00)", "a", REG_MULTI_SZ,
            QByteArray("A\0\0\0\0\0", 6));
        // The backslash, the line end and the blanks before 03 belong to one value, so the test
        // expects both lines in a single item.
        row("hex data wrapped over lines", "\"a\"=hex:01,02,\\\n  03,04", "a", REG_BINARY, QByteArray("\1\2\3\4", 4));
        // The carriage return stays in the item's raw text, for writing it back, but is no part of
        // the data.
        row("a Windows line end", "\"a\"=\"b\"\r", "a", REG_SZ, utf16(u"b"));
        row("UTF-8 in a string", "\"a\"=\"\xc3\xa9t\xc3\xa9\"", "a", REG_SZ, utf16(u"\u00e9t\u00e9"));
        auto bad = [](const char* what, const QByteArray& line) {
            // The type and data are fillers: the test returns before comparing them when the line
            // is no value.
            QTest::newRow(what) << line << "a" << false << 0u << QByteArray();
        };
        bad("a string with no closing quote", "\"a\"=\"open");
        bad("a dword of nine digits", R"("a"=dword:123456789)");
        bad("a dword that is no number", R"("a"=dword:xyz)");
        bad("a hex byte of three digits", R"("a"=hex:001)");
        bad("an unknown data form", R"("a"=qword:1)");
        bad("no equals sign", R"("a" "b")");
    }
    void readValue() {
        QFETCH(QByteArray, line);
        QFETCH(QString, name);
        QFETCH(bool, isValue);
        QFETCH(uint, type);
        QFETCH(QByteArray, data);
        const regtext::Doc doc = regtext::parse("[K] 1\n" + line + "\n");
        // One item is the header, the other the line under test, however many lines it wraps over;
        // the last line end adds none.
        QCOMPARE(doc.size(), 2);
        // Holds for damaged lines too: a line that can't be read as a value still keeps its bytes.
        QCOMPARE(doc.item(1).raw, line);
        QCOMPARE(doc.kind(1) == regtext::Kind::Value, isValue);
        // The key is asked for as "k" while the header says "K", so this also relies on lookup
        // without regard to case.
        const auto found = regtext::findValue(doc, {"k"}, name);
        QCOMPARE(found.has_value(), isValue);
        if (!isValue) return;
        const regtext::Value v = doc.value(*found);
        QCOMPARE(v.name, name);
        QCOMPARE(v.type, DWORD(type));
        // As spaced hex, a failure shows the bytes that differ, zeros included.
        QCOMPARE(v.data.toHex(' '), data.toHex(' '));
    }

    // Each value is written as Wine writes it, and reads back as it was.
    void writeValue_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("quotes and backslashes get a backslash")
            << R"(say "hi")" << REG_SZ << utf16(uR"(C:\a "b")")
            << QByteArray("\"say \\\"hi\\\"\"=\"C:\\\\a \\\"b\\\"\"");
        // The u umlaut is followed by another escape and stays \xfc, while the sharp s before "e"
        // becomes \x00df, as "e" would otherwise be read as a third digit. In the data, the same
        // accent is padded before "a" but not before "z".
        QTest::newRow("characters above ASCII are \\x escapes, four digits before a hex digit")
            << QString::fromUtf8(
                   "Gr\xc3\xbc\xc3\x9f"
                   "e")
            << REG_SZ << utf16(u"\u00e9a\u00e9z\u20ac") << QByteArray(R"("Gr\xfc\x00dfe"="\x00e9a\xe9z\x20ac")");
        // Character 1 is \1 before "x" but \001 before "7", since \17 would be a single character.
        QTest::newRow("control characters are C escapes, or octal, three digits before a digit")
            << "c" << REG_SZ
            << utf16(
                   u"\t\n\x01x\x01"
                   u"7")
            << QByteArray(R"("c"="\t\n\1x\0017")");
        QTest::newRow("the default value is @") << "" << REG_SZ << utf16(u"x") << QByteArray(R"(@="x")");
        QTest::newRow("an empty string") << "e" << REG_SZ << utf16(u"") << QByteArray(R"("e"="")");
        QTest::newRow("an expandable string is str(2)")
            << "p" << REG_EXPAND_SZ << utf16(u"%SystemRoot%") << QByteArray(R"("p"=str(2):"%SystemRoot%")");
        // Reading a quoted string adds a terminating zero, so the quoted form would turn these 4
        // bytes into 6. The hex form keeps the exact length.
        QTest::newRow("a string without its zero is hex(1)")
            << "n" << REG_SZ << utf16(u"AB", false) << QByteArray(R"("n"=hex(1):41,00,42,00)");
        QTest::newRow("a string with a zero inside is hex(1)")
            << "z" << REG_SZ << QByteArray("A\0\0\0B\0\0\0", 8) << QByteArray(R"("z"=hex(1):41,00,00,00,42,00,00,00)");
        // The 6 bytes are "A" and two zero units. The first zero is written as \0; the second is
        // implied by the closing quote.
        QTest::newRow("a multi-string is str(7) with its inner zeros, as Wine writes it")
            << "m" << REG_MULTI_SZ << QByteArray("A\0\0\0\0\0", 6) << QByteArray(R"("m"=str(7):"A\0")");
        QTest::newRow("a dword is eight hex digits")
            << "d" << REG_DWORD << QByteArray("\x34\x12\0\0", 4) << QByteArray(R"("d"=dword:00001234)");
        // The dword form reads back as four bytes, so two bytes need the hex form to keep their
        // size.
        QTest::newRow("a dword of another size is hex(4)")
            << "d" << REG_DWORD << QByteArray("\x34\x12", 2) << QByteArray(R"("d"=hex(4):34,12)");
        QTest::newRow("no binary data") << "b" << REG_BINARY << QByteArray() << QByteArray(R"("b"=hex:)");
        // The start "Blob"=hex: takes 11 characters and each byte two digits and a comma. The 22nd
        // byte ends at 11 + 22 * 3 - 1 = 76; its comma and the backslash follow, and the other 8
        // bytes go on the next line after two blanks.
        QTest::newRow("long binary data is wrapped after 76 characters")
            << "Blob" << REG_BINARY << QByteArray(30, '\x5a')
            << QByteArray(R"("Blob"=hex:5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,\)"
                          "\n  5a,5a,5a,5a,5a,5a,5a,5a");
    }
    void writeValue() {
        QFETCH(QString, name);
        QFETCH(uint, type);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, line);
        regtext::Doc doc = regtext::parse("[K] 1\n");
        // No time is passed, and the header must stay "[K] 1" as the value goes into its section.
        regtext::setValue(doc, {"K"}, regtext::Value{name, DWORD(type), data});
        const QByteArray text = regtext::serialize(doc);
        QCOMPARE(text, "[K] 1\n" + line + "\n");
        const regtext::Doc again = regtext::parse(text);
        // The edited document must equal the one parsed from its text, so later edits behave the
        // same whether or not the file was read again in between.
        QVERIFY(again == doc);
        const auto found = regtext::findValue(again, {"K"}, name);
        QVERIFY(found);
        QCOMPARE(again.value(*found).data.toHex(' '), data.toHex(' '));
    }

    // The first word of "edit" picks the operation and the rest is its argument: a value name for
    // "set", a key for "add", a value name or key path for "remove".
    void anEditKeepsEveryLineItDoesNotChange_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("a changed value replaces only its own line")
            << "set Old" << replaced("\"Old\"=dword:00000001\n", "\"Old\"=dword:00000002\n");
        // The new line goes after the last value and before the blank line that separates the
        // sections.
        QTest::newRow("a new value goes after the last line of its key's first section")
            << "set New" << replaced("\"dup\"=\"2\"\n", "\"dup\"=\"2\"\n\"New\"=dword:00000002\n");
        // The new section takes its place before the sub key's header, with a blank line between
        // them. Its #time is the header's time in steps of 100 ns since 1601: (1700000999 +
        // 11644473600) * 10^7 is 0x1da174a19e04d80.
        QTest::newRow("a value of a key known only through its sub key comes with a header")
            << "set A"
            << replaced("[A\\\\B] ", "[A] 1700000999\n#time=1da174a19e04d80\n\"A\"=dword:00000002\n\n[A\\\\B] ");
        QTest::newRow("a new key goes in its sorted place, before a blank line")
            << "add M" << replaced("[Z] ", "[M] 1700000999\n#time=1da174a19e04d80\n\n[Z] ");
        // kBase has no line end after its last line, so one is added there, then the blank line,
        // and the new last line again ends without one.
        QTest::newRow("a new key at the end comes after a blank line, and the end stays as it was")
            << "add ZZ" << kBase + "\n\n[ZZ] 1700000999\n#time=1da174a19e04d80";
        // Names are matched without regard to case, so asking for DUP removes both "Dup" and
        // "dup"; leaving the second would bring an old value back into view.
        QTest::newRow("deleting a value held twice removes both lines")
            << "remove Dup" << replaced("\"Dup\"=\"1\"\n\"dup\"=\"2\"\n", "");
        // The blank line goes with the section and so does the wrapped second line of its value.
        // The blank line before the section stays and now separates A\B from Z.
        QTest::newRow("deleting a key removes its lines up to the next header")
            << "remove A\\B\\C" << replaced("[A\\\\B\\\\C] 1700000000\n\"Wrapped\"=hex:01,02,\\\n  03\n\n", "");
    }
    void anEditKeepsEveryLineItDoesNotChange() {
        QFETCH(QString, edit);
        QFETCH(QByteArray, expected);
        const regtext::Doc original = regtext::parse(kBase);
        regtext::Doc doc = original;  // the registry edits copies of documents others may be reading
        // mid(4) cuts off "set " or "add ". The value isn't used by the "remove" edits.
        const regtext::Value two{edit.mid(4), REG_DWORD, QByteArray("\2\0\0\0", 4)};
        // Must come before the test for "set ", which "set A" also matches: that branch writes to
        // A\B, not to A.
        if (edit == "set A")
            regtext::setValue(doc, {"A"}, two, 1700000999);
        else if (edit.startsWith("set "))
            regtext::setValue(doc, {"a", "b"}, two, 1700000999);
        else if (edit.startsWith("add "))
            regtext::addKey(doc, {edit.mid(4)}, 1700000999);
        else if (edit == "remove Dup")
            QVERIFY(regtext::removeValue(doc, {"A", "B"}, "DUP"));
        else
            regtext::removeKey(doc, regtext::components(edit.mid(7)));
        QCOMPARE(regtext::serialize(doc), expected);
        QVERIFY(regtext::parse(expected) == doc);  // what a later read sees is what the edit made
        // The copy was edited, so the document it was made from must still give the old text.
        QCOMPARE(regtext::serialize(original), kBase);
    }

    // A line that begins a value and ends in a backslash (a damaged one, or wrapped hex cut short) is
    // joined with the next line when the file is read. Found by the fuzzer: an edit that put its own
    // line right after such a line had it swallowed on the next read, and a removal that left such a
    // line last lost the blank line it had taken in (and with it the value it made).
    void anEditNextToALineEndingInABackslashReadsBackAsMade_data() {
        QTest::addColumn<QByteArray>("hive");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("readsBack");  // a value of K the file must still hold
        // Here the usual place, after the section's last line, would put the new value behind the
        // backslash. It goes one line earlier, although 0g is no hex byte and the line holds no
        // readable value.
        QTest::newRow("a new value goes before such a line that ends its key's section")
            << QByteArray("[K] 1\n\"bad\"=hex:0g,\\\n[L] 2\n") << "set New"
            << QByteArray("[K] 1\n\"New\"=dword:00000002\n\"bad\"=hex:0g,\\\n[L] 2\n") << "New";
        QTest::newRow("a new value goes before such a line at the end of the file")
            << QByteArray("[K] 1\n\"a\"=\"1\"\n\"bad\"=hex:01,\\") << "set New"
            << QByteArray("[K] 1\n\"a\"=\"1\"\n\"New\"=dword:00000002\n\"bad\"=hex:01,\\") << "New";
        // The line still gets the line end it lacked, but the header follows directly, unlike in a
        // hive whose last line is an ordinary one.
        QTest::newRow("a new key after such a line comes without the blank line it would take in")
            << QByteArray("[K] 1\n\"bad\"=hex:01,\\") << "add ZZ"
            << QByteArray("[K] 1\n\"bad\"=hex:01,\\\n[ZZ] 1700000999\n#time=1da174a19e04d80") << "";
        // The byte order mark stands before the opening quote. The line must still be recognised
        // as one that begins a value, or the blank line would be added and taken in.
        QTest::newRow("a new key after such a line that begins with a byte order mark")
            << QByteArray("[K] 1\n\xef\xbb\xbf\"bad\"=hex:01,\\") << "add ZZ"
            << QByteArray("[K] 1\n\xef\xbb\xbf\"bad\"=hex:01,\\\n[ZZ] 1700000999\n#time=1da174a19e04d80") << "";
        // The empty line belongs to "a" and not to the gap before L, so it isn't dropped to
        // restore the missing line end at the end of the file.
        QTest::newRow("removing the last key keeps the blank line such a line took in")
            << QByteArray("[K] 1\n\"a\"=hex:01,02\\\n\n[L] 2\n\"x\"=\"y\"") << "remove key L"
            << QByteArray("[K] 1\n\"a\"=hex:01,02\\\n\n") << "a";
        QTest::newRow("removing the last value keeps the blank line such a line took in")
            << QByteArray("[K] 1\n\"a\"=hex:01,02\\\n\n\"b\"=\"2\"") << "remove value b"
            << QByteArray("[K] 1\n\"a\"=hex:01,02\\\n\n") << "a";
    }
    void anEditNextToALineEndingInABackslashReadsBackAsMade() {
        QFETCH(QByteArray, hive);
        QFETCH(QString, edit);
        QFETCH(QByteArray, expected);
        QFETCH(QString, readsBack);
        regtext::Doc doc = regtext::parse(hive);
        if (edit == "set New")
            regtext::setValue(doc, {"K"}, {"New", REG_DWORD, QByteArray("\2\0\0\0", 4)}, 1700000999);
        else if (edit == "add ZZ")
            regtext::addKey(doc, {"ZZ"}, 1700000999);
        else if (edit == "remove key L")
            regtext::removeKey(doc, {"L"});
        else
            QVERIFY(regtext::removeValue(doc, {"K"}, "b"));
        QCOMPARE(regtext::serialize(doc), expected);
        const regtext::Doc again = regtext::parse(expected);
        // This is what notices a swallowed line: the text may look right and still read back as
        // different items.
        QVERIFY(again == doc);
        // The rows that add a key leave the name empty, as they have no value to look for.
        if (!readsBack.isEmpty()) QVERIFY(regtext::findValue(again, {"K"}, readsBack).has_value());
    }

    // Keys are found through hashes of their names, folded as sameName folds them; a name equal
    // without regard to case must be found whatever its letters, and one that only looks alike not.
    void namesAreFoundWithoutRegardToCase_data() {
        QTest::addColumn<QByteArray>("name");  // as the file holds it, in a header and as a value's name
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        QTest::newRow("ASCII") << QByteArray("Quake III") << "qUAKE iii" << true;
        QTest::newRow("Greek, as Wine escapes it") << QByteArray("\\x39a\\x3bb\\x3b5\\x3b9\\x3b4\\x3af")
                                                 << QString::fromUtf8("\xce\xba\xce\xbb\xce\xb5\xce\xb9\xce\xb4\xce\xaf") << true;
        // Both fold to the ordinary small sigma, so comparing only capital with small letters one
        // to one would miss the final form.
        QTest::newRow("a final sigma and a capital sigma") << QByteArray("\\x3a3") << QString::fromUtf8("\xcf\x82") << true;
        QTest::newRow("the Kelvin sign and a k") << QByteArray("\\x212a") << "k" << true;
        QTest::newRow("UTF-8 in the file") << QByteArray("Caf\xc3\xa9") << QString::fromUtf8("CAF\xc3\x89") << true;
        // The file holds U+10400 and the name asked for is U+10428, its small letter, whose
        // surrogates are d801 dc28. Surrogates have no case of their own, so each pair has to be
        // folded as one character.
        QTest::newRow("a letter beyond the BMP, as its two surrogates")
            << QByteArray("\\xd801\\xdc00") << QString::fromUtf8("\xf0\x90\x90\xa8") << true;
        // Folding must stay one character to one: the full Unicode folding would turn the sharp s
        // into "ss" and make these two names equal.
        QTest::newRow("a sharp s is not two letters s") << QByteArray("Stra\\xdf") << "STRASS" << false;
        QTest::newRow("a dotless i is not an i") << QByteArray("\\x131") << "I" << false;
    }
    void namesAreFoundWithoutRegardToCase() {
        QFETCH(QByteArray, name);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        // The sub key comes first, so the key is known through it before its own header appears.
        // Both sections hold a value of the same name, "v" in the sub key and "w" in the key
        // itself.
        const regtext::Doc doc =
            regtext::parse("[Software\\\\" + name + "\\\\Sub] 1\n\"" + name + "\"=\"v\"\n[Software\\\\" + name + "] 1\n\"" + name + "\"=\"w\"\n");
        QCOMPARE(regtext::keyExists(doc, {"SOFTWARE", asked}), found);
        QCOMPARE(regtext::keyExists(doc, {"software", asked, "SUB"}), found);
        const auto value = regtext::findValue(doc, {"Software", asked}, asked);
        QCOMPARE(value.has_value(), found);
        // "w" shows that the value came from the key asked for and not from its sub key, which
        // stands earlier in the file.
        if (found) QCOMPARE(doc.value(*value).data, QByteArray("w\0\0\0", 4));
        QCOMPARE(regtext::subKeys(doc, {"Software", asked}), found ? QStringList{"Sub"} : QStringList{});
        QCOMPARE(regtext::subKeys(doc, {"Software"}).size(), 1);  // the two headers name one key
    }

    void queries() {
        const regtext::Doc doc = regtext::parse(kBase);
        // The empty path is the root of the hive, which exists without a header.
        QVERIFY(regtext::keyExists(doc, {}));
        QVERIFY(regtext::keyExists(doc, {"a"}));
        QVERIFY(regtext::keyExists(doc, {"A", "B", "c"}));
        QVERIFY(!regtext::keyExists(doc, {"A", "C"}));
        // A is listed once, although two headers lie below it and none names it alone.
        QCOMPARE(regtext::subKeys(doc, {}), (QStringList{"A", "Z"}));
        QCOMPARE(regtext::subKeys(doc, {"a", "b"}), QStringList{"C"});
        QStringList names;
        for (qsizetype i : regtext::valueItems(doc, {"A", "B"})) names << doc.value(i).name;
        // Values come in file order and a name held twice is listed twice, while the time, the
        // comment and the garbage line are passed over.
        QCOMPARE(names, (QStringList{"Keep", "Old", "Dup", "dup"}));
        regtext::Doc copy = doc;
        QVERIFY(!regtext::removeValue(copy, {"A", "B"}, "Missing"));
        // A removal that finds nothing returns false and must leave the document equal to what it
        // was.
        QVERIFY(copy == doc);
        QCOMPARE(regtext::parse(fixture("win64/system.reg")).win64(), true);
        QCOMPARE(regtext::parse(fixture("user.reg")).sid(), QString("S-1-5-21-0-0-0-1000"));
    }
};

QTEST_GUILESS_MAIN(RegTextTest)
#include "tst_regtext.moc"
