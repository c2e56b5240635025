// A job's folder with a mark of its own: made whole by a rename, held by a lock on its mark, a
// leftover of a killed job cleared, anything else refused.
#include "skin/stagingfolder.h"

#include "platform/system/codepage.h"
#include "platform/system/dospath.h"
#include "platform/system/error.h"
#include "platform/host/fileio.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace SkinApplication {

using namespace rt;

namespace {

// The hidden folders a new staging folder is made in before it is renamed into place.
constexpr const char* kTempStem = "svrail-staging.";
constexpr const char* kTempPrefix = ".svrail-staging.";
constexpr const char kMarkText[] =
    "SV Rail Vevevoz made this folder to gather a skin's package in, and removes it with this file.\n";



std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<fileio::FolderEntry> entries;
    fileio::listFolder(folder, &entries, false);
    std::vector<std::string> names;
    for (fileio::FolderEntry& e : entries) names.push_back(std::move(e.name));
    return names;
}

bool isRealFolder(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether `folder` holds nothing but `inside` as a chain of real folders (each may be missing) and
// plain files at its end. `skip` is a name the folder itself may hold besides (the mark).
bool holdsOnlyTheChain(const std::string& folder, const QStringList& inside, qsizetype depth, const std::string& skip) {
    for (const std::string& name : entriesOf(folder)) {
        const std::string path = folder + "/" + name;
        if (name == skip) continue;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return false;
        if (depth == inside.size()) {
            if (!S_ISREG(st.st_mode)) return false;
            continue;
        }
        if (name != hostText(inside.at(depth)) || !S_ISDIR(st.st_mode)) return false;
        if (!holdsOnlyTheChain(path, inside, depth + 1, std::string())) return false;
    }
    return true;
}

// Opens a folder's mark and takes its lock without waiting: the open, locked mark, -1 when there is
// no mark (a plain file), -2 when another job holds it.
int lockMark(const std::string& folder) {
    const std::string mark = folder + "/" + StagingFolder::kMarkName;
    const int fd = ::open(mark.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -2;
    }
    return fd;
}

// Hidden folders of earlier jobs that were stopped before their rename: free marks, or empty.
void sweepTemporaries(const std::string& parent) {
    for (const std::string& name : entriesOf(parent)) {
        if (name.rfind(kTempPrefix, 0) != 0) continue;
        const std::string path = parent + "/" + name;
        if (!isRealFolder(path)) continue;
        const int mark = lockMark(path);
        if (mark >= 0) {
            fileio::removeTree(path);
            ::close(mark);
        } else if (mark == -1) {
            ::rmdir(path.c_str());  // only when empty: stopped between making it and marking it
        }
    }
}

[[noreturn]] void refuse(const std::string& host) {
    raise(err::PathFileAccessError, QString(),
          //: Message box of the apply button: error 75's report, "75 " and this description, when the staging folder
          //: C:\models can't be used; the box sizes itself. %1: the folder's host path (…/drive_c/models). Begin with
          //: the same words as the run time's error 75, "Path/File access error".
          QCoreApplication::translate(
              "StagingFolder",
              "Path/File access error: %1 is in the way and was left as it is, since SV Rail Vevevoz "
              "did not make it. Move or rename it, then apply the skin again.")
              .arg(fromHostText(host)));
}

}  // namespace

StagingFolder::StagingFolder(const QString& dosPath, const QStringList& inside)
    : m_host(dospath::toHost(hostText(dosPath))) {
    if (m_host.empty()) raise(err::PathNotFound);
    const std::string parent = m_host.substr(0, m_host.find_last_of('/'));
    if (!isRealFolder(parent.empty() ? "/" : parent)) raise(err::PathNotFound);
    sweepTemporaries(parent);

    // What is there already: a leftover of a job that was stopped, or the player's.
    struct stat st;
    if (::lstat(m_host.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) refuse(m_host);
        const int mark = lockMark(m_host);
        if (mark == -2)
            raise(err::PathFileAccessError, QString(),
                  //: Message box of the apply button: error 75's report, "75 " and this description, when the staging
                  //: folder C:\models can't be used; the box sizes itself. %1: the folder's host path. Another copy
                  //: of the tool is running an application at the same moment.
                  QCoreApplication::translate(
                      "StagingFolder",
                      "Path/File access error: %1 is in use by another SV Rail Vevevoz that is applying a "
                      "skin, so it was left as it is. Apply the skin again when that one has finished.")
                      .arg(fromHostText(m_host)));
        if (mark < 0) refuse(m_host);
        const bool leftover = holdsOnlyTheChain(m_host, inside, 0, kMarkName);
        if (leftover) fileio::removeTree(m_host);
        ::close(mark);
        if (!leftover) refuse(m_host);
        if (::lstat(m_host.c_str(), &st) == 0) raise(err::PathFileAccessError);  // it would not go
    }

    // Made whole beside it, then renamed into place; gone again should any step fail.
    fileio::TemporaryFolder temp(parent, kTempStem);
    if (!temp.ok()) raiseFileSystemError(errno);
    fileio::Fd mark(::open((temp.path() + "/" + kMarkName).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    struct stat folderStat;
    if (!mark.ok() || ::flock(mark.get(), LOCK_EX) != 0 || !fileio::writeAll(mark.get(), kMarkText, sizeof kMarkText - 1) ||
        ::lstat(temp.path().c_str(), &folderStat) != 0)
        raiseFileSystemError(errno);
    std::string folder = temp.path();
    for (const QString& name : inside) {
        folder += "/" + hostText(name);
        if (::mkdir(folder.c_str(), 0777) != 0) raiseFileSystemError(errno);
    }
    if (!temp.place(m_host, 0755)) {
        if (errno == EEXIST) refuse(m_host);  // made by someone else in the meantime
        raiseFileSystemError(errno);
    }
    m_mark = mark.release();
    m_device = folderStat.st_dev;
    m_inode = folderStat.st_ino;
}

StagingFolder::~StagingFolder() { remove(); }

void StagingFolder::remove() noexcept {
    if (m_mark < 0) return;
    // A deletion that failed half way may have taken the mark already: the folder itself tells.
    struct stat st;
    if (::lstat(m_host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == m_device && st.st_ino == m_inode)
        fileio::removeTree(m_host);
    ::close(m_mark);
    m_mark = -1;
}

}  // namespace SkinApplication
