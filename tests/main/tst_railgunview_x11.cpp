// The 3D view as a player meets it, in a shaped, translucent, topmost window under a real X server and
// window manager, at the desktop's scales: the view loaded from the program folder's module at the
// first click on the preview square, a model of known colours where the camera must put them, the
// window's outline, opacity and stacking kept, a drag that turns the model and never moves the
// window, the wheel, a click back to the picture, and no frame drawn while the view is hidden or the
// window minimised. Seen from outside: xprop, xwininfo and the screen's pixels.
//
// The window is this program run again with --window (a demo of the view), because the scale is
// chosen before Qt starts; the test drives it by X events and a line protocol on its stdin and stdout.
#include "chrome/flash.h"
#include "chrome/stayontop.h"
#include "fixtures/shapedform.h"
#include "fixtures/xharness.h"
#include "main/railgunviewapi.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/runtime.h"

#include <QApplication>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QPainter>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <QtTest>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using xtest::WindowManager;

const QString kTitle = QStringLiteral("svrail railgun view");
const QColor kRoot(255, 128, 0);
const QColor kSurface(0x73, 0x73, 0x73);

// ---- The model and its pictures -----------------------------------------------------------------

// The skin: four quadrants, red top left, green top right, blue bottom left, yellow bottom right.
QImage quadrants() {
    QImage image(256, 256, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 128, 128, Qt::red);
    painter.fillRect(128, 0, 128, 128, Qt::green);
    painter.fillRect(0, 128, 128, 128, Qt::blue);
    painter.fillRect(128, 128, 128, 128, Qt::yellow);
    return image;
}

struct Corner {
    float x, y, z, s, t;
};

// A face given by its corners counter-clockwise as seen from outside, stored as MD3 stores triangles:
// clockwise from outside (the engine culls its front faces).
void addFace(Md3::Surface& surface, const Corner (&corners)[4], float nx, float ny, float nz) {
    const auto first = uint32_t(surface.positions.size() / 3);
    for (const Corner& c : corners) {
        surface.positions.insert(surface.positions.end(), {c.x, c.y, c.z});
        surface.normals.insert(surface.normals.end(), {nx, ny, nz});
        surface.texCoords.insert(surface.texCoords.end(), {c.s, c.t});
    }
    surface.indices.insert(surface.indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
}

// A box along the game's axes whose side faces (y = y0 towards the camera at the start, y = y1 away)
// each show the whole texture upright from outside, the near face first and the far face last: drawn
// without a depth test, the far face would paint the near one over with the picture mirrored.
Md3::Surface box(const QString& name, float x0, float x1, float y0, float y1, float z0, float z1) {
    Md3::Surface s;
    s.name = name.toStdString();
    addFace(s, {{x0, y0, z0, 0, 1}, {x1, y0, z0, 1, 1}, {x1, y0, z1, 1, 0}, {x0, y0, z1, 0, 0}}, 0, -1, 0);
    addFace(s, {{x0, y0, z1, 0, 1}, {x1, y0, z1, 1, 1}, {x1, y1, z1, 1, 0}, {x0, y1, z1, 0, 0}}, 0, 0, 1);
    addFace(s, {{x0, y1, z0, 0, 1}, {x1, y1, z0, 1, 1}, {x1, y0, z0, 1, 0}, {x0, y0, z0, 0, 0}}, 0, 0, -1);
    addFace(s, {{x1, y0, z0, 0, 1}, {x1, y1, z0, 1, 1}, {x1, y1, z1, 1, 0}, {x1, y0, z1, 0, 0}}, 1, 0, 0);
    addFace(s, {{x0, y1, z0, 0, 1}, {x0, y0, z0, 1, 1}, {x0, y0, z1, 1, 0}, {x0, y1, z1, 0, 0}}, -1, 0, 0);
    addFace(s, {{x1, y1, z0, 0, 1}, {x0, y1, z0, 1, 1}, {x0, y1, z1, 1, 0}, {x1, y1, z1, 0, 0}}, 0, 1, 0);
    return s;
}

// A railgun of two boxes: the barrel (32 x 8 x 16 units, along x) wears the skin, its own image magenta
// with no alpha at all (the view must draw it opaque, also where it resamples it); the stock below the
// barrel's rear half (6 units high) wears its own cyan. From the start the camera sees the railgun's
// right side, muzzle to the right: the skin upright on the barrel, the stock below its left half.
std::shared_ptr<const GameModel::Model> testModel() {
    auto model = std::make_shared<GameModel::Model>();
    GameModel::Surface barrel;
    barrel.mesh = box(QStringLiteral("gun"), -16, 16, -4, 4, 0, 16);
    barrel.shader = GameModel::kSkinTexture;
    barrel.namesSkin = true;
    auto skin = std::make_shared<GameModel::Picture>();
    skin->asked = barrel.shader;
    skin->isSkin = true;
    auto own = std::make_shared<GameModel::Picture>();
    own->image = QImage(96, 48, QImage::Format_ARGB32);  // resampled to a power of two, as the engine does
    own->image.fill(0x00FF00FFu);
    barrel.picture = skin;
    barrel.gameOwnPicture = own;
    // No script defines either shader: the engine draws each picture lit as a model.
    barrel.drawn = GameModel::implicitShader(barrel.shader.toStdString());
    barrel.stages = {{{skin}, {own}, skin}};
    GameModel::Surface stock;
    stock.mesh = box(QStringLiteral("stock"), -16, 0, -4, 4, -6, 0);
    stock.shader = QStringLiteral("models/weapons2/railgun/stock");
    auto cyan = std::make_shared<GameModel::Picture>();
    cyan->image = QImage(64, 64, QImage::Format_RGB32);
    cyan->image.fill(Qt::cyan);
    stock.picture = stock.gameOwnPicture = cyan;
    stock.drawn = GameModel::implicitShader(stock.shader.toStdString());
    stock.stages = {{{cyan}, {cyan}, cyan}};
    model->surfaces = {barrel, stock};
    return model;
}

// ---- The demo window -------------------------------------------------------------------------------

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The main window's preview square in a bare shaped window: the flat picture of the skin, which a
// click turns into the view, and a click on the view back into the picture.
class ViewDemo : public ShapedForm {
public:
    ViewDemo() { setWindowTitle(kTitle); }

    void command(const QString& line) {
        if (line == "still" || line == "turn") {
            m_autoTurn = line == "turn";
            if (m_view) m_view->setAutoTurn(m_autoTurn);
        } else if (line == "skin none" && m_view) {
            m_view->setSkin(QImage());
        } else if (line.startsWith("yaw ") && m_view) {
            m_view->turnBy(line.mid(4).toFloat());
        } else if (line == "smooth") {
            say("smooth " + (m_view ? m_view->smoothEdges() : QStringLiteral("none")));
        } else if (line.startsWith("note ") && m_view) {
            m_view->setNote(line.mid(5));
        } else if (line == "context") {
            // The kind of context the view gets: it asks for the default format, as this does.
            QOpenGLContext context;
            context.setFormat(QSurfaceFormat::defaultFormat());
            say(QStringLiteral("context %1").arg(!context.create() ? "none" : context.isOpenGLES() ? "es" : "desktop"));
        } else if (line == "keys") {
            say("keys " + m_keys->text());
        } else if (line == "frames") {
            say(QStringLiteral("frames %1").arg(m_view ? m_view->framesDrawn() : 0));
        } else if (line == "quit") {
            Unload();
        }
    }

protected:
    void Form_Load() override {
        Flash::SetTranslucency(hWnd(), 240);
        StayOnTop::SetTopmost(hWnd(), 1);
        QPixmap ground(480, 280);
        ground.fill(kSurface);
        setPicture(ground);
        m_picture = new rt::Image(this, QStringLiteral("ImgPreview"), 720, 960, 2360, 2360);
        m_picture->setStretch(true);
        m_picture->setPicture(QPixmap::fromImage(quadrants()));
        connect(m_picture, &rt::Image::MouseDown, this, [this](int button, int, float, float) {
            if (button == 1) showView();
        });
        // Stands for the skin list, which has the keyboard.
        m_keys = new QLineEdit(this);
        m_keys->setGeometry(216, 64, 209, 24);
        m_keys->setFocus();
        shape.apply(hWnd());
    }

private:
    void showView() {
        if (!m_view) {
            QString why;
            m_view = loadRailgunView(this, &why);
            if (!m_view) return say("unavailable " + why);
            m_view->setModel(testModel());
            m_view->setSkin(quadrants());
            m_view->setClickHandler([this] {
                say("clicked");
                showPicture();
            });
            m_view->setFailureHandler([this](const QString& why) {
                say("failed " + why);
                showPicture();
            });
        }
        m_view->setAutoTurn(m_autoTurn);
        QWidget* view = m_view->widget();
        view->setGeometry(m_picture->geometry());
        m_picture->hide();
        view->show();
        // Reported once the view has drawn: where it is, in the window's device pixels, and the
        // viewport it drew with.
        const int before = m_view->framesDrawn();
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll, before] {
            if (m_view->framesDrawn() == before) return;
            poll->deleteLater();
            const qreal ratio = devicePixelRatioF();
            const QRect at = m_view->widget()->geometry();
            const QRect device = QRectF(QPointF(at.topLeft()) * ratio, QSizeF(at.size()) * ratio).toRect();
            say(QStringLiteral("shown %1 %2 %3 %4 %5 %6")
                    .arg(device.x())
                    .arg(device.y())
                    .arg(device.width())
                    .arg(device.height())
                    .arg(m_view->framebufferSize().width())
                    .arg(m_view->framebufferSize().height()));
        });
        poll->start(20);
    }

    void showPicture() {
        m_view->widget()->hide();
        m_picture->show();
        say("picture");
    }

    rt::Image* m_picture = nullptr;
    QLineEdit* m_keys = nullptr;
    RailgunViewApi* m_view = nullptr;
    bool m_autoTurn = true;
};

int runDemo(int argc, char** argv) {
    // --gles: OpenGL ES 2 contexts for every view (through EGL), as on a desktop whose driver offers
    // no desktop OpenGL.
    if (argc > 2 && std::strcmp(argv[2], "--gles") == 0) {
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGLES);
        format.setVersion(2, 0);
        QSurfaceFormat::setDefaultFormat(format);
    }
    QApplication app(argc, argv);
    // The module is the build's, in its program folder.
    rt::setAppPathForTesting(QStringLiteral(SVRAIL_PROGRAM_DIR));
    ViewDemo* form = rt::Form::Load<ViewDemo>();
    if (!form) return 1;
    form->move(40, 40);
    form->Show();
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char buffer[512];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            commands.setEnabled(false);
            form->command("quit");
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
            form->command(QString::fromUtf8(pending.left(end)));
    });
    return rt::Form::exec();
}

// ---- The test's side -----------------------------------------------------------------------------

// The demo window run as a child on a display, spoken to by lines.
class Demo {
public:
    Demo() = default;
    ~Demo() {
        if (m_process.state() == QProcess::NotRunning) return;
        send("quit");
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    bool start(const xtest::XDisplay& x, const QStringList& environment, const QStringList& options = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        x.addSessionTo(env);
        for (const QString& setting : environment) env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), QStringList{"--window"} + options);
        return m_process.waitForStarted(5000);
    }
    void send(const QString& line) { m_process.write((line + '\n').toUtf8()); }

    // The rest of the next line that starts with `prefix` and a blank, waiting for one; a null text
    // when none came in time.
    QString waitFor(const QString& prefix, int timeoutMs = 10000) {
        const QString line = waitForAny({prefix}, timeoutMs);
        return line.isNull()                          ? line
               : line.mid(prefix.size() + 1).isNull() ? QStringLiteral("")
                                                      : line.mid(prefix.size() + 1);
    }
    // The next line that starts with one of `prefixes` (and a blank), whole; null when none came in time.
    QString waitForAny(const QStringList& prefixes, int timeoutMs = 10000) {
        QString found;
        xtest::waitUntil(
            [&] {
                read();
                for (qsizetype i = 0; i < m_lines.size(); ++i)
                    for (const QString& prefix : prefixes)
                        if (m_lines[i] == prefix || m_lines[i].startsWith(prefix + ' ')) {
                            found = m_lines[i];
                            m_lines.remove(0, i + 1);
                            return true;
                        }
                return false;
            },
            timeoutMs);
        return found;
    }
    // Whether a line starting with `prefix` came, without waiting.
    bool said(const QString& prefix) {
        read();
        for (const QString& line : m_lines)
            if (line.startsWith(prefix)) return true;
        return false;
    }
    int frames() {
        send("frames");
        return waitFor("frames").toInt();
    }

private:
    void read() {
        m_pending += m_process.readAllStandardOutput();
        for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0; m_pending.remove(0, end + 1))
            m_lines << QString::fromUtf8(m_pending.left(end));
    }
    QProcess m_process;
    QByteArray m_pending;
    QStringList m_lines;
};

// What a screen pixel shows, by the colours the test model and its window have: the lighting dims
// the model's colours but keeps their hues.
QString colourName(QColor c) {
    const int r = c.red(), g = c.green(), b = c.blue();
    if (r < 70 && g < 70 && b < 70 && qAbs(r - g) < 12 && qAbs(g - b) < 12) return "ground";
    const bool R = r > 110, G = g > 110, B = b > 110, noR = r < 80, noG = g < 80, noB = b < 80;
    if (R && noG && noB) return "red";
    if (G && noR && noB) return "green";
    if (B && noR && noG) return "blue";
    if (R && G && noB) return "yellow";
    if (R && B && noG) return "magenta";
    if (G && B && noR) return "cyan";
    return c.name();
}

struct ColourProbe {
    QPointF at;  // a share of the view's width and height from its top-left corner
    QString colour;
    const char* what;
};

// The probes that fail on `screen` over the view at `view` (screen pixels), one line each.
QString failedColours(const QImage& screen, const QRect& view, const QList<ColourProbe>& probes) {
    QStringList failed;
    for (const ColourProbe& p : probes) {
        const QPoint at = view.topLeft() + QPoint(qRound(p.at.x() * view.width()), qRound(p.at.y() * view.height()));
        const QString seen = colourName(screen.pixelColor(at));
        if (seen != p.colour)
            failed << QStringLiteral("%1 (%2, %3): expected %4, got %5")
                          .arg(QLatin1String(p.what))
                          .arg(at.x())
                          .arg(at.y())
                          .arg(p.colour, seen);
    }
    return failed.join('\n');
}

// The side view of the test model from the start: the camera fits the model's bounding sphere, a
// little above its right side, so the barrel's side fills the middle of the square with the skin
// upright, the stock below its rear, and the ground shows all around.
const QList<ColourProbe> kSideView = {
    {{0.30, 0.35}, "red", "the skin's top-left quadrant on the barrel's left, above"},
    {{0.70, 0.35}, "green", "the top-right quadrant on the right, above"},
    {{0.30, 0.55}, "blue", "the bottom-left quadrant on the left, below"},
    {{0.70, 0.55}, "yellow", "the bottom-right quadrant on the right, below"},
    {{0.30, 0.71}, "cyan", "the stock below the barrel's rear, in its own image"},
    {{0.70, 0.71}, "ground", "nothing below the muzzle's half"},
    {{0.50, 0.08}, "ground", "the ground above the model"},
    {{0.50, 0.92}, "ground", "the ground below the model"},
    {{0.03, 0.50}, "ground", "the ground left of the model"},
    {{0.97, 0.50}, "ground", "the ground right of the model"},
};

// How many pixels of the view show the model rather than the ground: its size on the screen.
int modelPixels(const QImage& view) {
    int count = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            if (colourName(view.pixelColor(x, y)) != "ground") ++count;
    return count;
}

// The view's ground read from outside: the run of ground pixels across a row near the view's top,
// where the model never is, found from the middle outwards.
int groundRunWidth(const QImage& screen, QPoint middle) {
    int left = middle.x(), right = middle.x();
    while (left > 0 && colourName(screen.pixelColor(left - 1, middle.y())) == "ground") --left;
    while (right + 1 < screen.width() && colourName(screen.pixelColor(right + 1, middle.y())) == "ground") ++right;
    return right - left + 1;
}

// The cut corners and set-in edges of the shaped window at `scale`, as tst_shape_x11 checks them.
QList<xtest::Probe> outlineProbes(qreal scale) {
    auto at = [scale](int x, int y) { return (QPointF(x, y) * scale).toPoint(); };
    return {{at(4, 4), kRoot, "the top-left corner is cut"},
            {at(475, 275), kRoot, "the bottom-right corner is cut"},
            {at(240, 8), kRoot, "the top edge is set in"},
            {at(8, 140), kRoot, "the left edge is set in"},
            {at(240, 140), kSurface, "the window's surface inside the outline"}};
}

}  // namespace

class RailgunViewX11Test : public QObject {
    Q_OBJECT
public:
    explicit RailgunViewX11Test(xtest::XServers* servers) : m_servers(servers) {}

private:
    xtest::XServers* m_servers;
    xtest::XServer* x = nullptr;
    std::unique_ptr<Demo> m_demo;
    QString m_id;
    QRect m_window;    // screen pixels
    QRect m_view;      // screen pixels
    QSize m_viewport;  // the view's last viewport, as it reports it

    // Starts the demo on the server for `wm` with `environment`, waits for its window, and with
    // `openView` clicks the picture to turn it into the view (the turn stopped first with `still`).
    bool open(WindowManager wm, const QStringList& environment, bool still = true, const QStringList& options = {}) {
        x = m_servers->get(wm);
        if (!x) return fail(m_servers->error());
        if (!x->setRootColour(kRoot.name())) return fail("the root colour could not be set");
        m_demo = std::make_unique<Demo>();
        if (!m_demo->start(*x, environment, options)) return fail("the demo did not start");
        m_id = x->findWindow("^" + kTitle + "$", 10000);
        if (m_id.isEmpty()) return fail("the demo's window never showed");
        if (!xtest::waitUntil([&] { return (m_window = x->geometry(m_id)).isValid(); })) return fail("no geometry");
        if (still) m_demo->send("still");
        return true;
    }
    bool fail(const QString& why) {
        m_error = why;
        return false;
    }
    QString m_error;

    // Clicks the middle of the preview square, then waits for the view to report it has drawn.
    bool clickToView(qreal scale) {
        const QPoint square = m_window.topLeft() + (QPointF(126, 142) * scale).toPoint();
        if (!x->mouseMove(square.x(), square.y()) || !x->click(1)) return fail("the click failed");
        const QString line = m_demo->waitForAny({"shown", "failed", "unavailable"}, 20000);
        if (!line.startsWith("shown ")) return fail("the view never drew: " + line);
        const QStringList f = line.mid(6).split(' ');
        m_view = QRect(f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt()).translated(m_window.topLeft());
        m_viewport = QSize(f[4].toInt(), f[5].toInt());
        // The window keeps its X window: nothing of its state is made anew.
        const QString id = x->findWindow("^" + kTitle + "$", 10000);
        return id == m_id || fail(QStringLiteral("the window %1 became %2").arg(m_id, id));
    }
    QPoint viewPoint(qreal fx, qreal fy) const {
        return m_view.topLeft() + QPoint(qRound(fx * m_view.width()), qRound(fy * m_view.height()));
    }

private slots:
    void cleanup() {
        m_demo.reset();
        if (x) x->setXftDpi(0);
    }

    void theViewInTheShapedWindow_data() {
        QTest::addColumn<WindowManager>("wm");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("xftDpi");    // 0: none set
        QTest::addColumn<double>("scale");  // device pixels per pixel at 96 dpi
        QTest::addColumn<QString>("shot");  // the screenshot's name in the test folder, or none
        const QStringList none;
        const QStringList one = {"QT_SCALE_FACTOR=1"};
        const QStringList half = {"QT_SCALE_FACTOR=1.5"};
        const QStringList two = {"QT_SCALE_FACTOR=2"};
        QTest::newRow("openbox at scale 1") << WindowManager::Openbox << one << 0 << 1.0 << "openbox-1";
        QTest::newRow("openbox at scale 1.5") << WindowManager::Openbox << half << 0 << 1.5 << "";
        QTest::newRow("openbox at scale 2") << WindowManager::Openbox << two << 0 << 2.0 << "openbox-2";
        QTest::newRow("openbox with Xft.dpi 192, as GNOME and KDE set a 200 % desktop")
            << WindowManager::Openbox << none << 192 << 2.0 << "";
        QTest::newRow("xfwm4 at scale 1") << WindowManager::Xfwm4 << one << 0 << 1.0 << "xfwm4-1";
        QTest::newRow("xfwm4 at scale 1.5") << WindowManager::Xfwm4 << half << 0 << 1.5 << "";
        QTest::newRow("xfwm4 at scale 2") << WindowManager::Xfwm4 << two << 0 << 2.0 << "xfwm4-2";
    }

    // The click turns the picture into the view, drawn at the screen's device pixels with the model
    // where the camera must put it; the window keeps its place, outline, opacity and stacking.
    void theViewInTheShapedWindow() {
        QFETCH(WindowManager, wm);
        QFETCH(QStringList, environment);
        QFETCH(int, xftDpi);
        QFETCH(double, scale);
        QFETCH(QString, shot);
        x = m_servers->get(wm);
        QVERIFY2(x, qPrintable(m_servers->error()));
        QVERIFY(x->setXftDpi(xftDpi));
        QVERIFY2(open(wm, environment), qPrintable(m_error));
        QCOMPARE(m_window.size(), (QSizeF(480, 280) * scale).toSize());
        // The flat picture first: its top-left quadrant reaches the square's top edge.
        const QRect flatSquare(m_window.topLeft() + (QPointF(48, 64) * scale).toPoint(), QSize(157, 157) * scale);
        QTRY_COMPARE_WITH_TIMEOUT(colourName(x->pixel(flatSquare.x() + flatSquare.width() * 3 / 10,
                                                      flatSquare.y() + flatSquare.height() / 12)),
                                  QString("red"), 5000);
        const QPoint before = m_window.topLeft();

        QVERIFY2(clickToView(scale), qPrintable(m_error));
        QVERIFY(x->waitUntilSteady(QRect(), m_view));
        // Drawn at device pixels: the viewport is the square's size times the scale, and the ground
        // seen on the screen is as wide.
        const QSize device = QSizeF(QSizeF(157, 157) * scale).toSize();
        QCOMPARE(m_viewport, device);
        QCOMPARE(m_view.size(), device);
        const QImage screen = shot.isEmpty()
                                  ? x->screenshot()
                                  : x->screenshot(QStringLiteral(SVRAIL_TEST_BIN_DIR "/railgunview-%1.png").arg(shot));
        QVERIFY2(qAbs(groundRunWidth(screen, viewPoint(0.5, 0.04)) - device.width()) <= 1,
                 qPrintable(QStringLiteral("the view's ground is %1 pixels wide on the screen, the square %2")
                                .arg(groundRunWidth(screen, viewPoint(0.5, 0.04)))
                                .arg(device.width())));

        const QString colours = failedColours(screen, m_view, kSideView);
        QVERIFY2(colours.isEmpty(), qPrintable(colours));

        // The window as it was: in its place, cut to its outline, translucent and above the others.
        QRect now;
        QVERIFY(xtest::waitUntil([&] { return (now = x->geometry(m_id)).isValid(); }));
        QCOMPARE(now.topLeft(), before);
        const QString outline = xtest::failedProbes(screen, now, outlineProbes(scale));
        QVERIFY2(outline.isEmpty(), qPrintable(outline));
        QTRY_COMPARE_WITH_TIMEOUT(x->property(m_id, "_NET_WM_WINDOW_OPACITY"), xtest::kOpacity240, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(x->property(m_id, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"), 5000);
        // and it still has the keyboard, for the list's arrow keys.
        QTRY_COMPARE_WITH_TIMEOUT(x->activeWindow(), m_id, 5000);
    }

    // The surfaces that wear the skin wear their own image when there is no skin, drawn opaque though
    // its alpha is nothing; the others keep theirs. The note is drawn over the scene, white.
    void theSkinTheGamesOwnImageAndTheNote() {
        QVERIFY2(open(WindowManager::Openbox, {"QT_SCALE_FACTOR=1"}), qPrintable(m_error));
        QVERIFY2(clickToView(1), qPrintable(m_error));
        const QRect band(m_view.x(), m_view.y() + m_view.height() * 3 / 4, m_view.width(), m_view.height() / 4);
        auto whitePixels = [&] {
            const QImage area = x->read(band);
            int count = 0;
            for (int y = 0; y < area.height(); ++y)
                for (int px = 0; px < area.width(); ++px)
                    if (area.pixelColor(px, y).lightness() > 200) ++count;
            return count;
        };
        QVERIFY(x->waitUntilSteady(QRect(), m_view));
        QCOMPARE(whitePixels(), 0);

        m_demo->send("skin none");
        const QList<ColourProbe> own = {
            {{0.30, 0.35}, "magenta", "the barrel in its own image"},
            {{0.70, 0.55}, "magenta", "the barrel in its own image"},
            {{0.30, 0.71}, "cyan", "the stock in its own image still"},
        };
        QTRY_VERIFY_WITH_TIMEOUT(failedColours(x->read(), m_view, own).isEmpty(), 5000);

        m_demo->send("note This game's railgun does not wear railgun1: a skin package changes nothing here.");
        QTRY_VERIFY_WITH_TIMEOUT(whitePixels() > 100, 5000);
        x->screenshot(QStringLiteral(SVRAIL_TEST_BIN_DIR "/railgunview-note.png"));
    }

    void theTurningViewFillsTheSquareAtEveryAngle_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("note");
        const QString twoLines = QStringLiteral("A skin doesn't show on this game's railgun.");
        QTest::newRow("scale 1, no note") << 1.0 << QString();
        QTest::newRow("scale 1, a note of two lines") << 1.0 << twoLines;
        QTest::newRow("scale 2, a note of two lines") << 2.0 << twoLines;
    }
    // Turned a full turn in steps of 15 degrees: the model's longest side on the screen is at least 80 %
    // of the square's side at each, and no part of it lies under the note's band.
    void theTurningViewFillsTheSquareAtEveryAngle() {
        QFETCH(double, scale);
        QFETCH(QString, note);
        QVERIFY2(open(WindowManager::Openbox, {QStringLiteral("QT_SCALE_FACTOR=%1").arg(scale)}), qPrintable(m_error));
        QVERIFY2(clickToView(scale), qPrintable(m_error));
        if (!note.isEmpty()) {
            m_demo->send("note " + note);
            QVERIFY2(xtest::waitUntil([&] { return x->pixel(m_view.x() + 1, m_view.bottom() - 1).red() < 0x20; }),
                     "the note's band is drawn");
        }
        double smallest = 1;
        int smallestYaw = 0;
        for (int yaw = 0; yaw < 360; yaw += 15) {
            if (yaw) m_demo->send("yaw 15");
            QVERIFY(x->waitUntilSteady(QRect(), m_view));
            const QImage view = x->read(m_view);
            // The band: the rows along the bottom darker than the ground at the view's left edge.
            int bandTop = view.height();
            while (!note.isEmpty() && bandTop > 0 && view.pixelColor(1, bandTop - 1).red() < 0x20) --bandTop;
            if (!note.isEmpty()) QVERIFY2(bandTop < view.height() * 9 / 10, "the note's band is drawn");
            // The model's coloured pixels (the note's text is white).
            QRect bounds;
            for (int y = 0; y < view.height(); ++y)
                for (int px = 0; px < view.width(); ++px) {
                    const QColor c = view.pixelColor(px, y);
                    if (c.hsvSaturation() > 100 && c.value() > 60) bounds |= QRect(px, y, 1, 1);
                }
            const double longest = double(std::max(bounds.width(), bounds.height())) / view.width();
            if (longest < smallest) smallest = longest, smallestYaw = yaw;
            QVERIFY2(longest >= 0.8, qPrintable(QStringLiteral("at yaw %1 the model's longest side is %2 of the square's")
                                                    .arg(yaw)
                                                    .arg(longest)));
            QVERIFY2(bounds.bottom() < bandTop,
                     qPrintable(QStringLiteral("at yaw %1 the model reaches row %2, the note's band begins at %3")
                                    .arg(yaw)
                                    .arg(bounds.bottom())
                                    .arg(bandTop)));
        }
        qInfo("the model's longest side: at least %.3f of the square's (at yaw %d)", smallest, smallestYaw);
    }

    void theEdgesAreSmooth_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 1") << 1.0;
        QTest::newRow("scale 2") << 2.0;
    }
    // Turned to a slant, the model's outline: most of its pixels that touch the ground mix its colour with
    // the ground's (their saturation falls), where drawn without smoothing they would show its colour
    // alone; the view says how it smoothed them.
    void theEdgesAreSmooth() {
        QFETCH(double, scale);
        QVERIFY2(open(WindowManager::Openbox, {QStringLiteral("QT_SCALE_FACTOR=%1").arg(scale)}), qPrintable(m_error));
        QVERIFY2(clickToView(scale), qPrintable(m_error));
        m_demo->send("yaw 25");
        QVERIFY(x->waitUntilSteady(QRect(), m_view));
        m_demo->send("smooth");
        const QString smooth = m_demo->waitFor("smooth");
        QVERIFY2(!smooth.isNull() && smooth != "none", qPrintable(smooth));
        const QImage view = x->read(m_view);
        x->screenshot(QStringLiteral(SVRAIL_TEST_BIN_DIR "/railgunview-edges-%1.png").arg(scale));
        int outline = 0, mixed = 0;
        for (int y = 1; y + 1 < view.height(); ++y)
            for (int px = 1; px + 1 < view.width(); ++px) {
                const QColor c = view.pixelColor(px, y);
                if (colourName(c) == "ground") continue;
                bool touches = false;
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                    touches = touches || colourName(view.pixelColor(px + d.x(), y + d.y())) == "ground";
                if (!touches) continue;
                ++outline;
                mixed += c.hsvSaturation() < 150;
            }
        qInfo("smoothed (%s): %d of the outline's %d pixels mix the model's colour with the ground's", qPrintable(smooth),
              mixed, outline);
        QVERIFY2(outline > 100 * scale, qPrintable(QString::number(outline)));
        QVERIFY2(mixed * 2 > outline, qPrintable(QStringLiteral("%1 of %2").arg(mixed).arg(outline)));
    }

    void dragWheelAndClick_data() {
        QTest::addColumn<WindowManager>("wm");
        QTest::addColumn<double>("scale");
        QTest::newRow("openbox at scale 1") << WindowManager::Openbox << 1.0;
        QTest::newRow("xfwm4 at scale 2") << WindowManager::Xfwm4 << 2.0;
    }

    // A drag turns the model and leaves the window where it is, as does one with the right button; the
    // wheel brings the model nearer and takes it away, within bounds; a click hands the square back to
    // the picture.
    void dragWheelAndClick() {
        QFETCH(WindowManager, wm);
        QFETCH(double, scale);
        QVERIFY2(open(wm, {QStringLiteral("QT_SCALE_FACTOR=%1").arg(scale)}), qPrintable(m_error));
        QVERIFY2(clickToView(scale), qPrintable(m_error));
        QVERIFY(x->waitUntilSteady(QRect(), m_view));
        const QImage side = x->read(m_view);
        const QRect window = x->geometry(m_id);

        // Left button down in the middle, across to the right and a little down, up.
        const QPoint middle = viewPoint(0.5, 0.5);
        const int step = qRound(15 * scale);
        QVERIFY(x->pressAndMove(middle, 1, {{step, 0}, {2 * step, step / 3}, {3 * step, step / 2}, {4 * step, step}}));
        QVERIFY(x->mouseUp(1));
        QVERIFY(x->waitUntilSteady(QRect(), m_view));
        const QImage turned = x->read(m_view);
        QVERIFY2(xtest::differingPixels(side, turned) > side.width() * side.height() / 10,
                 "the drag did not turn the model");
        QCOMPARE(x->geometry(m_id).topLeft(), window.topLeft());
        QVERIFY2(!m_demo->said("clicked"), "a drag counted as a click");
        QVERIFY2(!m_demo->said("picture"), "a drag handed the square back to the picture");
        // The keyboard stays with the form's controls.
        QVERIFY(x->key("k"));
        m_demo->send("keys");
        QCOMPARE(m_demo->waitFor("keys"), QString("k"));

        // The wheel: nearer, then farther than at first, then no farther than the bound.
        const int fitted = modelPixels(turned);
        QVERIFY(x->mouseMove(middle.x(), middle.y()));
        for (int i = 0; i < 3; ++i) QVERIFY(x->click(4));
        QVERIFY(x->waitUntilSteady(QRect(), m_view));
        const int nearer = modelPixels(x->read(m_view));
        QVERIFY2(nearer > fitted * 5 / 4, qPrintable(QStringLiteral("%1 -> %2 pixels").arg(fitted).arg(nearer)));
        for (int i = 0; i < 30; ++i) QVERIFY(x->click(5));
        QVERIFY(x->waitUntilSteady(QRect(), m_view));
        const int farthest = modelPixels(x->read(m_view));
        QVERIFY2(farthest < fitted * 3 / 4 && farthest > 0,
                 qPrintable(QStringLiteral("%1 -> %2 pixels").arg(fitted).arg(farthest)));
        for (int i = 0; i < 10; ++i) QVERIFY(x->click(5));
        QVERIFY(x->waitUntilSteady(QRect(), m_view));
        QCOMPARE(modelPixels(x->read(m_view)), farthest);
        QCOMPARE(x->geometry(m_id).topLeft(), window.topLeft());

        // The right button, which moves the window from its bare surface, moves nothing from the view.
        QVERIFY(x->pressAndMove(middle, 3, {{step, 0}, {2 * step, step}, {3 * step, 2 * step}}));
        QVERIFY(x->mouseUp(3));
        QVERIFY(xtest::holdsFor([&] { return x->geometry(m_id).topLeft() == window.topLeft(); }, 500));

        // A click, the pointer moved by a pixel or two between press and release as a hand does: the
        // window turns the square back into the picture.
        QVERIFY(x->pressAndMove(middle, 1, {{1, 0}, {2, 1}}));
        QVERIFY(x->mouseUp(1));
        QVERIFY2(!m_demo->waitFor("clicked").isNull(), "the click on the view was not reported");
        QVERIFY(!m_demo->waitFor("picture").isNull());
        QTRY_COMPARE_WITH_TIMEOUT(colourName(x->pixel(viewPoint(0.3, 0.08).x(), viewPoint(0.3, 0.08).y())),
                                  QString("red"), 5000);
        QCOMPARE(x->geometry(m_id).topLeft(), window.topLeft());
    }

    // The view turns on its own while it is shown, and draws nothing while it is hidden or its window
    // is minimised; a drag holds the turn, which goes on by itself a few seconds after the release.
    void theTurnHoldsWhileHiddenMinimisedOrDragged() {
        QVERIFY2(open(WindowManager::Openbox, {"QT_SCALE_FACTOR=1"}, false), qPrintable(m_error));
        QVERIFY2(clickToView(1), qPrintable(m_error));
        const QImage first = x->read(m_view);
        QTRY_VERIFY_WITH_TIMEOUT(xtest::differingPixels(first, x->read(m_view)) > first.width() * first.height() / 20,
                                 5000);
        int frames = m_demo->frames();
        QTRY_VERIFY_WITH_TIMEOUT(m_demo->frames() > frames + 5, 5000);

        // Hidden: back to the picture.
        QVERIFY(x->click(1));
        QVERIFY(!m_demo->waitFor("picture").isNull());
        frames = m_demo->frames();
        QVERIFY2(xtest::holdsFor([&] { return m_demo->frames() == frames; }, 1500), "frames drawn while hidden");

        // Shown again: it turns again.
        QVERIFY2(clickToView(1), qPrintable(m_error));
        frames = m_demo->frames();
        QTRY_VERIFY_WITH_TIMEOUT(m_demo->frames() > frames + 5, 5000);

        // Dragged: the turn waits, then goes on.
        const QPoint middle = viewPoint(0.5, 0.5);
        QVERIFY(x->pressAndMove(middle, 1, {{10, 0}, {20, 2}, {30, 4}}));
        QVERIFY(x->mouseUp(1));
        x->waitUntilSteady(QRect(), m_view, 1000);
        frames = m_demo->frames();
        QVERIFY2(xtest::holdsFor([&] { return m_demo->frames() == frames; }, 1000),
                 "the turn went on at once after the drag");
        QTRY_VERIFY_WITH_TIMEOUT(m_demo->frames() > frames + 5, 8000);
        QVERIFY2(!m_demo->said("clicked"), "the drag counted as a click");

        // Minimised, then mapped again.
        QVERIFY(x->xdotool({"windowminimize", "--sync", m_id}));
        QVERIFY(xtest::waitUntil([&] { return x->property(m_id, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN"); }));
        frames = m_demo->frames();
        QVERIFY2(xtest::holdsFor([&] { return m_demo->frames() == frames; }, 1500), "frames drawn while minimised");
        QVERIFY(x->xdotool({"windowactivate", "--sync", m_id}));
        QTRY_VERIFY_WITH_TIMEOUT(m_demo->frames() > frames + 5, 5000);
    }

    // The shaders in their OpenGL ES 2 form (GLSL ES 1.00), on a context made through EGL: the same view.
    void theViewOnOpenGLES() {
        QVERIFY2(open(WindowManager::Openbox, {"QT_SCALE_FACTOR=1", "QT_XCB_GL_INTEGRATION=xcb_egl"}, true, {"--gles"}),
                 qPrintable(m_error));
        m_demo->send("context");
        QCOMPARE(m_demo->waitFor("context"), QString("es"));
        QVERIFY2(clickToView(1), qPrintable(m_error));
        QVERIFY(x->waitUntilSteady(QRect(), m_view));
        const QString colours = failedColours(
            x->screenshot(QStringLiteral(SVRAIL_TEST_BIN_DIR "/railgunview-gles.png")), m_view, kSideView);
        QVERIFY2(colours.isEmpty(), qPrintable(colours));
    }

    // Where Qt can make no OpenGL context, the click says why and the picture stays.
    void withoutOpenGLThePictureStays() {
        QVERIFY2(open(WindowManager::Openbox, {"QT_SCALE_FACTOR=1", "QT_XCB_GL_INTEGRATION=none"}),
                 qPrintable(m_error));
        const QPoint square = m_window.topLeft() + QPoint(126, 142);
        QVERIFY(x->mouseMove(square.x(), square.y()));
        QVERIFY(x->click(1));
        const QString why = m_demo->waitFor("unavailable");
        QVERIFY2(!why.isNull(), "no reason given");
        QVERIFY2(why.contains("OpenGL"), qPrintable(why));
        QCOMPARE(colourName(x->pixel(m_window.x() + 48 + 47, m_window.y() + 64 + 13)), QString("red"));
        QCOMPARE(x->geometry(m_id).topLeft(), m_window.topLeft());
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--window") == 0) return runDemo(argc, argv);
    xtest::XServers servers;
    QCoreApplication app(argc, argv);
    RailgunViewX11Test test(&servers);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_railgunview_x11.moc"
