// Fuzz target: DOS paths over a fixed prefix. A path on drive C: maps into the drive's folder or to
// nothing, however many ".." it holds; host paths as the system sees them (up to a zero byte) are
// judged. Also: wildcards match what they must ("*" every name, a pattern without wildcards itself).
#include "platform/system/dospath.h"
#include "fuzzsupport.h"

#include <climits>
#include <cstring>
#include <string>
#include <string_view>

namespace {

std::string g_driveC;  // the drive's folder, as the system names it (no links)

bool climbs(const std::string& path) {
    return path.find("/../") != std::string::npos || (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string base = fuzz::scratchFolder("dospath");
    const std::string prefix = base + "/prefix";
    const std::string c = prefix + "/drive_c";
    for (const std::string& folder :
         {prefix, prefix + "/dosdevices", c, c + "/Models", c + "/Models/Weapons2", c + "/Case", c + "/case",
          c + "/\xc3\x89"
              "cran"})
        if (::mkdir(folder.c_str(), 0755) != 0) fuzz::fail("can't make %s", folder.c_str());
    if (!fuzz::writeFile(c + "/readme.TXT", "x", 1) || ::symlink("../drive_c", (prefix + "/dosdevices/c:").c_str()) ||
        ::symlink("/", (prefix + "/dosdevices/z:").c_str()))
        fuzz::fail("can't make the prefix in %s", base.c_str());
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
    char real[PATH_MAX];
    if (!::realpath(c.c_str(), real)) fuzz::fail("can't resolve %s", c.c_str());
    g_driveC = real;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view path(reinterpret_cast<const char*>(data), size);

    const std::string host = dospath::toHost(path);
    if (size >= 2 && (path[0] == 'C' || path[0] == 'c') && path[1] == ':' && !host.empty()) {
        const std::string seen = host.c_str();  // what a system call would get
        if (seen != g_driveC && seen.compare(0, g_driveC.size() + 1, g_driveC + "/") != 0)
            fuzz::fail("%.*s maps outside the drive's folder, to %s", int(size), path.data(), seen.c_str());
        if (climbs(seen)) fuzz::fail("%.*s maps to a path that climbs: %s", int(size), path.data(), seen.c_str());
    }

    // "pattern|name": the wildcard rules on both halves.
    const size_t bar = path.find('|');
    if (bar != std::string_view::npos) {
        const std::string_view pattern = path.substr(0, bar), name = path.substr(bar + 1);
        const bool matched = dospath::matchWildcard(name, pattern);
        if (pattern == "*" && !matched) fuzz::fail("\"*\" does not match a name");
        if (pattern == name && pattern.find_first_of("*?") == std::string_view::npos && !matched)
            fuzz::fail("a pattern without wildcards does not match itself");
    }
    return 0;
}
