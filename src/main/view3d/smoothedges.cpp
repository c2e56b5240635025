// Smooth edges: a multisampled framebuffer resolved into the window's, or one filtered into it.
#include "main/view3d/smoothedges.h"

#include "main/view3d/glsl.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

namespace {

// An upper limit: initialize() takes the smaller of this and the OpenGL's own maximum, so a
// maximum of 2 gives 2 samples.
constexpr int kSamples = 4;

// A corner serves as position and texture coordinate at once: -1 becomes 0 and 1 becomes 1, so the
// texture covers the viewport exactly.
const char* const kVertex = R"(
attribute vec2 a_position;
varying vec2 v_texCoord;
void main() {
    v_texCoord = a_position * 0.5 + 0.5;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

// The outline filter: four samples half a pixel off the centre along the diagonals, each the mean of the
// 2 x 2 pixels there (the texture's linear filter), together the 3 x 3 tent around the centre; where
// their coverage differs, the model's outline passes by and the pixel takes their mean.
const char* const kFragment = R"(
uniform sampler2D u_texture;
uniform vec2 u_texel;
uniform vec4 u_area;
varying vec2 v_texCoord;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    if (v_texCoord.x < u_area.x || v_texCoord.y < u_area.y || v_texCoord.x > u_area.z || v_texCoord.y > u_area.w) {
        gl_FragColor = vec4(c.rgb, 1.0);
        return;
    }
    vec4 a = texture2D(u_texture, v_texCoord + vec2(-0.5, -0.5) * u_texel);
    vec4 b = texture2D(u_texture, v_texCoord + vec2(0.5, -0.5) * u_texel);
    vec4 d = texture2D(u_texture, v_texCoord + vec2(-0.5, 0.5) * u_texel);
    vec4 e = texture2D(u_texture, v_texCoord + vec2(0.5, 0.5) * u_texel);
    float lo = min(min(a.a, b.a), min(d.a, e.a));
    float hi = max(max(a.a, b.a), max(d.a, e.a));
    gl_FragColor = vec4(hi - lo > 0.01 ? (a.rgb + b.rgb + d.rgb + e.rgb) * 0.25 : c.rgb, 1.0);
}
)";

}  // namespace

// Needs a current context. Multisampling is tried first, then the filter, and None is left when
// the filter's program does not build; begin() can still fall back to None later, when the
// framebuffer can't be made.
void SmoothEdges::initialize(bool es, bool software) {
    initializeOpenGLFunctions();
    m_es = es;
    const bool blit = QOpenGLFramebufferObject::hasOpenGLFramebufferBlit();
    QOpenGLContext* context = QOpenGLContext::currentContext();
    const bool multisample = context->format().version() >= qMakePair(3, 0) ||
                             context->hasExtension("GL_ARB_framebuffer_object") ||
                             context->hasExtension("GL_EXT_framebuffer_multisample");
    if (!software && multisample && blit) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // A maximum of 8 gives 4 here; 1 or 0 leaves nothing to resolve, and the filter is taken
        // instead.
        m_samples = std::min(kSamples, int(most));
    }
    m_way = m_samples > 1 ? Way::Multisampled : Way::Filtered;
    if (m_way == Way::Filtered) {
        QString why;
        m_filter = buildProgram(es, kVertex, kFragment, {"a_position"}, &why);
        if (!m_filter) {
            m_way = Way::None;
            return;
        }
        // The corners are in triangle strip order, lower pair then upper pair, as the four-vertex
        // draw in end() expects.
        const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenBuffers(1, &m_quad);
        glBindBuffer(GL_ARRAY_BUFFER, m_quad);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
}

void SmoothEdges::release() {
    m_buffer.reset();
    m_filter.reset();
    // The name is non-zero only once initialize() has resolved the OpenGL functions, so release()
    // makes no call of its own through them before that, and zeroing it keeps a second release()
    // from deleting twice.
    if (m_quad) glDeleteBuffers(1, &m_quad), m_quad = 0;
    m_size = QSize();
    m_way = Way::None;
}

QString SmoothEdges::describe() const {
    switch (m_way) {
        case Way::Multisampled: return QStringLiteral("%1 samples").arg(m_samples);
        case Way::Filtered: return QStringLiteral("filtered");
        case Way::None: break;
    }
    return QStringLiteral("none");
}

// The old framebuffer goes first, and m_buffer is set again only when each check has passed, so
// after a failure it is null and never half made.
bool SmoothEdges::makeBuffer(QSize size) {
    m_buffer.reset();
    m_size = size;
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    if (m_way == Way::Multisampled) {
        format.setSamples(m_samples);
    } else {
        format.setTextureTarget(GL_TEXTURE_2D);
        // The format must have an alpha channel, since the filter finds the outline by comparing
        // alpha; OpenGL ES 2 takes only the unsized name for it.
        format.setInternalTextureFormat(m_es ? GL_RGBA : GL_RGBA8);
    }
    auto buffer = std::make_unique<QOpenGLFramebufferObject>(size, format);
    if (!buffer->isValid()) return false;
    // Qt makes one without samples where the OpenGL refuses them.
    if (m_way == Way::Multisampled && buffer->format().samples() < 2) return false;
    if (m_way == Way::Filtered) {
        glBindTexture(GL_TEXTURE_2D, buffer->texture());
        // Linear filtering is what turns one fetch half a pixel off the centre into the mean of 2
        // x 2 pixels; clamping keeps fetches at the border from wrapping to the opposite edge.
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
    // The framebuffer is kept from frame to frame and made anew only for another size. One failure
    // sets None, so later frames don't try again until initialize() is called.
    if ((!m_buffer || size != m_size) && !makeBuffer(size)) {
        m_way = Way::None;
        return false;
    }
    m_buffer->bind();
    glViewport(0, 0, size.width(), size.height());
    return true;
}

// Call only after begin() returned true, as it uses that call's framebuffer and size. The outline
// is flipped to y up: with h = 100, rows 10 to 29 from the top are rows 70 to 89 from the bottom,
// and 69 to 90 with the margin.
void SmoothEdges::end(GLuint target, const QRect& outline) {
    const int w = m_size.width(), h = m_size.height();
    // Where the filter runs, in OpenGL's window coordinates (y up), a pixel more all round.
    const QRect filtered = outline.isNull() ? QRect(0, 0, w, h)
                                            : QRect(outline.x() - 1, h - 1 - outline.bottom() - 1, outline.width() + 2,
                                                    outline.height() + 2)
                                                  .intersected(QRect(0, 0, w, h));
    QOpenGLExtraFunctions* extra = QOpenGLContext::currentContext()->extraFunctions();
    if (m_way == Way::Multisampled) {
        extra->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_buffer->handle());
        extra->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        // Resolving needs source and target rectangles of the same size, hence no scaling and
        // GL_NEAREST. Only colour is copied; the scene's depth stays behind.
        extra->glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // This sets the read and the draw binding together, so the blit's source does not stay bound
    // for reading.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    if (m_way == Way::Filtered && !filtered.isEmpty()) {
        glViewport(0, 0, w, h);

        // The quad must replace every pixel it covers, whatever depth or blending the scene's last
        // pass left switched on.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        m_filter->bind();
        m_filter->setUniformValue("u_texture", 0);
        m_filter->setUniformValue("u_texel", QVector2D(1.0f / float(w), 1.0f / float(h)));
        // QRect's right() and bottom() are the last pixels inside, so 1 is added to reach the far
        // edge. With w = 100, pixels 9 to 30 give 0.09 to 0.31, and the centre of pixel 30, at
        // 0.305, is still within.
        m_filter->setUniformValue("u_area", QVector4D(float(filtered.left()) / w, float(filtered.top()) / h,
                                                      float(filtered.right() + 1) / w, float(filtered.bottom() + 1) / h));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_buffer->texture());
        glBindBuffer(GL_ARRAY_BUFFER, m_quad);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        m_filter->release();
        glDisable(GL_SCISSOR_TEST);
    }
    glViewport(0, 0, w, h);
}
