// The engine's shader arithmetic for a model's surface, as plain functions of a parsed stage
// (ShaderScript::Stage) and a moment: its waveform tables, the entity's light, each vertex's colour and
// alpha, texture coordinates and the tcMod chain, deforms, the alpha test, blending and the GL state of
// a pass (ioquake3's OpenGL 1 renderer: renderergl1/tr_init.c, tr_shade.c, tr_shade_calc.c, tr_light.c,
// tr_backend.c; cgame for the rail colour). Plain C++ with no Qt and no OpenGL.
//
// Two ways in, which give the same numbers:
//  - For a GLSL drawing layer, per frame and stage: stageColors() (where colour and alpha come from,
//    and their constants at that moment) and texCoordTransform() (the tcMod chain as one 2 x 3 matrix
//    plus turbulence terms); shade() and transform() are the per-vertex arithmetic the shaders do.
//  - For a CPU reference, vertex by vertex: vertexColor() (ComputeColors) and texCoord()
//    (ComputeTexCoords), the engine's own steps in its order and its types, bytes truncated as it
//    truncates them.
//
// Coordinates are the entity's own (the model's), as the engine's per-vertex work sees them: the view
// origin and light direction are given in them. Times are the engine's shader time in seconds
// (tess.shaderTime: the frame's time less the entity's shaderTime, 0 for the gun, and the shader's
// timeOffset, 0 unless a server remaps it; it stops at the shader's clampTime).
#pragma once
#include "game/shaderscript.h"

#include <array>
#include <cstdint>

namespace ShaderEval {

using Vec3 = std::array<float, 3>;
using Rgba = std::array<uint8_t, 4>;
using St = std::array<float, 2>;

// ---- The engine's constants -------------------------------------------------------------------------

// tr.identityLight, 1 / 2^overbrightBits. R_SetColorMappings allows overbright bits only with hardware
// gamma and a full screen: in a window (and wherever SDL gives no gamma ramp) it is 1, and
// identityLightByte 255. A full screen with r_overBrightBits' default of 1 gives 0.5 (and 127).
inline constexpr float kIdentityLightWindowed = 1.0f;
inline int identityLightByte(float identityLight) { return int(255 * identityLight); }

// The player's rail colour: cvar color1 defaults to "4" (client/cl_main.c), which CG_ColorFromString
// reads as bits, 4 red, 2 green, 1 blue (anything outside 1..7: white), and CG_NewClientInfo stores as
// c1RGBA (255 * each, alpha 255).
inline constexpr int kDefaultColor1 = 4;
Rgba railColor(int color1);
// The railgun's shaderRGBA (CG_AddPlayerWeapon): c1RGBA, but for 1500 ms after a shot each colour
// grows from black, (c * (255 * ms / 1500)) >> 8, alpha 255. `msSinceShot` < 0: no shot yet.
Rgba railgunShaderRGBA(Rgba c1RGBA, int msSinceShot);

// tr.sunDirection once a map is loaded (RE_LoadWorldMap): (0.45, 0.3, 0.9) normalized. The light of an
// entity where the world has no light grid comes from there.
Vec3 defaultSunDirection();

// RB_CalcSpecularAlpha's light: a fixed point, taken in the entity's own coordinates.
inline constexpr Vec3 kSpecularLightOrigin = {-960, 1980, 96};

// ---- Waveforms (tr_init.c's tables, tr_shade_calc.c's EvalWaveForm) ----------------------------------

inline constexpr int kTableSize = 1024;  // FUNCTABLE_SIZE
// The table of a function: sin (of i * 360 / 1023 degrees: a period of 1023 steps over 1024 entries),
// square (1 then -1), triangle, sawtooth (i / 1024), inverse sawtooth. None and Noise have no table
// (the engine stops the game when asked for one); the sine table is given for them.
const std::array<float, kTableSize>& table(ShaderScript::WaveFunc func);
// The engine's index of x periods: (int64)(x * 1024) & 1023, truncated towards zero (so -0.3 periods is
// entry 717); 0 where x * 1024 is past int64 or NaN, as x86 gives.
int tableIndex(double x);
// EvalWaveForm: base + table[index(phase + time * frequency)] * amplitude, unclamped. For None and
// Noise (which stop the game here) it gives base.
float evalWave(const ShaderScript::Wave& wave, double time);
// R_NoiseGet4f: four-dimensional value noise, -1..1, interpolated between integer lattice points. The
// engine fills its table from rand() after seeding it with the clock, so every run of the game has
// another; this one's table is fixed.
float noise(float x, float y, float z, double t);

// ---- Light (tr_light.c) -------------------------------------------------------------------------------

// What R_SetupEntityLighting leaves for the per-vertex light.
struct EntityLight {
    Vec3 ambient{};     // 0..identityLightByte
    Vec3 directed{};
    Vec3 direction{};   // towards the light, unit (or zero), in the entity's coordinates
    Rgba ambientBytes{0, 0, 0, 255};  // ambientLightInt: each truncated to a byte
};
// R_SetupEntityLighting from a sampled light (the grid's ambient and directed, already times
// r_ambientScale 0.6 and r_directedScale 1, and its world direction; without a grid, or with
// RDF_NOWORLDMODEL, the engine takes 150 * identityLight for both and tr.sunDirection): 32 *
// identityLight more ambient for every model, ambient clamped to identityLightByte, the direction
// normalized and turned into the entity's axes (axis[i] is the entity's i-th axis in the world).
EntityLight entityLight(Vec3 ambient, Vec3 directed, Vec3 worldDirection, const std::array<Vec3, 3>& axis,
                        float identityLight);
// The light where the world has no light grid: entityLight(150, 150, worldDirection) as above.
EntityLight lightWithoutGrid(Vec3 worldDirection, const std::array<Vec3, 3>& axis, float identityLight);

// RB_CalcDiffuseColor for one vertex: the ambient bytes where the normal faces away from the light, else
// min(255, trunc(ambient + (n . l) * directed)) for each colour.
std::array<uint8_t, 3> diffuseColor(const EntityLight& light, Vec3 normal);
// RB_CalcSpecularAlpha for one vertex: the light at kSpecularLightOrigin reflected about the normal, its
// cosine with the way to the viewer to the 4th power, times 255, truncated; 0 facing away. Both
// directions are normalized with the engine's fast inverse square root (Q_rsqrt, one Newton step).
uint8_t specularAlpha(Vec3 normal, Vec3 position, Vec3 viewOrigin);

// Q_rsqrt: 1 / sqrt(x), the bit trick with one Newton step (relative error under 0.2 %).
float rsqrtFast(float x);

// ---- Per vertex, as the engine does it -------------------------------------------------------------

// The moment and the entity: what ComputeColors and ComputeTexCoords read besides the vertex.
struct Frame {
    double time = 0;                             // shader time, seconds
    float identityLight = kIdentityLightWindowed;
    Rgba entity = railColor(kDefaultColor1);     // the entity's shaderRGBA
    St entityTexCoord{0, 0};                     // its shaderTexCoord (tcMod entityTranslate), 0 for a gun
    EntityLight light;
    Vec3 viewOrigin{};                           // the camera, in the entity's coordinates
    Vec3 portalViewOrigin{};                     // alphaGen portal's: the camera in the world's (the engine
                                                 // measures from it to the vertex as the entity holds it)
    float portalRange = 256;                     // the definition's
};

struct Vertex {
    Vec3 position{};
    Vec3 normal{0, 0, 1};  // unit
    St st{0, 0};
    St lightmapSt{0, 0};   // an MD3 has none: the engine reads what an earlier surface left
    Rgba color{255, 255, 255, 255};  // an MD3 has none either (rgbGen vertex on a model reads stale colours)
};

// ComputeColors: the stage's colour and alpha at this vertex, bytes.
Rgba vertexColor(const ShaderScript::Stage& stage, const Frame& frame, const Vertex& vertex);
// The tcGen alone: texture, lightmap, environment (the view reflected about the normal) or vector.
St generateTexCoord(const ShaderScript::Stage& stage, const Frame& frame, const Vertex& vertex);
// ComputeTexCoords: the tcGen, then each tcMod in order on the float coordinates; a None ends the chain.
St texCoord(const ShaderScript::Stage& stage, const Frame& frame, const Vertex& vertex);
// R_BindAnimatedImage: which of the stage's frames is bound at `time` (0 unless animMap gave several).
int animationFrame(const ShaderScript::Stage& stage, double time);

// The deforms of a definition, in order, on one vertex (RB_DeformTessGeometry): wave, move, bulge and
// normals change the position or the normal; autosprite, autosprite2, projectionShadow and text
// rebuild whole quads or shadows, which one vertex can't, and are left alone here.
void deform(const ShaderScript::Definition& definition, double time, Vertex* vertex);

// ---- Per frame, for GLSL --------------------------------------------------------------------------

// Where a stage's colour and alpha come from, and their constants at the frame's moment.
struct StageColors {
    enum class Rgb {
        Constant,         // `constant`: identity, identityLighting, entity, oneMinusEntity, wave, const
        LightingDiffuse,  // diffuseColor() with the frame's light
        Vertex,           // the vertex colour times `vertexScale` (exactVertex 1, vertex identityLight)
        OneMinusVertex,   // (255 - the vertex colour) times `vertexScale`
    };
    enum class Alpha {
        Constant,          // `alphaConstant`
        Vertex,            // the vertex alpha
        OneMinusVertex,
        LightingSpecular,  // specularAlpha() with the frame's view origin
        Portal,            // distance from portalViewOrigin over portalRange, clamped to 0..1
    };
    Rgb rgb = Rgb::Constant;
    std::array<float, 3> constant{1, 1, 1};  // 0..1: the engine's byte / 255
    float vertexScale = 1;
    Alpha alpha = Alpha::Constant;
    float alphaConstant = 1;
};
StageColors stageColors(const ShaderScript::Stage& stage, const Frame& frame);
// What a vertex shader computes from stageColors(): vertexColor() again, by the other way.
Rgba shade(const StageColors& colors, const Frame& frame, const Vertex& vertex);

// The tcMod chain at a moment, composed: st' = matrix * (s, t, 1) + the sum over `turbulence` of
// matrix_k * amplitude_k * (sinTable[index((x + z) / 1024 + now_k)], sinTable[index(y / 1024 + now_k)]),
// with x, y, z the vertex position and matrix_k the chain's linear part after that turb. In GLSL the sine
// table is sin(2 pi i / 1023) at i = index, the truncated 1024ths of a period; taking now_k less its
// whole periods and floor for the truncation is exact wherever the sum is not negative.
struct TexCoordTransform {
    float matrix[2][3] = {{1, 0, 0}, {0, 1, 0}};  // rows: s' = m00 s + m01 t + m02; t' = m10 s + m11 t + m12
    struct Turbulence {
        float matrix[2][2] = {{1, 0}, {0, 1}};
        float amplitude = 0;
        double now = 0;  // phase + time * frequency
    };
    int turbulenceCount = 0;
    Turbulence turbulence[4];
};
TexCoordTransform texCoordTransform(const ShaderScript::Stage& stage, const Frame& frame);
St transform(const TexCoordTransform& transform, St st, Vec3 position);

// ---- Blending and the GL state of a pass (GL_State, GL_Cull) --------------------------------------------

// The alpha test on a fragment's alpha (0..1): GT0 > 0, LT128 < 0.5, GE128 >= 0.5; None passes all.
bool passesAlphaTest(ShaderScript::AlphaFunc func, float alpha);
// glBlendFunc on RGBA in 0..1, clamped to 0..1 as a fixed-point framebuffer keeps it. Both factors
// None: no blending, the source as it is.
std::array<float, 4> blend(ShaderScript::BlendFactor src, ShaderScript::BlendFactor dst, std::array<float, 4> source,
                           std::array<float, 4> destination);

// What GL_State and GL_Cull set for a pass, as GLenum values. The engine's triangles run clockwise seen
// from the side they show, and it culls GL_FRONT for a front-sided shader under glFrontFace(GL_CCW): a
// view whose matrices keep Quake's handedness does the same (a mirroring one swaps them).
struct GlState {
    bool cull = true;
    unsigned cullFace = 0x0404;  // GL_FRONT; GL_BACK (0x0405) for a back-sided shader
    bool polygonOffset = false;
    float offsetFactor = -1, offsetUnits = -2;  // r_offsetFactor, r_offsetUnits
    bool blend = false;
    unsigned src = 1, dst = 0;  // GL_ONE, GL_ZERO
    bool depthWrite = true;
    unsigned depthFunc = 0x0203;  // GL_LEQUAL; GL_EQUAL 0x0202
    bool alphaTest = false;
    unsigned alphaFunc = 0x0207;  // GL_ALWAYS; GL_GREATER 0x0204, GL_LESS 0x0201, GL_GEQUAL 0x0206
    float alphaRef = 0;
    // GL_MODULATE (0x2100) or GL_ADD (0x0104) for the second texture of a multitexture pass.
    unsigned secondTextureEnv = 0x2100;
};
GlState glState(const ShaderScript::Definition& definition, const ShaderScript::Pass& pass);

}  // namespace ShaderEval
