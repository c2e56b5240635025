// The 3D view's one shader program for a pass of the engine's drawing (renderergl1's RB_IterateStagesGeneric
// and DrawMultitextured): the colour and alpha a stage gives each vertex (ComputeColors), its texture
// coordinates (ComputeTexCoords) on one or two texture units, the second texture modulating or added,
// the alpha test. The per-frame constants come from ShaderEval (stageColors(), texCoordTransform()),
// the per-vertex terms are worked here as the engine works them: the diffuse light of a model
// (RB_CalcDiffuseColor), the specular alpha (RB_CalcSpecularAlpha), the environment map
// (RB_CalcEnvironmentTexCoords) and the turbulence (RB_CalcTurbulentTexCoords). Blending, depth and
// culling are the GL state of the pass (ShaderEval::glState), set by the caller.
//
// An MD3 carries no vertex colours; the engine reads whatever an earlier surface left in its arrays
// for rgbGen vertex, exactVertex and alphaGen vertex on a model. Here those read white (255), and
// oneMinusVertex black. A model has no lightmap coordinates either: tcGen lightmap gives (0, 0).
#pragma once
#include "game/shadereval.h"
#include "game/shaderscript.h"

#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QString>

#include <memory>

class StageProgram : protected QOpenGLFunctions {
public:
    // Attribute locations: position, normal, texture coordinates.
    static constexpr int kPosition = 0, kNormal = 1, kTexCoord = 2;
    // The turbulence terms a texture unit takes at most (a stage has at most 4 tcMods).
    static constexpr int kMaxTurbulence = 4;

    // What the passes of a model ask of the program beyond a textured, coloured pass: the program is
    // built with those parts only, as a small program compiles sooner on a software renderer and each
    // blend and texture the engine's passes set makes it compile the fragment part anew.
    enum Feature : unsigned {
        Diffuse = 1,        // rgbGen lightingDiffuse
        Specular = 2,       // alphaGen lightingSpecular
        Portal = 4,         // alphaGen portal
        Environment = 8,    // tcGen environment
        Vector = 16,        // tcGen vector
        Turbulence = 32,    // tcMod turb
        Multitexture = 64,  // a second texture in a pass
        AlphaTest = 128,    // alphaFunc
        All = 255,
    };
    // The features the passes of `definition` use.
    static unsigned features(const ShaderScript::Definition& definition);

    // In the current context, with `features`; false, and why in `why`, when it does not build.
    bool initialize(bool es, unsigned features, QString* why);
    void release();
    bool built() const { return bool(m_program); }
    unsigned builtFeatures() const { return m_features; }

    // What is the same for every pass of a frame of one model: its matrices, the camera in the model's
    // coordinates, the entity's light.
    struct Scene {
        QMatrix4x4 mvp;
        ShaderEval::Frame frame;  // time, identityLight, entity colour, light, view origin
    };
    // Binds the program with the scene's uniforms.
    void begin(const Scene& scene);
    // Sets the pass's colour, alpha, texture coordinates, second texture and alpha test; the caller
    // binds its textures to units 0 and 1 and sets its GL state.
    void setPass(const ShaderScript::Definition& definition, const ShaderScript::Pass& pass, const Scene& scene);
    void end();

private:
    void setUnit(int unit, const ShaderScript::Stage& stage, const ShaderEval::Frame& frame);

    std::unique_ptr<QOpenGLShaderProgram> m_program;
    unsigned m_features = 0;
    // Uniform locations.
    struct Unit {
        int tcGen = -1, tcVector0 = -1, tcVector1 = -1, row0 = -1, row1 = -1, turbulenceCount = -1;
        int turbulenceMatrix = -1, turbulenceTerms = -1;
    };
    Unit m_units[2];
    int m_mvp = -1, m_viewOrigin = -1, m_rgb = -1, m_constant = -1, m_ambient = -1, m_ambientBytes = -1,
        m_directed = -1, m_lightDir = -1, m_alpha = -1, m_alphaConstant = -1, m_portalRange = -1, m_textures = -1,
        m_env = -1, m_alphaTest = -1, m_texture0 = -1, m_texture1 = -1;
};
