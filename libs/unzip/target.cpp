// The target folder of an extraction: confined names, folders made without following links, files
// written beside their place and moved in when complete.
#include "target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace svskin2 {

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

Fd::~Fd() {
    if (m_fd >= 0) ::close(m_fd);
}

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

Fd openTargetRoot(const std::string& hostPath) {
    if (hostPath.empty()) {
        errno = ENOENT;
        return Fd();
    }
    Fd fd(::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.ok() || errno != ENOENT) return fd;
    const size_t slash = hostPath.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        Fd parent = openTargetRoot(hostPath.substr(0, slash));
        if (!parent.ok()) return parent;
    }
    if (::mkdir(hostPath.c_str(), 0777) != 0 && errno != EEXIST) return Fd();
    return Fd(::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

Fd openFolderBelow(int root, const std::vector<std::string>& parts, bool make) {
    Fd current(::dup(root));
    for (const std::string& part : parts) {
        if (!current.ok()) return current;
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int fd = ::openat(current.get(), part.c_str(), flags);
        if (fd < 0 && errno == ENOENT && make) {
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

PendingFile::PendingFile(int dir, std::string name) : m_dir(dir), m_name(std::move(name)) {
    // A dot name is hidden, so a temporary file that outlives a crash stays out of the listings.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100 && !m_fd.ok(); ++attempt) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, ".svskin2-%d-%u-%lx.tmp", int(::getpid()), ++counter,
                      long(std::time(nullptr)));
        m_tempName = buffer;
        m_fd = Fd(::openat(m_dir, m_tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!m_fd.ok() && errno != EEXIST) break;
    }
}

PendingFile::~PendingFile() {
    if (!m_committed && !m_tempName.empty() && m_fd.ok()) ::unlinkat(m_dir, m_tempName.c_str(), 0);
}

bool PendingFile::write(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(m_fd.get(), data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool PendingFile::commit(mode_t mode, time_t modified) {
    if (::fchmod(m_fd.get(), mode) != 0) return false;
    const struct timespec times[2] = {{0, UTIME_NOW}, {modified, 0}};
    ::futimens(m_fd.get(), times);
    if (::renameat(m_dir, m_tempName.c_str(), m_dir, m_name.c_str()) != 0) return false;
    m_committed = true;
    return true;
}

}  // namespace svskin2
