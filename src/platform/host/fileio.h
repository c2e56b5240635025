// Small POSIX file tools for the program and both archive libraries: a descriptor owner, writing
// everything, and replacing a file atomically. Plain C++, so the libraries compile it in as well.
#pragma once
#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fileio {

// An open file descriptor, closed once when dropped (an error then goes unseen: call close() where
// it matters).
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(Fd&& other) noexcept : m_fd(other.release()) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();

    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes it now; false with errno set when the kernel reports an error (written data may be
    // lost). Closed either way.
    bool close();

private:
    int m_fd = -1;
};

// Writes all `size` bytes, going on after short writes and interrupted calls; false with errno set.
bool writeAll(int fd, const void* data, size_t size);

// Reads exactly `size` bytes at `offset` (pread: the descriptor's own offset stays), going on after
// short reads and interrupted calls; false when the file ends first or a read fails.
bool readAt(int fd, uint64_t offset, void* buffer, size_t size);

// Reads the file open at `fd` from its start to its end (pread: the descriptor's own offset stays) in
// blocks of up to 64 KiB, handing each to `block` as it comes; false when a read fails. A FIFO or a
// device would block or never end: open such paths only after checking they name a regular file.
template <typename Block>
bool readEach(int fd, Block&& block);

// The whole file open at `fd`, from its start, into `out` (a std::string, QByteArray, ... : anything
// with size(), resize() and data()), sized once from the file's length where it can be; false when
// a read fails or the file holds more than `maxSize` bytes (`out` then holds a part).
template <typename Bytes>
bool readToEnd(int fd, Bytes& out, size_t maxSize = SIZE_MAX);

// Whether this process's user may write into `path`, weighed from its owner, group and mode bits as
// the kernel weighs them for an ordinary user: the owner's bits for the owner, else the group's for a
// member, else the others'. Root gets no exemption, so the answer is the same for a player and for
// tests run as root. False when `path` can't be looked at.
bool userMayWrite(const std::string& path);

// Renames a file within one file system without ever replacing what lies at `to`: false with errno
// EEXIST when something does. Atomic where the file system can rename without replacing, or link a
// second name; elsewhere `to` is looked at just before a plain rename. At every moment the file has
// at least one of its names, so a crash loses nothing.
bool renameNoReplace(const std::string& from, const std::string& to);

// Removes the temporary files of AtomicFile for the target `name` in `folder` that no living writer
// holds (a writer that was killed left them): the number removed. Their names are looked for as
// AtomicFile makes them, and a temporary file is removed only when its lock can be taken. Call it
// where no other writer of that target can be starting (the caller holds a lock of its own over the
// target), since a writer takes its lock just after making the file.
int removeStaleTemporaries(const std::string& folder, const std::string& name);

// One name in a folder as listFolder gives it: its bytes, and what it is as the folder's entry says
// (links followed when `followLinks`, so a link to a folder counts as a folder; a link to nowhere is
// Other).
struct FolderEntry {
    enum class Kind { File, Folder, Other };
    std::string name;
    Kind kind = Kind::Other;
};
// The names in the folder `path` but "." and "..", in the order the system lists them; false with
// errno set when it can't be listed.
bool listFolder(const std::string& path, std::vector<FolderEntry>* entries, bool followLinks = true);

// Makes the folder `path` and the folders above it that are missing (mode 0777 less the umask), as
// mkdir -p does; true when it is a folder then. False with errno set from the step that failed
// (ENOTDIR when something else is in the way).
bool makeFolders(const std::string& path);

// Removes `path` and, when it is a real folder, everything in it; links are removed, never followed.
// False with errno set when something stayed.
bool removeTree(const std::string& path);

// A folder made whole under a temporary name and then put in place by a rename that never replaces
// anything there: whoever looks sees no folder or the whole one, and a folder that is there already
// (made by another process meanwhile, or the player's own, even an empty one) stays as it is. The
// temporary folder is hidden beside its place, named "<parent>/.<stem>XXXXXX", private (mode 0700)
// until place() gives it its mode, and removed with everything in it when it is never placed.
class TemporaryFolder {
public:
    TemporaryFolder(const std::string& parent, const std::string& stem);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // False, with errno set, when the folder could not be made.
    bool ok() const { return !m_path.empty(); }
    const std::string& path() const { return m_path; }
    // Renames it to `target` with the permissions `mode`; false with errno set (EEXIST when anything
    // is there) when it could not be, and it stays temporary.
    bool place(const std::string& target, mode_t mode);

private:
    std::string m_path;
    bool m_placed = false;
};

// A file replaced atomically. The new content goes to a temporary file beside the target, named
// ".<name>.<six letters>.tmp" (hidden, so one that outlives a crash stays out of listings), private
// and locked (flock) while it is written, so one a killed writer left can be told from a living one's
// (removeStaleTemporaries). commit() gives it its mode and renames it over the target, syncing the data
// before and the folder after when the file is to be durable; until then the target is untouched,
// and a temporary file that is never committed is removed. The mode is the target's own when it is a
// file, else the mode a new file gets from the umask, unless commit() is given one.
class AtomicFile {
public:
    // Durable: the new file and its name are on the disk when commit() returns (the package, the
    // registry). Unsynced: replaced just as atomically, left to the kernel to write back, as cp and
    // unzip leave what they write (a copy or an extraction that a crash of the machine may lose).
    enum class Durability { Durable, Unsynced };

    // Replaces the file at a host path. A link there stays a link: the file it points to (through
    // any further links) is replaced, beside itself.
    explicit AtomicFile(const std::string& path, Durability durability = Durability::Durable);
    // Replaces whatever lies at `name` in the open folder `dir` (kept open by the caller); a link
    // there is itself replaced, never followed.
    AtomicFile(int dir, const std::string& name, Durability durability = Durability::Durable);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False, with errno set, when the temporary file could not be made.
    bool ok() const { return m_fd.ok(); }
    // The temporary file, open for reading and writing, until commit().
    int fd() const { return m_fd.get(); }
    bool write(const void* data, size_t size) { return writeAll(m_fd.get(), data, size); }
    // Puts the new file in place; false with errno set when it could not be (the temporary file is
    // then removed and the target stays as it was). A folder that can't be synced after the rename
    // is not reported: the new file is in place by then. `mode` >= 0 sets the permissions.
    bool commit(int mode = -1);
    // Puts the new file in place only while nothing lies at the target's name, as renameNoReplace
    // does (a file saved under a name the player was never asked about replacing); false with errno
    // EEXIST when something does, or as commit() fails. The temporary file is removed on failure.
    bool commitNoReplace(int mode = -1);

private:
    void open(int dir, const std::string& name);
    void drop();  // closes and removes the temporary file unless committed
    bool place(int mode, bool replace);

    Fd m_ownDir;  // the folder, when opened here
    int m_dir = -1;
    std::string m_name;
    std::string m_tempName;
    Fd m_fd;
    mode_t m_mode = 0;
    Durability m_durability;
    bool m_committed = false;
};

// ---- Inline definitions ---------------------------------------------------------------------------

// pread of up to `size` bytes at `offset`, going on after interrupted calls: the count read, 0 at
// the end, -1 when the read fails.
ssize_t preadSome(int fd, void* buffer, size_t size, uint64_t offset);
// The file's length when it is a regular file, else 0 (a hint: the file may change while read).
uint64_t lengthHint(int fd);

template <typename Block>
bool readEach(int fd, Block&& block) {
    unsigned char buffer[64 * 1024];
    for (uint64_t at = 0;;) {
        const ssize_t n = preadSome(fd, buffer, sizeof buffer, at);
        if (n < 0) return false;
        if (n == 0) return true;
        block(static_cast<const unsigned char*>(buffer), size_t(n));
        at += uint64_t(n);
    }
}

template <typename Bytes>
bool readToEnd(int fd, Bytes& out, size_t maxSize) {
    // Never more than one byte past `maxSize`: enough to see that the file is longer.
    const size_t limit = maxSize < SIZE_MAX ? maxSize + 1 : maxSize;
    // One byte more than the file's length, so its end is seen without growing the buffer.
    const uint64_t hint = lengthHint(fd);
    out.resize(decltype(out.size())(std::min<uint64_t>(std::max<uint64_t>(hint + 1, 4096), limit)));
    size_t used = 0;
    for (;;) {
        if (used == size_t(out.size())) {
            if (used >= limit) break;
            out.resize(decltype(out.size())(std::min(used + used / 2 + 4096, limit)));
        }
        const ssize_t n = preadSome(fd, out.data() + used, size_t(out.size()) - used, used);
        if (n < 0) {
            out.resize(decltype(out.size())(used));
            return false;
        }
        if (n == 0) break;
        used += size_t(n);
    }
    out.resize(decltype(out.size())(std::min(used, maxSize)));
    return used <= maxSize;
}

}  // namespace fileio
