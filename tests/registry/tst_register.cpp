// The module Register: key-path parsing, root names, error texts, and each routine's results and
// message boxes (seen through the run time's box hook, by text and count) over a fresh prefix.
#include "fixtures/boxrecorder.h"
#include "fixtures/registryprefix.h"
#include "platform/system/codepage.h"
#include "platform/system/registry.h"
#include "platform/runtime/runtime.h"
#include "registry/register.h"

#include <sys/stat.h>
#include <QtTest>

#include <optional>

namespace {

// Drives the Register routines against a real registry in a throwaway prefix and compares their
// results, the message boxes they raise and the state they leave behind. Table rows describe the
// calls as text; run turns a line into a call, and sameResult and describe judge and print the
// outcome. The test object gives each row a new prefix and box recorder with the error switch off,
// because rows write to the registry, make it read-only or turn the switch on. Registry traffic is
// detected by comparing reg::callCount before and after a routine.
const QString kQuake = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Id\\Quake III Arena");
const QString kSamples = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Wine\\Samples");
const QString kMoreData = QStringLiteral("There is more data than the buffer has been allocated to hold.");
// The path follows just as the caller passed it, so a row expects for example this text with
// "hkey_users" directly after it.
const QString kFormat = QStringLiteral("Incorrect Format:\n\n");

// Every byte from 0 to 255 as text, one character per byte.
QString allBytes() {
    QByteArray b;
    // The counter is an int so that it can reach 256 and end the loop. From 128 on the sequence is
    // not valid UTF-8, which makes it a hard case for the round trip through WriteRegBytes and
    // ReadRegBytes.
    for (int i = 0; i < 256; ++i) b += char(i);
    return rt::fromUtf8(b);
}

// Stores a value's raw bytes under HKEY_LOCAL_MACHINE, making the key.
bool store(const char* subKey, const char* name, DWORD type, const QByteArray& bytes) {
    HKEY key = nullptr;
    // Opens the key if it is there already, so a row may store into a key that exists.
    if (RegCreateKeyA(HKEY_LOCAL_MACHINE, subKey, &key) != ERROR_SUCCESS) return false;
    // The size is just that of the array, with no terminating zero added. A caller that wants one
    // appends it, which lets rows store text with or without its zero.
    LONG rc = RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.constData()), DWORD(bytes.size()));
    // Closed before the write's code is looked at, so a failed write leaves no open handle.
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

// Runs one routine written as "Routine|arg|arg...".
QVariant run(const QString& line) {
    // Empty parts are kept: "WriteRegBytes|key|Raw|" yields an empty third argument, and
    // "ShowRegErrors|" an empty first one. A bar can't be part of an argument written out in a
    // row.
    QStringList a = line.split(u'|');
    const QString routine = a.takeFirst();
    // Done after the split, because the 256 characters include the bar itself and would otherwise
    // be torn into two arguments.
    for (QString& s : a) s.replace(QStringLiteral("%ALLBYTES%"), allBytes());
    if (routine == "ShowRegErrors") {
        Register::ShowRegErrors(a.value(0));
        // An invalid QVariant stands for a routine without a result, so such a call still takes up
        // one place in a row's list of expected values.
        return QVariant();
    }
    if (routine == "HideRegErrors") {
        Register::HideRegErrors();
        return QVariant();
    }
    // The arguments are indexed without a check, so a row has to supply as many as the routine
    // takes.
    if (routine == "WriteRegDword") return Register::WriteRegDword(a[0], a[1], a[2].toInt());
    if (routine == "ReadRegDword") return Register::ReadRegDword(a[0], a[1]);
    if (routine == "WriteRegBytes") return Register::WriteRegBytes(a[0], a[1], a[2]);
    if (routine == "ReadRegBytes") return Register::ReadRegBytes(a[0], a[1]);
    if (routine == "WriteRegString") return Register::WriteRegString(a[0], a[1], a[2]);
    if (routine == "ReadRegString") return Register::ReadRegString(a[0], a[1]);
    if (routine == "CreateRegKey") return Register::CreateRegKey(a[0]);
    if (routine == "DeleteRegKey") return Register::DeleteRegKey(a[0]);
    if (routine == "DeleteRegValue") return Register::DeleteRegValue(a[0], a[1]);
    if (routine == "ReturnFalse") return Register::ReturnFalse();
    if (routine == "RegKeyExists") return Register::RegKeyExists(a[0]);
    if (routine == "RegValueExists") return Register::RegValueExists(a[0], a[1]);
    // Ends the whole test program, so a misspelt routine name in a row can't pass for a result. It
    // also doesn't return, which is why no value follows.
    qFatal("no routine %s", qPrintable(routine));
}

// The same kind and the same value: empty, Boolean, 32-bit integer or text.
bool sameResult(const QVariant& got, const QVariant& expected) {
    if (got.isValid() != expected.isValid()) return false;
    if (!got.isValid()) return true;
    // The types are compared first because QVariant's own comparison converts between numeric
    // types: True and the integer 1 would count as equal, though a caller can tell them apart.
    return got.metaType() == expected.metaType() && got == expected;
}

// Names the type along with the value, so that a failure caused by the type alone is readable, as
// in "bool false" against "int 0".
QString describe(const QVariant& v) {
    if (!v.isValid()) return QStringLiteral("Empty");
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(v.metaType().name()), v.toString());
}

}  // namespace

// Qt Test calls a _data function once, before init has run for its first row, so the tables can't
// use m_prefix or m_boxes. Init and cleanup then surround each row, and nothing written to the
// registry by one row reaches the next.
class RegisterTest : public QObject {
    Q_OBJECT
    std::unique_ptr<RegistryPrefix> m_prefix;
    // Optional so that init can build a new, empty recorder for each row and cleanup can end it
    // before the prefix goes.
    std::optional<BoxRecorder<>> m_boxes;

    // Compares the prompts as a list, so their number and order count as well as their text. A
    // failed comparison returns from this function alone: the row is marked as failed, but the
    // calling test goes on.
    void checkBoxes(const QStringList& expected) {
        QCOMPARE(m_boxes->prompts(), expected);
        for (const auto& b : m_boxes->messages()) {  // an OK button and the application's title
            QCOMPARE(b.style, int(rt::vbOKOnly));
            QCOMPARE(b.title, QStringLiteral("SV Rail Vevevoz"));
        }
    }

private slots:
    void init() {
        m_prefix = std::make_unique<RegistryPrefix>();
        QVERIFY(m_prefix->isValid());
        m_boxes.emplace();
        // The switch is state of the module, not of the prefix or the recorder, so a row that
        // turned it on would otherwise affect the next one.
        Register::HideRegErrors();
    }
    void cleanup() {
        // Taken down in the reverse order of init, so the recorder is gone before the prefix.
        m_boxes.reset();
        Register::HideRegErrors();
        m_prefix.reset();
    }

    void parseKeyPathSplitsTheRootFromTheSubKey_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<quintptr>("rootKey");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<bool>("message");
        // The handle travels through the table as a number, with 0 for no root, and the test
        // converts its side in the same way before comparing.
        auto row = [](const char* name, const QString& path, HKEY k, const QString& rest, bool message) {
            QTest::newRow(name) << path << quintptr(k) << rest << message;
        };
        row("the root name is cut off at the first backslash", kQuake, HKEY_LOCAL_MACHINE,
            "SOFTWARE\\Id\\Quake III Arena", false);
        row("a root alone leaves an empty sub key", "HKEY_CURRENT_USER", HKEY_CURRENT_USER, "", false);
        // Only the first backslash separates: "HKEY_USERS" is cut off and the doubled backslash
        // further on is neither split nor merged.
        row("further backslashes stay in the sub key", "HKEY_USERS\\a\\\\b", HKEY_USERS, "a\\\\b", false);
        // The path passes the form check, so it is still cut at the backslash and leaves
        // "Software", although the name before it matches no root.
        row("a root name in another case is no root", "HKEY_Local_Machine\\Software", nullptr, "Software", false);
        row("an unknown root is no root and shows nothing", "HKEY_NOWHERE\\Software", nullptr, "Software", false);
        row("the five letters alone name no root", "HKEY_", nullptr, "", false);
        // A path of the wrong form is left as it was, so the expected rest is the whole path and
        // not the part after the backslash.
        row("a lower-case beginning is the wrong form", "hkey_local_machine\\software", nullptr,
            "hkey_local_machine\\software", true);
        row("a trailing backslash is the wrong form", kQuake + "\\", nullptr, kQuake + "\\", true);
        row("an empty path is the wrong form", "", nullptr, "", true);
    }
    void parseKeyPathSplitsTheRootFromTheSubKey() {
        QFETCH(QString, path);
        QFETCH(quintptr, rootKey);
        QFETCH(QString, rest);
        QFETCH(bool, message);
        // Taken before parsing so that the last check can show that splitting a path makes no
        // registry call.
        const uint64_t calls = reg::callCount();
        // ParseKeyPath shortens its argument in place. The copy leaves the original in path, which
        // the expected message is built from.
        QString p = path;
        QCOMPARE(quintptr(Register::ParseKeyPath(p)), rootKey);
        // The root is returned and also kept in the module's state; the two have to agree,
        // including when there is none.
        QCOMPARE(quintptr(Register::moduleState().rootKey), rootKey);
        QCOMPARE(p, rest);
        // Init has turned the switch off, so the rows that expect the format message also show
        // that it doesn't depend on the switch.
        checkBoxes(message ? QStringList{kFormat + path} : QStringList{});
        QCOMPARE(reg::callCount(), calls);
    }

    // The seven root names, written exactly so, reach the registry: an existence test gives True or
    // False. Any other root reaches nothing: empty, silently, or the format message for a path of the
    // wrong form.
    void onlyTheSevenRootNamesReachTheRegistry_data() {
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("reached");
        QTest::addColumn<bool>("message");
        for (const char* name : {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                 "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"})
            QTest::addRow("%s reaches the registry", name) << QString(name) << true << false;
        QTest::newRow("a name in lower case is of the wrong form") << "hkey_users" << false << true;
        // The name begins with "HKEY_" and so has the right form, but the blank keeps it from
        // matching. It therefore fails silently, unlike "HKLM", which fails the form check and
        // raises a message.
        QTest::newRow("a name with a blank after it is no root") << "HKEY_USERS " << false << false;
        QTest::newRow("a name one letter longer is no root") << "HKEY_LOCAL_MACHINES" << false << false;
        QTest::newRow("a short name is of the wrong form") << "HKLM" << false << true;
    }
    void onlyTheSevenRootNamesReachTheRegistry() {
        QFETCH(QString, root);
        QFETCH(bool, reached);
        QFETCH(bool, message);
        // With the switch on, a row without a message shows that the routine itself stays silent.
        Register::ShowRegErrors(true);
        const QString path = root + QStringLiteral("\\Software");
        const uint64_t calls = reg::callCount();
        const QVariant exists = Register::RegKeyExists(path);
        // Asks whether the count moved at all, so the test doesn't depend on how many registry
        // calls the existence test makes.
        QCOMPARE(reg::callCount() != calls, reached);
        // A reached root may answer True or False, because not each root need hold a key named
        // Software; just the type is checked. An unreached one has to give an invalid variant,
        // which differs from False.
        QVERIFY2(reached ? exists.metaType() == QMetaType::fromType<bool>() : !exists.isValid(),
                 qPrintable(describe(exists)));
        checkBoxes(message ? QStringList{kFormat + path} : QStringList{});
    }

    void readRegStringGivesTheValueOrError_data() {
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<QString>("valueName");
        QTest::addColumn<QByteArray>("stored");  // stored as REG_SZ under Software\Test first, unless empty
        QTest::addColumn<bool>("show");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("lastResult");  // the last call's code: the close after an open; -1: unchanged
        QTest::addColumn<bool>("registryCalls");
        const QString test = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Test");
        // Text, not an empty result: a read that reached the registry and failed gives this word,
        // while a path that named no root gives an invalid variant.
        const QVariant error = QStringLiteral("Error");
        // A null array, meaning that nothing is stored first. It differs from QByteArray(""),
        // which is empty but not null and makes the test store a value of zero bytes.
        const QByteArray none;

        QTest::newRow("the game folder comes back with no zero and no blanks")
            << kQuake << "INSTALLPATH" << none << false << QVariant("C:\\Program Files\\Quake III Arena")
            << QStringList{} << 0 << true;
        // The key opens and the query fails, yet the expected code is 0: the close that follows
        // succeeds and overwrites the query's code.
        QTest::newRow("a missing value gives Error silently while the switch is off")
            << kQuake << "GAMEPATH" << none << false << error << QStringList{} << 0 << true;
        QTest::newRow("a missing value shows Bad Key Name while the switch is on")
            << kQuake << "GAMEPATH" << none << true << error << QStringList{"Bad Key Name"} << 0 << true;
        // Here the open itself fails, so there is nothing to close and its code stays. 2 is
        // ERROR_FILE_NOT_FOUND.
        QTest::newRow("a missing key gives Error silently while the switch is off")
            << "HKEY_LOCAL_MACHINE\\SOFTWARE\\Id\\Doom"
            << "INSTALLPATH" << none << false << error << QStringList{} << 2 << true;
        QTest::newRow("a missing key shows Bad Key Name while the switch is on")
            << "HKEY_LOCAL_MACHINE\\SOFTWARE\\Id\\Doom"
            << "INSTALLPATH" << none << true << error << QStringList{"Bad Key Name"} << 2 << true;
        // With the terminating zero this is 255 bytes, the most that ReadRegString takes. The next
        // row's 255 characters make 256 bytes and give Error.
        QTest::newRow("254 characters are read whole") << test << "V" << QByteArray(254, 'x') + '\0' << true
                                                       << QVariant(QString(254, 'x')) << QStringList{} << 0 << true;
        QTest::newRow("255 characters give Error")
            << test << "V" << QByteArray(255, 'x') + '\0' << false << error << QStringList{} << 0 << true;
        QTest::newRow("255 characters show the more-data message while the switch is on")
            << test << "V" << QByteArray(255, 'x') + '\0' << true << error << QStringList{kMoreData} << 0 << true;
        // The single zero byte is the terminator and not content, so the result is a valid empty
        // text rather than Error or an invalid variant.
        QTest::newRow("an empty value stored with its zero gives the empty text")
            << test << "V" << QByteArray(1, '\0') << false << QVariant(QString("")) << QStringList{} << 0 << true;
        QTest::newRow("a blank at the end of the value is kept")
            << kSamples << "Trailing" << none << false << QVariant("ends with a blank ") << QStringList{} << 0 << true;
        QTest::newRow("blanks at the beginning of the value are kept")
            << kSamples << "Leading" << none << false << QVariant("   begins with blanks") << QStringList{} << 0
            << true;
        // Guards against cutting off the last byte blindly as if it were the zero: that would give
        // "A".
        QTest::newRow("a value stored without its zero gives its stored text")
            << kSamples << "NoZero" << none << false << QVariant("AB") << QStringList{} << 0 << true;
        QTest::newRow("an empty value stored without a zero gives the empty text")
            << test << "V" << QByteArray("") << false << QVariant(QString("")) << QStringList{} << 0 << true;
        // The name of the value has a letter outside ASCII too, so both the lookup and the
        // returned data depend on the conversion.
        QTest::newRow("text crosses as UTF-8") << kSamples << "M\u00fcller" << none << false
                                               << QVariant("Gr\u00fc\u00df Gott") << QStringList{} << 0 << true;
        // Lower case spoils the leading "HKEY_", so the path fails the form check. The expected -1
        // means that lastResult keeps its earlier code, as no registry call replaces it.
        QTest::newRow("the key path in lower case shows the format message and makes no call")
            << kQuake.toLower() << "INSTALLPATH" << none << true << QVariant()
            << QStringList{kFormat + kQuake.toLower()} << -1 << false;
        // The switch is off in this row and the message is still expected, since the form check
        // doesn't ask it.
        QTest::newRow("a trailing backslash shows the format message and makes no call")
            << kQuake + "\\"
            << "INSTALLPATH" << none << false << QVariant() << QStringList{kFormat + kQuake + "\\"} << -1 << false;
        QTest::newRow("an unknown root shows nothing and gives empty")
            << "HKEY_LOCAL_MACHINES\\SOFTWARE\\Id\\Quake III Arena"
            << "INSTALLPATH" << none << true << QVariant() << QStringList{} << -1 << false;
        QTest::newRow("a root alone works on the root key itself")
            << "HKEY_CURRENT_USER"
            << "AtRoot" << none << false << QVariant("on the root") << QStringList{} << 0 << true;
    }
    void readRegStringGivesTheValueOrError() {
        QFETCH(QString, keyPath);
        QFETCH(QString, valueName);
        QFETCH(QByteArray, stored);
        QFETCH(bool, show);
        QFETCH(QVariant, expected);
        QFETCH(QStringList, messages);
        QFETCH(int, lastResult);
        QFETCH(bool, registryCalls);
        // Tests for null, not for empty, so the row with a zero-byte value does store it.
        if (!stored.isNull()) QVERIFY(store("Software\\Test", "V", REG_SZ, stored));
        HKEY user = HKEY_CURRENT_USER;
        // Stored for each row, though one row reads it. The 12 bytes are the 11 characters and the
        // terminating zero.
        QCOMPARE(RegSetValueExA(user, "AtRoot", 0, REG_SZ, reinterpret_cast<const BYTE*>("on the root"), 12),
                 ERROR_SUCCESS);
        Register::ShowRegErrors(show);
        // Both marks are taken after the setup, so the registry calls made above aren't counted as
        // the routine's own.
        const int before = Register::moduleState().lastResult;
        const uint64_t calls = reg::callCount();

        const QVariant got = Register::ReadRegString(keyPath, valueName);
        QVERIFY2(sameResult(got, expected),
                 qPrintable(QString("expected %1, got %2").arg(describe(expected), describe(got))));
        checkBoxes(messages);
        QCOMPARE(reg::callCount() != calls, registryCalls);
        // For -1 the code has to equal the one noted before the call, whatever that was.
        QCOMPARE(Register::moduleState().lastResult, lastResult >= 0 ? lastResult : before);
    }

    // Setup may hold "show" to turn the error switch on and "readonly" to write-protect
    // system.reg, alone or together. Calls are lines for run, carried out in order on one prefix,
    // with one expected result apiece. Messages lists the boxes of the whole row in the order they
    // appear.
    void eachRoutineGivesItsResultsAndMessages_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QVariantList>("expected");
        QTest::addColumn<QStringList>("messages");
        const QString q = kQuake;
        const QString missingKey = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Nothing");
        const QVariant error = QStringLiteral("Error");
        const QVariant empty;

        // Stored as the four bytes of 0xFFFFFFFE, which must come back as a 32-bit -2 and not as
        // 4294967294.
        QTest::newRow("a dword written is read back as a signed number")
            << "" << QStringList{"WriteRegDword|" + q + "|Mods|-2", "ReadRegDword|" + q + "|Mods"}
            << QVariantList{true, int32_t(-2)} << QStringList{};
        QTest::newRow("a dword is read from its four bytes")
            << "" << QStringList{"ReadRegDword|" + q + "|Version"} << QVariantList{int32_t(0x132)} << QStringList{};
        QTest::newRow("reading a missing dword shows Bad Key Name while the switch is on")
            << "show" << QStringList{"ReadRegDword|" + q + "|Nothing"} << QVariantList{error}
            << QStringList{"Bad Key Name"};
        // The install path needs more than the four bytes of a dword, so the query reports more
        // data instead of a wrong type.
        QTest::newRow("reading a long string as a dword gives Error and the more-data message")
            << "show" << QStringList{"ReadRegDword|" + q + "|INSTALLPATH"} << QVariantList{error}
            << QStringList{kMoreData};
        QTest::newRow("writing a dword into a missing key fails with a message while the switch is on")
            << "show" << QStringList{"WriteRegDword|" + missingKey + "|X|1"} << QVariantList{false}
            << QStringList{"Bad Key Name"};
        QTest::newRow("writing a dword into a missing key fails silently while the switch is off")
            << "" << QStringList{"WriteRegDword|" + missingKey + "|X|1"} << QVariantList{false} << QStringList{};
        // Reads under a lower-case name what was written under an upper-case one, so value names
        // have to match without regard to case. The backslash and quotes are characters that a
        // registry file must escape.
        QTest::newRow("a string written is read back")
            << ""
            << QStringList{"WriteRegString|" + q + "|INSTALLPATH|D:\\Spiele \"Q3\"",
                           "ReadRegString|" + q + "|installpath"}
            << QVariantList{true, "D:\\Spiele \"Q3\""} << QStringList{};
        QTest::newRow("a string written into a missing key shows Bad Key Name while the switch is on")
            << "show" << QStringList{"WriteRegString|" + missingKey + "|X|y"} << QVariantList{false}
            << QStringList{"Bad Key Name"};
        QTest::newRow("a string written into a file that can't be written shows access denied")
            << "show readonly" << QStringList{"WriteRegString|" + q + "|X|y"} << QVariantList{false}
            << QStringList{"Access to this key is denied"};
        QTest::newRow("all 256 byte values go through WriteRegBytes and ReadRegBytes unchanged")
            << "" << QStringList{"WriteRegBytes|" + q + "|Raw|%ALLBYTES%", "ReadRegBytes|" + q + "|Raw"}
            << QVariantList{true, allBytes()} << QStringList{};
        QTest::newRow("empty bytes are stored and read back as the empty text")
            << "" << QStringList{"WriteRegBytes|" + q + "|Raw|", "ReadRegBytes|" + q + "|Raw"}
            << QVariantList{true, QString("")} << QStringList{};
        // ReadRegBytes returns the stored bytes as they are, so the zero stays as a last
        // character. ReadRegString would drop it.
        QTest::newRow("ReadRegBytes gives a string value with its terminating zero")
            << "" << QStringList{"ReadRegBytes|" + kSamples + "|Quote"}
            << QVariantList{QString("say \"hi\"") + QChar(0)} << QStringList{};
        QTest::newRow("ReadRegBytes of a missing value shows one message, for the second query")
            << "show" << QStringList{"ReadRegBytes|" + q + "|Nothing"} << QVariantList{error}
            << QStringList{"Bad Key Name"};
        QTest::newRow("WriteRegBytes into a missing key fails with a message while the switch is on")
            << "show" << QStringList{"WriteRegBytes|" + missingKey + "|X|y"} << QVariantList{false}
            << QStringList{"Bad Key Name"};
        // The key Nothing doesn't exist either, so a single call has to make three levels. Writing
        // to the deepest and reading it back shows that it is usable.
        QTest::newRow("CreateRegKey makes every key on the path")
            << ""
            << QStringList{"CreateRegKey|" + missingKey + "\\A\\B", "RegKeyExists|" + missingKey + "\\A",
                           "WriteRegString|" + missingKey + "\\A\\B|V|w", "ReadRegString|" + missingKey + "\\A\\B|V"}
            << QVariantList{true, true, true, "w"} << QStringList{};
        QTest::newRow("CreateRegKey on an existing key succeeds")
            << "" << QStringList{"CreateRegKey|" + q} << QVariantList{true} << QStringList{};
        // The switch is on, so the empty message list is down to the routine and not to the
        // setting.
        QTest::newRow("CreateRegKey never shows a message, even when it fails")
            << "show readonly" << QStringList{"CreateRegKey|" + missingKey} << QVariantList{false} << QStringList{};
        QTest::newRow("DeleteRegKey removes a key with no sub keys")
            << "" << QStringList{"DeleteRegKey|" + q, "RegKeyExists|" + q} << QVariantList{true, false}
            << QStringList{};
        // The second call looks at the sub key, to show that the refused deletion removed nothing
        // beneath the key.
        QTest::newRow("DeleteRegKey refuses a key with sub keys")
            << "show" << QStringList{"DeleteRegKey|HKEY_LOCAL_MACHINE\\Software\\Id", "RegKeyExists|" + q}
            << QVariantList{false, true} << QStringList{"Access to this key is denied"};
        QTest::newRow("DeleteRegKey of a missing key shows Bad Key Name while the switch is on")
            << "show" << QStringList{"DeleteRegKey|" + missingKey} << QVariantList{false}
            << QStringList{"Bad Key Name"};
        QTest::newRow("DeleteRegValue removes the value")
            << ""
            << QStringList{"DeleteRegValue|" + q + "|Version", "RegValueExists|" + q + "|Version",
                           "RegValueExists|" + q + "|INSTALLPATH"}
            << QVariantList{true, false, true} << QStringList{};
        QTest::newRow("DeleteRegValue on a key that can't be opened shows nothing, even with the switch on")
            << "show" << QStringList{"DeleteRegValue|" + missingKey + "|X"} << QVariantList{false} << QStringList{};
        QTest::newRow("DeleteRegValue of a missing value shows Bad Key Name while the switch is on")
            << "show" << QStringList{"DeleteRegValue|" + q + "|Nothing"} << QVariantList{false}
            << QStringList{"Bad Key Name"};
        // The two tests differ on a missing key: RegKeyExists answers False, RegValueExists gives
        // empty. With the key present and the value absent, RegValueExists answers False.
        QTest::newRow("the existence tests show nothing and give empty for a key that can't be opened")
            << "show"
            << QStringList{"RegKeyExists|" + missingKey, "RegValueExists|" + missingKey + "|X",
                           "RegValueExists|" + q + "|X"}
            << QVariantList{false, empty, false} << QStringList{};
        QTest::newRow("ReturnFalse gives False")
            << "" << QStringList{"ReturnFalse"} << QVariantList{false} << QStringList{};
        // Writing, creating and deleting start from False, reading and the existence tests from
        // empty. The switch is off, yet the ten calls raise ten boxes, one apiece.
        QTest::newRow("a path of the wrong form gives each routine its starting result and the format message")
            << "" << QStringList{"WriteRegString|hkey_users|X|y", "ReadRegDword|hkey_users|X",
                                 "ReadRegBytes|hkey_users|X",     "CreateRegKey|hkey_users",
                                 "DeleteRegKey|hkey_users",       "DeleteRegValue|hkey_users|X",
                                 "RegKeyExists|hkey_users",       "RegValueExists|hkey_users|X",
                                 "WriteRegDword|hkey_users|X|1",  "WriteRegBytes|hkey_users|X|y"}
            << QVariantList{false, empty, empty, false, false, false, empty, empty, false, false}
            << QStringList(10, kFormat + "hkey_users");
        QTest::newRow("an unknown root gives the starting results silently")
            << "show"
            << QStringList{"WriteRegString|HKEY_NONE\\A|X|y", "ReadRegString|HKEY_NONE\\A|X",
                           "RegValueExists|HKEY_NONE|X"}
            << QVariantList{false, empty, empty} << QStringList{};
        QTest::newRow("a root alone takes and gives values of the root key")
            << ""
            << QStringList{"WriteRegString|HKEY_CURRENT_USER|Top|level", "ReadRegString|HKEY_CURRENT_USER|Top",
                           "RegKeyExists|HKEY_CURRENT_USER"}
            << QVariantList{true, "level", true} << QStringList{};
        // Four reads fail but two boxes are expected: one after "1" and one after "True". The read
        // after HideRegErrors is silent, and so is the last, because an empty argument turns the
        // switch off.
        QTest::newRow("the switch turns on and off")
            << "" << QStringList{"ShowRegErrors|1",    "ReadRegString|" + q + "|Nothing",
                                 "HideRegErrors",      "ReadRegString|" + q + "|Nothing",
                                 "ShowRegErrors|True", "ReadDword",
                                 "ShowRegErrors|",     "ReadRegString|" + q + "|Nothing"}
            << QVariantList{empty, error, empty, error, empty, error, empty, error}
            << QStringList{"Bad Key Name", "Bad Key Name"};
    }
    void eachRoutineGivesItsResultsAndMessages() {
        QFETCH(QString, setup);
        QFETCH(QStringList, calls);
        QFETCH(QVariantList, expected);
        QFETCH(QStringList, messages);
        if (setup.contains("show")) Register::ShowRegErrors(true);
        // Done after init has copied the files, as the copying needs to write. Mode 0444 lets
        // nobody write system.reg; user.reg isn't touched.
        if (setup.contains("readonly"))
            QVERIFY(::chmod(QFile::encodeName(m_prefix->systemReg()).constData(), 0444) == 0);
        // Checked before the loop, which uses one index for both lists and would run past the end
        // of a shorter list of results.
        QCOMPARE(calls.size(), expected.size());
        for (qsizetype i = 0; i < calls.size(); ++i) {
            // "ReadDword" is a short form used in the table for reading a dword that isn't there.
            const QString call = calls[i] == "ReadDword" ? "ReadRegDword|" + kQuake + "|Nothing" : calls[i];
            const QVariant got = run(call);
            QVERIFY2(sameResult(got, expected[i]), qPrintable(QString("call %1 (%2): expected %3, got %4")
                                                                  .arg(i)
                                                                  .arg(call, describe(expected[i]), describe(got))));
        }
        // Looked at once, after the last call, so a box raised by the wrong call shows up as a
        // wrong total or order.
        checkBoxes(messages);
    }

    // A routine that fails without a message leaves the reason in its last result, which a caller
    // such as svreg turns into words; the caller's key path is never changed.
    void theLastResultSaysWhyARoutineFailedSilently_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("reason");
        const QString missingKey = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Nothing");
        QTest::newRow("CreateRegKey in a registry file that can't be written: access denied")
            << "readonly"
            << "CreateRegKey|" + missingKey << "Access to this key is denied";
        QTest::newRow("DeleteRegValue on a key that doesn't exist: a bad key name")
            << ""
            << "DeleteRegValue|" + missingKey + "|X"
            << "Bad Key Name";
        QTest::newRow("RegValueExists on a key that doesn't exist: a bad key name")
            << ""
            << "RegValueExists|" + missingKey + "|X"
            << "Bad Key Name";
    }
    void theLastResultSaysWhyARoutineFailedSilently() {
        QFETCH(QString, setup);
        QFETCH(QString, call);
        QFETCH(QString, reason);
        if (setup == "readonly") QVERIFY(::chmod(QFile::encodeName(m_prefix->systemReg()).constData(), 0444) == 0);
        // Turned on so that silence is the routine's own doing and the last result is the one
        // trace of the failure.
        Register::ShowRegErrors(true);
        const QVariant got = run(call);
        // Covers both ways of failing in this table, since toBool is false for False as well as
        // for the empty result of RegValueExists.
        QVERIFY2(!got.toBool(), qPrintable(describe(got)));
        checkBoxes({});
        // Has to come before the ReadRegString below, which sets the last result anew.
        QCOMPARE(Register::RegErrorText(Register::moduleState().lastResult), reason);

        const QString path = kQuake;
        // A well-formed path is the telling case: ParseKeyPath would shorten it to the part after
        // the root if the routine handed it the caller's own string.
        QString copy = path;
        Register::ReadRegString(copy, "INSTALLPATH");
        QCOMPARE(copy, path);
    }
};

// Runs without a GUI application, so no display is needed; the boxes end in the recorder.
QTEST_GUILESS_MAIN(RegisterTest)
#include "tst_register.moc"
