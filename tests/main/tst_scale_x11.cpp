// The real program on scaled screens, as GNOME, KDE and Qt scale a desktop, under openbox:
// the main window and the guide cover their sizes in twips at the screen's dots per inch, cut to their
// outline with nothing else cut off, their backgrounds filling them, and the preview decoded for the
// device pixels it covers.
#include "fixtures/xharness.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

using xtest::WindowManager;
namespace mainWindow = xtest::mainWindow;
namespace guideWindow = xtest::guideWindow;

const QColor kRoot(0, 255, 0);

// Points of the layouts at 96 dpi, in the background picture's flat stretches, and its colours there.
struct Ground {
    QPoint at;
    QColor colour;
};
const Ground kGrounds[] = {{{30, 140}, QColor(0xb0, 0xb2, 0xb6)},
                           {{450, 140}, QColor(0x9a, 0x9c, 0xa0)},
                           {{470, 30}, QColor(0xa0, 0xa2, 0xa6)}};
const QColor kListGrey(0x73, 0x73, 0x73);
const QPoint kInsideList(320, 140);  // below the one entry
// Cut away by the outline: the corners, the set-in top and right edges, and the client area beyond.
const QPoint kCutAway[] = {{3, 3}, {477, 277}, {240, 8}, {472, 140}, {482, 281}};

// A skin full of small detail: blocks of 3 x 3 pixels in random colours, so a picture decoded small
// and blown up differs from one decoded at the size it is shown.
QImage detailedSkin() {
    QImage image(420, 420, QImage::Format_RGB32);
    QRandomGenerator random(42);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            const QRgb colour = random.generate() | 0xff000000;
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx) image.setPixel(x + dx, y + dy, colour);
        }
    return image;
}

// The mean difference of two same-sized pictures, per pixel and channel (0 to 255).
double meanDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue());
        }
    return sum / (3.0 * a.width() * a.height());
}

QPoint scaled(QPoint p, qreal scale) { return (QPointF(p) * scale).toPoint(); }

bool within(QSize seen, QSize expected, int pixels) {
    return qAbs(seen.width() - expected.width()) <= pixels && qAbs(seen.height() - expected.height()) <= pixels;
}

}  // namespace

class ScaleX11Test : public QObject {
    Q_OBJECT
public:
    explicit ScaleX11Test(xtest::XServers* servers) : m_servers(servers) {}

private:
    xtest::XServers* m_servers;
    xtest::XServer* x = nullptr;
    std::unique_ptr<xtest::ProgramFolder> m_folder;

    // A window of the program at `window`, laid out at `scale` device pixels per pixel of its layout,
    // in `screen`: its cut-away parts show the root, its background shows inside, and no pixel well
    // inside its outline shows the root. The failures, one a line.
    QString outlineFailures(const QImage& screen, const QRect& window, qreal scale) {
        QList<xtest::Probe> probes;
        for (QPoint p : kCutAway) probes << xtest::Probe{scaled(p, scale), kRoot, "cut away by the outline"};
        QString failed = xtest::failedProbes(screen, window, probes);
        for (const Ground& g : kGrounds) {
            const QColor seen = screen.pixelColor(window.topLeft() + scaled(g.at, scale));
            if (!xtest::near(seen, g.colour))
                failed += QStringLiteral("\nthe background at %1, %2: expected %3, got %4")
                              .arg(g.at.x())
                              .arg(g.at.y())
                              .arg(xtest::describe(g.colour), xtest::describe(seen));
        }
        // Well inside the outline: the outline filled, less a band of 2 pixels along it.
        QImage inside(window.size(), QImage::Format_Grayscale8);
        inside.fill(0);
        {
            QPainter painter(&inside);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setBrush(Qt::white);
            painter.setPen(QPen(Qt::black, 5));
            painter.drawPolygon(xtest::shapeOutline(scale));
        }
        const QImage shown = screen.copy(window).convertToFormat(QImage::Format_RGB32);
        int holes = 0;
        for (int y = 0; y < inside.height(); ++y) {
            const uchar* mask = inside.constScanLine(y);
            const QRgb* line = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            for (int x = 0; x < inside.width(); ++x)
                if (mask[x] == 255 && x < shown.width() && y < shown.height() &&
                    (line[x] & 0xffffff) == (kRoot.rgb() & 0xffffff))
                    ++holes;
        }
        if (holes) failed += QStringLiteral("\n%1 pixels inside the outline show the root").arg(holes);
        return failed.trimmed();
    }

private slots:
    void initTestCase() { x = m_servers->get(WindowManager::Openbox); }
    void cleanup() {
        m_folder.reset();
        if (x) x->setXftDpi(0);
    }

    // Under openbox: the sizes are the program's own, whatever the window manager; the guide's place
    // under xfwm4 is seen by the guide's own test.
    void theWindowsScaleWithTheScreen_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("xftDpi");       // 0: none set
        QTest::addColumn<double>("scale");     // device pixels per pixel at 96 dpi
        QTest::addColumn<QSize>("mainSize");   // 7275 x 4245 twips
        QTest::addColumn<QSize>("guideSize");  // 7245 x 4245 twips
        QTest::addColumn<int>("previewSide");  // ImgPreview's 2360 twips in device pixels
        QTest::addColumn<QString>("shot");     // the name of the screenshot left in the test folder
        QTest::newRow("at scale 1 (96 dpi)")
            << QStringList() << 0 << 1.0 << QSize(485, 283) << QSize(483, 283) << 157 << "1";
        QTest::newRow("at scale 1.5 through QT_SCALE_FACTOR")
            << QStringList{"QT_SCALE_FACTOR=1.5"} << 0 << 1.5 << QSize(728, 425) << QSize(725, 425) << 236 << "1.5";
        QTest::newRow("at scale 2 through QT_SCALE_FACTOR")
            << QStringList{"QT_SCALE_FACTOR=2"} << 0 << 2.0 << QSize(970, 566) << QSize(966, 566) << 314 << "2";
        QTest::newRow("at Xft.dpi 192, as GNOME and KDE set a 200 % desktop")
            << QStringList() << 192 << 2.0 << QSize(970, 566) << QSize(966, 566) << 314 << "xft192";
        // Rounded to a ratio of 1, Qt reports 120 logical dpi: 12 twips a pixel.
        QTest::newRow("at Xft.dpi 120 rounded to scale 1, 120 logical dpi")
            << QStringList{"QT_SCALE_FACTOR_ROUNDING_POLICY=Round"} << 120 << 1.25 << QSize(606, 354) << QSize(604, 354)
            << 197 << "xft120";
    }

    void theWindowsScaleWithTheScreen() {
        QFETCH(QStringList, environment);
        QFETCH(int, xftDpi);
        QFETCH(double, scale);
        QFETCH(QSize, mainSize);
        QFETCH(QSize, guideSize);
        QFETCH(int, previewSide);
        QFETCH(QString, shot);
        QVERIFY2(x, qPrintable(m_servers->error()));
        QVERIFY(x->setRootColour(kRoot.name()));
        QVERIFY(x->setXftDpi(xftDpi));
        m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::StandIns);
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        const QString skin = m_folder->program("Skins/detail.jpg");
        QVERIFY(QImageWriter(skin, "jpeg").write(detailedSkin()));
        QVERIFY(m_folder->start(*x, environment));

        // The main window: its size, outline and background.
        const QString mainId = x->findWindow(mainWindow::kName, 10000);
        QVERIFY2(!mainId.isEmpty(), "the main window never showed");
        QRect main;
        QVERIFY2(xtest::waitUntil([&] { return within((main = x->geometry(mainId)).size(), mainSize, 2); }),
                 qPrintable(QStringLiteral("the main window is %1 x %2").arg(main.width()).arg(main.height())));
        QVERIFY(xtest::waitUntil([&] { return x->pixelAt(main, scaled(kGrounds[0].at, scale)) != kRoot; }));
        QImage screen = x->screenshot();
        QString failed = outlineFailures(screen, main, scale);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY(xtest::near(screen.pixelColor(main.topLeft() + scaled(kInsideList, scale)), kListGrey));

        // The preview, decoded for the device pixels it covers: the picture decoded at that size.
        const QPoint preview = scaled(mainWindow::kPreviewCentre, scale);
        const QColor empty = x->pixelAt(main, preview);
        QVERIFY(x->clickAt(main, scaled(mainWindow::kFirstEntry, scale)));
        QVERIFY2(xtest::waitUntil([&] { return x->pixelAt(main, preview) != empty; }), "nothing was previewed");
        // ImgPreview: 2360 twips square at 720, 960, that is 157 pixels at 48, 64 at 96 dpi; compared
        // inside the lines drawn along its edges, once drawn whole.
        const int side = previewSide;
        const QRect shown(scaled(QPoint(48, 64), scale), QSize(side, side));
        QVERIFY2(x->waitUntilSteady(main, shown), "the preview never settled");
        const QRect inner = QRect(QPoint(0, 0), shown.size()).adjusted(4, 4, -4, -4);
        QImageReader reader(skin);
        reader.setScaledSize(QSize(side, side));
        const QImage decoded = reader.read().convertToFormat(QImage::Format_RGB32).copy(inner);
        QImageReader small(skin);
        small.setScaledSize(QSize(157, 157));
        const QImage blownUp = small.read()
                                   .scaled(QSize(side, side), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_RGB32)
                                   .copy(inner);
        screen = x->screenshot(QStringLiteral(SVRAIL_TEST_BIN_DIR "/scale-%1.png").arg(shot));
        const QImage seen =
            screen.copy(shown.translated(main.topLeft())).convertToFormat(QImage::Format_RGB32).copy(inner);
        const double sharp = meanDifference(seen, decoded), blurred = meanDifference(seen, blownUp);
        QVERIFY2(sharp < 4 && (side <= 157 || sharp * 2 < blurred),
                 qPrintable(QStringLiteral("the preview differs from the picture decoded at %1 pixels by %2, "
                                           "from one decoded at 157 and blown up by %3")
                                .arg(side)
                                .arg(sharp)
                                .arg(blurred)));

        // The guide in the main window's place: its size, outline and background.
        QVERIFY(x->clickAt(main, scaled(mainWindow::kCmdHelp, scale)));
        const QString guideId = x->findWindow(guideWindow::kName, 10000);
        QVERIFY2(!guideId.isEmpty(), "the guide never showed");
        QRect guide;
        QVERIFY2(xtest::waitUntil([&] {
                     guide = x->geometry(guideId);
                     return within(guide.size(), guideSize, 2) && guide.topLeft() == main.topLeft();
                 }),
                 qPrintable(QStringLiteral("the guide is %1 x %2").arg(guide.width()).arg(guide.height())));
        QVERIFY(xtest::waitUntil([&] { return x->findWindow(mainWindow::kName, 0).isEmpty(); }));
        QVERIFY(xtest::waitUntil([&] { return x->pixelAt(guide, scaled(kGrounds[0].at, scale)) != kRoot; }));
        failed = outlineFailures(x->screenshot(), guide, scale);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));

        // Back to the main window by the guide's close button, then the program ends by its own.
        QVERIFY(x->clickAt(guide, scaled(guideWindow::kCmdClose, scale)));
        QRect back;
        QVERIFY(xtest::waitUntil([&] {
            const QString id = x->findWindow(mainWindow::kName, 0);
            return !id.isEmpty() && (back = x->geometry(id)).topLeft() == guide.topLeft() &&
                   within(back.size(), mainSize, 2);
        }));
        QVERIFY(xtest::waitUntil([&] { return x->pixelAt(back, scaled(kGrounds[0].at, scale)) != kRoot; }));
        QCOMPARE(m_folder->closeWithTheButton(*x, back, scale), 0);
    }
};

XTEST_SERVERS_MAIN(ScaleX11Test)

#include "tst_scale_x11.moc"
