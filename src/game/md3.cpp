// Md3: a model read in one pass over its bytes, every count checked against the engine's limits and
// every array against the bytes the engine keeps of the file, before anything is copied out.
#include "game/md3.h"

#include "game/bytereader.h"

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

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// How a file begins, for a refusal: its first four bytes as text when they are printable, else in hex.
std::string beginning(const unsigned char* data, size_t size) {
    const size_t n = size < 4 ? size : 4;
    if (n == 0) return "nothing: the file is empty";
    bool printable = true;
    for (size_t i = 0; i < n; ++i) printable = printable && data[i] >= 0x20 && data[i] < 0x7F;
    if (printable) return quoted(std::string(reinterpret_cast<const char*>(data), n));
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (size_t i = 0; i < n; ++i) {
        if (i) hex += ' ';
        hex += digits[data[i] >> 4];
        hex += digits[data[i] & 15];
    }
    return "the bytes " + hex;
}

std::string count(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A count from the file refused unless 0 <= n <= limit: why, or empty.
std::string pastLimit(const std::string& who, int32_t n, int limit, const char* one, const char* many) {
    if (n < 0) return who + " has a negative count of " + many + " (" + std::to_string(n) + ")";
    if (n > limit) return who + " has " + count(n, one, many) + ", more than the game's " + std::to_string(limit);
    return {};
}

// A refusal, in the reader's words.
struct Refused {
    std::string why;
};

// The header's counts and offsets, checked against the limits and against the bytes the engine keeps.
struct Header {
    int32_t frames = 0, tags = 0, surfaces = 0;
    int64_t ofsFrames = 0, ofsTags = 0, ofsSurfaces = 0, ofsEnd = 0;
};

// Why `length` bytes at `offset`, holding `what`, are not all among the model's `kept` bytes; empty
// when they are. `many`: `what` takes a verb in the plural.
std::string misplaced(const ByteReader& kept, const std::string& what, bool many, int64_t offset, int64_t length) {
    if (kept.has(offset, length)) return {};
    if (offset < 0)
        return what + (many ? " lie" : " lies") + " before the file's first byte, at byte " + std::to_string(offset);
    return "the model is cut short: " + what + " at byte " + std::to_string(offset) + (many ? " end" : " ends") +
           " past the model's " + std::to_string(kept.size()) + " bytes";
}

Header readHeader(const ByteReader& file, Model& out) {
    using namespace Layout;
    if (file.size() < sizeof kIdent || std::memcmp(file.at(0), kIdent, sizeof kIdent) != 0)
        throw Refused{"the file is no MD3 model (it begins with " + beginning(file.at(0), file.size()) + ")"};
    if (!file.has(0, kHeaderSize))
        throw Refused{"the model is cut short: its header needs " + std::to_string(kHeaderSize) +
                      " bytes, the file has " + std::to_string(file.size())};
    const int32_t version = file.i32(kHeaderVersion);
    if (version != kVersion)
        throw Refused{"the model is version " + std::to_string(version) + ", not " + std::to_string(kVersion)};

    out.name = file.text(kHeaderName, kNameLength);
    Header h;
    h.frames = file.i32(kHeaderFrames);
    h.tags = file.i32(kHeaderTags);
    h.surfaces = file.i32(kHeaderSurfaces);
    h.ofsFrames = file.i32(kHeaderOfsFrames);
    h.ofsTags = file.i32(kHeaderOfsTags);
    h.ofsSurfaces = file.i32(kHeaderOfsSurfaces);
    h.ofsEnd = file.i32(kHeaderOfsEnd);
    if (h.frames == 0) throw Refused{"the model has no frames"};
    for (const std::string& why : {pastLimit("the model", h.frames, kMaxFrames, "frame", "frames"),
                                   pastLimit("the model", h.surfaces, kMaxSurfaces, "surface", "surfaces"),
                                   pastLimit("the model", h.tags, kMaxTags, "tag", "tags")})
        if (!why.empty()) throw Refused{why};

    // The engine keeps the first ofsEnd bytes of the file and reads everything from them.
    if (h.ofsEnd < int64_t(kHeaderSize) || uint64_t(h.ofsEnd) > file.size())
        throw Refused{h.ofsEnd < int64_t(kHeaderSize)
                          ? "the model's header says it ends at byte " + std::to_string(h.ofsEnd) +
                                ", inside the header itself"
                          : "the model is cut short: its header says it ends at byte " + std::to_string(h.ofsEnd) +
                                ", the file has " + std::to_string(file.size())};
    const ByteReader kept = file.first(size_t(h.ofsEnd));
    for (const std::string& why : {misplaced(kept, "its frames", true, h.ofsFrames, int64_t(h.frames) * kFrameSize),
                                   misplaced(kept, "its tags", true, h.ofsTags, int64_t(h.tags) * h.frames * kTagSize)})
        if (!why.empty()) throw Refused{why};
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
            if (!std::isfinite(f)) throw Refused{"the tag \"" + tag.name + "\" lies at a place that is no number"};
        for (float f : tag.axis)
            if (!std::isfinite(f)) throw Refused{"the tag \"" + tag.name + "\" has an axis that is no number"};
        out.tags.push_back(std::move(tag));
    }
}

// The surface whose header lies at `at`; `number` counts from 1.
Surface readSurface(const ByteReader& kept, const Header& h, int64_t at, int32_t number) {
    using namespace Layout;
    const std::string which = "surface " + std::to_string(number);
    if (const std::string why = misplaced(kept, "the header of " + which, false, at, kSurfaceSize); !why.empty())
        throw Refused{why};
    Surface surface;
    surface.name = kept.text(at + kSurfaceName, kNameLength);
    const std::string named = which + " " + quoted(surface.name);
    const int32_t surfaceFrames = kept.i32(at + kSurfaceFrames), shaders = kept.i32(at + kSurfaceShaders),
                  vertices = kept.i32(at + kSurfaceVertices), triangles = kept.i32(at + kSurfaceTriangles);
    for (const std::string& why : {pastLimit(named, vertices, kMaxVertices, "vertex", "vertices"),
                                   pastLimit(named, triangles, kMaxTriangles, "triangle", "triangles"),
                                   pastLimit(named, shaders, kMaxShaders, "shader", "shaders")})
        if (!why.empty()) throw Refused{why};
    // The renderer takes a surface's vertices of frame n at n times its vertex count: a surface with
    // other frames than the model's would be read past its data.
    if (surfaceFrames != h.frames)
        throw Refused{named + " has " + count(surfaceFrames, "frame", "frames") + ", the model " +
                      std::to_string(h.frames)};

    struct Array {
        const char* what;
        size_t field;
        int64_t length;
    };
    const Array arrays[] = {
        {"triangles", kSurfaceOfsTriangles, int64_t(triangles) * kTriangleSize},
        {"shaders", kSurfaceOfsShaders, int64_t(shaders) * kShaderSize},
        {"texture coordinates", kSurfaceOfsSt, int64_t(vertices) * kTexCoordSize},
        {"vertices", kSurfaceOfsXyzNormals, int64_t(vertices) * h.frames * int64_t(kXyzNormalSize)},
    };
    int64_t offset[4];
    for (int i = 0; i < 4; ++i) {
        offset[i] = at + kept.i32(at + arrays[i].field);
        if (const std::string why =
                misplaced(kept, std::string("the ") + arrays[i].what + " of " + named, true, offset[i], arrays[i].length);
            !why.empty())
            throw Refused{why};
    }
    const int64_t ofsTriangles = offset[0], ofsShaders = offset[1], ofsSt = offset[2], ofsXyz = offset[3];

    for (int32_t i = 0; i < shaders; ++i) surface.shaders.push_back(kept.text(ofsShaders + i * int64_t(kShaderSize), kNameLength));

    surface.indices.reserve(size_t(triangles) * 3);
    for (int32_t t = 0; t < triangles; ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            const int32_t index = kept.i32(ofsTriangles + t * int64_t(kTriangleSize) + corner * 4);
            if (index < 0 || index >= vertices)
                throw Refused{"triangle " + std::to_string(t + 1) + " of " + named + " names vertex " +
                              std::to_string(index) + " of " + std::to_string(vertices)};
            surface.indices.push_back(uint32_t(index));
        }
    }

    surface.texCoords.reserve(size_t(vertices) * 2);
    surface.positions.reserve(size_t(vertices) * 3);
    surface.normals.reserve(size_t(vertices) * 3);
    for (int32_t v = 0; v < vertices; ++v) {
        for (int k = 0; k < 2; ++k) {
            const float st = kept.f32(ofsSt + v * int64_t(kTexCoordSize) + k * 4);
            if (!std::isfinite(st))
                throw Refused{named + " has a texture coordinate that is " +
                              (std::isnan(st) ? "no number (NaN)" : "infinite") + " at vertex " + std::to_string(v)};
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
        return failed(QString::fromStdString(refused.why));
    }
}

const Tag* Model::tag(std::string_view name) const {
    for (const Tag& t : tags)
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace Md3
