// RailgunView: the game's railgun drawn in 3D as the engine draws it, stage by stage, in the light of an
// ordinary lit place, with the chosen skin on the surfaces that wear it: turning slowly, or in first
// person as the player holds it; with shaders at the OpenGL 2.1 / ES 2 level, so Mesa's software
// renderer and old GPUs draw it. Built into the module svrail-view.so; the program knows it only through
// RailgunViewApi (main/railgunviewapi.h). This class is the window, the player's input, the turn and the
// clock; the cameras (turningcamera.h, firstpersoncamera.h), the drawing of the model (modelrenderer.h),
// of the note (noteband.h) and the smooth edges (smoothedges.h) are apart.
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
#include "main/view3d/firstpersoncamera.h"
#include "main/view3d/modelrenderer.h"
#include "main/view3d/noteband.h"
#include "main/view3d/smoothedges.h"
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
    // What the view asks of OpenGL for its window: a depth buffer and no samples. Its edges are smoothed
    // from the second frame on through a framebuffer of its own (smoothedges.h): the first frame, which
    // the player waits for, is drawn straight into the window.
    static QSurfaceFormat surfaceFormat();
    // Whether unavailable() found a software renderer (Mesa's llvmpipe, softpipe, swrast), which draws
    // on the CPU.
    static bool softwareRenderer();

    // The turn: 30 degrees a second about the up axis.
    static constexpr float kTurnDegreesPerSecond = 30.0f;
    // Frames a second while turning or while the shaders move, and how long after a drag the turn waits
    // before it goes on.
    static constexpr int kFramesPerSecond = 30;
    static constexpr int kResumeAfterDragMs = 3000;

    // RailgunViewApi
    QWidget* widget() override { return m_container; }
    void setModel(std::shared_ptr<const GameModel::Model> model) override;
    void setSkin(const QImage& skin) override;
    void setNote(const QString& note) override;
    void setAutoTurn(bool on) override;
    void setPose(Pose pose) override;
    Pose pose() const override { return m_pose; }
    void setClickHandler(std::function<void()> handler) override { m_clickHandler = std::move(handler); }
    void setRightClickHandler(std::function<void()> handler) override { m_rightClickHandler = std::move(handler); }
    void setFailureHandler(std::function<void(const QString&)> handler) override {
        m_failureHandler = std::move(handler);
    }
    QString failure() const override { return m_failure; }
    int framesDrawn() const override { return m_frames; }
    long long firstFrameAt() const override { return m_firstFrameAt; }
    QSize framebufferSize() const override { return m_viewport; }
    void setShaderTime(double seconds) override;
    void setFieldOfView(float degrees) override;
    void turnBy(float degrees) override {
        m_camera.turn(degrees, 0);
        requestUpdate();
    }
    QString smoothEdges() const override { return m_smoothEdges; }

signals:
    // A press and release of the left button with no drag between them; of the right button.
    void clicked();
    void rightClicked();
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
    // Whether the view is shown: its widget visible, its window and its form's exposed, the form not
    // minimised, and it can draw.
    bool shown() const;
    // Whether the turn runs now: the turning view, wanted, not held by a drag, and shown.
    bool shouldTurn() const;
    // Whether frames are drawn on the clock now: while the turn runs, or the shaders move and the view is shown.
    bool shouldAnimate() const;
    // Starts or stops the frame timer as shouldAnimate() says.
    void updateTurning();
    // The shader time of the frame, in seconds.
    double shaderTime() const;
    void tick();
    void watchForm();
    void releaseGpu();

    std::shared_ptr<const GameModel::Model> m_model;
    Pose m_pose = Pose::Turning;
    TurningCamera m_camera;
    FirstPersonCamera m_firstPerson;
    QElapsedTimer m_clock;  // the engine's clock, from the view's making
    double m_heldTime = -1;

    // The turn and the drag.
    bool m_autoTurn = true;
    QTimer m_frameTimer;
    QTimer m_resumeTimer;  // single shot: the turn goes on a while after a drag
    QElapsedTimer m_sinceTick;
    bool m_pressed = false;
    Qt::MouseButton m_pressedButton = Qt::NoButton;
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
    SmoothEdges m_smooth;
    QString m_smoothEdges = QStringLiteral("none");

    QString m_failure;
    std::function<void()> m_clickHandler;
    std::function<void()> m_rightClickHandler;
    std::function<void(const QString&)> m_failureHandler;
    int m_frames = 0;
    long long m_firstFrameAt = 0;
    QSize m_viewport;
};
