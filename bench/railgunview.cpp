// bench_railgunview: the main window with its preview square showing the game's railgun in 3D (turning,
// or in first person with its energy moving), or the flat picture, on the display it is given; prints,
// over a stretch of time after a warm-up, the frames a second the view drew and the process's CPU
// seconds (user and system, every thread) per second.
//   bench_railgunview view|firstperson|flat SECONDS PROGRAM_DIR [GAME_FOLDER]
// The main window is the real one, over PROGRAM_DIR's Skins (its first skin previewed); in the view's
// modes the view is loaded from PROGRAM_DIR's svrail-view.so and laid over the square, as a click does,
// wearing the skin as the window decodes it for the view, with the railgun of GAME_FOLDER read as the game
// service reads it (OpenArena's, its shaders and textures, in the benchmark), or without one a model of
// the size of OpenArena's railgun drawn as a model without shader scripts: 3 surfaces, 298 vertices, 544
// triangles, a 512 x 512 texture. Peak memory is read from outside (wait4).
// The CPU time is read twice over the same stretch: getrusage(RUSAGE_SELF), and the process's
// /proc/self/stat (utime and stime, the clock ticks a tool outside the process reads).
// Prints one line: "frames <n> seconds <s> fps <f> cpu <cpu seconds per second> stat <the same from
// /proc/self/stat> smooth <samples> viewport <w>x<h> rss <KiB> dirty <KiB>", the last two at the end from
// /proc/self/smaps_rollup (dirty: the process's own written pages, heap, stacks and buffers; the rest of
// its resident memory is code and data read from files, Mesa's and LLVM's among them, which the system
// can drop and read again).
#include "game/gameservice.h"
#include "main/frmsvvevevoz.h"
#include "main/railgunviewapi.h"
#include "platform/runtime/runtime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// utime + stime of /proc/self/stat, in seconds.
double statSeconds() {
    QFile file(QStringLiteral("/proc/self/stat"));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = file.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// A field of /proc/self/smaps_rollup in KiB.
qint64 rollup(const char* field) {
    QFile file(QStringLiteral("/proc/self/smaps_rollup"));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return -1;
}

QImage pattern(int side, QColor a, QColor b) {
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < side; y += side / 16)
        for (int x = 0; x < side; x += side / 16)
            painter.fillRect(x, y, side / 16, side / 16, ((x + y) / (side / 16)) % 2 ? a : b);
    return image;
}

// A tube along x, `around` vertices a ring and `rings` rings, closed at neither end.
GameModel::Surface tube(const QString& name, int around, int rings, float length, float radius, float z, QImage image) {
    GameModel::Surface s;
    s.mesh.name = name.toStdString();
    s.shader = QStringLiteral("models/weapons2/railgun/") + name;
    for (int r = 0; r < rings; ++r)
        for (int a = 0; a < around; ++a) {
            const float angle = 2 * float(M_PI) * a / around;
            const float x = -length / 2 + length * r / (rings - 1);
            s.mesh.positions.insert(s.mesh.positions.end(), {x, radius * std::cos(angle), z + radius * std::sin(angle)});
            s.mesh.normals.insert(s.mesh.normals.end(), {0, std::cos(angle), std::sin(angle)});
            s.mesh.texCoords.insert(s.mesh.texCoords.end(), {float(r) / (rings - 1), float(a) / around});
        }
    for (int r = 0; r + 1 < rings; ++r)
        for (int a = 0; a < around; ++a) {
            const auto i = uint32_t(r * around + a), j = uint32_t(r * around + (a + 1) % around);
            const auto k = uint32_t(i + around), l = uint32_t(j + around);
            s.mesh.indices.insert(s.mesh.indices.end(), {i, j, k, j, l, k});
        }
    auto picture = std::make_shared<GameModel::Picture>();
    picture->image = std::move(image);
    s.picture = s.gameOwnPicture = picture;
    s.drawn = GameModel::implicitShader(s.shader.toStdString());
    s.stages = {{{picture}, {picture}, picture}};
    return s;
}

std::shared_ptr<const GameModel::Model> syntheticModel() {
    auto m = std::make_shared<GameModel::Model>();
    GameModel::Surface gun = tube(QStringLiteral("gun"), 20, 14, 28, 4, 2, pattern(512, QColor(0x60, 0x70, 0x80), QColor(0x30, 0x38, 0x40)));
    auto skin = std::make_shared<GameModel::Picture>();
    skin->isSkin = true;
    gun.stages.front().frames.front() = skin;
    gun.namesSkin = true;
    m->surfaces = {gun, tube(QStringLiteral("energy.001"), 3, 3, 5, 1, 5, pattern(128, Qt::cyan, Qt::blue)),
                   tube(QStringLiteral("glass"), 3, 3, 5, 1.2f, 5.2f, pattern(64, Qt::white, Qt::gray))};
    return m;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || (args[1] != "view" && args[1] != "firstperson" && args[1] != "flat")) {
        std::fprintf(stderr, "usage: bench_railgunview view|firstperson|flat SECONDS PROGRAM_DIR [GAME_FOLDER]\n");
        return 2;
    }
    const bool view = args[1] != "flat";
    const double seconds = args[2].toDouble();
    rt::setAppPathForTesting(args[3]);
    frmSVVevevoz* form = rt::Form::Load<frmSVVevevoz>();
    if (!form || form->FileList->ListCount() < 2) {
        std::fprintf(stderr, "bench_railgunview: the main window lists no skin in %s/Skins\n", qPrintable(args[3]));
        return 1;
    }
    form->Show();
    form->FileList->setListIndex(1);

    RailgunViewApi* railgun = nullptr;
    GameService::LoadPtr game;
    if (view) {
        std::shared_ptr<const GameModel::Model> model = syntheticModel();
        if (args.size() > 4) {
            game = GameService::loadNow(args[4], GameModel::Pictures::Decoded);
            if (!game->model) {
                std::fprintf(stderr, "bench_railgunview: %s\n", qPrintable(game->model.why()));
                return 1;
            }
            model = std::shared_ptr<const GameModel::Model>(game, &*game->model);
        }
        QString why;
        railgun = loadRailgunView(form, &why);
        if (!railgun) {
            std::fprintf(stderr, "bench_railgunview: %s\n", qPrintable(why));
            return 1;
        }
        railgun->setModel(model);
        QImageReader reader(args[3] + QStringLiteral("/Skins/") + form->FileList->FileName());
        reader.setScaledSize(reader.size().boundedTo(QSize(frmSVVevevoz::kModelSkinSide, frmSVVevevoz::kModelSkinSide)));
        railgun->setSkin(reader.read());
        if (args[1] == "firstperson") railgun->setPose(RailgunViewApi::Pose::FirstPerson);
        railgun->widget()->setGeometry(form->ImgPreview->geometry().adjusted(1, 1, -1, -1));
        railgun->widget()->show();
    }

    // One second for the window to map and the view to start, then the measured stretch.
    int frames0 = 0;
    double cpu0 = 0, stat0 = 0;
    QElapsedTimer clock;
    QTimer::singleShot(1000, [&] {
        frames0 = railgun ? railgun->framesDrawn() : 0;
        cpu0 = cpuSeconds();
        stat0 = statSeconds();
        clock.start();
        QTimer::singleShot(int(seconds * 1000), [&] {
            const double wall = clock.nsecsElapsed() / 1e9;
            const double cpu = cpuSeconds() - cpu0, stat = statSeconds() - stat0;
            const int frames = (railgun ? railgun->framesDrawn() : 0) - frames0;
            const QSize viewport = railgun ? railgun->framebufferSize() : QSize();
            std::printf("frames %d seconds %.3f fps %.2f cpu %.4f stat %.4f smooth %s viewport %dx%d rss %lld dirty %lld\n",
                        frames, wall, frames / wall, cpu / wall, stat / wall, railgun ? qPrintable(railgun->smoothEdges().replace(' ', '-')) : "none",
                        viewport.width(), viewport.height(), rollup("Rss:"), rollup("Private_Dirty:"));
            std::fflush(stdout);
            if (railgun && !railgun->failure().isEmpty())
                std::fprintf(stderr, "bench_railgunview: %s\n", qPrintable(railgun->failure()));
            form->Unload();
        });
    });
    return rt::Form::exec();
}
