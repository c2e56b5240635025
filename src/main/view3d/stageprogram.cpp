// The pass program: ComputeColors and ComputeTexCoords in GLSL, their constants from ShaderEval.
#include "main/view3d/stageprogram.h"

#include "main/view3d/glsl.h"

#include <cmath>

namespace {

using namespace ShaderScript;

// The per-vertex terms of renderergl1's tr_shade_calc.c. Byte results are truncated as the engine's
// float-to-byte conversions truncate; the engine's fast inverse square root is a true one here (within
// 0.2 %).
const char* const kVertex = R"(
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
uniform vec3 u_viewOrigin;
uniform int u_rgb;
uniform vec3 u_constant;
uniform vec3 u_ambient;
uniform vec3 u_ambientBytes;
uniform vec3 u_directed;
uniform vec3 u_lightDir;
uniform int u_alpha;
uniform float u_alphaConstant;
uniform float u_portalRange;
uniform int u_tcGen[2];
uniform vec3 u_tcVector0[2];
uniform vec3 u_tcVector1[2];
uniform vec3 u_row0[2];
uniform vec3 u_row1[2];
uniform int u_turbulenceCount[2];
uniform vec4 u_turbulenceMatrix[8];
uniform vec2 u_turbulenceTerms[8];
varying vec4 v_colour;
varying vec2 v_st0;
#if MULTITEXTURE
varying vec2 v_st1;
#endif

#if TURBULENCE
// tr.sinTable at the index (int64)(x) & 1023: sin(i * 360 / 1023 degrees).
float sineTable(float x) {
    float i = mod(sign(x) * floor(abs(x)), 1024.0);
    return sin(6.283185307 * i / 1023.0);
}
#endif

// ComputeTexCoords for one unit: the tcGen, the tcMods' affine part, the turbulence terms.
vec2 texCoord(int tcGen, vec3 vector0, vec3 vector1, vec3 row0, vec3 row1, int turbulence, int first) {
    vec2 st = a_texCoord;
#if ENVIRONMENT
    if (tcGen == 1) {
        // RB_CalcEnvironmentTexCoords: the way to the viewer reflected about the normal.
        vec3 viewer = normalize(u_viewOrigin - a_position);
        float d = dot(a_normal, viewer);
        vec3 reflected = a_normal * 2.0 * d - viewer;
        st = vec2(0.5 + reflected.y * 0.5, 0.5 - reflected.z * 0.5);
    }
#endif
#if VECTOR
    if (tcGen == 2) st = vec2(dot(a_position, vector0), dot(a_position, vector1));
#endif
    if (tcGen == 3) st = vec2(0.0, 0.0);
    vec3 s1 = vec3(st, 1.0);
    vec2 out_st = vec2(dot(row0, s1), dot(row1, s1));
#if TURBULENCE
    for (int k = 0; k < 4; ++k) {
        if (k < turbulence) {
            vec4 m = u_turbulenceMatrix[first + k];
            vec2 terms = u_turbulenceTerms[first + k];
            vec2 offset = terms.x * vec2(sineTable(a_position.x + a_position.z + terms.y),
                                         sineTable(a_position.y + terms.y));
            out_st += vec2(m.x * offset.x + m.y * offset.y, m.z * offset.x + m.w * offset.y);
        }
    }
#endif
    return out_st;
}

void main() {
    vec3 rgb = u_constant;
#if DIFFUSE
    if (u_rgb == 1) {
        // RB_CalcDiffuseColor: the ambient light where the normal faces away from the light.
        float incoming = dot(a_normal, u_lightDir);
        rgb = incoming <= 0.0 ? u_ambientBytes : min(floor(u_ambient + incoming * u_directed), vec3(255.0));
        rgb /= 255.0;
    }
#endif
    float alpha = u_alphaConstant;
#if SPECULAR
    if (u_alpha == 1) {
        // RB_CalcSpecularAlpha: a fixed light in the entity's coordinates, reflected, to the 4th power.
        vec3 toLight = normalize(vec3(-960.0, 1980.0, 96.0) - a_position);
        float d = dot(a_normal, toLight);
        vec3 reflected = a_normal * 2.0 * d - toLight;
        vec3 viewer = u_viewOrigin - a_position;
        float l = dot(reflected, viewer) * inversesqrt(dot(viewer, viewer));
        alpha = l < 0.0 ? 0.0 : min(floor(l * l * l * l * 255.0), 255.0) / 255.0;
    }
#endif
#if PORTAL
    if (u_alpha == 2) alpha = floor(clamp(length(a_position - u_viewOrigin) / u_portalRange, 0.0, 1.0) * 255.0) / 255.0;
#endif
    v_colour = vec4(rgb, alpha);
    v_st0 = texCoord(u_tcGen[0], u_tcVector0[0], u_tcVector1[0], u_row0[0], u_row1[0], u_turbulenceCount[0], 0);
#if MULTITEXTURE
    v_st1 = texCoord(u_tcGen[1], u_tcVector0[1], u_tcVector1[1], u_row0[1], u_row1[1], u_turbulenceCount[1], 4);
#endif
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// The texture units as DrawMultitextured sets them: the first modulated by the colour, the second
// modulating (GL_MODULATE) or added (GL_ADD: colours added and clamped, alphas multiplied); then the
// alpha test of GL_State.
const char* const kFragment = R"(
uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
uniform int u_textures;
uniform int u_env;
uniform int u_alphaTest;
varying vec4 v_colour;
varying vec2 v_st0;
#if MULTITEXTURE
varying vec2 v_st1;
#endif
void main() {
    vec4 c = texture2D(u_texture0, v_st0) * v_colour;
#if MULTITEXTURE
    if (u_textures == 2) {
        vec4 t = texture2D(u_texture1, v_st1);
        c = u_env == 1 ? vec4(min(c.rgb + t.rgb, vec3(1.0)), c.a * t.a) : c * t;
    }
#endif
#if ALPHATEST
    if (u_alphaTest == 1 && !(c.a > 0.0)) discard;
    if (u_alphaTest == 2 && !(c.a < 0.5)) discard;
    if (u_alphaTest == 3 && !(c.a >= 0.5)) discard;
#endif
    gl_FragColor = c;
}
)";

// The program's text for `features`: each part switched on or off before the body.
QByteArray withFeatures(const char* body, unsigned features) {
    // One row for each single feature bit. A feature added to the enum and used in an #if of the
    // shaders needs its row here, or the name is never defined.
    static const std::pair<unsigned, const char*> names[] = {
        {StageProgram::Diffuse, "DIFFUSE"},       {StageProgram::Specular, "SPECULAR"},
        {StageProgram::Portal, "PORTAL"},         {StageProgram::Environment, "ENVIRONMENT"},
        {StageProgram::Vector, "VECTOR"},         {StageProgram::Turbulence, "TURBULENCE"},
        {StageProgram::Multitexture, "MULTITEXTURE"}, {StageProgram::AlphaTest, "ALPHATEST"}};
    QByteArray text;
    // Parts left out are defined as 0 and not skipped, so that each #if finds its name. Features
    // 65, Diffuse and Multitexture, write 1 for those two and 0 for the other six.
    for (const auto& [feature, name] : names)
        text += QByteArray("#define ") + name + ((features & feature) ? " 1\n" : " 0\n");
    return text + body;
}

QVector3D vec(const ShaderEval::Vec3& v) { return QVector3D(v[0], v[1], v[2]); }

}  // namespace

// Gathers the union over all passes, so one program serves the whole definition. Colour, alpha and
// alpha test are read from the pass's own stage, texture coordinates from the stages its texture
// units name, just as setPass() reads them. A pass with diffuse light and a second texture on an
// environment map gives 1 + 64 + 8 = 73.
unsigned StageProgram::features(const Definition& definition) {
    unsigned f = 0;
    for (const Pass& pass : definition.passes) {
        const Stage& stage = definition.stages[size_t(pass.stage)];
        if (stage.rgbGen == RgbGen::LightingDiffuse) f |= Diffuse;
        if (stage.alphaGen == AlphaGen::LightingSpecular) f |= Specular;
        if (stage.alphaGen == AlphaGen::Portal) f |= Portal;
        if (stage.alphaFunc != AlphaFunc::None) f |= AlphaTest;
        if (pass.textures[1] >= 0) f |= Multitexture;
        for (int unit : {pass.textures[0], pass.textures[1]}) {
            // A negative index marks a unit without a texture, and must not reach the lookup
            // below.
            if (unit < 0) continue;
            const Stage& bound = definition.stages[size_t(unit)];
            if (bound.tcGen == TcGen::Environment) f |= Environment;
            if (bound.tcGen == TcGen::Vector) f |= Vector;
            for (const TexMod& m : bound.texMods) {
                // The list ends at its first None; entries after it don't count.
                if (m.kind == TexMod::Kind::None) break;
                if (m.kind == TexMod::Kind::Turbulent) f |= Turbulence;
            }
        }
    }
    return f;
}

// Needs a current context. The features are noted before the build, so after a failure
// builtFeatures() still tells what was asked for, and built() tells whether there is a program.
bool StageProgram::initialize(bool es, unsigned features, QString* why) {
    initializeOpenGLFunctions();
    m_program.reset();
    m_features = features;
    // The attribute names stand in the order of kPosition, kNormal and kTexCoord; keep both in
    // step.
    m_program = buildProgram(es, withFeatures(kVertex, features).constData(), withFeatures(kFragment, features).constData(),
                             {"a_position", "a_normal", "a_texCoord"}, why);
    if (!m_program) return false;
    // A uniform that only a switched-off part reads has no location and gives -1, and setting -1
    // does nothing. That lets begin() and setPass() set all uniforms without asking which features
    // were built.
    auto at = [&](const char* name) { return m_program->uniformLocation(name); };
    m_mvp = at("u_mvp");
    m_viewOrigin = at("u_viewOrigin");
    m_rgb = at("u_rgb");
    m_constant = at("u_constant");
    m_ambient = at("u_ambient");
    m_ambientBytes = at("u_ambientBytes");
    m_directed = at("u_directed");
    m_lightDir = at("u_lightDir");
    m_alpha = at("u_alpha");
    m_alphaConstant = at("u_alphaConstant");
    m_portalRange = at("u_portalRange");
    m_textures = at("u_textures");
    m_env = at("u_env");
    m_alphaTest = at("u_alphaTest");
    m_texture0 = at("u_texture0");
    m_texture1 = at("u_texture1");
    for (int unit = 0; unit < 2; ++unit) {
        // Builds the name of one array element, such as "u_tcGen[1]", since each unit keeps its
        // values at its own index.
        auto element = [&](const char* name, int index) {
            return at(QByteArray(name).append('[').append(QByteArray::number(index)).append(']').constData());
        };
        Unit& u = m_units[unit];
        u.tcGen = element("u_tcGen", unit);
        u.tcVector0 = element("u_tcVector0", unit);
        u.tcVector1 = element("u_tcVector1", unit);
        u.row0 = element("u_row0", unit);
        u.row1 = element("u_row1", unit);
        u.turbulenceCount = element("u_turbulenceCount", unit);
        // The two units share one array of 8: unit 0 begins at element 0 and unit 1 at element 4.
        // These are the offsets that the vertex shader passes to texCoord(), so a change of
        // kMaxTurbulence must be made in the shader's array sizes, loop bound and offsets too.
        u.turbulenceMatrix = element("u_turbulenceMatrix", unit * kMaxTurbulence);
        u.turbulenceTerms = element("u_turbulenceTerms", unit * kMaxTurbulence);
    }
    return true;
}

// Only the program goes: built() turns false, while the features and locations keep their old
// values until the next initialize().
void StageProgram::release() { m_program.reset(); }

// Call once initialize() has succeeded, before the setPass() calls of this model. The program
// stays bound until end(), as setPass() writes its uniforms into the bound program.
void StageProgram::begin(const Scene& scene) {
    m_program->bind();
    m_program->setUniformValue(m_mvp, scene.mvp);
    m_program->setUniformValue(m_viewOrigin, vec(scene.frame.viewOrigin));
    const ShaderEval::EntityLight& light = scene.frame.light;
    m_program->setUniformValue(m_ambient, vec(light.ambient));
    // Sent on the 0 to 255 scale, as the shader divides by 255 only after choosing between this
    // and the lit sum. Ambient 64 with directed 128 at an incoming of 0.5 makes 128, which becomes
    // 0.502.
    m_program->setUniformValue(m_ambientBytes,
                               QVector3D(light.ambientBytes[0], light.ambientBytes[1], light.ambientBytes[2]));
    m_program->setUniformValue(m_directed, vec(light.directed));
    m_program->setUniformValue(m_lightDir, vec(light.direction));
    // A sampler takes the number of a texture unit, not a texture's name; these two are the units
    // on which the caller binds the pass's textures.
    m_program->setUniformValue(m_texture0, 0);
    m_program->setUniformValue(m_texture1, 1);
}

void StageProgram::end() { m_program->release(); }

// Fills one unit's elements of the uniform arrays. The stage given is the one whose texture the
// unit shows, which may differ from the stage that colours the pass.
void StageProgram::setUnit(int unit, const Stage& stage, const ShaderEval::Frame& frame) {
    const Unit& u = m_units[unit];
    // These numbers are the ones texCoord() compares with in the vertex shader; 0 matches none of
    // its branches and leaves the model's own coordinates.
    int tcGen = 0;
    switch (stage.tcGen) {
        case TcGen::Texture: tcGen = 0; break;
        case TcGen::Environment: tcGen = 1; break;
        case TcGen::Vector: tcGen = 2; break;
        case TcGen::Lightmap: tcGen = 3; break;
    }
    m_program->setUniformValue(u.tcGen, tcGen);
    m_program->setUniformValue(u.tcVector0, QVector3D(stage.tcGenVectors[0][0], stage.tcGenVectors[0][1], stage.tcGenVectors[0][2]));
    m_program->setUniformValue(u.tcVector1, QVector3D(stage.tcGenVectors[1][0], stage.tcGenVectors[1][1], stage.tcGenVectors[1][2]));
    const ShaderEval::TexCoordTransform t = ShaderEval::texCoordTransform(stage, frame);
    // Each row is multiplied with (s, t, 1), so its third number is the shift. A row of (2, 0,
    // 0.25) takes s = 0.5 to 1.25.
    m_program->setUniformValue(u.row0, QVector3D(t.matrix[0][0], t.matrix[0][1], t.matrix[0][2]));
    m_program->setUniformValue(u.row1, QVector3D(t.matrix[1][0], t.matrix[1][1], t.matrix[1][2]));
    // The arrays below and the shader's share of each unit hold this many terms, so a larger count
    // would write past them.
    const int count = std::min(t.turbulenceCount, kMaxTurbulence);
    m_program->setUniformValue(u.turbulenceCount, count);
    // Elements from an earlier pass may stay in the arrays, as the shader adds only terms below
    // the count.
    if (count == 0) return;
    QVector4D matrices[kMaxTurbulence];
    QVector2D terms[kMaxTurbulence];
    for (int k = 0; k < count; ++k) {
        const ShaderEval::TexCoordTransform::Turbulence& term = t.turbulence[k];
        // The index counts 1024ths of a period: only the moment's part of a period counts.
        const double periods = term.now - std::floor(term.now);
        // The 2 x 2 matrix goes row by row: x and y make the offset of s, z and w that of t.
        matrices[k] = QVector4D(term.matrix[0][0], term.matrix[0][1], term.matrix[1][0], term.matrix[1][1]);
        // A moment of 12.25 periods leaves 0.25 and so index 256, a quarter of the way round the
        // sine. The small number also leaves the float room for the fraction of the position that
        // the shader adds to it.
        terms[k] = QVector2D(term.amplitude, float(periods * 1024));
    }
    // From the unit's first element on: glUniform*v sets the elements that follow it.
    m_program->setUniformValueArray(u.turbulenceMatrix, matrices, count);
    m_program->setUniformValueArray(u.turbulenceTerms, terms, count);
}

// Call between begin() and end(). ShaderEval gives what is constant over the stage; the terms that
// depend on the vertex are only chosen here by number and worked in the vertex shader. Uniforms
// keep their values between passes, so each choice is written anew, the plain ones too.
void StageProgram::setPass(const Definition& definition, const Pass& pass, const Scene& scene) {
    const Stage& stage = definition.stages[size_t(pass.stage)];
    const ShaderEval::StageColors colors = ShaderEval::stageColors(stage, scene.frame);
    // With 0 the shader takes u_constant as it is, and the cases that need no vertex term only
    // change that constant.
    int rgb = 0;
    QVector3D constant(colors.constant[0], colors.constant[1], colors.constant[2]);
    switch (colors.rgb) {
        case ShaderEval::StageColors::Rgb::Constant: break;
        case ShaderEval::StageColors::Rgb::LightingDiffuse: rgb = 1; break;
        // A scale of 0.5 gives 127.5, cut to 127 and so 0.498; a scale of 2 is held at 255 and
        // gives 1.
        case ShaderEval::StageColors::Rgb::Vertex: {
            // White vertex colours times the stage's scale, as bytes.
            const float v = std::floor(std::min(255.0f * colors.vertexScale, 255.0f)) / 255.0f;
            constant = QVector3D(v, v, v);
            break;
        }
        case ShaderEval::StageColors::Rgb::OneMinusVertex: constant = QVector3D(0, 0, 0); break;
    }
    // As with the colour, 0 takes the constant, and 1 and 2 must match the numbers the vertex
    // shader tests u_alpha against.
    int alpha = 0;
    float alphaConstant = colors.alphaConstant;
    switch (colors.alpha) {
        case ShaderEval::StageColors::Alpha::Constant: break;
        // White vertex alpha is 1, and its opposite below is 0; unlike the colour, neither is
        // multiplied by vertexScale.
        case ShaderEval::StageColors::Alpha::Vertex: alphaConstant = 1; break;
        case ShaderEval::StageColors::Alpha::OneMinusVertex: alphaConstant = 0; break;
        case ShaderEval::StageColors::Alpha::LightingSpecular: alpha = 1; break;
        case ShaderEval::StageColors::Alpha::Portal: alpha = 2; break;
    }
    m_program->setUniformValue(m_rgb, rgb);
    m_program->setUniformValue(m_constant, constant);
    m_program->setUniformValue(m_alpha, alpha);
    m_program->setUniformValue(m_alphaConstant, alphaConstant);
    // The shader divides by this range, so zero or less is replaced. At 256, a vertex 64 units
    // from the viewer gives 63.75, cut to 63, an alpha of 0.247.
    m_program->setUniformValue(m_portalRange, definition.portalRange > 0 ? definition.portalRange : 256.0f);
    setUnit(0, definition.stages[size_t(pass.textures[0])], scene.frame);
    const bool second = pass.textures[1] >= 0;
    // Without a second texture, unit 1 keeps the values of an earlier pass, and the count of 1 set
    // below stops the fragment shader from using them.
    if (second) setUnit(1, definition.stages[size_t(pass.textures[1])], scene.frame);
    m_program->setUniformValue(m_textures, second ? 2 : 1);
    // Adding 0.7 and 0.6 is held at 1, where modulating gives 0.42; the alphas are multiplied
    // either way.
    m_program->setUniformValue(m_env, pass.env == Pass::Env::Add ? 1 : 0);
    // The shader compares with 0.5, which parts the bytes where the names do: 127 is 0.498 and
    // passes Lt128, 128 is 0.502 and passes Ge128.
    int test = 0;
    switch (stage.alphaFunc) {
        case AlphaFunc::None: test = 0; break;
        case AlphaFunc::Gt0: test = 1; break;
        case AlphaFunc::Lt128: test = 2; break;
        case AlphaFunc::Ge128: test = 3; break;
    }
    m_program->setUniformValue(m_alphaTest, test);
}
