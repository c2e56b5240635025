// Small POSIX file tools: the descriptor owner, writing everything, and the atomic replace.
#include "platform/host/fileio.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace fileio {

namespace {

// The name of an AtomicFile's temporary file (defined below, with AtomicFile).
void tempName(char (&out)[256], const std::string& name, int attempt);

// Empties the folder open at `dir`, then closes it; false when something stayed.
bool emptyFolder(int dir) {
    DIR* listing = ::fdopendir(dir);
    if (!listing) {
        ::close(dir);
        return false;
    }
    bool whole = true;
    while (const dirent* e = ::readdir(listing)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            const int sub = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            whole = sub >= 0 && emptyFolder(sub) && ::unlinkat(dir, name.c_str(), AT_REMOVEDIR) == 0 && whole;
        } else {
            whole = ::unlinkat(dir, name.c_str(), 0) == 0 && whole;
        }
    }
    ::closedir(listing);
    return whole;
}

}  // namespace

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

bool Fd::close() {
    // Linux frees the descriptor even when close() fails, so it is never tried twice.
    const int fd = release();
    return fd < 0 || ::close(fd) == 0;
}

bool writeAll(int fd, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += n;
        size -= size_t(n);
    }
    return true;
}

bool readAt(int fd, uint64_t offset, void* buffer, size_t size) {
    auto* at = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t n = preadSome(fd, at, size, offset);
        if (n <= 0) return false;
        at += n;
        offset += uint64_t(n);
        size -= size_t(n);
    }
    return true;
}

ssize_t preadSome(int fd, void* buffer, size_t size, uint64_t offset) {
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, size, off_t(offset));
        if (n >= 0 || errno != EINTR) return n;
    }
}

uint64_t lengthHint(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0;
}

bool userMayWrite(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (st.st_uid == ::geteuid()) return st.st_mode & S_IWUSR;
    bool member = st.st_gid == ::getegid();
    if (!member) {
        std::vector<gid_t> groups(size_t(std::max(::getgroups(0, nullptr), 0)));
        const int n = ::getgroups(int(groups.size()), groups.data());
        for (int i = 0; i < n && !member; ++i) member = groups[size_t(i)] == st.st_gid;
    }
    return st.st_mode & (member ? S_IWGRP : S_IWOTH);
}

int removeStaleTemporaries(const std::string& folder, const std::string& name) {
    // The names tempName gives, cut as it cuts them.
    char sample[256];
    tempName(sample, name, 0);
    const std::string stem(sample, std::strlen(sample) - std::strlen("XXXXXX.tmp"));
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return 0;
    DIR* listing = ::fdopendir(dir);
    if (!listing) {
        ::close(dir);
        return 0;
    }
    int removed = 0;
    while (const dirent* e = ::readdir(listing)) {
        const std::string entry = e->d_name;
        if (entry.size() != stem.size() + 10 || entry.compare(0, stem.size(), stem) != 0 ||
            entry.compare(entry.size() - 4, 4, ".tmp") != 0)
            continue;
        const Fd file(::openat(dir, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st;
        // A writer that lives holds its lock; a file that can be locked was left by one that died.
        if (!file.ok() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::unlinkat(dir, entry.c_str(), 0) == 0) ++removed;
    }
    ::closedir(listing);
    return removed;
}

bool makeFolders(const std::string& path) {
    struct stat st;
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) return false;
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    // Made by someone else meanwhile is as good.
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool removeTree(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0;
    const int dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return false;
    const bool emptied = emptyFolder(dir);
    return ::rmdir(path.c_str()) == 0 && emptied;
}

TemporaryFolder::TemporaryFolder(const std::string& parent, const std::string& stem) {
    std::string pattern = parent + "/." + stem + "XXXXXX";
    if (::mkdtemp(pattern.data())) m_path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    if (!m_path.empty() && !m_placed) {
        const int why = errno;
        removeTree(m_path);
        errno = why;
    }
}

bool TemporaryFolder::place(const std::string& target, mode_t mode) {
    if (m_path.empty() || m_placed) {
        errno = EINVAL;
        return false;
    }
    if (::chmod(m_path.c_str(), mode) != 0 || !renameNoReplace(m_path, target)) return false;
    m_placed = true;
    return true;
}

namespace {

// renameNoReplace within open folders (AT_FDCWD for the working folder).
bool renameNoReplaceAt(int fromDir, const std::string& from, int toDir, const std::string& to) {
    if (::renameat2(fromDir, from.c_str(), toDir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    // A file system without that kind of rename: a second name made by a link fails when the name is
    // taken, and the first name goes once the second is there.
    if (::linkat(fromDir, from.c_str(), toDir, to.c_str(), 0) == 0) {
        if (::unlinkat(fromDir, from.c_str(), 0) == 0) return true;
        const int why = errno;
        ::unlinkat(toDir, to.c_str(), 0);
        errno = why;
        return false;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return false;
    // Nor links (FAT): the name is looked at, then taken with an ordinary rename.
    struct stat st;
    if (::fstatat(toDir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    if (errno != ENOENT) return false;
    return ::renameat(fromDir, from.c_str(), toDir, to.c_str()) == 0;
}

}  // namespace

bool renameNoReplace(const std::string& from, const std::string& to) {
    return renameNoReplaceAt(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

// The temporary name for `name`: ".<name>.<six letters or digits>.tmp", the letters from the
// kernel's random bytes (a mix of the clock and the process when they are not to be had at once);
// O_EXCL makes any name safe, the letters only make clashes rare.
void tempName(char (&out)[256], const std::string& name, int attempt) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[6];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        unsigned long long mix = (unsigned long long)now.tv_nsec * 2654435761u ^ (unsigned long long)::getpid() << 20 ^
                                 (unsigned long long)attempt;
        for (unsigned char& b : bytes) {
            b = (unsigned char)mix;
            mix = mix >> 8 | mix << 56;
        }
    }
    char random[7] = {};
    for (int i = 0; i < 6; ++i) random[i] = letters[bytes[i] % (sizeof letters - 1)];
    // The name is cut so that the temporary one stays within a file name's 255 bytes.
    std::snprintf(out, sizeof out, ".%.200s.%s.tmp", name.c_str(), random);
}

// Follows the links at the end of `path` until it names a file or nothing; false with errno set
// when a link can't be read or the chain does not end.
bool followLinks(std::string& path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
        if (!S_ISLNK(st.st_mode)) return true;
        char to[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), to, sizeof to);
        if (n < 0) return false;
        if (size_t(n) == sizeof to) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string target(to, size_t(n));
        const size_t slash = path.rfind('/');
        path = (target.empty() || target[0] != '/') && slash != std::string::npos ? path.substr(0, slash + 1) + target
                                                                                  : target;
    }
    errno = ELOOP;
    return false;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path, Durability durability) : m_durability(durability) {
    std::string real = path;
    if (!followLinks(real)) return;
    const size_t slash = real.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : real.substr(0, slash);
    m_ownDir = Fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that may be written but not read is still a place for the file; it just can't be synced.
    if (!m_ownDir.ok() && errno == EACCES) m_ownDir = Fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (m_ownDir.ok()) open(m_ownDir.get(), real.substr(slash + 1));
}

AtomicFile::AtomicFile(int dir, const std::string& name, Durability durability) : m_durability(durability) {
    open(dir, name);
}

AtomicFile::~AtomicFile() { drop(); }

void AtomicFile::open(int dir, const std::string& name) {
    m_dir = dir;
    m_name = name;
    if (name.empty()) {
        errno = ENOENT;
        return;
    }
    struct stat target;
    bool keepMode = false;
    if (::fstatat(dir, name.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0)
        keepMode = S_ISREG(target.st_mode);
    else if (errno != ENOENT)
        return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char temp[256];
        tempName(temp, name, attempt);
        m_fd = Fd(::openat(dir, temp, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (m_fd.ok()) {
            m_tempName = temp;
            break;
        }
        if (errno != EEXIST) return;
    }
    if (!m_fd.ok()) return;
    // Locked while it lives, so removeStaleTemporaries tells it from one a killed writer left.
    if (::flock(m_fd.get(), LOCK_EX | LOCK_NB) != 0) return drop();
    // Made with 0666 so that the umask shows the mode a new file gets; private while it is written.
    struct stat made;
    if (::fstat(m_fd.get(), &made) != 0 || ::fchmod(m_fd.get(), 0600) != 0) return drop();
    m_mode = (keepMode ? target.st_mode : made.st_mode) & 07777;
}

void AtomicFile::drop() {
    const int why = errno;
    m_fd = Fd();
    if (!m_committed && !m_tempName.empty()) ::unlinkat(m_dir, m_tempName.c_str(), 0);
    m_tempName.clear();
    errno = why;
}

bool AtomicFile::commit(int mode) { return place(mode, true); }

bool AtomicFile::commitNoReplace(int mode) { return place(mode, false); }

bool AtomicFile::place(int mode, bool replace) {
    if (!m_fd.ok()) {
        errno = EBADF;
        return false;
    }
    const bool durable = m_durability == Durability::Durable;
    if (::fchmod(m_fd.get(), mode >= 0 ? mode_t(mode) : m_mode) != 0 || (durable && ::fsync(m_fd.get()) != 0) ||
        !m_fd.close() ||
        !(replace ? ::renameat(m_dir, m_tempName.c_str(), m_dir, m_name.c_str()) == 0
                  : renameNoReplaceAt(m_dir, m_tempName, m_dir, m_name))) {
        drop();
        return false;
    }
    m_committed = true;
    if (durable) ::fsync(m_dir);  // makes the rename itself last
    return true;
}

bool listFolder(const std::string& path, std::vector<FolderEntry>* entries, bool followLinks) {
    entries->clear();
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
    if (!dir) return false;
    errno = 0;
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        FolderEntry entry{name, FolderEntry::Kind::Other};
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN || (type == DT_LNK && followLinks)) {
            struct stat st;
            const std::string full = path + "/" + name;
            if ((followLinks ? ::stat(full.c_str(), &st) : ::lstat(full.c_str(), &st)) == 0)
                type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
            else
                type = DT_UNKNOWN;
        }
        if (type == DT_REG) entry.kind = FolderEntry::Kind::File;
        if (type == DT_DIR) entry.kind = FolderEntry::Kind::Folder;
        entries->push_back(std::move(entry));
        errno = 0;
    }
    return errno == 0;
}

}  // namespace fileio
