// Smooth edges for the 3D view on any OpenGL, a software renderer's too. The scene is drawn into a
// framebuffer of the view's size and brought into the window's: multisampled (4 samples a pixel) and
// resolved by a blit where the OpenGL has both and draws on a GPU; elsewhere (a software renderer, OpenGL
// ES 2 without the extensions) one sample a pixel, the model's outline marked in the framebuffer's alpha
// (the renderer's coverage pass: 0 where the model is drawn, 1 on the ground), and filtered into the
// window's: a pixel the outline passes by takes the mean of its 3 x 3 neighbourhood, weighted as a
// tent; every other pixel stays as it was drawn, so the textures on the model stay as sharp as the game
// draws them. On Mesa's llvmpipe the filter costs a fraction of what 4 samples a pixel cost
// (bench/results.md). The window itself asks for no samples: choosing a multisampled window format costs
// a software renderer a tenth of a second before the first frame, and the view's first frame is drawn
// straight into the window.
#pragma once
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class SmoothEdges : protected QOpenGLFunctions {
public:
    enum class Way { None, Multisampled, Filtered };

    // In the current context: the way this OpenGL offers; the filter where `software` is true.
    void initialize(bool es, bool software);
    void release();
    Way way() const { return m_way; }
    // The way in words, for tests and benchmarks: "4 samples", "filtered", "none".
    QString describe() const;

    // Makes the scene's framebuffer of `size` device pixels current; false (the window's stays current)
    // when smooth edges can't be had here.
    bool begin(QSize size);
    // Whether the scene's outline must be marked in its alpha before end() (the filtered way).
    bool wantsCoverage() const { return m_way == Way::Filtered; }
    // The scene into the window's framebuffer `target` (its object name, 0 for the default); the filtered
    // way filters only `outline` (device pixels, y down: where the model may lie), and copies the rest.
    void end(GLuint target, const QRect& outline = QRect());

private:
    bool makeBuffer(QSize size);

    bool m_es = false;
    Way m_way = Way::None;
    int m_samples = 0;
    QSize m_size;
    std::unique_ptr<QOpenGLFramebufferObject> m_buffer;
    std::unique_ptr<QOpenGLShaderProgram> m_filter;
    GLuint m_quad = 0;
};
