// The archive on disk as a libzip source: reads from the archive, writes through an atomic replace
// that is put in place on commit.
#include "archivefile.h"
#include "platform/host/fileio.h"
#include "zipowners.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace svskin1 {

namespace {

// Answers libzip's source commands with stdio streams. openArchive wraps an ArchiveFile in a
// source, and libzip then drives it through callback, which hands everything but the final free to
// command(). `in` serves from OPEN to CLOSE, `temp` and `out` from BEGIN_WRITE to COMMIT_WRITE or
// ROLLBACK_WRITE, so the old archive can still be read while the new one is written. A failure is
// kept in `error` until libzip fetches it with ZIP_SOURCE_ERROR.
struct ArchiveFile {
    std::string path;
    FILE* in = nullptr;
    std::unique_ptr<fileio::AtomicFile> temp;  // while a write is going on
    FILE* out = nullptr;                       // over a second descriptor of the temporary file
    zip_error_t error;

    explicit ArchiveFile(std::string p) : path(std::move(p)) { zip_error_init(&error); }
    ~ArchiveFile() {
        if (in) std::fclose(in);
        dropTemp();
        zip_error_fini(&error);
    }
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // Takes the system error from errno, so it has to run before any cleanup that might change it.
    zip_int64_t fail(int zipError) {
        zip_error_set(&error, zipError, errno);
        return -1;
    }

    // Closes and removes the temporary file, if there is one.
    void dropTemp() {
        if (out) std::fclose(out);
        out = nullptr;
        temp.reset();
    }

    zip_int64_t beginWrite() {
        temp = std::make_unique<fileio::AtomicFile>(path);
        // The stream gets a descriptor of its own, because fclose will close it while `temp` still
        // needs the first one for the commit.
        fileio::Fd copy(temp->ok() ? ::dup(temp->fd()) : -1);
        // When fdopen fails, the descriptor still belongs to `copy`, which is why release() waits
        // until it has succeeded.
        if (!copy.ok() || !(out = ::fdopen(copy.get(), "r+b"))) {
            dropTemp();  // keeps errno
            return fail(ZIP_ER_TMPOPEN);
        }
        copy.release();  // the stream closes it
        // libzip hands over a few KiB at a time: a larger buffer saves most of the writes.
        std::setvbuf(out, nullptr, _IOFBF, 1 << 16);
        return 0;
    }

    zip_int64_t commitWrite() {
        // fclose writes out what the buffer still holds, so it must come before the commit; a full
        // disk may show only here. The stream is gone even when fclose fails, so `out` is cleared
        // either way.
        const int closed = std::fclose(out);
        out = nullptr;
        if (closed != 0 || !temp->commit()) {
            // Recorded before dropTemp() so that errno is still that of the failed step. A
            // rollback afterwards finds nothing left to drop.
            const zip_int64_t result = fail(closed != 0 ? ZIP_ER_WRITE : ZIP_ER_RENAME);
            dropTemp();
            return result;
        }
        temp.reset();
        return 0;
    }

    // Serves both the read and the write stream, which keep separate positions.
    // ZIP_SOURCE_GET_ARGS checks `len` against the argument struct and sets the error itself, so
    // the null case just returns.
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
            // A short count is an error only if the stream says so: with 100 bytes left and a
            // `len` of 8192, 100 is returned, and the next read gives 0 for the end.
            if (n < len && std::ferror(in)) return fail(ZIP_ER_READ);
            return zip_int64_t(n);
        }
        case ZIP_SOURCE_CLOSE:
            // `in` is cleared after this so that the destructor doesn't close the stream a second
            // time.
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
            // Asked by path and not through `in`, so it also works while the archive isn't open.
            if (::stat(path.c_str(), &sb) != 0) return fail(ZIP_ER_READ);
            zip_stat_init(st);
            st->size = zip_uint64_t(sb.st_size);
            st->mtime = sb.st_mtime;
            // Only the two fields filled in above are flagged as valid.
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_BEGIN_WRITE: return beginWrite();
        case ZIP_SOURCE_WRITE: {
            const size_t n = std::fwrite(data, 1, size_t(len), out);
            // Success may mean only that the bytes reached the 64 KiB buffer; a later write or the
            // fclose in commitWrite reports what fails after that.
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
            // Has to agree with the cases of this switch, as libzip goes by it to learn what the
            // source can do, writing included. The -1 ends the list.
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
    // Handled here because it destroys the object; `state` is dangling afterwards.
    if (cmd == ZIP_SOURCE_FREE) {
        delete file;
        return 0;
    }
    return file->command(data, len, cmd);
}

}  // namespace

zip_t* openArchive(const std::string& path, int flags, zip_error_t* error) {
    auto file = std::make_unique<ArchiveFile>(path);
    // Until the source exists, `file` still owns the object, so a failure here deletes it on
    // return.
    svskin::ZipSource source(zip_source_function_create(callback, file.get(), error));
    if (!source) return nullptr;
    file.release();  // the source frees it from here on
    // The source changes hands only on success. On failure `source` still holds it, and freeing it
    // leads to ZIP_SOURCE_FREE, which deletes the ArchiveFile.
    zip_t* za = zip_open_from_source(source.get(), flags, error);
    if (za) source.release();  // the archive holds it now
    return za;
}

}  // namespace svskin1
