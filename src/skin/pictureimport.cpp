// Pictures made skins: read, judged as the game judges a JPEG, converted or encoded, and renamed into
// the skins folder under a free name.
#include "skin/pictureimport.h"

#include "game/gameimage.h"
#include "platform/host/fileio.h"
#include "platform/system/codepage.h"
#include "skin/skinjpeg.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSet>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace PictureImport {

namespace {

// A picture larger than this is not read: a skin is a few MiB at most.
constexpr size_t kMaxBytes = 256u << 20;

QString reason(int error) { return rt::fromHostText(std::strerror(error)); }

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// The bytes to write for a picture: a JPEG the game reads as it is, converted or encoded; empty with
// `refusal` set when it can't be read.
QByteArray skinBytes(const QByteArray& bytes, const QString& shownName, QSize* size, QString* refusal) {
    const SkinJpeg::Header header = SkinJpeg::inspect(bytes.constData(), size_t(bytes.size()));
    if (header.verdict == SkinJpeg::Verdict::Sequential) {
        *size = QSize(int(header.width), int(header.height));
        return bytes;
    }
    if (header.verdict == SkinJpeg::Verdict::Convertible) {
        *size = QSize(int(header.width), int(header.height));
        // The same DCT coefficients in one baseline scan: the same pixels, no second loss.
        QByteArray out;
        fileio::Fd memory(::memfd_create("skin", MFD_CLOEXEC));
        std::string error;
        if (memory.ok() && SkinJpeg::writeBaseline(bytes.constData(), size_t(bytes.size()), memory.get(), &error) &&
            fileio::readToEnd(memory.get(), out))
            return out;
        *refusal = QStringLiteral("%1 could not be converted to a baseline JPEG: %2.")
                       .arg(shownName, QString::fromStdString(error));
        return {};
    }
    // Anything else Qt reads (a JPEG only the game refuses too, CMYK for one), or the game's own TGA
    // reader, which reads the run-length coded TGA files Qt's plugin does not.
    QImage image;
    QString why;
    if (shownName.endsWith(QLatin1String(".tga"), Qt::CaseInsensitive)) {
        Result<QImage> decoded = GameImage::decode(bytes, shownName);
        if (decoded)
            image = std::move(*decoded);
        else
            why = decoded.failure().sentence;
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        image = reader.read();
        if (image.isNull()) why = QStringLiteral("%1 is no picture SV Rail Vevevoz can read (%2).").arg(shownName, reader.errorString());
    }
    if (image.isNull()) {
        *refusal = why.isEmpty() ? QStringLiteral("%1 is no picture SV Rail Vevevoz can read.").arg(shownName) : why;
        return {};
    }
    if (image.width() > int(SkinJpeg::kMaxSide) || image.height() > int(SkinJpeg::kMaxSide)) {
        *refusal = QStringLiteral("%1 is %2 by %3 pixels, too large for the game; %4 pixels a side at most.")
                       .arg(shownName)
                       .arg(image.width())
                       .arg(image.height())
                       .arg(SkinJpeg::kMaxSide);
        return {};
    }
    *size = image.size();
    // What the game shows of a picture with alpha: its colours over black.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::black);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kQuality);
    writer.setOptimizedWrite(true);  // optimised Huffman tables, still one baseline scan
    if (!writer.write(opaque)) {
        *refusal = QStringLiteral("%1 could not be encoded as a JPEG (%2).").arg(shownName, writer.errorString());
        return {};
    }
    return out;
}

// The names of the folder's files, case folded.
QSet<QString> takenNames(const QString& folder) {
    QSet<QString> taken;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        taken.insert(name.toCaseFolded());
    return taken;
}

}  // namespace

bool Added::scaledByTheGame() const { return size.isValid() && !(isPowerOfTwo(size.width()) && isPowerOfTwo(size.height())); }

QList<Added> add(const QStringList& sources, const QString& skinsFolder) {
    QList<Added> results;
    const std::string folder = rt::hostText(skinsFolder);
    const bool mayWrite = fileio::userMayWrite(folder);
    for (const QString& source : sources) {
        Added added;
        added.source = source;
        const QString shown = QFileInfo(source).fileName();
        if (!mayWrite) {
            struct stat st;
            added.refusal = ::stat(folder.c_str(), &st) != 0
                                ? QStringLiteral("%1 was not added: the skins folder %2 can't be used (%3).")
                                      .arg(shown, skinsFolder, reason(errno))
                                : QStringLiteral("%1 was not added: you may not write to the skins folder %2.")
                                      .arg(shown, skinsFolder);
            results << added;
            continue;
        }
        // The picture's bytes, from a regular file only (a FIFO would never end).
        QByteArray bytes;
        const fileio::Fd in(::open(rt::hostText(source).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        struct stat st;
        if (!in.ok() || ::fstat(in.get(), &st) != 0) {
            added.refusal = QStringLiteral("%1 can't be read: %2.").arg(shown, reason(errno));
        } else if (!S_ISREG(st.st_mode)) {
            added.refusal = QStringLiteral("%1 is not a file.").arg(shown);
        } else if (!fileio::readToEnd(in.get(), bytes, kMaxBytes)) {
            added.refusal = bytes.size() >= qsizetype(kMaxBytes)
                                ? QStringLiteral("%1 is larger than a skin can be.").arg(shown)
                                : QStringLiteral("%1 can't be read: %2.").arg(shown, reason(errno));
        }
        const QByteArray skin = added.refusal.isEmpty() ? skinBytes(bytes, shown, &added.size, &added.refusal) : QByteArray();
        if (!added.refusal.isEmpty()) {
            results << added;
            continue;
        }
        // The first free name, in any letter case, put in place only while it is still free.
        const QString stem = QFileInfo(source).completeBaseName();
        const QSet<QString> taken = takenNames(skinsFolder);
        for (int n = 1; added.skin.isEmpty() && added.refusal.isEmpty(); ++n) {
            const QString name = n == 1 ? stem + QStringLiteral(".jpg") : QStringLiteral("%1 (%2).jpg").arg(stem).arg(n);
            if (taken.contains(name.toCaseFolded())) continue;
            fileio::AtomicFile file(folder + "/" + rt::hostText(name));
            if (file.ok() && file.write(skin.constData(), size_t(skin.size())) && file.commitNoReplace(0644)) {
                added.skin = name;
            } else if (errno != EEXIST) {
                added.refusal = QStringLiteral("%1 could not be added to %2: %3.").arg(shown, skinsFolder, reason(errno));
            }
        }
        results << added;
    }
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
