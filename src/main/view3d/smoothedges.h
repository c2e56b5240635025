// Smooth edges for the 3D view on any OpenGL, a software renderer's too: the scene is drawn into a
// multisampled framebuffer of the view's size (4 samples a pixel) and resolved into the window's; where
// the OpenGL has no multisampled framebuffers or no blit (OpenGL ES 2 without extensions), into one of
// twice the view's size, averaged 2 x 2 into the window's by a blit or, lacking one, a textured quad.
// The window itself asks for no samples: choosing a multisampled window format costs a software renderer
// a tenth of a second before the first frame, and the view's first frame is drawn straight into the window.
#pragma once
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QSize>

#include <memory>

class SmoothEdges : protected QOpenGLFunctions {
public:
    enum class Way { None, Multisampled, Supersampled };

    // In the current context: the way this OpenGL offers.
    void initialize(bool es);
    void release();
    Way way() const { return m_way; }
    int samples() const { return m_samples; }

    // Makes the scene's framebuffer of `size` device pixels current; false (the window's stays current)
    // when smooth edges can't be had here.
    bool begin(QSize size);
    // The scene into the window's framebuffer `target` (its object name, 0 for the default).
    void end(GLuint target);

private:
    bool makeBuffer(QSize size);

    bool m_es = false;
    Way m_way = Way::None;
    int m_samples = 0;
    QSize m_size;
    std::unique_ptr<QOpenGLFramebufferObject> m_buffer;
    std::unique_ptr<QOpenGLShaderProgram> m_average;  // the textured quad of the supersampled way, without a blit
    GLuint m_quad = 0;
};
