// Saving a paint template's files through the host's atomic file: buffered writes, synced before any
// is placed, placed together or taken back, the reasons named.
#include "paint/savefile.h"

#include "platform/host/fileio.h"
#include "platform/system/codepage.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImageWriter>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace SaveFile {

namespace {

// Gathers small writes (a PSD's fields are a few bytes each) into large ones.
class BufferedFile {
public:
    explicit BufferedFile(fileio::AtomicFile& file) : m_file(file) { m_buffer.reserve(kSize); }

    bool put(const char* data, size_t size) {
        if (m_buffer.size() + size > kSize && !flush()) return false;
        if (size >= kSize) return m_file.write(data, size);
        m_buffer.insert(m_buffer.end(), data, data + size);
        return true;
    }
    bool flush() {
        const bool ok = m_buffer.empty() || m_file.write(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
        return ok;
    }

private:
    static constexpr size_t kSize = size_t(1) << 20;
    fileio::AtomicFile& m_file;
    std::vector<char> m_buffer;
};

// Qt's image writers write to a device: this one hands the bytes on, and keeps why a write failed.
class PutDevice : public QIODevice {
public:
    explicit PutDevice(const Put& put) : m_put(put) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override { return m_put(data, size_t(size)) ? size : -1; }

private:
    const Put& m_put;
};

QString reason(int error) { return rt::fromHostText(std::strerror(error)); }

Failure notSaved(const QString& hostPath, const QString& why, int error = 0) {
    //: The paint template's message box "The paint template was not saved: %1": its %1; the box sizes itself. %1: the
    //: file's path; %2: why (the system's reason, or one of the reasons below).
    return failed(QCoreApplication::translate("SaveFile", "%1 could not be saved: %2").arg(hostPath, why), error);
}

// A second name for the file at `path`, beside it and hidden, made by a link (no data is copied);
// empty when the system makes none (a file system without links, a link, no file there).
std::string secondName(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string kept = folder + "." + name + "." + std::to_string(random() % 1000000) + ".kept";
        if (::link(path.c_str(), kept.c_str()) == 0) return kept;
        if (errno != EEXIST) return {};
    }
    return {};
}

}  // namespace

Pending::Pending(QString hostPath, std::unique_ptr<fileio::AtomicFile> file)
    : m_hostPath(std::move(hostPath)), m_file(std::move(file)) {}
Pending::Pending(Pending&&) noexcept = default;
Pending& Pending::operator=(Pending&&) noexcept = default;
Pending::~Pending() = default;

Result<Pending> write(const QString& hostPath, const Fill& fill) {
    //: The paint template's message box "The paint template was not saved: %1": its %1 (its reason, after "could not
    //: be saved: "); the box sizes itself. Continues a sentence after a colon: lower case where your language does.
    if (hostPath.isEmpty())
        return notSaved(hostPath, QCoreApplication::translate("SaveFile", "no file name was given"));
    auto file = std::make_unique<fileio::AtomicFile>(rt::hostText(hostPath), fileio::AtomicFile::Durability::Durable);
    if (!file->ok()) return notSaved(hostPath, reason(errno), errno);
    BufferedFile out(*file);
    int putError = 0;
    const Put put = [&](const char* data, size_t size) {
        if (out.put(data, size)) return true;
        putError = errno != 0 ? errno : EIO;
        errno = putError;
        return false;
    };
    const Result<void> filled = fill(put);
    if (putError != 0) return notSaved(hostPath, reason(putError), putError);
    if (!filled) return notSaved(hostPath, filled.why(), filled.failure().systemError);
    // On the disk before anything is put in place: a full disk that a write-back would only meet
    // later fails here, while nothing has changed.
    if (!out.flush() || ::fsync(file->fd()) != 0) return notSaved(hostPath, reason(errno), errno);
    return Pending(hostPath, std::move(file));
}

Result<Pending> writeImage(const QString& hostPath, const QImage& image, const char* format, int quality) {
    return write(hostPath, [&](const Put& put) -> Result<void> {
        PutDevice device(put);
        QImageWriter writer(&device, format);
        writer.setQuality(quality);
        if (writer.write(image)) return {};
        return failed(writer.errorString());
    });
}

Result<void> place(std::vector<Pending>& files, Existing existing) {
    // What each file replaces keeps a second name until all are in place, so it can be put back.
    std::vector<std::string> kept(files.size());
    if (existing == Existing::Replace)
        for (size_t i = 0; i < files.size(); ++i) kept[i] = secondName(rt::hostText(files[i].hostPath()));
    const auto forgetKept = [&] {
        for (const std::string& name : kept)
            if (!name.empty()) ::unlink(name.c_str());
    };
    for (size_t i = 0; i < files.size(); ++i) {
        fileio::AtomicFile& file = *files[i].m_file;
        if (existing == Existing::Replace ? file.commit() : file.commitNoReplace()) continue;
        const int error = errno;
        // The ones placed before it taken back: what they replaced put back under its name, else gone.
        for (size_t j = 0; j < i; ++j) {
            const std::string target = rt::hostText(files[j].hostPath());
            if (!kept[j].empty() && ::rename(kept[j].c_str(), target.c_str()) == 0)
                kept[j].clear();
            else
                ::unlink(target.c_str());
        }
        forgetKept();
        //: The paint template's message box "The paint template was not saved: %1": its %1 (its reason, after "could
        //: not be saved: "); the box sizes itself. Continues a sentence after a colon: lower case where your language
        //: does.
        if (error == EEXIST)
            return notSaved(files[i].hostPath(), QCoreApplication::translate(
                                                     "SaveFile", "a file of that name is there already, and is kept"));
        return notSaved(files[i].hostPath(), reason(error), error);
    }
    forgetKept();
    return {};
}

Result<void> save(const QString& hostPath, Existing existing, const Fill& fill) {
    Result<Pending> written = write(hostPath, fill);
    if (!written) return written.failure();
    std::vector<Pending> files;
    files.push_back(std::move(written).value());
    return place(files, existing);
}

Result<void> saveImage(const QString& hostPath, Existing existing, const QImage& image, const char* format,
                       int quality) {
    Result<Pending> written = writeImage(hostPath, image, format, quality);
    if (!written) return written.failure();
    std::vector<Pending> files;
    files.push_back(std::move(written).value());
    return place(files, existing);
}

}  // namespace SaveFile
