// bench_minimal: the least a Qt Widgets program does to put a window of the main window's size on
// the screen (7275 x 4245 twips, borderless), the floor for the program's start-up.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    window.resize(qRound(7275 * dpi / 1440), qRound(4245 * dpi / 1440));
    window.show();
    return app.exec();
}
