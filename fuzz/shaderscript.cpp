// Fuzz target: the shader-script reader on any bytes, as one file parsed (ShaderScript::parse) and as
// the same file, and then the same bytes split into two files, looked up (ShaderScript::Library).
// Besides crashes, leaks, hangs and memory, a failure is: a definition with a map and a problem, a map
// that is not among its images, a token past the engine's 1023 bytes; a refused file with definitions,
// or a refusal the lookup does not report; a lookup that gives another definition than the parse of
// the same file; past the engine's limits (8 stages, 8 frames, 4 tcMods, 3 deforms) or its warnings'
// bound; passes that are not the stages drawn, in order; and the formulas of ShaderEval giving other
// colours by their GLSL way than by the engine's, or coordinates that are not finite where the chain's
// numbers are.
#include "game/shadereval.h"
#include "game/shaderscript.h"
#include "fuzzsupport.h"

#include <algorithm>
#include <cmath>

namespace {

// The names a lookup can find as themselves: no extension after the last '/', at most 63 bytes.
bool findable(const std::string& name) {
    const size_t dot = name.rfind('.'), slash = name.rfind('/');
    return name.size() < 64 && (dot == std::string::npos || (slash != std::string::npos && slash > dot));
}


// The parsed stages within the engine's limits, their passes those the engine draws, and both ways of
// the formulas agreeing at a few vertices and moments.
void checkStages(const ShaderScript::Definition& d) {
    using namespace ShaderScript;
    if (!d.problem.empty() && (!d.stages.empty() || !d.passes.empty())) fuzz::fail("a broken definition with stages");
    if (d.stages.size() > 8 || d.deforms.size() > 3 || d.warnings.size() > 33)
        fuzz::fail("past the engine's limits: %zu stages, %zu deforms, %zu warnings", d.stages.size(), d.deforms.size(),
                   d.warnings.size());
    if (d.drawnStages < 0 || size_t(d.drawnStages) > d.stages.size()) fuzz::fail("more stages drawn than parsed");
    int next = 0;
    for (const Pass& p : d.passes) {
        if (p.stage != next || p.textures[0] < 0 || p.textures[0] >= d.drawnStages || p.textures[1] >= d.drawnStages)
            fuzz::fail("a pass out of its order or past the stages drawn");
        next += p.textures[1] >= 0 ? 2 : 1;
    }
    if (next != d.drawnStages) fuzz::fail("passes that do not cover the stages drawn");
    ShaderEval::Frame frame;
    frame.light = ShaderEval::lightWithoutGrid(ShaderEval::defaultSunDirection(), {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 1);
    frame.viewOrigin = {40, -20, 10};
    for (const Stage& s : d.stages) {
        if (s.frames.empty() || s.frames.size() > 8 || s.texMods.size() > 4) fuzz::fail("a stage past its limits");
        for (double t : {0.0, 1.25, 1000.5}) {
            frame.time = t;
            const ShaderEval::StageColors colors = ShaderEval::stageColors(s, frame);
            const ShaderEval::TexCoordTransform chain = ShaderEval::texCoordTransform(s, frame);
            for (const ShaderEval::Vec3 n : {ShaderEval::Vec3{0, 0, 1}, ShaderEval::Vec3{0.6f, 0, -0.8f}}) {
                ShaderEval::Vertex v;
                v.normal = n;
                v.position = {3, -7, 12};
                v.st = {0.25f, 0.75f};
                v.color = {10, 200, 30, 77};
                if (ShaderEval::shade(colors, frame, v) != ShaderEval::vertexColor(s, frame, v))
                    fuzz::fail("a stage's colour differs between its GLSL way and the engine's");
                const ShaderEval::St a = ShaderEval::texCoord(s, frame, v);
                const ShaderEval::St b = ShaderEval::transform(chain, ShaderEval::generateTexCoord(s, frame, v), v.position);
                for (size_t i = 0; i < 2; ++i)
                    if (std::isfinite(a[i]) && std::isfinite(b[i]) &&
                        std::fabs(a[i] - b[i]) > 1e-3f * std::max(1.0f, std::fabs(a[i])))
                        fuzz::fail("a stage's coordinates differ between the composed chain and the engine's steps");
            }
            ShaderEval::animationFrame(s, t);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error = "sentinel";
    const std::vector<ShaderScript::Definition> definitions = ShaderScript::parse(text, &error);
    if (!error.empty() && !definitions.empty()) fuzz::fail("a refused file gave %zu definitions", definitions.size());
    for (const ShaderScript::Definition& d : definitions) {
        if (d.name.empty() || d.name.size() > 1023 || d.map.size() > 1023)
            fuzz::fail("a token past 1023 bytes, or none");
        if (!d.problem.empty() && (!d.map.empty() || !d.images.empty())) fuzz::fail("a broken definition with images");
        if (!d.map.empty() && std::find(d.images.begin(), d.images.end(), d.map) == d.images.end())
            fuzz::fail("a map that is not among its definition's images");
        checkStages(d);
    }

    const ShaderScript::Library library({{"scripts/fuzz.shader", text}});
    if (library.ignored().empty() != error.empty())
        fuzz::fail("the lookup and the parse disagree on ignoring the file");
    for (const ShaderScript::Definition& d : definitions) {
        if (!findable(d.name)) continue;
        const ShaderScript::Definition* found = library.find(d.name);
        if (!found) fuzz::fail("a parsed definition is not found");
        if (found->name != d.name || found->map != d.map || found->problem != d.problem || found->images != d.images)
            fuzz::fail("the lookup gives another definition than the parse");
    }

    const size_t half = size / 2;
    const ShaderScript::Library two(
        {{"scripts/a.shader", text.substr(0, half)}, {"scripts/b.shader", text.substr(half)}});
    for (const ShaderScript::Definition& d : definitions) two.find(d.name);
    return 0;
}
