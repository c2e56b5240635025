// Smooth edges: a multisampled or a supersampled framebuffer, resolved into the window's.
#include "main/view3d/smoothedges.h"

#include "main/view3d/glsl.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

namespace {

constexpr int kSamples = 4;

const char* const kVertex = R"(
attribute vec2 a_position;
varying vec2 v_texCoord;
void main() {
    v_texCoord = a_position * 0.5 + 0.5;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

// At each window pixel's centre, which lies between four texels of the twice-as-large picture, the
// linear filter takes the mean of the four.
const char* const kFragment = R"(
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

}  // namespace

void SmoothEdges::initialize(bool es) {
    initializeOpenGLFunctions();
    m_es = es;
    const bool blit = QOpenGLFramebufferObject::hasOpenGLFramebufferBlit();
    QOpenGLContext* context = QOpenGLContext::currentContext();
    const bool multisample = context->format().version() >= qMakePair(3, 0) ||
                             context->hasExtension("GL_ARB_framebuffer_object") ||
                             context->hasExtension("GL_EXT_framebuffer_multisample");
    if (multisample && blit) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        m_samples = std::min(kSamples, int(most));
    }
    m_way = m_samples > 1 ? Way::Multisampled : Way::Supersampled;
    if (m_way == Way::Supersampled && !blit) {
        QString why;
        m_average = buildProgram(es, kVertex, kFragment, {"a_position"}, &why);
        if (!m_average) {
            m_way = Way::None;
            return;
        }
        const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenBuffers(1, &m_quad);
        glBindBuffer(GL_ARRAY_BUFFER, m_quad);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
}

void SmoothEdges::release() {
    m_buffer.reset();
    m_average.reset();
    if (m_quad) glDeleteBuffers(1, &m_quad), m_quad = 0;
    m_size = QSize();
}

bool SmoothEdges::makeBuffer(QSize size) {
    m_buffer.reset();
    m_size = size;
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    QSize bufferSize = size;
    if (m_way == Way::Multisampled) {
        format.setSamples(m_samples);
    } else {
        bufferSize = size * 2;
        format.setTextureTarget(GL_TEXTURE_2D);
        format.setInternalTextureFormat(m_es ? GL_RGBA : GL_RGBA8);
    }
    auto buffer = std::make_unique<QOpenGLFramebufferObject>(bufferSize, format);
    if (!buffer->isValid()) return false;
    // Qt makes one without samples where the OpenGL refuses them.
    if (m_way == Way::Multisampled && buffer->format().samples() < 2) return false;
    if (m_way == Way::Supersampled) {
        glBindTexture(GL_TEXTURE_2D, buffer->texture());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    m_buffer = std::move(buffer);
    return true;
}

bool SmoothEdges::begin(QSize size) {
    if (m_way == Way::None || size.isEmpty()) return false;
    if ((!m_buffer || size != m_size) && !makeBuffer(size)) {
        m_way = Way::None;
        return false;
    }
    m_buffer->bind();
    glViewport(0, 0, m_buffer->width(), m_buffer->height());
    return true;
}

void SmoothEdges::end(GLuint target) {
    const QRect scene(QPoint(0, 0), m_buffer->size());
    const QRect window(QPoint(0, 0), m_size);
    if (m_way == Way::Multisampled || !m_average) {
        QOpenGLExtraFunctions* extra = QOpenGLContext::currentContext()->extraFunctions();
        extra->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_buffer->handle());
        extra->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        extra->glBlitFramebuffer(scene.left(), scene.top(), scene.right() + 1, scene.bottom() + 1, window.left(), window.top(),
                                 window.right() + 1, window.bottom() + 1, GL_COLOR_BUFFER_BIT,
                                 m_way == Way::Multisampled ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, m_size.width(), m_size.height());
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        m_average->bind();
        m_average->setUniformValue("u_texture", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_buffer->texture());
        glBindBuffer(GL_ARRAY_BUFFER, m_quad);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        m_average->release();
    }
    glViewport(0, 0, m_size.width(), m_size.height());
}
