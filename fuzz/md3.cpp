// Fuzz target: the MD3 reader (Md3::read) on any bytes. Besides crashes, leaks, hangs and memory, a
// failure is: a model given with a count past the engine's limits, arrays of other lengths than its
// counts, an index outside its surface, a float that is not finite, a normal far from unit length; a
// refusal without its sentence; a tag's axis that is no number; two reads of the same bytes that differ.
#include "game/md3.h"
#include "fuzzsupport.h"

#include <cmath>

namespace {

bool finite(const std::vector<float>& values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Result<Md3::Model> read = Md3::read(data, size);
    if (!read) {
        if (read.why().isEmpty()) fuzz::fail("a refusal without a reason");
        return 0;
    }
    const Md3::Model& model = *read;
    if (model.frames < 1 || model.frames > Md3::kMaxFrames) fuzz::fail("a model of %d frames", model.frames);
    if (model.surfaces.size() > size_t(Md3::kMaxSurfaces)) fuzz::fail("a model of %zu surfaces", model.surfaces.size());
    if (model.name.size() > 64) fuzz::fail("a name of %zu bytes", model.name.size());
    for (size_t s = 0; s < model.surfaces.size(); ++s) {
        const Md3::Surface& surface = model.surfaces[s];
        const size_t vertices = surface.vertexCount();
        if (vertices > size_t(Md3::kMaxVertices) || surface.triangleCount() > size_t(Md3::kMaxTriangles) ||
            surface.shaders.size() > size_t(Md3::kMaxShaders))
            fuzz::fail("surface %zu past a limit", s);
        if (surface.texCoords.size() != 2 * vertices || surface.positions.size() != 3 * vertices ||
            surface.normals.size() != 3 * vertices || surface.indices.size() % 3 != 0)
            fuzz::fail("surface %zu has arrays of other lengths than its counts", s);
        for (uint32_t index : surface.indices)
            if (index >= vertices) fuzz::fail("surface %zu names vertex %u of %zu", s, index, vertices);
        if (!finite(surface.texCoords) || !finite(surface.positions) || !finite(surface.normals))
            fuzz::fail("surface %zu has a float that is not finite", s);
        for (size_t v = 0; v < vertices; ++v) {
            const float* n = &surface.normals[3 * v];
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            if (std::fabs(length - 1.0f) > 0.004f) fuzz::fail("surface %zu: a normal of length %f", s, double(length));
        }
        if (surface.name.size() > 64) fuzz::fail("surface %zu has a name of %zu bytes", s, surface.name.size());
    }
    for (const Md3::Tag& tag : model.tags)
        for (float f : tag.axis)
            if (!std::isfinite(f)) fuzz::fail("a tag's axis that is no number");
    const Result<Md3::Model> again = Md3::read(data, size);
    if (!again || again->surfaces.size() != model.surfaces.size() || again->tags.size() != model.tags.size() ||
        (!again->surfaces.empty() && again->surfaces.back().positions != model.surfaces.back().positions))
        fuzz::fail("a second read of the same bytes differs");
    return 0;
}
