// Saving a paint template's files: each one written to a temporary file beside its name and synced,
// then renamed into place, alone or together with the others of its kind, so that a failure (a full
// disk, a folder one may not write, a write cut short) leaves nothing behind and says why.
#pragma once
#include "platform/system/result.h"

#include <QImage>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace fileio {
class AtomicFile;
}

namespace SaveFile {

// What a save does with a file that already lies at its name: Replace it (the save dialog asked the
// player), or Keep it and fail, naming it (nobody was asked about that name).
enum class Existing { Replace, Keep };

// Where a fill puts the file's bytes: false, with errno set, when they can't be written.
using Put = std::function<bool(const char* data, size_t size)>;
// Gives all of a file's bytes through `put`; fails with why (without the file's name) when it can't.
// A failure after a `put` that failed is reported with the put's own reason.
using Fill = std::function<Result<void>(const Put& put)>;

// A file written whole beside its name and synced to the disk, not yet in place; removed when it goes
// without being placed.
class Pending {
public:
    Pending(QString hostPath, std::unique_ptr<fileio::AtomicFile> file);
    Pending(Pending&&) noexcept;
    Pending& operator=(Pending&&) noexcept;
    ~Pending();
    const QString& hostPath() const { return m_hostPath; }

private:
    friend Result<void> place(std::vector<Pending>& files, Existing existing);
    QString m_hostPath;
    std::unique_ptr<fileio::AtomicFile> m_file;
};

// Writes the file for the host path `hostPath` from `fill` to a temporary file beside it and syncs it.
// Fails naming the file and why ("... could not be saved: No space left on device"); nothing is left
// behind then.
Result<Pending> write(const QString& hostPath, const Fill& fill);
// The picture through Qt's writer of `format` ("png") at `quality` (QImageWriter's: for PNG, the
// higher the quicker and larger; -1 the writer's own choice), written as write() writes.
Result<Pending> writeImage(const QString& hostPath, const QImage& image, const char* format, int quality = -1);

// Puts every file in place, or none: should one fail to go in place (a name that is taken with
// Existing::Keep, a rename the system refuses), those placed before it are taken back, a file they
// replaced put back where the system lets a second name be made for it. Fails naming that file and
// why; nothing written is left behind then.
Result<void> place(std::vector<Pending>& files, Existing existing);

// write() and place() for one file.
Result<void> save(const QString& hostPath, Existing existing, const Fill& fill);
Result<void> saveImage(const QString& hostPath, Existing existing, const QImage& image, const char* format,
                       int quality = -1);

}  // namespace SaveFile
