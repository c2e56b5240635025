// The game's images: TGA files of every kind the game reads, made byte by byte from one picture
// (tga_tool.py) and by ImageMagick's own writers, decoded to that picture as ImageMagick saved it as
// PNG; the kinds the game refuses, each with its sentence; PCX and JPEG against ImageMagick's reading;
// the extension picks the reader; the engine's order of names; and OpenArena's textures, run-length
// coded ones among them, against ImageMagick's reading of the same files.
#include "game/gameimage.h"

#include "fixtures/openarena.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The picture GameImage reads, or a null one with the refusal in `why`.
QImage decode(const QByteArray& bytes, const QString& name, QString* why) {
    const Result<QImage> image = GameImage::decode(bytes, name);
    if (why) *why = image.why();
    return image ? *image : QImage();
}


QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where two pictures differ, pixel by pixel as ARGB; empty when nowhere.
QString differs(const QImage& ours, const QImage& expected) {
    if (ours.isNull() || expected.isNull()) return QStringLiteral("a picture is missing");
    if (ours.size() != expected.size())
        return QStringLiteral("%1 x %2, expected %3 x %4")
            .arg(ours.width())
            .arg(ours.height())
            .arg(expected.width())
            .arg(expected.height());
    const QImage a = ours.convertToFormat(QImage::Format_ARGB32), b = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(b.pixel(x, y), 8, 16, QLatin1Char('0'));
    return QString();
}

QImage opaque(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

}  // namespace

class TestGameImage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void targaFilesGiveThePicture_data();
    void targaFilesGiveThePicture();
    void refusals_data();
    void refusals();
    void pcxAndJpegAsImageMagickReadsThem_data();
    void pcxAndJpegAsImageMagickReadsThem();
    void candidatesInTheEnginesOrder_data();
    void candidatesInTheEnginesOrder();
    void openArenasTexturesAsImageMagickReadsThem();
    void aPictureLargerThanItIsDrawnIsAveragedDown_data();
    void aPictureLargerThanItIsDrawnIsAveragedDown();

private:
    // The file as ImageMagick reads it, turned the right way up (its TGA reader keeps the rows in the
    // file's order and records the origin), through a PNG of its own.
    QImage imageMagick(const QString& file);

    QTemporaryDir m_dir;
    QString m_convert;
};

void TestGameImage::initTestCase() {
    m_convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (m_convert.isEmpty()) QSKIP("ImageMagick's convert is not installed");
    QProcess tool;
    tool.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(SVRAIL_SOURCE_DIR "/tests/game/tga_tool.py"), QStringLiteral("make"), m_dir.path()});
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
}

QImage TestGameImage::imageMagick(const QString& file) {
    const QString png = m_dir.filePath(QFileInfo(file).fileName() + QStringLiteral(".im.png"));
    if (QProcess::execute(m_convert, {file, QStringLiteral("-auto-orient"), QStringLiteral("PNG32:") + png}) != 0)
        return QImage();
    return QImage(png);
}

void TestGameImage::targaFilesGiveThePicture_data() {
    QTest::addColumn<QString>("file");
    // picture.png or grey.png; "opaque": picture.png without its alpha; "upside down": ImageMagick 6.9
    // writes the top row first yet marks the origin bottom left, so the game (and Python's PIL) show
    // its TGA files upside down.
    QTest::addColumn<QString>("expected");
    QTest::newRow("true colour, 24 bits, bottom up") << "true-colour-24.tga"
                                                     << "opaque";
    QTest::newRow("true colour, 32 bits, bottom up") << "true-colour-32.tga"
                                                     << "picture.png";
    QTest::newRow("true colour, 32 bits, top down") << "true-colour-32-top-down.tga"
                                                    << "picture.png";
    QTest::newRow("grey, 8 bits") << "grey-8.tga"
                                  << "grey.png";
    QTest::newRow("with an image id before the pixels") << "with-id.tga"
                                                        << "picture.png";
    QTest::newRow("run-length coded, 24 bits") << "rle-24.tga"
                                               << "opaque";
    QTest::newRow("run-length coded, 32 bits, packets running on into the next row") << "rle-32.tga"
                                                                                     << "picture.png";
    QTest::newRow("run-length coded, 32 bits, top down") << "rle-32-top-down.tga"
                                                         << "picture.png";
    QTest::newRow("run-length coded, packets cut at each row") << "rle-rows.tga"
                                                               << "picture.png";
    QTest::newRow("run-length coded, the last run spilling past the last pixel") << "rle-last-run-spills.tga"
                                                                                 << "picture.png";
    QTest::newRow("ImageMagick's true colour") << "im-true-colour-32.tga"
                                               << "upside down";
    QTest::newRow("ImageMagick's run-length coding, 32 bits") << "im-rle-32.tga"
                                                              << "upside down";
    QTest::newRow("ImageMagick's run-length coding, 24 bits") << "im-rle-24.tga"
                                                              << "opaque upside down";
}

void TestGameImage::targaFilesGiveThePicture() {
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QString why = QStringLiteral("sentinel");
    const QImage ours = decode(readFile(m_dir.filePath(file)), QStringLiteral("models/test/") + file, &why);
    QCOMPARE(why, QString());
    QImage picture(m_dir.filePath(expected.endsWith(QLatin1String(".png")) ? expected : QStringLiteral("picture.png")));
    if (expected.contains(QLatin1String("opaque"))) picture = opaque(picture);
    if (expected.contains(QLatin1String("upside down"))) picture = picture.mirrored();
    QCOMPARE(differs(ours, picture), QString());
    const bool alpha = readFile(m_dir.filePath(file)).at(16) == 32;
    QCOMPARE(ours.format(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The files made here are read alike by ImageMagick, but for the spilling run, which it refuses.
    if (!file.contains(QLatin1String("spills"))) QCOMPARE(differs(imageMagick(m_dir.filePath(file)), ours), QString());
}

void TestGameImage::refusals_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("why");
    QTest::newRow("ImageMagick's colour-mapped TGA")
        << "im-colour-mapped.tga"
        << "im-colour-mapped.tga is a TGA of type 1, which the game does not read (it reads types 2, 3 and 10)";
    QTest::newRow("ImageMagick's run-length coded grey")
        << "im-rle-grey.tga"
        << "im-rle-grey.tga is a TGA of type 11, which the game does not read (it reads types 2, 3 and 10)";
    QTest::newRow("run-length coded and colour-mapped")
        << "rle-colour-mapped.tga"
        << "rle-colour-mapped.tga is a TGA of type 9, which the game does not read (it reads types 2, 3 and 10)";
    QTest::newRow("16 bits a pixel")
        << "16-bit.tga"
        << "16-bit.tga is a TGA of 16 bits a pixel, which the game does not read (it reads 24 and 32, and 8 for grey)";
    QTest::newRow("true colour with a colour map")
        << "colour-map-flag.tga"
        << "colour-map-flag.tga is a TGA with a colour map, which the game does not read";
    QTest::newRow("pixels cut short") << "cut-short.tga"
                                      << "cut-short.tga is cut short: its 37 x 23 pixels need 3404 bytes, it has 3394";
    QTest::newRow("packets cut short")
        << "rle-cut-short.tga"
        << "rle-cut-short.tga is cut short: its run-length packets end before its 37 x 23 pixels";
    QTest::newRow("a header cut short") << "header-only.tga"
                                        << "header-only.tga is cut short: a TGA header has 18 bytes, the file 10";
    QTest::newRow("no pixels") << "no-pixels.tga"
                               << "no-pixels.tga is a TGA of 0 x 23 pixels";
    QTest::newRow("wider than read here")
        << "too-wide.tga"
        << "too-wide.tga is a TGA of 9000 x 1 pixels, more than the 8192 a side read here";
    QTest::newRow("a huge picture in a few packets is refused before anything is allocated")
        << "rle-huge.tga"
        << "rle-huge.tga is cut short: its 8192 x 8192 pixels need 2621440 bytes or more, it has 500";
    QTest::newRow("a CMYK JPEG, which Qt would read")
        << "cmyk.jpg"
        << "cmyk.jpg is a JPEG of four colour components (CMYK), which the game does not read";
    QTest::newRow("a PNG named .jpg: the extension picks the reader")
        << "picture.png:picture.jpg"
        << "picture.jpg can't be read as JPEG: Unable to read image data";
    QTest::newRow("a TGA named .png") << "true-colour-32.tga:skin.png"
                                      << "skin.png can't be read as PNG: Unable to read image data";
    QTest::newRow("an extension the game has no reader for")
        << "picture.png:skin.gif"
        << "skin.gif is no picture the game reads: it reads .tga, .jpg, .jpeg, .png, .pcx, .bmp";
}

void TestGameImage::refusals() {
    QFETCH(QString, file);
    QFETCH(QString, why);
    // "file:name": the bytes of one file under another name.
    const QString name = file.section(QLatin1Char(':'), -1);
    QString said;
    const QImage image = decode(readFile(m_dir.filePath(file.section(QLatin1Char(':'), 0, 0))),
                                           QStringLiteral("models/x/") + name, &said);
    QVERIFY(image.isNull());
    QCOMPARE(said, why);
}

void TestGameImage::pcxAndJpegAsImageMagickReadsThem_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("ImageMagick's PCX: version 5, 8 bits, run-length coded, palette at the end") << "im-palette.pcx";
    QTest::newRow("a baseline JPEG") << "picture.jpg";
    QTest::newRow("a progressive JPEG") << "progressive.jpg";
}

void TestGameImage::pcxAndJpegAsImageMagickReadsThem() {
    QFETCH(QString, file);
    const QString path = m_dir.filePath(file);
    if (file.endsWith(QLatin1String(".jpg"))) {
        QStringList args{m_dir.filePath(QStringLiteral("picture.png")), QStringLiteral("-alpha"), QStringLiteral("off"),
                         QStringLiteral("-quality"), QStringLiteral("90")};
        if (file.startsWith(QLatin1String("progressive")))
            args << QStringLiteral("-interlace") << QStringLiteral("JPEG");
        QCOMPARE(QProcess::execute(m_convert, args << path), 0);
    }
    QString why;
    const QImage ours = decode(readFile(path), file, &why);
    QCOMPARE(why, QString());
    QCOMPARE(differs(opaque(ours), opaque(imageMagick(path))), QString());
}

void TestGameImage::candidatesInTheEnginesOrder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a name with no extension gets each one, TGA first")
        << "models/weapons2/railgun/skin"
        << QStringList{"models/weapons2/railgun/skin.tga",  "models/weapons2/railgun/skin.jpg",
                       "models/weapons2/railgun/skin.jpeg", "models/weapons2/railgun/skin.png",
                       "models/weapons2/railgun/skin.pcx",  "models/weapons2/railgun/skin.bmp"};
    QTest::newRow("a named TGA first, then the others in place of its extension")
        << "gfx/f_railgun2.tga" << QStringList{"gfx/f_railgun2.tga", "gfx/f_railgun2.jpg", "gfx/f_railgun2.jpeg",
                                               "gfx/f_railgun2.png", "gfx/f_railgun2.pcx", "gfx/f_railgun2.bmp"};
    QTest::newRow("a named JPEG in any case first, then TGA and the rest")
        << "gfx/a.JPG" << QStringList{"gfx/a.JPG", "gfx/a.tga", "gfx/a.jpeg", "gfx/a.png", "gfx/a.pcx", "gfx/a.bmp"};
    QTest::newRow("an extension the engine has no reader for stays, and each is added to it")
        << "gfx/a.dds" << QStringList{"gfx/a.dds.tga", "gfx/a.dds.jpg", "gfx/a.dds.jpeg",
                                      "gfx/a.dds.png", "gfx/a.dds.pcx", "gfx/a.dds.bmp"};
    QTest::newRow("a dot before the last slash starts no extension")
        << "gfx/v1.2/a" << QStringList{"gfx/v1.2/a.tga", "gfx/v1.2/a.jpg", "gfx/v1.2/a.jpeg",
                                       "gfx/v1.2/a.png", "gfx/v1.2/a.pcx", "gfx/v1.2/a.bmp"};
    const QString longName = QStringLiteral("textures/") + QString(60, QLatin1Char('n'));  // 69 bytes, cut to 63
    const QString cut = longName.left(63);
    QTest::newRow("a name is cut to 63 bytes first")
        << longName + QStringLiteral(".tga")
        << QStringList{cut + ".tga", cut + ".jpg", cut + ".jpeg", cut + ".png", cut + ".pcx", cut + ".bmp"};
}

void TestGameImage::candidatesInTheEnginesOrder() {
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    QCOMPARE(GameImage::candidates(name), expected);
}

void TestGameImage::openArenasTexturesAsImageMagickReadsThem() {
    SVRAIL_OPENARENA_PAK0(pak);
    QTemporaryDir dir;
    const QStringList names = openarena::extract(
        pak, {QStringLiteral("*.tga"), QStringLiteral("*.TGA"), QStringLiteral("*.jpg")}, dir.path());
    QVERIFY(names.size() > 400);

    // The railgun's textures (skin.tga uncompressed with alpha, tinfx2.tga and scrolly.tga run-length
    // coded) and other run-length coded ones of both depths, against ImageMagick.
    const QStringList judged{
        QStringLiteral("models/weapons2/railgun/skin.tga"),    QStringLiteral("textures/effects/tinfx2.tga"),
        QStringLiteral("models/weapons2/railgun/scrolly.tga"), QStringLiteral("models/weapons2/plasma/skin.tga"),
        QStringLiteral("models/weapons2/rocketl/skin.tga"),    QStringLiteral("models/weapons2/machinegun/mgun.tga")};
    for (const QString& name : judged) {
        const QByteArray bytes = readFile(dir.filePath(name));
        QVERIFY2(!bytes.isEmpty(), qPrintable(name));
        QString why;
        const QImage ours = decode(bytes, name, &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(differs(ours, imageMagick(dir.filePath(name))) + QStringLiteral(" in ") + name,
                 QStringLiteral(" in ") + name);
    }
    const QImage skin = decode(readFile(dir.filePath(judged[0])), judged[0], nullptr);
    QCOMPARE(skin.size(), QSize(512, 512));
    QCOMPARE(skin.format(), QImage::Format_ARGB32);

    // Every texture of the pak is read (Qt's own TGA plugin reads none of the 72 run-length coded ones).
    int runLength = 0;
    for (const QString& name : names) {
        const QByteArray bytes = readFile(dir.filePath(name));
        QString why;
        QVERIFY2(!decode(bytes, name, &why).isNull(), qPrintable(why));
        runLength += name.endsWith(QLatin1String(".tga"), Qt::CaseInsensitive) && bytes.size() > 2 && bytes[2] == 10;
    }
    QCOMPARE(runLength, 72);
}

void TestGameImage::aPictureLargerThanItIsDrawnIsAveragedDown_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("maxSide");
    QTest::addColumn<QSize>("reduced");
    QTest::newRow("within the side: the picture itself") << QSize(512, 300) << 512 << QSize(512, 300);
    QTest::newRow("twice the side: squares of 2 x 2") << QSize(1024, 64) << 512 << QSize(512, 32);
    QTest::newRow("just past it: still halved") << QSize(513, 513) << 512 << QSize(257, 257);
    QTest::newRow("8192 x 8192 to 1024: squares of 8 x 8") << QSize(8192, 8192) << 1024 << QSize(1024, 1024);
    QTest::newRow("odd sides: the last squares cut short") << QSize(7, 5) << 2 << QSize(2, 2);
}

// Each channel averaged on its own, as the engine's R_MipMap averages them: a colour under an alpha of 0
// keeps its weight, as it does in the engine (Qt's smooth scaling would weigh it by its alpha).
void TestGameImage::aPictureLargerThanItIsDrawnIsAveragedDown() {
    QFETCH(QSize, size);
    QFETCH(int, maxSide);
    QFETCH(QSize, reduced);
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgba(200, 100, 0, 0) : qRgba(0, 100, 200, 255));
    const QImage small = GameImage::reduced(image, maxSide);
    QCOMPARE(small.size(), reduced);
    if (reduced == size) {
        QCOMPARE(small.cacheKey(), image.cacheKey());
        return;
    }
    QVERIFY(small.hasAlphaChannel());
    // A whole square of an even side holds as many pixels of each colour.
    const QRgb p = small.pixel(0, 0);
    QCOMPARE(QList<int>({qRed(p), qGreen(p), qBlue(p), qAlpha(p)}), QList<int>({100, 100, 100, 127}));
    // The last square, cut short at the right and bottom edges, averages the pixels it has.
    const int f = (std::max(size.width(), size.height()) + maxSide - 1) / maxSide;
    QList<int> sums(4, 0);
    int count = 0;
    for (int y = (reduced.height() - 1) * f; y < size.height(); ++y)
        for (int x = (reduced.width() - 1) * f; x < size.width(); ++x, ++count) {
            const QRgb q = image.pixel(x, y);
            sums[0] += qRed(q), sums[1] += qGreen(q), sums[2] += qBlue(q), sums[3] += qAlpha(q);
        }
    const QRgb last = small.pixel(reduced.width() - 1, reduced.height() - 1);
    QCOMPARE(QList<int>({qRed(last), qGreen(last), qBlue(last), qAlpha(last)}),
             QList<int>({sums[0] / count, sums[1] / count, sums[2] / count, sums[3] / count}));
}

QTEST_GUILESS_MAIN(TestGameImage)
#include "tst_gameimage.moc"
