// The 3D view's drawing held against the game itself, in a real X server on Mesa's llvmpipe:
//  - side by side with the game's own client (tests/fixtures/enginejudge.h: Debian's ioquake3 with its
//    OpenGL 1 renderer, the one the view follows, on OpenArena's data), at the same size and field of
//    view: the view's first person and the engine's first-person screenshot of the same paks, the gun's
//    silhouettes (the view's with and without the model, the engine's with and without the gun) and their
//    overlap, the gun's mean colour, the energy that moves in a tenth of a second, the glass that lets
//    through what lies behind it. The pictures of both are left in the test folder
//    (modelrenderer-<tool|engine>-<size>-fov<fov>.png, their masks, and the glass's).
//  - a table of stage keywords, each drawn on a test quad by ModelRenderer from a shader the shader
//    reader parsed, and its pixels against what the engine's formulas (ShaderEval) give for them.
#include "fixtures/enginejudge.h"
#include "fixtures/openarena.h"
#include "fixtures/xharness.h"
#include "game/gameservice.h"
#include "game/shadereval.h"
#include "game/shaderscript.h"
#include "game/textureupload.h"
#include "main/railgunviewapi.h"
#include "main/view3d/modelrenderer.h"
#include "platform/runtime/runtime.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// A tool's picture and the engine's of one moment.
struct Silhouette {
    QImage with, without;  // the scene with the gun and without it
    QImage mask;           // white where they differ
    int pixels = 0;
    QColor mean;
};

Silhouette silhouette(const QImage& with, const QImage& without) {
    Silhouette s;
    s.with = with;
    s.without = without;
    s.mask = QImage(with.size(), QImage::Format_Grayscale8);
    s.mask.fill(0);
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y);
            if (a == without.pixel(x, y)) continue;
            s.mask.setPixel(x, y, 0xFFFFFFFFu);
            ++s.pixels;
            r += qRed(a), g += qGreen(a), b += qBlue(a);
        }
    if (s.pixels) s.mean = QColor(qRound(r / s.pixels), qRound(g / s.pixels), qRound(b / s.pixels));
    return s;
}

// Intersection over union of two masks of one size.
double overlap(const QImage& a, const QImage& b) {
    qint64 both = 0, either = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool p = qGray(a.pixel(x, y)) > 0, q = qGray(b.pixel(x, y)) > 0;
            both += p && q;
            either += p || q;
        }
    return either ? double(both) / double(either) : 0;
}

// The pixels of `mask` that change by more than 24 in a channel from `a` to `b`, as the judge counts them.
int moved(const QImage& a, const QImage& b, const QImage& mask) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!qGray(mask.pixel(x, y))) continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int change = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                         std::abs(qBlue(p) - qBlue(q))});
            count += change > 24;
        }
    return count;
}

// The glass's pixels, where the scene with it differs from the scene without it, and how the first
// stands to the second there: every channel at least as bright (`brighter`), darker by more than a
// rounding (`darker`), and the light the glass adds, in all three channels, a pixel on average.
struct Glass {
    int pixels = 0, brighter = 0, darker = 0;
    double added = 0;
};
Glass glassOver(const QImage& with, const QImage& behind, const QImage& region) {
    Glass g;
    qint64 added = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (!qGray(region.pixel(x, y))) continue;
            ++g.pixels;
            const QColor a = with.pixelColor(x, y), b = behind.pixelColor(x, y);
            const int d = (a.red() - b.red()) + (a.green() - b.green()) + (a.blue() - b.blue());
            added += d;
            if (a.red() >= b.red() && a.green() >= b.green() && a.blue() >= b.blue()) ++g.brighter;
            if (d < -6) ++g.darker;
        }
    g.added = g.pixels ? double(added) / g.pixels : 0;
    return g;
}

// The white pixels of `mask` whose whole (2 by + 1) square is white: the region less its edges.
QImage eroded(const QImage& mask, int by) {
    QImage out(mask.size(), QImage::Format_Grayscale8);
    out.fill(0);
    for (int y = by; y < mask.height() - by; ++y)
        for (int x = by; x < mask.width() - by; ++x) {
            bool inside = true;
            for (int dy = -by; dy <= by && inside; ++dy)
                for (int dx = -by; dx <= by && inside; ++dx) inside = qGray(mask.pixel(x + dx, y + dy)) > 0;
            if (inside) out.setPixel(x, y, 0xFFFFFFFFu);
        }
    return out;
}

bool within(QColor tool, QColor engine, double share) {
    return std::abs(tool.red() - engine.red()) <= share * engine.red() &&
           std::abs(tool.green() - engine.green()) <= share * engine.green() &&
           std::abs(tool.blue() - engine.blue()) <= share * engine.blue();
}

QString rgb(QColor c) { return QStringLiteral("%1/%2/%3").arg(c.red()).arg(c.green()).arg(c.blue()); }

// ---- The stage table's scene ------------------------------------------------------------------------
// A quad of 8 x 8 cells in the plane x = X, from y, z = -8 to 8, seen straight on by an orthographic
// camera at x = 64 looking back along -x, on a framebuffer of 128 x 128 pixels: y runs to the right, z up.
// Its texture coordinates are s = (y + 8) / 16 and t = (8 - z) / 16 (t = 0 at the top row), its normals
// turn across it. Its
// triangles run clockwise on the screen (the side they show, as the engine has them), or the other way
// round for a quad that turns its back.

constexpr int kSide = 128;
constexpr int kCells = 8;
constexpr float kHalf = 8;
const ShaderEval::Vec3 kCamera = {64, 0, 0};

Md3::Surface quad(float x, bool facing) {
    Md3::Surface s;
    s.name = "quad";
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            const float y = -kHalf + 2 * kHalf * i / kCells, z = kHalf - 2 * kHalf * j / kCells;
            s.positions.insert(s.positions.end(), {x, y, z});
            // Normals that turn across the quad, as on a curved surface, towards the half-way between the
            // way to the specular light and the way to the camera: every per-vertex term varies.
            const QVector3D n = QVector3D(1, 1.6f + 0.1f * y, 0.1f * z).normalized();
            s.normals.insert(s.normals.end(), {n.x(), n.y(), n.z()});
            s.texCoords.insert(s.texCoords.end(), {(y + kHalf) / (2 * kHalf), (kHalf - z) / (2 * kHalf)});
        }
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            const auto a = uint32_t(j * (kCells + 1) + i), b = a + 1, c = a + kCells + 1, d = c + 1;
            // On the screen a (top left) -> b (top right) -> c (bottom left) runs clockwise.
            if (facing)
                s.indices.insert(s.indices.end(), {a, b, c, b, d, c});
            else
                s.indices.insert(s.indices.end(), {a, c, b, b, c, d});
        }
    return s;
}

// The eye's coordinates of a model point: x_eye = y, y_eye = z, z_eye = x - 64.
QMatrix4x4 sceneMatrix() {
    QMatrix4x4 projection;
    projection.ortho(-kHalf, kHalf, -kHalf, kHalf, 1, 128);
    const QMatrix4x4 eye(0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, -kCamera[0], 0, 0, 0, 1);
    return projection * eye;
}

// The light, entity colour and moment of the table: a light in front of the quad and a little aside.
ShaderEval::Frame sceneFrame() {
    ShaderEval::Frame f;
    f.time = 0.37;
    f.identityLight = 1;
    f.entity = {200, 100, 50, 128};
    f.light = ShaderEval::entityLight({60, 60, 60}, {150, 120, 90}, {1, 0.3f, 0.4f},
                                      {ShaderEval::Vec3{1, 0, 0}, ShaderEval::Vec3{0, 1, 0}, ShaderEval::Vec3{0, 0, 1}}, 1);
    f.viewOrigin = f.portalViewOrigin = kCamera;
    return f;
}

// The pictures the rows' shaders name.
QImage scenePicture(const QString& name) {
    QImage image(64, 64, QImage::Format_ARGB32);
    if (name.endsWith("smooth.tga")) {
        // Smooth and periodic: a texel's colour moves little under a small change of coordinates, and
        // a repeat shows no seam.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const double s = (x + 0.5) / 64, t = (y + 0.5) / 64;
                auto wave = [](double v) { return int(std::lround(128 + 120 * std::sin(2 * M_PI * v))); };
                image.setPixel(x, y, qRgba(wave(s), wave(t + 0.25), wave(s + t), wave(s - t + 0.25)));
            }
    } else {
        image.fill(name.endsWith("a.tga") ? QColor(230, 40, 40) : name.endsWith("b.tga") ? QColor(40, 60, 220)
                                                                                            : QColor(90, 200, 90));
    }
    return image;
}

// A surface of the table's scene wearing `definition`, its pictures by name.
GameModel::Surface sceneSurface(float x, bool facing, std::shared_ptr<const ShaderScript::Definition> definition) {
    GameModel::Surface s;
    s.mesh = quad(x, facing);
    s.shader = QString::fromStdString(definition->name);
    for (const ShaderScript::Stage& stage : definition->stages) {
        GameModel::Stage pictures;
        for (const ShaderScript::Image& image : stage.frames) {
            GameModel::PicturePtr picture;
            if (image.kind == ShaderScript::Image::Kind::File) {
                auto p = std::make_shared<GameModel::Picture>();
                p->asked = p->loaded = QString::fromStdString(image.name);
                p->image = scenePicture(p->asked);
                picture = p;
            }
            pictures.frames.push_back(picture);
            pictures.gameOwnFrames.push_back(picture);
        }
        pictures.picture = pictures.frames.front();
        s.stages.push_back(pictures);
    }
    s.drawn = std::move(definition);
    return s;
}

using Colour = std::array<float, 4>;

// GL_LINEAR on a texture level, at (s, t), repeating or clamped to its edges.
Colour sample(const TextureUpload::Picture& p, bool clamp, float s, float t) {
    auto texel = [&](int x, int y) {
        if (clamp) {
            x = std::clamp(x, 0, p.width - 1), y = std::clamp(y, 0, p.height - 1);
        } else {
            x = ((x % p.width) + p.width) % p.width, y = ((y % p.height) + p.height) % p.height;
        }
        const uint8_t* c = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
        return Colour{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
    };
    if (clamp) s = std::clamp(s, 0.0f, 1.0f), t = std::clamp(t, 0.0f, 1.0f);
    const float u = s * p.width - 0.5f, v = t * p.height - 0.5f;
    const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
    const float fx = u - x0, fy = v - y0;
    Colour out{};
    const Colour a = texel(x0, y0), b = texel(x0 + 1, y0), c = texel(x0, y0 + 1), d = texel(x0 + 1, y0 + 1);
    for (size_t i = 0; i < 4; ++i)
        out[i] = (a[i] * (1 - fx) + b[i] * fx) * (1 - fy) + (c[i] * (1 - fx) + d[i] * fx) * fy;
    return out;
}

// What the engine's formulas give for the scene's pixel (px, py), the surfaces drawn in the order of
// their sort keys over `clear`: each pass's colours and texture coordinates worked at the vertices of
// the triangle under the pixel (ShaderEval) and interpolated across it as OpenGL does, its textures as
// the engine uploads them, the second texture's modulate or add, the alpha test, the depth test and
// write, the blend.
Colour expected(const std::vector<GameModel::Surface>& surfaces, int px, int py, Colour clear) {
    const ShaderEval::Frame frame = sceneFrame();
    Colour colour = clear;
    float depth = 1;
    std::vector<const GameModel::Surface*> order;
    for (const GameModel::Surface& s : surfaces) order.push_back(&s);
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->drawn->sort < b->drawn->sort; });
    const float y = -kHalf + 2 * kHalf * (px + 0.5f) / kSide, z = kHalf - 2 * kHalf * (py + 0.5f) / kSide;
    for (const GameModel::Surface* surface : order) {
        const ShaderScript::Definition& d = *surface->drawn;
        const Md3::Surface& mesh = surface->mesh;
        // The cell and its triangle: a b c above the diagonal from b to c, b d c below it.
        const float u = (y + kHalf) / (2 * kHalf) * kCells, v = (kHalf - z) / (2 * kHalf) * kCells;
        const int i = std::min(int(u), kCells - 1), j = std::min(int(v), kCells - 1);
        const float fu = u - i, fv = v - j;
        const uint32_t a = uint32_t(j * (kCells + 1) + i), b = a + 1, c = a + kCells + 1, dd = c + 1;
        uint32_t corner[3];
        float weight[3];
        if (fu + fv <= 1) {
            corner[0] = a, corner[1] = b, corner[2] = c;
            weight[0] = 1 - fu - fv, weight[1] = fu, weight[2] = fv;
        } else {
            corner[0] = dd, corner[1] = c, corner[2] = b;
            weight[0] = fu + fv - 1, weight[1] = 1 - fu, weight[2] = 1 - fv;
        }
        // Which way the triangles run: the engine culls the side they don't show unless two-sided.
        const bool facing = mesh.indices[1] == 1;
        if (d.cull == ShaderScript::Cull::Front && !facing) continue;
        if (d.cull == ShaderScript::Cull::Back && facing) continue;
        const float fragmentDepth = ((kCamera[0] - mesh.positions[0]) - 1) / 127.0f;
        ShaderEval::Vertex vertex[3];
        for (int k = 0; k < 3; ++k) {
            const size_t n = corner[k];
            vertex[k].position = {mesh.positions[n * 3], mesh.positions[n * 3 + 1], mesh.positions[n * 3 + 2]};
            vertex[k].normal = {mesh.normals[n * 3], mesh.normals[n * 3 + 1], mesh.normals[n * 3 + 2]};
            vertex[k].st = {mesh.texCoords[n * 2], mesh.texCoords[n * 2 + 1]};
        }
        for (const ShaderScript::Pass& pass : d.passes) {
            const ShaderScript::Stage& stage = d.stages[size_t(pass.stage)];
            Colour vc{};
            for (int k = 0; k < 3; ++k) {
                const ShaderEval::Rgba c = ShaderEval::vertexColor(stage, frame, vertex[k]);
                for (size_t ch = 0; ch < 4; ++ch) vc[ch] += weight[k] * c[ch] / 255.0f;
            }
            Colour texture[2];
            for (int unit = 0; unit < 2; ++unit) {
                const int t = pass.textures[unit];
                if (t < 0) continue;
                const ShaderScript::Stage& bound = d.stages[size_t(t)];
                const int f = ShaderEval::animationFrame(bound, frame.time);
                const ShaderScript::Image& slot = bound.frames[size_t(f)];
                float st[2] = {0, 0};
                for (int k = 0; k < 3; ++k) {
                    const ShaderEval::St one = ShaderEval::texCoord(bound, frame, vertex[k]);
                    st[0] += weight[k] * one[0], st[1] += weight[k] * one[1];
                }
                QImage image(8, 8, QImage::Format_ARGB32);
                image.fill(Qt::white);
                if (slot.kind == ShaderScript::Image::Kind::File) image = surface->stages[size_t(t)].frames[size_t(f)]->image;
                const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
                TextureUpload::Picture picture;
                picture.width = rgba.width(), picture.height = rgba.height();
                picture.rgba.assign(rgba.constBits(), rgba.constBits() + rgba.sizeInBytes());
                const bool file = slot.kind == ShaderScript::Image::Kind::File;
                TextureUpload::Upload up = TextureUpload::upload(picture, file && slot.mipmap, file && slot.picmip, slot.clamp);
                texture[unit] = sample(up.levels.front(), slot.clamp, st[0], st[1]);
                if (!up.alpha) texture[unit][3] = 1;
            }
            Colour fragment;
            for (size_t ch = 0; ch < 4; ++ch) fragment[ch] = texture[0][ch] * vc[ch];
            if (pass.textures[1] >= 0)
                for (size_t ch = 0; ch < 4; ++ch)
                    fragment[ch] = pass.env == ShaderScript::Pass::Env::Add && ch < 3
                                       ? std::min(fragment[ch] + texture[1][ch], 1.0f)
                                       : fragment[ch] * texture[1][ch];
            if (!ShaderEval::passesAlphaTest(stage.alphaFunc, fragment[3])) continue;
            const bool equal = stage.depthFunc == ShaderScript::DepthFunc::Equal;
            if (equal ? std::abs(fragmentDepth - depth) > 1e-4f : fragmentDepth > depth + 1e-6f) continue;
            colour = ShaderEval::blend(pass.src, pass.dst, fragment, colour);
            if (pass.depthWrite) depth = fragmentDepth;
        }
    }
    return colour;
}

}  // namespace

class ModelRendererX11Test : public QObject {
    Q_OBJECT
public:
    explicit ModelRendererX11Test(xtest::XServer* x) : m_x(x) {}

private:
    xtest::XServer* m_x;
    QString m_data;                          // OpenArena's unpacked packages
    std::unique_ptr<QTemporaryDir> m_game;   // a game folder whose baseq3 holds OpenArena's paks
    GameService::LoadPtr m_load;
    QList<QSharedPointer<QTemporaryDir>> m_runs;

    // The view in a window of its own at the screen's top-left corner, `size` pixels, in first person.
    struct Window {
        std::unique_ptr<QWidget> widget;
        RailgunViewApi* view = nullptr;
    };
    Window firstPerson(QSize size, int fov) {
        Window w;
        w.widget = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        w.widget->setGeometry(QRect(QPoint(0, 0), size));
        QString why;
        w.view = loadRailgunView(w.widget.get(), &why);
        if (!w.view) {
            qWarning("no view: %s", qPrintable(why));
            return w;
        }
        w.view->setModel(std::shared_ptr<const GameModel::Model>(m_load, &*m_load->model));
        w.view->setSkin(QImage());
        w.view->setPose(RailgunViewApi::Pose::FirstPerson);
        w.view->setFieldOfView(float(fov));
        w.view->setShaderTime(1.0);
        w.view->widget()->setGeometry(QRect(QPoint(0, 0), size));
        w.view->widget()->show();
        w.widget->show();
        return w;
    }
    // What the screen shows of the window once the view has drawn with smooth edges and holds still.
    QImage settled(const Window& w) {
        const int before = w.view->framesDrawn();
        xtest::waitUntil([&] { return w.view->framesDrawn() > before + 1; }, 10000);
        const QRect area(w.widget->mapToGlobal(QPoint(0, 0)), w.widget->size());
        m_x->waitUntilSteady(QRect(), area, 5000);
        return m_x->read(area).convertToFormat(QImage::Format_RGB32);
    }
    enginejudge::Result judge(const enginejudge::Layout& layout) {
        m_runs << QSharedPointer<QTemporaryDir>::create();
        return enginejudge::run(*m_x, m_data, layout, m_runs.last()->path());
    }
    // The game's folders for both: OpenArena's paks as the engine judge's base game, and as the tool's
    // game folder's baseq3.
    void loadTheGame() {
        if (!QFileInfo(enginejudge::kClient).isExecutable()) QSKIP("the game's client (Debian's ioquake3) is not installed");
        SVRAIL_OPENARENA_GAME(root);
        m_data = root;
        m_game = std::make_unique<QTemporaryDir>();
        const QString baseq3 = m_game->path() + QStringLiteral("/baseq3");
        QVERIFY(QDir().mkpath(baseq3) && QDir().mkpath(m_game->path() + QStringLiteral("/Stormvault")));
        for (const char* pak : {"pak0.pk3", "pak1-maps.pk3", "pak6-patch088.pk3"})
            QVERIFY(QFile::link(root + QStringLiteral("/usr/share/games/openarena/baseoa/") + pak,
                                baseq3 + QLatin1Char('/') + pak));
        m_load = GameService::loadNow(m_game->path(), GameModel::Pictures::Decoded);
        QVERIFY2(m_load->model, qPrintable(m_load->model.why()));
        const GameModel::Model& model = *m_load->model;
        QCOMPARE(model.hand.model, GameModel::kShotgunHandPath);
        QVERIFY2(model.hand.tagFound, qPrintable(model.hand.problem));
    }

    static QString shot(const QString& name) { return QStringLiteral(SVRAIL_TEST_BIN_DIR "/modelrenderer-%1.png").arg(name); }

private slots:
    void initTestCase() {
        QVERIFY2(m_x->ok(), qPrintable(m_x->error()));
        rt::setAppPathForTesting(QStringLiteral(SVRAIL_PROGRAM_DIR));
    }
    void cleanup() {
        for (const auto& dir : std::as_const(m_runs))
            if (QTest::currentTestFailed()) {
                dir->setAutoRemove(false);
                qInfo("kept for a person to look at: %s", qPrintable(dir->path()));
            }
        m_runs.clear();
    }

    void theFirstPersonViewAgainstTheEngine_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("fov");
        QTest::newRow("640 x 480, cg_fov 90") << QSize(640, 480) << 90;
        QTest::newRow("1024 x 768, cg_fov 90") << QSize(1024, 768) << 90;
        QTest::newRow("640 x 480, cg_fov 110: the gun lowered") << QSize(640, 480) << 110;
    }
    void theFirstPersonViewAgainstTheEngine() {
        QFETCH(QSize, size);
        QFETCH(int, fov);
        if (!m_load) loadTheGame();
        if (!m_load) return;
        const QString name = QStringLiteral("%1x%2-fov%3").arg(size.width()).arg(size.height()).arg(fov);

        enginejudge::Layout layout;  // OpenArena's own railgun and shaders
        layout.size = size;
        layout.fov = fov;
        layout.shots = {0, 100};
        const enginejudge::Result engine = judge(layout);
        QVERIFY2(engine.ok, qPrintable(engine.error));
        const QImage engineMask(engine.shots[0].mask);
        QFile::remove(shot("engine-" + name));
        QFile::copy(engine.shots[0].gun, shot("engine-" + name));
        QFile::remove(shot("engine-mask-" + name));
        QFile::copy(engine.shots[0].mask, shot("engine-mask-" + name));

        Window w = firstPerson(size, fov);
        QVERIFY(w.view);
        const QImage with = settled(w);
        w.view->setShaderTime(1.1);
        const QImage later = settled(w);
        w.view->setModel(nullptr);
        const QImage without = settled(w);
        const Silhouette tool = silhouette(with, without);
        QVERIFY(with.save(shot("tool-" + name)));
        QVERIFY(tool.mask.save(shot("tool-mask-" + name)));

        const double iou = overlap(tool.mask, engineMask);
        const int toolMoved = moved(with, later, tool.mask);
        qInfo("%s: the gun covers %d pixels in the view, %d in the engine, overlapping %.3f (intersection over "
              "union); mean colour %s in the view, %s in the engine; %d pixels change in 0.1 s in the view, %d in "
              "the engine; the view's edges smoothed: %s",
              qPrintable(name), tool.pixels, engine.shots[0].pixels, iou, qPrintable(rgb(tool.mean)),
              qPrintable(rgb(engine.shots[0].mean)), toolMoved, engine.moved, qPrintable(w.view->smoothEdges()));
        QVERIFY2(iou >= 0.90, qPrintable(QString::number(iou)));
        QVERIFY2(within(tool.mean, engine.shots[0].mean, 0.15),
                 qPrintable(rgb(tool.mean) + " against " + rgb(engine.shots[0].mean)));
        // The energy moves in both: in a tenth of a second part of the gun changes by more than 24.
        QVERIFY2(engine.moved > 300, qPrintable(QString::number(engine.moved)));
        QVERIFY2(toolMoved > 300, qPrintable(QString::number(toolMoved)));
        QVERIFY2(w.view->smoothEdges() != "none", "the view's edges are smoothed");
    }

    // The glass over the energy, in both: where the glass lies, the gun as it is shows what lies behind
    // it (the gun drawn without its glass, in the view; drawn with a glass that leaves the framebuffer
    // as it is, in the engine), never darkened, with light added. The engine's glass is found by a third
    // run with the surfaces painted apart (its runs differ in the world's pixels by the frame the map's
    // load ends on, tst_enginerules_x11).
    void theGlassLetsThroughWhatLiesBehindIt() {
        if (!m_load) loadTheGame();
        if (!m_load) return;
        using namespace enginejudge;
        Layout parts;
        parts.mod = {pak("zz.pk3", {{"models/weapons2/railgun/railgun.md3",
                                     railgunWearing(QMap<QString, QString>{{"gun", "enginejudge/gun"},
                                                                           {"energy.001", "enginejudge/energy"},
                                                                           {"glass", "enginejudge/glass"}})},
                                    {"enginejudge/gun.tga", picture("red", "tga")},
                                    {"enginejudge/energy.tga", picture("green", "tga")},
                                    {"enginejudge/glass.tga", picture("blue", "tga")}})};
        // The energy behind the glass held still in both runs (one picture, no stage that moves): the runs may
        // end the map's load on different frames, and the energy's scroll would differ between them.
        const auto still = [](bool glass) {
            Files files{{"models/weapons2/railgun/railgun.md3",
                         railgunWearing(glass ? QMap<QString, QString>{{"energy.001", "enginejudge/energy"}}
                                              : QMap<QString, QString>{{"energy.001", "enginejudge/energy"}, {"glass", "enginejudge/nothing"}})},
                        {"enginejudge/energy.tga", picture("green", "tga")},
                        {"scripts/enginejudge.shader",
                         text("enginejudge/nothing\n{\n\t{\n\t\tmap $whiteimage\n\t\tblendfunc gl_zero gl_one\n\t}\n}\n")}};
            Layout layout;
            layout.mod = {pak("zz.pk3", files)};
            return layout;
        };
        const enginejudge::Result painted = judge(parts), whole = judge(still(true)), without = judge(still(false));
        QVERIFY2(painted.ok && whole.ok && without.ok, qPrintable(painted.error + whole.error + without.error));
        const QImage engineWith(whole.shots[0].gun), engineBehind(without.shots[0].gun), map(painted.shots[0].gun),
            mask(painted.shots[0].mask);
        // The glass of each three pixels in from its edges: the engine's three runs may end the map's load on
        // different frames, and the gun's idle drift then differs by a pixel or so between them; the view
        // smooths the glass's outline where it is drawn, not where it is left out.
        QImage engineGlass(engineWith.size(), QImage::Format_Grayscale8);
        engineGlass.fill(0);
        for (int y = 0; y < engineWith.height(); ++y)
            for (int x = 0; x < engineWith.width(); ++x) {
                const QColor m = map.pixelColor(x, y);
                if (qGray(mask.pixel(x, y)) && m.blue() >= 128 && m.red() <= 64) engineGlass.setPixel(x, y, 0xFFFFFFFFu);
            }
        const Glass engine = glassOver(engineWith, engineBehind, eroded(engineGlass, 3));

        // The view: the gun as it is, and without its glass surface.
        auto glassless = std::make_shared<GameModel::Model>(*m_load->model);
        std::erase_if(glassless->surfaces, [](const GameModel::Surface& s) { return s.mesh.name == "glass"; });
        QCOMPARE(glassless->surfaces.size() + 1, m_load->model->surfaces.size());
        Window w = firstPerson(QSize(640, 480), 90);
        QVERIFY(w.view);
        const QImage with = settled(w);
        w.view->setModel(glassless);
        const QImage behind = settled(w);
        const Silhouette region = silhouette(with, behind);
        const Glass tool = glassOver(with, behind, eroded(region.mask, 3));
        QVERIFY(region.mask.save(shot("tool-glass")));
        QVERIFY(behind.save(shot("tool-without-glass")));
        QFile::remove(shot("engine-without-glass"));
        QFile::copy(without.shots[0].gun, shot("engine-without-glass"));
        qInfo("the glass: in the view over %d pixels, %d at least as bright in every channel as what lies behind, "
              "%d darker, %.1f added a pixel; in the engine over %d pixels, %d, %d, %.1f",
              tool.pixels, tool.brighter, tool.darker, tool.added, engine.pixels, engine.brighter, engine.darker,
              engine.added);
        for (const Glass& g : {tool, engine}) {
            QVERIFY2(g.pixels > 4000, qPrintable(QString::number(g.pixels)));
            QVERIFY2(g.brighter >= g.pixels * 98 / 100, qPrintable(QStringLiteral("%1 of %2").arg(g.brighter).arg(g.pixels)));
            // A hundredth at most: in the view, an outline the glass covers (the energy's edge over the
            // ground) is smoothed in the picture without the glass only; in the engine, runs that end the
            // map's load on different frames differ by a pixel of drift.
            QVERIFY2(g.darker <= g.pixels / 100, qPrintable(QStringLiteral("%1 of %2 darker").arg(g.darker).arg(g.pixels)));
            QVERIFY(g.added > 10);
        }
    }

    // A row a keyword: the shader as written, read by the game's shader reader (its fuzz target's code),
    // drawn by the view's renderer on the table's quad, and the engine's formulas for the same scene.
    void eachStageKeyword_data() {
        QTest::addColumn<QString>("shader");
        QTest::addColumn<bool>("facing");  // the quad shows its front to the camera
        QTest::addColumn<bool>("behind");  // an opaque green quad behind it
        const QString map = QStringLiteral("map textures/test/smooth.tga\n");
        const QString under = QStringLiteral("{\n") + map + QStringLiteral("rgbGen identity\n}\n");
        auto row = [&](const char* name, const QString& body, bool facing = true, bool behind = false) {
            QTest::newRow(name) << QStringLiteral("test/row\n{\n%1}\n").arg(body) << facing << behind;
        };
        auto stage = [&](const QString& lines) { return QStringLiteral("{\n") + map + lines + QStringLiteral("}\n"); };
        // A stage of one colour over the smooth one, blended by its alpha alone.
        auto flat = [&](const QString& lines) {
            return QStringLiteral("{\nmap textures/test/b.tga\nblendfunc blend\n") + lines + QStringLiteral("}\n");
        };
        row("map alone: rgbGen identityLighting", stage(""));
        row("rgbGen identity", stage("rgbGen identity\n"));
        row("rgbGen identityLighting", stage("rgbGen identityLighting\n"));
        row("rgbGen lightingDiffuse", stage("rgbGen lightingDiffuse\n"));
        row("rgbGen entity", stage("rgbGen entity\n"));
        row("rgbGen oneMinusEntity", stage("rgbGen oneMinusEntity\n"));
        row("rgbGen vertex: an MD3's white", stage("rgbGen vertex\n"));
        row("rgbGen wave", stage("rgbGen wave sin 0.5 0.4 0.1 1.3\n"));
        row("rgbGen const", stage("rgbGen const ( 0.2 0.6 0.9 )\n"));
        row("alphaGen lightingSpecular", under + flat("alphaGen lightingSpecular\n"));
        row("alphaGen wave", under + flat("alphaGen wave sin 0.5 0.5 0 0.7\n"));
        row("alphaGen const", under + flat("alphaGen const 0.3\n"));
        row("alphaGen entity", under + flat("alphaGen entity\n"));
        row("blendfunc add", under + stage("blendfunc add\nrgbGen const ( 0.3 0.2 0.1 )\n"));
        row("blendfunc filter", under + stage("blendfunc filter\ntcMod scale 2 2\n"));
        row("blendfunc blend", under + stage("blendfunc blend\ntcMod scroll 0.5 0\n"));
        row("blendfunc GL_ONE_MINUS_DST_COLOR GL_ONE", under + stage("blendfunc GL_ONE_MINUS_DST_COLOR GL_ONE\n"));
        row("blendfunc GL_DST_COLOR GL_SRC_COLOR", under + stage("blendfunc GL_DST_COLOR GL_SRC_COLOR\ntcMod scale 3 1\n"));
        row("blendfunc GL_SRC_ALPHA GL_ONE", under + stage("blendfunc GL_SRC_ALPHA GL_ONE\nrgbGen identity\n"));
        row("blendfunc GL_ZERO GL_ONE_MINUS_SRC_COLOR", under + stage("blendfunc GL_ZERO GL_ONE_MINUS_SRC_COLOR\n"));
        row("alphaFunc GT0", stage("alphaFunc GT0\ntcMod scale 2 2\n"), true, true);
        row("alphaFunc LT128", stage("alphaFunc LT128\n"), true, true);
        row("alphaFunc GE128", stage("alphaFunc GE128\n"), true, true);
        row("depthWrite: a blend drawn first hides the quad behind", "sort portal\n" + stage("blendfunc blend\ndepthWrite\n"), true, true);
        row("no depthWrite: the quad behind drawn over it", "sort portal\n" + stage("blendfunc blend\n"), true, true);
        row("depthFunc equal", under + stage("blendfunc add\ndepthFunc equal\ntcMod scale 2 2\n"));
        row("cull front, the default: a quad turned away is not drawn", stage(""), false, true);
        row("cull back: a quad turned away is drawn", "cull back\n" + stage(""), false, true);
        row("cull back: a quad facing the camera is not drawn", "cull back\n" + stage(""), true, true);
        row("cull disable", "cull disable\n" + stage(""), false, true);
        row("cull none", "cull none\n" + stage(""), false, true);
        row("tcGen environment", stage("tcGen environment\n"));
        row("tcGen vector", stage("tcGen vector ( 0 0.05 0.01 ) ( 0.02 0 -0.04 )\n"));
        row("tcMod scroll", stage("tcMod scroll 0.3 -0.2\n"));
        row("tcMod rotate", stage("tcMod rotate 40\n"));
        row("tcMod scale", stage("tcMod scale 2 3\n"));
        row("tcMod stretch", stage("tcMod stretch sin 1 0.3 0.1 0.6\n"));
        row("tcMod turb", stage("tcMod turb 0 0.1 0.2 0.5\n"));
        row("tcMod transform", stage("tcMod transform 1 0.5 -0.3 1 0.2 0.1\n"));
        row("tcMod rotate, then scale and scroll, in their order", stage("tcMod rotate 25\ntcMod scale 1.5 0.8\ntcMod scroll 0.1 0.3\n"));
        row("clampMap", "{\nclampmap textures/test/smooth.tga\ntcMod scale 2 2\ntcMod scroll -0.25 -0.25\n}\n");
        row("animMap", "{\nanimMap 4 textures/test/a.tga textures/test/b.tga textures/test/c.tga\n}\n");
        row("detail", under + stage("blendfunc GL_DST_COLOR GL_SRC_COLOR\ntcMod scale 4 4\ndetail\n"));
        row("a map and a filter drawn in one pass (multitexture, modulated)", stage("") + "{\nmap textures/test/smooth.tga\nblendfunc filter\ntcMod rotate 30\n}\n");
        row("a map and an add drawn in one pass (multitexture, added)", under + "{\nmap textures/test/smooth.tga\nblendfunc add\nrgbGen identity\ntcMod scroll 0.2 0.4\n}\n");
    }
    void eachStageKeyword() {
        QFETCH(QString, shader);
        QFETCH(bool, facing);
        QFETCH(bool, behind);
        std::string error;
        const std::vector<ShaderScript::Definition> parsed = ShaderScript::parse(shader.toStdString(), &error);
        QVERIFY2(error.empty() && parsed.size() == 1, error.c_str());
        QVERIFY2(parsed[0].problem.empty(), parsed[0].problem.c_str());
        QVERIFY2(parsed[0].dropsWhenDrawn.empty(), parsed[0].dropsWhenDrawn.c_str());
        auto model = std::make_shared<GameModel::Model>();
        model->surfaces.push_back(sceneSurface(0, facing, std::make_shared<ShaderScript::Definition>(parsed[0])));
        if (behind) model->surfaces.push_back(sceneSurface(-4, true, GameModel::implicitShader("textures/test/green.tga")));
        // The behind quad is lit as a model is: its colour is the formula's too.

        QOpenGLContext context;
        QVERIFY(context.create());
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        QVERIFY(context.makeCurrent(&surface));
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::Depth);
        format.setInternalTextureFormat(GL_RGBA8);
        QOpenGLFramebufferObject target(kSide, kSide, format);
        QVERIFY(target.bind());
        QOpenGLFunctions* gl = context.functions();
        gl->glViewport(0, 0, kSide, kSide);
        const Colour clear{0.1f, 0.15f, 0.2f, 1.0f};
        gl->glClearColor(clear[0], clear[1], clear[2], clear[3]);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ModelRenderer renderer;
        QString why;
        QVERIFY2(renderer.initialize(context.isOpenGLES(), &why), qPrintable(why));
        renderer.setModel(model);
        StageProgram::Scene scene;
        scene.mvp = sceneMatrix();
        scene.frame = sceneFrame();
        renderer.draw(scene, 1);
        // The framebuffer's bytes as they are: its alpha is a stage's, not a coverage to divide by.
        QImage drawn(kSide, kSide, QImage::Format_RGBA8888);
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        gl->glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, drawn.bits());
        drawn = drawn.mirrored();
        renderer.release();
        context.doneCurrent();

        // Probes across the quad, a little off the cells' edges.
        int worst = 0;
        QString where;
        double drawnSum[3] = {0, 0, 0}, expectedSum[3] = {0, 0, 0};
        int probes = 0;
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < 7; ++i) {
                const int px = 9 + i * 18, py = 9 + j * 18;
                const Colour e = expected(model->surfaces, px, py, clear);
                const QColor d = drawn.pixelColor(px, py);
                const int de[3] = {int(std::lround(e[0] * 255)), int(std::lround(e[1] * 255)), int(std::lround(e[2] * 255))};
                const int dd[3] = {d.red(), d.green(), d.blue()};
                for (int ch = 0; ch < 3; ++ch) {
                    drawnSum[ch] += dd[ch], expectedSum[ch] += de[ch];
                    if (std::abs(dd[ch] - de[ch]) > worst) {
                        worst = std::abs(dd[ch] - de[ch]);
                        where = QStringLiteral("(%1, %2): drawn %3/%4/%5, the engine's formulas %6/%7/%8")
                                    .arg(px).arg(py).arg(dd[0]).arg(dd[1]).arg(dd[2]).arg(de[0]).arg(de[1]).arg(de[2]);
                    }
                }
                ++probes;
            }
        qInfo("| %s | %.0f/%.0f/%.0f | %.0f/%.0f/%.0f | %d |", QTest::currentDataTag(), expectedSum[0] / probes,
              expectedSum[1] / probes, expectedSum[2] / probes, drawnSum[0] / probes, drawnSum[1] / probes,
              drawnSum[2] / probes, worst);
        static int saved = 0;
        drawn.save(QStringLiteral(SVRAIL_TEST_BIN_DIR "/modelrenderer-stage-%1.png").arg(++saved, 2, 10, QLatin1Char('0')));
        QVERIFY2(worst <= 4, qPrintable(where));
    }
};

XTEST_WIDGETS_MAIN(ModelRendererX11Test)
#include "tst_modelrenderer_x11.moc"
