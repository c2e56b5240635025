// Fuzz target: the unzip library's entry point (Wiz_SingleEntryUnzip) on any archive bytes,
// extracting into a fresh target folder with callbacks that answer "replace" and a password, as a
// caller would. Besides crashes, leaks, hangs and memory (libFuzzer's and the sanitizers' part), a
// failure is: anything written outside the target, a link or a leftover temporary file in it, or a
// non-zero result with nothing printed.
#include "fuzzsupport.h"
#include "svskin.h"

#include <zip.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

namespace {

std::string g_base;     // the target's own scratch folder: archive.zip and jail/
std::string g_archive;  // <base>/archive.zip, the fuzzer's bytes
std::string g_jail;     // <base>/jail: holds only the target
std::string g_target;   // <base>/jail/target
std::set<std::string> g_rootNames;
std::string g_printed;

int32_t onPrint(char* text, uint32_t length) {
    g_printed.append(text, strnlen(text, length));
    return 0;
}
int32_t onReplace(char*) { return UNZIP_REPLACE_YES; }
int32_t onPassword(char* buffer, int32_t size, const char*, const char*) {
    std::snprintf(buffer, size_t(size), "pass");
    return 0;
}
void onEntry(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, char, const char* name,
             const char* method, uint32_t, char) {
    if (!name || !method) fuzz::fail("an entry report without a name or a method");
}
int32_t onService(const char* name, uint32_t) {
    if (!name) fuzz::fail("a service call without a name");
    return 0;
}

// The last components of the archive's entry names, as libzip reads them: a file in the target
// that looks like a temporary one is only allowed when an entry is named so.
std::set<std::string> entryLeaves() {
    std::set<std::string> leaves;
    int error = 0;
    zip_t* za = zip_open(g_archive.c_str(), ZIP_RDONLY, &error);
    if (!za) return leaves;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        for (zip_flags_t flags : {ZIP_FL_ENC_RAW, ZIP_FL_ENC_STRICT, ZIP_FL_ENC_GUESS})
            if (const char* name = zip_get_name(za, zip_uint64_t(i), flags)) {
                const std::string s = name;
                leaves.insert(s.substr(s.find_last_of("/\\") + 1));
            }
    zip_discard(za);
    return leaves;
}

// ".<name>.<six letters or digits>.tmp": the file toolkit's temporary files.
bool looksTemporary(const std::string& name) {
    const size_t n = name.size();
    if (n < 13 || name[0] != '.' || name.compare(n - 4, 4, ".tmp") != 0 || name[n - 11] != '.') return false;
    for (size_t i = n - 10; i < n - 4; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

void checkTarget(const std::string& folder, const std::set<std::string>& leaves) {
    for (const std::string& name : fuzz::namesIn(folder)) {
        const std::string path = folder + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) fuzz::fail("a link in the target: %s", path.c_str());
        if (S_ISDIR(st.st_mode))
            checkTarget(path, leaves);
        else if (looksTemporary(name) && !leaves.count(name))
            fuzz::fail("a temporary file left in the target: %s", path.c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_base = fuzz::scratchFolder("unzip");
    g_archive = g_base + "/archive.zip";
    g_jail = g_base + "/jail";
    g_target = g_jail + "/target";
    ::mkdir(g_jail.c_str(), 0755);
    ::setenv("WINEPREFIX", (g_base + "/no-prefix").c_str(), 1);  // host paths only; never ~/.wine
    g_rootNames = fuzz::namesIn("/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::writeFile(g_archive, data, size)) fuzz::fail("can't write %s", g_archive.c_str());
    fuzz::removeTree(g_target);
    ::mkdir(g_target.c_str(), 0755);

    UnzipOptions options;
    std::memset(&options, 0, sizeof options);
    options.opt[UNZIP_OPT_HONOR_DIRS] = int32_t(size & 1);  // both ways, by the input's length
    options.opt[UNZIP_OPT_PROMPT_OVERWRITE] = 1;
    options.zipFile = g_archive.data();
    options.extractDir = g_target.data();
    UnzipCallbacks callbacks = {onPrint, nullptr, onReplace, onPassword, onEntry, onService, {0}};
    NameList none = {{nullptr}};
    g_printed.clear();
    const int32_t rc = Wiz_SingleEntryUnzip(0, none.name, 0, none.name, &options, &callbacks);

    if (rc != UNZIP_OK && g_printed.empty()) fuzz::fail("result %d with nothing printed", rc);
    if (fuzz::namesIn(g_base) != std::set<std::string>{"archive.zip", "jail"} ||
        fuzz::namesIn(g_jail) != std::set<std::string>{"target"})
        fuzz::fail("something written beside the target in %s", g_base.c_str());
    if (fuzz::namesIn("/") != g_rootNames) fuzz::fail("something written in /");
    checkTarget(g_target, entryLeaves());
    return 0;
}
