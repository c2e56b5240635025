// The layered Photoshop document writer: a first pass over the pixels measures every channel's
// compressed rows, so that the lengths that come before the pixel data are known, and a second pass
// writes the file front to back, a band of rows at a time.
#include "paint/psdfile.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

namespace PsdFile {

namespace {

// The file's layout: a header, three length-prefixed sections (colour mode data, image resources,
// layers and masks), then the composite image.
constexpr char kSignature[] = "8BPS";
constexpr uint16_t kVersion = 1;  // 2 would be a large document (.psb), with 64-bit lengths
constexpr uint16_t kDepth = 8;
constexpr uint16_t kModeRgb = 3;
constexpr char kResourceSignature[] = "8BIM";
constexpr uint16_t kResolutionInfo = 0x03ED;  // pixels per inch, horizontally and vertically
constexpr uint32_t kDpi = 72;
constexpr char kBlendNormal[] = "norm";
constexpr uint8_t kOpaque = 255;
constexpr uint8_t kFlagHidden = 0x02;        // set: the layer is not shown
constexpr uint8_t kFlagRelevantKnown = 0x08;  // the next bit is meaningful; clear there: the pixels count
constexpr char kUnicodeName[] = "luni";
constexpr uint16_t kRawData = 0;
constexpr uint16_t kRleData = 1;  // PackBits, each row alone, with a table of the rows' byte counts first

// A layer's channels in the order they are stored: transparency, then red, green, blue.
constexpr std::array<int, 4> kLayerChannels = {-1, 0, 1, 2};
// The composite's: red, green, blue, then its transparency when it has any.
constexpr std::array<int, 4> kCompositeChannels = {0, 1, 2, -1};

constexpr int kBandRows = 64;  // rows of pixels converted or drawn at a time

uint8_t channelOf(QRgb pixel, int channel) {
    return uint8_t(pixel >> (channel < 0 ? 24 : 16 - 8 * channel));
}

// Worst case of PackBits: a literal header for every 128 bytes.
size_t packedBound(int width) { return size_t(width) + size_t(width) / 128 + 2; }

// PackBits: a header n of 0..127 copies the next n + 1 bytes, one of -1..-127 repeats the next byte
// 1 - n times. Runs of three or more break a literal; a run of two is only worth its header where
// no literal is going on. Returns the bytes written to `out` (packedBound(size) at most).
size_t packBits(const uint8_t* in, int size, uint8_t* out) {
    size_t o = 0;
    int i = 0;
    while (i < size) {
        int run = 1;
        while (i + run < size && run < 128 && in[i + run] == in[i]) ++run;
        if (run >= 2) {
            out[o++] = uint8_t(1 - run);
            out[o++] = in[i];
            i += run;
            continue;
        }
        const int start = i;
        while (i < size && i - start < 128 && !(i + 2 < size && in[i] == in[i + 1] && in[i] == in[i + 2])) ++i;
        out[o++] = uint8_t(i - start - 1);
        std::memcpy(out + o, in + start, size_t(i - start));
        o += size_t(i - start);
    }
    return o;
}

// Rows of pixels, top to bottom, as 8-bit ARGB (0xAARRGGBB) with the colours as they are stored.
class Rows {
public:
    virtual ~Rows() = default;
    virtual const QRgb* row(int y) = 0;
};

// A layer's picture, unpremultiplied: read in place when it is in that format, else converted a band
// of rows at a time, so a large picture is never copied whole.
class LayerRows : public Rows {
public:
    explicit LayerRows(const QImage& image) : m_image(image), m_inPlace(image.format() == QImage::Format_ARGB32) {}
    const QRgb* row(int y) override {
        if (m_inPlace) return reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        if (m_band.isNull() || y < m_top || y >= m_top + m_band.height()) {
            m_top = y - y % kBandRows;
            m_band = m_image.copy(0, m_top, m_image.width(), std::min(kBandRows, m_image.height() - m_top))
                         .convertToFormat(QImage::Format_ARGB32);
        }
        return reinterpret_cast<const QRgb*>(m_band.constScanLine(y - m_top));
    }

private:
    const QImage& m_image;
    const bool m_inPlace;
    QImage m_band;
    int m_top = 0;
};

// The composite as Photoshop stores its merged data: where it is not opaque its colours are the ones
// it shows over white (readers take the white out again), its transparency beside them. Drawn from the
// visible layers a band at a time, or read from the composite given.
class CompositeRows : public Rows {
public:
    CompositeRows(const std::vector<Layer>& layers, const QImage& given, QSize size)
        : m_layers(layers), m_given(given), m_size(size) {}
    const QRgb* row(int y) override {
        if (m_band.isNull() || y < m_top || y >= m_top + m_band.height()) draw(y - y % kBandRows);
        return reinterpret_cast<const QRgb*>(m_band.constScanLine(y - m_top));
    }

private:
    void draw(int top) {
        m_top = top;
        const QRect band(0, top, m_size.width(), std::min(kBandRows, m_size.height() - top));
        if (!m_given.isNull()) {
            m_band = m_given.copy(band).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        } else {
            m_band = QImage(band.size(), QImage::Format_ARGB32_Premultiplied);
            m_band.fill(Qt::transparent);
            QPainter painter(&m_band);
            for (const Layer& layer : m_layers)
                if (layer.visible) painter.drawImage(0, 0, layer.image.copy(band));
        }
        // Premultiplied, a colour shown over white is the colour plus white's share, 255 - alpha.
        for (int y = 0; y < m_band.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_band.scanLine(y));
            for (int x = 0; x < m_band.width(); ++x) {
                const QRgb p = line[x];
                const int white = 255 - qAlpha(p);
                line[x] = qRgba(qRed(p) + white, qGreen(p) + white, qBlue(p) + white, qAlpha(p));
            }
        }
    }

    const std::vector<Layer>& m_layers;
    const QImage& m_given;
    const QSize m_size;
    QImage m_band;
    int m_top = 0;
};

// One channel's stored size, measured by the first pass: each row's compressed byte count.
struct ChannelPlan {
    std::vector<uint16_t> rowBytes;
    uint64_t size = 0;  // the data after the compression word: the row table and rows, or the raw plane
};

// Measures the channels `ids` of every row, and whether any pixel is not opaque.
void measure(Rows& rows, QSize size, Compression compression, const std::array<int, 4>& ids,
             std::array<ChannelPlan, 4>& plans, bool* seeThrough) {
    const int width = size.width();
    std::vector<uint8_t> line(static_cast<size_t>(width)), packed(packedBound(width));
    for (ChannelPlan& plan : plans) {
        plan = ChannelPlan();
        if (compression == Compression::Rle) {
            plan.rowBytes.reserve(size_t(size.height()));
            plan.size = 2 * uint64_t(size.height());
        } else {
            plan.size = uint64_t(width) * uint64_t(size.height());
        }
    }
    if (compression != Compression::Rle && !seeThrough) return;  // raw planes: their sizes are known
    for (int y = 0; y < size.height(); ++y) {
        const QRgb* pixels = rows.row(y);
        if (seeThrough && !*seeThrough)
            *seeThrough = std::any_of(pixels, pixels + width, [](QRgb p) { return qAlpha(p) != 255; });
        if (compression != Compression::Rle) continue;
        for (size_t c = 0; c < ids.size(); ++c) {
            for (int x = 0; x < width; ++x) line[size_t(x)] = channelOf(pixels[x], ids[c]);
            const size_t n = packBits(line.data(), width, packed.data());
            plans[c].rowBytes.push_back(uint16_t(n));
            plans[c].size += n;
        }
    }
}

// Big-endian fields and blocks, handed on to a Put; the first failure stops every later write.
class Out {
public:
    explicit Out(const SaveFile::Put& put) : m_put(put) {}
    bool ok() const { return m_ok; }
    void bytes(const void* data, size_t size) {
        if (m_ok && size > 0) m_ok = m_put(static_cast<const char*>(data), size);
    }
    void text(const char* fourLetters) { bytes(fourLetters, 4); }
    void u8(uint8_t v) { bytes(&v, 1); }
    void u16(uint16_t v) {
        const uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
        bytes(b, 2);
    }
    void u32(uint32_t v) {
        const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        bytes(b, 4);
    }
    void zeros(size_t n) {
        static const char none[4] = {};
        while (n > 0 && m_ok) {
            const size_t k = std::min(n, sizeof none);
            bytes(none, k);
            n -= k;
        }
    }

private:
    const SaveFile::Put& m_put;
    bool m_ok = true;
};

// A layer's extra data: an empty mask, no blending ranges, the name as a Pascal string of the ASCII
// characters (others become '?') padded to four bytes, and when that is not the whole name, the name
// in UTF-16 as well.
QByteArray extraData(const QString& name) {
    QByteArray legacy;
    for (const QChar c : name) legacy += c.unicode() >= 0x20 && c.unicode() < 0x7f ? char(c.unicode()) : '?';
    legacy.truncate(255);
    const bool unicode = QString::fromLatin1(legacy) != name;

    QByteArray out;
    SaveFile::Put put = [&out](const char* data, size_t size) {
        out.append(data, qsizetype(size));
        return true;
    };
    Out o(put);
    o.u32(0);  // layer mask data
    o.u32(0);  // blending ranges
    o.u8(uint8_t(legacy.size()));
    o.bytes(legacy.constData(), size_t(legacy.size()));
    o.zeros((4 - (1 + legacy.size()) % 4) % 4);
    if (unicode) {
        const uint32_t units = uint32_t(name.size());
        const uint32_t length = 4 + 2 * units + (units % 2 ? 2 : 0);  // kept to whole four-byte words
        o.text(kResourceSignature);
        o.text(kUnicodeName);
        o.u32(length);
        o.u32(units);
        for (const QChar c : name) o.u16(c.unicode());
        o.zeros(length - 4 - 2 * units);
    }
    return out;
}

constexpr uint64_t kRecordFixed = 16 + 2 + 4 * 6 + 4 + 4 + 4 + 4;  // a layer record but its extra data

struct Plan {
    QSize size;
    Compression compression = Compression::Rle;
    std::vector<std::array<ChannelPlan, 4>> layers;
    std::vector<QByteArray> extras;
    std::array<ChannelPlan, 4> composite;
    int compositeChannels = 3;
    uint64_t layerInfoSize = 0;  // the layer info's content, padded
};

QString describe(const std::vector<Layer>& layers, size_t i) {
    //: The paint template's message box "The paint template was not saved: %1": its %1 (its reason, after "could not
    //: be saved: "), when the layers can't make a Photoshop file; seen only if the texture is unusually large; the
    //: box sizes itself. %1: the layer's number; %2: its name. Quote as your language quotes. The piece " has no
    //: picture" may follow.
    return QCoreApplication::translate("PsdFile", "layer %1 (“%2”)").arg(i + 1).arg(layers[i].name);
}

Result<void> validate(const std::vector<Layer>& layers, const Options& options) {
    //: The paint template's message box "The paint template was not saved: %1": its %1 (its reason, after "could not
    //: be saved: "), when the layers can't make a Photoshop file; seen only if the texture is unusually large; the
    //: box sizes itself.
    if (layers.empty()) return failed(QCoreApplication::translate("PsdFile", "the document has no layers"));
    if (layers.size() > size_t(std::numeric_limits<int16_t>::max()))
        //: The paint template's message box "The paint template was not saved: %1": its %1 (its reason, after "could
        //: not be saved: "), when the layers can't make a Photoshop file; seen only if the texture is unusually
        //: large; the box sizes itself. %1: a number over 32767.
        return failed(QCoreApplication::translate("PsdFile", "the document has %1 layers, more than a PSD file holds")
                          .arg(layers.size()));
    const QSize size = layers[0].image.size();
    for (size_t i = 0; i < layers.size(); ++i) {
        //: The paint template's message box "The paint template was not saved: %1": its %1 (its reason, after "could
        //: not be saved: "), when the layers can't make a Photoshop file; seen only if the texture is unusually
        //: large; the box sizes itself. Joined right after "layer %1 (...)": keep the blank at the start (CJK: none
        //: needed).
        if (layers[i].image.isNull())
            return failed(describe(layers, i) + QCoreApplication::translate("PsdFile", " has no picture"));
        if (layers[i].image.size() != size)
            //: The paint template's message box "The paint template was not saved: %1": its %1 (its reason, after
            //: "could not be saved: "), when the layers can't make a Photoshop file; seen only if the texture is
            //: unusually large; the box sizes itself. %1: "layer 2 (...)"; %2 × %3 its size; %4 × %5 the document's.
            return failed(QCoreApplication::translate("PsdFile", "%1 is %2 × %3 pixels, the document %4 × %5")
                              .arg(describe(layers, i))
                              .arg(layers[i].image.width())
                              .arg(layers[i].image.height())
                              .arg(size.width())
                              .arg(size.height()));
    }
    if (size.width() > kMaxSide || size.height() > kMaxSide)
        //: The paint template's message box "The paint template was not saved: %1": its %1 (its reason, after "could
        //: not be saved: "), when the layers can't make a Photoshop file; seen only if the texture is unusually
        //: large; the box sizes itself. %3: 30000.
        return failed(QCoreApplication::translate(
                          "PsdFile", "the document is %1 × %2 pixels; a PSD file holds at most %3 on a side")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(kMaxSide));
    if (!options.composite.isNull() && options.composite.size() != size)
        //: The paint template's message box "The paint template was not saved: %1": its %1 (its reason, after "could
        //: not be saved: "), when the layers can't make a Photoshop file; seen only if the texture is unusually
        //: large; the box sizes itself. The composite: the flattened picture stored in the file.
        return failed(QCoreApplication::translate("PsdFile", "the composite is %1 × %2 pixels, the document %3 × %4")
                          .arg(options.composite.width())
                          .arg(options.composite.height())
                          .arg(size.width())
                          .arg(size.height()));
    return {};
}

// The first pass: every length the file states before the pixels it counts.
Result<Plan> makePlan(const std::vector<Layer>& layers, const Options& options) {
    if (const Result<void> valid = validate(layers, options); !valid) return valid.failure();
    Plan plan;
    plan.size = layers[0].image.size();
    plan.compression = options.compression;
    plan.layers.resize(layers.size());
    uint64_t info = 2;  // the layer count
    for (size_t i = 0; i < layers.size(); ++i) {
        LayerRows rows(layers[i].image);
        measure(rows, plan.size, options.compression, kLayerChannels, plan.layers[i], nullptr);
        plan.extras.push_back(extraData(layers[i].name));
        info += kRecordFixed + uint64_t(plan.extras.back().size());
        for (const ChannelPlan& c : plan.layers[i]) info += 2 + c.size;
    }
    plan.layerInfoSize = (info + 3) / 4 * 4;
    // The section's own length, its layer info's and each channel's are 32-bit.
    if (4 + plan.layerInfoSize + 4 > std::numeric_limits<uint32_t>::max())
        //: The paint template's message box "The paint template was not saved: %1": its %1 (its reason, after "could
        //: not be saved: "), when the layers can't make a Photoshop file; seen only if the texture is unusually
        //: large; the box sizes itself.
        return failed(QCoreApplication::translate(
            "PsdFile", "the document's layers hold more than 4 GiB, more than a PSD file holds"));
    CompositeRows composite(layers, options.composite, plan.size);
    bool seeThrough = false;
    measure(composite, plan.size, options.compression, kCompositeChannels, plan.composite, &seeThrough);
    plan.compositeChannels = seeThrough ? 4 : 3;
    return plan;
}

void writeRowTable(Out& out, const ChannelPlan& plan) {
    for (const uint16_t n : plan.rowBytes) out.u16(n);
}

void writeRows(Out& out, Rows& rows, QSize size, Compression compression, int channel) {
    const int width = size.width();
    std::vector<uint8_t> line(static_cast<size_t>(width)), packed(packedBound(width));
    for (int y = 0; y < size.height() && out.ok(); ++y) {
        const QRgb* pixels = rows.row(y);
        for (int x = 0; x < width; ++x) line[size_t(x)] = channelOf(pixels[x], channel);
        if (compression == Compression::Rle)
            out.bytes(packed.data(), packBits(line.data(), width, packed.data()));
        else
            out.bytes(line.data(), line.size());
    }
}

// The file header: the composite's channels, the document's size, 8 bits a channel, RGB.
void writeHeader(Out& out, const Plan& plan) {
    out.text(kSignature);
    out.u16(kVersion);
    out.zeros(6);
    out.u16(uint16_t(plan.compositeChannels));
    out.u32(uint32_t(plan.size.height()));
    out.u32(uint32_t(plan.size.width()));
    out.u16(kDepth);
    out.u16(kModeRgb);
}

// No colour mode data (none for RGB), and one image resource: the resolution, 72 pixels an inch, shown
// in inches (16.16 fixed-point numbers).
void writeModeDataAndResources(Out& out) {
    out.u32(0);
    out.u32(4 + 2 + 2 + 4 + 16);
    out.text(kResourceSignature);
    out.u16(kResolutionInfo);
    out.u16(0);  // an empty name, padded to an even length
    out.u32(16);
    for (int axis = 0; axis < 2; ++axis) {
        out.u32(kDpi << 16);
        out.u16(1);  // pixels per inch
        out.u16(1);  // inches
    }
}

// Each layer's record: its bounds (the whole document), its channels and their stored sizes, its
// blending, visibility and extra data. The bytes written.
uint64_t writeLayerRecords(Out& out, const std::vector<Layer>& layers, const Plan& plan) {
    uint64_t written = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        out.u32(0);  // top, left, bottom, right: the whole document
        out.u32(0);
        out.u32(uint32_t(plan.size.height()));
        out.u32(uint32_t(plan.size.width()));
        out.u16(uint16_t(kLayerChannels.size()));
        for (size_t c = 0; c < kLayerChannels.size(); ++c) {
            out.u16(uint16_t(int16_t(kLayerChannels[c])));
            out.u32(uint32_t(2 + plan.layers[i][c].size));
        }
        out.text(kResourceSignature);
        out.text(kBlendNormal);
        out.u8(kOpaque);
        out.u8(0);  // clipping: base
        out.u8(kFlagRelevantKnown | (layers[i].visible ? 0 : kFlagHidden));
        out.u8(0);  // filler
        out.u32(uint32_t(plan.extras[i].size()));
        out.bytes(plan.extras[i].constData(), size_t(plan.extras[i].size()));
        written += kRecordFixed + uint64_t(plan.extras[i].size());
    }
    return written;
}

// Every layer's channels, each with its compression word and row table. The bytes written.
uint64_t writeLayerChannels(Out& out, const std::vector<Layer>& layers, const Plan& plan) {
    const uint16_t compression = plan.compression == Compression::Rle ? kRleData : kRawData;
    uint64_t written = 0;
    for (size_t i = 0; i < layers.size() && out.ok(); ++i) {
        LayerRows rows(layers[i].image);
        for (size_t c = 0; c < kLayerChannels.size(); ++c) {
            out.u16(compression);
            writeRowTable(out, plan.layers[i][c]);
            writeRows(out, rows, plan.size, plan.compression, kLayerChannels[c]);
            written += 2 + plan.layers[i][c].size;
        }
    }
    return written;
}

// Layers and masks: the layer info (the count, the records, then every layer's channels, padded), and
// no global mask.
void writeLayersAndMasks(Out& out, const std::vector<Layer>& layers, const Plan& plan) {
    out.u32(uint32_t(4 + plan.layerInfoSize + 4));
    out.u32(uint32_t(plan.layerInfoSize));
    // Negative: the composite's first alpha channel is its transparency.
    const int count = int(layers.size());
    out.u16(uint16_t(int16_t(plan.compositeChannels == 4 ? -count : count)));
    uint64_t written = 2;
    written += writeLayerRecords(out, layers, plan);
    written += writeLayerChannels(out, layers, plan);
    out.zeros(size_t(plan.layerInfoSize - written));
    out.u32(0);  // global layer mask info
}

// The composite: one compression word, every channel's row table, then the channels one by one.
void writeComposite(Out& out, const std::vector<Layer>& layers, const Options& options, const Plan& plan) {
    out.u16(plan.compression == Compression::Rle ? kRleData : kRawData);
    for (int c = 0; c < plan.compositeChannels; ++c) writeRowTable(out, plan.composite[size_t(c)]);
    CompositeRows composite(layers, options.composite, plan.size);
    for (int c = 0; c < plan.compositeChannels && out.ok(); ++c)
        writeRows(out, composite, plan.size, plan.compression, kCompositeChannels[size_t(c)]);
}

// The second pass: the whole file, front to back.
bool writeDocument(const std::vector<Layer>& layers, const Options& options, const Plan& plan, Out& out) {
    writeHeader(out, plan);
    writeModeDataAndResources(out);
    writeLayersAndMasks(out, layers, plan);
    writeComposite(out, layers, options, plan);
    return out.ok();
}

uint64_t fileSize(const Plan& plan) {
    uint64_t composite = 2;
    for (int c = 0; c < plan.compositeChannels; ++c) composite += plan.composite[size_t(c)].size;
    return 26 + 4 + 4 + 28 + 4 + 4 + plan.layerInfoSize + 4 + composite;
}

}  // namespace

Result<QByteArray> encode(const std::vector<Layer>& layers, const Options& options) {
    const Result<Plan> plan = makePlan(layers, options);
    if (!plan) return plan.failure();
    QByteArray bytes;
    bytes.reserve(qsizetype(fileSize(*plan)));
    const SaveFile::Put put = [&bytes](const char* data, size_t size) {
        bytes.append(data, qsizetype(size));
        return true;
    };
    Out out(put);
    writeDocument(layers, options, *plan, out);
    return bytes;
}

Result<SaveFile::Pending> pending(const QString& hostPath, const std::vector<Layer>& layers, const Options& options) {
    const Result<Plan> plan = makePlan(layers, options);
    //: The paint template's message box "The paint template was not saved: %1": its %1; the box sizes itself. %1: the
    //: file's path; %2: why (the system's reason, or one of the reasons below).
    if (!plan)
        return failed(QCoreApplication::translate("PsdFile", "%1 could not be saved: %2").arg(hostPath, plan.why()));
    return SaveFile::write(hostPath, [&](const SaveFile::Put& put) -> Result<void> {
        Out out(put);
        if (writeDocument(layers, options, *plan, out)) return {};
        return failed(QString());  // a put failed: SaveFile names its reason
    });
}

Result<void> write(const QString& hostPath, const std::vector<Layer>& layers, SaveFile::Existing existing,
                   const Options& options) {
    Result<SaveFile::Pending> written = pending(hostPath, layers, options);
    if (!written) return written.failure();
    std::vector<SaveFile::Pending> files;
    files.push_back(std::move(written).value());
    return SaveFile::place(files, existing);
}

}  // namespace PsdFile
