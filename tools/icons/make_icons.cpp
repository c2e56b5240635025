// Draws the menu icons as PNG files from the application icon, at build time.
//   svrail_make_icons ICON.ico OUTDIR SIZE...   writes OUTDIR/svrail-SIZE.png for each SIZE
// The icon is drawn pixel by pixel at 32 pixels: a size that is a whole multiple of that keeps each
// pixel a sharp square; other sizes are scaled smoothly.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // the image format plugins (ICO) are found through it
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: svrail_make_icons ICON.ico OUTDIR SIZE...\n");
        return 2;
    }
    QImageReader reader(args[1]);
    QImage icon = reader.read();
    if (icon.isNull()) {
        std::fprintf(stderr, "svrail_make_icons: %s: %s\n", qPrintable(args[1]), qPrintable(reader.errorString()));
        return 1;
    }
    icon = icon.convertToFormat(QImage::Format_ARGB32);
    if (!QDir().mkpath(args[2])) {
        std::fprintf(stderr, "svrail_make_icons: can't make %s\n", qPrintable(args[2]));
        return 1;
    }
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "svrail_make_icons: %s is no size\n", qPrintable(args[i]));
            return 2;
        }
        const bool sharp = size % icon.width() == 0;
        const QImage scaled = icon.scaled(size, size, Qt::IgnoreAspectRatio,
                                          sharp ? Qt::FastTransformation : Qt::SmoothTransformation);
        const QString out = QStringLiteral("%1/svrail-%2.png").arg(args[2]).arg(size);
        if (!scaled.save(out, "PNG")) {
            std::fprintf(stderr, "svrail_make_icons: can't write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
