// The target folder of an extraction: every file lands inside it, whatever an entry's name says.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

namespace svskin2 {

// The parts of an entry name that may be used below the target: the name split at "/" and "\",
// a drive ("C:") taken off the front, empty, "." and ".." parts dropped. Empty when nothing is left.
std::vector<std::string> safeParts(const std::string& entryName);

// An open file descriptor, closed when dropped.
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
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd = -1;
};

// Opens the folder at a host path, making it and its parents when missing. Links in this path are
// followed (it is the caller's own choice of folder); not ok() with errno set on failure.
Fd openTargetRoot(const std::string& hostPath);

// Opens the folder `parts` below `root`. Each part must be a real folder: a link is never
// followed. With `make`, missing folders are made. Not ok() with errno set on failure (ENOTDIR or
// ELOOP for a part that is a file or a link).
Fd openFolderBelow(int root, const std::vector<std::string>& parts, bool make);

// What lies at `name` in the folder `dir`, without following a link: false when nothing does.
bool lookUp(int dir, const std::string& name, struct stat* st);

// A file being written: a new temporary file in its folder, moved to its name by commit() and
// removed if it never is, so a failed entry leaves nothing behind and an existing file stays whole
// until the new one is complete. commit() replaces whatever lies at the name, a link included
// (the link itself, never what it points to), but not a folder.
class PendingFile {
public:
    PendingFile(int dir, std::string name);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool ok() const { return m_fd.ok(); }
    bool write(const char* data, size_t size);
    // Sets the mode and modification time, then moves the file to its name.
    bool commit(mode_t mode, time_t modified);

private:
    int m_dir;
    std::string m_name;
    std::string m_tempName;
    Fd m_fd;
    bool m_committed = false;
};

}  // namespace svskin2
