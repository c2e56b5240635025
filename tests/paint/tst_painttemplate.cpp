// The paint template the guide saves: its two layers named for a painter, the layered file as GIMP
// opens it and the flat copy beside it (Qt's PNG reader, libpng), and a save that may replace nothing
// stopping before it writes either file.
#include "fixtures/files.h"
#include "paint/outline.h"
#include "paint/painttemplate.h"
#include "paint/psdjudges.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

// A texture of the game's kind: opaque, 64 × 32, a gradient.
QImage texture() {
    QImage image(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 8, 128));
    return image;
}

std::vector<Md3::Surface> surfaces() {
    Md3::Surface gun;
    gun.name = "gun";
    gun.texCoords = {0.1f, 0.1f, 0.6f, 0.1f, 0.6f, 0.9f, 0.1f, 0.9f};
    gun.indices = {0, 1, 2, 0, 2, 3};
    Md3::Surface glass;
    glass.name = "glass";
    glass.texCoords = {0.7f, 0.2f, 0.95f, 0.5f, 0.7f, 0.8f};
    glass.indices = {0, 1, 2};
    return {gun, glass};
}

}  // namespace

class PaintTemplateTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void theLayersAreTheTextureAndTheOutlineNamedForAPainter() {
        const QImage game = texture();
        const std::vector<PsdFile::Layer> layers = PaintTemplate::layers(game, surfaces());
        QCOMPARE(layers.size(), size_t(2));
        QCOMPARE(layers[0].name, QString("Railgun texture (the game's own)"));
        QCOMPARE(layers[0].image, game);
        QCOMPARE(layers[1].name, QString("Outline of the model, one colour a part: gun (magenta), glass (cyan)"));
        QCOMPARE(layers[1].image, Outline::draw(surfaces(), game.size()));
        QVERIFY(layers[0].visible && layers[1].visible);

        QCOMPARE(PaintTemplate::layers(game, {})[1].name, QString("Outline of the model, one colour a part"));
        QVERIFY(PaintTemplate::layers(QImage(), surfaces()).empty());
    }

    void theFlatCopyIsNamedAfterTheTemplate_data() {
        QTest::addColumn<QString>("psd");
        QTest::addColumn<QString>("png");
        QTest::newRow("its extension replaced") << "/home/p/railgun.psd" << "/home/p/railgun.png";
        QTest::newRow("only the last extension") << "/home/p/railgun.template.PSD" << "/home/p/railgun.template.png";
        QTest::newRow("a name without one: added") << "/home/p.d/railgun" << "/home/p.d/railgun.png";
        QTest::newRow("a hidden name without one: added") << "/home/p/.psd" << "/home/p/.psd.png";
    }
    void theFlatCopyIsNamedAfterTheTemplate() {
        QFETCH(QString, psd);
        QFETCH(QString, png);
        QCOMPARE(PaintTemplate::flatPath(psd), png);
    }

    void theTemplateIsSavedLayeredAndFlat() {
        if (!judges::haveGimp()) QSKIP("GIMP (gimp-console-2.10) is not installed: tools/install-deps.sh test");
        const std::vector<PsdFile::Layer> layers = PaintTemplate::layers(texture(), surfaces());
        const QString folder = m_dir.path() + "/saved";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(files::write(folder + "/Railgun.psd", "an older template, which the player agreed to replace"));
        const Result<void> saved = PaintTemplate::save(folder + "/Railgun.psd", layers, SaveFile::Existing::Replace);
        QVERIFY2(saved, qPrintable(saved.why()));

        const judges::Seen gimp = judges::gimp(folder + "/Railgun.psd", folder);
        QVERIFY2(gimp.failure.isEmpty(), qPrintable(gimp.failure));
        QCOMPARE(gimp.layers.size(), size_t(2));
        for (size_t i = 0; i < 2; ++i) {
            QCOMPARE(gimp.layers[i].name, layers[i].name);
            const QString wrong = judges::differences(gimp.layers[i].pixels, layers[i].image);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }

        // The flat copy: the texture, and the outline's colours wherever it has a line.
        const QImage flat(folder + "/Railgun.png");
        QCOMPARE(flat.size(), texture().size());
        QImage expected = texture().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (qAlpha(layers[1].image.pixel(x, y)) != 0) expected.setPixel(x, y, layers[1].image.pixel(x, y));
        const QString wrong = judges::differences(flat.convertToFormat(QImage::Format_ARGB32), expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The flat copy can't take its name (a folder is there) once the layered file is in place: the layered
    // file is taken back (an older one put back), the error names the copy and says neither was saved.
    void aFlatCopyThatFailsTakesTheLayeredFileBack_data() {
        QTest::addColumn<bool>("older");
        QTest::newRow("no file there before") << false;
        QTest::newRow("an older template there, which the player agreed to replace") << true;
    }
    void aFlatCopyThatFailsTakesTheLayeredFileBack() {
        QFETCH(bool, older);
        const QString folder = m_dir.path() + (older ? "/flat-fails-older" : "/flat-fails");
        QVERIFY(QDir().mkpath(folder + "/Railgun.png/inside"));
        if (older) QVERIFY(files::write(folder + "/Railgun.psd", "an older template"));
        const Result<void> saved = PaintTemplate::save(folder + "/Railgun.psd", PaintTemplate::layers(texture(), surfaces()),
                                                       SaveFile::Existing::Replace);
        QVERIFY(!saved);
        QCOMPARE(saved.why(), folder + "/Railgun.png could not be saved: " + QString::fromLocal8Bit(std::strerror(EISDIR)) +
                                  "\n\nNeither " + folder + "/Railgun.psd nor " + folder +
                                  "/Railgun.png was saved: the template's two files are saved together or not at all.");
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 older ? (QStringList{"Railgun.png", "Railgun.psd"}) : (QStringList{"Railgun.png"}));
        QVERIFY(QFileInfo(folder + "/Railgun.png").isDir());
        if (older) QCOMPARE(files::read(folder + "/Railgun.psd"), QByteArray("an older template"));
    }

    void aSaveThatMayReplaceNothingStopsAtATakenName_data() {
        QTest::addColumn<QString>("taken");
        QTest::newRow("the layered file's name") << "Railgun.psd";
        QTest::newRow("the flat copy's name") << "Railgun.png";
    }
    void aSaveThatMayReplaceNothingStopsAtATakenName() {
        QFETCH(QString, taken);
        const QString folder = m_dir.path() + "/keep-" + taken;
        QVERIFY(files::write(folder + "/" + taken, "the player's own"));
        const QStringList before = files::snapshot(folder);
        const Result<void> refused = PaintTemplate::save(folder + "/Railgun.psd", PaintTemplate::layers(texture(), surfaces()),
                                                         SaveFile::Existing::Keep);
        QCOMPARE(refused.why(), folder + "/" + taken + " could not be saved: a file of that name is there already, and is kept");
        QCOMPARE(files::snapshot(folder), before);

        QVERIFY(QFile::remove(folder + "/" + taken));
        const Result<void> saved = PaintTemplate::save(folder + "/Railgun.psd", PaintTemplate::layers(texture(), surfaces()),
                                                       SaveFile::Existing::Keep);
        QVERIFY2(saved, qPrintable(saved.why()));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"Railgun.png", "Railgun.psd"}));
    }
};

QTEST_MAIN(PaintTemplateTest)
#include "tst_painttemplate.moc"
