// The note's band: its picture painted with Qt, then drawn as a textured quad.
#include "main/view3d/noteband.h"

#include "main/view3d/glsl.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

const char* const kVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    v_texCoord = a_texCoord;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

// The band's picture is premultiplied: blended with (1, 1 - alpha).
const char* const kFragment = R"(
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

}  // namespace

bool NoteBand::initialize(bool es, QString* why) {
    initializeOpenGLFunctions();
    m_program = buildProgram(es, kVertex, kFragment, {"a_position", "a_texCoord"}, why);
    glGenBuffers(1, &m_buffer);
    m_dirty = true;
    return bool(m_program);
}

void NoteBand::release() {
    if (m_texture) glDeleteTextures(1, &m_texture), m_texture = 0;
    if (m_buffer) glDeleteBuffers(1, &m_buffer), m_buffer = 0;
    m_program.reset();
}

void NoteBand::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    m_dirty = true;
}

void NoteBand::upload(QSize size, qreal ratio, const QFont& font) {
    m_dirty = false;
    m_for = size * ratio;
    if (m_texture) glDeleteTextures(1, &m_texture), m_texture = 0;
    m_textureSize = QSize();
    if (m_text.isEmpty() || size.width() <= 0) return;
    // A pixel above and below the lines: the turning view frames the gun in what the band leaves.
    const int margin = 3, above = 1;
    const int flags = Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop;
    const QRect textArea(margin, above, size.width() - 2 * margin, size.height());
    // The lines measured as they are drawn: on a picture of the same pixels, with the same painter.
    auto paintText = [&](QImage& on, QRect* used) {
        QPainter painter(&on);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(textArea, flags, m_text, used);
    };
    QImage band(size * ratio, QImage::Format_RGBA8888_Premultiplied);
    band.setDevicePixelRatio(ratio);
    band.fill(Qt::transparent);
    QRect used;
    paintText(band, &used);
    const int bandHeight = std::min(size.height(), used.bottom() + 1 + above);
    band = QImage(QSize(size.width(), bandHeight) * ratio, QImage::Format_RGBA8888_Premultiplied);
    band.setDevicePixelRatio(ratio);
    band.fill(QColor(0, 0, 0, 150));
    paintText(band, nullptr);
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, band.width(), band.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, band.constBits());
    // Drawn pixel for pixel; a side that is no power of two is fine in ES 2 without mipmaps or repeat.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_textureSize = band.size();
}

int NoteBand::prepare(QSize size, qreal ratio, const QFont& font) {
    if (!m_program) return 0;
    if (m_dirty || m_for != size * ratio) upload(size, ratio, font);
    return m_texture ? m_textureSize.height() : 0;
}

void NoteBand::draw(QSize size, qreal ratio, const QFont& font, bool atTop) {
    if (!prepare(size, ratio, font)) return;
    const QSize device = size * ratio;
    if (device.height() <= 0) return;
    // The band in clip coordinates, the picture's first row at its top.
    const float share = 2.0f * float(m_textureSize.height()) / float(device.height());
    const float top = atTop ? 1.0f : -1.0f + share, bottom = top - share;
    const float quad[] = {-1, bottom, 0, 1, 1, bottom, 1, 1, -1, top, 0, 0, 1, top, 1, 0};
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_program->bind();
    m_program->setUniformValue("u_texture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    m_program->release();
    glDisable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
