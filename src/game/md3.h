// The game's MD3 models (ident IDP3, version 15, little-endian), read from a file's bytes as the
// engine loads them: its surfaces with their shader names, triangles, texture coordinates, and the
// first frame's vertices and normals, and the first frame's tags. C++ with Qt Core for its
// refusals' words; a fuzz target calls it on any bytes. Every count and offset is outside input:
// checked against the file and the engine's limits, once, here: what this gives needs no check more.
#pragma once
#include "platform/system/result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Md3 {

// The engine's limits (qfiles.h, MD3_MAX_*): a model past any of them is refused. ioquake3's renderer
// refuses a surface sooner, from 1000 vertices or 2000 triangles on (SHADER_MAX_VERTEXES and
// SHADER_MAX_INDEXES in R_LoadMD3); models that big are still read here, as other MD3 tools read them.
inline constexpr int kMaxSurfaces = 32;
inline constexpr int kMaxVertices = 4096;   // a surface
inline constexpr int kMaxTriangles = 8192;  // a surface
inline constexpr int kMaxFrames = 1024;
inline constexpr int kMaxShaders = 256;  // a surface
inline constexpr int kMaxTags = 16;

struct Surface {
    std::string name;                  // as the file gives it, up to its first NUL
    std::vector<std::string> shaders;  // the shader names, in the file's order; the engine draws the first
    std::vector<float> positions;      // the first frame: x, y, z per vertex, in game units
    std::vector<float> normals;        // the first frame: x, y, z per vertex, decoded from the packed
                                       // angles as the engine decodes them (unit length within 0.4 %)
    std::vector<float> texCoords;      // s, t per vertex, as stored (t grows downwards in the texture)
    std::vector<uint32_t> indices;     // three per triangle, each below the vertex count
    size_t vertexCount() const { return texCoords.size() / 2; }
    size_t triangleCount() const { return indices.size() / 3; }
};

// A point the engine attaches another model at (tag_weapon, tag_barrel, tag_flash), in the first frame.
struct Tag {
    std::string name;
    float origin[3] = {0, 0, 0};
    float axis[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // three rows: forward, left, up
};

struct Model {
    std::string name;  // the name in the header
    int frames = 0;
    std::vector<Surface> surfaces;
    std::vector<Tag> tags;  // the first frame's
    const Tag* tag(std::string_view name) const;  // null when the model has none of that name
};

// The model in `data`, or why it is refused, in a phrase of the player's language naming what is wrong
// ("the model is cut short: the triangles of surface 2 "barrel" at byte 900 end past the model's 800
// bytes"; surfaces and triangles are counted from 1, vertices named by their index).
// Refused besides: another ident or version, no frames, a count past a limit or below zero, a surface
// with other frames than the model, a vertex index outside its surface, a texture coordinate that is
// NaN or infinite. The engine reads the model from the first bytes its header's end offset names:
// nothing past them is read, and a header naming more bytes than the file has is refused. A tag whose
// place or axis is no number is refused too.
Result<Model> read(const void* data, size_t size);

}  // namespace Md3
