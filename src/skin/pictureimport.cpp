// Pictures made skins: read, judged as the game judges a JPEG, converted or encoded, and renamed into
// the skins folder under a free name.
#include "skin/pictureimport.h"

#include "game/gameimage.h"
#include "platform/host/fileio.h"
#include "platform/system/codepage.h"
#include "game/jpegfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace PictureImport {

namespace {

// A picture larger than this is not read: a skin is a few MiB at most.
constexpr size_t kMaxBytes = 256u << 20;

QString reason(int error) { return rt::fromHostText(std::strerror(error)); }

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// The last part of a host path, as the system names it.
QString fileNameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// A picture's name without its last extension ("Sky.v2.png" -> "Sky.v2"); the whole name when it has
// none.
QString stemOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

// A skin's bytes and its size in pixels.
struct Skin {
    QByteArray bytes;
    QSize size;
};

Result<void> tooLarge(const QString& shownName, QSize size) {
    if (size.width() <= int(JpegFile::kMaxSide) && size.height() <= int(JpegFile::kMaxSide)) return {};
    //: Add pictures' message box: a line of its "Not added:" list, one a refused picture; the box sizes itself. %1:
    //: the picture's file name. %2 by %3: width and height; %4: the largest side, 16384.
    return failed(QCoreApplication::translate(
                      "PictureImport", "%1 is %2 by %3 pixels, too large for the game; %4 pixels a side at most.")
                      .arg(shownName)
                      .arg(size.width())
                      .arg(size.height())
                      .arg(JpegFile::kMaxSide));
}

// A progressive or arithmetic-coded JPEG in one baseline scan of the same DCT coefficients: the same
// pixels, no second loss.
Result<QByteArray> convertedJpeg(const QByteArray& bytes, const QString& shownName) {
    QByteArray out;
    const Result<void> converted = JpegFile::writeBaseline(bytes.constData(), size_t(bytes.size()),
                                                           [&out](const void* data, size_t size) {
                                                               out.append(static_cast<const char*>(data), qsizetype(size));
                                                               return true;
                                                           });
    if (!converted)
        //: Add pictures' message box: a line of its "Not added:" list, one a refused picture; the box sizes itself.
        //: %1: the picture's file name. %2: why (the JPEG library's words, English, or SkinJpeg's).
        return failed(QCoreApplication::translate("PictureImport", "%1 could not be converted to a baseline JPEG: %2.")
                          .arg(shownName, converted.why()));
    return out;
}

// Any other picture, decoded: by the game's own TGA reader, which reads the run-length coded TGA files
// Qt's plugin does not, or by Qt's reader of its format, its sides weighed before it is decoded.
Result<QImage> decoded(const QByteArray& bytes, const QString& shownName) {
    if (shownName.endsWith(QLatin1String(".tga"), Qt::CaseInsensitive)) {
        return GameImage::decode(bytes, shownName);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (const Result<void> fits = tooLarge(shownName, reader.size()); !fits) return fits.failure();
    reader.setAllocationLimit(kMaxDecodedMiB);
    const QImage image = reader.read();
    if (image.isNull())
        //: Add pictures' message box: a line of its "Not added:" list, one a refused picture; the box sizes itself.
        //: %1: the picture's file name. %2: Qt's picture reader's reason (in the language of Qt's own translations).
        return failed(QCoreApplication::translate("PictureImport", "%1 is no picture SV Rail Vevevoz can read (%2).")
                          .arg(shownName, reader.errorString()));
    return image;
}

// What the game shows of a picture with alpha: its colours over black, which is the colour of a
// premultiplied pixel. Done in place: a large picture is never held twice.
void layOnBlack(QImage& image) {
    if (!image.hasAlphaChannel()) {
        image.convertTo(QImage::Format_RGB32);
        return;
    }
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] |= 0xff000000u;
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
}

Result<QByteArray> encodedJpeg(const QImage& image, const QString& shownName) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kQuality);
    writer.setOptimizedWrite(true);  // optimised Huffman tables, still one baseline scan
    if (!writer.write(image))
        //: Add pictures' message box: a line of its "Not added:" list, one a refused picture; the box sizes itself.
        //: %1: the picture's file name. %2: Qt's picture writer's reason.
        return failed(QCoreApplication::translate("PictureImport", "%1 could not be encoded as a JPEG (%2).")
                          .arg(shownName, writer.errorString()));
    return out;
}

// The bytes to write for a picture: a JPEG the game reads as it is, converted or encoded.
Result<Skin> skinOf(const QByteArray& bytes, const QString& shownName) {
    const JpegFile::Header header = JpegFile::inspect(bytes.constData(), size_t(bytes.size()));
    const QSize declared(int(header.width), int(header.height));
    if (header.verdict == JpegFile::Verdict::Sequential) return Skin{bytes, declared};
    if (header.verdict == JpegFile::Verdict::Convertible) {
        Result<QByteArray> converted = convertedJpeg(bytes, shownName);
        if (!converted) return converted.failure();
        return Skin{std::move(converted).value(), declared};
    }
    // Anything else Qt reads (a JPEG only the game refuses too, CMYK for one), or the game's TGA reader.
    Result<QImage> image = decoded(bytes, shownName);
    if (!image) return image.failure();
    if (const Result<void> fits = tooLarge(shownName, image->size()); !fits) return fits.failure();
    const QSize size = image->size();
    layOnBlack(*image);
    Result<QByteArray> encoded = encodedJpeg(*image, shownName);
    if (!encoded) return encoded.failure();
    return Skin{std::move(encoded).value(), size};
}

// The picture's bytes, from a regular file only (a FIFO would never end).
Result<QByteArray> readPicture(const QString& source, const QString& shown) {
    QByteArray bytes;
    const fileio::Fd in(::open(rt::hostText(source).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!in.ok() || ::fstat(in.get(), &st) != 0)
        //: Add pictures' message box: a line of its "Not added:" list, one a refused picture; the box sizes itself.
        //: %1: the picture's file name. %2: the system's reason (in the system's language).
        return failed(QCoreApplication::translate("PictureImport", "%1 can't be read: %2.").arg(shown, reason(errno)),
                      errno);
    //: Add pictures' message box: a line of its "Not added:" list, one a refused picture; the box sizes itself. %1:
    //: the picture's file name.
    if (!S_ISREG(st.st_mode))
        return failed(QCoreApplication::translate("PictureImport", "%1 is not a file.").arg(shown));
    if (!fileio::readToEnd(in.get(), bytes, kMaxBytes)) {
        //: Add pictures' message box: a line of its "Not added:" list, one a refused picture; the box sizes itself.
        //: %1: the picture's file name. More than 256 MiB.
        if (bytes.size() >= qsizetype(kMaxBytes))
            return failed(QCoreApplication::translate("PictureImport", "%1 is larger than a skin can be.").arg(shown));
        //: Add pictures' message box: a line of its "Not added:" list, one a refused picture; the box sizes itself.
        //: %1: the picture's file name. %2: the system's reason (in the system's language).
        return failed(QCoreApplication::translate("PictureImport", "%1 can't be read: %2.").arg(shown, reason(errno)),
                      errno);
    }
    return bytes;
}

// Whether the skins folder takes new files: by its mode bits, weighed as for a player (root too).
Result<void> mayWriteTo(const QString& skinsFolder, const QString& shown) {
    const std::string folder = rt::hostText(skinsFolder);
    if (fileio::userMayWrite(folder)) return {};
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0)
        //: Add pictures' message box: a line of its "Not added:" list, one a refused picture; the box sizes itself.
        //: %1: the picture's file name. %2: the skins folder's path; %3: the system's reason.
        return failed(
            QCoreApplication::translate("PictureImport", "%1 was not added: the skins folder %2 can't be used (%3).")
                .arg(shown, skinsFolder, reason(errno)),
            errno);
    //: Add pictures' message box: a line of its "Not added:" list, one a refused picture; the box sizes itself. %1:
    //: the picture's file name. %2: the skins folder's path.
    return failed(
        QCoreApplication::translate("PictureImport", "%1 was not added: you may not write to the skins folder %2.")
            .arg(shown, skinsFolder));
}

// The names of the folder's files as the system gives them, case folded.
QSet<QString> takenNames(const QString& folder) {
    QSet<QString> taken;
    std::vector<fileio::FolderEntry> entries;
    fileio::listFolder(rt::hostText(folder), &entries, false);
    for (const fileio::FolderEntry& e : entries) taken.insert(rt::fromHostText(e.name).toCaseFolded());
    return taken;
}

// The skin's bytes under the first free name, in any letter case, put in place only while it is still
// free: the name it got.
Result<QString> place(const QByteArray& skin, const QString& stem, const QString& skinsFolder, const QString& shown) {
    const std::string folder = rt::hostText(skinsFolder);
    const QSet<QString> taken = takenNames(skinsFolder);
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? stem + QStringLiteral(".jpg") : QStringLiteral("%1 (%2).jpg").arg(stem).arg(n);
        if (taken.contains(name.toCaseFolded())) continue;
        fileio::AtomicFile file(folder + "/" + rt::hostText(name));
        if (file.ok() && file.write(skin.constData(), size_t(skin.size())) && file.commitNoReplace(0644)) return name;
        if (errno != EEXIST)
            //: Add pictures' message box: a line of its "Not added:" list, one a refused picture; the box sizes
            //: itself. %1: the picture's file name. %2: the skins folder's path; %3: the system's reason.
            return failed(QCoreApplication::translate("PictureImport", "%1 could not be added to %2: %3.")
                              .arg(shown, skinsFolder, reason(errno)),
                          errno);
    }
}

}  // namespace

bool Added::scaledByTheGame() const { return size.isValid() && !(isPowerOfTwo(size.width()) && isPowerOfTwo(size.height())); }

Result<Added> addOne(const QString& source, const QString& skinsFolder) {
    const QString shown = fileNameOf(source);
    if (const Result<void> writable = mayWriteTo(skinsFolder, shown); !writable) return writable.failure();
    Result<QByteArray> bytes = readPicture(source, shown);
    if (!bytes) return bytes.failure();
    Result<Skin> skin = skinOf(*bytes, shown);
    bytes = QByteArray();  // the picture's own bytes, no longer needed
    if (!skin) return skin.failure();
    const Result<QString> name = place(skin->bytes, stemOf(shown), skinsFolder, shown);
    if (!name) return name.failure();
    return Added{*name, skin->size};
}

QList<Result<Added>> add(const QStringList& sources, const QString& skinsFolder) {
    QList<Result<Added>> results;
    for (const QString& source : sources) results << addOne(source, skinsFolder);
    return results;
}

QStringList patterns() {
    QSet<QString> formats;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) formats.insert(QString::fromLatin1(format).toLower());
    formats.insert(QStringLiteral("tga"));  // the game's own reader
    formats.insert(QStringLiteral("jpeg"));
    QStringList out;
    for (const QString& f : formats) out << QStringLiteral("*.") + f;
    out.sort();
    return out;
}

}  // namespace PictureImport
