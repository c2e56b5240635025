// RailgunView: the game's railgun drawn in 3D, turning slowly, with the chosen skin on the surfaces that
// wear it, with shaders at the OpenGL 2.1 / ES 2 level, so Mesa's software renderer and old GPUs draw
// it. Built into the module svrail-view.so; the program knows it only through RailgunViewApi
// (main/railgunviewapi.h). This class is the window, the player's input and the turn; the camera
// (turningcamera.h), the drawing of the model (modelrenderer.h) and of the note (noteband.h) are apart.
//
// The view is a native OpenGL window of its own held in a widget of the form
// (QWidget::createWindowContainer), not a QOpenGLWidget: a QOpenGLWidget has Qt compose the whole
// top-level window through OpenGL at every frame and make the form's X window anew when it first joins
// it, which under Mesa's llvmpipe at scale 2 cost 0.22 CPU seconds a second for an empty scene against
// 0.014 for the native window, and 27 MiB more. Being native, the view covers any sibling widget drawn
// over its area. It makes its OpenGL context itself, not through QOpenGLWindow, which (as
// QOpenGLWidget) goes on drawing with a context it could not make, and crashes (Qt 6.4).
#pragma once
#include "main/railgunviewapi.h"
#include "main/view3d/modelrenderer.h"
#include "main/view3d/noteband.h"
#include "main/view3d/turningcamera.h"

#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <memory>

class RailgunView : public QWindow, public RailgunViewApi, protected QOpenGLFunctions {
    Q_OBJECT
public:
    // The view and the widget that holds it in `parent` (widget()), which owns the view: deleting the
    // widget deletes the view.
    explicit RailgunView(QWidget* parent);
    ~RailgunView() override;

    // Why OpenGL can't draw the view on this display, in a sentence for the player; empty when it can.
    // Tries a context of the view's format on an offscreen surface, so nothing is shown.
    static QString unavailable();
    // What the view asks of OpenGL: a depth buffer, and 4 samples a pixel where the OpenGL offers
    // multisampling (none otherwise, silently), but none on a software renderer that unavailable()
    // has met: Mesa's llvmpipe spends 2.4 times the CPU time on a frame with them (0.19 against 0.08
    // seconds a second at scale 2), for edges that are sharp at device pixels without them.
    static QSurfaceFormat surfaceFormat();
    // Whether unavailable() found a software renderer (Mesa's llvmpipe, softpipe, swrast), which draws
    // on the CPU.
    static bool softwareRenderer();

    // The turn: 30 degrees a second about the up axis.
    static constexpr float kTurnDegreesPerSecond = 30.0f;
    // Frames a second while turning, and how long after a drag the turn waits before it goes on.
    static constexpr int kFramesPerSecond = 30;
    static constexpr int kResumeAfterDragMs = 3000;

    // RailgunViewApi
    QWidget* widget() override { return m_container; }
    void setModel(std::shared_ptr<const GameModel::Model> model) override;
    void setSkin(const QImage& skin) override;
    void setNote(const QString& note) override;
    void setAutoTurn(bool on) override;
    void setClickHandler(std::function<void()> handler) override { m_clickHandler = std::move(handler); }
    void setFailureHandler(std::function<void(const QString&)> handler) override {
        m_failureHandler = std::move(handler);
    }
    QString failure() const override { return m_failure; }
    int framesDrawn() const override { return m_frames; }
    QSize framebufferSize() const override { return m_viewport; }

signals:
    // A press and release of the left button with no drag between them.
    void clicked();
    // The view can't draw: why, in a sentence. Raised once.
    void failed(const QString& why);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void fail(const QString& why);
    // Draws a frame now: the context made at the first, then the scene, then the swap.
    void render();
    void initializeGL();
    void paintGL();
    // Whether the turn runs now: wanted, not held by a drag, the view shown and its window exposed.
    bool shouldTurn() const;
    // Starts or stops the frame timer as shouldTurn() says.
    void updateTurning();
    void tick();
    void watchForm();
    void releaseGpu();

    std::shared_ptr<const GameModel::Model> m_model;
    TurningCamera m_camera;

    // The turn and the drag.
    bool m_autoTurn = true;
    QTimer m_frameTimer;
    QTimer m_resumeTimer;  // single shot: the turn goes on a while after a drag
    QElapsedTimer m_sinceTick;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressAt;
    QPointF m_lastAt;
    QWidget* m_container = nullptr;
    QPointer<QWidget> m_watchedForm;
    QPointer<QWindow> m_watchedFormWindow;

    // The drawing, valid while the context lives.
    std::unique_ptr<QOpenGLContext> m_context;
    bool m_gpuReady = false;
    ModelRenderer m_renderer;
    NoteBand m_note;

    QString m_failure;
    std::function<void()> m_clickHandler;
    std::function<void(const QString&)> m_failureHandler;
    int m_frames = 0;
    QSize m_viewport;
};
