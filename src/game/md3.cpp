// Md3: a model read in one pass over its bytes, every count checked against the engine's limits and
// every array against the bytes the engine keeps of the file, before anything is copied out.
#include "game/md3.h"

#include "game/bytereader.h"

#include <QCoreApplication>

#include <cmath>
#include <cstring>
#include <numbers>

namespace Md3 {

namespace {

// The layout (qfiles.h: md3Header_t, md3Surface_t, md3Shader_t, md3Triangle_t, md3St_t, md3XyzNormal_t,
// md3Frame_t, md3Tag_t), all little-endian. A surface's offsets count from the surface's own start.
namespace Layout {
constexpr char kIdent[4] = {'I', 'D', 'P', '3'};
constexpr int32_t kVersion = 15;
constexpr int64_t kNameLength = 64;  // MAX_QPATH: model, surface and shader names
constexpr int64_t kHeaderSize = 108;
constexpr int64_t kHeaderVersion = 4, kHeaderName = 8, kHeaderFrames = 76, kHeaderTags = 80, kHeaderSurfaces = 84,
                  kHeaderOfsFrames = 92, kHeaderOfsTags = 96, kHeaderOfsSurfaces = 100, kHeaderOfsEnd = 104;
constexpr int64_t kSurfaceSize = 108;
constexpr int64_t kSurfaceName = 4, kSurfaceFrames = 72, kSurfaceShaders = 76, kSurfaceVertices = 80,
                  kSurfaceTriangles = 84, kSurfaceOfsTriangles = 88, kSurfaceOfsShaders = 92, kSurfaceOfsSt = 96,
                  kSurfaceOfsXyzNormals = 100, kSurfaceOfsEnd = 104;
constexpr int64_t kFrameSize = 56;      // bounds, local origin, radius, name[16]
constexpr int64_t kTagSize = 112;       // name[64], origin, axis[3]
constexpr int64_t kShaderSize = 68;     // name[64], index
constexpr int64_t kTriangleSize = 12;   // three int32 vertex indices
constexpr int64_t kTexCoordSize = 8;    // s, t as float32
constexpr int64_t kXyzNormalSize = 8;   // x, y, z as int16, then the packed normal
constexpr float kXyzScale = 1.0f / 64;  // MD3_XYZ_SCALE
}  // namespace Layout

// The engine's sine table (tr_init.c: 1024 entries over 0..360 degrees in 1023 steps), through which it
// turns the two angle bytes of a packed normal into a vector (tr_surface.c, LerpMeshVertexes). Its
// vectors are unit length to within 0.4 %.
struct SineTable {
    float value[1024];
    SineTable() {
        for (int i = 0; i < 1024; ++i) {
            const float degrees = float(i) * 360.0f / 1023.0f;  // in float, as the engine's expression is
            value[i] = float(std::sin(degrees * std::numbers::pi / 180.0f));
        }
    }
};

void decodeNormal(uint8_t latitude, uint8_t longitude, float* out) {
    static const SineTable table;
    const int lat = latitude * 4, lng = longitude * 4;
    out[0] = table.value[(lat + 256) & 1023] * table.value[lng];
    out[1] = table.value[lat] * table.value[lng];
    out[2] = table.value[(lng + 256) & 1023];
}

// A refusal, in the player's words.
struct Refused {
    QString why;
};

QString decimal(int64_t n) { return QString::number(n); }
QString text(const std::string& name) { return QString::fromStdString(name); }

// Why a file that is no model is refused, naming how it begins: its first four bytes as text when they are
// printable, else in hex.
QString notAModel(const unsigned char* data, size_t size) {
    const size_t n = size < 4 ? size : 4;
    if (n == 0)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves.
        return QCoreApplication::translate("Md3",
                                           "the file is no MD3 model (it begins with nothing: the file is empty)");
    bool printable = true;
    for (size_t i = 0; i < n; ++i) printable = printable && data[i] >= 0x20 && data[i] < 0x7F;
    if (printable)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the file's first four letters ("RIFF"), in quotation marks
        //: of your language.
        return QCoreApplication::translate("Md3", "the file is no MD3 model (it begins with \"%1\")")
            .arg(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(n)));
    static const char digits[] = "0123456789ABCDEF";
    QString hex;
    for (size_t i = 0; i < n; ++i) {
        if (i) hex += QLatin1Char(' ');
        hex += QLatin1Char(digits[data[i] >> 4]);
        hex += QLatin1Char(digits[data[i] & 15]);
    }
    //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
    //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the paint
    //: template's box; they size themselves. %1: the file's first bytes in hexadecimal ("00 01 FE FF").
    return QCoreApplication::translate("Md3", "the file is no MD3 model (it begins with the bytes %1)").arg(hex);
}

// The header's counts and offsets, checked against the limits and against the bytes the engine keeps.
struct Header {
    int32_t frames = 0, tags = 0, surfaces = 0;
    int64_t ofsFrames = 0, ofsTags = 0, ofsSurfaces = 0, ofsEnd = 0;
};

// The model's counts refused unless 0 <= n <= the game's limit, in the engine's order.
void checkModelCounts(const Header& h) {
    if (h.frames < 0)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the count, below zero.
        throw Refused{
            QCoreApplication::translate("Md3", "the model has a negative count of frames (%1)").arg(h.frames)};
    if (h.frames > kMaxFrames)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %n: the model's frames (of its animation), more than the game's
        //: %1 (1024).
        throw Refused{
            QCoreApplication::translate("Md3", "the model has %n frames, more than the game's %1", nullptr, h.frames)
                .arg(kMaxFrames)};
    if (h.surfaces < 0)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the count, below zero. Surfaces: the model's parts (MD3
        //: surfaces).
        throw Refused{
            QCoreApplication::translate("Md3", "the model has a negative count of surfaces (%1)").arg(h.surfaces)};
    if (h.surfaces > kMaxSurfaces)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %n: the model's surfaces (its parts), more than the game's %1
        //: (32).
        throw Refused{QCoreApplication::translate("Md3", "the model has %n surfaces, more than the game's %1", nullptr,
                                                  h.surfaces)
                          .arg(kMaxSurfaces)};
    if (h.tags < 0)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the count, below zero. Tags: the points other models are
        //: attached at (tag_weapon).
        throw Refused{QCoreApplication::translate("Md3", "the model has a negative count of tags (%1)").arg(h.tags)};
    if (h.tags > kMaxTags)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %n: the model's tags (the points other models are attached at),
        //: more than the game's %1 (16).
        throw Refused{
            QCoreApplication::translate("Md3", "the model has %n tags, more than the game's %1", nullptr, h.tags)
                .arg(kMaxTags)};
}

// Why `length` bytes at `offset`, the model's frames or tags, are not all among its `kept` bytes; empty when
// they are.
QString misplacedInModel(const ByteReader& kept, bool tags, int64_t offset, int64_t length) {
    if (kept.has(offset, length)) return {};
    const int bytes = int(kept.size());
    if (tags) {
        if (offset < 0)
            //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2
            //: can't be shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square,
            //: and the paint template's box; they size themselves. %1: a byte's position, below zero. Tags: the points
            //: other models are attached at.
            return QCoreApplication::translate("Md3", "its tags lie before the file's first byte, at byte %1")
                .arg(offset);
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the byte the tags begin at; %n: the bytes the model has (its
        //: header's end, 108 or more). Tags: the points other models are attached at.
        return QCoreApplication::translate(
                   "Md3", "the model is cut short: its tags at byte %1 end past the model's %n bytes", nullptr, bytes)
            .arg(offset);
    }
    if (offset < 0)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: a byte's position, below zero. Frames: those of the model's
        //: animation.
        return QCoreApplication::translate("Md3", "its frames lie before the file's first byte, at byte %1")
            .arg(offset);
    //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
    //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the paint
    //: template's box; they size themselves. %1: the byte the frames begin at; %n: the bytes the model has (its
    //: header's end, 108 or more).
    return QCoreApplication::translate(
               "Md3", "the model is cut short: its frames at byte %1 end past the model's %n bytes", nullptr, bytes)
        .arg(offset);
}

Header readHeader(const ByteReader& file, Model& out) {
    using namespace Layout;
    if (file.size() < sizeof kIdent || std::memcmp(file.at(0), kIdent, sizeof kIdent) != 0)
        throw Refused{notAModel(file.at(0), file.size())};
    if (!file.has(0, kHeaderSize))
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %n: the bytes an MD3 header has (108); %1: the bytes the file
        //: has.
        throw Refused{QCoreApplication::translate("Md3",
                                                  "the model is cut short: its header needs %n bytes, the file has %1",
                                                  nullptr, int(kHeaderSize))
                          .arg(file.size())};
    const int32_t version = file.i32(kHeaderVersion);
    if (version != kVersion)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the file's version number; %2: the one the game reads (15).
        throw Refused{QCoreApplication::translate("Md3", "the model is version %1, not %2")
                          .arg(decimal(version), decimal(kVersion))};

    out.name = file.text(kHeaderName, kNameLength);
    Header h;
    h.frames = file.i32(kHeaderFrames);
    h.tags = file.i32(kHeaderTags);
    h.surfaces = file.i32(kHeaderSurfaces);
    h.ofsFrames = file.i32(kHeaderOfsFrames);
    h.ofsTags = file.i32(kHeaderOfsTags);
    h.ofsSurfaces = file.i32(kHeaderOfsSurfaces);
    h.ofsEnd = file.i32(kHeaderOfsEnd);
    //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
    //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the paint
    //: template's box; they size themselves. Frames: those of the model's animation.
    if (h.frames == 0) throw Refused{QCoreApplication::translate("Md3", "the model has no frames")};
    checkModelCounts(h);

    // The engine keeps the first ofsEnd bytes of the file and reads everything from them.
    if (h.ofsEnd < int64_t(kHeaderSize))
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the byte the header says the model ends at, less than the
        //: header's 108.
        throw Refused{
            QCoreApplication::translate("Md3", "the model's header says it ends at byte %1, inside the header itself")
                .arg(h.ofsEnd)};
    if (uint64_t(h.ofsEnd) > file.size())
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the byte the header says the model ends at; %2: the bytes
        //: the file has.
        throw Refused{QCoreApplication::translate(
                          "Md3", "the model is cut short: its header says it ends at byte %1, the file has %2")
                          .arg(decimal(h.ofsEnd), decimal(int64_t(file.size())))};
    const ByteReader kept = file.first(size_t(h.ofsEnd));
    for (const QString& why : {misplacedInModel(kept, false, h.ofsFrames, int64_t(h.frames) * kFrameSize),
                               misplacedInModel(kept, true, h.ofsTags, int64_t(h.tags) * h.frames * kTagSize)})
        if (!why.isEmpty()) throw Refused{why};
    out.frames = h.frames;
    return h;
}

// The first frame's tags: their names, origins and axes.
void readTags(const ByteReader& kept, const Header& h, Model& out) {
    using namespace Layout;
    for (int32_t t = 0; t < h.tags; ++t) {
        const int64_t at = h.ofsTags + t * int64_t(kTagSize);
        Tag tag;
        tag.name = kept.text(at, kNameLength);
        for (int k = 0; k < 3; ++k) tag.origin[k] = kept.f32(at + kNameLength + k * 4);
        for (int k = 0; k < 9; ++k) tag.axis[k] = kept.f32(at + kNameLength + 12 + k * 4);
        for (float f : tag.origin)
            if (!std::isfinite(f))
                //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2
                //: can't be shown: " (lower case): the main window's tip at the pointer and tool tip of the preview
                //: square, and the paint template's box; they size themselves. %1: the tag's name (tag_weapon), in
                //: quotation marks of your language; a tag is a point other models are attached at.
                throw Refused{QCoreApplication::translate("Md3", "the tag \"%1\" lies at a place that is no number")
                                  .arg(text(tag.name))};
        for (float f : tag.axis)
            if (!std::isfinite(f))
                //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2
                //: can't be shown: " (lower case): the main window's tip at the pointer and tool tip of the preview
                //: square, and the paint template's box; they size themselves. %1: the tag's name (tag_weapon), in
                //: quotation marks of your language; a tag is a point other models are attached at, its axes the way it
                //: faces.
                throw Refused{QCoreApplication::translate("Md3", "the tag \"%1\" has an axis that is no number")
                                  .arg(text(tag.name))};
        out.tags.push_back(std::move(tag));
    }
}

// A surface's arrays, each at an offset of the surface's header.
enum class Array { Triangles, Shaders, TexCoords, Vertices };

// Why `length` bytes at `offset`, the surface's `array`, are not all among the model's `kept` bytes; empty when
// they are. `number` and `name`: the surface's.
QString misplacedInSurface(const ByteReader& kept, Array array, int64_t offset, int64_t length, const QString& number,
                           const QString& name) {
    if (kept.has(offset, length)) return {};
    const int bytes = int(kept.size());
    const QString at = QString::number(offset);
    const bool before = offset < 0;
    switch (array) {
    case Array::Triangles:
        if (before)
            //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2
            //: can't be shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square,
            //: and the paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name
            //: ("gun"), in quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %3: a byte's
            //: position, below zero.
            return QCoreApplication::translate(
                       "Md3", "the triangles of surface %1 \"%2\" lie before the file's first byte, at byte %3")
                .arg(number, name, at);
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name ("gun"), in
        //: quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %3: the byte they begin at;
        //: %n: the bytes the model has (108 or more).
        return QCoreApplication::translate("Md3",
                                           "the model is cut short: the triangles of surface %1 \"%2\" at byte %3 end "
                                           "past the model's %n bytes",
                                           nullptr, bytes)
            .arg(number, name, at);
    case Array::Shaders:
        if (before)
            //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2
            //: can't be shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square,
            //: and the paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name
            //: ("gun"), in quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %3: a byte's
            //: position, below zero.
            return QCoreApplication::translate(
                       "Md3", "the shaders of surface %1 \"%2\" lie before the file's first byte, at byte %3")
                .arg(number, name, at);
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name ("gun"), in
        //: quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %3: the byte they begin at;
        //: %n: the bytes the model has (108 or more).
        return QCoreApplication::translate("Md3",
                                           "the model is cut short: the shaders of surface %1 \"%2\" at byte %3 end "
                                           "past the model's %n bytes",
                                           nullptr, bytes)
            .arg(number, name, at);
    case Array::TexCoords:
        if (before)
            //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2
            //: can't be shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square,
            //: and the paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name
            //: ("gun"), in quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %3: a byte's
            //: position, below zero.
            return QCoreApplication::translate(
                       "Md3",
                       "the texture coordinates of surface %1 \"%2\" lie before the file's first "
                       "byte, at byte %3")
                .arg(number, name, at);
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name ("gun"), in
        //: quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %3: the byte they begin at;
        //: %n: the bytes the model has (108 or more).
        return QCoreApplication::translate("Md3",
                                           "the model is cut short: the texture coordinates of surface %1 \"%2\" at "
                                           "byte %3 end past the model's %n bytes",
                                           nullptr, bytes)
            .arg(number, name, at);
    case Array::Vertices:
        if (before)
            //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2
            //: can't be shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square,
            //: and the paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name
            //: ("gun"), in quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %3: a byte's
            //: position, below zero.
            return QCoreApplication::translate(
                       "Md3", "the vertices of surface %1 \"%2\" lie before the file's first byte, at byte %3")
                .arg(number, name, at);
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name ("gun"), in
        //: quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %3: the byte they begin at;
        //: %n: the bytes the model has (108 or more).
        return QCoreApplication::translate("Md3",
                                           "the model is cut short: the vertices of surface %1 \"%2\" at byte %3 end "
                                           "past the model's %n bytes",
                                           nullptr, bytes)
            .arg(number, name, at);
    }
    return {};
}

// The surface's counts refused unless 0 <= n <= the game's limit, in the engine's order.
void checkSurfaceCounts(const QString& number, const QString& name, int32_t vertices, int32_t triangles,
                        int32_t shaders) {
    if (vertices < 0)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name ("gun"), in
        //: quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %3: the count, below zero.
        throw Refused{QCoreApplication::translate("Md3", "surface %1 \"%2\" has a negative count of vertices (%3)")
                          .arg(number, name, decimal(vertices))};
    if (vertices > kMaxVertices)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name ("gun"), in
        //: quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %n: its vertices (corner
        //: points), more than the game's %3 (4096).
        throw Refused{QCoreApplication::translate("Md3", "surface %1 \"%2\" has %n vertices, more than the game's %3",
                                                  nullptr, vertices)
                          .arg(number, name, decimal(kMaxVertices))};
    if (triangles < 0)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name ("gun"), in
        //: quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %3: the count, below zero.
        throw Refused{QCoreApplication::translate("Md3", "surface %1 \"%2\" has a negative count of triangles (%3)")
                          .arg(number, name, decimal(triangles))};
    if (triangles > kMaxTriangles)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name ("gun"), in
        //: quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %n: its triangles, more than
        //: the game's %3 (8192).
        throw Refused{QCoreApplication::translate("Md3", "surface %1 \"%2\" has %n triangles, more than the game's %3",
                                                  nullptr, triangles)
                          .arg(number, name, decimal(kMaxTriangles))};
    if (shaders < 0)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name ("gun"), in
        //: quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %3: the count, below zero.
        throw Refused{QCoreApplication::translate("Md3", "surface %1 \"%2\" has a negative count of shaders (%3)")
                          .arg(number, name, decimal(shaders))};
    if (shaders > kMaxShaders)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name ("gun"), in
        //: quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %n: its shaders, more than the
        //: game's %3 (256).
        throw Refused{QCoreApplication::translate("Md3", "surface %1 \"%2\" has %n shaders, more than the game's %3",
                                                  nullptr, shaders)
                          .arg(number, name, decimal(kMaxShaders))};
}

// The surface whose header lies at `at`; `index` counts from 1.
Surface readSurface(const ByteReader& kept, const Header& h, int64_t at, int32_t index) {
    using namespace Layout;
    const QString number = decimal(index);
    if (!kept.has(at, kSurfaceSize)) {
        if (at < 0)
            //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2
            //: can't be shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square,
            //: and the paint template's box; they size themselves. %1: the surface's number, from 1; %2: a byte's
            //: position, below zero. Surfaces: the model's parts (MD3 surfaces).
            throw Refused{QCoreApplication::translate(
                              "Md3", "the header of surface %1 lies before the file's first byte, at byte %2")
                              .arg(number, decimal(at))};
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the surface's number, from 1; %2: the byte its header begins
        //: at; %n: the bytes the model has (108 or more). Surfaces: the model's parts (MD3 surfaces).
        throw Refused{QCoreApplication::translate(
                          "Md3",
                          "the model is cut short: the header of surface %1 at byte %2 ends past the model's %n bytes",
                          nullptr, int(kept.size()))
                          .arg(number, decimal(at))};
    }
    Surface surface;
    surface.name = kept.text(at + kSurfaceName, kNameLength);
    const QString name = text(surface.name);
    const int32_t surfaceFrames = kept.i32(at + kSurfaceFrames), shaders = kept.i32(at + kSurfaceShaders),
                  vertices = kept.i32(at + kSurfaceVertices), triangles = kept.i32(at + kSurfaceTriangles);
    checkSurfaceCounts(number, name, vertices, triangles, shaders);
    // The renderer takes a surface's vertices of frame n at n times its vertex count: a surface with
    // other frames than the model's would be read past its data.
    if (surfaceFrames == 1 && h.frames != 1)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name ("gun"), in
        //: quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %3: the model's frames (of its
        //: animation), which every surface must have; this surface has one.
        throw Refused{QCoreApplication::translate("Md3", "surface %1 \"%2\" has 1 frame, the model %3")
                          .arg(number, name, decimal(h.frames))};
    if (surfaceFrames != h.frames)
        //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2 can't be
        //: shown: " (lower case): the main window's tip at the pointer and tool tip of the preview square, and the
        //: paint template's box; they size themselves. %1: the surface's number, from 1; %2: its name ("gun"), in
        //: quotation marks of your language. Surfaces: the model's parts (MD3 surfaces). %n: the surface's frames (of
        //: its animation); %3: the model's, which every surface must have.
        throw Refused{
            QCoreApplication::translate("Md3", "surface %1 \"%2\" has %n frames, the model %3", nullptr, surfaceFrames)
                .arg(number, name, decimal(h.frames))};

    struct Place {
        Array array;
        size_t field;
        int64_t length;
    };
    const Place arrays[] = {
        {Array::Triangles, kSurfaceOfsTriangles, int64_t(triangles) * kTriangleSize},
        {Array::Shaders, kSurfaceOfsShaders, int64_t(shaders) * kShaderSize},
        {Array::TexCoords, kSurfaceOfsSt, int64_t(vertices) * kTexCoordSize},
        {Array::Vertices, kSurfaceOfsXyzNormals, int64_t(vertices) * h.frames * int64_t(kXyzNormalSize)},
    };
    int64_t offset[4];
    for (int i = 0; i < 4; ++i) {
        offset[i] = at + kept.i32(at + arrays[i].field);
        if (const QString why = misplacedInSurface(kept, arrays[i].array, offset[i], arrays[i].length, number, name);
            !why.isEmpty())
            throw Refused{why};
    }
    const int64_t ofsTriangles = offset[0], ofsShaders = offset[1], ofsSt = offset[2], ofsXyz = offset[3];

    for (int32_t i = 0; i < shaders; ++i) surface.shaders.push_back(kept.text(ofsShaders + i * int64_t(kShaderSize), kNameLength));

    surface.indices.reserve(size_t(triangles) * 3);
    for (int32_t t = 0; t < triangles; ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            const int32_t index = kept.i32(ofsTriangles + t * int64_t(kTriangleSize) + corner * 4);
            if (index < 0 || index >= vertices)
                //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2
                //: can't be shown: " (lower case): the main window's tip at the pointer and tool tip of the preview
                //: square, and the paint template's box; they size themselves. %1: the triangle's number, from 1; %2:
                //: the surface's number, from 1; %3: its name ("gun"), in quotation marks of your language; %4: the
                //: vertex index the triangle names, from 0; %5: the surface's vertices (so %4 must be below %5).
                throw Refused{
                    QCoreApplication::translate("Md3", "triangle %1 of surface %2 \"%3\" names vertex %4 of %5")
                        .arg(decimal(t + 1), number, name, decimal(index), decimal(vertices))};
            surface.indices.push_back(uint32_t(index));
        }
    }

    surface.texCoords.reserve(size_t(vertices) * 2);
    surface.positions.reserve(size_t(vertices) * 3);
    surface.normals.reserve(size_t(vertices) * 3);
    for (int32_t v = 0; v < vertices; ++v) {
        for (int k = 0; k < 2; ++k) {
            const float st = kept.f32(ofsSt + v * int64_t(kTexCoordSize) + k * 4);
            if (std::isnan(st))
                //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2
                //: can't be shown: " (lower case): the main window's tip at the pointer and tool tip of the preview
                //: square, and the paint template's box; they size themselves. %1: the surface's number, from 1; %2:
                //: its name ("gun"), in quotation marks of your language. Surfaces: the model's parts (MD3 surfaces).
                //: %3: the vertex's index, from 0. NaN: the floating-point "not a number".
                throw Refused{
                    QCoreApplication::translate(
                        "Md3", "surface %1 \"%2\" has a texture coordinate that is no number (NaN) at vertex %3")
                        .arg(number, name, decimal(v))};
            if (std::isinf(st))
                //: Why the game's railgun model (an MD3 file) can't be shown, continuing "The railgun model (%1) in %2
                //: can't be shown: " (lower case): the main window's tip at the pointer and tool tip of the preview
                //: square, and the paint template's box; they size themselves. %1: the surface's number, from 1; %2:
                //: its name ("gun"), in quotation marks of your language. Surfaces: the model's parts (MD3 surfaces).
                //: %3: the vertex's index, from 0.
                throw Refused{QCoreApplication::translate(
                                  "Md3", "surface %1 \"%2\" has a texture coordinate that is infinite at vertex %3")
                                  .arg(number, name, decimal(v))};
            surface.texCoords.push_back(st);
        }
        const int64_t xyz = ofsXyz + v * int64_t(kXyzNormalSize);
        for (int k = 0; k < 3; ++k) surface.positions.push_back(kept.i16(xyz + k * 2) * kXyzScale);
        // The packed normal is a little-endian short: longitude in its low byte, latitude in its high.
        float normal[3];
        decodeNormal(kept.u8(xyz + 7), kept.u8(xyz + 6), normal);
        surface.normals.insert(surface.normals.end(), normal, normal + 3);
    }
    return surface;
}

}  // namespace

Result<Model> read(const void* data, size_t size) {
    try {
        Model out;
        const ByteReader file(data, size);
        const Header h = readHeader(file, out);
        const ByteReader kept = file.first(size_t(h.ofsEnd));
        readTags(kept, h, out);
        int64_t at = h.ofsSurfaces;
        for (int32_t s = 0; s < h.surfaces; ++s) {
            out.surfaces.push_back(readSurface(kept, h, at, s + 1));
            // The next surface follows where this one says it ends.
            at += kept.i32(at + Layout::kSurfaceOfsEnd);
        }
        return out;
    } catch (const Refused& refused) {
        return failed(refused.why);
    }
}

const Tag* Model::tag(std::string_view name) const {
    for (const Tag& t : tags)
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace Md3
