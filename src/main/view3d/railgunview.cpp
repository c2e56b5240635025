// RailgunView: the window and its OpenGL context, the turn, the player's drag and wheel.
#include "main/view3d/railgunview.h"

#include "main/view3d/placelight.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// The ground behind the model: a dark grey that no skin's colours are mistaken for.
constexpr float kGround[3] = {0x28 / 255.0f, 0x28 / 255.0f, 0x28 / 255.0f};
// A drag turns the model half a degree for each pixel the pointer moves; a press that moves further
// than this many pixels before its release is a drag, not a click.
constexpr float kDegreesPerPixel = 0.5f;
constexpr int kClickSlop = 4;

// Set by unavailable(), which the module's factory calls before it makes a view.
bool s_softwareRenderer = false;
// The context unavailable() made, of the view's format, kept for the first view to draw with: a second
// one costs a software renderer a few milliseconds more before the first frame. The application holds
// it until a view takes it: one never taken (the game's files refused before the first frame) goes with
// the application, not after it, when a static's destructor would find no Qt to destroy it with.
QPointer<QOpenGLContext> s_probed;

std::unique_ptr<QOpenGLContext> takeProbed() {
    std::unique_ptr<QOpenGLContext> taken(s_probed.data());
    s_probed.clear();
    if (taken) taken->setParent(nullptr);
    return taken;
}

}  // namespace

RailgunView::RailgunView(QWidget* parent) {
    setSurfaceType(QWindow::OpenGLSurface);
    setFormat(surfaceFormat());
    // A click on the view leaves the keyboard with the form's own controls (the skin list's arrows).
    setFlag(Qt::WindowDoesNotAcceptFocus);
    m_container = QWidget::createWindowContainer(this, parent);
    m_container->setObjectName(QStringLiteral("RailgunView"));
    m_container->setFocusPolicy(Qt::NoFocus);
    m_container->hide();
    m_container->installEventFilter(this);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    m_frameTimer.setInterval(1000 / kFramesPerSecond);
    connect(&m_frameTimer, &QTimer::timeout, this, &RailgunView::tick);
    m_resumeTimer.setSingleShot(true);
    m_resumeTimer.setInterval(kResumeAfterDragMs);
    connect(&m_resumeTimer, &QTimer::timeout, this, &RailgunView::updateTurning);
    m_clock.start();
}

RailgunView::~RailgunView() {
    if (m_gpuReady && m_context->makeCurrent(this)) {
        releaseGpu();
        m_context->doneCurrent();
    }
}

QSurfaceFormat RailgunView::surfaceFormat() {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(24);
    format.setSamples(0);
    return format;
}

bool RailgunView::softwareRenderer() { return s_softwareRenderer; }

QString RailgunView::unavailable() {
    const QString platform = QGuiApplication::platformName();
    // The probe only learns whether there is an OpenGL and which.
    auto made = std::make_unique<QOpenGLContext>();
    QOpenGLContext& context = *made;
    context.setFormat(surfaceFormat());
    if (!context.create())
        //: Main window: tip at the pointer and tool tip of the preview square when the 3D view can't be made; it sizes
        //: itself. %1: Qt's platform plugin's name (xcb, wayland). libgl1-mesa-dri is a Debian package name: keep it.
        return QCoreApplication::translate(
                   "RailgunView",
                   "The 3D view needs OpenGL, and this display has none to give (no OpenGL context could be made "
                   "on Qt's %1 platform): install the graphics driver, or Mesa (Debian: libgl1-mesa-dri).")
            .arg(platform);
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        //: Main window: tip at the pointer and tool tip of the preview square when the 3D view can't be made; it sizes
        //: itself. %1: Qt's platform plugin's name. 'Made current': OpenGL's own term for a context ready to draw.
        return QCoreApplication::translate(
                   "RailgunView",
                   "The 3D view needs OpenGL, and the OpenGL of this display does not draw (its context could not "
                   "be made current on Qt's %1 platform).")
            .arg(platform);
    const QPair<int, int> version = context.format().version();
    const bool es = context.isOpenGLES();
    const char* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    //: Main window: stands for the renderer's name in "The 3D view needs OpenGL %1 or later, ... (%4)." when the
    //: driver gives none: in brackets after a version number, where a renderer's name (llvmpipe) would stand.
    const QString name = renderer ? QString::fromLatin1(renderer)
                                  : QCoreApplication::translate("RailgunView", "an unknown renderer");
    context.doneCurrent();
    delete s_probed.data();
    made->setParent(QCoreApplication::instance());
    s_probed = made.release();
    s_softwareRenderer = name.contains(QLatin1String("llvmpipe")) || name.contains(QLatin1String("softpipe")) ||
                         name.contains(QLatin1String("Software Rasterizer"));
    if (version < qMakePair(2, es ? 0 : 1))
        //: Main window: tip at the pointer and tool tip of the preview square when the 3D view can't be made; it sizes
        //: itself. %1: the version needed (2.1, or ES 2.0); %2.%3: the display's version; %4: the renderer's name.
        return QCoreApplication::translate("RailgunView",
                                           "The 3D view needs OpenGL %1 or later, and this display's is %2.%3 (%4).")
            .arg(es ? QStringLiteral("ES 2.0") : QStringLiteral("2.1"))
            .arg(version.first)
            .arg(version.second)
            .arg(name);
    return QString();
}

// ---- What is shown ------------------------------------------------------------------------------

void RailgunView::setModel(std::shared_ptr<const GameModel::Model> model) {
    m_model = std::move(model);
    std::vector<const std::vector<float>*> positions;
    if (m_model)
        for (const GameModel::Surface& surface : m_model->surfaces) positions.push_back(&surface.mesh.positions);
    m_camera.fit(positions);
    m_firstPerson.setTag(m_model ? m_model->hand.weapon : Md3::Tag());
    m_renderer.setModel(m_model);
    updateTurning();
    requestUpdate();
}

void RailgunView::setPose(Pose pose) {
    if (pose == m_pose) return;
    m_pose = pose;
    m_dragging = m_pressed = false;
    m_resumeTimer.stop();
    updateTurning();
    requestUpdate();
}

void RailgunView::setShaderTime(double seconds) {
    m_heldTime = seconds;
    updateTurning();
    requestUpdate();
}

void RailgunView::setFieldOfView(float degrees) {
    m_firstPerson.setFieldOfView(degrees);
    requestUpdate();
}

double RailgunView::shaderTime() const { return m_heldTime >= 0 ? m_heldTime : m_clock.nsecsElapsed() / 1e9; }

void RailgunView::setSkin(const QImage& skin) {
    m_renderer.setSkin(skin);
    requestUpdate();
}

void RailgunView::setNote(const QString& note) {
    m_note.setText(note);
    requestUpdate();
}

void RailgunView::setAutoTurn(bool on) {
    m_autoTurn = on;
    updateTurning();
}

void RailgunView::fail(const QString& why) {
    if (!m_failure.isEmpty()) return;
    m_failure = why;
    m_frameTimer.stop();
    if (m_failureHandler) m_failureHandler(why);
    emit failed(why);
}

// ---- The turn ------------------------------------------------------------------------------------

bool RailgunView::shown() const {
    if (!m_failure.isEmpty() || !m_container->isVisible() || !isExposed()) return false;
    // A child window stays exposed while its form is minimised (unmapped): the form's own says.
    const QWidget* form = m_container->window();
    return !form->isMinimized() && form->windowHandle() && form->windowHandle()->isExposed();
}

bool RailgunView::shouldTurn() const {
    if (m_pose != Pose::Turning || !m_autoTurn || m_dragging || m_resumeTimer.isActive()) return false;
    return shown();
}

bool RailgunView::shouldAnimate() const {
    // The energy scrolls on the engine's clock; a held clock moves nothing.
    return shouldTurn() || (m_heldTime < 0 && m_renderer.animated() && shown());
}

void RailgunView::updateTurning() {
    if (shouldAnimate()) {
        if (!m_frameTimer.isActive()) {
            m_sinceTick.start();
            m_frameTimer.start();
        }
    } else {
        m_frameTimer.stop();
    }
}

void RailgunView::tick() {
    if (!shouldAnimate()) {
        m_frameTimer.stop();
        return;
    }
    // The angle follows the clock, so a late frame does not slow the turn; a long gap (the machine
    // busy elsewhere) is not made up in one jump.
    const float seconds = std::min(m_sinceTick.restart() / 1000.0f, 0.1f);
    if (shouldTurn()) m_camera.turn(kTurnDegreesPerSecond * seconds, 0);
    requestUpdate();
}

// The view's own exposure, its widget's showing and hiding, and the form's state and exposure
// (minimised, unmapped) start and stop the turn.
void RailgunView::watchForm() {
    QWidget* form = m_container->window();
    if (form != m_watchedForm) {
        if (m_watchedForm) m_watchedForm->removeEventFilter(this);
        m_watchedForm = form;
        if (form != m_container) form->installEventFilter(this);
    }
    QWindow* handle = form->windowHandle();
    if (handle != m_watchedFormWindow) {
        if (m_watchedFormWindow) m_watchedFormWindow->removeEventFilter(this);
        m_watchedFormWindow = handle;
        if (handle) handle->installEventFilter(this);
    }
}

bool RailgunView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::ParentChange:
    case QEvent::Expose:
        // After the event has done its work, so the state it changes is read.
        QMetaObject::invokeMethod(
            this,
            [this] {
                watchForm();
                if (!m_container->isVisible()) m_pressed = m_dragging = false;
                // A platform with no OpenGL makes no window of this kind at all.
                if (m_container->isVisible() && !handle()) {
                    //: Main window: tip at the pointer and tool tip of the preview square when the 3D view can't
                    //: be made; it sizes itself.
                    fail(QCoreApplication::translate("RailgunView",
                                                     "The 3D view could not make its OpenGL window on this display."));
                }
                updateTurning();
            },
            Qt::QueuedConnection);
        break;
    default: break;
    }
    return QWindow::eventFilter(watched, event);
}

void RailgunView::exposeEvent(QExposeEvent*) {
    watchForm();
    if (isExposed()) render();
    updateTurning();
}

void RailgunView::resizeEvent(QResizeEvent*) { requestUpdate(); }

bool RailgunView::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest) {
        render();
        return true;
    }
    return QWindow::event(event);
}

void RailgunView::render() {
    if (!isExposed() || !m_failure.isEmpty()) return;
    if (!m_context) {
        std::unique_ptr<QOpenGLContext> context = takeProbed();
        // The probe asked for the format the window asks for (surfaceFormat()).
        if (!context) {
            context = std::make_unique<QOpenGLContext>();
            context->setFormat(requestedFormat());
            if (!context->create())
                //: Main window: tip at the pointer and tool tip of the preview square when the 3D view can't be
                //: made; it sizes itself.
                return fail(QCoreApplication::translate("RailgunView",
                                                        "The 3D view could not make its OpenGL context on this display."));
        }
        m_context = std::move(context);
    }
    if (!m_context->makeCurrent(this))
        //: Main window: tip at the pointer and tool tip of the preview square when the 3D view can't be made; it
        //: sizes itself.
        return fail(
            QCoreApplication::translate("RailgunView", "The 3D view's OpenGL context does not draw on this display."));
    if (!m_gpuReady) initializeGL();
    if (!m_failure.isEmpty()) return;
    paintGL();
    m_context->swapBuffers(this);
    if (!m_firstFrameAt)
        m_firstFrameAt = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// ---- The player's pointer --------------------------------------------------------------------------

void RailgunView::mousePressEvent(QMouseEvent* event) {
    // Every press is the view's: one on the form's bare surface would start a window move.
    event->accept();
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    if (m_pressed) return;  // a second button while one is held
    m_pressed = true;
    m_pressedButton = event->button();
    m_dragging = false;
    m_pressAt = m_lastAt = event->position();
}

void RailgunView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!m_pressed) return;
    const QPointF at = event->position();
    if (!m_dragging) {
        if ((at - m_pressAt).manhattanLength() <= kClickSlop) return;
        m_dragging = true;
        m_resumeTimer.stop();
        updateTurning();
        m_lastAt = m_pressAt;
    }
    const QPointF moved = at - m_lastAt;
    m_lastAt = at;
    // Only the left button turns the gun, and only the turning view: in first person it stays in the hand.
    if (m_pressedButton != Qt::LeftButton || m_pose != Pose::Turning) return;
    m_camera.turn(float(moved.x()) * kDegreesPerPixel, float(moved.y()) * kDegreesPerPixel);
    requestUpdate();
}

void RailgunView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!m_pressed || event->button() != m_pressedButton) return;
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        if (m_pose == Pose::Turning && m_pressedButton == Qt::LeftButton) m_resumeTimer.start();
        updateTurning();
        return;
    }
    if (m_pressedButton == Qt::RightButton) {
        if (m_rightClickHandler) m_rightClickHandler();
        emit rightClicked();
        return;
    }
    if (m_clickHandler) m_clickHandler();
    emit clicked();
}

// A double click's second press has come as a press already: two clicks.
void RailgunView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void RailgunView::wheelEvent(QWheelEvent* event) {
    event->accept();
    const float steps = event->angleDelta().y() / 120.0f;
    if (steps == 0 || m_pose != Pose::Turning) return;
    // The wheel turned away from the player brings the model nearer.
    m_camera.zoomBy(steps);
    requestUpdate();
}

// ---- OpenGL ----------------------------------------------------------------------------------------

// The context lives as long as the window; what lives in it goes in the destructor.
void RailgunView::initializeGL() {
    initializeOpenGLFunctions();
    QString why;
    const bool es = m_context->isOpenGLES();
    if (!m_renderer.initialize(es, &why) || !m_note.initialize(es, &why)) return fail(why);
    m_gpuReady = true;
    // The renderer knows now whether the shaders move.
    updateTurning();
}

void RailgunView::releaseGpu() {
    if (!m_gpuReady) return;
    m_renderer.release();
    m_note.release();
    m_smooth.release();
    m_gpuReady = false;
}

void RailgunView::paintGL() {
    ++m_frames;
    // The window's pixels are the screen's device pixels: sharp at any scale.
    const QSize device = size() * devicePixelRatio();
    const QFont font = m_container->font();
    // The note first: the turning view frames the gun above it, first person has it at the top.
    const bool noteOnTop = m_pose == Pose::FirstPerson;
    const int band = m_gpuReady ? m_note.prepare(size(), devicePixelRatio(), font) : 0;
    // The first frame straight into the window, the next ones with smooth edges (what the OpenGL offers
    // for them is asked only at the second); the second follows at once when nothing else would draw it.
    if (m_gpuReady && m_frames == 2) m_smooth.initialize(m_context->isOpenGLES(), s_softwareRenderer);
    const bool smooth = m_gpuReady && m_frames > 1 && m_smooth.begin(device);
    m_smoothEdges = smooth ? m_smooth.describe() : QStringLiteral("none");
    if (m_frames == 1 && m_gpuReady) QTimer::singleShot(0, this, [this] { requestUpdate(); });
    if (!smooth) glViewport(0, 0, device.width(), device.height());
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    m_viewport = smooth ? device : QSize(viewport[2], viewport[3]);

    glClearColor(kGround[0], kGround[1], kGround[2], 1.0f);
    glClearDepthf(1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!m_gpuReady) return;
    StageProgram::Scene scene;
    ShaderEval::Frame& frame = scene.frame;
    frame.time = shaderTime();
    frame.identityLight = ShaderEval::kIdentityLightWindowed;
    frame.entity = PlaceLight::kViewWeaponColour;
    float depthFar = 1.0f;
    QVector3D eye;
    if (m_pose == Pose::Turning) {
        m_camera.frame(device, QRectF(0, 0, device.width(), device.height() - band));
        scene.mvp = m_camera.projection() * m_camera.view();
        frame.light = PlaceLight::light(m_camera.modelAxes(), PlaceLight::kDirectionBehindViewer);
        eye = m_camera.eye();
    } else {
        scene.mvp = m_firstPerson.projection(device) * m_firstPerson.view();
        frame.light = PlaceLight::light(m_firstPerson.modelAxes());
        eye = m_firstPerson.eye();
        depthFar = FirstPersonCamera::kDepthFar;
    }
    frame.viewOrigin = frame.portalViewOrigin = {eye.x(), eye.y(), eye.z()};
    m_renderer.draw(scene, depthFar);
    if (smooth && m_smooth.wantsCoverage()) m_renderer.drawCoverage(scene, depthFar);
    if (smooth) m_smooth.end(m_context->defaultFramebufferObject(), m_renderer.screenBounds(scene.mvp, device));
    // The note's band from the second frame on, which follows at once: the first, which the player waits
    // for, needs no program and blend of the band's compiled for it. Its room is kept from the first.
    if (m_frames > 1) m_note.draw(size(), devicePixelRatio(), font, noteOnTop);
}
