// The skin on the game's own railgun, through the real program in a real X server, on OpenArena's
// data from Debian (tests/fixtures/openarena.h), which nobody here wrote:
//  - OpenArena's pak as the game's baseq3/pak0.pk3: a click on the preview shows its railgun, and the
//    line on the view says a skin would not show (its railgun wears models/weapons2/railgun/skin);
//  - the same with a copy of its model whose "gun" surface names railgun1, in a later pak the test
//    packs with a texture of four coloured quadrants: a skin of one loud colour covers most of the
//    gun, "Game's own railgun" shows the quadrants, and as the gun turns the colours of the texture's
//    top half cover more of it than those of its bottom half, as the model's texture coordinates
//    (read by the test with Python's struct) have it;
//  - the window keeps its cut corners, its opacity and its place above others with the view open; a
//    drag inside the view turns the gun and never moves the window; a click there brings the picture
//    back; under openbox and xfwm4, at scale 1, 1.5 and 2. Screenshots (railgunpreview-<wm>-<scale>-*.png)
//    are left in the test folder.
#include "fixtures/files.h"
#include "fixtures/openarena.h"
#include "fixtures/xharness.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

using namespace xtest::mainWindow;
using xtest::near;
using xtest::WindowManager;

const QColor kRoot(0, 255, 0);
const QColor kMagenta(255, 0, 255);
constexpr int kRowHeight = 15;

// Packs into `pak` OpenArena's railgun model from `pak0` with its "gun" surface wearing railgun1, and a
// railgun1.jpg of four quadrants (red, green over blue, yellow); prints the share of the gun's texture
// area that lies in the texture's top half, from the model's own coordinates.
const char* const kMaker = R"(
import io, struct, subprocess, sys, zipfile
pak0, pak, work = sys.argv[1], sys.argv[2], sys.argv[3]
d = bytearray(zipfile.ZipFile(pak0).read('models/weapons2/railgun/railgun.md3'))
surfaces, o = struct.unpack('<i', d[84:88])[0], struct.unpack('<i', d[100:104])[0]
top = total = 0.0
for _ in range(surfaces):
    name = bytes(d[o + 4:o + 68]).split(b'\0')[0]
    verts, tris = struct.unpack('<ii', d[o + 80:o + 88])
    ofs_tri, ofs_shaders, ofs_st = struct.unpack('<iii', d[o + 88:o + 100])
    if name == b'gun':
        d[o + ofs_shaders:o + ofs_shaders + 64] = b'models/weapons2/railgun/railgun1'.ljust(64, b'\0')
        st = [struct.unpack('<ff', d[o + ofs_st + 8 * i:o + ofs_st + 8 * i + 8]) for i in range(verts)]
        for i in range(tris):
            a, b, c = struct.unpack('<3i', d[o + ofs_tri + 12 * i:o + ofs_tri + 12 * i + 12])
            (s0, t0), (s1, t1), (s2, t2) = st[a], st[b], st[c]
            area = abs((s1 - s0) * (t2 - t0) - (s2 - s0) * (t1 - t0)) / 2
            total += area
            if ((t0 + t1 + t2) / 3) % 1 < 0.5:
                top += area
    o += struct.unpack('<i', d[o + 104:o + 108])[0]
subprocess.run(['convert', '-size', '128x128', 'xc:#ff2020', 'xc:#20ff20', '+append', '(', '-size', '128x128',
                'xc:#2020ff', 'xc:#ffff20', '+append', ')', '-append', '-quality', '95', work + '/quad.jpg'], check=True)
with zipfile.ZipFile(pak, 'w') as z:
    z.writestr('models/weapons2/railgun/railgun.md3', bytes(d))
    z.write(work + '/quad.jpg', 'models/weapons2/railgun/railgun1.jpg')
print(top / total)
)";

// Packs into `pak` OpenArena's railgun model from `pak0` with its "gun" surface wearing railgun1, and
// OpenArena's own texture of it (its skin.tga) as railgun1.jpg: a Quake III-like railgun that a skin
// package covers and that shows OpenArena's own look as the game's own railgun.
const char* const kOwnLookMaker = R"(
import io, struct, subprocess, sys, zipfile
pak0, pak, work = sys.argv[1], sys.argv[2], sys.argv[3]
z = zipfile.ZipFile(pak0)
d = bytearray(z.read('models/weapons2/railgun/railgun.md3'))
surfaces, o = struct.unpack('<i', d[84:88])[0], struct.unpack('<i', d[100:104])[0]
for _ in range(surfaces):
    name = bytes(d[o + 4:o + 68]).split(b'\0')[0]
    ofs_shaders = struct.unpack('<i', d[o + 92:o + 96])[0]
    if name == b'gun':
        d[o + ofs_shaders:o + ofs_shaders + 64] = b'models/weapons2/railgun/railgun1'.ljust(64, b'\0')
    o += struct.unpack('<i', d[o + 104:o + 108])[0]
open(work + '/skin.tga', 'wb').write(z.read('models/weapons2/railgun/skin.tga'))
subprocess.run(['convert', work + '/skin.tga', '-alpha', 'off', '-quality', '95', work + '/railgun1.jpg'], check=True)
with zipfile.ZipFile(pak, 'w') as out:
    out.writestr('models/weapons2/railgun/railgun.md3', bytes(d))
    out.write(work + '/railgun1.jpg', 'models/weapons2/railgun/railgun1.jpg')
)";

bool hueNear(QColor c, int hue, int tolerance = 20) {
    return c.hsvSaturation() > 120 && c.value() > 40 && qAbs(((c.hsvHue() - hue + 540) % 360) - 180) < tolerance;
}

}  // namespace

class RailgunPreviewX11Test : public QObject {
    Q_OBJECT
public:
    explicit RailgunPreviewX11Test(xtest::XServers* servers) : m_servers(servers) {}

private:
    xtest::XServers* m_servers;
    xtest::XServer* x = nullptr;
    std::unique_ptr<xtest::ProgramFolder> m_folder;
    QString m_id;
    QRect m_window;
    qreal m_scale = 1;
    QString m_shots;

    QPoint scaled(QPoint p) const { return (QPointF(p) * m_scale).toPoint(); }
    QRect scaled(QRect r) const { return QRect(scaled(r.topLeft()), scaled(r.bottomRight())); }
    QPoint entry(int row) const { return scaled(kGameOwnEntry + QPoint(0, row * kRowHeight)); }
    // The 3D view's area, inside the preview's frame.
    QImage view() const { return x->grab(m_window, scaled(kPreview).adjusted(2, 2, -2, -2)); }
    void shot(const QString& moment) const {
        x->screenshot(QStringLiteral(SVRAIL_TEST_BIN_DIR "/railgunpreview-%1-%2.png").arg(m_shots, moment));
    }
    // The share of the view's pixels that are neither its ground nor grey: the gun's coloured part.
    static double share(const QImage& image, const std::function<bool(QColor)>& counts, int* gunPixels = nullptr) {
        const QColor ground = image.pixelColor(2, 2);
        int gun = 0, hits = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int xx = 0; xx < image.width(); ++xx) {
                const QColor c = image.pixelColor(xx, y);
                if (near(c, ground)) continue;
                ++gun;
                if (counts(c)) ++hits;
            }
        if (gunPixels) *gunPixels = gun;
        return gun ? double(hits) / gun : 0;
    }

    void start(const QString& wm, qreal scale) {
        m_scale = scale;
        m_shots = QStringLiteral("%1-%2").arg(wm).arg(scale);
        QVERIFY(x->setRootColour(QStringLiteral("#00ff00")));
        QStringList environment;
        if (scale != 1) environment << QStringLiteral("QT_SCALE_FACTOR=%1").arg(scale);
        QVERIFY2(m_folder->start(*x, environment), "the program did not start");
        m_id = x->findWindow(kName, 15000);
        QVERIFY2(!m_id.isEmpty(), "the main window never showed");
        const QSize size = (QSizeF(kSize) * scale).toSize();
        QVERIFY(xtest::waitUntil([&] { return (m_window = x->geometry(m_id)).size() == size; }, 10000));
        QVERIFY(xtest::waitUntil([&] { return x->pixelAt(m_window, scaled(QPoint(30, 140))) != kRoot; }, 10000));
    }
    void openTheView() {
        const QImage before = view();
        QVERIFY(x->clickAt(m_window, scaled(kPreviewCentre)));
        QVERIFY2(xtest::waitUntil([&] { return xtest::differingPixels(view(), before) > 2000; }, 15000),
                 "the preview square turned into the 3D view");
        QTest::qWait(500);
    }
    // The window as the player sees it with the view open: its outline, its opacity, above others,
    // the same X window.
    void keepsItsChrome() {
        QCOMPARE(x->findWindow(kName), m_id);
        QCOMPARE(x->property(m_id, QStringLiteral("_NET_WM_WINDOW_OPACITY")), xtest::kOpacity240);
        QVERIFY2(x->property(m_id, QStringLiteral("_NET_WM_STATE")).contains(QStringLiteral("_NET_WM_STATE_ABOVE")),
                 qPrintable(x->property(m_id, QStringLiteral("_NET_WM_STATE"))));
        const QImage screen = x->screenshot();
        const QString failed = xtest::failedProbes(screen, m_window,
                                                   {{scaled(QPoint(3, 3)), kRoot, "the top-left corner is cut"},
                                                    {scaled(QPoint(481, 279)), kRoot, "the bottom-right corner is cut"}});
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

private slots:
    void init() {
        m_folder = std::make_unique<xtest::ProgramFolder>(xtest::ProgramFolder::Companions::Built);
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        QVERIFY(m_folder->installGame());
        QImage magenta(256, 256, QImage::Format_RGB32);
        magenta.fill(kMagenta);
        QVERIFY(magenta.save(m_folder->program("Skins/Magenta.jpg"), "JPEG", 95));
    }
    void cleanup() {
        if (m_folder && m_folder->process().state() != QProcess::NotRunning) m_folder->process().kill();
        m_folder.reset();
    }

    void theViewShowsOpenArenasRailgunAndSaysASkinWouldNotShow_data() {
        QTest::addColumn<WindowManager>("wm");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("openbox, scale 1") << WindowManager::Openbox << 1.0;
        QTest::newRow("openbox, scale 1.5") << WindowManager::Openbox << 1.5;
        QTest::newRow("openbox, scale 2") << WindowManager::Openbox << 2.0;
        QTest::newRow("xfwm4, scale 1") << WindowManager::Xfwm4 << 1.0;
        QTest::newRow("xfwm4, scale 2") << WindowManager::Xfwm4 << 2.0;
    }
    void theViewShowsOpenArenasRailgunAndSaysASkinWouldNotShow() {
        QFETCH(WindowManager, wm);
        QFETCH(qreal, scale);
        SVRAIL_OPENARENA_PAK0(pak0);
        x = m_servers->get(wm);
        QVERIFY2(x, qPrintable(m_servers->error()));
        const QString baseq3 = m_folder->gameDir() + QStringLiteral("/baseq3");
        QVERIFY(QDir().mkpath(baseq3) && QFile::link(pak0, baseq3 + "/pak0.pk3"));
        start(xtest::windowManagerName(wm), scale);
        QVERIFY(x->clickAt(m_window, entry(1)));  // Magenta.jpg
        openTheView();
        shot(QStringLiteral("openarena"));
        keepsItsChrome();
        // The gun in OpenArena's own colours, no magenta on it: the skin does not show.
        int gun = 0;
        QVERIFY2(share(view(), [](QColor c) { return hueNear(c, 300); }, &gun) < 0.01, "no magenta on the gun");
        QVERIFY2(gun > 500, "the gun is drawn");
        // The line on the view, white text at its foot.
        const QImage foot = x->grab(m_window, scaled(QRect(kPreview.left() + 4, kPreview.bottom() - 40,
                                                         kPreview.width() - 8, 36)));
        int white = 0;
        for (int y = 0; y < foot.height(); ++y)
            for (int xx = 0; xx < foot.width(); ++xx) white += foot.pixelColor(xx, y).lightness() > 230;
        QVERIFY2(white > 40 * scale * scale, "the line that says a skin would not show");

        // A drag inside the view turns the gun and never moves the window.
        const QImage before = view();
        const QPoint from = m_window.topLeft() + scaled(kPreviewCentre);
        QVERIFY(x->pressAndMove(from, 1, {QPoint(10, 0), QPoint(30, 4), QPoint(60, 8)}));
        QVERIFY(x->mouseUp(1));
        QTest::qWait(300);
        QCOMPARE(x->geometry(m_id).topLeft(), m_window.topLeft());
        QVERIFY2(xtest::differingPixels(view(), before) > 300, "the drag turned the gun");
        // A click in it brings the picture back: the skin's own colour fills the square.
        QVERIFY(x->clickAt(m_window, scaled(kPreviewCentre)));
        QVERIFY2(xtest::waitUntil([&] { return near(x->pixelAt(m_window, scaled(kPreviewCentre)), kMagenta); }, 10000),
                 "the picture is back");
        QCOMPARE(m_folder->closeWithTheButton(*x, m_window, scale), 0);
    }

    void screenshotsOfBothViews_data() {
        QTest::addColumn<WindowManager>("wm");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("openbox, scale 1") << WindowManager::Openbox << 1.0;
        QTest::newRow("openbox, scale 2") << WindowManager::Openbox << 2.0;
        QTest::newRow("xfwm4, scale 1") << WindowManager::Xfwm4 << 1.0;
        QTest::newRow("xfwm4, scale 2") << WindowManager::Xfwm4 << 2.0;
    }
    // OpenArena's railgun as a Quake III-like one (its gun surface wearing railgun1, OpenArena's own
    // texture its picture; OpenArena 0.8.8's shaders on its energy and glass): the turning view and first
    // person with a sample skin of the program's, and with the game's own texture, each left as a
    // screenshot (railgunpreview-<wm>-<scale>-<turning|firstperson>-<skin|own>.png); the gun drawn in each.
    void screenshotsOfBothViews() {
        QFETCH(WindowManager, wm);
        QFETCH(qreal, scale);
        SVRAIL_OPENARENA_PAK0(pak0);
        SVRAIL_OPENARENA_PAK6(pak6);
        x = m_servers->get(wm);
        QVERIFY2(x, qPrintable(m_servers->error()));
        const QString baseq3 = m_folder->gameDir() + QStringLiteral("/baseq3");
        QVERIFY(QDir().mkpath(baseq3) && QFile::link(pak0, baseq3 + "/pak0.pk3") &&
                QFile::link(pak6, baseq3 + "/pak6-patch088.pk3"));
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kOwnLookMaker), pak0,
                                                          baseq3 + "/zz-railgun1.pk3", m_folder->workDir()});
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(python.exitCode(), 0);
        QVERIFY(QFile::copy(QStringLiteral(SVRAIL_SOURCE_DIR "/data/skins/Ember.jpg"), m_folder->program("Skins/Ember.jpg")));
        start(xtest::windowManagerName(wm), scale);
        // Ember.jpg sorts before Magenta.jpg: the entry below the game's own railgun.
        QVERIFY(x->clickAt(m_window, entry(1)));
        QTest::qWait(500);
        const QImage picture = view();
        auto drawn = [&] { return xtest::waitUntil([&] { return xtest::differingPixels(view(), picture) > view().width() * view().height() / 8; }, 15000); };
        QVERIFY(x->key("ctrl+t"));
        QVERIFY2(drawn(), "the turning view");
        QTest::qWait(1500);
        shot(QStringLiteral("turning-skin"));
        QVERIFY(x->key("ctrl+f"));
        QTest::qWait(1500);
        QVERIFY2(drawn(), "first person");
        shot(QStringLiteral("firstperson-skin"));
        // The game's own railgun: OpenArena's texture.
        QVERIFY(x->key("Up"));
        QTest::qWait(1500);
        shot(QStringLiteral("firstperson-own"));
        QVERIFY(x->key("ctrl+t"));
        QTest::qWait(1500);
        QVERIFY2(drawn(), "the turning view");
        shot(QStringLiteral("turning-own"));
        QCOMPARE(m_folder->closeWithTheButton(*x, m_window, scale), 0);
    }

    // The right button and the keys: a right-click on the picture shows the gun in first person, one on
    // the view the other view; Ctrl+T and Ctrl+F show the turning gun and the gun in first person, and,
    // pressed again, the picture; a click on either view the picture.
    void theRightButtonAndTheKeysSwitchTheViews() {
        SVRAIL_OPENARENA_PAK0(pak0);
        x = m_servers->get(WindowManager::Openbox);
        QVERIFY2(x, qPrintable(m_servers->error()));
        const QString baseq3 = m_folder->gameDir() + QStringLiteral("/baseq3");
        QVERIFY(QDir().mkpath(baseq3) && QFile::link(pak0, baseq3 + "/pak0.pk3"));
        start(QStringLiteral("openbox"), 1);
        QVERIFY(x->clickAt(m_window, entry(1)));  // Magenta.jpg
        QVERIFY2(xtest::waitUntil([&] { return near(x->pixelAt(m_window, kPreviewCentre), kMagenta); }, 10000), "the picture");
        // What the square shows: the picture; the gun turning, filling the square's width; the gun in first
        // person, in the square's lower right, the ground at its left.
        auto shows = [&] {
            const QImage v = view();
            if (near(v.pixelColor(v.width() / 2, v.height() / 2), kMagenta)) return QStringLiteral("picture");
            const QColor ground = v.pixelColor(2, v.height() * 3 / 5);
            auto gunAt = [&](double fx, double fy) { return !near(v.pixelColor(int(fx * v.width()), int(fy * v.height())), ground); };
            if (gunAt(0.85, 0.85) && !gunAt(0.15, 0.6) && !gunAt(0.3, 0.6)) return QStringLiteral("first person");
            int row = 0;
            for (int px = 0; px < v.width(); ++px) row += gunAt(double(px) / v.width(), 0.5);
            return row > v.width() * 6 / 10 ? QStringLiteral("turning") : QStringLiteral("something else");
        };
        auto becomes = [&](const QString& what) { return xtest::waitUntil([&] { return shows() == what; }, 15000); };
        auto rightClick = [&] {
            return x->mouseMove(m_window.x() + kPreviewCentre.x(), m_window.y() + kPreviewCentre.y()) && x->click(3);
        };
        QVERIFY(rightClick());
        QVERIFY2(becomes("first person"), qPrintable(shows()));
        shot(QStringLiteral("first-person"));
        QVERIFY(rightClick());
        QVERIFY2(becomes("turning"), qPrintable(shows()));
        QVERIFY(rightClick());
        QVERIFY2(becomes("first person"), qPrintable(shows()));
        QVERIFY(x->clickAt(m_window, kPreviewCentre));
        QVERIFY2(becomes("picture"), qPrintable(shows()));
        // The keys, with the list holding the focus.
        QVERIFY(x->key("ctrl+f"));
        QVERIFY2(becomes("first person"), qPrintable(shows()));
        QVERIFY(x->key("ctrl+t"));
        QVERIFY2(becomes("turning"), qPrintable(shows()));
        QVERIFY(x->key("ctrl+t"));
        QVERIFY2(becomes("picture"), qPrintable(shows()));
        QVERIFY(x->key("ctrl+t"));
        QVERIFY2(becomes("turning"), qPrintable(shows()));
        QVERIFY(x->key("ctrl+f"));
        QVERIFY2(becomes("first person"), qPrintable(shows()));
        QVERIFY(x->key("ctrl+f"));
        QVERIFY2(becomes("picture"), qPrintable(shows()));
        // The list's own keys still work: Up selects the game's own railgun.
        QVERIFY(x->key("Up"));
        QVERIFY2(xtest::waitUntil([&] { return !near(x->pixelAt(m_window, kPreviewCentre), kMagenta); }, 10000),
                 "the list took the arrow key");
        QCOMPARE(m_folder->closeWithTheButton(*x, m_window), 0);
    }

    void aSkinCoversTheGunWhereItsTextureCoordinatesPutIt() {
        SVRAIL_OPENARENA_PAK0(pak0);
        x = m_servers->get(WindowManager::Openbox);
        QVERIFY2(x, qPrintable(m_servers->error()));
        const QString baseq3 = m_folder->gameDir() + QStringLiteral("/baseq3");
        QVERIFY(QDir().mkpath(baseq3) && QFile::link(pak0, baseq3 + "/pak0.pk3"));
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QString::fromUtf8(kMaker), pak0, baseq3 + "/zz-railgun1.pk3", m_folder->workDir()});
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(python.exitCode(), 0);
        const double topShare = python.readAllStandardOutput().trimmed().toDouble();
        QVERIFY(topShare > 0 && topShare < 1);

        start(QStringLiteral("openbox"), 1);
        QVERIFY(x->clickAt(m_window, entry(1)));  // Magenta.jpg
        openTheView();
        shot(QStringLiteral("magenta"));
        keepsItsChrome();
        // The loud colour covers most of what is drawn of the gun (the rest: its glass and energy).
        const double magenta = share(view(), [](QColor c) { return hueNear(c, 300); });
        QVERIFY2(magenta > 0.5, qPrintable(QStringLiteral("magenta on %1 of the gun").arg(magenta)));

        // The game's own texture: the four quadrants, sampled as the gun turns.
        QVERIFY(x->clickAt(m_window, entry(0)));
        QVERIFY2(xtest::waitUntil([&] { return share(view(), [](QColor c) { return hueNear(c, 300); }) < 0.01; }, 10000),
                 "the game's own texture in place of the skin");
        shot(QStringLiteral("game-own"));
        qint64 top = 0, bottom = 0;
        bool seen[4] = {};
        for (int frame = 0; frame < 12; ++frame) {
            const QImage image = view();
            for (int y = 0; y < image.height(); ++y)
                for (int xx = 0; xx < image.width(); ++xx) {
                    const QColor c = image.pixelColor(xx, y);
                    const bool red = hueNear(c, 0, 15), green = hueNear(c, 120), blue = hueNear(c, 240),
                               yellow = hueNear(c, 60, 12);
                    seen[0] |= red, seen[1] |= green, seen[2] |= blue, seen[3] |= yellow;
                    top += red || green;
                    bottom += blue || yellow;
                }
            QTest::qWait(1000);
        }
        QVERIFY2(seen[0] && seen[1] && seen[2] && seen[3], "each quadrant's colour shows on the gun");
        // Flipped, the bottom half's colours would cover the gun where the top half's do.
        QVERIFY2((top > bottom) == (topShare > 0.5),
                 qPrintable(QStringLiteral("top half's colours on %1 pixels, bottom half's on %2; %3 of the texture "
                                           "area is in the top half")
                                .arg(top)
                                .arg(bottom)
                                .arg(topShare)));
        QCOMPARE(m_folder->closeWithTheButton(*x, m_window), 0);
    }
};

XTEST_SERVERS_MAIN(RailgunPreviewX11Test)
#include "tst_railgunpreview_x11.moc"
