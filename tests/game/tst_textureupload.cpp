// Textures as the engine uploads them: small pictures whose mip levels are worked by hand from
// Upload32, ResampleTexture, R_MipMap and R_MipMap2 (renderergl1/tr_image.c); the formats, wraps,
// filters and the error the engine stops at; OpenArena's own railgun texture halved by picmip.
#include "game/gameimage.h"
#include "game/textureupload.h"

#include "fixtures/openarena.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using TextureUpload::Picture;

namespace {

// A picture whose red channel is `red`, row by row from the top; green 0, blue 255, alpha 255.
Picture picture(int width, int height, const QList<int>& red) {
    // The bytes go in as red, green, blue, alpha, the layout in which levels() and the alpha test
    // below index them. Since alpha is 255 throughout, a picture made here counts as opaque until
    // a test changes a pixel.
    Picture p;
    p.width = width;
    p.height = height;
    for (int i = 0; i < width * height; ++i) {
        // An empty list means a flat picture of red 100, for cases where only sizes or formats
        // matter. A list shorter than the picture is not an error: value() gives 0 past its end,
        // so the missing pixels turn black in red.
        const uint8_t r = uint8_t(red.isEmpty() ? 100 : red.value(i));
        p.rgba.insert(p.rgba.end(), {r, 0, 255, 255});
    }
    return p;
}

// "2x2: 11 21 31 41 | 1x1: 26": each level's size and red channel.
QString levels(const TextureUpload::Upload& up) {
    // The error text takes the place of the levels, so a row that fails unexpectedly shows its
    // reason in the comparison, and an expected failure can be compared the same way.
    if (!up.error.empty()) return QString::fromStdString(up.error);
    QStringList out;
    for (const Picture& p : up.levels) {
        QStringList red;
        // Steps over whole pixels of four bytes and reads the first, so a mistake in green, blue
        // or alpha doesn't show in these strings.
        for (size_t i = 0; i < p.rgba.size(); i += 4) red << QString::number(p.rgba[i]);
        out << QStringLiteral("%1x%2: %3").arg(p.width).arg(p.height).arg(red.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(" | "));
}

// Each 2 x 2 quarter holds four consecutive values, so its truncated mean is easy to tell: 10, 11,
// 12 and 13 sum to 46, and 46 / 4 gives 11. The next level is (11 + 21 + 31 + 41) / 4 = 26.
const QList<int> kFourByFour{10, 11, 20, 21, 12, 13, 22, 23, 30, 31, 40, 41, 32, 33, 42, 43};
// Uneven steps, so that a sample taken from the wrong row or column changes the result.
const QList<int> kThreeByThree{0, 40, 80, 120, 160, 200, 240, 4, 8};

}  // namespace

// Needs no display or running client: the expected values are worked by hand, except in the last
// test, which works them out from a real texture.
class TestTextureUpload : public QObject {
    Q_OBJECT

private slots:
    void levels_data();
    void levels();
    void powerOfTwoSides_data();
    void powerOfTwoSides();
    void formatsWrapsAndFilters();
    void aWideResampleStopsTheGame();
    void lightScalingWithOverbrightBitsAndNoHardwareGamma();
    void openArenasRailgunTextureIsHalvedByPicmip();
};

// Qt Test runs this before levels() and calls that once for each row. The column names and types
// must match the QFETCH lines there.
void TestTextureUpload::levels_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<int>>("red");
    QTest::addColumn<bool>("mipmap");
    QTest::addColumn<bool>("picmip");
    QTest::addColumn<bool>("simpleMipMaps");
    QTest::addColumn<int>("maxTextureSize");
    QTest::addColumn<QString>("expected");

    QTest::newRow("picmip halves by the 2 x 2 box, truncated; mip levels down to 1 x 1")
        << 4 << 4 << kFourByFour << true << true << true << 16384 << "2x2: 11 21 31 41 | 1x1: 26";
    QTest::newRow("nopicmip keeps the full size")
        << 4 << 4 << kFourByFour << true << false << true << 16384
        << "4x4: 10 11 20 21 12 13 22 23 30 31 40 41 32 33 42 43 | 2x2: 11 21 31 41 | 1x1: 26";
    QTest::newRow("nomipmaps: the picture as it is, one level")
        << 4 << 4 << kFourByFour << false << false << true << 16384
        << "4x4: 10 11 20 21 12 13 22 23 30 31 40 41 32 33 42 43";
    // A step of 1.5 source pixels puts the samples for the first output pixel at 0.375 and 1.125,
    // so in columns and rows 0 and 1: (0 + 40 + 120 + 160) / 4 = 80. For the second they fall at
    // 1.875 and 2.625, in 1 and 2, so the last pixel is (160 + 200 + 4 + 8) / 4 = 93.
    QTest::newRow("3 x 3 rounds down to 2 x 2: each pixel the mean of four samples at a quarter and three quarters")
        << 3 << 3 << kThreeByThree << false << false << true << 16384 << "2x2: 80 120 131 93";
    // Resampling comes before picmip: the 2 x 2 result above is halved, (80 + 120 + 131 + 93) / 4
    // = 106.
    QTest::newRow("then picmip's halving") << 3 << 3 << kThreeByThree << true << true << true << 16384 << "1x1: 106";
    QTest::newRow("a row halves by pairs") << 4 << 1 << QList<int>{10, 20, 30, 40} << true << false << true << 16384
                                           << "4x1: 10 20 30 40 | 2x1: 15 35 | 1x1: 25";
    // The mean is truncated here too: 31 / 2 gives 15.
    QTest::newRow("a column too") << 1 << 2 << QList<int>{10, 21} << true << false << true << 16384
                                  << "1x2: 10 21 | 1x1: 15";
    // 8 x 4 becomes 4 x 2, then 2 x 1, where the loop stops. This happens with picmip and mipmaps
    // both off.
    QTest::newRow("both sides halved while one is past the GL's largest")
        << 8 << 4 << QList<int>{} << false << false << true << 2 << "2x1: 100 100";
    // The weights are 1, 2, 2, 1 each way, over 36. The 180 at (1, 1) has weight 4 for the first
    // output pixel (720 / 36 = 20), 2 for its two neighbours (10) and 1 for the last (5). At 2 x 2
    // the wrapping gives each pixel a weight of 9, a plain mean: 45 / 4 = 11.
    QTest::newRow("r_simpleMipMaps 0: R_MipMap2's 4 x 4 filter, wrapping at the edges")
        << 4 << 4 << QList<int>{0, 0, 0, 0, 0, 180, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << true << false << false << 16384
        << "4x4: 0 0 0 0 0 180 0 0 0 0 0 0 0 0 0 0 | 2x2: 20 10 10 5 | 1x1: 11";
    QTest::newRow("R_MipMap2 writes nothing at a side of 1: the smaller level keeps the first pixels")
        << 4 << 1 << QList<int>{10, 20, 30, 40} << true << false << false << 16384
        << "4x1: 10 20 30 40 | 2x1: 10 20 | 1x1: 10";
}

void TestTextureUpload::levels() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<int>, red);
    QFETCH(bool, mipmap);
    QFETCH(bool, picmip);
    QFETCH(bool, simpleMipMaps);
    QFETCH(int, maxTextureSize);
    QFETCH(QString, expected);
    TextureUpload::Settings settings;
    settings.simpleMipMaps = simpleMipMaps;
    settings.maxTextureSize = maxTextureSize;
    // The leading :: is needed: inside the class, levels names the test method and hides the
    // helper.
    QCOMPARE(::levels(TextureUpload::upload(picture(width, height, red), mipmap, picmip, false, settings)), expected);
}

void TestTextureUpload::powerOfTwoSides_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("roundDown");
    QTest::addColumn<int>("expected");
    QTest::newRow("a power of two stays") << 512 << true << 512;
    QTest::newRow("300 rounds down to 256") << 300 << true << 256;
    QTest::newRow("513 rounds down to 512") << 513 << true << 512;
    QTest::newRow("1 stays") << 1 << true << 1;
    QTest::newRow("without r_roundImagesDown, 300 goes up to 512") << 300 << false << 512;
}

void TestTextureUpload::powerOfTwoSides() {
    QFETCH(int, side);
    QFETCH(bool, roundDown);
    QFETCH(int, expected);
    QCOMPARE(TextureUpload::powerOfTwoSide(side, roundDown), expected);
}

void TestTextureUpload::formatsWrapsAndFilters() {
    const TextureUpload::Upload opaque = TextureUpload::upload(picture(2, 2, {}), true, true, false);
    QCOMPARE(opaque.alpha, false);
    QCOMPARE(opaque.internalFormat, 0x1907u);  // GL_RGB
    QCOMPARE(opaque.wrap, 0x2901u);            // GL_REPEAT
    QCOMPARE(opaque.minFilter, 0x2703u);       // GL_LINEAR_MIPMAP_LINEAR
    QCOMPARE(opaque.magFilter, 0x2601u);       // GL_LINEAR

    Picture seeThrough = picture(2, 2, {});
    // Byte 15, the alpha of the last pixel. One value just below 255 is enough to select the
    // format with alpha, and the scan has to reach the end of the picture to find it.
    seeThrough.rgba[3 * 4 + 3] = 254;  // one pixel's alpha
    const TextureUpload::Upload clamped = TextureUpload::upload(seeThrough, false, false, true);
    QCOMPARE(clamped.alpha, true);
    QCOMPARE(clamped.internalFormat, 0x1908u);  // GL_RGBA
    QCOMPARE(clamped.wrap, 0x812Fu);            // GL_CLAMP_TO_EDGE
    QCOMPARE(clamped.minFilter, 0x2601u);       // GL_LINEAR: no mip levels

    // The flags a stage gave its image.
    ShaderScript::Image image;
    image.kind = ShaderScript::Image::Kind::File;
    image.picmip = false;
    // This overload takes the flags from the image. Three levels (4, 2, 1) show that picmip =
    // false was obeyed; halving first would leave two.
    QCOMPARE(TextureUpload::upload(picture(4, 4, kFourByFour), image).levels.size(), size_t(3));
}

void TestTextureUpload::aWideResampleStopsTheGame() {
    // 4097 rounds down to 4096, past ResampleTexture's rows of 2048; 4096 itself needs no resampling.
    QCOMPARE(::levels(TextureUpload::upload(picture(4097, 1, {}), false, false, false)),
             QStringLiteral("a picture 4097 pixels wide is resampled to 4096, past ResampleTexture's 2048, which stops "
                            "the game with an error"));
    QVERIFY(TextureUpload::upload(picture(4096, 1, {}), false, false, false).error.empty());
    // An empty picture is reported as an error too, not returned as an upload without levels.
    QVERIFY(!TextureUpload::upload(Picture(), true, true, false).error.empty());
}

void TestTextureUpload::lightScalingWithOverbrightBitsAndNoHardwareGamma() {
    // A full screen with overbright bits but no gamma ramp: R_LightScaleTexture doubles each colour
    // through the gamma table, clamped; alpha stays. In a window (the default settings) nothing changes.
    Picture p = picture(1, 1, {100});
    // One value for each outcome: 100 doubles to 200, 200 would be 400 and is clamped to 255, 0
    // stays 0, and the alpha of 77 must come through unchanged.
    p.rgba = {100, 200, 0, 77};
    TextureUpload::Settings fullScreen;
    fullScreen.overbrightBits = 1;
    fullScreen.hardwareGamma = false;
    const TextureUpload::Upload lit = TextureUpload::upload(p, true, false, false, fullScreen);
    QCOMPARE(lit.levels.at(0).rgba, (std::vector<uint8_t>{200, 255, 0, 77}));
    QCOMPARE(TextureUpload::upload(p, true, false, false).levels.at(0).rgba, p.rgba);
    // Without mipmaps at its own size the picture is handed over before any light scaling.
    QCOMPARE(TextureUpload::upload(p, false, false, false, fullScreen).levels.at(0).rgba, p.rgba);
}

void TestTextureUpload::openArenasRailgunTextureIsHalvedByPicmip() {
    SVRAIL_OPENARENA_PAK0(pak);
    QTemporaryDir dir;
    const QString name = QStringLiteral("models/weapons2/railgun/skin.tga");
    QCOMPARE(openarena::extract(pak, {name}, dir.path()), QStringList{name});
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Result<QImage> read = GameImage::decode(file.readAll(), name);
    QVERIFY2(read, qPrintable(read.why()));
    // This format fixes the byte order as red, green, blue, alpha on any machine, which Picture
    // expects, whatever format the decoder returned.
    const QImage image = read->convertToFormat(QImage::Format_RGBA8888);
    QCOMPARE(image.size(), QSize(512, 512));
    Picture p;
    p.width = image.width();
    p.height = image.height();
    // Copied row by row, since a QImage is addressed by scan line.
    for (int y = 0; y < image.height(); ++y)
        p.rgba.insert(p.rgba.end(), image.constScanLine(y), image.constScanLine(y) + image.width() * 4);

    const TextureUpload::Upload up = TextureUpload::upload(p, true, true, false);
    QVERIFY(up.error.empty());
    QCOMPARE(up.levels.size(), size_t(9));  // 256, 128, ... 1
    QCOMPARE(up.levels[0].width, 256);
    QCOMPARE(up.levels[0].height, 256);
    QVERIFY(up.alpha);  // skin.tga's alpha is not all 255: GL_RGBA
    // Each texel of level 0 is the truncated mean of its 2 x 2 pixels of the picture.
    for (const QPoint at : {QPoint(0, 0), QPoint(100, 37), QPoint(255, 255)}) {
        for (int c = 0; c < 4; ++c) {
            int sum = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) sum += image.constScanLine(at.y() * 2 + dy)[(at.x() * 2 + dx) * 4 + c];
            QCOMPARE(int(up.levels[0].rgba[size_t((at.y() * 256 + at.x()) * 4 + c)]), sum >> 2);
        }
    }
}

// No application object is created, so a test added here that needs one has to change this main.
QTEST_APPLESS_MAIN(TestTextureUpload)
#include "tst_textureupload.moc"
