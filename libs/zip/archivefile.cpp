// The archive on disk as a libzip source: reads from the archive, writes a temporary file beside it
// and renames that over the archive on commit.
#include "archivefile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <ctime>

namespace svskin1 {

namespace {

struct ArchiveFile {
    std::string path;
    std::string tempPath;  // while a write is going on
    FILE* in = nullptr;
    FILE* out = nullptr;
    zip_error_t error;

    explicit ArchiveFile(std::string p) : path(std::move(p)) { zip_error_init(&error); }
    ~ArchiveFile() {
        if (in) std::fclose(in);
        dropTemp();
        zip_error_fini(&error);
    }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    zip_int64_t fail(int zipError) {
        zip_error_set(&error, zipError, errno);
        return -1;
    }

    // Closes and removes the temporary file, if there is one.
    void dropTemp() {
        if (out) std::fclose(out);
        out = nullptr;
        if (!tempPath.empty()) ::unlink(tempPath.c_str());
        tempPath.clear();
    }

    // Six letters or digits for a temporary name, from the kernel's random bytes (the clock if
    // they are not to be had); O_EXCL makes the name safe whatever it is.
    static std::string suffix(int attempt) {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        unsigned char bytes[6];
        if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            unsigned long long mix = (unsigned long long)now.tv_nsec * 2654435761u ^
                                     (unsigned long long)::getpid() << 20 ^ (unsigned long long)attempt;
            for (unsigned char& b : bytes) {
                b = (unsigned char)mix;
                mix = mix >> 8 | mix << 56;
            }
        }
        std::string text;
        for (unsigned char b : bytes) text += letters[b % (sizeof letters - 1)];
        return text;
    }

    zip_int64_t beginWrite() {
        struct stat old;
        const bool exists = ::stat(path.c_str(), &old) == 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = path + "." + suffix(attempt);
            const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                return fail(ZIP_ER_TMPOPEN);
            }
            tempPath = std::move(name);
            if ((exists && ::fchmod(fd, old.st_mode & 07777) != 0) || !(out = ::fdopen(fd, "r+b"))) {
                const int why = errno;
                if (!out) ::close(fd);
                dropTemp();
                errno = why;
                return fail(ZIP_ER_TMPOPEN);
            }
            // libzip hands over a few KiB at a time: a larger buffer saves most of the writes.
            std::setvbuf(out, nullptr, _IOFBF, 1 << 16);
            return 0;
        }
        errno = EEXIST;
        return fail(ZIP_ER_TMPOPEN);
    }

    zip_int64_t commitWrite() {
        const int closed = std::fclose(out);
        out = nullptr;
        if (closed != 0) {
            const zip_int64_t result = fail(ZIP_ER_WRITE);
            dropTemp();
            return result;
        }
        if (::rename(tempPath.c_str(), path.c_str()) != 0) {
            const zip_int64_t result = fail(ZIP_ER_RENAME);
            dropTemp();
            return result;
        }
        tempPath.clear();
        return 0;
    }

    static zip_int64_t seek(FILE* file, void* data, zip_uint64_t len, zip_error_t* error) {
        auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, len, error);
        if (!args) return -1;
        if (::fseeko(file, off_t(args->offset), args->whence) != 0) {
            zip_error_set(error, ZIP_ER_SEEK, errno);
            return -1;
        }
        return 0;
    }

    static zip_int64_t tell(FILE* file, zip_error_t* error) {
        const off_t at = ::ftello(file);
        if (at < 0) zip_error_set(error, ZIP_ER_TELL, errno);
        return at;
    }

    zip_int64_t command(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            if (!(in = std::fopen(path.c_str(), "rbe"))) return fail(ZIP_ER_OPEN);
            return 0;
        case ZIP_SOURCE_READ: {
            const size_t n = std::fread(data, 1, size_t(len), in);
            if (n < len && std::ferror(in)) return fail(ZIP_ER_READ);
            return zip_int64_t(n);
        }
        case ZIP_SOURCE_CLOSE:
            std::fclose(in);
            in = nullptr;
            return 0;
        case ZIP_SOURCE_SEEK: return seek(in, data, len, &error);
        case ZIP_SOURCE_TELL: return tell(in, &error);
        case ZIP_SOURCE_STAT: {
            // A missing archive reads as ZIP_ER_READ with ENOENT, which libzip takes for "new".
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &error);
            if (!st) return -1;
            struct stat sb;
            if (::stat(path.c_str(), &sb) != 0) return fail(ZIP_ER_READ);
            zip_stat_init(st);
            st->size = zip_uint64_t(sb.st_size);
            st->mtime = sb.st_mtime;
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_BEGIN_WRITE: return beginWrite();
        case ZIP_SOURCE_WRITE: {
            const size_t n = std::fwrite(data, 1, size_t(len), out);
            if (n < len) return fail(ZIP_ER_WRITE);
            return zip_int64_t(n);
        }
        case ZIP_SOURCE_SEEK_WRITE: return seek(out, data, len, &error);
        case ZIP_SOURCE_TELL_WRITE: return tell(out, &error);
        case ZIP_SOURCE_COMMIT_WRITE: return commitWrite();
        case ZIP_SOURCE_ROLLBACK_WRITE: dropTemp(); return 0;
        case ZIP_SOURCE_REMOVE:
            if (::unlink(path.c_str()) != 0) return fail(ZIP_ER_REMOVE);
            return 0;
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&error, data, len);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                  ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE,
                                                  ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE,
                                                  ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
        default: zip_error_set(&error, ZIP_ER_OPNOTSUPP, 0); return -1;
        }
    }
};

zip_int64_t callback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* file = static_cast<ArchiveFile*>(state);
    if (cmd == ZIP_SOURCE_FREE) {
        delete file;
        return 0;
    }
    return file->command(data, len, cmd);
}

}  // namespace

zip_t* openArchive(const std::string& path, int flags, zip_error_t* error) {
    auto* file = new ArchiveFile(path);
    zip_source_t* source = zip_source_function_create(callback, file, error);
    if (!source) {
        delete file;
        return nullptr;
    }
    zip_t* za = zip_open_from_source(source, flags, error);
    if (!za) zip_source_free(source);  // frees the file state too
    return za;
}

}  // namespace svskin1
