// Fuzz target: the paint template's writer. The fuzzer's bytes make a texture (its size, then its
// pixels, any alpha) and a model's outline (surfaces of texture coordinates, any float, NaN and
// infinities included, and indices, past the vertices too); the template's layers (PaintTemplate::layers)
// are encoded as a PSD (PsdFile::encode) and read back by a strict reader of our own, here. Besides
// crashes, leaks, hangs and memory, a failure is: a document refused, a section whose length does not
// end where the next begins, a layer other than the two the template has (named, at the texture's
// size), an RLE row that does not unpack to exactly one row or whose byte count is not the one its
// table states, a layer's pixels other than the picture's, a composite other than its opaque pixels'
// colours where the template is opaque. SVRAIL_PSD_OUT, when set, names a folder each document is also
// written to, for the independent judges (tests/paint/psd_judge.py) to read.
#include "paint/painttemplate.h"
#include "fuzzsupport.h"

#include <QImage>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The fuzzer's bytes, taken one field at a time; zeros once they run out.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t u8() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | u8();
        return v;
    }
    float f32() {
        const uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// A big-endian reader of the document that fails the target on any read past its end.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}
    size_t at() const { return m_at; }
    void seek(size_t to) {
        if (to > size_t(m_bytes.size())) fuzz::fail("a length leads to %zu, past the document's end at %lld", to, (long long)m_bytes.size());
        m_at = to;
    }
    const uint8_t* take(size_t n) {
        if (n > size_t(m_bytes.size()) - m_at) fuzz::fail("the document ends at %lld, %zu bytes wanted at %zu", (long long)m_bytes.size(), n, m_at);
        const auto* p = reinterpret_cast<const uint8_t*>(m_bytes.constData()) + m_at;
        m_at += n;
        return p;
    }
    uint32_t u(int bytes) {
        const uint8_t* p = take(size_t(bytes));
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
        return v;
    }
    int16_t s16() { return int16_t(uint16_t(u(2))); }
    std::string text(int n) {
        const uint8_t* p = take(size_t(n));
        return std::string(reinterpret_cast<const char*>(p), size_t(n));
    }

private:
    const QByteArray& m_bytes;
    size_t m_at = 0;
};

// Unpacks one PackBits row of `packed` bytes into exactly `width` bytes.
std::vector<uint8_t> unpackRow(Reader& in, size_t packed, int width) {
    std::vector<uint8_t> row;
    const size_t end = in.at() + packed;
    while (in.at() < end) {
        const int8_t header = int8_t(in.u(1));
        if (header >= 0) {
            const uint8_t* p = in.take(size_t(header) + 1);
            row.insert(row.end(), p, p + header + 1);
        } else if (header != -128) {
            row.insert(row.end(), size_t(1 - header), uint8_t(in.u(1)));
        }
        if (in.at() > end) fuzz::fail("an RLE run reaches past its row's byte count");
    }
    if (row.size() != size_t(width)) fuzz::fail("an RLE row unpacks to %zu bytes, not %d", row.size(), width);
    return row;
}

// One channel's plane: its compression word, then its rows (the row table first when packed).
std::vector<uint8_t> readPlane(Reader& in, int width, int height, int compression) {
    std::vector<uint8_t> plane;
    if (compression == 0) {
        const uint8_t* p = in.take(size_t(width) * size_t(height));
        return std::vector<uint8_t>(p, p + size_t(width) * size_t(height));
    }
    if (compression != 1) fuzz::fail("compression %d", compression);
    std::vector<uint32_t> counts(static_cast<size_t>(height));
    for (uint32_t& n : counts) n = in.u(2);
    for (const uint32_t n : counts) {
        const std::vector<uint8_t> row = unpackRow(in, n, width);
        plane.insert(plane.end(), row.begin(), row.end());
    }
    return plane;
}

uint8_t channelOf(QRgb p, int id) { return uint8_t(id < 0 ? qAlpha(p) : id == 0 ? qRed(p) : id == 1 ? qGreen(p) : qBlue(p)); }

void checkDocument(const QByteArray& psd, const std::vector<PsdFile::Layer>& layers) {
    const QSize size = layers[0].image.size();
    Reader in(psd);
    if (in.text(4) != "8BPS" || in.u(2) != 1) fuzz::fail("no PSD signature and version");
    in.take(6);
    const uint32_t channels = in.u(2);
    if (in.u(4) != uint32_t(size.height()) || in.u(4) != uint32_t(size.width()) || in.u(2) != 8 || in.u(2) != 3)
        fuzz::fail("the header's size, depth or mode");
    if (channels != 3 && channels != 4) fuzz::fail("%u composite channels", channels);
    if (in.u(4) != 0) fuzz::fail("colour mode data in an RGB document");
    const uint32_t resources = in.u(4);
    in.seek(in.at() + resources);
    const uint32_t layersAndMasks = in.u(4);
    const size_t composite = in.at() + layersAndMasks;
    const uint32_t info = in.u(4);
    const size_t infoEnd = in.at() + info;
    if (info % 2 != 0 || infoEnd + 4 != composite) fuzz::fail("the layer info's length %u", info);
    const int count = std::abs(in.s16());
    if (count != int(layers.size())) fuzz::fail("%d layers, the template has %zu", count, layers.size());

    struct Record {
        std::vector<std::pair<int, uint32_t>> channels;
        std::u16string name;
    };
    std::vector<Record> records(static_cast<size_t>(count));
    for (Record& r : records) {
        if (in.u(4) != 0 || in.u(4) != 0 || in.u(4) != uint32_t(size.height()) || in.u(4) != uint32_t(size.width()))
            fuzz::fail("a layer's bounds are not the document's");
        const uint32_t n = in.u(2);
        for (uint32_t c = 0; c < n; ++c) {
            const int id = in.s16();
            r.channels.emplace_back(id, in.u(4));
        }
        if (in.text(4) != "8BIM") fuzz::fail("a layer record's blend signature");
        in.take(8);
        const uint32_t extra = in.u(4);
        const size_t extraEnd = in.at() + extra;
        for (int block = 0; block < 2; ++block) {  // mask data, blending ranges
            const uint32_t length = in.u(4);
            in.seek(in.at() + length);
        }
        const uint32_t pascal = in.u(1);
        in.take(pascal + (4 - (1 + pascal) % 4) % 4);
        while (in.at() < extraEnd) {
            if (in.text(4) != "8BIM") fuzz::fail("an additional layer block's signature");
            const std::string key = in.text(4);
            const uint32_t length = in.u(4);
            const size_t end = in.at() + length;
            if (key == "luni") {
                const uint32_t units = in.u(4);
                for (uint32_t i = 0; i < units; ++i) r.name += char16_t(in.u(2));
            }
            in.seek(end);
        }
        if (in.at() != extraEnd) fuzz::fail("a layer's extra data ends at %zu, not at %zu", in.at(), extraEnd);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const QImage image = layers[i].image.convertToFormat(QImage::Format_ARGB32);
        if (!records[i].name.empty() && QString::fromStdU16String(records[i].name) != layers[i].name)
            fuzz::fail("layer %zu's name", i + 1);
        for (const auto& [id, length] : records[i].channels) {
            const size_t start = in.at();
            const std::vector<uint8_t> plane = readPlane(in, size.width(), size.height(), int(in.u(2)));
            if (in.at() - start != length) fuzz::fail("layer %zu's channel %d takes %zu bytes, its record says %u", i + 1, id, in.at() - start, length);
            for (int y = 0; y < size.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < size.width(); ++x)
                    if (plane[size_t(y) * size_t(size.width()) + size_t(x)] != channelOf(line[x], id))
                        fuzz::fail("layer %zu's channel %d differs at %d, %d", i + 1, id, x, y);
            }
        }
    }
    if (in.at() > infoEnd) fuzz::fail("the layers' channels run past the layer info");
    in.seek(composite);

    // The composite: one compression word, every channel's row table, then the rows.
    const int compression = int(in.u(2));
    std::vector<uint32_t> counts(size_t(size.height()) * channels);
    if (compression == 1)
        for (uint32_t& n : counts) n = in.u(2);
    const QImage flat = PaintTemplate::flatten(layers).convertToFormat(QImage::Format_ARGB32);
    for (uint32_t c = 0; c < channels; ++c) {
        const int id = c < 3 ? int(c) : -1;
        for (int y = 0; y < size.height(); ++y) {
            std::vector<uint8_t> row;
            if (compression == 1) {
                row = unpackRow(in, counts[c * size_t(size.height()) + size_t(y)], size.width());
            } else {
                const uint8_t* p = in.take(size_t(size.width()));
                row.assign(p, p + size.width());
            }
            const auto* line = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                if (qAlpha(line[x]) == 255 && row[size_t(x)] != channelOf(line[x], id))
                    fuzz::fail("the composite's channel %d differs at %d, %d", id, x, y);
        }
    }
    if (in.at() != size_t(psd.size())) fuzz::fail("%lld bytes after the composite", (long long)psd.size() - (long long)in.at());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes bytes(data, size);
    const int width = bytes.u8() % 64 + 1;
    const int height = bytes.u8() % 64 + 1;
    QImage texture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(texture.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = bytes.u32();
    }
    std::vector<Md3::Surface> surfaces(bytes.u8() % 4);
    for (size_t s = 0; s < surfaces.size(); ++s) {
        Md3::Surface& surface = surfaces[s];
        surface.name = "part " + std::to_string(s) + (s % 2 ? " \xc3\xa9" : "");  // one name outside ASCII
        const int vertices = bytes.u8() % 16;
        const int triangles = bytes.u8() % 16;
        for (int v = 0; v < 2 * vertices; ++v) surface.texCoords.push_back(bytes.f32());
        for (int t = 0; t < 3 * triangles; ++t) surface.indices.push_back(bytes.u8() % uint32_t(vertices + 2));
    }
    const std::vector<PsdFile::Layer> layers = PaintTemplate::layers(texture, surfaces);
    if (layers.size() != 2) fuzz::fail("the template has %zu layers", layers.size());
    for (const PsdFile::Layer& layer : layers)
        if (layer.image.size() != texture.size()) fuzz::fail("a layer is not the texture's size");
    const Result<QByteArray> psd = PsdFile::encode(layers);
    if (!psd) fuzz::fail("the template was refused: %s", qPrintable(psd.why()));
    checkDocument(*psd, layers);
    if (const char* out = std::getenv("SVRAIL_PSD_OUT"); out && *out) {
        static int n = 0;
        const std::string path = std::string(out) + "/" + std::to_string(++n) + ".psd";
        if (!fuzz::writeFile(path, psd->constData(), size_t(psd->size()))) fuzz::fail("can't write %s", path.c_str());
    }
    return 0;
}
