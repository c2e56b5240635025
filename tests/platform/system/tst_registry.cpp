// The registry stand-ins over Wine's registry files: result codes, sizes and sentinels as Windows gives
// them; values read from files written as Wine writes them; edits that keep every other line; damaged
// files; atomic, locked writes from several processes, through a hive that is a link, and failing
// half way.
#include "fixtures/registryprefix.h"
#include "platform/system/registry.h"

#include <QRegularExpression>
#include <QtTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The file system calls a write makes, in order, seen through the linker's --wrap (CMakeLists.txt):
// "sync file", "sync folder" and "rename <new name>".
extern "C" {
// With --wrap the linker sends calls of fsync and renameat to the __wrap_ functions and binds the
// __real_ names to the C library's own. Each wrapper has to forward its call, or nothing would be
// synced or renamed at all.
int __real_fsync(int fd);
int __real_renameat(int fromDir, const char* from, int toDir, const char* to);
}
// Shared by the whole process and added to by each wrapped call, so a test that reads it must
// clear it first.
static QStringList g_fileCalls;
// Looks at the descriptor itself to tell a folder from a file; when fstat fails the entry reads
// "sync file". The entry is made before the real call, so a sync that fails is listed too.
extern "C" int __wrap_fsync(int fd) {
    struct stat st;
    g_fileCalls << (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? "sync folder" : "sync file");
    return __real_fsync(fd);
}
extern "C" int __wrap_renameat(int fromDir, const char* from, int toDir, const char* to) {
    // The new name is listed as the caller passed it, relative to toDir, so a bare file name here
    // means the caller renamed through an open folder.
    g_fileCalls << QStringLiteral("rename %1").arg(QString::fromUtf8(to));
    return __real_renameat(fromDir, from, toDir, to);
}

namespace {

// Fills buffers before a call; a byte that still holds it afterwards was not written.
constexpr uchar kSentinel = 0xAA;
// No REG_ type has this number, so finding it after a call shows that the type was left alone.
constexpr DWORD kTypeSentinel = 0xDEADBEEF;

// Test data columns carry handles as plain integers; this turns them back, and also makes handles
// that were never given out.
HKEY root(quintptr n) { return reinterpret_cast<HKEY>(n); }
// A QByteArray column cannot carry a null pointer, because constData() never returns one, so the
// text "(null)" stands for it in the rows. The pointer returned belongs to name and is valid only
// as long as name is.
const char* nameOrNull(const QByteArray& name) { return name == "(null)" ? nullptr : name.constData(); }

// The -1 defaults mark a call that was not reached. When the open fails, rc stays -1 and buffer
// stays empty, so an rc of 2 also tells that the key did open.
struct Query {
    LONG openRc = -1;
    LONG rc = -1;
    DWORD type = kTypeSentinel;
    DWORD size = 0;
    QByteArray buffer;
};

// Opens the key and queries the value into a sentinel-filled buffer of `bufSize` bytes (8 spare).
Query query(HKEY rootKey, const char* subKey, const char* name, DWORD bufSize = 255) {
    Query q;
    HKEY key = nullptr;
    q.openRc = RegOpenKeyExA(rootKey, subKey, 0, KEY_READ, &key);
    if (q.openRc != ERROR_SUCCESS) return q;
    // The query is told of bufSize bytes, but the buffer has 8 more. With bufSize 33 it holds 41
    // bytes, and a write past the limit shows up as a lost sentinel in the last 8.
    q.buffer = QByteArray(int(bufSize) + 8, char(kSentinel));
    q.size = bufSize;
    // q.size goes in as the room available and comes back as the size of the value, so it can
    // exceed bufSize when the buffer was too small.
    q.rc = RegQueryValueExA(key, name, nullptr, &q.type, reinterpret_cast<BYTE*>(q.buffer.data()), &q.size);
    RegCloseKey(key);
    return q;
}

// Creates the key if it is missing, sets one string value and returns the first code that is not
// success. For a missing key this makes two changes to the hive, the key and then the value; for
// an existing key only the value is written.
LONG setString(HKEY rootKey, const char* subKey, const char* name, const QByteArray& text) {
    HKEY key = nullptr;
    LONG rc = RegCreateKeyA(rootKey, subKey, &key);
    if (rc != ERROR_SUCCESS) return rc;
    // The extra byte is the zero that QByteArray keeps after its data, so the stored string
    // includes its terminator.
    rc = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.constData()), DWORD(text.size() + 1));
    RegCloseKey(key);
    return rc;
}

// The lines that differ between two versions of a file, after their common beginning and end.
struct Diff {
    // Two edits far apart come back as one span, with the unchanged lines between them in both
    // lists. An exact match on both lists therefore also proves that the edit was made in one
    // place.
    QList<QByteArray> removed, added;
    // The last common line ahead of the difference, or empty when the difference starts at the
    // first line.
    QByteArray lineBefore;
    // Index of the first differing line, the same in both versions.
    qsizetype at = 0;
};
// Counts equal lines from the front, then from the back, and takes what lies between. For A B C
// against A B X C the head is 2 and the tail 1, so nothing is removed, X is added, lineBefore is B
// and at is 2. Equal inputs give two empty lists.
Diff diff(const QList<QByteArray>& before, const QList<QByteArray>& after) {
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    qsizetype tail = 0;
    // The tail may not reach into the head, or a repeated line would be counted twice. For A A
    // against A A A the head is 2 and no line of the first list is left, so the tail stays 0 and
    // one A counts as added.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    Diff d;
    d.removed = before.mid(head, before.size() - head - tail);
    d.added = after.mid(head, after.size() - head - tail);
    d.lineBefore = head > 0 ? before[head - 1] : QByteArray();
    d.at = head;
    return d;
}

// Gives the bytes of a REG_SZ value with its terminating zero, so "" becomes one byte. It stops at
// the first zero, so data with zeros inside is built from a literal and an explicit length
// instead.
QByteArray sz(const char* text) { return QByteArray(text, qsizetype(strlen(text)) + 1); }

}  // namespace

// Each test builds its own RegistryPrefix, calls the Reg functions on it and checks three things
// where they apply: the result code, the bytes handed back and the text of the hive file
// afterwards. The query and setString helpers open and close their own handles, so tests that need
// a handle to outlive another step call the API directly. Edits are judged by comparing the file's
// lines before and after, which catches changes to lines that the call had no business with.
class RegistryTest : public QObject {
    Q_OBJECT

private slots:
    // The expected codes are plain numbers: 0 is ERROR_SUCCESS, 2 is ERROR_FILE_NOT_FOUND and 6 is
    // ERROR_INVALID_HANDLE.
    void openKey_data() {
        QTest::addColumn<quintptr>("rootKey");
        QTest::addColumn<QByteArray>("subKey");
        QTest::addColumn<int>("expected");
        auto row = [](const char* name, HKEY k, const char* sub, int rc) {
            QTest::newRow(name) << quintptr(k) << QByteArray(sub) << rc;
        };
        row("a key with its own header opens", HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", 0);
        row("key names compare without regard to case", HKEY_LOCAL_MACHINE, "SOFTWARE\\id\\QUAKE iii ARENA", 0);
        row("a key that exists only through its sub keys opens", HKEY_LOCAL_MACHINE, "Software\\Id", 0);
        row("a trailing backslash is passed over", HKEY_LOCAL_MACHINE, "Software\\Id\\", 0);
        row("a missing key answers 2", HKEY_LOCAL_MACHINE, "Software\\Id\\Doom", 2);
        // The name is a true beginning of an existing sub key, so matching by text prefix instead
        // of by whole path parts would wrongly open it.
        row("a name that only begins like a key is missing", HKEY_LOCAL_MACHINE, "Software\\Id\\Quake", 2);
        row("the classes root is the machine's Software\\Classes", HKEY_CLASSES_ROOT, ".jpg", 0);
        row("the current configuration is the current hardware profile", HKEY_CURRENT_CONFIG, "Software", 0);
        row("the current user is user.reg", HKEY_CURRENT_USER, "Software\\Wine", 0);
        row("the users root holds the current user under its SID", HKEY_USERS, "S-1-5-21-0-0-0-1000\\Software\\Wine",
            0);
        row("the default user answers as missing", HKEY_USERS, ".Default", 2);
        // An empty sub key normally opens the root itself, as the current user row below shows;
        // here even that answers 2, because there is nothing behind the root.
        row("a root with no hive answers as missing", HKEY_DYN_DATA, "", 2);
        row("performance data answers as missing", HKEY_PERFORMANCE_DATA, "Global", 2);
        row("a root opens itself with an empty sub key", HKEY_CURRENT_USER, "", 0);
        // The handle is checked before the path: the answer is 6 although Software exists under a
        // real root.
        row("a handle that was never given out is refused", root(0x1234), "Software", 6);
    }
    void openKey() {
        QFETCH(quintptr, rootKey);
        QFETCH(QByteArray, subKey);
        QFETCH(int, expected);
        RegistryPrefix prefix;
        QVERIFY(prefix.isValid());
        // Preset to a value that no open should return, so that both a success that forgets to
        // store the handle and a failure that overwrites it are seen.
        HKEY key = root(0xDEADBEEF);
        const LONG rc = RegOpenKeyExA(root(rootKey), subKey.constData(), 0, KEY_READ, &key);
        QVERIFY2(rc == expected, qPrintable(QString("expected %1, got %2").arg(expected).arg(rc)));
        if (rc == ERROR_SUCCESS) {
            QVERIFY2(key != root(0xDEADBEEF), "the handle was not written");
            QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);
        } else {
            QVERIFY2(key == root(0xDEADBEEF), "a failed open wrote the handle");
        }
    }

    void openKeyArguments() {
        RegistryPrefix prefix;
        // There is nowhere to put the handle, so the call is refused although the key exists.
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
        HKEY key = nullptr;
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_READ, &key), ERROR_SUCCESS);
        // A null sub key hands back the predefined root itself and not a new handle. Closing it
        // succeeds and does not use it up, which is why the root can be closed again right after.
        QCOMPARE(key, HKEY_LOCAL_MACHINE);
        QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);
        QCOMPARE(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
        // A handle opened through another handle, closed twice.
        HKEY software = nullptr, id = nullptr;
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &software), ERROR_SUCCESS);
        QCOMPARE(RegOpenKeyExA(software, "Id\\Quake III Arena", 0, KEY_READ, &id), ERROR_SUCCESS);
        // The handle in id was opened through software but does not depend on it: the query
        // further down still works after the parent handle is closed.
        QCOMPARE(RegCloseKey(software), ERROR_SUCCESS);
        // The second close gives 6, so closed handles have to be remembered as invalid or
        // forgotten, not silently accepted.
        QCOMPARE(RegCloseKey(software), ERROR_INVALID_HANDLE);
        DWORD size = 0;
        QCOMPARE(RegQueryValueExA(id, "INSTALLPATH", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
        // The path has 32 characters, and the terminating zero makes 33.
        QCOMPARE(size, DWORD(33));
        QCOMPARE(RegCloseKey(id), ERROR_SUCCESS);
    }

    // Each row gives a value to read, the buffer size offered and the exact outcome: code, type,
    // reported size and bytes. The sizes count bytes after conversion to UTF-8 and not characters.
    void queryValue_data() {
        QTest::addColumn<quintptr>("rootKey");
        QTest::addColumn<QByteArray>("subKey");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<uint>("bufSize");
        QTest::addColumn<int>("expected");
        QTest::addColumn<uint>("type");        // kTypeSentinel: untouched
        QTest::addColumn<uint>("size");        // the size reported
        QTest::addColumn<QByteArray>("data");  // the bytes written; the rest keeps its sentinels

        const quintptr hklm = quintptr(HKEY_LOCAL_MACHINE);
        const QByteArray quake = "Software\\Id\\Quake III Arena";
        const QByteArray samples = "Software\\Wine\\Samples";
        const QByteArray path = sz("C:\\Program Files\\Quake III Arena");
        QByteArray blob;
        // Bytes 0 to 39, so a lost or swapped byte where the wrapped lines join changes the
        // result.
        for (int i = 0; i < 40; ++i) blob += char(i);

        QTest::newRow("the game folder comes back with its terminating zero counted")
            << hklm << quake << QByteArray("INSTALLPATH") << 255u << 0 << REG_SZ << 33u << path;
        QTest::newRow("value names compare without regard to case")
            << hklm << quake << QByteArray("installpath") << 255u << 0 << REG_SZ << 33u << path;
        QTest::newRow("a buffer of exactly the value's size is enough")
            << hklm << quake << QByteArray("INSTALLPATH") << 33u << 0 << REG_SZ << 33u << path;
        // Nothing is cut to fit: with 32 bytes offered for 33, no byte is written, while the type
        // is still reported and the size tells the caller how much to ask for next time.
        QTest::newRow("a buffer one byte short gives 234, the needed size and no bytes")
            << hklm << quake << QByteArray("INSTALLPATH") << 32u << 234 << REG_SZ << 33u << QByteArray();
        // The size stays at the 255 passed in, so a caller cannot take an unchanged size as proof
        // that the value exists.
        QTest::newRow("a missing value gives 2 and leaves type and size alone")
            << hklm << quake << QByteArray("GAMEPATH") << 255u << 2 << kTypeSentinel << 255u << QByteArray();
        // The number 0x132 is stored as 32 01 00 00. The length is given because the literal
        // contains zeros, which would otherwise end it after two bytes.
        QTest::newRow("a dword is four bytes, least significant first")
            << hklm << quake << QByteArray("Version") << 255u << 0 << REG_DWORD << 4u << QByteArray("\x32\x01\0\0", 4);
        QTest::newRow("a dword with the high bit set") << hklm << samples << QByteArray("Big") << 255u << 0 << REG_DWORD
                                                       << 4u << QByteArray("\xfe\xff\xff\xff", 4);
        QTest::newRow("escaped quotes") << hklm << samples << QByteArray("Quote") << 255u << 0 << REG_SZ << 9u
                                        << sz("say \"hi\"");
        QTest::newRow("tab, line feed and carriage return escapes")
            << hklm << samples << QByteArray("Controls") << 255u << 0 << REG_SZ << 8u << sz("a\tb\nc\rd");
        // The escape is a single byte, 0x1b, between x and y; with the zero that makes 4.
        QTest::newRow("an octal escape") << hklm << samples << QByteArray("Octal") << 255u << 0 << REG_SZ << 4u
                                         << sz("x\x1by");
        // The u with umlaut and the sharp s take two bytes each, so the text is 11 bytes long and
        // 12 with its zero.
        QTest::newRow("a non-ASCII name and text cross as UTF-8")
            << hklm << samples << QByteArray("M\xc3\xbcller") << 255u << 0 << REG_SZ << 12u
            << sz("Gr\xc3\xbc\xc3\x9f Gott");
        // The euro sign takes four hex digits, and the 5 after them is ordinary text: three bytes,
        // one digit and the zero make 5. The expected literal is split in two because C++ would
        // otherwise read the 5 as part of its own \x escape.
        QTest::newRow("a \\x escape takes at most four hex digits")
            << hklm << samples << QByteArray("Euro") << 255u << 0 << REG_SZ << 5u
            << sz("\xe2\x82\xac"
                  "5");
        // The text comes back unexpanded, with %SystemRoot% still in it; the type tells the caller
        // that expansion is left to do.
        QTest::newRow("str(2) gives an expandable string") << hklm << samples << QByteArray("Expand") << 255u << 0
                                                           << REG_EXPAND_SZ << 22u << sz("%SystemRoot%\\system32");
        QTest::newRow("hex data over two lines")
            << hklm << samples << QByteArray("Blob") << 255u << 0 << REG_BINARY << 40u << blob;
        // Each string ends in its own zero and one more zero ends the list: A, 0, B, 0, 0 make 5
        // bytes.
        QTest::newRow("hex(7) gives a multi-string in UTF-8")
            << hklm << samples << QByteArray("Multi") << 255u << 0 << REG_MULTI_SZ << 5u << QByteArray("A\0B\0\0", 5);
        QTest::newRow("an empty string is its terminating zero")
            << hklm << samples << QByteArray("Empty") << 255u << 0 << REG_SZ << 1u << sz("");
        QTest::newRow("a trailing blank is part of the value")
            << hklm << samples << QByteArray("Trailing") << 255u << 0 << REG_SZ << 19u << sz("ends with a blank ");
        // The size is 2 and no zero is added, so a caller may not count on a REG_SZ value being
        // terminated.
        QTest::newRow("a string stored without its zero comes back without one")
            << hklm << samples << QByteArray("NoZero") << 255u << 0 << REG_SZ << 2u << QByteArray("AB");
        QTest::newRow("the default value by a null name")
            << quintptr(HKEY_CLASSES_ROOT) << QByteArray(".jpg") << QByteArray("(null)") << 255u << 0 << REG_SZ << 9u
            << sz("jpegfile");
        QTest::newRow("the default value by an empty name")
            << quintptr(HKEY_CLASSES_ROOT) << QByteArray(".jpg") << QByteArray("") << 255u << 0 << REG_SZ << 9u
            << sz("jpegfile");
        // The key opens but its unnamed value was never set, so the answer is 2 and not an empty
        // string.
        QTest::newRow("a key with no default value answers 2 for it")
            << hklm << quake << QByteArray("") << 255u << 2 << kTypeSentinel << 255u << QByteArray();
        QTest::newRow("a value of the current hardware profile")
            << quintptr(HKEY_CURRENT_CONFIG) << QByteArray("Software") << QByteArray("Profile") << 255u << 0 << REG_SZ
            << 8u << sz("current");
        QTest::newRow("a value of the current user")
            << quintptr(HKEY_CURRENT_USER) << QByteArray("Software\\Wine") << QByteArray("Version") << 255u << 0
            << REG_SZ << 6u << sz("win10");
        QTest::newRow("the same value through the user's SID")
            << quintptr(HKEY_USERS) << QByteArray("S-1-5-21-0-0-0-1000\\Software\\Wine") << QByteArray("Version")
            << 255u << 0 << REG_SZ << 6u << sz("win10");
    }
    void queryValue() {
        QFETCH(quintptr, rootKey);
        QFETCH(QByteArray, subKey);
        QFETCH(QByteArray, name);
        QFETCH(uint, bufSize);
        QFETCH(int, expected);
        QFETCH(uint, type);
        QFETCH(uint, size);
        QFETCH(QByteArray, data);
        RegistryPrefix prefix;
        QVERIFY(prefix.isValid());

        const Query q = query(root(rootKey), subKey.constData(), nameOrNull(name), bufSize);
        QCOMPARE(q.openRc, ERROR_SUCCESS);
        QVERIFY2(q.rc == expected, qPrintable(QString("expected result %1, got %2").arg(expected).arg(q.rc)));
        QVERIFY2(q.type == type, qPrintable(QString("expected type %1, got %2").arg(type).arg(q.type)));
        QVERIFY2(q.size == size, qPrintable(QString("expected size %1, got %2").arg(size).arg(q.size)));
        // The buffer is split at the length of the expected data: the front must match it and the
        // rest must still be sentinels. In the row that is one byte short the data is empty, so
        // all 40 bytes, 32 offered and 8 spare, must be untouched.
        QCOMPARE(q.buffer.left(data.size()), data);
        const QByteArray rest = q.buffer.mid(data.size());
        QVERIFY2(rest == QByteArray(rest.size(), char(kSentinel)),
                 qPrintable("the query wrote past its data: " + rest.toHex(' ')));
    }

    void queryValueArguments() {
        RegistryPrefix prefix;
        HKEY key = nullptr;
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", 0, KEY_READ, &key), ERROR_SUCCESS);
        // The size starts at 7, which is too small for the value, to show that it is ignored when
        // no buffer is passed.
        DWORD size = 7, type = kTypeSentinel, reserved = 0;
        BYTE buffer[4] = {kSentinel, kSentinel, kSentinel, kSentinel};
        QCOMPARE(RegQueryValueExA(key, "INSTALLPATH", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        QCOMPARE(size, DWORD(33));  // no buffer: only the size, whatever size came in
        QCOMPARE(type, REG_SZ);
        // With all outputs null, the call is a plain test of whether the value exists.
        QCOMPARE(RegQueryValueExA(key, "INSTALLPATH", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
        // The reserved argument must be null; a valid pointer to a zero is refused as well.
        QCOMPARE(RegQueryValueExA(key, "INSTALLPATH", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
        // A buffer without a size gives the call no limit to write within, so it is refused and
        // the buffer is left alone.
        QCOMPARE(RegQueryValueExA(key, "INSTALLPATH", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
        QCOMPARE(buffer[0], kSentinel);
        QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);
        QCOMPARE(RegQueryValueExA(key, "INSTALLPATH", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    }

    void userSidIsTakenFromUserReg() {
        RegistryPrefix prefix;
        // The SID is changed throughout user.reg before the first registry call, to show that the
        // name under HKEY_USERS follows the file and is not a fixed text.
        QByteArray text = files::read(prefix.userReg());
        text.replace("S-1-5-21-0-0-0-1000", "S-1-5-21-11-22-33-1001");
        QVERIFY(files::write(prefix.userReg(), text));
        char name[64];
        memset(name, kSentinel, sizeof name);
        // On the way in this counts the room in name, with space for the zero; on the way out it
        // is the length without the zero, 22 for this SID.
        DWORD cch = sizeof name;
        QCOMPARE(RegEnumKeyExA(HKEY_USERS, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
        QCOMPARE(QByteArray(name), QByteArray("S-1-5-21-11-22-33-1001"));
        QCOMPARE(cch, DWORD(22));
        // The current user is the one sub key listed under HKEY_USERS, so index 1 is already past
        // the end.
        QCOMPARE(RegEnumKeyExA(HKEY_USERS, 1, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
        QCOMPARE(query(HKEY_USERS, "S-1-5-21-11-22-33-1001\\Software\\Wine", "Version").rc, ERROR_SUCCESS);
        // The SID that the fixture started with no longer opens, so there is no fallback to it.
        QCOMPARE(query(HKEY_USERS, "S-1-5-21-0-0-0-1000\\Software\\Wine", "Version").openRc, ERROR_FILE_NOT_FOUND);
    }

    void win64PrefixShowsThe32BitView() {
        RegistryPrefix prefix(RegistryPrefix::Win64);
        QVERIFY(prefix.isValid());
        // The path does not mention Wow6432Node, yet the value comes from there: Software is
        // redirected to the 32-bit view.
        Query q = query(HKEY_LOCAL_MACHINE, "SOFTWARE\\Id\\Quake III Arena", "INSTALLPATH");
        QCOMPARE(q.rc, ERROR_SUCCESS);
        QCOMPARE(QByteArray(q.buffer.constData()), QByteArray("C:\\Games\\Quake3"));
        // A path that names Wow6432Node itself reaches the same key; the redirection must not be
        // applied a second time.
        q = query(HKEY_LOCAL_MACHINE, "Software\\Wow6432Node\\Id\\Quake III Arena", "INSTALLPATH");
        QCOMPARE(QByteArray(q.buffer.constData()), QByteArray("C:\\Games\\Quake3"));
        q = query(HKEY_CLASSES_ROOT, ".jpg", "");
        QCOMPARE(q.rc, ERROR_SUCCESS);  // the classes are shared, not redirected

        // A write lands in the 32-bit view; the 64-bit view's lines stay as they were.
        const QList<QByteArray> before = RegistryPrefix::lines(prefix.systemReg());
        QCOMPARE(setString(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", "INSTALLPATH", "D:\\Q3"),
                 ERROR_SUCCESS);
        const Diff d = diff(before, RegistryPrefix::lines(prefix.systemReg()));
        QCOMPARE(d.removed, QList<QByteArray>{"\"INSTALLPATH\"=\"C:\\\\Games\\\\Quake3\""});
        QCOMPARE(d.added, QList<QByteArray>{"\"INSTALLPATH\"=\"D:\\\\Q3\""});
        // The one changed line lies below the 32-bit view's header. Together with one line removed
        // and one added, this shows that the same value in the 64-bit view was not touched.
        QVERIFY(d.at > before.indexOf("[Software\\\\Wow6432Node\\\\Id\\\\Quake III Arena] 1700000123"));
        // A key that is not there yet is also created below Wow6432Node, not only found there.
        QCOMPARE(setString(HKEY_LOCAL_MACHINE, "Software\\Stormvault", "X", "y"), ERROR_SUCCESS);
        QVERIFY(files::read(prefix.systemReg()).contains("\n[Software\\\\Wow6432Node\\\\Stormvault] "));
    }

    // Each row names an operation and the difference it may leave in system.reg. Removed lines are
    // compared exactly; added lines are patterns, because new headers carry the current time. The
    // line before the change pins the place where it was made.
    void edit_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QByteArray>("subKey");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<QByteArray>>("removed");
        QTest::addColumn<QStringList>("added");  // patterns, one per line
        QTest::addColumn<QByteArray>("lineBefore");

        const QByteArray quake = "Software\\Id\\Quake III Arena";
        // The line goes directly after the key's last value, ahead of the blank line that
        // separates it from the next key.
        QTest::newRow("a new value goes in after its key's last value")
            << "string" << quake << QByteArray("Mod") << QByteArray("Stormvault") << QList<QByteArray>{}
            << QStringList{R"(^"Mod"="Stormvault"$)"} << QByteArray("\"Version\"=dword:00000132");
        QTest::newRow("a changed value replaces its own line")
            << "string" << quake << QByteArray("INSTALLPATH") << QByteArray("D:\\Games\\Q3")
            << QList<QByteArray>{"\"INSTALLPATH\"=\"C:\\\\Program Files\\\\Quake III Arena\""}
            << QStringList{R"(^"INSTALLPATH"="D:\\\\Games\\\\Q3"$)"} << QByteArray("#time=1da0f2e9a1b2c3d");
        // The bytes 34 12 00 00 are read least significant first, giving 0x1234, which is padded
        // to 00001234.
        QTest::newRow("a dword is written as eight hex digits")
            << "dword" << quake << QByteArray("Version") << QByteArray("\x34\x12\0\0", 4)
            << QList<QByteArray>{"\"Version\"=dword:00000132"} << QStringList{R"(^"Version"=dword:00001234$)"}
            << QByteArray("\"INSTALLPATH\"=\"C:\\\\Program Files\\\\Quake III Arena\"");
        // The hex escapes vary in length. The first can be the short \xfc, because a backslash
        // follows it. The second must be padded to \x00df, because the next letter is e, a hex
        // digit that a reader would take as part of a shorter escape. Quotes and backslashes get a
        // backslash of their own.
        QTest::newRow("escapes are written as Wine writes them")
            << "string" << quake
            << QByteArray(
                   "Gr\xc3\xbc\xc3\x9f"
                   "e \"x\"")
            << QByteArray("C:\\a\tb\xe2\x82\xac") << QList<QByteArray>{}
            << QStringList{R"(^"Gr\\xfc\\x00dfe \\"x\\""="C:\\\\a\\tb\\x20ac"$)"}
            << QByteArray("\"Version\"=dword:00000132");
        // The 60 bytes are split 22, 25 and 13. Both full lines come to 78 characters: the 11 of
        // the name and type, 66 of data and the backslash, then two blanks, 75 of data and the
        // backslash.
        QTest::newRow("a long binary value is wrapped over lines ending in a backslash")
            << "binary" << quake << QByteArray("Blob") << QByteArray(60, '\x5a') << QList<QByteArray>{}
            << QStringList{R"(^"Blob"=hex:(5a,){22}\\$)", R"(^  (5a,){25}\\$)", R"(^  (5a,){12}5a$)"}
            << QByteArray("\"Version\"=dword:00000132");
        QTest::newRow("deleting a value removes only its line")
            << "deleteValue" << quake << QByteArray("Version") << QByteArray()
            << QList<QByteArray>{"\"Version\"=dword:00000132"} << QStringList{}
            << QByteArray("\"INSTALLPATH\"=\"C:\\\\Program Files\\\\Quake III Arena\"");
        // The header keeps the path as the caller spelled it, lower case included, while its place
        // is found without regard to case. The added blank line closes the new block.
        QTest::newRow("a new key goes in its sorted place with its time stamps")
            << "createKey" << QByteArray("software\\id\\Stormvault") << QByteArray() << QByteArray()
            << QList<QByteArray>{}
            << QStringList{R"(^\[software\\\\id\\\\Stormvault\] \d{10}$)", "^#time=1[0-9a-f]{14}$", "^$"}
            << QByteArray("");
        // The key and its value are two separate changes, but the comparison spans both, so they
        // appear as one block of four lines.
        QTest::newRow("a value in a new key comes with the key")
            << "string" << QByteArray("Software\\Stormvault") << QByteArray("INSTALLPATH") << QByteArray("C:\\SV")
            << QList<QByteArray>{}
            << QStringList{R"(^\[Software\\\\Stormvault\] \d+$)", "^#time=", R"(^"INSTALLPATH"="C:\\\\SV"$)", "^$"}
            << QByteArray("");
        QTest::newRow("creating a key that exists changes nothing")
            << "createKey" << QByteArray("SOFTWARE\\ID") << QByteArray() << QByteArray() << QList<QByteArray>{}
            << QStringList{} << QByteArray();
        // Hardware\Description has no header of its own, so without the added one it would vanish
        // together with its only sub key. The blank line after the block is kept, so three lines
        // go and two come.
        QTest::newRow("deleting a key removes its lines; a parent there only through it gets a header")
            << "deleteKey" << QByteArray("Hardware\\Description\\System") << QByteArray() << QByteArray()
            << QList<QByteArray>{"[Hardware\\\\Description\\\\System] 1700000000", "#time=1da0f2e8b3c4d50",
                                 "\"Identifier\"=\"AT compatible\""}
            << QStringList{R"(^\[Hardware\\\\Description\] \d+$)", "^#time="} << QByteArray("");
    }
    void edit() {
        QFETCH(QString, op);
        QFETCH(QByteArray, subKey);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, data);
        QFETCH(QList<QByteArray>, removed);
        QFETCH(QStringList, added);
        QFETCH(QByteArray, lineBefore);
        RegistryPrefix prefix;
        QVERIFY(prefix.isValid());
        const QList<QByteArray> before = RegistryPrefix::lines(prefix.systemReg());

        HKEY key = nullptr;
        LONG rc = -1;
        // Deleting takes a path and needs no handle, so this branch must not create the key first
        // as the other one does.
        if (op == "deleteKey") {
            rc = RegDeleteKeyA(HKEY_LOCAL_MACHINE, subKey.constData());
        } else {
            QCOMPARE(RegCreateKeyA(HKEY_LOCAL_MACHINE, subKey.constData(), &key), ERROR_SUCCESS);
            // Deleting a value and creating a key also end up as REG_BINARY here, but neither
            // passes the type on.
            DWORD type = op == "string" ? REG_SZ : op == "dword" ? REG_DWORD : REG_BINARY;
            // Strings are stored with their terminating zero, as a Windows program passes them;
            // the other types go in byte for byte.
            QByteArray stored = op == "string" ? data + '\0' : data;
            if (op == "deleteValue")
                rc = RegDeleteValueA(key, name.constData());
            else if (op == "createKey")
                rc = ERROR_SUCCESS;
            else
                rc = RegSetValueExA(key, name.constData(), 0, type, reinterpret_cast<const BYTE*>(stored.constData()),
                                    DWORD(stored.size()));
            QCOMPARE(rc, ERROR_SUCCESS);
            if (op == "string" || op == "dword" || op == "binary") {  // and it reads back as written
                QByteArray buffer(300, char(kSentinel));
                DWORD size = 300, gotType = 0;
                QCOMPARE(RegQueryValueExA(key, name.constData(), nullptr, &gotType,
                                          reinterpret_cast<BYTE*>(buffer.data()), &size),
                         ERROR_SUCCESS);
                QCOMPARE(gotType, type);
                // Only the reported size is compared, so this also checks that the size that comes
                // back equals the size that went in.
                QCOMPARE(buffer.left(int(size)), stored);
            }
            QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);
        }
        // This is the check for deleteKey, whose result has not been looked at yet.
        QCOMPARE(rc, ERROR_SUCCESS);

        const QList<QByteArray> after = RegistryPrefix::lines(prefix.systemReg());
        const Diff d = diff(before, after);
        QCOMPARE(d.removed, removed);
        // The count has to match before the loop below, which uses the same index for both lists.
        QVERIFY2(d.added.size() == added.size(), qPrintable("added lines: " + d.added.join(" | ")));
        for (qsizetype i = 0; i < added.size(); ++i)
            QVERIFY2(QRegularExpression(added[i]).match(QString::fromLatin1(d.added[i])).hasMatch(),
                     qPrintable(QString("line %1 is %2, expected to match %3")
                                    .arg(i)
                                    .arg(QString::fromLatin1(d.added[i]), added[i])));
        // When nothing changed, lineBefore is just the last line of the file and says nothing, so
        // it is skipped.
        if (!removed.isEmpty() || !added.isEmpty()) QCOMPARE(d.lineBefore, lineBefore);
    }

    void missingAndEmptyFilesAreEmptyHives() {
        RegistryPrefix prefix(RegistryPrefix::Empty);  // user.reg empty, system.reg removed
        // This leaves one hive whose file is missing and one whose file is empty; both have to
        // behave as a registry with no keys.
        QVERIFY(QFile::remove(prefix.systemReg()));
        QCOMPARE(query(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", "INSTALLPATH").openRc,
                 ERROR_FILE_NOT_FOUND);
        // An rc of 2 rather than the default -1 shows that the root itself opened, although its
        // hive holds nothing.
        QCOMPARE(query(HKEY_CURRENT_USER, "", "x").rc, ERROR_FILE_NOT_FOUND);
        QVERIFY(!QFile::exists(prefix.systemReg()));  // reading makes nothing

        QCOMPARE(setString(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", "INSTALLPATH", "C:\\Q3"),
                 ERROR_SUCCESS);
        const QByteArray machine = files::read(prefix.systemReg());
        // The first write makes the file with its opening lines, and the new key follows at once:
        // Software and Software\Id get no headers, since they exist through the longer path.
        QVERIFY2(
            machine.startsWith(
                "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n[Software\\\\Id\\\\Quake III Arena] "),
            machine.constData());
        QVERIFY(machine.endsWith("\n\"INSTALLPATH\"=\"C:\\\\Q3\"\n"));
        QCOMPARE(setString(HKEY_CURRENT_USER, "Software", "A", "b"), ERROR_SUCCESS);
        // The empty user.reg gives no SID to take over, so the opening lines are written with this
        // default one.
        QVERIFY(
            files::read(prefix.userReg())
                .startsWith(
                    "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n[Software] "));
        QCOMPARE(
            QByteArray(query(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", "INSTALLPATH").buffer.constData()),
            QByteArray("C:\\Q3"));
    }

    // A damaged value answers 2, as if it had never been stored, and the damage must not spread to
    // the values and keys after it.
    void damagedFileReadsWhatItCan_data() {
        QTest::addColumn<QByteArray>("subKey");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("a value before the damage")
            << QByteArray("Software\\Good") << QByteArray("Before") << 0 << sz("kept");
        QTest::newRow("a value after the damage")
            << QByteArray("Software\\Good") << QByteArray("Between") << 0 << sz("kept");
        QTest::newRow("a string with no closing quote")
            << QByteArray("Software\\Good") << QByteArray("Unterminated") << 2 << QByteArray();
        QTest::newRow("hex with a bad byte")
            << QByteArray("Software\\Good") << QByteArray("BadHex") << 2 << QByteArray();
        QTest::newRow("a dword that is no number")
            << QByteArray("Software\\Good") << QByteArray("BadDword") << 2 << QByteArray();
        // The value ends in a backslash that promises another line, but a header follows; that
        // header line must not be swallowed as hex data.
        QTest::newRow("wrapped hex cut off by a header")
            << QByteArray("Software\\Good") << QByteArray("Wrapped") << 2 << QByteArray();
        // The value is looked for in the key ahead of the broken header, the one it would wrongly
        // join if the broken header were simply passed over.
        QTest::newRow("a value under a broken header belongs to no key")
            << QByteArray("Software\\Good") << QByteArray("Lost") << 2 << QByteArray();
        QTest::newRow("the key after a broken header")
            << QByteArray("Software\\After") << QByteArray("After") << 0 << sz("kept too");
        QTest::newRow("a last line cut off in the middle")
            << QByteArray("Software\\After") << QByteArray("Truncated") << 2 << QByteArray();
    }
    void damagedFileReadsWhatItCan() {
        QFETCH(QByteArray, subKey);
        QFETCH(QByteArray, name);
        QFETCH(int, expected);
        QFETCH(QByteArray, data);
        RegistryPrefix prefix;
        // The damage sits between good values on purpose, and the text ends in the middle of a
        // string without a line end.
        const QByteArray damaged =
            "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
            "[Software\\\\Good] 1700000000\n\"Before\"=\"kept\"\n\"Unterminated\"=\"oops\n"
            "\"BadHex\"=hex:01,zz,03\n\"BadDword\"=dword:xyz\ngarbage \x01\xff\xfe line\n"
            "\"Between\"=\"kept\"\n\"Wrapped\"=hex:01,02,\\\n"
            "[Software\\\\Broken 1700000000\n\"Lost\"=\"under a broken header\"\n"
            "[Software\\\\After] 1700000000\n\"After\"=\"kept too\"\n\"Truncated\"=\"no e";
        QVERIFY(files::write(prefix.systemReg(), damaged));
        const Query q = query(HKEY_LOCAL_MACHINE, subKey.constData(), name.constData());
        QCOMPARE(q.openRc, ERROR_SUCCESS);
        QVERIFY2(q.rc == expected, qPrintable(QString("expected %1, got %2").arg(expected).arg(q.rc)));
        QCOMPARE(q.buffer.left(data.size()), data);

        // A write into the damaged file keeps every damaged line as it was.
        QCOMPARE(setString(HKEY_LOCAL_MACHINE, "Software\\After", "New", "v"), ERROR_SUCCESS);
        // The last line has no line end, so text simply added at the end would be glued onto it,
        // and the old line would then count as removed.
        const Diff d = diff(damaged.split('\n'), RegistryPrefix::lines(prefix.systemReg()));
        QCOMPARE(d.removed, QList<QByteArray>{});
        QCOMPARE(d.added, QList<QByteArray>{"\"New\"=\"v\""});
    }

    void garbageFileNeverCrashes() {
        RegistryPrefix prefix;
        QByteArray noise;
        // A fixed formula instead of random bytes, so a failure repeats. Since 251 is prime, the
        // values 0 to 250 all turn up, control characters, quotes and brackets among them.
        for (int i = 0; i < 4096; ++i) noise += char((i * 7919 + 13) % 251);
        // The short texts break off where a parser expects more: in a header, after a continuation
        // backslash, inside a type and in the middle of an escape.
        for (const QByteArray& text :
             {noise, QByteArray("["), QByteArray("\"a\"=hex:\\"), QByteArray("@=str(:\"x\"\n[\\"),
              QByteArray("[a\\\\b] 1\n\"x\"=\"\\x\"\n\"y\"=\"\\")}) {
            QVERIFY(files::write(prefix.systemReg(), text));
            QCOMPARE(query(HKEY_LOCAL_MACHINE, "Software", "x").openRc, ERROR_FILE_NOT_FOUND);
            char name[16];
            DWORD cch = sizeof name;
            HKEY k = nullptr;
            // Only the last text has a complete header for this key. Both of its values are
            // damaged, one with \x and no digits and one ending in a lone backslash, so the
            // enumeration must find nothing at index 0.
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "a\\b", 0, KEY_READ, &k) == ERROR_SUCCESS) {
                QCOMPARE(RegEnumValueA(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
                RegCloseKey(k);
            }
        }
    }

    void unwritableFileGives5AndStaysWhole() {
        RegistryPrefix prefix;
        const QByteArray before = files::read(prefix.systemReg());
        // Replacing a file by a rename needs write permission on its folder and not on the file,
        // so the refusal expected below has to come from looking at the hive's own permissions.
        QVERIFY(::chmod(QFile::encodeName(prefix.systemReg()).constData(), 0444) == 0);
        HKEY key = nullptr;
        // Opening for writing succeeds even so; the refusal comes with the first real change.
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", 0, KEY_WRITE, &key), ERROR_SUCCESS);
        QCOMPARE(RegSetValueExA(key, "INSTALLPATH", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2),
                 ERROR_ACCESS_DENIED);
        QCOMPARE(RegDeleteValueA(key, "INSTALLPATH"), ERROR_ACCESS_DENIED);
        QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);
        QCOMPARE(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\New", &key), ERROR_ACCESS_DENIED);
        QCOMPARE(files::read(prefix.systemReg()), before);
        const QStringList left = QDir(prefix.prefix()).entryList({"system.reg*"}, QDir::Files);
        QCOMPARE(left, (QStringList{"system.reg", "system.reg.lock"}));  // no temporary file stays

        // A prefix that is a plain file can hold no registry at all.
        QTemporaryFile plain;
        QVERIFY(plain.open());
        // The path named as the prefix is a file, so no hive or lock file can be created below it,
        // and the answer must be 5 here too.
        qputenv("WINEPREFIX", QFile::encodeName(plain.fileName()));
        QCOMPARE(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\New", &key), ERROR_ACCESS_DENIED);
        // Points the environment back at the prefix that is still alive.
        qputenv("WINEPREFIX", QFile::encodeName(prefix.prefix()));
    }

    // A hive that is a link (to a file kept elsewhere) stays a link: the file it points to is
    // replaced, beside itself, and keeps its mode.
    void aHiveThatIsALinkStaysALink() {
        RegistryPrefix prefix;
        QVERIFY(prefix.isValid());
        const QString real = prefix.prefix() + "/shared/system.reg";
        QVERIFY(QDir(prefix.prefix()).mkpath("shared"));
        QVERIFY(QFile::rename(prefix.systemReg(), real));
        // The target is relative, so it has to be resolved from the folder the link is in and not
        // from the working folder.
        QVERIFY(QFile::link("shared/system.reg", prefix.systemReg()));
        // A mode that differs from the usual default, so a replacement made without copying the
        // mode would be noticed.
        QVERIFY(::chmod(QFile::encodeName(real).constData(), 0640) == 0);

        QCOMPARE(setString(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", "INSTALLPATH", "D:\\Q3"),
                 ERROR_SUCCESS);
        QVERIFY(QFileInfo(prefix.systemReg()).isSymLink());
        QCOMPARE(QFileInfo(prefix.systemReg()).symLinkTarget(), real);
        QVERIFY(files::read(real).contains("\n\"INSTALLPATH\"=\"D:\\\\Q3\"\n"));
        // Qt reports the owner's rights a second time as those of the current user, so 0640 comes
        // out as these five flags.
        QCOMPARE(QFile::permissions(real),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
        // Hidden entries are listed too, so neither a temporary file nor a lock file may be left
        // beside the link's target.
        QCOMPARE(QDir(prefix.prefix() + "/shared").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"system.reg"});
        QCOMPARE(
            QByteArray(query(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", "INSTALLPATH").buffer.constData()),
            QByteArray("D:\\Q3"));
    }

    // A write lasts: the new file is on the disk before it takes the hive's name, and the name is on
    // the disk (its folder synced) before the call returns.
    void aWriteSyncsTheFileBeforeTheRenameAndTheFolderAfterIt() {
        RegistryPrefix prefix;
        QVERIFY(prefix.isValid());
        // Drops what earlier tests in this process have recorded.
        g_fileCalls.clear();
        QCOMPARE(setString(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", "INSTALLPATH", "D:\\Q3"),
                 ERROR_SUCCESS);
        // Exactly three entries: opening the existing key through RegCreateKeyA writes nothing, so
        // the value accounts for the one replacement of the file.
        QCOMPARE(g_fileCalls, (QStringList{"sync file", "rename system.reg", "sync folder"}));
    }

    // A write cut short (the process may make no file larger than 512 bytes) gives 5, leaves no
    // temporary file, and the old file whole.
    void aFailedWriteLeavesNoTemporaryFileAndTheOldFileWhole() {
        RegistryPrefix prefix;
        QVERIFY(prefix.isValid());
        const QByteArray before = files::read(prefix.systemReg());
        // The file must be larger than the limit set below, or the write would succeed and the
        // test would show nothing.
        QVERIFY(before.size() > 512);
        const auto all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        // The list hides the name files, but files::read further down still works, since a name in
        // front of :: is looked up among namespaces and types only.
        const QStringList files = QDir(prefix.prefix()).entryList(all);
        // The limit is set in a child because it holds for the whole process, and a lowered hard
        // limit cannot be raised again without privileges.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
            const rlimit small{512, 512};
            // 99 tells a failed setup apart from the registry's own codes. _exit skips destructors
            // and exit handlers, so the child does not clean up the prefix that the parent still
            // uses.
            if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(99);
            ::_exit(int(setString(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", "INSTALLPATH", "D:\\Q3")));
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        // The child passes on the registry's result as its exit status, which works because 5 fits
        // in the 8 bits a status has.
        QCOMPARE(WEXITSTATUS(status), int(ERROR_ACCESS_DENIED));
        QCOMPARE(files::read(prefix.systemReg()), before);
        // The lock file is the one thing the failed write may leave behind. Both lists are sorted
        // so that the order of listing does not matter.
        QStringList expected = files + QStringList{"system.reg.lock"};
        expected.sort();
        QStringList after = QDir(prefix.prefix()).entryList(all);
        after.sort();
        QCOMPARE(after, expected);
    }

    void deleteKeyAndValueCodes() {
        RegistryPrefix prefix;
        const QByteArray before = files::read(prefix.systemReg());
        QCOMPARE(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Id"), ERROR_ACCESS_DENIED);  // it has a sub key
        QCOMPARE(RegDeleteKeyA(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED);              // a root
        QCOMPARE(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Nothing"), ERROR_FILE_NOT_FOUND);
        QCOMPARE(RegDeleteKeyA(HKEY_LOCAL_MACHINE, nullptr), ERROR_INVALID_PARAMETER);
        QCOMPARE(RegDeleteKeyA(root(0x4321), "x"), ERROR_INVALID_HANDLE);
        HKEY key = nullptr;
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", 0, KEY_WRITE, &key), ERROR_SUCCESS);
        QCOMPARE(RegDeleteValueA(key, "GAMEPATH"), ERROR_FILE_NOT_FOUND);
        // Null data is refused because the size says that there are 4 bytes to read.
        QCOMPARE(RegSetValueExA(key, "x", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
        // None of the refused calls above may have rewritten the file, not even with the same
        // content in another form.
        QCOMPARE(files::read(prefix.systemReg()), before);

        // A key deleted while open takes no more values, and is not made again by them.
        QCOMPARE(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena"), ERROR_SUCCESS);
        // The answer is 2, the key is gone, and not 6: the handle itself stays valid and can still
        // be closed.
        QCOMPARE(RegSetValueExA(key, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>("y"), 2), ERROR_FILE_NOT_FOUND);
        QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);
        QCOMPARE(query(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", "x").openRc, ERROR_FILE_NOT_FOUND);
        QCOMPARE(query(HKEY_LOCAL_MACHINE, "Software\\Id", "x").openRc, ERROR_SUCCESS);  // its parent stays
        QVERIFY(!files::read(prefix.systemReg()).contains("Quake"));
    }

    void enumeration() {
        RegistryPrefix prefix;
        HKEY key = nullptr;
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software", 0, KEY_READ, &key), ERROR_SUCCESS);
        QStringList names;
        char name[32];
        DWORD cch = 0;
        for (DWORD i = 0;; ++i) {
            // Set again in each round, because the call replaces the room available with the
            // length of the name it found.
            cch = sizeof name;
            LONG rc = RegEnumKeyExA(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
            if (rc == ERROR_NO_MORE_ITEMS) break;
            QCOMPARE(rc, ERROR_SUCCESS);
            QCOMPARE(cch, DWORD(strlen(name)));
            names << name;
        }
        // The names are the direct sub keys in sorted order. Id is listed although it has no
        // header of its own and exists only through its sub key.
        QCOMPARE(names, (QStringList{"Classes", "Id", "Wine"}));
        memset(name, kSentinel, sizeof name);
        cch = 7;  // "Classes" and its zero need 8
        QCOMPARE(RegEnumKeyExA(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
        // A name that does not fit is not cut short; the buffer is left as it was.
        QCOMPARE(uchar(name[0]), kSentinel);
        QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);

        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", 0, KEY_READ, &key), ERROR_SUCCESS);
        DWORD type = 0, size = 0;
        BYTE data[64];
        cch = sizeof name;
        size = sizeof data;
        // The values come in the order of the file, with INSTALLPATH at index 0 and Version at 1.
        QCOMPARE(RegEnumValueA(key, 1, name, &cch, nullptr, &type, data, &size), ERROR_SUCCESS);
        QCOMPARE(QByteArray(name), QByteArray("Version"));
        QCOMPARE(type, REG_DWORD);
        QCOMPARE(size, DWORD(4));
        cch = sizeof name;
        QCOMPARE(RegEnumValueA(key, 2, name, &cch, nullptr, &type, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
        QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);
    }

    // The reads keep a document while the file looks unchanged (the same file, size and time); a
    // write never trusts that: another program may rewrite the file in place within one tick of the
    // clock. Here Version is changed in place at the same size and the file's time put back; a write
    // of another value keeps the change, and what is read after the write is what the file holds.
    void aWriteKeepsAChangeMadeInPlaceThatLeftTheFileLookingUnchanged() {
        RegistryPrefix prefix;
        QVERIFY(prefix.isValid());
        // This read is what puts the old document, with Version 0x132, in the cache that the write
        // below must not rely on.
        QCOMPARE(query(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", "Version").rc, ERROR_SUCCESS);
        const QByteArray path = QFile::encodeName(prefix.systemReg());
        struct stat before {};
        QVERIFY(::stat(path.constData(), &before) == 0);
        QByteArray text = files::read(prefix.systemReg());
        const qsizetype at = text.indexOf("\"Version\"=dword:00000132");
        QVERIFY(at > 0);
        // Old and new text are both 24 characters long, so the size of the file stays the same.
        text.replace(at, 24, "\"Version\"=dword:00000777");
        {
            // The inner scope closes the file before its times are put back; a later flush would
            // set a new modification time.
            QFile file(prefix.systemReg());
            QVERIFY(file.open(QIODevice::ReadWrite));  // in place: the same file, no truncation
            QCOMPARE(file.write(text), text.size());
        }
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, path.constData(), times, 0) == 0);
        struct stat after {};
        QVERIFY(::stat(path.constData(), &after) == 0);
        // These two checks guard the test itself: with another inode or size the cache would
        // notice the change, and the write would prove nothing.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_size, before.st_size);

        QCOMPARE(setString(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", "Mod", "Stormvault"), ERROR_SUCCESS);
        const QByteArray written = files::read(prefix.systemReg());
        QVERIFY2(written.contains("\n\"Version\"=dword:00000777\n"), written.constData());
        QVERIFY(written.contains("\n\"Mod\"=\"Stormvault\"\n"));
        const Query version = query(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", "Version");
        QCOMPARE(version.rc, ERROR_SUCCESS);
        // The number 0x777 is read back as 77 07 00 00, so the read after the write does not come
        // from the old document either.
        QCOMPARE(version.buffer.left(4), QByteArray("\x77\x07\0\0", 4));
    }

    // Two processes write 40 values each into the same key at once; every value must be there after.
    void parallelWritersLoseNoUpdate() {
        RegistryPrefix prefix;
        // Each write reads the whole hive and replaces it, so without a lock held from the read to
        // the rename, one process would overwrite what the other had just added.
        constexpr int kEach = 40;
        pid_t children[2];
        for (int c = 0; c < 2; ++c) {
            children[c] = ::fork();
            QVERIFY(children[c] >= 0);
            if (children[c] == 0) {
                int failures = 0;
                for (int i = 0; i < kEach; ++i) {
                    // One child writes A0 to A39 and the other B0 to B39, so no name is written
                    // twice and a missing one is a lost update.
                    const QByteArray name = QByteArray(c ? "B" : "A") + QByteArray::number(i);
                    failures += setString(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", name.constData(),
                                          name + "-data") != 0;
                }
                ::_exit(failures ? 1 : 0);
            }
        }
        // Both children must have ended before the values are read, or an unfinished write would
        // look like a lost one.
        for (pid_t child : children) {
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "a writer failed");
        }
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kEach; ++i) {
                const QByteArray name = QByteArray(c ? "B" : "A") + QByteArray::number(i);
                const Query q = query(HKEY_LOCAL_MACHINE, "Software\\Id\\Quake III Arena", name.constData());
                QVERIFY2(q.rc == ERROR_SUCCESS, qPrintable("lost update: " + name));
                QCOMPARE(QByteArray(q.buffer.constData()), name + "-data");
            }
        // The rest of the file came through all those writes untouched.
        const Diff d = diff(RegistryPrefix::lines(SVRAIL_SOURCE_DIR "/tests/fixtures/registry/win32/system.reg"),
                            RegistryPrefix::lines(prefix.systemReg()));
        QCOMPARE(d.removed, QList<QByteArray>{});
        // With nothing removed, 80 added lines means that all the new values stand together in one
        // block. Values scattered among old lines would put those old lines in both lists.
        QCOMPARE(d.added.size(), 2 * kEach);
    }
};

QTEST_GUILESS_MAIN(RegistryTest)
#include "tst_registry.moc"
