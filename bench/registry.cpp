// bench_registry: reading and changing one value of a large user.reg, as the main window and the
// skin's record do, as one whole process.
//   bench_registry many FILE BYTES [short]  writes a user.reg of many keys and values (tests/fixtures/winehive.h),
//                                           with `short` of dwords alone
//   bench_registry large FILE BYTES binary|text   writes one with a value of BYTES bytes
//   bench_registry read                     reads the record's value of $WINEPREFIX/user.reg
//   bench_registry edit                     changes it
// read and edit print "ms=<the registry calls> maxrss_kib=<the process's peak memory (VmHWM)>".
#include "fixtures/peakmemory.h"
#include "fixtures/winehive.h"
#include "platform/system/registry.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {


// The record's value through the registry functions: opened, sized, read. 0 on success.
LONG readRecord() {
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExA(HKEY_CURRENT_USER, winehive::kRecordKey, 0, KEY_READ, &key);
    if (rc != ERROR_SUCCESS) return rc;
    DWORD size = 0;
    rc = RegQueryValueExA(key, winehive::kRecordValue, nullptr, nullptr, nullptr, &size);
    QByteArray data(qsizetype(size), '\0');
    if (rc == ERROR_SUCCESS)
        rc = RegQueryValueExA(key, winehive::kRecordValue, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &size);
    RegCloseKey(key);
    return rc;
}

LONG editRecord() {
    HKEY key = nullptr;
    LONG rc = RegCreateKeyA(HKEY_CURRENT_USER, winehive::kRecordKey, &key);
    if (rc != ERROR_SUCCESS) return rc;
    static const char text[] = "Other.jpg";
    rc = RegSetValueExA(key, winehive::kRecordValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    RegCloseKey(key);
    return rc;
}

}  // namespace

int main(int argc, char* argv[]) {
    const char* what = argc > 1 ? argv[1] : "";
    const bool many = std::strcmp(what, "many") == 0;
    if ((many && (argc == 4 || argc == 5)) || (std::strcmp(what, "large") == 0 && argc == 5)) {
        const QString file = QString::fromLocal8Bit(argv[2]);
        const qint64 size = QByteArray(argv[3]).toLongLong();
        const bool ok = many ? winehive::writeMany(file, size,
                                                   argc == 5 && std::strcmp(argv[4], "short") == 0
                                                       ? winehive::Values::Short
                                                       : winehive::Values::Mixed)
                             : winehive::writeLarge(file, size, std::strcmp(argv[4], "text") == 0);
        return ok ? 0 : 1;
    }
    if ((std::strcmp(what, "read") != 0 && std::strcmp(what, "edit") != 0) || argc != 2) {
        std::fprintf(stderr, "usage: bench_registry many FILE BYTES [short] | large FILE BYTES binary|text | read | edit\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    const LONG rc = std::strcmp(what, "read") == 0 ? readRecord() : editRecord();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("ms=%.3f maxrss_kib=%ld\n", ms, peakmemory::kib());
    if (rc != ERROR_SUCCESS) std::fprintf(stderr, "bench_registry %s: result %ld\n", what, long(rc));
    return rc == ERROR_SUCCESS ? 0 : 1;
}
