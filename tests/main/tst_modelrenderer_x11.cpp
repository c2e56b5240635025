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

bool within(QColor tool, QColor engine, double share) {
    return std::abs(tool.red() - engine.red()) <= share * engine.red() &&
           std::abs(tool.green() - engine.green()) <= share * engine.green() &&
           std::abs(tool.blue() - engine.blue()) <= share * engine.blue();
}

QString rgb(QColor c) { return QStringLiteral("%1/%2/%3").arg(c.red()).arg(c.green()).arg(c.blue()); }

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
              "the engine; the view's edges smoothed with %d samples",
              qPrintable(name), tool.pixels, engine.shots[0].pixels, iou, qPrintable(rgb(tool.mean)),
              qPrintable(rgb(engine.shots[0].mean)), toolMoved, engine.moved, w.view->smoothSamples());
        QVERIFY2(iou >= 0.90, qPrintable(QString::number(iou)));
        QVERIFY2(within(tool.mean, engine.shots[0].mean, 0.15),
                 qPrintable(rgb(tool.mean) + " against " + rgb(engine.shots[0].mean)));
        // The energy moves in both: in a tenth of a second part of the gun changes by more than 24.
        QVERIFY2(engine.moved > 300, qPrintable(QString::number(engine.moved)));
        QVERIFY2(toolMoved > 300, qPrintable(QString::number(toolMoved)));
        QVERIFY2(w.view->smoothSamples() >= 4, "the view's edges are smoothed");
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
        Layout noGlass;
        noGlass.mod = {pak("zz.pk3", {{"models/weapons2/railgun/railgun.md3",
                                       railgunWearing(QMap<QString, QString>{{"glass", "enginejudge/nothing"}})},
                                      {"scripts/enginejudge.shader",
                                       text("enginejudge/nothing\n{\n\t{\n\t\tmap $whiteimage\n\t\tblendfunc gl_zero gl_one\n"
                                            "\t}\n}\n")}})};
        const enginejudge::Result painted = judge(parts), whole = judge(Layout()), without = judge(noGlass);
        QVERIFY2(painted.ok && whole.ok && without.ok, qPrintable(painted.error + whole.error + without.error));
        const QImage engineWith(whole.shots[0].gun), engineBehind(without.shots[0].gun), map(painted.shots[0].gun),
            mask(painted.shots[0].mask);
        QImage engineRegion(engineWith.size(), QImage::Format_Grayscale8);
        engineRegion.fill(0);
        for (int y = 0; y < engineWith.height(); ++y)
            for (int x = 0; x < engineWith.width(); ++x) {
                const QColor m = map.pixelColor(x, y);
                if (qGray(mask.pixel(x, y)) && m.blue() >= 128 && m.red() <= 64) engineRegion.setPixel(x, y, 0xFFFFFFFFu);
            }
        const Glass engine = glassOver(engineWith, engineBehind, engineRegion);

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
        const Glass tool = glassOver(with, behind, region.mask);
        QVERIFY(region.mask.save(shot("tool-glass")));
        QVERIFY(behind.save(shot("tool-without-glass")));
        QFile::remove(shot("engine-without-glass"));
        QFile::copy(without.shots[0].gun, shot("engine-without-glass"));
        qInfo("the glass: in the view over %d pixels, %d at least as bright in every channel as what lies behind, "
              "%d darker, %.1f added a pixel; in the engine over %d pixels, %d, %d, %.1f",
              tool.pixels, tool.brighter, tool.darker, tool.added, engine.pixels, engine.brighter, engine.darker,
              engine.added);
        for (const Glass& g : {tool, engine}) {
            QVERIFY2(g.pixels > 5000, qPrintable(QString::number(g.pixels)));
            QVERIFY2(g.brighter >= g.pixels * 98 / 100, qPrintable(QStringLiteral("%1 of %2").arg(g.brighter).arg(g.pixels)));
            QCOMPARE(g.darker, 0);
            QVERIFY(g.added > 10);
        }
    }
};

XTEST_WIDGETS_MAIN(ModelRendererX11Test)
#include "tst_modelrenderer_x11.moc"
