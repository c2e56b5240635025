// Large registries read and changed in bounded memory: hives of tens of megabytes as Wine writes them
// (fixtures/winehive.h), a value read or changed in each through the registry functions by a child
// process (this program run again), whose peak memory above the same child's over an empty hive is at
// most three times the hive's size; a change keeps every other line. Memory only: the time is
// measured in bench/.
#include "fixtures/files.h"
#include "fixtures/peakmemory.h"
#include "fixtures/winehive.h"
#include "platform/system/registry.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's shadow memory and its quarantine of freed blocks count in the peak: the reads and
// changes are checked, their memory not.
constexpr bool kPeakCounts = false;
#else
constexpr bool kPeakCounts = true;
#endif

constexpr qint64 kManySize = 26'000'000;   // a prefix of a player with many programs, and more
constexpr qint64 kLargeValue = 20 << 20;  // one value of 20 MiB


// The value the child reads: its type and bytes, or the result code of the failed call.
struct Read {
    LONG rc = -1;
    DWORD type = REG_NONE;
    QByteArray data;
};

Read readValue(const char* subKey, const char* name) {
    Read r;
    HKEY key = nullptr;
    r.rc = RegOpenKeyExA(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key);
    if (r.rc != ERROR_SUCCESS) return r;
    DWORD size = 0;
    r.rc = RegQueryValueExA(key, name, nullptr, &r.type, nullptr, &size);
    if (r.rc == ERROR_SUCCESS) {
        r.data = QByteArray(qsizetype(size), '\0');
        r.rc = RegQueryValueExA(key, name, nullptr, &r.type, reinterpret_cast<BYTE*>(r.data.data()), &size);
    }
    RegCloseKey(key);
    return r;
}

// The child: over the prefix `prefix`, "read" the record, "edit" it (and read it back), or read the
// hive's "large" binary value. With `check`, whether the registry answered as the hive says decides
// the exit status; over an empty hive any answer does. Prints its peak memory in KiB.
int child(const char* what, const char* prefix, bool check) {
    qputenv("WINEPREFIX", prefix);
    bool ok = false;
    if (std::strcmp(what, "read") == 0) {
        const Read r = readValue(winehive::kRecordKey, winehive::kRecordValue);
        ok = r.rc == ERROR_SUCCESS && r.data == QByteArray(winehive::kRecordText) + '\0';
    } else if (std::strcmp(what, "edit") == 0) {
        HKEY key = nullptr;
        static const char text[] = "Other.jpg";
        ok = RegCreateKeyA(HKEY_CURRENT_USER, winehive::kRecordKey, &key) == ERROR_SUCCESS &&
             RegSetValueExA(key, winehive::kRecordValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text) ==
                 ERROR_SUCCESS;
        RegCloseKey(key);
        ok = ok && readValue(winehive::kRecordKey, winehive::kRecordValue).data == QByteArray(text, sizeof text);
    } else if (std::strcmp(what, "large") == 0) {
        const Read r = readValue("Software\\Large", "Blob");
        ok = r.rc == ERROR_SUCCESS && r.type == REG_BINARY && r.data.size() == kLargeValue;
    }
    std::printf("%ld\n", peakmemory::kib());
    return ok || !check ? 0 : 1;
}

}  // namespace

class RegistryMemoryTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString hive(const QString& name) const { return m_dir.filePath(name + ".reg"); }

    // The child's peak memory in KiB doing `what` over a prefix holding a copy of `hivePath` as
    // user.reg; -1 when it failed. `after`, when given, receives user.reg as the child left it.
    long peakOfChild(const QString& what, const QString& hivePath, bool check, QByteArray* after = nullptr) {
        QTemporaryDir prefix;
        if (!prefix.isValid() || !QFile::copy(hivePath, prefix.filePath("user.reg"))) return -1;
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {"--child", what, prefix.path(), check ? "check" : "any"});
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning("child %s over %s: exit %d: %s", qPrintable(what), qPrintable(hivePath), p.exitCode(),
                     p.readAllStandardError().constData());
            return -1;
        }
        bool ok = false;
        const long kib = p.readAllStandardOutput().trimmed().toLong(&ok);
        if (after) *after = files::read(prefix.filePath("user.reg"));
        return ok ? kib : -1;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(winehive::writeMany(hive("many"), kManySize));
        QVERIFY(winehive::writeMany(hive("short"), kManySize, winehive::Values::Short));
        QVERIFY(winehive::writeLarge(hive("binary"), kLargeValue, false));
        QVERIFY(winehive::writeLarge(hive("text"), kLargeValue, true));
        QVERIFY(files::write(hive("empty"), QByteArray()));
    }

    void aValueIsReadAndChangedWithinThreeTimesTheHive_data() {
        QTest::addColumn<QString>("hiveName");
        QTest::addColumn<QString>("what");
        QTest::newRow("a 26 MB hive of many keys and values: the record read") << "many" << "read";
        QTest::newRow("a 26 MB hive of many keys and values: the record changed") << "many" << "edit";
        QTest::newRow("a 26 MB hive of short lines, dwords alone: the record read") << "short" << "read";
        QTest::newRow("a 26 MB hive of short lines, dwords alone: the record changed") << "short" << "edit";
        QTest::newRow("a hive with a 20 MiB binary value: the record beside it read") << "binary" << "read";
        QTest::newRow("a hive with a 20 MiB binary value: the record beside it changed") << "binary" << "edit";
        QTest::newRow("a hive with a 20 MiB binary value: the value itself read") << "binary" << "large";
        QTest::newRow("a hive with a 20 MiB string on one line: the record beside it read") << "text" << "read";
        QTest::newRow("a hive with a 20 MiB string on one line: the record beside it changed") << "text" << "edit";
    }
    void aValueIsReadAndChangedWithinThreeTimesTheHive() {
        QFETCH(QString, hiveName);
        QFETCH(QString, what);
        const qint64 size = QFileInfo(hive(hiveName)).size();
        QVERIFY(size >= kLargeValue);
        QByteArray after;
        const long used = peakOfChild(what, hive(hiveName), true, &after);
        const long empty = peakOfChild(what, hive("empty"), false);
        QVERIFY(used > 0 && empty > 0);
        const qint64 grown = qint64(used - empty) * 1024;
        QVERIFY2(!kPeakCounts || grown <= 3 * size, qPrintable(QString("%1 MiB above the empty hive's %2 MiB, for a hive of %3 MiB")
                                                   .arg(grown / 1048576.0, 0, 'f', 1)
                                                   .arg(empty / 1024.0, 0, 'f', 1)
                                                   .arg(size / 1048576.0, 0, 'f', 1)));
        // A change keeps every other line byte for byte.
        if (what == "edit")
            QVERIFY(after == files::read(hive(hiveName))
                                 .replace(QByteArray("\n\"") + winehive::kRecordValue + "\"=\"" + winehive::kRecordText + "\"\n",
                                          QByteArray("\n\"") + winehive::kRecordValue + "\"=\"Other.jpg\"\n"));
        qInfo("%s: %.1f MiB above the empty hive's, %.2f times the hive", qPrintable(what), grown / 1048576.0,
              double(grown) / double(size));
    }
};

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0) return child(argv[2], argv[3], std::strcmp(argv[4], "check") == 0);
    QCoreApplication app(argc, argv);
    RegistryMemoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_registry_memory.moc"
