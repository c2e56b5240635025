// What the fuzz targets share: a private scratch folder, file helpers, and a failure that libFuzzer
// records as a crash (with the input that caused it).
#pragma once
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace fuzz {

// Reports a broken promise and aborts: libFuzzer saves the input as a crash.
[[noreturn]] inline void fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::fputs("FUZZ CHECK FAILED: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::abort();
}

// A fresh folder of the target's own below $TMPDIR (else /tmp), removed at exit.
inline std::string scratchFolder(const char* what) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/svrail-fuzz-" + what + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) fail("can't make a scratch folder from %s", pattern.c_str());
    static std::string made;
    made = pattern;
    std::atexit([] { std::system(("rm -rf '" + made + "'").c_str()); });
    return pattern;
}

// Removes everything below `path`, `path` itself too; links are removed, never followed.
inline void removeTree(const std::string& path) {
    ::nftw(
        path.c_str(),
        [](const char* p, const struct stat*, int, struct FTW*) {
            ::remove(p);
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
}

// The names in a folder, "." and ".." left out; empty when it can't be read.
inline std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.insert(name);
        }
        ::closedir(dir);
    }
    return names;
}

inline bool writeFile(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

inline bool readFile(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    std::fclose(f);
    return true;
}

}  // namespace fuzz
