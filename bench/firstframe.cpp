// bench_firstframe: the first 3D frame after the preview's click, against its floor: a minimal Qt
// program's first OpenGL frame in a window of the same size, on the same renderer, and the skin's decode
// at the size the view uses; each in a process of its own, on the display it is given.
//   bench_firstframe click|minimal|decode PROGRAM_DIR
// click: the real main window over PROGRAM_DIR's Skins, its game folder the registry's (WINEPREFIX), its
// first skin previewed, mapped and left to settle; then a click on the preview square, timed to the
// moment the view handed its first frame to the screen: the game's files read for the view on the game
// service's thread while the view's module and OpenGL are made, the skin decoded for it, the railgun
// drawn.
// minimal: a native OpenGL window of the preview's size inside a settled widget, as the view is, its
// context made at the first expose, cleared once and swapped: the floor of any first frame there.
// decode: the first skin of PROGRAM_DIR's Skins read as the window reads it for the view (at most
// frmSVVevevoz::kModelSkinSide pixels a side), nothing else.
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

#include <QDir>
#include <QMouseEvent>

#include <chrono>
#include <cstdio>

namespace {

// The least first frame a native OpenGL child window draws.
class MinimalWindow : public QWindow {
public:
    MinimalWindow() { setSurfaceType(QWindow::OpenGLSurface); }
    bool drawn = false;
    long long at = 0;  // when the frame was swapped, steady_clock nanoseconds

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
        at = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_firstframe click|minimal|decode PROGRAM_DIR\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QString programDir = QString::fromLocal8Bit(argv[2]);
    rt::setAppPathForTesting(programDir);
    const QString mode = QString::fromLocal8Bit(argv[1]);
    // Settled before the clock starts, as the main window is mapped and idle when the player clicks.
    auto settle = [&] {
        QElapsedTimer settling;
        settling.start();
        while (settling.elapsed() < 300) app.processEvents(QEventLoop::AllEvents, 20);
    };
    auto now = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };

    if (mode == "click") {
        frmSVVevevoz* form = rt::Form::Load<frmSVVevevoz>();
        if (!form || form->FileList->ListCount() < 2) {
            std::fprintf(stderr, "bench_firstframe: the main window lists no skin in %s/Skins\n", qPrintable(programDir));
            return 1;
        }
        form->Show();
        form->FileList->setListIndex(1);
        settle();
        const long long start = now();
        const QPointF middle(form->ImgPreview->width() / 2.0, form->ImgPreview->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, middle, form->ImgPreview->mapToGlobal(middle), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, middle, form->ImgPreview->mapToGlobal(middle), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form->ImgPreview, &press);
        QApplication::sendEvent(form->ImgPreview, &release);
        QElapsedTimer limit;
        limit.start();
        while (!(form->RailgunView() && form->RailgunView()->firstFrameAt()) && limit.elapsed() < 20000)
            app.processEvents(QEventLoop::AllEvents, 5);
        RailgunViewApi* view = form->RailgunView();
        if (!view || !view->firstFrameAt()) {
            std::fprintf(stderr, "bench_firstframe: no 3D frame: %s\n", qPrintable(form->ImgPreview->toolTip()));
            return 1;
        }
        std::printf("ms %.2f\n", (view->firstFrameAt() - start) / 1e6);
        form->Unload();
        return 0;
    }
    const int side = 154;
    QWidget window;
    window.resize(side + 40, side + 40);
    window.show();
    settle();
    const long long start = now();
    if (mode == "decode") {
        const QStringList skins = QDir(programDir + QStringLiteral("/Skins")).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
        if (skins.isEmpty() || skinForTheView(programDir + QStringLiteral("/Skins/") + skins.first()).isNull()) return 1;
    } else {
        auto* gl = new MinimalWindow;
        QWidget* container = QWidget::createWindowContainer(gl, &window);
        container->setGeometry(20, 20, side, side);
        container->show();
        QElapsedTimer limit;
        limit.start();
        while (!gl->drawn && limit.elapsed() < 20000) app.processEvents(QEventLoop::AllEvents, 5);
        if (!gl->drawn) return 1;
        std::printf("ms %.2f\n", (gl->at - start) / 1e6);
        return 0;
    }
    std::printf("ms %.2f\n", (now() - start) / 1e6);
    return 0;
}
