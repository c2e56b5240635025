// Fuzz target: the game's image decoders (GameImage::decode) on any bytes, as a TGA and as a PCX, and
// through Qt's readers as JPEG, PNG or BMP when the bytes begin as those do. Besides crashes, leaks,
// hangs and memory, a failure is: a picture with a reason, a refusal without one; a picture past the
// largest side; a TGA picture of another size or format than its header declares, or one whose pixels
// can't all be in the bytes there.
#include "game/gameimage.h"
#include "fuzzsupport.h"

#include <QCoreApplication>

#include <cstring>

namespace {

// The picture, or a null one for a refusal, which must say why.
QImage check(const Result<QImage>& decoded, const char* format) {
    if (!decoded) {
        if (decoded.why().isEmpty()) fuzz::fail("%s: a refusal without its reason", format);
        return QImage();
    }
    const QImage& image = *decoded;
    if (image.isNull()) fuzz::fail("%s: a null picture given as read", format);
    if (image.width() > GameImage::kMaxSide || image.height() > GameImage::kMaxSide)
        fuzz::fail("%s: a picture of %d x %d", format, image.width(), image.height());
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt's image plugins are found through the application's library paths.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage tga = check(GameImage::decode(bytes, QStringLiteral("models/fuzz/skin.tga")), "TGA");
    if (!tga.isNull()) {
        const int width = data[12] | data[13] << 8, height = data[14] | data[15] << 8, bits = data[16];
        if (tga.width() != width || tga.height() != height) fuzz::fail("a TGA given at another size than its header's");
        if ((tga.format() == QImage::Format_ARGB32) != (bits == 32))
            fuzz::fail("a TGA of %d bits given with the wrong format", bits);
        const size_t least =
            data[2] == 10 ? (size_t(width) * height + 127) / 128 * (1 + bits / 8) : size_t(width) * height * (bits / 8);
        if (size < 18 + size_t(data[0]) + least) fuzz::fail("a TGA whose pixels can't all be in its %zu bytes", size);
    }
    const QImage pcx = check(GameImage::decode(bytes, QStringLiteral("models/fuzz/skin.pcx")), "PCX");
    if (!pcx.isNull() && (pcx.width() > 1023 || pcx.height() > 1023 || size < 769))
        fuzz::fail("a PCX the game refuses");

    static const struct {
        const char* magic;
        size_t length;
        const char* name;
    } qtFormats[] = {{"\xFF\xD8", 2, "a.jpg"}, {"\x89PNG", 4, "a.png"}, {"BM", 2, "a.bmp"}};
    for (const auto& f : qtFormats)
        if (size >= f.length && std::memcmp(data, f.magic, f.length) == 0)
            check(GameImage::decode(bytes, QString::fromLatin1(f.name)), f.name);
    return 0;
}
