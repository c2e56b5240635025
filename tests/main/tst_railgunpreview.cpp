// The preview square's click when the game's railgun can't be shown: no game folder, no paks, a pak
// that is no ZIP, no model, a model cut short, past the engine's limits or naming a vertex it lacks.
// The click leaves the picture and the preview's tool tip says why, in a sentence naming what is
// missing; nothing of OpenGL is shown (on Qt's offscreen platform none can be made). And what the model
// carries for the 3D view: a shader naming an image no pak holds, drawn as the engine's default shader,
// the others as they are; each stage's pictures (animMap's frames, a clampMap's, none for $whiteimage);
// the hand the first-person gun hangs on. Models are written by tests/game/md3_tool.py.
#include "fixtures/prefixfixture.h"
#include "fixtures/files.h"
#include "game/gamefolder.h"
#include "game/gameservice.h"
#include "game/railgunmodel.h"
#include "main/frmsvvevevoz.h"
#include "registry/register.h"

#include <QProcess>
#include <QtTest>

#include <zip.h>

#include <memory>

namespace {

// A model of md3_tool.py's: the small one ("gun", wearing railgun1, and "barrel"), or a variant.
QByteArray md3(const QString& kind, const QString& folder) {
    const QString path = folder + QStringLiteral("/model.md3");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(SVRAIL_SOURCE_DIR "/tests/game/md3_tool.py"), QStringLiteral("write"), kind, path});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
    return files::read(path);
}

bool writeZip(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries) {
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) return false;
    for (const auto& [name, data] : entries) {
        zip_source_t* src = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
        if (!src || zip_file_add(za, name.constData(), src, 0) < 0) {
            zip_discard(za);
            return false;
        }
    }
    return zip_close(za) == 0;
}

}  // namespace

class TestRailgunPreview : public QObject {
    Q_OBJECT
    std::unique_ptr<PrefixFixture> m_prefix;
    QString baseq3() const { return m_prefix->gameDir() + QStringLiteral("/baseq3"); }

private slots:
    void init() {
        m_prefix = std::make_unique<PrefixFixture>();
        QVERIFY(m_prefix->installGame());
        QVERIFY(QDir().mkpath(baseq3()));
        QVERIFY(QDir().mkpath(m_prefix->program("Skins")));
        QImage skin(32, 32, QImage::Format_RGB32);
        skin.fill(Qt::red);
        QVERIFY(skin.save(m_prefix->program("Skins/Red.jpg"), "JPEG"));
    }
    void cleanup() {
        for (rt::Form* form : rt::Form::loadedForms()) form->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_prefix.reset();
    }

    void aModelThatCantBeShownLeavesThePictureAndSaysWhy_data() {
        QTest::addColumn<QString>("paks");  // what baseq3 holds: "none", "nozip", or an md3_tool.py kind
        QTest::addColumn<QString>("why");   // what the preview's tool tip begins with
        QTest::newRow("no game folder known") << "no game folder"
                                              << "The game's railgun can't be shown yet: the game folder is not known.";
        QTest::newRow("no paks") << "none" << "The game's Stormvault and baseq3 folders hold no .pk3";
        QTest::newRow("a pak that is no ZIP") << "nozip" << "None of the game's .pk3 files is a ZIP archive the game can read.";
        QTest::newRow("paks without the model") << "no model"
                                                << "The game's paks hold no railgun model (models/weapons2/railgun/railgun.md3).";
        QTest::newRow("a model cut short") << "cut" << "The railgun model (models/weapons2/railgun/railgun.md3) in pak0.pk3 in baseq3 (the game folder) can't be shown: the model is cut short";
        QTest::newRow("more vertices than the engine's limit") << "vertices-4097" << "The railgun model (models/weapons2/railgun/railgun.md3) in pak0.pk3 in baseq3 (the game folder) can't be shown: ";
        QTest::newRow("more surfaces than the engine's limit") << "surfaces-33" << "The railgun model (models/weapons2/railgun/railgun.md3) in pak0.pk3 in baseq3 (the game folder) can't be shown: ";
        QTest::newRow("a triangle naming a vertex past the surface's") << "index-past" << "The railgun model (models/weapons2/railgun/railgun.md3) in pak0.pk3 in baseq3 (the game folder) can't be shown: ";
        QTest::newRow("a texture coordinate that is no number") << "nan-st" << "The railgun model (models/weapons2/railgun/railgun.md3) in pak0.pk3 in baseq3 (the game folder) can't be shown: ";
    }
    void aModelThatCantBeShownLeavesThePictureAndSaysWhy() {
        QFETCH(QString, paks);
        QFETCH(QString, why);
        if (paks == QLatin1String("no game folder")) {
            QVERIFY(Register::DeleteRegValue(GameFolder::kKey, GameFolder::kValue).toBool());
        } else if (paks == QLatin1String("nozip")) {
            QVERIFY(files::write(baseq3() + "/pak0.pk3", "not a ZIP archive\n"));
        } else if (paks == QLatin1String("no model")) {
            QVERIFY(writeZip(baseq3() + "/pak0.pk3", {{"scripts/other.shader", "x\n{\n}\n"}}));
        } else if (paks != QLatin1String("none")) {
            const QByteArray model = md3(paks, m_prefix->workDir());
            QVERIFY(!model.isEmpty());
            QVERIFY(writeZip(baseq3() + "/pak0.pk3", {{"models/weapons2/railgun/railgun.md3", model}}));
        }
        frmSVVevevoz* form = rt::Form::Load<frmSVVevevoz>();
        QVERIFY(form);
        form->Show();
        form->FileList->setListIndex(1);
        const QImage before = form->ImgPreview->Picture().toImage();
        QVERIFY(!before.isNull());
        QTest::mouseClick(form->ImgPreview, Qt::LeftButton);
        // The game's files are read off the window's thread; the answer comes through its event loop.
        QTRY_VERIFY2_WITH_TIMEOUT(form->ImgPreview->toolTip().startsWith(why), qPrintable(form->ImgPreview->toolTip()), 10000);
        QVERIFY2(!form->ShowsModel(), "the picture stays");
        QVERIFY2(!form->RailgunView(), "nothing of OpenGL is made");
        QCOMPARE(form->ImgPreview->Picture().toImage(), before);
        const QString tip = form->ImgPreview->toolTip();
        QVERIFY2(tip.startsWith(why), qPrintable(tip));
        QVERIFY2(tip.endsWith(frmSVVevevoz::pictureTip()), qPrintable(tip));
    }

    // The model shows with a surface whose shader names an image no pak holds: that surface is drawn
    // with the engine's default shader (its default image) and says why, the others keep theirs; what
    // the window's view is given is read by the same function.
    void aShaderNamingAMissingImageDrawsTheDefaultShader() {
        const QByteArray model = md3(QStringLiteral("small"), m_prefix->workDir());
        QImage texture(16, 16, QImage::Format_RGB32);
        texture.fill(Qt::blue);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && texture.save(&buffer, "JPEG"));
        // "gun" wears railgun1 (its JPEG here); "barrel"'s first shader is defined with a map no pak holds.
        QVERIFY(writeZip(baseq3() + "/pak0.pk3",
                         {{"models/weapons2/railgun/railgun.md3", model},
                          {"models/weapons2/railgun/railgun1.jpg", jpeg},
                          {"scripts/barrel.shader", "models/weapons2/railgun/barrel\n{\n\t{\n\t\tmap textures/missing.tga\n\t}\n}\n"}}));
        const GameService::LoadPtr game =
            GameService::loadNow(QStringLiteral("C:\\Quake III Arena"), GameModel::Pictures::Decoded);
        QVERIFY2(game->model, qPrintable(game->model.why()));
        const GameModel::Model& loaded = *game->model;
        QCOMPARE(loaded.surfaces.size(), size_t(2));
        // The tool's package would stand first on the search path: the skin is drawn on "gun", whose own
        // picture is the pak's.
        QVERIFY(loaded.wearsSkin());
        QVERIFY(loaded.surfaces[0].picture->isSkin);
        QCOMPARE(loaded.surfaces[0].gameOwnPicture->loaded, QStringLiteral("models/weapons2/railgun/railgun1.jpg"));
        QVERIFY(!loaded.surfaces[0].gameOwnPicture->image.isNull());
        QCOMPARE(loaded.surfaces[1].picture->asked, QStringLiteral("textures/missing.tga"));
        QVERIFY2(loaded.surfaces[1].picture->image.isNull(), "no pak holds it");
        QVERIFY2(loaded.surfaces[1].picture->loaded.isEmpty(), "no pak holds it");
        QCOMPARE(loaded.surfaces[1].drawn, GameModel::defaultShader());
        QVERIFY2(loaded.surfaces[1].drawnDefault.contains(QStringLiteral("textures/missing.tga")),
                 qPrintable(loaded.surfaces[1].drawnDefault));
        // "gun" has no script: the engine's own stage of its picture, lit as a model is lit.
        QVERIFY(loaded.surfaces[0].drawnDefault.isEmpty());
        QCOMPARE(loaded.surfaces[0].drawn->stages.size(), size_t(1));
        QVERIFY(loaded.surfaces[0].drawn->stages[0].rgbGen == ShaderScript::RgbGen::LightingDiffuse);
    }

    // Every stage carries the pictures it binds, each animMap frame and a clampMap's, none for
    // $whiteimage, the skin's own with the tool's package left out; and the hand the first-person gun
    // hangs on: the railgun's own hand model where the game has one, else the shotgun's, by its tag_weapon.
    void theModelCarriesEachStagesPicturesAndTheHand_data() {
        QTest::addColumn<bool>("railgunHand");
        QTest::newRow("no railgun_hand.md3: the shotgun's hand") << false;
        QTest::newRow("a railgun_hand.md3 of its own") << true;
    }
    void theModelCarriesEachStagesPicturesAndTheHand() {
        QFETCH(bool, railgunHand);
        const QByteArray model = md3(QStringLiteral("small"), m_prefix->workDir());
        auto jpeg = [](QColor c) {
            QImage image(16, 16, QImage::Format_RGB32);
            image.fill(c);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG");
            return bytes;
        };
        QList<std::pair<QByteArray, QByteArray>> entries{
            {"models/weapons2/railgun/railgun.md3", model},
            {"models/weapons2/railgun/railgun1.jpg", jpeg(Qt::blue)},
            {"textures/a.jpg", jpeg(Qt::red)},
            {"textures/b.jpg", jpeg(Qt::green)},
            {"textures/c.jpg", jpeg(Qt::yellow)},
            {"scripts/railgun.shader",
             "models/weapons2/railgun/railgun1\n{\n\t{\n\t\tmap models/weapons2/railgun/railgun1.jpg\n\t}\n"
             "\t{\n\t\tanimMap 2 textures/a.jpg textures/b.jpg\n\t\tblendfunc add\n\t}\n"
             "\t{\n\t\tclampmap textures/c.jpg\n\t\tblendfunc filter\n\t}\n"
             "\t{\n\t\tmap $whiteimage\n\t\tblendfunc gl_zero gl_one\n\t}\n}\n"},
            {"models/weapons2/shotgun/shotgun_hand.md3", model}};
        if (railgunHand) entries.push_back({"models/weapons2/railgun/railgun_hand.md3", model});
        QVERIFY(writeZip(baseq3() + "/pak0.pk3", entries));
        const GameService::LoadPtr game =
            GameService::loadNow(QStringLiteral("C:\\Quake III Arena"), GameModel::Pictures::Decoded);
        QVERIFY2(game->model, qPrintable(game->model.why()));
        const GameModel::Surface& gun = game->model->surfaces[0];
        QVERIFY2(gun.drawnDefault.isEmpty(), qPrintable(gun.drawnDefault));
        QCOMPARE(gun.drawn, gun.definition);
        QCOMPARE(gun.stages.size(), size_t(4));
        QVERIFY(gun.stages[0].frames[0]->isSkin);
        QCOMPARE(gun.stages[0].gameOwnFrames[0]->loaded, QStringLiteral("models/weapons2/railgun/railgun1.jpg"));
        QCOMPARE(gun.stages[1].frames.size(), size_t(2));
        QCOMPARE(gun.stages[1].frames[0]->loaded, QStringLiteral("textures/a.jpg"));
        QCOMPARE(gun.stages[1].frames[1]->loaded, QStringLiteral("textures/b.jpg"));
        QCOMPARE(gun.stages[1].frames[1]->image.pixelColor(8, 8).green() > 200, true);
        QCOMPARE(gun.stages[2].frames[0]->loaded, QStringLiteral("textures/c.jpg"));
        QVERIFY(gun.drawn->stages[2].frames[0].clamp);
        QCOMPARE(gun.stages[3].frames[0], GameModel::PicturePtr());
        // The surface's picture is its first stage's: the skin.
        QCOMPARE(gun.picture, gun.stages[0].frames[0]);

        const GameModel::Hand& hand = game->model->hand;
        QCOMPARE(hand.model, railgunHand ? GameModel::kHandPath : GameModel::kShotgunHandPath);
        QVERIFY2(hand.tagFound, qPrintable(hand.problem));
        QCOMPARE(hand.weapon.name, std::string("tag_weapon"));
    }

    // A game without either hand: the gun hangs at the hand's origin, and the model says why.
    void withoutAHandTheGunHangsAtTheHandsOrigin() {
        QVERIFY(writeZip(baseq3() + "/pak0.pk3", {{"models/weapons2/railgun/railgun.md3", md3(QStringLiteral("small"), m_prefix->workDir())}}));
        const GameService::LoadPtr game =
            GameService::loadNow(QStringLiteral("C:\\Quake III Arena"), GameModel::Pictures::Decoded);
        QVERIFY2(game->model, qPrintable(game->model.why()));
        const GameModel::Hand& hand = game->model->hand;
        QVERIFY(!hand.tagFound);
        QVERIFY2(hand.problem.contains(GameModel::kShotgunHandPath), qPrintable(hand.problem));
        for (int i = 0; i < 3; ++i) QCOMPARE(hand.weapon.origin[i], 0.0f);
        QCOMPARE(hand.weapon.axis[0], 1.0f);
    }
};

QTEST_MAIN(TestRailgunPreview)
#include "tst_railgunpreview.moc"
