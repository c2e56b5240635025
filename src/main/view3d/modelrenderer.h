// The 3D view's drawing of the railgun: the model's surfaces on the GPU, each with the picture the
// engine loads for it, the player's skin on those that wear the tool's package (the game's own picture
// there when no skin is given), lit from the viewer's side. Knows nothing of windows or input: the
// view gives it the context, the matrices and the size.
#pragma once
#include "game/railgunmodel.h"

#include <QImage>
#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>

#include <memory>
#include <vector>

class ModelRenderer : protected QOpenGLFunctions {
public:
    // In the current context; false, and why in `why`, when its program does not build.
    bool initialize(bool es, QString* why);
    // The GPU's part freed, the context current.
    void release();

    // What is drawn; uploaded at the next draw. A null model draws nothing.
    void setModel(std::shared_ptr<const GameModel::Model> model);
    void setSkin(const QImage& skin);

    void draw(const QMatrix4x4& projection, const QMatrix4x4& view);

private:
    // One surface's triangles on the GPU; its texture is the skin's or its own (m_textures).
    struct GpuSurface {
        GLuint vertexBuffer = 0;  // x, y, z, normal x, y, z, s, t per vertex
        GLuint indexBuffer = 0;   // three 16-bit indices a triangle
        GLsizei indexCount = 0;
        int ownTexture = -1;  // index into m_textures: the surface's own picture (or the plain grey)
        bool wearsSkin = false;
    };

    void uploadModel();
    void uploadSkin();
    void releaseModel();
    // A texture of `image` as the engine draws an opaque one: alpha ignored, power-of-two sides (at
    // most 1024 and the OpenGL's limit), mipmaps, repeating.
    GLuint makeTexture(const QImage& image);

    std::shared_ptr<const GameModel::Model> m_model;
    QImage m_skin;
    bool m_modelDirty = true;
    bool m_skinDirty = true;

    std::unique_ptr<QOpenGLShaderProgram> m_program;
    std::vector<GpuSurface> m_surfaces;
    std::vector<GLuint> m_textures;  // the surfaces' own pictures
    GLuint m_skinTexture = 0;
    GLint m_maxTextureSize = 1024;
};
