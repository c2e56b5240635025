// The load of the game's files as a whole (GameService::loadNow), as the windows ask for it, on
// OpenArena's own railgun made a pak of its own: its model, every file beside it and the railgun's
// shader script, read out of Debian's pak0.pk3 by Python's zipfile. The railgun comes whole, each
// picture decoded once and shared, within the load's budget. The pak is left in the build tree
// (fuzz/seeds-openarena/railgun.pk3), where the load's fuzz target takes it as a seed.
#include "fixtures/openarena.h"
#include "game/gameservice.h"
#include "game/loadbudget.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

namespace {

const char* const kMaker = R"(
import sys, zipfile
pak0, out = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(pak0) as z, zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as w:
    for i in z.infolist():
        if (i.filename.startswith('models/weapons2/railgun/') and not i.is_dir()) or \
                i.filename == 'scripts/weapon_railgun.shader':
            w.writestr(i.filename, z.read(i))
)";

}  // namespace

class RailgunLoadTest : public QObject {
    Q_OBJECT

private slots:
    void openArenasRailgunLoadsWholeWithEachPictureDecodedOnce() {
        SVRAIL_OPENARENA_PAK0(pak0);
        const QString seeds = QStringLiteral(SVRAIL_BINARY_DIR "/fuzz/seeds-openarena");
        QVERIFY(QDir().mkpath(seeds));
        const QString pak = seeds + "/railgun.pk3";
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kMaker), pak0, pak});
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());

        QTemporaryDir game;
        QVERIFY(QDir(game.path()).mkpath("baseq3") && QFile::copy(pak, game.filePath("baseq3/pak0.pk3")));
        qputenv("HOME", game.filePath("home").toLocal8Bit());
        const GameService::LoadPtr load = GameService::loadNow(game.path(), GameModel::Pictures::Decoded);
        QVERIFY2(load->model, qPrintable(load->model ? QString() : load->model.failure().sentence));
        QStringList surfaces;
        std::map<QString, const uchar*> pixels;  // by the file loaded
        for (const GameModel::Surface& surface : load->model->surfaces) {
            surfaces << QString::fromStdString(surface.mesh.name);
            for (const GameModel::Stage& stage : surface.stages) {
                if (!stage.picture || stage.picture->image.isNull()) continue;
                const auto [at, added] = pixels.emplace(stage.picture->loaded, stage.picture->image.constBits());
                QVERIFY2(added || at->second == stage.picture->image.constBits(),
                         qPrintable(stage.picture->loaded + " decoded twice"));
            }
        }
        QCOMPARE(surfaces, (QStringList{"gun", "energy.001", "glass"}));
        QVERIFY2(pixels.count("models/weapons2/railgun/skin.tga"), "the gun's texture is decoded");
        QVERIFY(load->bytesRead > 0 && load->bytesRead <= LoadBudget::kMaxRead);
        QVERIFY(load->pixelBytes > 0 && load->pixelBytes <= LoadBudget::kMaxPixelBytes);
    }
};

QTEST_GUILESS_MAIN(RailgunLoadTest)
#include "tst_railgunload.moc"
