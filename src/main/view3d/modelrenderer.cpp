// The railgun on the GPU: buffers of the reader's own arrays, the engine's textures shared by picture and
// flags, the passes of each surface's shader in the engine's order.
#include "main/view3d/modelrenderer.h"

#include "game/textureupload.h"
#include "main/view3d/glsl.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace ShaderScript;

// The flags of the engine's own images: tr.whiteImage (IMGFLAG_NONE) and tr.defaultImage (IMGFLAG_MIPMAP).
Image plainFlags(bool mipmap) {
    // Only mipmap differs between the two images. picmip and clamp are part of the texture key, so
    // fixed values give each of them one cached texture whichever slot asks for it.
    Image flags;
    flags.kind = Image::Kind::File;
    flags.mipmap = mipmap;
    flags.picmip = false;
    flags.clamp = false;
    return flags;
}

// Packs the picture as RGBA bytes with no gap between rows. The copy goes row by row because a
// QImage keeps its own row stride, which may be longer than width * 4.
TextureUpload::Picture pictureOf(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    TextureUpload::Picture p;
    p.width = rgba.width();
    p.height = rgba.height();
    p.rgba.resize(size_t(p.width) * size_t(p.height) * 4);
    for (int y = 0; y < p.height; ++y)
        std::memcpy(p.rgba.data() + size_t(y) * size_t(p.width) * 4, rgba.constScanLine(y), size_t(p.width) * 4);
    return p;
}

// Tells whether a stage looks different from one moment to the next. A scroll or rotation of speed
// 0 stands still and does not count, so "scroll 0 0" followed by a rotation of 30 is true through
// the rotation alone.
bool moves(const Stage& stage) {
    if (stage.rgbGen == RgbGen::Wave || stage.alphaGen == AlphaGen::Wave) return true;
    if (stage.frames.size() > 1 && stage.animationSpeed != 0) return true;
    for (const TexMod& m : stage.texMods) {
        // A None entry ends the list: what stands behind it is not looked at.
        if (m.kind == TexMod::Kind::None) break;
        if (m.kind == TexMod::Kind::Scroll && (m.scroll[0] != 0 || m.scroll[1] != 0)) return true;
        if (m.kind == TexMod::Kind::Rotate && m.rotateSpeed != 0) return true;
        if (m.kind == TexMod::Kind::Stretch || m.kind == TexMod::Kind::Turbulent) return true;
    }
    return false;
}

}  // namespace

// The mip levels of each picture, as the engine makes them: on the preparing thread, or at the draw.
TextureUpload::Upload levels(const QImage& image, const Image& flags, int maxTextureSize) {
    TextureUpload::Settings settings;
    settings.maxTextureSize = std::max(maxTextureSize, 1);
    // An empty Upload, without levels, is how texture() learns that there is no picture and turns
    // to the default one.
    if (image.isNull()) return {};
    return TextureUpload::upload(pictureOf(image), flags, settings);
}

bool ModelRenderer::initialize(bool es, QString* why) {
    initializeOpenGLFunctions();
    m_es = es;
    // Levels may have been prepared before this for the starting limit of 2048. texture() compares
    // their size with the value read here and makes the larger ones again.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    // The next draw() uploads everything into this context. It first deletes the names it still
    // holds, so when the context changes, release() must have run in the old one; otherwise those
    // numbers would be deleted in the new one.
    m_modelDirty = m_skinDirty = true;
    // With the parts of the model given so far; a model given later that needs more builds it anew.
    return m_program.initialize(es, modelFeatures(), why);
}

// ORs together the bits of the drawn surfaces, giving 0 without a model. uploadModel() compares
// the result with what the program was built for.
unsigned ModelRenderer::modelFeatures() const {
    unsigned features = 0;
    if (m_model)
        for (const GameModel::Surface& surface : m_model->surfaces)
            if (surface.drawn) features |= StageProgram::features(*surface.drawn);
    return features;
}

// Frees OpenGL's objects only: the model, the skin and levels not yet uploaded stay in memory. The
// dirty flags are not set here, so drawing again takes an initialize(), which sets them.
void ModelRenderer::release() {
    releaseModel();
    releaseSkin();
    m_program.release();
    m_coverage.reset();
}

// Projects each vertex of the model, those of surfaces that are not drawn included, and keeps the
// extremes. In a view 200 pixels wide, x from -0.5 to 0.5 gives left = 50 - 1 = 49 and right = 150
// + 1 = 151.
QRect ModelRenderer::screenBounds(const QMatrix4x4& mvp, QSize size) const {
    if (!m_model) return QRect();
    float x0 = 1, x1 = -1, y0 = 1, y1 = -1;
    bool any = false;
    for (const GameModel::Surface& surface : m_model->surfaces) {
        const std::vector<float>& p = surface.mesh.positions;
        for (size_t i = 0; i + 2 < p.size(); i += 3) {
            const QVector4D clip = mvp.map(QVector4D(p[i], p[i + 1], p[i + 2], 1));
            // Dividing by a w of zero or less would mirror the point or throw it to infinity, so
            // one such vertex makes the bounds useless and the whole view is returned.
            if (clip.w() <= 1e-6f) return QRect(QPoint(0, 0), size);
            const float x = clip.x() / clip.w(), y = clip.y() / clip.w();
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            any = true;
        }
    }
    if (!any) return QRect();
    const int left = int(std::floor((x0 + 1) / 2 * size.width())) - 1, right = int(std::ceil((x1 + 1) / 2 * size.width())) + 1;
    // Clip space has y up and the view has y down, so the top comes from the largest y: at a
    // height of 100, y1 = 0.5 gives 25 - 1 = 24.
    const int top = int(std::floor((1 - y1) / 2 * size.height())) - 1, bottom = int(std::ceil((1 - y0) / 2 * size.height())) + 1;
    return QRect(QPoint(left, top), QPoint(right, bottom)).intersected(QRect(QPoint(0, 0), size));
}

void ModelRenderer::drawCoverage(const StageProgram::Scene& scene, float depthFar) {
    // The surfaces are uploaded by draw(), so before the first draw there is nothing to mark.
    if (m_surfaces.empty()) return;
    if (!m_coverage) {
        static const char* const vertex = "attribute vec3 a_position;\nuniform mat4 u_mvp;\n"
                                          "void main() { gl_Position = u_mvp * vec4(a_position, 1.0); }\n";
        static const char* const fragment = "void main() { gl_FragColor = vec4(0.0); }\n";
        QString why;
        // buildProgram() puts a_position at location 0 while the calls below feed
        // StageProgram::kPosition: the two must stay the same number. A failed build leaves
        // m_coverage null, and the next call tries again.
        m_coverage = buildProgram(m_es, vertex, fragment, {"a_position"}, &why);
        if (!m_coverage) return;
    }
    glEnable(GL_DEPTH_TEST);
    // The depth range and the matrix have to be those of the draw() before. With others the depths
    // would no longer match the stored ones and LEQUAL would reject visible parts or accept hidden
    // ones.
    glDepthRangef(0, depthFar);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // Only alpha may be written, so the shader's 0 reaches the alpha channel and the colours drawn
    // before stay. Blending is off because it would mix that 0 with what is there.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    m_coverage->bind();
    m_coverage->setUniformValue("u_mvp", scene.mvp);
    glEnableVertexAttribArray(StageProgram::kPosition);
    for (const GpuSurface& gpu : m_surfaces) {
        // uploadModel() takes no surface without passes, which is what makes front() valid here.
        const ShaderEval::GlState state = ShaderEval::glState(*gpu.surface->drawn, gpu.surface->drawn->passes.front());
        if (state.cull) {
            glEnable(GL_CULL_FACE);
            glCullFace(GLenum(state.cullFace));
        } else {
            glDisable(GL_CULL_FACE);
        }
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glVertexAttribPointer(StageProgram::kPosition, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
    glDisableVertexAttribArray(StageProgram::kPosition);
    m_coverage->release();
    // The masks also govern glClear: left as they were, the next clear would skip the colours or
    // the depth.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthRangef(0, 1);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void ModelRenderer::setModel(std::shared_ptr<const GameModel::Model> model) {
    // Until the next draw(), m_surfaces still points into the model held before, which may be
    // freed here. After this call a draw() must therefore come before drawCoverage().
    m_model = std::move(model);
    m_modelDirty = true;
    prepareTextures();
}

// A null image takes the skin away, and pictureFor() then gives the game's own picture. The old
// skin's textures are deleted in the next draw(), as no context need be current here.
void ModelRenderer::setSkin(const QImage& skin) {
    m_skin = skin;
    m_skinDirty = true;
    prepareTextures();
}

std::pair<QImage, Image> ModelRenderer::pictureFor(const GameModel::Surface& surface, int stage, int frame) const {
    const Stage& parsed = surface.drawn->stages[size_t(stage)];
    // The slot's frame is clamped but the picture's below is not: frame 5 of a stage with 3 takes
    // the flags of frame 2, finds no picture and ends at the default image. The stage must have at
    // least one frame.
    const Image& slot = parsed.frames[size_t(std::clamp(frame, 0, int(parsed.frames.size()) - 1))];
    switch (slot.kind) {
        case Image::Kind::White:
        case Image::Kind::None:
            return {m_white, plainFlags(false)};
        case Image::Kind::Video:
            return {GameModel::defaultPicture()->image, plainFlags(true)};
        case Image::Kind::File:
            break;
    }
    GameModel::PicturePtr picture;
    if (size_t(stage) < surface.stages.size()) {
        const GameModel::Stage& pictures = surface.stages[size_t(stage)];
        if (size_t(frame) < pictures.frames.size()) picture = pictures.frames[size_t(frame)];
        if (picture && picture->isSkin) {
            // The skin replaces the picture but keeps the slot's flags, so one skin can need
            // several textures.
            if (!m_skin.isNull()) return {m_skin, slot};
            picture = size_t(frame) < pictures.gameOwnFrames.size() ? pictures.gameOwnFrames[size_t(frame)] : nullptr;
        }
    }
    if (!picture || picture->image.isNull()) return {GameModel::defaultPicture()->image, plainFlags(true)};
    // A picture larger than the view draws it comes made smaller already, off the window's thread.
    return {picture->forView.isNull() ? picture->image : picture->forView, slot};
}

// Asks pictureFor() just as the draw does, so the keys prepared ahead are the keys looked up
// later. A picture bound by several passes appears several times.
std::vector<std::pair<QImage, Image>> ModelRenderer::pictures() const {
    std::vector<std::pair<QImage, Image>> out;
    if (!m_model) return out;
    for (const GameModel::Surface& surface : m_model->surfaces) {
        if (!surface.drawn) continue;
        for (const Pass& pass : surface.drawn->passes)
            for (int stage : {pass.textures[0], pass.textures[1]}) {
                // A negative stage means that the pass leaves this texture unit unused.
                if (stage < 0) continue;
                const int frames = int(surface.drawn->stages[size_t(stage)].frames.size());
                for (int frame = 0; frame < frames; ++frame) out.push_back(pictureFor(surface, stage, frame));
            }
    }
    return out;
}

QImage ModelRenderer::whiteImage() {
    QImage white(8, 8, QImage::Format_RGBA8888);
    white.fill(Qt::white);
    return white;
}

void ModelRenderer::takePrepared() {
    // get() waits for its thread and rethrows what the thread threw. It can be called once on a
    // future, so the list is emptied afterwards.
    for (auto& preparing : m_preparing)
        for (auto& [made, upload] : preparing.get()) m_prepared[made] = std::move(upload);
    m_preparing.clear();
}

void ModelRenderer::prepareTextures() {
    std::vector<std::pair<QImage, Image>> todo;
    for (auto& [image, flags] : pictures()) {
        const TextureKey key = keyOf(image, flags);
        if (m_textures.count(key) || m_skinTextures.count(key) || m_prepared.count(key)) continue;
        todo.emplace_back(image, flags);
    }
    if (todo.empty()) return;
    // The thread gets its own copies of the limit and the list and touches no member, so no lock
    // is needed. The future must be kept: one from std::async waits in its destructor, and
    // dropping it here would block this call until the levels are made.
    const int maxTextureSize = m_maxTextureSize;
    // The images are shared, not copied: the thread only reads them.
    m_preparing.push_back(std::async(std::launch::async, [todo = std::move(todo), maxTextureSize] {
        std::map<TextureKey, TextureUpload::Upload> made;
        for (const auto& [image, flags] : todo) {
            const TextureKey key = keyOf(image, flags);
            // The list may hold a picture twice with the same flags; its levels are made once.
            if (!made.count(key)) made[key] = levels(image, flags, maxTextureSize);
        }
        return made;
    }));
}

// Needs the context current, as do the other functions that delete or make OpenGL objects. The
// default and white images' textures are in m_textures too, and go with the model.
void ModelRenderer::releaseModel() {
    for (const GpuSurface& surface : m_surfaces) {
        glDeleteBuffers(1, &surface.vertexBuffer);
        glDeleteBuffers(1, &surface.indexBuffer);
    }
    m_surfaces.clear();
    for (const auto& [key, name] : m_textures) glDeleteTextures(1, &name);
    m_textures.clear();
}

void ModelRenderer::releaseSkin() {
    for (const auto& [key, name] : m_skinTextures) glDeleteTextures(1, &name);
    m_skinTextures.clear();
}

GLuint ModelRenderer::texture(const QImage& image, const Image& flags, std::map<TextureKey, GLuint>* cache) {
    const TextureKey key = keyOf(image, flags);
    if (const auto it = cache->find(key); it != cache->end()) return it->second;
    // Reached only when the texture is not cached, so a frame that finds its textures ready does
    // not wait for a thread.
    takePrepared();
    TextureUpload::Upload up;
    if (const auto it = m_prepared.find(key); it != m_prepared.end()) {
        // The levels are moved out and their entry erased: once uploaded, the texture is the copy
        // that is kept.
        up = std::move(it->second);
        m_prepared.erase(it);
    }
    // Made ahead for a limit this OpenGL does not have: again.
    if (up.levels.empty() || up.levels.front().width > m_maxTextureSize || up.levels.front().height > m_maxTextureSize)
        up = levels(image, flags, m_maxTextureSize);
    if (up.levels.empty()) {
        // A picture the engine would stop at (too wide to resample) or none: its default image.
        const QImage& fallback = GameModel::defaultPicture()->image;
        // The default image itself gave no levels. Texture 0 is returned, since asking for the
        // default again would recurse without end.
        if (image.cacheKey() == fallback.cacheKey()) return 0;
        // The default image goes into the model's cache even when a skin failed, so releaseSkin()
        // does not delete a texture that the model's stages share.
        return texture(fallback, plainFlags(true), &m_textures);
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows follow each other without padding. Under an alignment of 8, left by other code, a row
    // of 3 pixels (12 bytes) would be read as 16 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t level = 0; level < up.levels.size(); ++level) {
        TextureUpload::Picture& p = up.levels[level];
        // A GL_RGB texture reads alpha 1, whatever the picture's bytes say.
        if (!up.alpha)
            for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
        // OpenGL ES 2 wants the internal format equal to the format of the data, so GL_RGBA is
        // used even for a picture without alpha.
        glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(up.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(up.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(up.wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(up.wrap));
    (*cache)[key] = name;
    return name;
}

GLuint ModelRenderer::textureFor(const GameModel::Surface& surface, int stage, int frame) {
    const auto [image, flags] = pictureFor(surface, stage, frame);
    // The skin is known by its cacheKey and kept in a map of its own, so a new skin throws away
    // its textures and leaves the model's.
    const bool skin = !m_skin.isNull() && image.cacheKey() == m_skin.cacheKey();
    return texture(image, flags, skin ? &m_skinTextures : &m_textures);
}

void ModelRenderer::uploadModel() {
    // Cleared first, so a program that fails to build is reported once for a model and not again
    // at each frame.
    m_modelDirty = false;
    releaseModel();
    if (!m_model) return;
    const unsigned features = modelFeatures();
    // Built again only when a needed bit is missing: a program with bits 011 serves a model that
    // needs 001, but one that needs 100 takes a new build.
    if (!m_program.built() || (m_program.builtFeatures() & features) != features) {
        QString why;
        if (!m_program.initialize(m_es, features, &why)) qWarning("svrail-view: %s", qPrintable(why));
    }
    for (const GameModel::Surface& surface : m_model->surfaces) {
        // The reader checked every array and index (4096 vertices a surface at most).
        const Md3::Surface& mesh = surface.mesh;
        const size_t vertices = mesh.vertexCount();
        if (vertices == 0 || mesh.indices.empty() || !surface.drawn || surface.drawn->passes.empty()) continue;
        // OpenGL ES 2 promises only 8 and 16-bit indices. With at most 4096 vertices the largest
        // index is 4095, so nothing is cut off.
        std::vector<quint16> indices(mesh.indices.begin(), mesh.indices.end());
        std::vector<float> interleaved;
        interleaved.reserve(vertices * 8);
        for (size_t v = 0; v < vertices; ++v) {
            // Eight floats a vertex: vertex 2 has its position from float 16, its normal from 19
            // and its texture coordinates from 22. The offsets in draw() and drawCoverage() rely
            // on this order.
            interleaved.insert(interleaved.end(), &mesh.positions[v * 3], &mesh.positions[v * 3] + 3);
            interleaved.insert(interleaved.end(), &mesh.normals[v * 3], &mesh.normals[v * 3] + 3);
            interleaved.insert(interleaved.end(), &mesh.texCoords[v * 2], &mesh.texCoords[v * 2] + 2);
        }
        GpuSurface gpu;
        // Points into the model's own vector, which m_model keeps alive and which is const, so it
        // stays valid until another model is set.
        gpu.surface = &surface;
        glGenBuffers(1, &gpu.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &gpu.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(quint16)), indices.data(), GL_STATIC_DRAW);
        gpu.indexCount = GLsizei(indices.size());
        m_surfaces.push_back(gpu);
    }
    // R_SortDrawSurfs: by the shader's sort key first; a model's surfaces of one key keep their order.
    std::stable_sort(m_surfaces.begin(), m_surfaces.end(), [](const GpuSurface& a, const GpuSurface& b) {
        return a.surface->drawn->sort < b.surface->drawn->sort;
    });
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Looks at the pass's own stage besides its textures' stages, because colour and alpha waves are
// found there even when the pass binds no texture.
bool ModelRenderer::animated() const {
    if (!m_model) return false;
    for (const GameModel::Surface& surface : m_model->surfaces) {
        if (!surface.drawn) continue;
        for (const Pass& pass : surface.drawn->passes)
            for (int stage : {pass.stage, pass.textures[0], pass.textures[1]})
                if (stage >= 0 && moves(surface.drawn->stages[size_t(stage)])) return true;
    }
    return false;
}

void ModelRenderer::draw(const StageProgram::Scene& scene, float depthFar) {
    if (m_modelDirty) uploadModel();
    if (m_skinDirty) {
        // Only the old textures go here; textureFor() makes the new ones when a pass first binds
        // them.
        m_skinDirty = false;
        releaseSkin();
    }
    // Leaves before any drawing state is changed, so there is nothing to put back.
    if (m_surfaces.empty() || !m_program.built()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthRangef(0, depthFar);
    m_program.begin(scene);
    for (GLuint attribute : {StageProgram::kPosition, StageProgram::kNormal, StageProgram::kTexCoord})
        glEnableVertexAttribArray(attribute);
    const GLsizei stride = 8 * sizeof(float);
    const double time = scene.frame.time;
    for (const GpuSurface& gpu : m_surfaces) {
        const GameModel::Surface& surface = *gpu.surface;
        const Definition& definition = *surface.drawn;
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        // With a buffer bound, the last argument is a byte offset into it: 0, 12 and 24 in a
        // stride of 32.
        glVertexAttribPointer(StageProgram::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(StageProgram::kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        glVertexAttribPointer(StageProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        for (const Pass& pass : definition.passes) {
            // OpenGL keeps its state from pass to pass, so each setting is written both ways;
            // otherwise one pass's blending or culling would leak into the next.
            const ShaderEval::GlState state = ShaderEval::glState(definition, pass);
            if (state.cull) {
                glEnable(GL_CULL_FACE);
                glCullFace(GLenum(state.cullFace));
            } else {
                glDisable(GL_CULL_FACE);
            }
            if (state.polygonOffset) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(state.offsetFactor, state.offsetUnits);
            } else {
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
            if (state.blend) {
                glEnable(GL_BLEND);
                glBlendFunc(GLenum(state.src), GLenum(state.dst));
            } else {
                glDisable(GL_BLEND);
            }
            glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
            glDepthFunc(GLenum(state.depthFunc));
            // R_BindAnimatedImage: the animMap frame of the moment, for each texture the pass binds.
            for (int unit = 0; unit < 2; ++unit) {
                const int stage = pass.textures[unit];
                if (stage < 0) continue;
                // The unit is chosen before textureFor() runs, because a texture made there is
                // bound to the active unit while it is filled.
                glActiveTexture(GLenum(GL_TEXTURE0 + unit));
                glBindTexture(GL_TEXTURE_2D,
                              textureFor(surface, stage, ShaderEval::animationFrame(definition.stages[size_t(stage)], time)));
            }
            glActiveTexture(GL_TEXTURE0);
            m_program.setPass(definition, pass, scene);
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
    }
    for (GLuint attribute : {StageProgram::kPosition, StageProgram::kNormal, StageProgram::kTexCoord})
        glDisableVertexAttribArray(attribute);
    m_program.end();
    // Puts back what the passes changed, whatever the last one left. Depth writes matter most:
    // with them off, the next clear would not touch the depth buffer. The depth test itself stays
    // on.
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDepthRangef(0, 1);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
