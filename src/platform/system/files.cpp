// The run time's file services over DOS paths: directory search, length, make folder, copy.
#include "platform/system/files.h"
#include "platform/system/codepage.h"
#include "platform/system/dospath.h"
#include "platform/host/fileio.h"
#include "platform/system/error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace rt {
namespace {

bool statPath(const std::string& path, struct stat& st) { return !path.empty() && ::stat(path.c_str(), &st) == 0; }

std::string parentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string hostPathText(const QString& dosPath) { return dospath::toHost(hostText(dosPath)); }

QString hostPath(const QString& dosPath) { return fromHostText(hostPathText(dosPath)); }

int GetAttr(const QString& dosPath) {
    const int attr = dospath::attributes(hostPathText(dosPath));
    if (attr < 0) raise(err::FileNotFound);
    return attr;
}

QStringList findFiles(const QString& dosPattern) {
    QStringList names;
    for (FoundFile& f : findFileEntries(dosPattern)) names << std::move(f.name);
    return names;
}

QList<FoundFile> findFileEntries(const QString& dosPattern) {
    // The folder is everything up to the last separator (or a drive's colon); the rest is the pattern.
    qsizetype cut = std::max(dosPattern.lastIndexOf(QLatin1Char('\\')), dosPattern.lastIndexOf(QLatin1Char('/')));
    if (cut < 0 && dosPattern.size() >= 2 && dosPattern.at(1) == QLatin1Char(':')) cut = 1;
    QString folder = dosPattern.left(cut + 1);
    const QString pattern = dosPattern.mid(cut + 1);
    if (pattern.isEmpty()) return {};
    if (folder.isEmpty()) folder = QStringLiteral(".");

    const std::string hostFolder = hostPathText(folder);
    if (hostFolder.empty()) return {};
    // Only the names that match are looked at further: a folder of thousands of other files is read
    // once and costs little more than its listing.
    const dospath::Wildcard wanted(hostText(pattern));
    std::vector<fileio::FolderEntry> entries;
    if (!fileio::listFolder(hostFolder, &entries, false)) return {};
    QList<FoundFile> found;
    for (const fileio::FolderEntry& e : entries) {
        if (e.kind == fileio::FolderEntry::Kind::Folder || !wanted.matches(e.name)) continue;
        const std::string full = hostFolder + "/" + e.name;
        struct stat st;
        if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (dospath::attributes(full, st) & (dospath::Hidden | dospath::System)) continue;
        found.append({fromHostText(e.name), qint64(st.st_size)});
    }
    std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) {
        const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return found;
}

QString Dir(const QString& dosPattern) {
    const QStringList names = findFiles(dosPattern);
    return names.isEmpty() ? QString() : names.first();
}

qint64 FileLen(const QString& dosPath) {
    struct stat st;
    if (!statPath(hostPathText(dosPath), st) || !S_ISREG(st.st_mode)) raise(err::FileNotFound);
    return qint64(st.st_size);
}

void MkDir(const QString& dosPath) {
    const std::string path = hostPathText(dosPath);
    if (path.empty()) raise(err::PathNotFound);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) raise(err::PathFileAccessError);
    if (!statPath(parentOf(path), st) || !S_ISDIR(st.st_mode)) raise(err::PathNotFound);
    if (::mkdir(path.c_str(), 0777) != 0) raise(errno == ENOENT || errno == ENOTDIR ? err::PathNotFound : err::PathFileAccessError);
}

void FileCopy(const QString& source, const QString& destination) {
    const std::string from = hostPathText(source);
    struct stat st;
    if (!statPath(from, st) || !S_ISREG(st.st_mode)) raise(err::FileNotFound);

    const std::string to = hostPathText(destination);
    if (to.empty()) raise(err::PathNotFound);
    struct stat folder;
    if (!statPath(parentOf(to), folder) || !S_ISDIR(folder.st_mode)) raise(err::PathNotFound);
    struct stat target;
    if (statPath(to, target)) {
        if (S_ISDIR(target.st_mode)) raise(err::PathFileAccessError);
        if (dospath::attributes(to) & dospath::ReadOnly) raise(err::PermissionDenied);
    }

    // Written beside the target and renamed over it, so a failed copy leaves the old target whole.
    const fileio::Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.ok()) raiseFileSystemError(errno);
    // A copy is as durable as cp makes it: the staging copy is gone again moments later.
    fileio::AtomicFile temp(to, fileio::AtomicFile::Durability::Unsynced);
    if (!temp.ok()) raiseFileSystemError(errno);

    // The kernel copies in place where it can (sharing the blocks, on file systems that allow it);
    // the loop below carries on from wherever it stops, and reports any read or write error.
    for (;;) {
        const ssize_t n = ::copy_file_range(in.get(), nullptr, temp.fd(), nullptr, size_t(1) << 30, 0);
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        break;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) raise(err::DeviceIoError);
        if (n == 0) break;
        if (!temp.write(buffer, size_t(n))) raise(err::DeviceIoError);
    }
    if (!temp.commit()) raiseFileSystemError(errno);
}

}  // namespace rt
