// The 3D view's drawing of the railgun as the engine draws a model (renderergl1): each surface's shader
// pass by pass, surfaces in the order of their shaders' sort keys, each pass with its blend, depth test
// and write, alpha test, culling and polygon offset, its colours and texture coordinates (StageProgram),
// its animMap frame at the shader time; every picture made into the textures the engine hands OpenGL
// (TextureUpload: powers of two, r_picmip's halving, its mip levels, wrap and filters). The player's skin
// goes where a stage binds the tool's package's picture (the game's own picture there when no skin is
// given). Knows nothing of windows or input: the view gives it the context, the scene and the size.
//
// What it does not draw as the engine would: deformVertexes (none on the railguns' shaders) leave the
// vertices where they are; a videoMap draws the engine's default image (the view plays no cinematics);
// fog and dynamic lights are not there; and see StageProgram for vertex colours.
#pragma once
#include "game/railgunmodel.h"
#include "game/textureupload.h"
#include "main/view3d/stageprogram.h"

#include <QImage>
#include <QOpenGLFunctions>

#include <future>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class ModelRenderer : protected QOpenGLFunctions {
public:
    // In the current context; false, and why in `why`, when its program does not build. The program is
    // built with the parts the model's passes use (StageProgram::Feature) at the first draw of a model.
    bool initialize(bool es, QString* why);
    // The GPU's part freed, the context current.
    void release();

    // What is drawn; uploaded at the next draw. A null model draws nothing. The pictures' mip levels
    // (TextureUpload) are made at once on a thread of their own, while the view makes its context and
    // program; the draw that needs them waits for them.
    void setModel(std::shared_ptr<const GameModel::Model> model);
    void setSkin(const QImage& skin);

    // Draws the model with the scene's matrices, light and moment, in the depth range 0 .. `depthFar`
    // (the engine's 0.3 for the view weapon, RF_DEPTHHACK; 1 otherwise). Leaves depth writes on,
    // blending, culling and polygon offset off.
    void draw(const StageProgram::Scene& scene, float depthFar);

    // The bounds of the model's picture under `mvp` in a view of `size` device pixels (y down), a pixel
    // more all round; the whole view when some vertex lies behind the camera; null with no model.
    QRect screenBounds(const QMatrix4x4& mvp, QSize size) const;

    // Marks where the model was drawn by the last draw() in the framebuffer's alpha: 0 there, the rest
    // left as it is (SmoothEdges' filter finds the outline by it). Each surface culled as its shader
    // culls, at the depth the draw left.
    void drawCoverage(const StageProgram::Scene& scene, float depthFar);

    // Whether the drawing changes with the shader time (a tcMod that moves, a wave, an animMap): the
    // view redraws it while it is shown though nothing else moves.
    bool animated() const;

private:
    struct GpuSurface {
        GLuint vertexBuffer = 0;  // x, y, z, normal x, y, z, s, t per vertex
        GLuint indexBuffer = 0;   // three 16-bit indices a triangle
        GLsizei indexCount = 0;
        const GameModel::Surface* surface = nullptr;
    };
    // A texture of a picture with the flags of the image slot that binds it.
    using TextureKey = std::tuple<qint64, bool, bool, bool>;  // the image's cacheKey, mipmap, picmip, clamp

    // The pictures the model's passes bind, with the flags they bind them with, the skin's among them.
    std::vector<std::pair<QImage, ShaderScript::Image>> pictures() const;
    // Starts making the mip levels of pictures() that are not made yet.
    void prepareTextures();
    // What the thread made, once it is done.
    void takePrepared();
    static QImage whiteImage();
    void uploadModel();
    // The program's parts the model's passes use.
    unsigned modelFeatures() const;
    void releaseModel();
    void releaseSkin();
    // The texture OpenGL draws for frame `frame` of stage `stage` of `surface`.
    GLuint textureFor(const GameModel::Surface& surface, int stage, int frame);
    // `image` as the engine uploads it for an image slot with `flags`, made once and kept.
    GLuint texture(const QImage& image, const ShaderScript::Image& flags, std::map<TextureKey, GLuint>* cache);
    static TextureKey keyOf(const QImage& image, const ShaderScript::Image& flags) {
        return {image.cacheKey(), flags.mipmap, flags.picmip, flags.clamp};
    }
    // The picture a frame of a stage binds: the skin, the surface's own, the engine's white or default
    // image; and the flags it binds it with.
    std::pair<QImage, ShaderScript::Image> pictureFor(const GameModel::Surface& surface, int stage, int frame) const;

    std::shared_ptr<const GameModel::Model> m_model;
    QImage m_skin;
    bool m_modelDirty = true;
    bool m_skinDirty = true;

    bool m_es = false;
    StageProgram m_program;
    std::unique_ptr<QOpenGLShaderProgram> m_coverage;  // made at the first drawCoverage()
    // The mip levels made ahead, by texture; and those being made.
    std::map<TextureKey, TextureUpload::Upload> m_prepared;
    std::vector<std::future<std::map<TextureKey, TextureUpload::Upload>>> m_preparing;
    std::vector<GpuSurface> m_surfaces;  // in the order they are drawn
    std::map<TextureKey, GLuint> m_textures;      // the model's own pictures
    std::map<TextureKey, GLuint> m_skinTextures;  // the skin, for each set of flags that binds it
    QImage m_white = whiteImage();                // tr.whiteImage: 8 x 8 white
    GLint m_maxTextureSize = 2048;
};
