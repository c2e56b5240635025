// Which file the game's own client loads for the railgun's picture, measured: ioquake3 on OpenArena's data
// (enginejudge.h) with game folders laid out row by row, a Quake III-like railgun whose surfaces wear
// models/weapons2/railgun/railgun1, and each candidate picture in a colour of its own; the colour the
// first-person gun shows names the file. Then the pure server, and the numbers of OpenArena's own railgun in
// first person that the tool's 3D view is held against. docs/engine-files.md writes the rules down with the
// engine functions that hold them.
#include "fixtures/enginejudge.h"
#include "fixtures/openarena.h"
#include "fixtures/xharness.h"
#include "game/gameservice.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace enginejudge;

namespace {

const QString kJpg = kRailgun1 + QStringLiteral(".jpg");
const QString kTga = kRailgun1 + QStringLiteral(".tga");

Item pakSkin(const QString& name = QStringLiteral("PakSkin.pk3")) { return pak(name, {{kJpg, picture("red")}}); }

QString describe(const enginejudge::Result& r) {
    if (!r.ok) return QStringLiteral("the engine run failed: %1 (log %2)").arg(r.error, r.log);
    QStringList shares;
    for (auto it = r.shots[0].share.begin(); it != r.shots[0].share.end(); ++it)
        shares << QStringLiteral("%1 %2").arg(it.key()).arg(it.value(), 0, 'f', 3);
    return QStringLiteral("the gun covers %1 pixels, mean %2, shares %3; pictures in %4")
        .arg(r.shots[0].pixels)
        .arg(r.shots[0].mean.name(), shares.join(QStringLiteral(", ")), QFileInfo(r.shots[0].gun).path());
}

}  // namespace

class TestEngineRules : public QObject {
    Q_OBJECT

public:
    explicit TestEngineRules(xtest::XServer* x) : m_x(x) {}

private slots:
    void initTestCase();
    void cleanup();
    void theGunWearsTheFileTheEngineFinds_data();
    void theGunWearsTheFileTheEngineFinds();
    void aPureServerHidesAPakItLacks_data();
    void aPureServerHidesAPakItLacks();
    void openArenasRailgunInFirstPerson_data();
    void openArenasRailgunInFirstPerson();
    void theGlassLetsThroughWhatLiesBehindIt();

private:
    enginejudge::Result judge(const Layout& layout);
    QString judgeFolder();  // a fresh folder for one run, kept when the row fails
    xtest::XServer* m_x;
    QString m_data;
    QList<QSharedPointer<QTemporaryDir>> m_runs;  // this row's runs: their pictures, kept when it fails
};

void TestEngineRules::initTestCase() {
    QVERIFY2(m_x->ok(), qPrintable(m_x->error()));
    if (!QFileInfo(kClient).isExecutable()) QSKIP("the game's client (Debian's ioquake3) is not installed");
    SVRAIL_OPENARENA_GAME(root);
    m_data = root;
}

void TestEngineRules::cleanup() {
    for (const auto& dir : std::as_const(m_runs))
        if (QTest::currentTestFailed()) {
            dir->setAutoRemove(false);
            qInfo("kept for a person to look at: %s", qPrintable(dir->path()));
        }
    m_runs.clear();
}

QString TestEngineRules::judgeFolder() {
    m_runs << QSharedPointer<QTemporaryDir>::create();
    return m_runs.last()->path();
}

enginejudge::Result TestEngineRules::judge(const Layout& layout) { return run(*m_x, m_data, layout, judgeFolder()); }

void TestEngineRules::theGunWearsTheFileTheEngineFinds_data() {
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("wears");  // the palette colour the gun shows; empty for the default image
    // SV Rail Vevevoz's verdict on the same folders: where its package lies ("base": the installation
    // is the game folder, "home": the home path is; empty: no package, nothing to judge), and what it
    // names as standing in the way (a part of its words; empty: the skin shows).
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("hiddenBy");

    Layout l;
    l.mod = {quake3Railgun(), pakSkin()};
    QTest::newRow("nothing in the way: PakSkin.pk3's railgun1.jpg shows") << l << "red" << "base" << "";

    l.mod = {quake3Railgun(), pakSkin(), pak("zz-anything.pk3", {{kJpg, picture("green")}})};
    QTest::newRow("a pak in Stormvault whose name sorts after PakSkin.pk3 takes its place") << l << "green" << "base" << "zz-anything.pk3 in Stormvault";

    l.mod = {quake3Railgun(), pakSkin(), pak("Aa.pk3", {{kJpg, picture("green")}})};
    QTest::newRow("a pak whose name sorts before PakSkin.pk3 gives way to it") << l << "red" << "base" << "";

    l.mod = {quake3Railgun(), pakSkin("pakskin.pk3"), pak("Zz.pk3", {{kJpg, picture("green")}}),
             pak("a.PK3", {{kJpg, picture("blue")}})};
    QTest::newRow("names compare without regard to case: Zz.pk3 after pakskin.pk3, a.PK3 before it") << l << "green" << "base" << "Zz.pk3 in Stormvault";

    l.mod = {quake3Railgun(), pakSkin(), pak("zz.PK3", {{kJpg, picture("green")}})};
    QTest::newRow("a pak whose extension is in capitals is searched too") << l << "green" << "base" << "zz.PK3 in Stormvault";

    l.mod = {quake3Railgun(), pakSkin(), pak("Pak_x.pk3", {{kJpg, picture("green")}})};
    QTest::newRow("letters fold to capitals: '_' sorts after 'S', so Pak_x.pk3 comes after PakSkin.pk3")
        << l << "green" << "base" << "Pak_x.pk3 in Stormvault";

    l.mod = {quake3Railgun(kTga), pakSkin()};
    l.base = {pak("zzz-base.pk3", {{kTga, picture("blue", "tga")}})};
    QTest::newRow("a model naming railgun1.tga wears the base game's railgun1.tga over PakSkin.pk3's .jpg")
        << l << "blue" << "base" << "zzz-base.pk3 in baseq3";

    l.mod = {quake3Railgun(), pakSkin()};
    l.base = {loose({{kTga, picture("blue", "tga")}})};
    QTest::newRow("a model naming railgun1 wears a loose railgun1.tga in the base game's folder") << l << "blue" << "base" << "the folder baseq3";

    l.mod = {quake3Railgun(kJpg), pakSkin()};
    l.base = {pak("zzz-base.pk3", {{kTga, picture("blue", "tga")}})};
    QTest::newRow("a model naming railgun1.jpg wears the .jpg though a railgun1.tga is there") << l << "red" << "base" << "";

    l.mod = {quake3Railgun(kTga), pakSkin()};
    l.base = {};
    QTest::newRow("a model naming railgun1.tga wears railgun1.jpg when there is no .tga") << l << "red" << "base" << "";

    l.mod = {quake3Railgun(), pakSkin(),
             pak("Aa-script.pk3",
                 {{"scripts/enginejudge.shader",
                   text(kRailgun1 + "\n{\n\t{\n\t\tmap textures/enginejudge/other.tga\n\t\trgbGen lightingDiffuse\n"
                                    "\t}\n}\n")},
                  {"textures/enginejudge/other.tga", picture("yellow", "tga")}})};
    QTest::newRow("a shader script defining railgun1 draws its own picture, whatever the pak's name") << l << "yellow" << "base" << "scripts/enginejudge.shader in Aa-script.pk3";

    l.mod = {quake3Railgun(), pakSkin(), loose({{kJpg, picture("green")}})};
    QTest::newRow("a loose file in Stormvault is searched before the folder's paks") << l << "green" << "base" << "The folder Stormvault";

    l.mod = {quake3Railgun(), pakSkin(), pk3dir("Zz.pk3dir", {{kJpg, picture("green")}})};
    QTest::newRow("a folder pak sorting after PakSkin.pk3 takes its place") << l << "green" << "base" << "The folder pak Zz.pk3dir";

    l.mod = {quake3Railgun(), pakSkin(), pk3dir("Aa.pk3dir", {{kJpg, picture("green")}})};
    QTest::newRow("a folder pak sorting before PakSkin.pk3 gives way to it") << l << "red" << "base" << "";

    l.mod = {quake3Railgun(), pakSkin(), pk3dir("PakSkin.pk3dir", {{kJpg, picture("green")}})};
    QTest::newRow("PakSkin.pk3dir sorts after PakSkin.pk3") << l << "green" << "base" << "The folder pak PakSkin.pk3dir";

    l.mod = {quake3Railgun(), pakSkin(), pk3dir("Zz.pk3dir", {{kJpg, picture("green")}}),
             loose({{kJpg, picture("blue")}})};
    QTest::newRow("loose files are searched before the folder paks too") << l << "blue" << "base" << "The folder Stormvault";

    l.mod = {quake3Railgun(), pakSkin()};
    l.base = {pak("zzz-base.pk3", {{kJpg, picture("green")}}), loose({{kJpg, picture("blue")}})};
    QTest::newRow("the base game's railgun1.jpg, in a pak or loose, gives way to the mod's PakSkin.pk3") << l << "red" << "base" << "";

    l.base = {};
    l.mod = {quake3Railgun(), pakSkin()};
    l.homeMod = {pak("Aa.pk3", {{kJpg, picture("green")}})};
    QTest::newRow("the home path's Stormvault is searched before the base path's, whatever the names")
        << l << "green" << "base" << "Aa.pk3 in Stormvault (~/.q3a)";

    l.mod = {quake3Railgun(), pak("Zz.pk3", {{kJpg, picture("green")}})};
    l.homeMod = {pakSkin()};
    QTest::newRow("PakSkin.pk3 in the home path's Stormvault wins over the base path's Zz.pk3") << l << "red" << "home" << "";

    l.mod = {quake3Railgun()};
    l.homeMod = {};
    QTest::newRow("no file of the name: the engine draws its default image") << l << "" << "" << "";
}

void TestEngineRules::theGunWearsTheFileTheEngineFinds() {
    QFETCH(Layout, layout);
    QFETCH(QString, wears);
    QFETCH(QString, package);
    QFETCH(QString, hiddenBy);
    if (!package.isEmpty()) {
        // The tool first, on the same folders: whether its package shows, and what stands in its way.
        const ToolFolders folders = lay(m_data, layout, judgeFolder());
        QVERIFY(!folders.base.isEmpty());
        const GameFiles::Install install =
            GameFiles::Install::of(package == QLatin1String("home") ? folders.home : folders.base, folders.user, folders.system);
        const GameService::LoadPtr game = GameService::loadNow(install, GameModel::Pictures::NamesOnly);
        QVERIFY2(game->model, qPrintable(game->model.why()));
        const GameVerdict::Judgement& verdict = game->verdict;
        qInfo("the tool's verdict: %s", qPrintable(verdict.why.isEmpty() ? QStringLiteral("the skin shows") : verdict.why));
        if (hiddenBy.isEmpty()) {
            QVERIFY2(verdict.kind == GameVerdict::Kind::Shows, qPrintable(verdict.why));
        } else {
            QVERIFY2(verdict.kind == GameVerdict::Kind::Hidden, "the tool says the skin shows");
            QVERIFY2(verdict.why.contains(hiddenBy), qPrintable(verdict.why));
        }
        // The engine's answer below says the same: red is the package's picture.
        QCOMPARE(wears == QLatin1String("red"), hiddenBy.isEmpty());
    }
    const enginejudge::Result r = judge(layout);
    QVERIFY2(r.ok, qPrintable(describe(r)));
    QVERIFY2(r.shots[0].pixels > 20000, qPrintable(describe(r)));  // the gun is there
    QVERIFY2(r.shots[0].dominant == wears,
             qPrintable(QStringLiteral("expected %1, got %2: %3")
                            .arg(wears.isEmpty() ? "the default image" : wears,
                                 r.shots[0].dominant.isEmpty() ? "no colour" : r.shots[0].dominant, describe(r))));
}

void TestEngineRules::aPureServerHidesAPakItLacks_data() {
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("wears");

    // The client holds PakSkin.pk3; the server holds only the model's pak, so its pure list names that one.
    Layout l;
    l.mod = {quake3Railgun(), pakSkin()};
    l.joinServer = true;
    l.serverMod = {quake3Railgun()};
    l.serverPure = 1;
    QTest::newRow("a dedicated server with sv_pure 1: the client's PakSkin.pk3 is not used") << l << "";
    l.serverPure = 0;
    QTest::newRow("a dedicated server with sv_pure 0: PakSkin.pk3 shows") << l << "red";

    Layout local;
    local.mod = {quake3Railgun(), pakSkin()};
    local.pure = 1;
    QTest::newRow("a local game with sv_pure 1: its own paks are the pure list, PakSkin.pk3 shows") << local << "red";
}

void TestEngineRules::aPureServerHidesAPakItLacks() {
    QFETCH(Layout, layout);
    QFETCH(QString, wears);
    if (layout.joinServer && !QFileInfo(kServer).isExecutable())
        QSKIP("the game's dedicated server (Debian's ioquake3-server) is not installed");
    const enginejudge::Result r = judge(layout);
    QVERIFY2(r.ok, qPrintable(describe(r)));
    QVERIFY2(r.shots[0].pixels > 20000, qPrintable(describe(r)));
    QVERIFY2(r.shots[0].dominant == wears,
             qPrintable(QStringLiteral("expected %1, got %2: %3")
                            .arg(wears.isEmpty() ? "the default image" : wears,
                                 r.shots[0].dominant.isEmpty() ? "no colour" : r.shots[0].dominant, describe(r))));
}

void TestEngineRules::openArenasRailgunInFirstPerson_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("fov");
    QTest::addColumn<QRect>("box");    // where the gun lies, as measured
    QTest::addColumn<int>("pixels");   // how many pixels it covers
    QTest::addColumn<QColor>("mean");  // their mean colour

    QTest::newRow("640 x 480, cg_fov 90") << QSize(640, 480) << 90 << QRect(348, 269, 292, 211) << 49031
                                          << QColor(52, 51, 56);
    QTest::newRow("1024 x 768, cg_fov 90") << QSize(1024, 768) << 90 << QRect(557, 430, 467, 338) << 125522
                                           << QColor(52, 51, 56);
    // Over 90 degrees the engine lowers the gun (0.2 units a degree) and the wider view shrinks it: it no
    // longer reaches the right edge.
    QTest::newRow("640 x 480, cg_fov 110") << QSize(640, 480) << 110 << QRect(24, 250, 562, 230) << 26135
                                           << QColor(53, 52, 58);
}

void TestEngineRules::openArenasRailgunInFirstPerson() {
    QFETCH(QSize, size);
    QFETCH(int, fov);
    QFETCH(QRect, box);
    QFETCH(int, pixels);
    QFETCH(QColor, mean);

    Layout l;  // OpenArena's own railgun, its own shaders (pak6-patch088.pk3)
    l.size = size;
    l.fov = fov;
    l.shots = {0, 100};
    const enginejudge::Result r = judge(l);
    QVERIFY2(r.ok, qPrintable(describe(r)));
    const Shot& s = r.shots[0];
    qInfo("view at (%g %g %g) yaw %g; the gun: box %d,%d %dx%d, %d pixels, mean %s; %d of them change in 100 ms; "
          "engine's light amb %d dir %d; the grid's %s; %.1f s",
          r.viewOrigin.x(), r.viewOrigin.y(), r.viewOrigin.z(), r.viewYaw, s.box.x(), s.box.y(), s.box.width(),
          s.box.height(), s.pixels, qPrintable(s.mean.name()), r.moved, r.debugAmbient, r.debugDirected,
          QJsonDocument(r.gunLight).toJson(QJsonDocument::Compact).constData(), r.seconds);

    // Where the gun lies, how much of the window it covers and its mean colour, as measured here (Mesa's
    // llvmpipe, OpenGL 1 renderer), within what another rasteriser may change.
    QCOMPARE(s.box.bottom(), size.height() - 1);
    QVERIFY2(qAbs(s.box.left() - box.left()) <= 3 && qAbs(s.box.top() - box.top()) <= 3 &&
                 qAbs(s.box.right() - box.right()) <= 3,
             qPrintable(QStringLiteral("box %1,%2 %3x%4").arg(s.box.x()).arg(s.box.y()).arg(s.box.width()).arg(s.box.height())));
    QVERIFY2(qAbs(s.pixels - pixels) <= pixels / 50, qPrintable(QString::number(s.pixels)));
    QVERIFY2(qAbs(s.mean.red() - mean.red()) <= 6 && qAbs(s.mean.green() - mean.green()) <= 6 &&
                 qAbs(s.mean.blue() - mean.blue()) <= 6,
             qPrintable(s.mean.name()));
    // The energy moves: in a tenth of a second part of the gun changes by more than 24 in a channel (a
    // picture of one colour changes on some 50 pixels of its edges as the gun drifts, see the rules above).
    QVERIFY2(r.moved > 300, qPrintable(QString::number(r.moved)));

    // The light: the engine's own r_debugLight line gives the largest channel of the ambient and directed
    // light of the first-person gun; the grid read off the BSP at the gun's origin gives the same numbers.
    const auto largest = [](const QJsonValue& v) {
        const QJsonArray a = v.toArray();
        return qMax(a[0].toDouble(), qMax(a[1].toDouble(), a[2].toDouble()));
    };
    QVERIFY2(!r.gunLight.isEmpty() && r.debugAmbient > 0, qPrintable(describe(r)));
    QVERIFY2(qAbs(largest(r.gunLight.value("ambientLight")) - r.debugAmbient) <= 1.5,
             qPrintable(QStringLiteral("%1 vs %2").arg(largest(r.gunLight.value("ambientLight"))).arg(r.debugAmbient)));
    QVERIFY2(qAbs(largest(r.gunLight.value("directedLight")) - r.debugDirected) <= 1.5,
             qPrintable(
                 QStringLiteral("%1 vs %2").arg(largest(r.gunLight.value("directedLight"))).arg(r.debugDirected)));
}

void TestEngineRules::theGlassLetsThroughWhatLiesBehindIt() {
    // Three runs at the same place and time: the gun's surfaces painted apart (gun red, glass blue), OpenArena's
    // railgun as it is, and the same with its glass drawn by a shader that leaves what lies behind as it is
    // (one stage, blendfunc gl_zero gl_one; a shader with no stages is drawn as the default image). Where the
    // glass lies, the gun as it is shows what lies behind the glass, the energy, with the glass's light added.
    Layout parts;
    parts.mod = {pak("zz.pk3", {{"models/weapons2/railgun/railgun.md3",
                                 railgunWearing(QMap<QString, QString>{{"gun", "enginejudge/gun"},
                                                                       {"energy.001", "enginejudge/energy"},
                                                                       {"glass", "enginejudge/glass"}})},
                                {"enginejudge/gun.tga", picture("red", "tga")},
                                {"enginejudge/energy.tga", picture("green", "tga")},
                                {"enginejudge/glass.tga", picture("blue", "tga")}})};
    // The energy behind the glass held still in both runs (one picture, no stage that moves): the runs may
    // end the map's load on different frames, and the energy's scroll would differ between them.
    const auto still = [](bool glass) {
        Files files{{"models/weapons2/railgun/railgun.md3",
                     railgunWearing(glass ? QMap<QString, QString>{{"energy.001", "enginejudge/energy"}}
                                          : QMap<QString, QString>{{"energy.001", "enginejudge/energy"}, {"glass", "enginejudge/nothing"}})},
                    {"enginejudge/energy.tga", picture("green", "tga")},
                    {"scripts/enginejudge.shader",
                     text("enginejudge/nothing\n{\n\t{\n\t\tmap $whiteimage\n\t\tblendfunc gl_zero gl_one\n\t}\n}\n")}};
        Layout layout;
        layout.mod = {pak("zz.pk3", files)};
        return layout;
    };
    const enginejudge::Result painted = judge(parts), whole = judge(still(true)), without = judge(still(false));
    QVERIFY2(painted.ok && whole.ok && without.ok, qPrintable(describe(painted) + describe(whole) + describe(without)));

    const QImage map(painted.shots[0].gun), mask(painted.shots[0].mask), a(whole.shots[0].gun),
        b(without.shots[0].gun);
    // The glass's pixels two pixels in from its edges: the three runs may end the map's load on
    // different frames, and the gun's idle drift then differs by a pixel or so between them.
    const auto isGlass = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= map.width() || y >= map.height()) return false;
        const QColor m = map.pixelColor(x, y);
        return qGray(mask.pixel(x, y)) && m.blue() >= 128 && m.red() <= 64;
    };
    const auto inside = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (!isGlass(x + dx, y + dy)) return false;
        return true;
    };
    int glass = 0, brighter = 0, darker = 0;
    qint64 added = 0;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x) {
            if (!inside(x, y)) continue;
            ++glass;
            const QColor with = a.pixelColor(x, y), behind = b.pixelColor(x, y);
            const int d = (with.red() - behind.red()) + (with.green() - behind.green()) + (with.blue() - behind.blue());
            added += d;
            if (with.red() >= behind.red() && with.green() >= behind.green() && with.blue() >= behind.blue()) ++brighter;
            if (d < -6) ++darker;
        }
    qInfo("the glass covers %d pixels (two in from its edges); on %d of them the gun with its glass is at least as bright in every channel "
          "as without it, on %d darker; it adds %.1f a pixel",
          glass, brighter, darker, glass ? double(added) / glass : 0.0);
    QVERIFY2(glass > 5000, qPrintable(QString::number(glass)));
    // Additive glass: what lies behind shows through, never darkened, with light added.
    QVERIFY2(brighter >= glass * 98 / 100, qPrintable(QStringLiteral("%1 of %2").arg(brighter).arg(glass)));
    // A hundredth at most: the gun's drift differs by a fraction of a pixel between runs, and so does the
    // energy's picture under it.
    QVERIFY2(darker <= glass / 100, qPrintable(QStringLiteral("%1 of %2 darker").arg(darker).arg(glass)));
    QVERIFY(added > glass * 10);
}

XTEST_MAIN(TestEngineRules)
#include "tst_enginerules_x11.moc"
