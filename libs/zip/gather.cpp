// Expands the names handed to ZpArchive into files on disk and their entry names.
#include "gather.h"

#include "platform/system/dospath.h"

#include <sys/stat.h>
#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace svskin1 {
namespace {

// Resolves one DOS-style name, with wildcards allowed in its last component, to a list of regular
// files, each paired with an entry name separated by "/". gatherFiles picks a starting folder,
// splits the rest into components and has dospath turn the result into a host path. Matches go
// through Gatherer::take, which adds a file or hands a folder to takeTree; both collect in `out`.
// A name that matches nothing gives an empty list, not an error.
bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Resolves "." and ".." by text alone, without looking at the disk: "a\..\b" gives just "b", and
// "..\x" gives "x". Doubled and trailing separators leave no part.
std::vector<std::string> splitComponents(std::string_view path) {
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = pos;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        const std::string_view part = path.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();  // never above the starting folder
            continue;
        }
        parts.emplace_back(part);
    }
    return parts;
}

std::string joined(std::string base, const std::vector<std::string>& parts, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // A base that already ends in a separator gets no second one: "C:\" with "a" and "b"
        // becomes "C:\a\b". A `count` of 0 returns the base as it is.
        if (!base.empty() && !isSeparator(base.back())) base += '\\';
        base += parts[i];
    }
    return base;
}

// The last `count` components of a host path: the names on disk of the components a DOS path
// resolved to.
std::vector<std::string> lastComponents(const std::string& hostPath, size_t count) {
    std::vector<std::string> all = splitComponents(hostPath);
    // Keeps the iterator below from going before the start; the result is then shorter than asked
    // for.
    if (count > all.size()) count = all.size();
    return std::vector<std::string>(all.end() - long(count), all.end());
}

// With an empty `name` the result ends in "/", which makes it a prefix for takeTree: folders "a"
// and "b" give "a/b/".
std::string entryName(const std::vector<std::string>& folders, const std::string& name) {
    std::string out;
    for (const auto& f : folders) out += f + "/";
    return out + name;
}

struct Gatherer {
    bool recurse;
    dev_t skipDev;
    ino_t skipIno;
    std::vector<FileToAdd> out;

    // Compares device and inode, not paths, so the archive is also recognised under another name
    // or through a link.
    bool isArchive(const struct stat& st) const { return st.st_dev == skipDev && st.st_ino == skipIno; }

    // A matched file or folder: `prefix` holds the on-disk names of the folders above it.
    void take(const std::string& host, const std::vector<std::string>& prefix, const std::string& name) {
        struct stat st;
        // stat follows links, so a link to a file is added like the file itself. Whatever can't be
        // examined is skipped silently.
        if (::stat(host.c_str(), &st) != 0) return;
        if (S_ISREG(st.st_mode)) {
            if (!isArchive(st)) out.push_back({host, entryName(prefix, name)});
        } else if (S_ISDIR(st.st_mode) && recurse) {
            std::vector<std::string> inner = prefix;
            inner.push_back(name);
            takeTree(host, entryName(inner, ""));
        }
    }

    // Every file beneath `folder`; folder links are not followed, so a loop can't recur forever.
    void takeTree(const std::string& folder, const std::string& namePrefix) {
        std::vector<FileToAdd> found;
        std::error_code ec;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
        // An error while stepping ends the walk, but the files found up to then are kept.
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            struct stat st;
            const std::string host = it->path().string();
            // Only regular files pass, so an empty folder leaves no entry.
            if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || isArchive(st)) continue;
            // With folder "/d/pics" and prefix "pics/", the file "/d/pics/x/1.png" becomes
            // "pics/x/1.png".
            found.push_back({host, namePrefix + it->path().lexically_relative(folder).generic_string()});
        }
        // Directory order is unspecified; sorting makes the result repeatable. Only this tree is
        // sorted, so files gathered earlier keep their place in `out`.
        std::sort(found.begin(), found.end(),
                  [](const FileToAdd& a, const FileToAdd& b) { return a.entryName < b.entryName; });
        out.insert(out.end(), found.begin(), found.end());
    }
};

}  // namespace

std::vector<FileToAdd> gatherFiles(const std::string& name, const std::string& rootDir, bool recurse, dev_t skipDev,
                                   ino_t skipIno) {
    // Where the name starts from, and the rest of it.
    std::string base;
    std::string_view rest = name;
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
        // The backslash is added even for "C:name", which therefore starts at the top of the
        // drive.
        base = name.substr(0, 2) + "\\";
        rest.remove_prefix(2);
    } else if (!name.empty() && isSeparator(name[0])) {
        base = "/";
    } else if (!rootDir.empty()) {
        base = rootDir;
    } else {
        base = ".";
    }

    // The base isn't among the parts, so ".." can't climb above it.
    const std::vector<std::string> parts = splitComponents(rest);
    Gatherer g{recurse, skipDev, skipIno, {}};
    if (parts.empty()) {
        // The starting folder itself ("C:\", or a root folder named by an empty relative name).
        if (recurse && !name.empty()) g.takeTree(dospath::toHost(base), "");
        return g.out;
    }

    // For "C:\Data\a.txt" this is 1: the folder "Data" goes into the prefix and the entry is named
    // "Data/a.txt", without the drive.
    const size_t folderCount = parts.size() - 1;
    const std::string& last = parts.back();
    const std::string folderHost = dospath::toHost(joined(base, parts, folderCount));
    if (folderHost.empty()) return {};
    const std::vector<std::string> prefix = lastComponents(folderHost, folderCount);

    // Wildcards are looked for in the last component only; those in a folder name aren't expanded
    // here.
    if (last.find_first_of("*?") == std::string::npos) {
        const std::string host = dospath::toHost(joined(base, parts, parts.size()));
        if (host.empty()) return {};
        // The entry takes its name from the host path, not from the spelling the caller used.
        const std::vector<std::string> self = lastComponents(host, 1);
        if (!self.empty()) g.take(host, prefix, self.front());
        return g.out;
    }

    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folderHost, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // Folders are matched too. With `recurse`, a matching folder is taken whole, and the
        // pattern isn't applied to the files inside it.
        if (dospath::matchWildcard(entry, last)) names.push_back(entry);
    }
    std::sort(names.begin(), names.end());
    for (const auto& entry : names) g.take(folderHost + "/" + entry, prefix, entry);
    return g.out;
}

}  // namespace svskin1
