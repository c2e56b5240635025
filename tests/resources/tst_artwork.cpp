// The shipped pictures and sample skins: file formats, sizes and looks the windows rely on.
#include <QImage>
#include <QImageReader>
#include <QPolygonF>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks the picture files in two ways: by reading header fields at fixed offsets in the raw
// bytes, and by decoding the files with QImage and judging the pixels. The first catches what
// decoding hides, such as bit depth, palette size or a progressive JPEG. Picture files are also
// compared byte for byte with their copies, in the compiled-in resources and in the program
// folder, and with what the generator script draws. The tests share no state and may run in any
// order.
const QString kSource = QStringLiteral(SVRAIL_SOURCE_DIR);
const QString kResources = kSource + "/src/resources/";
const QString kSkins = kSource + "/data/skins/";

// A file that can't be opened reads as an empty array, so a caller tells failure by emptiness.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The caller has to know that the bytes at the offset exist, as no length is checked here. The
// offset needn't be aligned.
quint32 le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 le16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// Bits per pixel as the file itself states them.
int bitsPerPixel(const QByteArray& b, const QByteArray& format) {
    // The file header takes 14 bytes, and the bit count lies 14 bytes into the header after it.
    if (format == "bmp") return le16(b, 28);
    if (format == "ico") return le16(b, 6 + 6);                           // first directory entry
    // The low three bits hold the exponent less one: 7 gives 8 bits, a table of 256 colours.
    if (format == "gif") return (static_cast<quint8>(b[10]) & 0x07) + 1;  // size of the global colour table
    // Matches no depth in the table, so an unexpected format fails the comparison.
    return -1;
}

// The margin of 60 over both red and blue keeps greys out, since their channels are equal, and
// allows for shades of green.
bool isGreen(QRgb c) { return qAlpha(c) == 255 && qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 60; }

// The mean grey value from 0 to 255, rounded down. QRect's right and bottom belong to the
// rectangle, hence the <= in both loops. The rectangle must not be empty, because its area is the
// divisor, and must lie within the image.
int luminance(const QImage& img, const QRect& r) {
    qint64 sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) sum += qGray(img.pixel(x, y));
    return int(sum / (qint64(r.width()) * r.height()));
}

// The JPEG frame markers (SOF0..SOF15 but DHT, JPG, DAC) met before the scan data.
QList<int> frameMarkers(const QByteArray& b) {
    QList<int> sofs;
    // A JPEG starts with FF D8; anything else yields an empty list, which no expected list equals.
    if (b.size() < 4 || quint8(b[0]) != 0xFF || quint8(b[1]) != 0xD8) return sofs;
    int at = 2;
    // Four bytes are needed for a marker and its length field, so a file cut short ends the walk
    // instead of being read past its end.
    while (at + 4 <= b.size()) {
        if (quint8(b[at]) != 0xFF) break;
        const int marker = quint8(b[at + 1]);
        // After DA comes compressed data, which isn't divided into segments with lengths, so the
        // walk can't go on; D9 ends the picture.
        if (marker == 0xDA || marker == 0xD9) break;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) sofs << marker;
        // The length counts its own two bytes but not the marker's two. A first segment of length
        // 16 at offset 2 thus leads to 2 + 2 + 16 = 20.
        at += 2 + qFromBigEndian<quint16>(b.constData() + at + 2);
    }
    return sofs;
}

}  // namespace

class TestArtwork : public QObject {
    Q_OBJECT
private slots:
    void eachPictureHasItsFormatSizeAndDepth_data();
    void eachPictureHasItsFormatSizeAndDepth();
    void tickIsAGreenTickOnATransparentGround();
    void eachIconHoldsOne32By32BitmapIn256Colours_data();
    void eachIconHoldsOne32By32BitmapIn256Colours();
    void theTwoIconsDiffer();
    void backgroundFollowsTheWindowOutline();
    void controlsLieOnADarkerRecessedPanel();
    void arrowsAreGreenOnTheGuidesGreyAndMirrorEachOther();
    void eachSampleSkinIsABaselineJpegOfItsSize_data();
    void eachSampleSkinIsABaselineJpegOfItsSize();
    void generatorStillDrawsTheCommittedFiles();
};

void TestArtwork::eachPictureHasItsFormatSizeAndDepth_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("bits");
    QTest::addColumn<qint64>("bytes");  // -1: any

    // 54 bytes of headers and 403,200 of pixels make 403,254. A row takes 1,440 bytes, a multiple
    // of four, so no padding is added.
    QTest::newRow("the background is a 480 x 280 true-colour bitmap")
        << "background.bmp" << QByteArray("bmp") << QSize(480, 280) << 24 << qint64(54 + 480 * 280 * 3);
    // 54 + 256 * 256 * 3 = 196,662.
    QTest::newRow("the railgun atlas is a 256 x 256 true-colour bitmap of 196,662 bytes")
        << "railgun.bmp" << QByteArray("bmp") << QSize(256, 256) << 24 << qint64(196662);
    QTest::newRow("the up arrow is a 20 x 20 true-colour bitmap of 1,254 bytes")
        << "arrow_up.bmp" << QByteArray("bmp") << QSize(20, 20) << 24 << qint64(1254);
    QTest::newRow("the down arrow is a 20 x 20 true-colour bitmap of 1,254 bytes")
        << "arrow_down.bmp" << QByteArray("bmp") << QSize(20, 20) << 24 << qint64(1254);
    // The size is left open because the compressed length of a GIF doesn't follow from its
    // dimensions.
    QTest::newRow("the tick is a 16 x 16 GIF with a 256-colour table")
        << "tick.gif" << QByteArray("gif") << QSize(16, 16) << 8 << qint64(-1);
    QTest::newRow("the application icon is 32 x 32 in 256 colours")
        << "app.ico" << QByteArray("ico") << QSize(32, 32) << 8 << qint64(-1);
    QTest::newRow("the main window's icon is 32 x 32 in 256 colours")
        << "main.ico" << QByteArray("ico") << QSize(32, 32) << 8 << qint64(-1);
}

void TestArtwork::eachPictureHasItsFormatSizeAndDepth() {
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(int, bits);
    QFETCH(qint64, bytes);

    const QByteArray file = readAll(kResources + name);
    // Comes before the header fields are read, as these are indexed without a length check.
    QVERIFY2(!file.isEmpty(), qPrintable("cannot read " + kResources + name));
    if (bytes >= 0) QCOMPARE(qint64(file.size()), bytes);
    QCOMPARE(bitsPerPixel(file, format), bits);

    QImageReader reader(kResources + name);
    QCOMPARE(reader.format(), format);
    const QImage img = reader.read();
    QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(img.size(), size);

    if (format == "bmp") {
        QCOMPARE(file.left(2), QByteArray("BM"));
        // The size stated in the header has to match the real one, which shows up a truncated file
        // or stray bytes at its end.
        QCOMPARE(qint64(le32(file, 2)), qint64(file.size()));
        QCOMPARE(le32(file, 10), 54u);                    // pixels follow the two headers
        QCOMPARE(le32(file, 14), 40u);                    // BITMAPINFOHEADER
        // Read as signed, because a negative height is how a bitmap marks rows stored top-down.
        QCOMPARE(qint32(le32(file, 22)), size.height());  // positive: rows stored bottom-up
        QCOMPARE(le32(file, 30), 0u);                     // uncompressed
    }

    // The compiled-in copy is the file itself.
    QCOMPARE(readAll(":/" + name), file);
}

void TestArtwork::tickIsAGreenTickOnATransparentGround() {
    const QByteArray gif = readAll(kResources + "tick.gif");
    QCOMPARE(gif.left(6), QByteArray("GIF87a"));
    const quint8 flags = quint8(gif[10]);
    QVERIFY2(flags & 0x80, "no global colour table");
    // The three bits are all set: 2 << 7 = 256.
    QCOMPARE(2 << (flags & 0x07), 256);

    // The signature takes 6 bytes and the screen descriptor 7, then come 256 colours of 3 bytes,
    // so the control block is expected at 781.
    const int gce = 13 + 3 * 256;
    QCOMPARE(gif.mid(gce, 3), QByteArray("\x21\xF9\x04", 3));
    QVERIFY2(quint8(gif[gce + 3]) & 0x01, "the control block sets no transparent colour");
    // The transparent colour has to be index 0, stored after the flags and the two bytes of delay.
    QCOMPARE(int(quint8(gif[gce + 6])), 0);

    const QImage img(kResources + "tick.gif");
    QVERIFY(img.hasAlphaChannel());
    int green = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb c = img.pixel(x, y);
            if (qAlpha(c) == 0) continue;
            // One exact green, so a softened edge or another shade fails.
            QVERIFY2(
                c == qRgb(0, 255, 0),
                qPrintable(QString("pixel (%1,%2) is %3, not pure green").arg(x).arg(y).arg(c, 8, 16, QChar('0'))));
            ++green;
        }
    // Without a minimum, a wholly transparent picture would pass the loop above.
    QVERIFY2(green >= 20, qPrintable(QString("only %1 green pixels").arg(green)));
    QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(img.pixel(15, 15)), 0);
}

void TestArtwork::eachIconHoldsOne32By32BitmapIn256Colours_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("the application icon is one 32 x 32 bitmap in 256 colours with its mask") << "app.ico";
    QTest::newRow("the main window's icon is one 32 x 32 bitmap in 256 colours with its mask") << "main.ico";
}

void TestArtwork::eachIconHoldsOne32By32BitmapIn256Colours() {
    QFETCH(QString, name);
    const QByteArray ico = readAll(kResources + name);
    QCOMPARE(le16(ico, 0), quint16(0));
    QCOMPARE(le16(ico, 2), quint16(1));  // icon, not cursor
    QVERIFY(le16(ico, 4) >= 1);

    // Directory entry: width, height, colour count (0 means 256), reserved, planes, bit count, size, offset.
    QCOMPARE(int(quint8(ico[6])), 32);
    QCOMPARE(int(quint8(ico[7])), 32);
    // The field is one byte wide and can't hold 256.
    QCOMPARE(int(quint8(ico[8])), 0);
    QCOMPARE(le16(ico, 12), quint16(8));
    const int at = int(le32(ico, 18));
    // The first picture has to end exactly where the file ends, so nothing follows it.
    QCOMPARE(qint64(at) + le32(ico, 14), qint64(ico.size()));

    // The bitmap: 32 wide, twice 32 high (colours, then the AND mask), 8 bits with a 256-colour palette.
    QCOMPARE(le32(ico, at), 40u);
    QCOMPARE(qint32(le32(ico, at + 4)), 32);
    QCOMPARE(qint32(le32(ico, at + 8)), 64);
    QCOMPARE(le16(ico, at + 14), quint16(8));
    // 0 stands for the full palette of this depth, so both values mean 256 colours.
    const quint32 used = le32(ico, at + 32);
    QVERIFY(used == 0 || used == 256);
    // Header 40, palette 1,024, pixels 1,024 and mask 128, where a mask row of 32 bits takes 4
    // bytes: 2,216 in all.
    QCOMPARE(qint64(le32(ico, 14)), qint64(40 + 256 * 4 + 32 * 32 + 32 * 4));

    const QImage img(kResources + name);
    QCOMPARE(img.size(), QSize(32, 32));
    // The corner has to be transparent and the middle opaque, so a mask that is all set or all
    // clear fails.
    QVERIFY2(qAlpha(img.pixel(0, 0)) == 0, "the AND mask leaves the corner opaque");
    QCOMPARE(qAlpha(img.pixel(16, 16)), 255);
}

void TestArtwork::theTwoIconsDiffer() {
    const QImage app(kResources + "app.ico");
    const QImage main(kResources + "main.ico");
    QVERIFY(!app.isNull() && !main.isNull());
    int differ = 0;
    // A comparison adds 1 for a differing pixel. More than 300 of the 1,024 must differ, so a
    // small retouch of one icon isn't enough.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) differ += app.pixel(x, y) != main.pixel(x, y);
    QVERIFY2(differ > 300, qPrintable(QString("only %1 pixels differ").arg(differ)));
}

void TestArtwork::backgroundFollowsTheWindowOutline() {
    // The window's outline in pixels at 96 dpi (the shaped windows hold the same table).
    const QPolygonF shape({{0, 20},    {20, 0},    {60, 0},   {80, 20},   {400, 20},  {420, 0},   {460, 0},
                           {480, 20},  {480, 60},  {460, 80}, {460, 200}, {480, 220}, {480, 260}, {460, 280},
                           {420, 280}, {400, 260}, {80, 260}, {60, 280},  {20, 280},  {0, 260},   {0, 220},
                           {20, 200},  {20, 80},   {0, 60},   {0, 20}});
    const QImage img = QImage(kResources + "background.bmp").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(img.size(), QSize(480, 280));
    // The top left corner lies outside the outline, so its colour serves as the cut-away colour
    // for the whole picture.
    const QRgb outside = img.pixel(0, 0);

    int inside = 0, cut = 0;
    for (int y = 0; y < 280; ++y)
        for (int x = 0; x < 480; ++x) {
            // Judge only pixels clearly on one side of the outline.
            int in = 0;
            // Tests four points set diagonally around the pixel's centre. Four hits mean clearly
            // inside, none clearly outside. Pixel (0,30) has points at x -0.4 and 1.4, on both
            // sides of the left edge at 0, and is therefore skipped.
            for (const QPointF d : {QPointF(-0.9, -0.9), QPointF(0.9, -0.9), QPointF(-0.9, 0.9), QPointF(0.9, 0.9)})
                in += shape.containsPoint(QPointF(x + 0.5, y + 0.5) + d, Qt::OddEvenFill);
            if (in == 4) {
                ++inside;
                QVERIFY2(img.pixel(x, y) != outside,
                         qPrintable(QString("pixel (%1,%2) inside the outline has the cut-away colour").arg(x).arg(y)));
            } else if (in == 0) {
                ++cut;
                QVERIFY2(img.pixel(x, y) == outside,
                         qPrintable(QString("pixel (%1,%2) outside the outline is not the flat colour").arg(x).arg(y)));
            }
        }
    // Cut away: four corners of 200 pixels, top and bottom set-ins of 6800, side set-ins of 2800 (20000
    // in all), less the pixels on the outline itself that are not judged.
    QVERIFY2(cut > 18500, qPrintable(QString("only %1 pixels cut away").arg(cut)));
    // The picture has 134,400 pixels; less the 20,000 cut away, about 114,400 lie inside.
    QVERIFY(inside > 100000);
}

void TestArtwork::controlsLieOnADarkerRecessedPanel() {
    const QImage img = QImage(kResources + "background.bmp").convertToFormat(QImage::Format_RGB32);
    // The reference brightness, measured once on a strip with no controls and compared with the
    // three areas below.
    const int plate = luminance(img, QRect(24, 90, 12, 100));  // the plate's left edge strip
    const struct {
        const char* what;
        QRect area;
    } areas[] = {
        {"the preview square", QRect(48, 64, 157, 157)},
        {"the list", QRect(208, 56, 225, 109)},
        {"the labels and buttons", QRect(244, 175, 177, 46)},
    };
    for (const auto& a : areas) {
        const int lum = luminance(img, a.area);
        // The area must be darker by more than 30 of the 255 steps, so a barely visible difference
        // fails.
        QVERIFY2(lum + 30 < plate,
                 qPrintable(QString("%1 has luminance %2, the plate %3").arg(a.what).arg(lum).arg(plate)));
    }
}

void TestArtwork::arrowsAreGreenOnTheGuidesGreyAndMirrorEachOther() {
    const QImage up = QImage(kResources + "arrow_up.bmp").convertToFormat(QImage::Format_RGB32);
    const QImage down = QImage(kResources + "arrow_down.bmp").convertToFormat(QImage::Format_RGB32);
    const QRgb grey = qRgb(115, 115, 115);
    for (const QImage* img : {&up, &down})
        for (const QPoint p : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 19), QPoint(19, 19)})
            QCOMPARE(img->pixel(p), grey);

    QList<int> widths;  // green pixels per row that has any
    for (int y = 0; y < 20; ++y) {
        int row = 0;
        for (int x = 0; x < 20; ++x) {
            const QRgb u = up.pixel(x, y);
            // Nothing between the two is allowed, so blended edge pixels fail.
            QVERIFY2(u == grey || isGreen(u),
                     qPrintable(QString("up arrow pixel (%1,%2) is neither grey nor green").arg(x).arg(y)));
            // Row y of one arrow is set against row 19 - y of the other. Just the shape is
            // compared, so the shades of green may differ.
            QVERIFY2(isGreen(u) == isGreen(down.pixel(x, 19 - y)),
                     qPrintable(QString("the arrows are not mirror images at (%1,%2)").arg(x).arg(y)));
            row += isGreen(u);
        }
        if (row) widths << row;
    }
    // Pointing up: the tip, the narrow end, is at the top; the head is wider than the shaft below it.
    QVERIFY(widths.size() >= 10);
    // Empty rows were left out of the list, so first is the tip and last the foot of the shaft.
    QVERIFY2(widths.first() < widths.last(),
             qPrintable(QString("top row %1 pixels wide, bottom row %2").arg(widths.first()).arg(widths.last())));
    // A plain triangle would be widest at its last row; a wider row above it shows that there is a
    // head on a narrower shaft.
    QVERIFY(*std::max_element(widths.begin(), widths.end()) > widths.last());
}

void TestArtwork::eachSampleSkinIsABaselineJpegOfItsSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("Blue_Lightning.jpg is a baseline JPEG of 256 x 256") << "Blue_Lightning.jpg" << QSize(256, 256);
    QTest::newRow("Ember.jpg is a baseline JPEG of 512 x 512") << "Ember.jpg" << QSize(512, 512);
    QTest::newRow("Nightfall.JPG, with an upper-case extension, is a baseline JPEG of 128 x 128")
        << "Nightfall.JPG" << QSize(128, 128);
}

void TestArtwork::eachSampleSkinIsABaselineJpegOfItsSize() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QByteArray jpg = readAll(kSkins + name);
    // An unreadable file would also fail the next check, but with a message about markers instead
    // of the path.
    QVERIFY2(!jpg.isEmpty(), qPrintable("cannot read " + kSkins + name));
    // The game reads baseline JPEGs only: one SOF0 frame, nothing progressive.
    QCOMPARE(frameMarkers(jpg), QList<int>{0xC0});

    QImageReader reader(kSkins + name);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage img = reader.read();
    QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(img.size(), size);

    // The build puts the skins in the program folder's Skins.
    QCOMPARE(readAll(QStringLiteral(SVRAIL_PROGRAM_DIR) + "/Skins/" + name), jpg);
}

void TestArtwork::generatorStillDrawsTheCommittedFiles() {
    // Without the tool the test counts as skipped, not as failed, so the other tests still say
    // something on such a machine.
    if (QStandardPaths::findExecutable("cjpeg").isEmpty()) QSKIP("cjpeg (libjpeg-turbo-progs) is not installed");
    // The script draws into a folder that is removed at the end, so the committed files are never
    // overwritten.
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess gen;
    gen.start("/usr/bin/python3", {kSource + "/tools/make_artwork.py", "--out", out.path()});
    // Waits at most two minutes; the default of 30 seconds is replaced.
    QVERIFY(gen.waitForFinished(120000));
    // Both are checked because the exit code has no meaning after a crash. The script's error
    // output becomes the failure text.
    QVERIFY2(gen.exitStatus() == QProcess::NormalExit && gen.exitCode() == 0, gen.readAllStandardError().constData());

    const QStringList files = {"src/resources/background.bmp", "src/resources/app.ico",
                               "src/resources/main.ico",       "src/resources/tick.gif",
                               "src/resources/railgun.bmp",    "src/resources/arrow_up.bmp",
                               "src/resources/arrow_down.bmp", "data/skins/Blue_Lightning.jpg",
                               "data/skins/Ember.jpg",         "data/skins/Nightfall.JPG"};
    // The paths are the same below the output folder and the source tree, so one list serves both.
    // The comparison is by bytes, so a picture that merely looks the same fails.
    for (const QString& f : files)
        QVERIFY2(readAll(out.path() + "/" + f) == readAll(kSource + "/" + f),
                 qPrintable(f + " differs from what tools/make_artwork.py draws"));
}

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
