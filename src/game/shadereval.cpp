// ShaderEval: the engine's tables, light, colours, texture coordinates and GL state, written from what
// renderergl1 does, in its order and with its types where they decide the bytes.
#include "game/shadereval.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ShaderEval {

using namespace ShaderScript;

namespace {

// The mask wraps an index into the table only because kTableSize is a power of two. It also wraps
// negatives: -1 & 1023 is 1023.
constexpr int kMask = kTableSize - 1;

// One period of each waveform, filled once and then only read through tables(). A wave is
// evaluated by turning its position into an index, with no interpolation between entries.
struct Tables {
    std::array<float, kTableSize> sin, square, triangle, sawtooth, inverseSawtooth;
    Tables() {
        // R_Init: i * 360 / 1023 degrees, in float, then DEG2RAD and sin in double.
        for (int i = 0; i < kTableSize; ++i) {
            // Dividing by 1023 puts the last entry at a full 360 degrees, so entry 256 stands at
            // about 90.09 degrees rather than 90. Dividing by 1024 would shift the values.
            const float degrees = float(i) * 360.0f / float(kTableSize - 1);
            sin[size_t(i)] = float(std::sin(double(degrees) * M_PI / 180.0f));
            square[size_t(i)] = i < kTableSize / 2 ? 1.0f : -1.0f;
            // Runs from 0 to 1023/1024 without reaching 1. The inverse therefore starts at 1 and
            // ends at 1/1024, not 0.
            sawtooth[size_t(i)] = float(i) / kTableSize;
            inverseSawtooth[size_t(i)] = 1.0f - sawtooth[size_t(i)];
        }
        // Ascending order matters: the second quarter reads the first, and the second half negates
        // the first half. Entry 128 is 0.5, 256 is 1 - 0 = 1, 384 is 1 - 0.5 = 0.5, and 768 is -1.
        for (int i = 0; i < kTableSize; ++i) {
            if (i < kTableSize / 4)
                triangle[size_t(i)] = float(i) / (kTableSize / 4);
            else if (i < kTableSize / 2)
                triangle[size_t(i)] = 1.0f - triangle[size_t(i - kTableSize / 4)];
            else
                triangle[size_t(i)] = -triangle[size_t(i - kTableSize / 2)];
        }
    }
};

// The static is built on the first call, and the language makes that first build happen once even
// when several threads arrive together.
const Tables& tables() {
    static const Tables t;
    return t;
}

// x86's conversions past their range (cvttsd2si, cvttss2si): the "integer indefinite" value.
int64_t toInt64(double x) { return x > -9.2233720368547758e18 && x < 9.2233720368547758e18 ? int64_t(x) : INT64_MIN; }
// The open bounds let through every value whose truncation fits, such as 2147483647.9. NaN fails
// both comparisons and gives INT32_MIN, as 3e9 does.
int32_t toInt32(double x) { return x > -2147483649.0 && x < 2147483648.0 ? int32_t(x) : INT32_MIN; }
// Keeps the low byte and does not clamp: 300.7 becomes 44 and -1 becomes 255. Callers that need
// saturation must limit the value first.
uint8_t toByte(double x) { return uint8_t(uint32_t(toInt32(x)) & 0xffu); }

float dot(Vec3 a, Vec3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 minus(Vec3 a, Vec3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// VectorNormalizeFast.
Vec3 normalizedFast(Vec3 v) {
    // The estimate is finite even for a zero vector, so that vector comes out as zero. Other
    // results are only nearly of length 1, because rsqrtFast is approximate.
    const float scale = rsqrtFast(dot(v, v));
    return {v[0] * scale, v[1] * scale, v[2] * scale};
}

// VectorNormalize: a zero vector stays zero.
Vec3 normalized(Vec3 v) {
    const float length = std::sqrt(dot(v, v));
    // Without this return the inverse would be infinite, and infinity times zero would fill the
    // result with NaN.
    if (length == 0) return v;
    const float inverse = 1.0f / length;
    return {v[0] * inverse, v[1] * inverse, v[2] * inverse};
}

// The wave's value for a table function at `x` periods: WAVEVALUE.
float waveValue(const Wave& w, double periods) {
    // Whole periods drop out in tableIndex, so only the fraction counts. Base 0.5, amplitude 0.5
    // and a sine at 0.25 periods read entry 256, giving about 1.
    return w.base + table(w.func)[size_t(tableIndex(periods))] * w.amplitude;
}

// A fixed noise table and permutation, in place of the engine's run-by-run rand() ones.
struct Noise {
    float values[256];
    int perm[256];
    Noise() {
        // The fixed seed makes the noise the same in each run, so a picture drawn twice at one
        // time matches.
        uint32_t state = 1001;
        auto next = [&state] {
            state = state * 1103515245u + 12345u;
            return (state >> 16) & 0x7fffu;
        };
        // Both arrays draw alternately from one sequence. Filling them in two separate loops would
        // give different tables.
        for (int i = 0; i < 256; ++i) {
            // Maps a 15-bit draw, 0 to 32767, onto -1 to 1.
            values[i] = float(next()) / 32767.0f * 2.0f - 1.0f;
            // Truncation gives 0 to 255, with 255 only for the largest draw. Entries may repeat,
            // which is enough for hashing and keeps each one a valid index into values.
            perm[i] = int(float(next()) / 32767.0f * 255);
        }
    }
    // The mask folds negative and large lattice coordinates into the table, so the noise repeats
    // every 256 cells along an axis.
    int val(int a) const { return perm[a & 255]; }
    // Each coordinate is added to the hash of the next one before it is hashed again, t innermost.
    // The nesting order decides which value a lattice point gets.
    float at(int x, int y, int z, int t) const { return values[val(x + val(y + val(z + val(t))))]; }
};

float lerp(float a, float b, float f) { return a + (b - a) * f; }

// An affine map of texture coordinates, st' = A st + b, as the engine's RB_Calc*TexCoords apply them.
struct Affine {
    // Starting from the identity lets each case of affineOf set just the terms its tcMod changes.
    float a[2][2] = {{1, 0}, {0, 1}};  // rows
    float b[2] = {0, 0};
};

// texModInfo_t's matrix as RB_CalcTransformTexCoords reads it.
Affine fromTransform(const float m[2][2], const float t[2]) {
    // The indices swap on purpose: the source matrix holds the factors of s in its first row,
    // while Affine keeps one row per output. So s' = s * m[0][0] + t * m[1][0] + t[0].
    Affine f;
    f.a[0][0] = m[0][0];
    f.a[0][1] = m[1][0];
    f.a[1][0] = m[0][1];
    f.a[1][1] = m[1][1];
    f.b[0] = t[0];
    f.b[1] = t[1];
    return f;
}

St applyAffine(const Affine& f, St st) {
    return {st[0] * f.a[0][0] + st[1] * f.a[0][1] + f.b[0], st[0] * f.a[1][0] + st[1] * f.a[1][1] + f.b[1]};
}

// The affine part of one tcMod at a moment; false for turb (and None, which ends the chain).
bool affineOf(const TexMod& m, const Frame& frame, Affine* out) {
    // The caller's Affine is written only on success; when the function returns false, *out keeps
    // what it held.
    Affine f;
    switch (m.kind) {
        case TexMod::Kind::None:
        case TexMod::Kind::Turbulent:
            return false;
        case TexMod::Kind::Scroll:
        case TexMod::Kind::EntityTranslate: {
            // RB_CalcScrollTexCoords: speed * time in double, less its whole part.
            const float* speed = m.kind == TexMod::Kind::Scroll ? m.scroll : frame.entityTexCoord.data();
            // Taking off the floor in double keeps the fraction exact enough at large times,
            // before the narrowing to float. A speed of -0.25 after one second gives -0.25 - (-1)
            // = 0.75, not a negative offset.
            const double s = double(speed[0]) * frame.time, t = double(speed[1]) * frame.time;
            f.b[0] = float(s - std::floor(s));
            f.b[1] = float(t - std::floor(t));
            break;
        }
        case TexMod::Kind::Scale:
            f.a[0][0] = m.scale[0];
            f.a[1][1] = m.scale[1];
            break;
        case TexMod::Kind::Stretch: {
            // RB_CalcStretchTexCoords: about the middle, by 1 / the wave.
            const float p = 1.0f / evalWave(m.wave, frame.time);
            const float mat[2][2] = {{p, 0}, {0, p}};
            // This offset holds the point (0.5, 0.5) still. With p = 2 it is -0.5, and 0.5 * 2 -
            // 0.5 = 0.5.
            const float t[2] = {0.5f - 0.5f * p, 0.5f - 0.5f * p};
            f = fromTransform(mat, t);
            break;
        }
        case TexMod::Kind::Transform:
            f = fromTransform(m.matrix, m.translate);
            break;
        case TexMod::Kind::Rotate: {
            // RB_CalcRotateTexCoords: the sine table at the truncated 1024ths of a turn, about the middle.
            const double degrees = -double(m.rotateSpeed) * frame.time;
            // Conversion truncates toward zero, then the mask wraps. At 100 degrees a second after
            // one second, -284.4 becomes -284, and -284 & 1023 is entry 740.
            const int64_t index = toInt64(degrees * double(kTableSize / 360.0f));
            const float sinValue = tables().sin[size_t(index & kMask)];
            // The cosine is the sine a quarter turn further on, 256 entries. The sum is masked
            // again because it can pass the end of the table.
            const float cosValue = tables().sin[size_t((index + kTableSize / 4) & kMask)];
            // fromTransform transposes this, giving s' = s * cos - t * sin + t[0]. The signs in
            // the offset below belong to that layout: together they leave (0.5, 0.5) where it is.
            const float mat[2][2] = {{cosValue, sinValue}, {-sinValue, cosValue}};
            const float t[2] = {float(0.5 - 0.5 * cosValue + 0.5 * sinValue),
                                float(0.5 - 0.5 * sinValue - 0.5 * cosValue)};
            f = fromTransform(mat, t);
            break;
        }
    }
    *out = f;
    return true;
}

// RB_CalcTurbulentTexCoords' offset at a position.
St turbulenceOffset(float amplitude, double now, Vec3 p) {
    // The offset depends on the vertex position and not on its texture coordinates. 1/128 * 0.125
    // is one period per 1024 units, so x + z = 256 with now = 0 reads entry 256 and shifts s by
    // about the amplitude.
    const float* sine = tables().sin.data();
    return {sine[tableIndex(double(p[0] + p[2]) * 1.0 / 128 * 0.125 + now)] * amplitude,
            sine[tableIndex(double(p[1]) * 1.0 / 128 * 0.125 + now)] * amplitude};
}

}  // namespace

// ---- Constants --------------------------------------------------------------------------------------

Rgba railColor(int color1) {
    // Outside 1 to 7 the colour is white, and so is 7 itself. Inside, bit 4 is red, bit 2 green
    // and bit 1 blue: 5 gives red and blue, magenta.
    if (color1 < 1 || color1 > 7) return {255, 255, 255, 255};
    return {uint8_t(color1 & 4 ? 255 : 0), uint8_t(color1 & 2 ? 255 : 0), uint8_t(color1 & 1 ? 255 : 0), 255};
}

// Fades the colour up from black over 1500 ms after a shot; outside that span c1 is returned
// unchanged, its alpha included.
Rgba railgunShaderRGBA(Rgba c1, int msSinceShot) {
    if (msSinceShot < 0 || msSinceShot >= 1500) return c1;
    // Integer steps decide the bytes. At 750 ms the scale is 127, and a channel of 255 becomes 255
    // * 127 >> 8 = 126. The range check above also keeps this product small.
    const int scale = 255 * msSinceShot / 1500;
    return {uint8_t((c1[0] * scale) >> 8), uint8_t((c1[1] * scale) >> 8), uint8_t((c1[2] * scale) >> 8), 255};
}

Vec3 defaultSunDirection() { return normalized({0.45f, 0.3f, 0.9f}); }

// ---- Waveforms --------------------------------------------------------------------------------------

const std::array<float, kTableSize>& table(WaveFunc func) {
    const Tables& t = tables();
    switch (func) {
        case WaveFunc::Square: return t.square;
        case WaveFunc::Triangle: return t.triangle;
        case WaveFunc::Sawtooth: return t.sawtooth;
        case WaveFunc::InverseSawtooth: return t.inverseSawtooth;
        // None and Noise land here too. evalWave returns before asking for a table for those two,
        // but deform's travelling wave calls waveValue directly.
        default: return t.sin;
    }
}

// Takes periods, not radians: 1.25 becomes 1280, masked to 256, and -0.25 becomes -256, masked to
// 768. A value beyond the 64-bit range reads entry 0.
int tableIndex(double x) { return int(toInt64(x * kTableSize) & kMask); }

float evalWave(const Wave& wave, double time) {
    // Noise gives just its base here. A caller that wants the noise itself has to call noise(), as
    // generatedRgb does.
    if (wave.func == WaveFunc::None || wave.func == WaveFunc::Noise) return wave.base;
    return waveValue(wave, double(wave.phase) + time * double(wave.frequency));
}

// Interpolates between the 16 lattice points around (x, y, z, t): eight corners in space at each
// of two whole times, then between the two times. At whole coordinates the result is that lattice
// point's own value.
float noise(float x, float y, float z, double t) {
    static const Noise n;
    // Floor rather than truncation keeps the fractions below within 0 to 1 for negative input:
    // -0.25 lies in cell -1 with fraction 0.75.
    const int ix = int(std::floor(x)), iy = int(std::floor(y)), iz = int(std::floor(z)), it = int(std::floor(t));
    const float fx = x - float(ix), fy = y - float(iy), fz = z - float(iz), ft = float(t - it);
    float value[2];
    for (int i = 0; i < 2; ++i) {
        const float front = lerp(lerp(n.at(ix, iy, iz, it + i), n.at(ix + 1, iy, iz, it + i), fx),
                                 lerp(n.at(ix, iy + 1, iz, it + i), n.at(ix + 1, iy + 1, iz, it + i), fx), fy);
        const float back = lerp(lerp(n.at(ix, iy, iz + 1, it + i), n.at(ix + 1, iy, iz + 1, it + i), fx),
                                lerp(n.at(ix, iy + 1, iz + 1, it + i), n.at(ix + 1, iy + 1, iz + 1, it + i), fx), fy);
        value[i] = lerp(front, back, fz);
    }
    return lerp(value[0], value[1], ft);
}

// ---- Light ------------------------------------------------------------------------------------------

EntityLight entityLight(Vec3 ambient, Vec3 directed, Vec3 worldDirection, const std::array<Vec3, 3>& axis,
                        float identityLight) {
    EntityLight light;
    // The ceiling for ambient light depends on identityLight, so the clamp below follows the
    // overbright setting.
    const float byte = float(identityLightByte(identityLight));
    for (size_t i = 0; i < 3; ++i) {
        // Each model gets some light of its own even where the ambient is zero. With identityLight
        // 1, an ambient of 150 becomes 182, if the ceiling allows it.
        light.ambient[i] = std::min(ambient[i] + identityLight * 32, byte);
        light.directed[i] = directed[i];
        light.ambientBytes[i] = toByte(light.ambient[i]);
    }
    // The direction times the directed light's length, normalized again: only its way counts.
    const float length = std::sqrt(dot(directed, directed));
    const Vec3 scaled = normalized({worldDirection[0] * length, worldDirection[1] * length, worldDirection[2] * length});
    // Projects the world direction onto the entity's axes, so that diffuseColor can dot it with
    // normals given in the model's own space.
    for (size_t i = 0; i < 3; ++i) light.direction[i] = dot(scaled, axis[i]);
    return light;
}

// Stands in where no light grid supplies values: ambient and directed are equal, and both scale
// with identityLight. The direction may come in at any length.
EntityLight lightWithoutGrid(Vec3 worldDirection, const std::array<Vec3, 3>& axis, float identityLight) {
    const float level = identityLight * 150;
    return entityLight({level, level, level}, {level, level, level}, normalized(worldDirection), axis, identityLight);
}

std::array<uint8_t, 3> diffuseColor(const EntityLight& light, Vec3 normal) {
    const float incoming = dot(normal, light.direction);
    // A vertex facing away gets the ambient alone, from bytes worked out once in entityLight.
    if (incoming <= 0) return {light.ambientBytes[0], light.ambientBytes[1], light.ambientBytes[2]};
    std::array<uint8_t, 3> out{};
    // The sum is truncated, then capped, since the byte cast alone would wrap. Ambient 182,
    // directed 150 and incoming 0.4 give 242; with incoming 0.5 the sum is 257 and becomes 255.
    for (size_t i = 0; i < 3; ++i)
        out[i] = uint8_t(std::min<int32_t>(toInt32(light.ambient[i] + incoming * light.directed[i]), 255));
    return out;
}

// Approximates 1 / sqrt(x) from the float's bit pattern. The copies through memcpy read those bits
// without breaking the aliasing rules.
float rsqrtFast(float x) {
    uint32_t i;
    std::memcpy(&i, &x, sizeof i);
    // Halving the bits halves the exponent, and the subtraction negates it, which gives a rough
    // first guess.
    i = 0x5f3759dfu - (i >> 1);
    float y;
    std::memcpy(&y, &i, sizeof y);
    // One Newton step refines the guess: for 4 the result is about 0.4992 instead of 0.5. A second
    // step would be closer but would change the colour and coordinate bytes built on it.
    return y * (1.5f - (x * 0.5f * y * y));
}

uint8_t specularAlpha(Vec3 normal, Vec3 position, Vec3 viewOrigin) {
    const Vec3 toLight = normalizedFast(minus(kSpecularLightOrigin, position));
    const float d = dot(normal, toLight);
    // Mirrors the direction to the light about the normal: 2 * (n . l) * n - l.
    const Vec3 reflected = {normal[0] * 2 * d - toLight[0], normal[1] * 2 * d - toLight[1],
                            normal[2] * 2 * d - toLight[2]};
    const Vec3 viewer = minus(viewOrigin, position);
    float l = dot(reflected, viewer) * rsqrtFast(dot(viewer, viewer));
    // Must come before the squaring, which would turn a negative value into a highlight on the
    // side facing away.
    if (l < 0) return 0;
    // Squaring twice gives the fourth power: 0.8 becomes 0.64, then 0.4096, and the alpha is 104.
    l = l * l;
    l = l * l;
    // A normal longer than 1 can push the value past 255, where the byte cast would wrap to a dark
    // alpha.
    return uint8_t(std::min<int32_t>(toInt32(l * 255), 255));
}

// ---- Per vertex -------------------------------------------------------------------------------------

namespace {

// ComputeColors' first half: the stage's rgbGen (alpha too, where the engine's writes all four bytes).
Rgba generatedRgb(const Stage& stage, const Frame& frame, const Vertex& vertex) {
    // White and opaque is the starting point. OneMinusVertex writes three channels and relies on
    // the 255 set here for its alpha.
    Rgba c{255, 255, 255, 255};
    const uint8_t lightByte = uint8_t(identityLightByte(frame.identityLight));
    switch (stage.rgbGen) {
        case RgbGen::Identity:
            c = {255, 255, 255, 255};
            break;
        case RgbGen::IdentityLighting:
            c = {lightByte, lightByte, lightByte, lightByte};  // a memset: alpha too, until the alphaGen
            break;
        case RgbGen::LightingDiffuse: {
            const auto d = diffuseColor(frame.light, vertex.normal);
            c = {d[0], d[1], d[2], 255};
            break;
        }
        case RgbGen::ExactVertex:
            c = vertex.color;
            break;
        case RgbGen::Const:
            c = {stage.constant[0], stage.constant[1], stage.constant[2], stage.constant[3]};
            break;
        case RgbGen::Vertex:
            if (frame.identityLight == 1) {
                c = vertex.color;
            } else {
                // Only the colour is scaled: at identityLight 0.5 a channel of 200 becomes 100,
                // while the vertex alpha passes unchanged.
                for (size_t i = 0; i < 3; ++i) c[i] = toByte(vertex.color[i] * frame.identityLight);
                c[3] = vertex.color[3];
            }
            break;
        case RgbGen::OneMinusVertex:
            for (size_t i = 0; i < 3; ++i)
                c[i] = frame.identityLight == 1 ? uint8_t(255 - vertex.color[i])
                                                : toByte((255 - vertex.color[i]) * frame.identityLight);
            break;
        case RgbGen::Wave: {
            float glow;
            // Noise needs its own branch because evalWave would return the base alone. Here the
            // frequency multiplies time and phase together, and identityLight is not applied,
            // unlike the table waves below.
            if (stage.rgbWave.func == WaveFunc::Noise)
                glow = stage.rgbWave.base +
                       noise(0, 0, 0, (frame.time + double(stage.rgbWave.phase)) * double(stage.rgbWave.frequency)) *
                           stage.rgbWave.amplitude;
            else
                glow = evalWave(stage.rgbWave, frame.time) * frame.identityLight;
            // toByte wraps, so the clamp has to come first: an unclamped glow of 1.2 would be 306
            // and show as 50.
            glow = std::clamp(glow, 0.0f, 1.0f);
            const uint8_t v = toByte(255 * glow);
            c = {v, v, v, 255};
            break;
        }
        case RgbGen::Entity:
            c = frame.entity;
            break;
        case RgbGen::OneMinusEntity:
            for (size_t i = 0; i < 4; ++i) c[i] = uint8_t(255 - frame.entity[i]);
            break;
    }
    return c;
}

// ComputeColors' second half: the stage's alphaGen over what the rgbGen left.
uint8_t generatedAlpha(const Stage& stage, const Frame& frame, const Vertex& vertex, Rgba c) {
    switch (stage.alphaGen) {
        // Keeps the alpha the rgbGen wrote, which is why generatedRgb has to run first. For
        // IdentityLighting that is the light byte, not 255.
        case AlphaGen::Skip:
            break;
        case AlphaGen::Identity:
            // Two cases leave the alpha alone: rgbGen identity, which already set 255, and rgbGen
            // vertex at identityLight 1, which keeps the vertex's own alpha.
            if (stage.rgbGen != RgbGen::Identity && !(stage.rgbGen == RgbGen::Vertex && frame.identityLight == 1))
                c[3] = 255;
            break;
        case AlphaGen::Const:
            c[3] = stage.constant[3];
            break;
        case AlphaGen::Wave:
            c[3] = uint8_t(toInt32(255 * std::clamp(evalWave(stage.alphaWave, frame.time), 0.0f, 1.0f)));
            break;
        case AlphaGen::LightingSpecular:
            c[3] = specularAlpha(vertex.normal, vertex.position, frame.viewOrigin);
            break;
        case AlphaGen::Entity:
            c[3] = frame.entity[3];
            break;
        case AlphaGen::OneMinusEntity:
            c[3] = uint8_t(255 - frame.entity[3]);
            break;
        case AlphaGen::Vertex:
            c[3] = vertex.color[3];
            break;
        case AlphaGen::OneMinusVertex:
            c[3] = uint8_t(255 - vertex.color[3]);
            break;
        case AlphaGen::Portal: {
            // Alpha grows with the distance from the portal's view origin and is full beyond
            // portalRange. A distance of 64 with a range of 256 gives 0.25 * 255, truncated to 63.
            const Vec3 d = minus(vertex.position, frame.portalViewOrigin);
            const float length = std::sqrt(dot(d, d)) / frame.portalRange;
            c[3] = length < 0 ? 0 : length > 1 ? 255 : toByte(length * 0xff);
            break;
        }
    }
    return c[3];
}

}  // namespace

// The exact colour for one vertex. stageColors and shade split the same work into a part per frame
// and a part per vertex, so a change to a generator here has to be made there too.
Rgba vertexColor(const Stage& stage, const Frame& frame, const Vertex& vertex) {
    Rgba c = generatedRgb(stage, frame, vertex);
    c[3] = generatedAlpha(stage, frame, vertex, c);
    return c;
}

St generateTexCoord(const Stage& stage, const Frame& frame, const Vertex& vertex) {
    switch (stage.tcGen) {
        case TcGen::Texture:
            return vertex.st;
        case TcGen::Lightmap:
            return vertex.lightmapSt;
        case TcGen::Vector:
            return {dot(vertex.position, {stage.tcGenVectors[0][0], stage.tcGenVectors[0][1], stage.tcGenVectors[0][2]}),
                    dot(vertex.position, {stage.tcGenVectors[1][0], stage.tcGenVectors[1][1], stage.tcGenVectors[1][2]})};
        case TcGen::Environment: {
            // RB_CalcEnvironmentTexCoords: the way to the viewer reflected about the normal.
            const Vec3 viewer = normalizedFast(minus(frame.viewOrigin, vertex.position));
            const float d = dot(vertex.normal, viewer);
            // Only the y and z parts of the reflected vector are needed; x does not enter the
            // coordinates.
            const float r1 = vertex.normal[1] * 2 * d - viewer[1], r2 = vertex.normal[2] * 2 * d - viewer[2];
            // Maps -1 to 1 onto 0 to 1, with t flipped. A normal along x seen straight on has both
            // parts zero and samples the middle, (0.5, 0.5).
            return {float(0.5 + r1 * 0.5), float(0.5 - r2 * 0.5)};
        }
    }
    return vertex.st;
}

// Applies the tcMods one after another to the running result, so their order counts: 0.5 scaled by
// 2 and then scrolled by 0.25 is 1.25, but scrolled first it is 1.5.
St texCoord(const Stage& stage, const Frame& frame, const Vertex& vertex) {
    St st = generateTexCoord(stage, frame, vertex);
    for (const TexMod& m : stage.texMods) {
        if (m.kind == TexMod::Kind::None) break;
        if (m.kind == TexMod::Kind::Turbulent) {
            const double now = double(m.wave.phase) + frame.time * double(m.wave.frequency);
            const St off = turbulenceOffset(m.wave.amplitude, now, vertex.position);
            st = {st[0] + off[0], st[1] + off[1]};
            continue;
        }
        if (m.kind == TexMod::Kind::Scroll || m.kind == TexMod::Kind::EntityTranslate) {
            // Added in double, as the engine adds its double offset to the float coordinates.
            const float* speed = m.kind == TexMod::Kind::Scroll ? m.scroll : frame.entityTexCoord.data();
            for (size_t i = 0; i < 2; ++i) {
                const double offset = double(speed[i]) * frame.time;
                st[i] = float(double(st[i]) + (offset - std::floor(offset)));
            }
            continue;
        }
        if (m.kind == TexMod::Kind::Scale) {
            st = {st[0] * m.scale[0], st[1] * m.scale[1]};
            continue;
        }
        // Only stretch, transform and rotate get this far. affineOf returns true for each of them,
        // so f is filled and its result needs no check.
        Affine f;
        affineOf(m, frame, &f);
        st = applyAffine(f, st);
    }
    return st;
}

int animationFrame(const Stage& stage, double time) {
    const int count = int(stage.frames.size());
    // Also keeps the modulo below from dividing by zero for a stage without frames.
    if (count <= 1) return 0;
    // ri.ftol takes a float.
    int index = toInt32(float(time * double(stage.animationSpeed) * kTableSize)) >> 10;
    // A negative time, or one so large that the conversion gives INT32_MIN, shows the first frame
    // instead of yielding a negative index.
    if (index < 0) index = 0;
    // The shift above takes off the factor of kTableSize. Speed 8 at 0.6 s gives 4915 >> 10 = 4,
    // and with four frames the animation is back at frame 0.
    return index % count;
}

// Changes the vertex in place, in list order: each deform starts from the position and normal the
// one before it left.
void deform(const Definition& definition, double time, Vertex* v) {
    for (const Deform& d : definition.deforms) {
        switch (d.kind) {
            case Deform::Kind::Wave: {
                float scale;
                // At frequency zero the spread is ignored, so the whole surface moves by one
                // shared value.
                if (d.wave.frequency == 0) {
                    scale = evalWave(d.wave, time);
                } else {
                    // The phase shifts with the sum of the coordinates, so neighbouring vertices
                    // are at different points of the wave and it runs across the surface.
                    const float off = (v->position[0] + v->position[1] + v->position[2]) * d.spread;
                    scale = waveValue(d.wave, double(d.wave.phase + off) + time * double(d.wave.frequency));
                }
                for (size_t i = 0; i < 3; ++i) v->position[i] += v->normal[i] * scale;
                break;
            }
            case Deform::Kind::Move: {
                const float scale = evalWave(d.wave, time);
                for (size_t i = 0; i < 3; ++i) v->position[i] += d.move[i] * scale;
                break;
            }
            case Deform::Kind::Bulge: {
                const double now = time * double(d.bulgeSpeed);
                // The argument is in radians, and 1024 / (2 * pi) is about 162.97 entries per
                // radian. With st[0] = 0.5, bulgeWidth = 3 and now = 0, 1.5 radians reads entry
                // 244.
                const int64_t off = toInt64(double(float(kTableSize / (M_PI * 2))) * (v->st[0] * d.bulgeWidth + now));
                const float scale = tables().sin[size_t(off & kMask)] * d.bulgeHeight;
                for (size_t i = 0; i < 3; ++i) v->position[i] += v->normal[i] * scale;
                break;
            }
            case Deform::Kind::Normals: {
                const Vec3& p = v->position;
                const double t = time * double(d.wave.frequency);
                const float s = 0.98f;
                v->normal[0] += d.wave.amplitude * noise(p[0] * s, p[1] * s, p[2] * s, t);
                // Adding 100 here and 200 below samples other parts of the noise, so the three
                // components do not move in step.
                v->normal[1] += d.wave.amplitude * noise(100 + p[0] * s, p[1] * s, p[2] * s, t);
                v->normal[2] += d.wave.amplitude * noise(200 + p[0] * s, p[1] * s, p[2] * s, t);
                // The added noise changes the normal's length, and the lighting that uses it
                // expects a length close to 1.
                v->normal = normalizedFast(v->normal);
                break;
            }
            default:
                break;
        }
    }
}

// ---- Per frame --------------------------------------------------------------------------------------

StageColors stageColors(const Stage& stage, const Frame& frame) {
    // Sorts the stage's colour sources once a frame into those fixed for all vertices, stored as
    // numbers, and those shade must work out from each vertex.
    StageColors out;
    // The constant sources are the engine's bytes at this moment, whatever the vertex.
    const Rgba constant = vertexColor(stage, frame, Vertex());
    switch (stage.rgbGen) {
        case RgbGen::LightingDiffuse:
            out.rgb = StageColors::Rgb::LightingDiffuse;
            break;
        case RgbGen::ExactVertex:
            out.rgb = StageColors::Rgb::Vertex;
            break;
        case RgbGen::Vertex:
            out.rgb = StageColors::Rgb::Vertex;
            out.vertexScale = frame.identityLight;
            break;
        case RgbGen::OneMinusVertex:
            out.rgb = StageColors::Rgb::OneMinusVertex;
            out.vertexScale = frame.identityLight;
            break;
        default:
            out.rgb = StageColors::Rgb::Constant;
            // Dividing the byte by 255 loses nothing that matters: shade multiplies by 255 and
            // rounds, which gives the same byte back.
            for (size_t i = 0; i < 3; ++i) out.constant[i] = constant[i] / 255.0f;
            break;
    }
    out.alpha = StageColors::Alpha::Constant;
    switch (stage.alphaGen) {
        case AlphaGen::LightingSpecular:
            out.alpha = StageColors::Alpha::LightingSpecular;
            break;
        case AlphaGen::Vertex:
            out.alpha = StageColors::Alpha::Vertex;
            break;
        case AlphaGen::OneMinusVertex:
            out.alpha = StageColors::Alpha::OneMinusVertex;
            break;
        case AlphaGen::Portal:
            out.alpha = StageColors::Alpha::Portal;
            break;
        case AlphaGen::Identity:
            // rgbGen vertex in a run without overbright bits keeps the vertex alpha.
            if (stage.rgbGen == RgbGen::Vertex && frame.identityLight == 1) out.alpha = StageColors::Alpha::Vertex;
            break;
        case AlphaGen::Skip:
            // With no alphaGen, these two rgbGens leave the vertex alpha behind. The others leave
            // one value for all vertices, which the constant alpha set below covers.
            if (stage.rgbGen == RgbGen::Vertex || stage.rgbGen == RgbGen::ExactVertex)
                out.alpha = StageColors::Alpha::Vertex;
            break;
        default:
            break;
    }
    out.alphaConstant = constant[3] / 255.0f;
    return out;
}

// Works out one vertex from what stageColors prepared. It needs the same frame, since light, view
// origin and portal values are read from it again.
Rgba shade(const StageColors& colors, const Frame& frame, const Vertex& vertex) {
    Rgba c{};
    switch (colors.rgb) {
        case StageColors::Rgb::Constant:
            // Rounds instead of truncating, because a byte divided by 255 and multiplied back in
            // float can land just under the whole number.
            for (size_t i = 0; i < 3; ++i) c[i] = uint8_t(std::lround(colors.constant[i] * 255));
            break;
        case StageColors::Rgb::LightingDiffuse: {
            const auto d = diffuseColor(frame.light, vertex.normal);
            // The zero alpha is a placeholder; the second switch sets it.
            c = {d[0], d[1], d[2], 0};
            break;
        }
        case StageColors::Rgb::Vertex:
            for (size_t i = 0; i < 3; ++i)
                c[i] = colors.vertexScale == 1 ? vertex.color[i] : toByte(vertex.color[i] * colors.vertexScale);
            break;
        case StageColors::Rgb::OneMinusVertex:
            for (size_t i = 0; i < 3; ++i)
                c[i] = colors.vertexScale == 1 ? uint8_t(255 - vertex.color[i])
                                               : toByte((255 - vertex.color[i]) * colors.vertexScale);
            break;
    }
    switch (colors.alpha) {
        case StageColors::Alpha::Constant:
            c[3] = uint8_t(std::lround(colors.alphaConstant * 255));
            break;
        case StageColors::Alpha::Vertex:
            c[3] = vertex.color[3];
            break;
        case StageColors::Alpha::OneMinusVertex:
            c[3] = uint8_t(255 - vertex.color[3]);
            break;
        case StageColors::Alpha::LightingSpecular:
            c[3] = specularAlpha(vertex.normal, vertex.position, frame.viewOrigin);
            break;
        case StageColors::Alpha::Portal: {
            const Vec3 d = minus(vertex.position, frame.portalViewOrigin);
            const float length = std::sqrt(dot(d, d)) / frame.portalRange;
            c[3] = length < 0 ? 0 : length > 1 ? 255 : toByte(length * 0xff);
            break;
        }
    }
    return c;
}

// Folds the whole tcMod chain into one matrix plus a list of turbulence terms, so that transform
// does little work per vertex. Scroll offsets are narrowed to float here, so the last bits can
// differ from texCoord.
TexCoordTransform texCoordTransform(const Stage& stage, const Frame& frame) {
    TexCoordTransform out;
    Affine total;
    for (const TexMod& m : stage.texMods) {
        if (m.kind == TexMod::Kind::None) break;
        if (m.kind == TexMod::Kind::Turbulent) {
            // Turbulence can't go into the matrix because it varies with position. It doesn't
            // depend on the coordinates, though, so it can stand apart as a term added at the end.
            TexCoordTransform::Turbulence& t = out.turbulence[out.turbulenceCount++];
            t.amplitude = m.wave.amplitude;
            t.now = double(m.wave.phase) + frame.time * double(m.wave.frequency);
            continue;
        }
        Affine f;
        affineOf(m, frame, &f);
        // total' = f o total; the turbulence terms so far go through f's linear part.
        Affine next;
        // The new map is applied after the total, so it multiplies from the left and scales
        // earlier offsets too: a scroll of 0.25 followed by a scale of 2 leaves an offset of 0.5.
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 2; ++c) next.a[r][c] = f.a[r][0] * total.a[0][c] + f.a[r][1] * total.a[1][c];
            next.b[r] = f.a[r][0] * total.b[0] + f.a[r][1] * total.b[1] + f.b[r];
        }
        total = next;
        // Only terms recorded before this tcMod are affected, and only by its linear part: scaling
        // st + off by 2 gives 2 * st + 2 * off, while a translation leaves off as it is.
        for (int k = 0; k < out.turbulenceCount; ++k) {
            float(&a)[2][2] = out.turbulence[k].matrix;
            // The product overwrites the matrix as it goes, so its old values have to be read from
            // a copy.
            const float copy[2][2] = {{a[0][0], a[0][1]}, {a[1][0], a[1][1]}};
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c) a[r][c] = f.a[r][0] * copy[0][c] + f.a[r][1] * copy[1][c];
        }
    }
    for (int r = 0; r < 2; ++r) {
        out.matrix[r][0] = total.a[r][0];
        out.matrix[r][1] = total.a[r][1];
        out.matrix[r][2] = total.b[r];
    }
    return out;
}

// Applies the merged matrix to the coordinates, then adds each turbulence offset, turned by the
// tcMods that followed it.
St transform(const TexCoordTransform& t, St st, Vec3 position) {
    St out = {t.matrix[0][0] * st[0] + t.matrix[0][1] * st[1] + t.matrix[0][2],
              t.matrix[1][0] * st[0] + t.matrix[1][1] * st[1] + t.matrix[1][2]};
    for (int k = 0; k < t.turbulenceCount; ++k) {
        const TexCoordTransform::Turbulence& u = t.turbulence[k];
        const St off = turbulenceOffset(u.amplitude, u.now, position);
        out[0] += u.matrix[0][0] * off[0] + u.matrix[0][1] * off[1];
        out[1] += u.matrix[1][0] * off[0] + u.matrix[1][1] * off[1];
    }
    return out;
}

// ---- Blending and state -----------------------------------------------------------------------------

bool passesAlphaTest(AlphaFunc func, float alpha) {
    // Alpha runs from 0 to 1 here, and 0.5 separates the bytes exactly: 127/255 is about 0.498 and
    // fails Ge128, while 128/255 is about 0.502 and passes.
    switch (func) {
        case AlphaFunc::None: return true;
        case AlphaFunc::Gt0: return alpha > 0.0f;
        case AlphaFunc::Lt128: return alpha < 0.5f;
        case AlphaFunc::Ge128: return alpha >= 0.5f;
    }
    return true;
}

std::array<float, 4> blend(BlendFactor src, BlendFactor dst, std::array<float, 4> s, std::array<float, 4> d) {
    // With both factors None there is no blending, and the source replaces the destination without
    // being clamped. If only one is None, it counts as One.
    if (src == BlendFactor::None && dst == BlendFactor::None) return s;
    auto factor = [&](BlendFactor f, size_t i) -> float {
        switch (f) {
            case BlendFactor::None:
            case BlendFactor::One: return 1;
            case BlendFactor::Zero: return 0;
            case BlendFactor::SrcColor: return s[i];
            case BlendFactor::OneMinusSrcColor: return 1 - s[i];
            case BlendFactor::DstColor: return d[i];
            case BlendFactor::OneMinusDstColor: return 1 - d[i];
            case BlendFactor::SrcAlpha: return s[3];
            case BlendFactor::OneMinusSrcAlpha: return 1 - s[3];
            case BlendFactor::DstAlpha: return d[3];
            case BlendFactor::OneMinusDstAlpha: return 1 - d[3];
            // The saturate factor applies to the colour channels; for alpha it is 1.
            case BlendFactor::SrcAlphaSaturate: return i == 3 ? 1 : std::min(s[3], 1 - d[3]);
        }
        return 1;
    };
    std::array<float, 4> out{};
    // Source 0.8 with alpha 0.25 over destination 0.4, using SrcAlpha and OneMinusSrcAlpha, gives
    // 0.2 + 0.3 = 0.5. The clamp matters for additive factors, whose sum can pass 1.
    for (size_t i = 0; i < 4; ++i) out[i] = std::clamp(s[i] * factor(src, i) + d[i] * factor(dst, i), 0.0f, 1.0f);
    return out;
}

GlState glState(const Definition& definition, const Pass& pass) {
    GlState g;
    g.cull = definition.cull != Cull::TwoSided;
    // The values are OpenGL's GL_BACK and GL_FRONT. A two-sided shader gets GL_FRONT as well, but
    // g.cull is false for it.
    g.cullFace = definition.cull == Cull::Back ? 0x0405 : 0x0404;
    g.polygonOffset = definition.polygonOffset;
    // One factor other than None is enough to turn blending on, the same rule blend() follows.
    // Without blending, src and dst keep GlState's defaults.
    g.blend = pass.src != BlendFactor::None || pass.dst != BlendFactor::None;
    if (g.blend) {
        g.src = glEnum(pass.src);
        g.dst = glEnum(pass.dst);
    }
    g.depthWrite = pass.depthWrite;
    // pass.stage has to be a valid index into the definition's stages; depth and alpha tests come
    // from that stage, blending and depth writes from the pass.
    const Stage& stage = definition.stages[size_t(pass.stage)];
    g.depthFunc = stage.depthFunc == DepthFunc::Equal ? 0x0202 : 0x0203;
    g.alphaTest = stage.alphaFunc != AlphaFunc::None;
    // These comparisons and references mirror passesAlphaTest, so a change to one needs the same
    // change in the other.
    switch (stage.alphaFunc) {
        case AlphaFunc::None: g.alphaFunc = 0x0207, g.alphaRef = 0; break;
        case AlphaFunc::Gt0: g.alphaFunc = 0x0204, g.alphaRef = 0; break;
        case AlphaFunc::Lt128: g.alphaFunc = 0x0201, g.alphaRef = 0.5f; break;
        case AlphaFunc::Ge128: g.alphaFunc = 0x0206, g.alphaRef = 0.5f; break;
    }
    // GL_ADD or GL_MODULATE: how the pass's second texture combines with the first. Any env other
    // than Add modulates.
    g.secondTextureEnv = pass.env == Pass::Env::Add ? 0x0104 : 0x2100;
    return g;
}

}  // namespace ShaderEval
