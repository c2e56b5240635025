// The 3D view's note: a line the player reads over the scene, white bold text wrapped to the view's
// width on a dark translucent band along its bottom or its top, drawn pixel for pixel in device pixels.
#pragma once
#include <QFont>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QSize>
#include <QString>

#include <memory>

class NoteBand : protected QOpenGLFunctions {
public:
    // In the current context; false, and why in `why`, when its program does not build.
    bool initialize(bool es, QString* why);
    // The GPU's part freed, the context current.
    void release();

    void setText(const QString& text);
    // The band made for a view `size` device-independent pixels at `ratio`, in `font`, if it is not
    // yet; its height in device pixels (0 for no note).
    int prepare(QSize size, qreal ratio, const QFont& font);
    // Drawn over what is there, along the view's bottom, or its top.
    void draw(QSize size, qreal ratio, const QFont& font, bool top = false);
    // The band's height in device pixels as last drawn; 0 when no note is drawn.
    int height() const { return m_textureSize.height(); }

private:
    void upload(QSize size, qreal ratio, const QFont& font);

    QString m_text;
    bool m_dirty = true;
    QSize m_for;  // the view's device size the band was made for
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    GLuint m_texture = 0;
    GLuint m_buffer = 0;
    QSize m_textureSize;
};
