// GameImage: the engine's TGA and PCX loaders redone over a bounded view of the bytes, Qt's readers
// for the formats it has, and the engine's order of names to try.
#include "game/gameimage.h"

#include "game/bytereader.h"
#include "game/gamename.h"
#include "game/jpegfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace GameImage {

namespace {

// TGA (Truevision's layout; what tr_image_tga.c reads of it), all little-endian.
namespace Tga {
constexpr qsizetype kHeaderSize = 18;
constexpr int kIdLength = 0, kColourMapType = 1, kImageType = 2, kWidth = 12, kHeight = 14, kPixelSize = 16,
              kAttributes = 17;
constexpr int kTrueColour = 2, kGrey = 3, kRunLengthTrueColour = 10;
constexpr uint8_t kTopDown = 0x20;  // attributes bit 5: the first row is the top one
constexpr uint8_t kRunPacket = 0x80;
constexpr int kMaxPacketPixels = 128;
}  // namespace Tga

// PCX (ZSoft's layout; what tr_image_pcx.c reads of it).
namespace Pcx {
constexpr qsizetype kHeaderSize = 128;
constexpr int kManufacturer = 0, kVersion = 1, kEncoding = 2, kBitsPerPixel = 3, kXMax = 8, kYMax = 10,
              kColourPlanes = 65;
constexpr qsizetype kPaletteSize = 768;
constexpr uint8_t kPaletteMark = 0x0C;  // the byte before the palette, at the file's end
constexpr int kMaxSide = 1023;          // the engine refuses 1024 pixels or more a side
}  // namespace Pcx

constexpr qsizetype kMaxQPath = 64;

using Bytes = ByteReader;

// COM_GetExtension and COM_StripExtension (gamename.h) on the player's text.
QString extensionOf(const QString& name) {
    const QByteArray bytes = name.toUtf8();
    const std::string_view ext = GameName::extension(std::string_view(bytes.constData(), size_t(bytes.size())));
    return QString::fromUtf8(ext.data(), qsizetype(ext.size()));
}

QString withoutExtension(const QString& name) {
    const QByteArray bytes = name.toUtf8();
    const std::string_view stem = GameName::withoutExtension(std::string_view(bytes.constData(), size_t(bytes.size())));
    return QString::fromUtf8(stem.data(), qsizetype(stem.size()));
}

// A name cut to MAX_QPATH less one bytes, as the engine's buffers cut it (never inside a UTF-8 sequence).
QString cut(const QString& name) {
    QByteArray bytes = name.toUtf8();
    if (bytes.size() < kMaxQPath) return name;
    qsizetype n = kMaxQPath - 1;
    while (n > 0 && (uint8_t(bytes[n]) & 0xC0) == 0x80) --n;
    return QString::fromUtf8(bytes.left(n));
}

// Why a picture can't be decoded although it is within the game's sizes: the system has no memory for it.
QString tooLargeForMemory(const QString& shown) {
    //: Why the game's TGA or PCX picture can't be shown: a line of Add pictures' "Not added:" box, or a reason in the
    //: main window's tool tips and the 3D view's note; they size themselves. %1: the picture's file name. No full stop,
    //: as the English has none.
    return QCoreApplication::translate("GameImage", "%1 is too large to hold in memory").arg(shown);
}

QImage refuse(QString* why, const QString& text) {
    if (why) *why = text;
    return QImage();
}

//: A picture's size, width by height in pixels, inside the pictures' refusals ("512 x 512"; their %2); the English
//: writes a small x between blanks.
QString size(int width, int height) {
    return QCoreApplication::translate("GameImage", "%1 x %2").arg(width).arg(height);
}

// Why a picture of `width` x `height` pixels is not decoded when `room` bytes are left for the load's
// pictures; empty when it fits (four bytes a pixel, as every picture is held).
QString noRoom(const QString& shown, int width, int height, uint64_t room) {
    if (uint64_t(width) * uint64_t(height) * 4 <= room) return QString();
    //: Why a picture the game's railgun wears is not shown: in the main window's tool tips and the 3D view's note; they
    //: size themselves. %1: the picture's file name; %2: its size ("8192 x 8192"); %3: the mebibytes left for the
    //: load's pictures.
    return QCoreApplication::translate("GameImage",
                                       "%1 is a picture of %2 pixels, more than the %3 MiB left for the pictures the "
                                       "game's railgun wears")
        .arg(shown, size(width, height), QString::number(room >> 20));
}

// A TGA's header as the engine's loader reads it.
struct TgaHeader {
    int type = 0, bits = 0, width = 0, height = 0, bytesPerPixel = 0;
    int64_t pixelsAt = 0;  // where the pixels begin
    bool topDown = false;
};

// The header of `file`, or why the engine refuses the file: its type, colour map, depth and size,
// the room the load has for it, and whether the bytes there can hold its pixels (checked before
// anything is allocated: a run-length packet gives at most 128 pixels for its 1 + bytesPerPixel bytes).
QString readTgaHeader(const Bytes& file, const QString& shown, uint64_t room, TgaHeader* h) {
    using namespace Tga;
    if (!file.has(0, kHeaderSize))
        //: Why the game does not read a TGA picture: a line of Add pictures' "Not added:" box, or a reason in the main
        //: window's tool tips and the 3D view's note for a picture the game's railgun wears; they size themselves. %1:
        //: the picture's file name. No full stop, as the English has none. %2: 18, the header's bytes; %3: the file's
        //: size in bytes.
        return QCoreApplication::translate("GameImage", "%1 is cut short: a TGA header has %2 bytes, the file %3")
            .arg(shown, QString::number(kHeaderSize), QString::number(file.size()));
    h->type = file.u8(kImageType);
    h->bits = file.u8(kPixelSize);
    h->width = file.u16(kWidth);
    h->height = file.u16(kHeight);
    const int type = h->type, bits = h->bits, width = h->width, height = h->height;
    if (type != kTrueColour && type != kGrey && type != kRunLengthTrueColour)
        //: Why the game does not read a TGA picture: a line of Add pictures' "Not added:" box, or a reason in the main
        //: window's tool tips and the 3D view's note for a picture the game's railgun wears; they size themselves. %1:
        //: the picture's file name. No full stop, as the English has none. %2: the TGA image type's number.
        return QCoreApplication::translate(
                   "GameImage", "%1 is a TGA of type %2, which the game does not read (it reads types 2, 3 and 10)")
            .arg(shown, QString::number(type));
    if (file.u8(kColourMapType) != 0)
        //: Why the game does not read a TGA picture: a line of Add pictures' "Not added:" box, or a reason in the main
        //: window's tool tips and the 3D view's note for a picture the game's railgun wears; they size themselves. %1:
        //: the picture's file name. No full stop, as the English has none. Colour map: a palette.
        return QCoreApplication::translate("GameImage", "%1 is a TGA with a colour map, which the game does not read")
            .arg(shown);
    if ((type == kGrey && bits != 8 && bits != 24 && bits != 32) || (type != kGrey && bits != 24 && bits != 32))
        //: Why the game does not read a TGA picture: a line of Add pictures' "Not added:" box, or a reason in the main
        //: window's tool tips and the 3D view's note for a picture the game's railgun wears; they size themselves. %1:
        //: the picture's file name. No full stop, as the English has none. %2: its bits a pixel.
        return QCoreApplication::translate("GameImage",
                                           "%1 is a TGA of %2 bits a pixel, which the game does not read (it reads 24 "
                                           "and 32, and 8 for grey)")
            .arg(shown, QString::number(bits));
    if (width == 0 || height == 0)
        //: Why the game does not read a TGA picture: a line of Add pictures' "Not added:" box, or a reason in the main
        //: window's tool tips and the 3D view's note for a picture the game's railgun wears; they size themselves. %1:
        //: the picture's file name. No full stop, as the English has none. %2: its size, "0 x 64" (a side of none).
        return QCoreApplication::translate("GameImage", "%1 is a TGA of %2 pixels").arg(shown, size(width, height));
    if (width > kMaxSide || height > kMaxSide)
        //: Why the game does not read a TGA picture: a line of Add pictures' "Not added:" box, or a reason in the main
        //: window's tool tips and the 3D view's note for a picture the game's railgun wears; they size themselves. %1:
        //: the picture's file name. No full stop, as the English has none. %2: its size (w x h); %3: the largest side
        //: read, 8192.
        return QCoreApplication::translate("GameImage", "%1 is a TGA of %2 pixels, more than the %3 a side read here")
            .arg(shown, size(width, height), QString::number(kMaxSide));
    if (const QString full = noRoom(shown, width, height, room); !full.isEmpty()) return full;
    h->bytesPerPixel = bits / 8;
    h->topDown = file.u8(kAttributes) & kTopDown;
    h->pixelsAt = kHeaderSize + file.u8(kIdLength);
    if (!file.has(h->pixelsAt, 0))
        //: Why the game does not read a TGA picture: a line of Add pictures' "Not added:" box, or a reason in the main
        //: window's tool tips and the 3D view's note for a picture the game's railgun wears; they size themselves. %1:
        //: the picture's file name. No full stop, as the English has none.
        return QCoreApplication::translate("GameImage", "%1 is cut short in its header").arg(shown);
    const int64_t pixels = int64_t(width) * height;
    const int64_t least = type == kRunLengthTrueColour
                              ? (pixels + kMaxPacketPixels - 1) / kMaxPacketPixels * (1 + h->bytesPerPixel)
                              : pixels * h->bytesPerPixel;
    if (!file.has(h->pixelsAt, least)) {
        QString orMore;
        //: The %4 of the TGA refusal "%1 is cut short: its %2 pixels need %3 bytes%4, it has %5", for a run-length
        //: coded TGA, whose packets may take more: put right after the number of bytes; keep the blank at the start
        //: (Chinese, Japanese: none needed).
        if (type == kRunLengthTrueColour) orMore = QCoreApplication::translate("GameImage", " or more");
        //: Why the game does not read a TGA picture: a line of Add pictures' "Not added:" box, or a reason in the main
        //: window's tool tips and the 3D view's note for a picture the game's railgun wears; they size themselves. %1:
        //: the picture's file name. No full stop, as the English has none. %2: its size (w x h); %3: the bytes its
        //: pixels need; %4: " or more" or nothing; %5: the bytes it has.
        return QCoreApplication::translate("GameImage", "%1 is cut short: its %2 pixels need %3 bytes%4, it has %5")
            .arg(shown, size(width, height), QString::number(least), orMore,
                 QString::number(int64_t(file.size()) - h->pixelsAt));
    }
    return QString();
}

// Where a TGA's pixels go: the engine fills its rows from the last upwards, and turns the picture
// over when the origin bit says the file's first row is the top one.
class TgaRows {
public:
    TgaRows(QImage& image, const TgaHeader& h) : m_image(image), m_h(h), m_out(line(0)) {}
    QRgb pixel(const uint8_t* p) const {
        if (m_h.bytesPerPixel == 1) return qRgb(p[0], p[0], p[0]);
        return qRgba(p[2], p[1], p[0], m_h.bytesPerPixel == 4 ? p[3] : 255);
    }
    // The next pixel; false once the last is put (what runs past it is dropped, as the engine drops it).
    bool put(QRgb value) {
        m_out[m_column] = value;
        if (++m_column == m_h.width) {
            m_column = 0;
            if (++m_row == m_h.height) return false;
            m_out = line(m_row);
        }
        return true;
    }
    bool full() const { return m_row == m_h.height; }

private:
    QRgb* line(int fileRow) {
        return reinterpret_cast<QRgb*>(m_image.scanLine(m_h.topDown ? fileRow : m_h.height - 1 - fileRow));
    }
    QImage& m_image;
    const TgaHeader& m_h;
    QRgb* m_out;
    int m_row = 0, m_column = 0;
};

// Run-length packets; a packet may run on into the next row. A packet whose bytes are not all there
// is refused, as the engine refuses it (even where its last pixels would be dropped): false then.
bool readTgaPackets(const Bytes& file, const TgaHeader& h, TgaRows& rows) {
    int64_t at = h.pixelsAt;
    while (!rows.full()) {
        if (!file.has(at, 1)) return false;
        const uint8_t header = file.u8(at++);
        const int count = 1 + (header & 0x7F);
        if (header & Tga::kRunPacket) {
            if (!file.has(at, h.bytesPerPixel)) return false;
            const QRgb value = rows.pixel(file.at(at));
            at += h.bytesPerPixel;
            for (int i = 0; i < count; ++i)
                if (!rows.put(value)) break;
        } else {
            if (!file.has(at, int64_t(count) * h.bytesPerPixel)) return false;
            for (int i = 0; i < count; ++i, at += h.bytesPerPixel)
                if (!rows.put(rows.pixel(file.at(at)))) break;
        }
    }
    return true;
}

QImage decodeTga(const Bytes& file, const QString& shown, uint64_t room, QString* why) {
    TgaHeader h;
    if (const QString refused = readTgaHeader(file, shown, room, &h); !refused.isEmpty()) return refuse(why, refused);
    QImage image(h.width, h.height, h.bits == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) return refuse(why, tooLargeForMemory(shown));
    TgaRows rows(image, h);
    if (h.type != Tga::kRunLengthTrueColour) {
        for (int64_t at = h.pixelsAt; rows.put(rows.pixel(file.at(at))); at += h.bytesPerPixel) {
        }
        return image;
    }
    if (!readTgaPackets(file, h, rows))
        //: Why the game does not read a TGA picture: a line of Add pictures' "Not added:" box, or a reason in the main
        //: window's tool tips and the 3D view's note for a picture the game's railgun wears; they size themselves. %1:
        //: the picture's file name. No full stop, as the English has none. %2: its size (w x h). Run-length packets:
        //: RLE, the TGA's compression.
        return refuse(why, QCoreApplication::translate(
                               "GameImage", "%1 is cut short: its run-length packets end before its %2 pixels")
                               .arg(shown, size(h.width, h.height)));
    return image;
}

QImage decodePcx(const Bytes& file, const QString& shown, uint64_t room, QString* why) {
    using namespace Pcx;
    if (!file.has(0, kHeaderSize))
        //: Why the game does not read a PCX picture the game's railgun wears: in the main window's tool tips and the 3D
        //: view's note; they size themselves. %1: the picture's file name. %2: 128, the header's bytes; %3: the file's
        //: size in bytes.
        return refuse(
            why, QCoreApplication::translate("GameImage", "%1 is cut short: a PCX header has %2 bytes, the file %3")
                     .arg(shown, QString::number(kHeaderSize), QString::number(file.size())));
    // The engine takes xmax + 1 and ymax + 1 as the size, in 16 bits, whatever xmin and ymin say.
    const int width = uint16_t(file.u16(kXMax) + 1), height = uint16_t(file.u16(kYMax) + 1);
    if (file.u8(kManufacturer) != 0x0A || file.u8(kVersion) != 5 || file.u8(kEncoding) != 1 ||
        file.u8(kColourPlanes) != 1 || file.u8(kBitsPerPixel) != 8)
        //: Why the game does not read a PCX picture the game's railgun wears: in the main window's tool tips and the 3D
        //: view's note; they size themselves. %1: the picture's file name.
        return refuse(why,
                      QCoreApplication::translate("GameImage",
                                                  "%1 is no PCX file the game reads (it reads version 5, run-length "
                                                  "coded, one plane of 8 bits)")
                          .arg(shown));
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        //: Why the game does not read a PCX picture the game's railgun wears: in the main window's tool tips and the 3D
        //: view's note; they size themselves. %1: the picture's file name. %2: its size (w x h); %3: the largest side
        //: the game reads, 1023.
        return refuse(
            why, QCoreApplication::translate("GameImage", "%1 is a PCX of %2 pixels; the game reads 1 to %3 a side")
                     .arg(shown, size(width, height), QString::number(kMaxSide)));
    if (const QString full = noRoom(shown, width, height, room); !full.isEmpty()) return refuse(why, full);
    if (file.size() < 1 + kPaletteSize || file.u8(file.size() - kPaletteSize - 1) != kPaletteMark)
        //: Why the game does not read a PCX picture the game's railgun wears: in the main window's tool tips and the 3D
        //: view's note; they size themselves. %1: the picture's file name.
        return refuse(why,
                      QCoreApplication::translate("GameImage", "%1 has no 256-colour palette at its end").arg(shown));
    const uint8_t* palette = file.at(file.size() - kPaletteSize);

    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return refuse(why, tooLargeForMemory(shown));
    // The engine decodes the pixels as one run of width x height bytes, ignoring the bytes a line has.
    const qsizetype pixels = qsizetype(width) * height;
    qsizetype at = kHeaderSize, done = 0;
    auto put = [&](uint8_t index) {
        const uint8_t* rgb = palette + 3 * index;
        reinterpret_cast<QRgb*>(image.scanLine(int(done / width)))[done % width] = qRgb(rgb[0], rgb[1], rgb[2]);
        ++done;
    };
    while (done < pixels) {
        if (!file.has(at, 1)) break;
        uint8_t value = file.u8(at++);
        int run = 1;
        if ((value & 0xC0) == 0xC0) {
            if (!file.has(at, 1)) break;
            run = value & 0x3F;
            value = file.u8(at++);
        }
        for (; run > 0 && done < pixels; --run) put(value);
    }
    // Cut short, the engine warns and reads on in memory it has already freed: refused here.
    if (done < pixels)
        //: Why the game does not read a PCX picture the game's railgun wears: in the main window's tool tips and the 3D
        //: view's note; they size themselves. %1: the picture's file name. %2: its size ("256 x 256"): its pixels stop
        //: before the picture is full.
        return refuse(why, QCoreApplication::translate("GameImage", "%1 is cut short: its pixels end before its %2")
                               .arg(shown, size(width, height)));
    return image;
}

// What the engine's JPEG loader refuses that Qt's reads: it asks libjpeg for RGB, which libjpeg can't
// give of four colour components (CMYK, YCCK), nor of samples of other than 8 bits; nor can it read a
// lossless or hierarchical JPEG at all. The frame is the one the skins' check reads (jpegfile.h).
QString jpegRefusal(const QByteArray& bytes, const QString& shown) {
    using V = JpegFile::Verdict;
    const JpegFile::Header header = JpegFile::inspect(bytes.constData(), size_t(bytes.size()));
    switch (header.verdict) {
    case V::Cmyk:
    case V::Ycck:
        //: Why the game does not read a JPEG picture the game's railgun wears: in the main window's tool tips and the
        //: 3D view's note; they size themselves. %1: the picture's file name.
        return QCoreApplication::translate(
                   "GameImage", "%1 is a JPEG of four colour components (CMYK), which the game does not read")
            .arg(shown);
    case V::NotEightBit:
        //: Why the game does not read a JPEG picture the game's railgun wears: in the main window's tool tips and the
        //: 3D view's note; they size themselves. %1: the picture's file name. %2: its bits a sample (12).
        return QCoreApplication::translate("GameImage",
                                           "%1 is a JPEG of %2 bits a sample, which the game does not read")
            .arg(shown, QString::number(header.precision));
    default: return QString();
    }
}

// Why a picture of `pixels` is not decoded: larger a side than the game's largest.
QString tooLargeASide(const QString& shown, const QSize& pixels) {
    //: Why a picture the game's railgun wears is not shown: in the main window's tool tips and the 3D view's note; they
    //: size themselves. %1: the picture's file name; %2: its size ("16384 x 16384"); %3: the largest side read, 8192.
    return QCoreApplication::translate("GameImage", "%1 is a picture of %2 pixels, more than the %3 a side read here")
        .arg(shown, size(pixels.width(), pixels.height()), QString::number(kMaxSide));
}

QImage decodeWithQt(const QByteArray& bytes, const char* format, const QString& shown, uint64_t room, QString* why) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);  // the extension picks the loader, as in the engine
    const QSize declared = reader.size();
    if (declared.isValid() && (declared.width() > kMaxSide || declared.height() > kMaxSide))
        return refuse(why, tooLargeASide(shown, declared));
    if (declared.isValid())
        if (const QString full = noRoom(shown, declared.width(), declared.height(), room); !full.isEmpty())
            return refuse(why, full);
    // Qt's own bound (128 MiB) gives way to the load's, which is the one that counts here.
    reader.setAllocationLimit(int(std::min<uint64_t>(room >> 20, 1u << 20)) + 1);
    QImage image = reader.read();
    if (image.isNull())
        //: Why a picture the game's railgun wears can't be shown: in the main window's tool tips and the 3D view's
        //: note; they size themselves. %1: the picture's file name; %2: its kind (JPEG, PNG, BMP); %3: Qt's reason (in
        //: English).
        return refuse(why, QCoreApplication::translate("GameImage", "%1 can't be read as %2: %3")
                               .arg(shown, QString::fromLatin1(format).toUpper(), reader.errorString()));
    if (image.width() > kMaxSide || image.height() > kMaxSide) return refuse(why, tooLargeASide(shown, image.size()));
    return image;
}

}  // namespace

QStringList candidates(const QString& name, GameFiles::Engine engine, Lookup lookup) {
    if (engine == GameFiles::Engine::Original) {
        // R_FindShader gives a name without an extension ".tga" (COM_DefaultExtension); R_LoadImage
        // picks its loader by the extension alone and tries a .jpg only in place of a .tga.
        QString local = cut(name);
        if (lookup == Lookup::ShaderName && extensionOf(local).isEmpty()) local = cut(local + QStringLiteral(".tga"));
        const QString extension = extensionOf(local).toLower();
        if (extension == QLatin1String("tga")) return {local, cut(withoutExtension(local) + QStringLiteral(".jpg"))};
        if (extension == QLatin1String("jpg") || extension == QLatin1String("pcx") || extension == QLatin1String("bmp"))
            return {local};
        return {};
    }
    QString local = cut(name);
    const QString extension = extensionOf(local);
    QStringList out;
    qsizetype tried = -1;
    if (!extension.isEmpty()) {
        for (qsizetype i = 0; i < kExtensions.size(); ++i) {
            if (extension.compare(kExtensions[i], Qt::CaseInsensitive) == 0) {
                out << local;
                tried = i;
                local = cut(withoutExtension(name));
                break;
            }
        }
    }
    for (qsizetype i = 0; i < kExtensions.size(); ++i)
        if (i != tried) out << local + QLatin1Char('.') + kExtensions[i];
    return out;
}

Result<QImage> decode(const QByteArray& bytes, const QString& name, uint64_t room) {
    QString why;
    const QString shown = QFileInfo(name).fileName();
    const QString extension = extensionOf(name).toLower();
    const Bytes file(bytes.constData(), size_t(bytes.size()));
    QImage image;
    if (extension == QLatin1String("tga")) {
        image = decodeTga(file, shown, room, &why);
    } else if (extension == QLatin1String("pcx")) {
        image = decodePcx(file, shown, room, &why);
    } else if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) {
        why = jpegRefusal(bytes, shown);
        if (why.isEmpty()) image = decodeWithQt(bytes, "jpeg", shown, room, &why);
    } else if (extension == QLatin1String("png")) {
        image = decodeWithQt(bytes, "png", shown, room, &why);
    } else if (extension == QLatin1String("bmp")) {
        image = decodeWithQt(bytes, "bmp", shown, room, &why);
    } else {
        //: Why a picture the game's railgun wears can't be shown: in the main window's tool tips and the 3D view's
        //: note; they size themselves. %1: the picture's file name; %2: the extensions the game reads, joined by ", ."
        //: (tga, .jpg, ...): keep the dot before %2.
        why = QCoreApplication::translate("GameImage", "%1 is no picture the game reads: it reads .%2")
                  .arg(shown, kExtensions.join(QStringLiteral(", .")));
    }
    if (image.isNull() && why.isEmpty())
        //: Why a file or a picture of the game can't be read, inside the model's and the pictures' sentences (the main
        //: window's tool tips, the 3D view's note, the paint template's box; they size themselves). %1: the file and
        //: its place ("railgun.md3 in pak0.pk3 in baseq3 (the game folder)"), or a picture's file name.
        why = QCoreApplication::translate("GameFiles", "%1 can't be read").arg(shown);
    if (image.isNull()) return failed(why);
    return image;
}

QImage reduced(const QImage& image, int maxSide) {
    if (image.isNull() || maxSide < 1 || (image.width() <= maxSide && image.height() <= maxSide)) return image;
    const int f = (std::max(image.width(), image.height()) + maxSide - 1) / maxSide;
    const int width = (image.width() + f - 1) / f, height = (image.height() + f - 1) / f;
    const bool alpha = image.hasAlphaChannel();
    QImage out(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (out.isNull()) return QImage();
    const bool direct = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32;
    std::vector<uint64_t> sums(size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        const int top = y * f, rows = std::min(f, image.height() - top);
        // Rows of another format are converted a band at a time, never the whole picture.
        const QImage band =
            direct ? QImage() : image.copy(0, top, image.width(), rows).convertToFormat(QImage::Format_ARGB32);
        std::fill(sums.begin(), sums.end(), 0);
        for (int r = 0; r < rows; ++r) {
            const auto* in = reinterpret_cast<const QRgb*>(direct ? image.constScanLine(top + r) : band.constScanLine(r));
            for (int x = 0; x < image.width(); ++x) {
                uint64_t* sum = &sums[size_t(x / f) * 4];
                const QRgb p = in[x];
                sum[0] += uint64_t(qRed(p));
                sum[1] += uint64_t(qGreen(p));
                sum[2] += uint64_t(qBlue(p));
                sum[3] += uint64_t(alpha ? qAlpha(p) : 255);
            }
        }
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uint64_t count = uint64_t(rows) * uint64_t(std::min(f, image.width() - x * f));
            const uint64_t* sum = &sums[size_t(x) * 4];
            line[x] = qRgba(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count), int(sum[3] / count));
        }
    }
    return out;
}

}  // namespace GameImage
