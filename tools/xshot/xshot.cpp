// Saves what an X screen shows as a PNG file: the whole screen, or a rectangle of it.
//   svrail_xshot OUT.png [X Y WIDTH HEIGHT]     (the display is $DISPLAY)
// The headless demo of run.sh takes its screenshots with it, so it needs no image tools.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");  // the X screen itself, also where the session names Wayland
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 6) {
        std::fprintf(stderr, "usage: svrail_xshot OUT.png [X Y WIDTH HEIGHT]\n");
        return 2;
    }
    int rect[4] = {0, 0, -1, -1};
    for (int i = 0; i < 4 && args.size() == 6; ++i) {
        bool ok = false;
        rect[i] = args[2 + i].toInt(&ok);
        if (!ok) {
            std::fprintf(stderr, "svrail_xshot: %s is no number\n", qPrintable(args[2 + i]));
            return 2;
        }
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen ? screen->grabWindow(0, rect[0], rect[1], rect[2], rect[3]) : QPixmap();
    if (shot.isNull() || !shot.save(args[1], "PNG")) {
        std::fprintf(stderr, "svrail_xshot: can't save the screen to %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
