// The target folder of an extraction: confined names, folders made without following links, files
// written beside their place and moved in when complete.
#include "target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace svskin2 {

// Reduces entry names to plain parts and works on folders through descriptors, so later steps
// start from an opened folder and not from a path looked up again. openTargetRoot yields a
// descriptor that openFolderBelow can start from, and safeParts the parts it can walk. Since ".."
// is dropped and not resolved, "C:/a/../b" gives "a" and "b". commitFile comes last, once the
// contents are written.
std::vector<std::string> safeParts(const std::string& entryName) {
    std::vector<std::string> parts;
    std::string part;
    bool first = true;
    auto flush = [&] {
        // A drive ("C:", also "C:name") only counts at the very front of the name.
        if (first && part.size() >= 2 && part[1] == ':' &&
            ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z')))
            part.erase(0, 2);
        first = false;
        if (!part.empty() && part != "." && part != "..") parts.push_back(part);
        part.clear();
    };
    for (char c : entryName) {
        if (c == '/' || c == '\\')
            flush();
        else
            part += c;
    }
    flush();
    return parts;
}

bool namesAFile(const std::string& entryName) {
    const size_t separator = entryName.find_last_of("/\\");
    std::string last = separator == std::string::npos ? entryName : entryName.substr(separator + 1);
    // The drive comes off under the same conditions as in safeParts: "C:" leaves nothing and gives
    // false, "C:a" leaves "a", while the "C:" in "x/C:" stays and counts as a name.
    if (separator == std::string::npos && last.size() >= 2 && last[1] == ':' &&
        ((last[0] >= 'A' && last[0] <= 'Z') || (last[0] >= 'a' && last[0] <= 'z')))
        last.erase(0, 2);
    return !last.empty() && last != "." && last != "..";
}

Fd openTargetRoot(const std::string& hostPath) {
    if (hostPath.empty()) {
        errno = ENOENT;
        return Fd();
    }
    Fd fd(::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.ok() || errno != ENOENT) return fd;
    const size_t slash = hostPath.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        // The recursion makes missing parents from the top down. A slash at position 0 ends it, so
        // "/x" goes straight to mkdir.
        Fd parent = openTargetRoot(hostPath.substr(0, slash));
        if (!parent.ok()) return parent;
    }
    // EEXIST is fine: another process may have made the folder, or the path ends in "/" and the
    // recursion already made it.
    if (::mkdir(hostPath.c_str(), 0777) != 0 && errno != EEXIST) return Fd();
    return Fd(::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

Fd openFolderBelow(int root, const std::vector<std::string>& parts, bool make) {
    Fd current(::dup(root));
    for (const std::string& part : parts) {
        if (!current.ok()) return current;
        // O_NOFOLLOW covers only the last component of a path, hence one openat for each part.
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int fd = ::openat(current.get(), part.c_str(), flags);
        if (fd < 0 && errno == ENOENT && make) {
            // If something else took the name in the meantime, the second openat still refuses a
            // link or a file.
            if (::mkdirat(current.get(), part.c_str(), 0777) != 0 && errno != EEXIST) return Fd();
            fd = ::openat(current.get(), part.c_str(), flags);
        }
        current = Fd(fd);
    }
    return current;
}

bool lookUp(int dir, const std::string& name, struct stat* st) {
    return ::fstatat(dir, name.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool commitFile(AtomicFile& file, mode_t mode, time_t modified) {
    // The access time becomes now. The times are set before the commit, so the file already has
    // them when it appears in place.
    const struct timespec times[2] = {{0, UTIME_NOW}, {modified, 0}};
    ::futimens(file.fd(), times);
    return file.commit(int(mode));
}

}  // namespace svskin2
