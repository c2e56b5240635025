// bench_firstframe: the first 3D frame after the preview's click, against its floor: a minimal Qt
// program's first OpenGL frame in a window of the same size, on the same renderer, and the skin's decode
// at the size the view uses; each in a process of its own, on the display it is given.
//   bench_firstframe view|minimal|decode SKIN GAME_FOLDER PROGRAM_DIR [SIDE]
// The process shows a widget and lets it settle first, as the main window is mapped and idle when the
// player clicks; the clock starts then.
// view: what the click does, to the first frame the view drew: the game folder's files read as the game
// service reads them for the view (paks, railgun, shaders, pictures decoded), the view's module loaded
// from PROGRAM_DIR, the skin decoded for it (at most frmSVVevevoz::kModelSkinSide a side), the view shown
// in a square of SIDE pixels (the preview's, 154 by default) inside the widget.
// minimal: a native OpenGL window of the same size inside the widget, as the view is, its context made
// at the first expose, cleared once and swapped: the floor of any first frame there.
// decode: the skin read as the window reads it for the view, nothing else.
// Prints one line: "ms <milliseconds>".
#include "game/gameservice.h"
#include "main/frmsvvevevoz.h"
#include "main/railgunviewapi.h"
#include "platform/runtime/runtime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>

namespace {

// The least first frame a native OpenGL child window draws.
class MinimalWindow : public QWindow {
public:
    MinimalWindow() { setSurfaceType(QWindow::OpenGLSurface); }
    bool drawn = false;

protected:
    void exposeEvent(QExposeEvent*) override {
        if (!isExposed() || drawn) return;
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setDepthBufferSize(24);
        m_context.setFormat(format);
        if (!m_context.create() || !m_context.makeCurrent(this)) return;
        QOpenGLFunctions* gl = m_context.functions();
        gl->glClearColor(0.16f, 0.16f, 0.16f, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_context.swapBuffers(this);
        drawn = true;
    }

private:
    QOpenGLContext m_context;
};

QImage skinForTheView(const QString& path) {
    QImageReader reader(path);
    QSize size = reader.size();
    if (size.isValid()) size = size.boundedTo(QSize(frmSVVevevoz::kModelSkinSide, frmSVVevevoz::kModelSkinSide));
    reader.setScaledSize(size);
    return reader.read();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_firstframe view|minimal|decode SKIN GAME_FOLDER PROGRAM_DIR [SIDE]\n");
        return 2;
    }
    QApplication app(argc, argv);
    rt::setAppPathForTesting(QString::fromLocal8Bit(argv[4]));
    const QString skin = QString::fromLocal8Bit(argv[2]);
    const int side = argc > 5 ? std::atoi(argv[5]) : 154;
    QWidget window;
    window.resize(side + 40, side + 40);
    window.show();
    // Mapped and idle before the clock starts, as the main window is when the player clicks.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) app.processEvents(QEventLoop::AllEvents, 20);

    QElapsedTimer clock;
    clock.start();
    if (std::strcmp(argv[1], "decode") == 0) {
        if (skinForTheView(skin).isNull()) return 1;
    } else if (std::strcmp(argv[1], "minimal") == 0) {
        auto* gl = new MinimalWindow;
        QWidget* container = QWidget::createWindowContainer(gl, &window);
        container->setGeometry(20, 20, side, side);
        container->show();
        while (!gl->drawn && clock.elapsed() < 20000) app.processEvents(QEventLoop::AllEvents, 5);
        if (!gl->drawn) return 1;
    } else {
        const GameService::LoadPtr game = GameService::loadNow(QString::fromLocal8Bit(argv[3]), GameModel::Pictures::Decoded);
        if (!game->model) {
            std::fprintf(stderr, "%s\n", qPrintable(game->model.why()));
            return 1;
        }
        QString why;
        RailgunViewApi* view = loadRailgunView(&window, &why);
        if (!view) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return 1;
        }
        view->setModel(std::shared_ptr<const GameModel::Model>(game, &*game->model));
        view->setSkin(skinForTheView(skin));
        view->widget()->setGeometry(20, 20, side, side);
        view->widget()->show();
        while (view->framesDrawn() == 0 && view->failure().isEmpty() && clock.elapsed() < 20000)
            app.processEvents(QEventLoop::AllEvents, 5);
        if (!view->failure().isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(view->failure()));
            return 1;
        }
    }
    std::printf("ms %.2f\n", clock.nsecsElapsed() / 1e6);
    return 0;
}
