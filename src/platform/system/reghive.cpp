// The registry's hive files: the cache of parsed files, the write lock and the atomic replace.
#include "platform/system/reghive.h"

#include "platform/system/codepage.h"
#include "platform/system/dospath.h"
#include "platform/host/fileio.h"
#include "platform/system/wineserver.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reghive {
namespace {

constexpr const char* kDefaultSid = "S-1-5-21-0-0-0-1000";

QByteArray newHiveText(File file) {
    const QByteArray rel = file == File::Machine ? QByteArray("\\\\Machine") : QByteArray("\\\\User\\\\") + kDefaultSid;
    return "WINE REGISTRY Version 2\n;; All keys relative to " + rel + "\n";
}

// A parsed file, with what identifies the file's state when it was read.
struct CacheEntry {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    std::shared_ptr<regtext::Doc> doc;  // handed out as const; changed only by edit(), alone with it

    bool holds(const struct stat& st) const {
        return dev == st.st_dev && ino == st.st_ino && size == st.st_size && mtime.tv_sec == st.st_mtim.tv_sec &&
               mtime.tv_nsec == st.st_mtim.tv_nsec;
    }
};
std::mutex g_cacheMutex;
std::map<QString, CacheEntry> g_cache;

// The cached document of a file, whatever the file's state.
std::shared_ptr<regtext::Doc> cached(const QString& name) {
    std::lock_guard lock(g_cacheMutex);
    const auto it = g_cache.find(name);
    return it != g_cache.end() ? it->second.doc : nullptr;
}

// Drops a document from the cache that no longer holds the file (unless another has taken its place).
void forget(const QString& name, const std::shared_ptr<regtext::Doc>& doc) {
    std::lock_guard lock(g_cacheMutex);
    const auto it = g_cache.find(name);
    if (it != g_cache.end() && it->second.doc == doc) g_cache.erase(it);
}

// The cached document `doc` of a file, to be changed: taken out of the cache when no one else holds
// it (the caller's `doc` and the cache's are the only ones), else copied. Under the cache's lock no
// one can take a new hold on it meanwhile.
regtext::Doc takeOrCopy(const QString& name, std::shared_ptr<regtext::Doc>& doc) {
    std::lock_guard lock(g_cacheMutex);
    const auto it = g_cache.find(name);
    if (it == g_cache.end() || it->second.doc != doc || doc.use_count() != 2) return *doc;
    g_cache.erase(it);
    return std::move(*doc);
}

// Whether the file open at `fd`, `size` bytes long, holds exactly the bytes `doc` is written as: read
// and compared a block at a time, so nothing as large as the file is held for it.
bool fileHolds(int fd, off_t size, const regtext::Doc& doc) {
    char block[64 * 1024];
    uint64_t at = 0;
    const bool same = regtext::write(doc, [&](QByteArrayView piece) {
        for (qsizetype done = 0; done < piece.size();) {
            const size_t n = size_t(std::min<qsizetype>(qsizetype(sizeof block), piece.size() - done));
            if (at + n > uint64_t(size) || !fileio::readAt(fd, at, block, n) ||
                std::memcmp(block, piece.data() + done, n) != 0)
                return false;
            at += n;
            done += qsizetype(n);
        }
        return true;
    });
    return same && at == uint64_t(size);
}

}  // namespace

QString path(File file) {
    const std::string folder = dospath::prefixPath();
    const QString prefix = rt::fromHostText(folder);
    return prefix + (file == File::Machine ? "/system.reg" : "/user.reg");
}

std::shared_ptr<const regtext::Doc> load(File file) { return loadFile(path(file)); }

bool isCached(const QString& name) {
    struct stat st {};
    if (::stat(rt::toUtf8(name).constData(), &st) != 0) return true;
    std::lock_guard lock(g_cacheMutex);
    const auto it = g_cache.find(name);
    return it != g_cache.end() && it->second.holds(st);
}

std::shared_ptr<const regtext::Doc> loadFile(const QString& name) {
    const fileio::Fd fd(::open(rt::toUtf8(name).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0) return std::make_shared<const regtext::Doc>();
    {
        std::lock_guard lock(g_cacheMutex);
        auto it = g_cache.find(name);
        if (it != g_cache.end()) {
            if (it->second.holds(st)) return it->second.doc;
            // Let the old document go before the new one is read (unless a caller still holds it).
            g_cache.erase(it);
        }
    }
    QByteArray bytes;
    if (!fileio::readToEnd(fd.get(), bytes)) return std::make_shared<const regtext::Doc>();
    auto doc = std::make_shared<regtext::Doc>(regtext::parse(bytes));
    std::lock_guard lock(g_cacheMutex);
    g_cache[name] = CacheEntry{st.st_dev, st.st_ino, st.st_size, st.st_mtim, doc};
    return doc;
}

QString userSid() {
    auto doc = load(File::User);
    return doc->sid().isEmpty() ? QString::fromLatin1(kDefaultSid) : doc->sid();
}

LONG edit(File file, const std::function<LONG(regtext::Doc&)>& change) {
    const QString key = path(file);
    const QByteArray name = rt::toUtf8(key);
    const QByteArray dir = name.left(name.lastIndexOf('/'));
    if (dir.isEmpty() || !fileio::makeFolders(dir.toStdString())) return ERROR_ACCESS_DENIED;
    // A running Wine writes its own copy of the registry over the file when it ends.
    if (wineserver::running(dir.toStdString())) return ERROR_ACCESS_DENIED;

    const fileio::Fd lock(::open((name + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!lock.ok()) return ERROR_ACCESS_DENIED;
    while (::flock(lock.get(), LOCK_EX) != 0)
        if (errno != EINTR) return ERROR_ACCESS_DENIED;
    struct Unlock {
        int fd;
        ~Unlock() { ::flock(fd, LOCK_UN); }
    } unlock{lock.get()};

    // The document to change: the cached one when the file, read under the lock, holds just what it
    // is written as (a copy shares its bytes; no copy is made when nobody else holds it), else the
    // file parsed anew.
    std::optional<regtext::Doc> doc;
    const fileio::Fd fd(::open(name.constData(), O_RDONLY | O_CLOEXEC));
    if (fd.ok()) {
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) return ERROR_ACCESS_DENIED;
        // Checked here rather than left to the kernel, which lets root write anything.
        if (!(st.st_mode & S_IWUSR)) return ERROR_ACCESS_DENIED;
        if (st.st_size > 0) {
            if (auto known = cached(key)) {
                if (fileHolds(fd.get(), st.st_size, *known))
                    doc = takeOrCopy(key, known);
                else
                    forget(key, known);
            }
        }
        if (!doc) {
            QByteArray bytes;
            if (!fileio::readToEnd(fd.get(), bytes)) return ERROR_ACCESS_DENIED;
            if (!bytes.isEmpty()) doc = regtext::parse(bytes);
        }
    } else if (errno != ENOENT) {
        return ERROR_ACCESS_DENIED;
    }
    if (!doc) doc = regtext::parse(newHiveText(file));

    const LONG rc = change(*doc);
    if (rc != ERROR_SUCCESS) return rc;

    fileio::AtomicFile replacement(name.toStdString());
    if (!replacement.ok()) return ERROR_ACCESS_DENIED;
    const bool written = regtext::write(
        *doc, [&](QByteArrayView piece) { return replacement.write(piece.data(), size_t(piece.size())); });
    if (!written || !replacement.commit()) return ERROR_ACCESS_DENIED;

    // The next read finds the file as written here, without reading it again.
    struct stat st {};
    std::lock_guard cacheLock(g_cacheMutex);
    if (::stat(name.constData(), &st) == 0)
        g_cache[key] = CacheEntry{st.st_dev, st.st_ino, st.st_size, st.st_mtim,
                                  std::make_shared<regtext::Doc>(std::move(*doc))};
    else
        g_cache.erase(key);
    return ERROR_SUCCESS;
}

}  // namespace reghive
