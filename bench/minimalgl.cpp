// bench_minimalgl: the least an OpenGL program does to draw on the renderer the 3D view draws on: a
// window of the view's size (157 x 157, at QT_SCALE_FACTOR 2 the view's 314 x 314 device pixels) with an
// OpenGL context of its own and a depth buffer, one triangle turning, drawn at 30 frames a second, Qt Gui
// alone. The peer of the 3D view's memory.
//   bench_minimalgl SECONDS
// Prints one line as bench_viewmemory does: "hwm <KiB> vmpeak <KiB> rss <KiB> dirty <KiB> threads <n> frames
// <n> fps <f> cpu <s/s>".
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>

namespace {

// User plus system time of the whole process since it started, so only the difference between two
// readings measures a stretch: 1.50 s at its start and 1.70 s at its end make 0.20 s of work.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Finds the first line that begins with name and returns the number after it: "VmRSS:   51200 kB"
// gives 51200. The match is by prefix, so callers include the colon. An unreadable file or an
// absent field gives -1, which is printed as it stands.
qint64 field(const char* file, const char* name) {
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(name)) return line.mid(qstrlen(name)).trimmed().split(' ').first().toLongLong();
    return -1;
}

const char* const kVertex = "attribute vec2 a_position; uniform float u_angle;\n"
                            "void main() { float c = cos(u_angle), s = sin(u_angle);\n"
                            "  gl_Position = vec4(c * a_position.x - s * a_position.y, s * a_position.x + c * a_position.y, 0.0, 1.0); }\n";
const char* const kFragment = "void main() { gl_FragColor = vec4(0.8, 0.5, 0.2, 1.0); }\n";

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_minimalgl SECONDS\n");
        return 2;
    }
    QSurfaceFormat format;
    format.setDepthBufferSize(24);
    QWindow window;
    window.setSurfaceType(QWindow::OpenGLSurface);
    window.setFormat(format);
    window.resize(157, 157);
    window.show();
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create()) return 1;
    GLuint program = 0;
    GLint angle = -1;
    int frames = 0;
    QElapsedTimer clock;
    clock.start();
    auto draw = [&] {
        // A tick that comes before the window is exposed draws nothing and isn't counted, so
        // frames holds completed swaps only.
        if (!window.isExposed() || !context.makeCurrent(&window)) return;
        QOpenGLFunctions* gl = context.functions();
        // Built at the first drawn frame, because the GL calls need a current context; later
        // frames reuse the program.
        if (!program) {
            auto shader = [&](GLenum kind, const char* source) {
                const GLuint s = gl->glCreateShader(kind);
                gl->glShaderSource(s, 1, &source, nullptr);
                gl->glCompileShader(s);
                return s;
            };
            program = gl->glCreateProgram();
            gl->glAttachShader(program, shader(GL_VERTEX_SHADER, kVertex));
            gl->glAttachShader(program, shader(GL_FRAGMENT_SHADER, kFragment));
            // Takes effect at the link, so it must come before it; index 0 is the one the vertex
            // array below is enabled on.
            gl->glBindAttribLocation(program, 0, "a_position");
            gl->glLinkProgram(program);
            angle = gl->glGetUniformLocation(program, "u_angle");
        }
        // The window's size is in logical pixels but the viewport takes device pixels: 157 at a
        // ratio of 2 gives 314.
        const QSize device = window.size() * window.devicePixelRatio();
        gl->glViewport(0, 0, device.width(), device.height());
        gl->glClearColor(0.16f, 0.16f, 0.16f, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->glEnable(GL_DEPTH_TEST);
        gl->glUseProgram(program);
        // The angle in radians equals the seconds elapsed, so a turn takes about 6.28 s however
        // many frames are drawn.
        gl->glUniform1f(angle, float(clock.elapsed()) / 1000.0f);
        // Static, as no buffer object is bound and the draw call reads the vertices straight from
        // this memory.
        static const GLfloat triangle[] = {0, 0.8f, -0.7f, -0.5f, 0.7f, -0.5f};
        gl->glEnableVertexAttribArray(0);
        gl->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, triangle);
        gl->glDrawArrays(GL_TRIANGLES, 0, 3);
        context.swapBuffers(&window);
        ++frames;
    };
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, draw);
    // Integer division gives 33 ms, so the timer allows slightly more than 30 frames a second,
    // about 30.3.
    timer.start(1000 / 30);
    const int seconds = QString::fromLocal8Bit(argv[1]).toInt();
    int before = 0;
    double cpu0 = 0;
    QElapsedTimer measured;
    // The first second, with the window's mapping and the shaders' compilation, stays out of the
    // frame and CPU figures; the measured stretch is timed from here.
    QTimer::singleShot(1000, [&] {
        before = frames;
        cpu0 = cpuSeconds();
        measured.start();
        QTimer::singleShot(seconds * 1000, [&] {
            const int drawn = frames - before;
            // Rates are divided by the time really elapsed, since the timer may fire late. The
            // memory figures are read once, here, and the two peaks also cover start-up.
            std::printf("hwm %lld vmpeak %lld rss %lld dirty %lld threads %lld frames %d fps %.2f cpu %.4f\n",
                        field("/proc/self/status", "VmHWM:"), field("/proc/self/status", "VmPeak:"),
                        field("/proc/self/status", "VmRSS:"), field("/proc/self/smaps_rollup", "Private_Dirty:"),
                        field("/proc/self/status", "Threads:"), drawn, drawn / (measured.nsecsElapsed() / 1e9),
                        (cpuSeconds() - cpu0) / (measured.nsecsElapsed() / 1e9));
            std::fflush(stdout);
            app.quit();
        });
    });
    return app.exec();
}
