// Fuzz target: the zip library (ZpArchive) adding one small file to an existing archive made of
// the fuzzer's bytes, as the skin application adds its files to a package. Besides crashes, leaks,
// hangs and memory, a failure is: a non-zero result with nothing printed or with the old archive
// changed; a zero result with an archive that libzip can't read, that lost an entry, or whose
// entry for the file holds other bytes; anything left beside the archive.
#include "fuzzsupport.h"
#include "svskin.h"

#include <zip.h>

#include <strings.h>

#include <cstring>
#include <set>
#include <string>

namespace {

const char kFile[] = "a small file to add\n";
std::string g_driveC;   // <base>/prefix/drive_c: pack.zip and stage/a.txt
std::string g_archive;  // <drive C>/pack.zip
std::string g_printed;

int32_t onPrint(char* text, uint32_t length) {
    g_printed.append(text, strnlen(text, length));
    return 0;
}
int32_t onPassword(char*, int32_t, const char*, const char*) { return 1; }
char* onComment(char* buffer) {
    buffer[0] = '\0';
    return buffer;
}

// The entry names of an archive, or -1 entries when libzip can't open it.
zip_int64_t entries(const std::string& path, std::set<std::string>* names) {
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!za) return -1;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; names && i < n; ++i)
        if (const char* name = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_RAW)) names->insert(name);
    zip_discard(za);
    return n;
}

// The bytes of the entry `name` of an archive; false when it can't be read.
bool entryBytes(const std::string& path, const char* name, std::string& out) {
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!za) return false;
    bool ok = false;
    if (zip_file_t* f = zip_fopen(za, name, 0)) {
        char buffer[256];
        zip_int64_t n;
        out.clear();
        while ((n = zip_fread(f, buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
        ok = n == 0;
        zip_fclose(f);
    }
    zip_discard(za);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string base = fuzz::scratchFolder("zipupdate");
    const std::string prefix = base + "/prefix";
    g_driveC = prefix + "/drive_c";
    g_archive = g_driveC + "/pack.zip";
    if (::mkdir(prefix.c_str(), 0755) || ::mkdir((prefix + "/dosdevices").c_str(), 0755) ||
        ::mkdir(g_driveC.c_str(), 0755) || ::mkdir((g_driveC + "/stage").c_str(), 0755) ||
        ::symlink("../drive_c", (prefix + "/dosdevices/c:").c_str()) ||
        !fuzz::writeFile(g_driveC + "/stage/a.txt", kFile, sizeof kFile - 1))
        fuzz::fail("can't make the prefix in %s", base.c_str());
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::writeFile(g_archive, data, size)) fuzz::fail("can't write %s", g_archive.c_str());
    std::set<std::string> before;
    const zip_int64_t countBefore = entries(g_archive, &before);

    ZipCallbacks callbacks = {onPrint, onPassword, onComment, nullptr};
    ZipOptions options;
    std::memset(&options, 0, sizeof options);
    char root[] = "\\";
    options.rootDir = root;
    char placeholder[] = "querty", pattern[] = "C:\\stage\\*.*", archive[] = "C:\\pack.zip";
    char* names[] = {placeholder, pattern};
    g_printed.clear();
    ZpInit(&callbacks);
    ZpSetOptions(&options);
    const int32_t rc = ZpArchive(2, archive, names);

    std::string now;
    if (!fuzz::readFile(g_archive, now)) fuzz::fail("the archive is gone (result %d)", rc);
    if (rc != ZIP_OK) {
        if (g_printed.empty()) fuzz::fail("result %d with nothing printed", rc);
        if (now.size() != size || std::memcmp(now.data(), data, size) != 0)
            fuzz::fail("result %d and the old archive changed", rc);
    } else {
        std::set<std::string> after;
        const zip_int64_t countAfter = entries(g_archive, &after);
        if (countAfter < 0) fuzz::fail("result 0 and an archive libzip can't open");
        for (const std::string& name : before)
            if (!after.count(name) && strcasecmp(name.c_str(), "stage/a.txt") != 0)
                fuzz::fail("result 0 and the entry %s lost", name.c_str());
        if (countBefore >= 0 && countAfter < countBefore) fuzz::fail("result 0 and fewer entries than before");
        std::string added;
        if (!entryBytes(g_archive, "stage/a.txt", added) || added != kFile)
            fuzz::fail("result 0 and stage/a.txt not in the archive as the file is");
    }
    if (fuzz::namesIn(g_driveC) != std::set<std::string>{"pack.zip", "stage"} ||
        fuzz::namesIn(g_driveC + "/stage") != std::set<std::string>{"a.txt"})
        fuzz::fail("something left beside the archive or the file (result %d)", rc);
    return 0;
}
