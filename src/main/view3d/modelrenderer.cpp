// The railgun on the GPU: buffers of the reader's own arrays, textures shared by picture, one pass.
#include "main/view3d/modelrenderer.h"

#include "main/view3d/glsl.h"

#include <QColor>

#include <algorithm>
#include <map>

namespace {

// The largest side a texture is given: the view covers a few hundred pixels at most.
constexpr int kMaxTextureSide = 1024;
// How much light a surface takes from the viewer's side, and how much it has from all around.
constexpr float kAmbient = 0.35f;
constexpr float kDiffuse = 0.65f;

const char* const kVertex = R"(
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
uniform mat3 u_normalMatrix;
varying vec3 v_normal;
varying vec2 v_texCoord;
void main() {
    v_normal = u_normalMatrix * a_normal;
    v_texCoord = a_texCoord;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// Both sides of a surface are drawn, as the engine draws a shader with "cull disable" (the railgun's
// glass): the side turned to the viewer takes the light, whichever way its normal points.
const char* const kFragment = R"(
uniform sampler2D u_texture;
uniform vec3 u_light;
uniform float u_ambient;
uniform float u_diffuse;
varying vec3 v_normal;
varying vec2 v_texCoord;
void main() {
    float length = length(v_normal);
    float facing = length > 0.0 ? abs(dot(v_normal, u_light)) / length : 1.0;
    vec3 colour = texture2D(u_texture, v_texCoord).rgb;
    gl_FragColor = vec4(colour * (u_ambient + u_diffuse * facing), 1.0);
}
)";

int powerOfTwoNear(int side) {
    int p = 1;
    while (p < side) p <<= 1;
    // The nearer of the two powers around the side, as a picture loses least that way.
    if (p > 1 && p - side > side - p / 2) p >>= 1;
    return p;
}

// An image made opaque: its alpha set to full, its colours kept.
QImage opaque(const QImage& image) {
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) line[x] |= 0xFF000000u;
    }
    return argb;
}

// The picture a surface draws of its own: the file the engine loads for it, or, where that is the
// tool's package, the game's own picture.
QImage ownPicture(const GameModel::Surface& surface) {
    const GameModel::PicturePtr& picture =
        surface.picture && surface.picture->isSkin ? surface.gameOwnPicture : surface.picture;
    // A picture larger than the view draws it comes made smaller already, off the window's thread.
    if (!picture) return QImage();
    return picture->forView.isNull() ? picture->image : picture->forView;
}

}  // namespace

bool ModelRenderer::initialize(bool es, QString* why) {
    initializeOpenGLFunctions();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    m_program = buildProgram(es, kVertex, kFragment, {"a_position", "a_normal", "a_texCoord"}, why);
    m_modelDirty = m_skinDirty = true;
    return bool(m_program);
}

void ModelRenderer::release() {
    releaseModel();
    if (m_skinTexture) glDeleteTextures(1, &m_skinTexture), m_skinTexture = 0;
    m_program.reset();
}

void ModelRenderer::setModel(std::shared_ptr<const GameModel::Model> model) {
    m_model = std::move(model);
    m_modelDirty = true;
}

void ModelRenderer::setSkin(const QImage& skin) {
    m_skin = skin;
    m_skinDirty = true;
}

void ModelRenderer::releaseModel() {
    for (const GpuSurface& surface : m_surfaces) {
        glDeleteBuffers(1, &surface.vertexBuffer);
        glDeleteBuffers(1, &surface.indexBuffer);
    }
    m_surfaces.clear();
    if (!m_textures.empty()) glDeleteTextures(GLsizei(m_textures.size()), m_textures.data());
    m_textures.clear();
}

GLuint ModelRenderer::makeTexture(const QImage& image) {
    if (image.isNull()) {
        // No picture to wear: plain mid grey, so the shape still reads.
        QImage grey(1, 1, QImage::Format_ARGB32);
        grey.fill(QColor(0x80, 0x80, 0x80));
        return makeTexture(grey);
    }
    // Power-of-two sides, as the engine resamples every texture, and as OpenGL ES 2 needs for
    // repeating, mipmapped textures.
    const int limit = std::min(kMaxTextureSide, int(m_maxTextureSize));
    const QSize side(std::min(powerOfTwoNear(image.width()), limit), std::min(powerOfTwoNear(image.height()), limit));
    // A picture with no alpha is made smaller before anything else, so a large one is never copied
    // whole; one with alpha loses it first, as smooth scaling would darken where it is low.
    QImage level;
    if (!image.hasAlphaChannel())
        level = opaque(image.size() == side ? image : image.scaled(side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        level = opaque(image);
    if (level.size() != side) level = level.scaled(side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row 0 of the picture is t = 0, its top, as in the game's texture coordinates.
    for (int mip = 0;; ++mip) {
        const QImage rgba = level.convertToFormat(QImage::Format_RGBA8888);
        glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.constBits());
        if (level.width() == 1 && level.height() == 1) break;
        level = level.scaled(std::max(1, level.width() / 2), std::max(1, level.height() / 2), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The game's texture coordinates may leave 0..1: the picture repeats, as in the engine.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

void ModelRenderer::uploadModel() {
    m_modelDirty = false;
    releaseModel();
    if (!m_model) return;
    // Surfaces that share a picture share its texture.
    std::map<qint64, int> textureOf;
    for (const GameModel::Surface& surface : m_model->surfaces) {
        // The reader checked every array and index (4096 vertices a surface at most).
        const Md3::Surface& mesh = surface.mesh;
        const size_t vertices = mesh.vertexCount();
        if (vertices == 0 || mesh.indices.empty()) continue;
        std::vector<quint16> indices(mesh.indices.begin(), mesh.indices.end());
        std::vector<float> interleaved;
        interleaved.reserve(vertices * 8);
        for (size_t v = 0; v < vertices; ++v) {
            interleaved.insert(interleaved.end(), &mesh.positions[v * 3], &mesh.positions[v * 3] + 3);
            interleaved.insert(interleaved.end(), &mesh.normals[v * 3], &mesh.normals[v * 3] + 3);
            interleaved.insert(interleaved.end(), &mesh.texCoords[v * 2], &mesh.texCoords[v * 2] + 2);
        }
        GpuSurface gpu;
        glGenBuffers(1, &gpu.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &gpu.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(quint16)), indices.data(), GL_STATIC_DRAW);
        gpu.indexCount = GLsizei(indices.size());
        gpu.wearsSkin = surface.wearsSkin();
        const QImage own = ownPicture(surface);
        const qint64 key = own.isNull() ? 0 : own.cacheKey();
        const auto known = textureOf.find(key);
        if (known != textureOf.end()) {
            gpu.ownTexture = known->second;
        } else {
            gpu.ownTexture = int(m_textures.size());
            m_textures.push_back(makeTexture(own));
            textureOf[key] = gpu.ownTexture;
        }
        m_surfaces.push_back(gpu);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void ModelRenderer::uploadSkin() {
    m_skinDirty = false;
    if (m_skinTexture) glDeleteTextures(1, &m_skinTexture), m_skinTexture = 0;
    if (!m_skin.isNull()) m_skinTexture = makeTexture(m_skin);
}

void ModelRenderer::draw(const QMatrix4x4& projection, const QMatrix4x4& view) {
    if (!m_program) return;
    if (m_modelDirty) uploadModel();
    if (m_skinDirty) uploadSkin();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    m_program->bind();
    m_program->setUniformValue("u_mvp", projection * view);
    m_program->setUniformValue("u_normalMatrix", view.normalMatrix());
    // The light comes from the viewer's side, a little above.
    m_program->setUniformValue("u_light", QVector3D(0.0f, 0.4f, 1.0f).normalized());
    m_program->setUniformValue("u_ambient", kAmbient);
    m_program->setUniformValue("u_diffuse", kDiffuse);
    m_program->setUniformValue("u_texture", 0);
    glActiveTexture(GL_TEXTURE0);
    for (int attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(GLuint(attribute));
    const GLsizei stride = 8 * sizeof(float);
    for (const GpuSurface& surface : m_surfaces) {
        const GLuint texture = surface.wearsSkin && m_skinTexture ? m_skinTexture : m_textures[size_t(surface.ownTexture)];
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindBuffer(GL_ARRAY_BUFFER, surface.vertexBuffer);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, surface.indexBuffer);
        glDrawElements(GL_TRIANGLES, surface.indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
    for (int attribute = 0; attribute < 3; ++attribute) glDisableVertexAttribArray(GLuint(attribute));
    m_program->release();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
