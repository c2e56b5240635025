// DOS paths over the prefix and DOS attributes, in plain C++ (no Qt): the two archive
// libraries compile this file into themselves so they resolve names exactly as the program does.
#include "platform/system/dospath.h"

#include "platform/host/fileio.h"
#include "platform/host/utf8.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace dospath {
namespace {

// Case folding for names: ASCII, Latin-1 and the Latin letters of Windows-1252's upper half.
char32_t foldCase(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    switch (c) {
    case 0x0152: return 0x0153;
    case 0x0160: return 0x0161;
    case 0x017D: return 0x017E;
    case 0x0178: return 0x00FF;
    default: return c;
    }
}

// A name as folded code points; a malformed byte stands for itself, offset out of Unicode's range
// so it only ever equals the same byte.
void fold(std::string_view text, std::u32string& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {  // ASCII, most names' every character
            out += byte >= 'A' && byte <= 'Z' ? char32_t(byte + 0x20) : char32_t(byte);
            ++i;
            continue;
        }
        const char32_t cp = utf8::decode(text, i);
        out += cp == utf8::kInvalid ? char32_t(0x110000 + static_cast<unsigned char>(text[i++])) : foldCase(cp);
    }
}

std::u32string folded(std::string_view text) {
    std::u32string out;
    fold(text, out);
    return out;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string joinPath(const std::string& folder, std::string_view name) {
    std::string out = folder;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

// The entry of `folder` that `name` names: itself when it exists as given, else the first entry
// (in byte order, so the choice is stable) equal to it without regard to case; empty when none.
std::string matchEntry(const std::string& folder, std::string_view name) {
    if (exists(joinPath(folder, name))) return std::string(name);
    std::vector<fileio::FolderEntry> entries;
    if (!fileio::listFolder(folder, &entries, false)) return {};
    const std::u32string want = folded(name);
    std::vector<std::string> found;
    for (fileio::FolderEntry& e : entries)
        if (folded(e.name) == want) found.push_back(std::move(e.name));
    if (found.empty()) return {};
    return *std::min_element(found.begin(), found.end());
}

// Makes a folder and the folders above it; whether it is there now.
// Whether a dosdevices folder holds a drive link ("x:").
bool hasDriveLink(const std::string& devices) {
    std::vector<fileio::FolderEntry> entries;
    if (!fileio::listFolder(devices, &entries, false)) return false;
    for (const fileio::FolderEntry& e : entries) {
        const std::string& n = e.name;
        if (n.size() == 2 && ((n[0] >= 'a' && n[0] <= 'z') || (n[0] >= 'A' && n[0] <= 'Z')) && n[1] == ':') return true;
    }
    return false;
}

// Gives a prefix with no drive link drive_c and the links c: and z:. A missing dosdevices folder is
// filled elsewhere in the prefix and renamed into place, so another process that sees the folder sees
// both links; into an existing empty one they go one by one, and a link another process made first
// (EEXIST) is as good as one's own.
void setUpDriveLinks(const std::string& prefix) {
    const std::string devices = prefix + "/dosdevices";
    if (hasDriveLink(devices) || !fileio::makeFolders(prefix)) return;
    if (::mkdir((prefix + "/drive_c").c_str(), 0777) != 0 && errno != EEXIST) return;
    auto link = [](const std::string& folder) {
        return (::symlink("../drive_c", (folder + "/c:").c_str()) == 0 || errno == EEXIST) &&
               (::symlink("/", (folder + "/z:").c_str()) == 0 || errno == EEXIST);
    };
    if (isDirectory(devices)) {
        link(devices);
        return;
    }
    // Another process's folder put in place first stays, and this one goes.
    fileio::TemporaryFolder temp(prefix, "dosdevices-");
    if (temp.ok() && link(temp.path())) temp.place(devices, 0755);
}

// The components of `rest` (none of them empty or ".") joined to `folder` as the walk in resolve joins
// them, when the result is there as given; empty when it is not, or when a component is "..".
std::string existingAsGiven(const std::string& folder, std::string_view rest) {
    std::string path = folder;
    for (size_t pos = 0; pos <= rest.size();) {
        size_t end = rest.find('/', pos);
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view name = rest.substr(pos, end - pos);
        pos = end + 1;
        if (name == "..") return {};
        if (!name.empty() && name != ".") path = joinPath(path, name);
    }
    return exists(path) ? path : std::string();
}

std::string currentFolder() {
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string resolve(std::string_view dosPath, const std::string& prefix, bool setUp) {
    // A zero byte ends the path for every system call: "C:\\..\0" would climb out of the drive.
    if (dosPath.empty() || dosPath.find('\0') != std::string_view::npos) return {};
    std::string path(dosPath);
    std::replace(path.begin(), path.end(), '\\', '/');

    // The folder the path starts from, and how many of its components ".." may not climb past:
    // a drive's root holds like the host's root does.
    std::string start;
    std::string_view rest = path;
    bool drive = false;
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        const std::string link = prefix + "/dosdevices/" + char(path[0] | 0x20) + ":";
        std::unique_ptr<char, void (*)(void*)> target(::realpath(link.c_str(), nullptr), std::free);
        if (!target && setUp) {  // another process may have given the prefix its links meanwhile
            setUpDriveLinks(prefix);
            target.reset(::realpath(link.c_str(), nullptr));
        }
        if (!target || !isDirectory(target.get())) return {};
        start = target.get();
        rest.remove_prefix(2);
        drive = true;
    } else if (path[0] == '/') {
        start = "/";
    } else {
        start = currentFolder();
    }

    std::vector<std::string> parts;
    for (size_t pos = 0; pos < start.size();) {
        size_t end = start.find('/', pos);
        if (end == std::string::npos) end = start.size();
        if (end > pos) parts.emplace_back(start.substr(pos, end - pos));
        pos = end + 1;
    }
    const size_t floor = drive ? parts.size() : 0;
    auto joined = [&parts] {
        std::string p;
        for (const auto& part : parts) p += "/" + part;
        return p.empty() ? std::string("/") : p;
    };

    std::string current = joined();
    // A path the system finds as given is itself: each of its components would match exactly below,
    // one look at each. Not one with "..", which the walk climbs by name where the system climbs out of
    // the folder a link leads to.
    if (std::string exact = existingAsGiven(current, rest); !exact.empty()) return exact;
    bool onDisk = isDirectory(current);  // once a component is missing, the rest can't be matched
    for (size_t pos = 0; pos <= rest.size();) {
        size_t end = rest.find('/', pos);
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view name = rest.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (parts.size() > floor) parts.pop_back();
            current = joined();
            onDisk = isDirectory(current);
            continue;
        }
        std::string entry = onDisk ? matchEntry(current, name) : std::string();
        if (entry.empty()) {
            entry = std::string(name);
            onDisk = false;
        }
        parts.push_back(entry);
        current = joinPath(current, entry);
        if (onDisk) onDisk = isDirectory(current);
    }
    return current;
}

}  // namespace

std::string homePath() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/root";
}

std::string dataHomePath() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return data;
    return homePath() + "/.local/share";
}

std::string prefixPath() {
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) return prefix;
    if (std::string wine = homePath() + "/.wine"; isDirectory(wine)) return wine;
    return dataHomePath() + "/svrail/prefix";
}

std::string toHost(std::string_view dosPath) { return resolve(dosPath, prefixPath(), true); }

std::string toHostIn(const std::string& prefix, std::string_view dosPath) { return resolve(dosPath, prefix, false); }

bool matchWildcard(std::string_view name, std::string_view pattern) { return Wildcard(pattern).matches(name); }

Wildcard::Wildcard(std::string_view pattern) : m_pattern(folded(pattern)), m_all(pattern == "*.*") {}

bool Wildcard::matches(std::string_view name) const {
    if (m_all) return true;
    fold(name, m_name);
    const std::u32string& n = m_name;
    const std::u32string& p = m_pattern;
    size_t ni = 0, pi = 0;
    size_t starP = std::u32string::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == U'*') {  // before the literal match: a '*' in the name too
            starP = pi++;
            starN = ni;
        } else if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
            ++ni;
            ++pi;
        } else if (starP != std::u32string::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == U'*') ++pi;
    return pi == p.size();
}

int attributes(const std::string& hostPath) {
    struct stat st;
    if (hostPath.empty() || ::stat(hostPath.c_str(), &st) != 0) return -1;
    return attributes(hostPath, st);
}

int attributes(const std::string& hostPath, const struct stat& st) {
    int attr = 0;
    if (S_ISDIR(st.st_mode)) attr |= Directory;
    if (!(st.st_mode & S_IWUSR)) attr |= ReadOnly;

    std::string_view name(hostPath);
    while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
    name = name.substr(name.find_last_of('/') + 1);
    if (!name.empty() && name.front() == '.' && name != "." && name != "..") attr |= Hidden;

    char mark[64];
    const ssize_t n = ::getxattr(hostPath.c_str(), "user.DOSATTRIB", mark, sizeof mark - 1);
    if (n > 0) {
        mark[n] = '\0';
        char* end = nullptr;
        const unsigned long bits = std::strtoul(mark, &end, 16);  // "0x21"; the prefix is optional
        if (end != mark) attr |= int(bits & (ReadOnly | Hidden | System | Archive));
    }
    return attr;
}

}  // namespace dospath
