// bench_inputs: writes a seeded JPEG of a given size, baseline or progressive, optionally padded
// with comment segments to an exact file length, so every run times the same bytes.
//   bench_inputs OUT.jpg WIDTH HEIGHT SEED [QUALITY] [LENGTH] [progressive]    (LENGTH 0: no padding)
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
// splitmix64: a small generator whose output depends only on the seed.
struct Random {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

// Gradients with grain and blotches: detailed enough that the decoder works as on a painted skin.
QImage picture(int width, int height, uint64_t seed) {
    QImage image(width, height, QImage::Format_RGB32);
    Random random{seed};
    const int cell = 64;
    const int cellsX = (width + cell - 1) / cell, cellsY = (height + cell - 1) / cell;
    std::vector<uint32_t> tint(size_t(cellsX) * cellsY);
    for (auto& t : tint) t = uint32_t(random.next());
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uint32_t t = tint[size_t(y / cell) * cellsX + x / cell];
            const uint64_t grain = random.next();
            const int r = ((x * 255 / width) + int(t & 0x3F) + int(grain & 0x1F)) & 0xFF;
            const int g = ((y * 255 / height) + int((t >> 8) & 0x3F) + int((grain >> 8) & 0x1F)) & 0xFF;
            const int b =
                (((x + y) * 127 / (width + height)) + int((t >> 16) & 0x7F) + int((grain >> 16) & 0x1F)) & 0xFF;
            line[x] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        }
    }
    return image;
}

// Comment segments (FF FE, a 16-bit length that counts itself, then the text) after the start marker.
QByteArray padded(const QByteArray& jpeg, qint64 length, uint64_t seed) {
    qint64 missing = length - jpeg.size();
    if (missing == 0) return jpeg;
    if (missing < 4) {
        std::fprintf(stderr, "bench_inputs: the picture is %lld bytes, too close to %lld to pad\n",
                     (long long)jpeg.size(), (long long)length);
        std::exit(2);
    }
    Random random{seed ^ 0xC0FFEEull};
    QByteArray out = jpeg.left(2);
    while (missing > 0) {
        qint64 segment = std::min<qint64>(missing, 65537);  // 2 marker bytes + length 65535
        if (missing - segment > 0 && missing - segment < 4) segment -= 4;
        const int payload = int(segment - 4);
        out.append(char(0xFF)).append(char(0xFE));
        out.append(char((payload + 2) >> 8)).append(char((payload + 2) & 0xFF));
        for (int i = 0; i < payload; ++i) out.append(char(random.next() & 0xFF));
        missing -= segment;
    }
    out.append(jpeg.mid(2));
    return out;
}
}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_inputs OUT.jpg WIDTH HEIGHT SEED [QUALITY] [LENGTH] [progressive]\n");
        return 2;
    }
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    const uint64_t seed = std::strtoull(argv[4], nullptr, 10);
    const int quality = argc > 5 ? std::atoi(argv[5]) : 90;
    const qint64 length = argc > 6 ? std::atoll(argv[6]) : 0;
    const bool progressive = argc > 7 && qstrcmp(argv[7], "progressive") == 0;

    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(picture(width, height, seed))) {
        std::fprintf(stderr, "bench_inputs: %s\n", qPrintable(writer.errorString()));
        return 1;
    }
    if (length > 0) jpeg = padded(jpeg, length, seed);
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size()) {
        std::fprintf(stderr, "bench_inputs: can't write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
