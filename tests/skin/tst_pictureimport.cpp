// Pictures made skins, as a table: a baseline JPEG keeps its bytes, a progressive one is converted
// with the same pixels (djpeg the judge), a PNG with alpha is laid on black, a BMP of sides that are
// not powers of two says the game scales it, a WebP is read, an 8000 x 8000 PNG too, one wider than the
// game takes is refused by its size, a name that is not UTF-8 keeps its bytes, a name taken gets " (2)",
// a file that is no picture is named while the others go on, and a skins folder one may not write to
// or a full disk leaves nothing behind and says why. Writes fail on cue through the linker's --wrap.
#include "fixtures/failingwrites.h"
#include "fixtures/files.h"
#include "skin/pictureimport.h"
#include "game/jpegfile.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>


namespace {

// Whether two colours are alike within what JPEG changes.
bool alike(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

// djpeg's reading of a JPEG file as a PPM, to compare decoded pixels.
QByteArray djpeg(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("djpeg"), {QStringLiteral("-ppm"), path});
    return p.waitForFinished(20000) && p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

}  // namespace

class TestPictureImport : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_pictures, m_skins;

    QString picture(const QString& name) const { return m_pictures + "/" + name; }
    QStringList skins() const { return QDir(m_skins).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

private slots:
    void init() {
        m_pictures = m_dir.path() + "/pictures";
        m_skins = m_dir.path() + "/Skins";
        QDir(m_pictures).removeRecursively();
        QFile::setPermissions(m_skins, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(m_skins).removeRecursively();
        QVERIFY(QDir().mkpath(m_pictures) && QDir().mkpath(m_skins));
        failingwrites::clear();
    }

    void eachPictureBecomesASkinTheGameReads_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a baseline JPEG: the same bytes") << "baseline";
        QTest::newRow("a progressive JPEG: converted, the same pixels") << "progressive";
        QTest::newRow("a PNG with alpha: a baseline JPEG, its see-through parts black") << "png-alpha";
        QTest::newRow("a 1000 x 600 BMP: a baseline JPEG, which the game scales") << "bmp";
        QTest::newRow("a name already taken, in another letter case: \" (2)\", nothing replaced") << "taken";
        QTest::newRow("a file that is no picture: named with the reason, the next one added") << "not-a-picture";
        QTest::newRow("a skins folder one may not write to: the reason, nothing written") << "read-only";
        QTest::newRow("a full disk: the reason, nothing left behind") << "full";
        QTest::newRow("a WebP: Qt's WebP reader, a baseline JPEG") << "webp";
        QTest::newRow("an 8000 x 8000 PNG: read, past Qt's own 128 MiB") << "large";
        QTest::newRow("a PNG wider than the game takes: refused by its header's size, not decoded") << "too-wide";
        QTest::newRow("a name that is not UTF-8: read and named by its bytes") << "not-utf8";
    }
    void eachPictureBecomesASkinTheGameReads() {
        QFETCH(QString, kind);
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(30, 140, 200));
        QString source = picture("Sky.jpg");
        QVERIFY(image.save(source, "JPEG", 90));
        QStringList sources{source};
        if (kind == "progressive") {
            QImageWriter writer(source, "jpeg");
            writer.setProgressiveScanWrite(true);
            QVERIFY(writer.write(image));
        } else if (kind == "png-alpha") {
            QImage alpha(64, 64, QImage::Format_ARGB32);
            alpha.fill(QColor(255, 0, 0, 255));
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 64; ++x) alpha.setPixelColor(x, y, QColor(255, 255, 255, 0));
            source = picture("Half.png");
            QVERIFY(alpha.save(source, "PNG"));
            sources = {source};
        } else if (kind == "bmp") {
            QImage wide(1000, 600, QImage::Format_RGB32);
            wide.fill(QColor(200, 180, 20));
            source = picture("Wide.bmp");
            QVERIFY(wide.save(source, "BMP"));
            sources = {source};
        } else if (kind == "taken") {
            QVERIFY(files::write(m_skins + "/SKY.JPG", "the player's own\n"));
        } else if (kind == "not-a-picture") {
            QVERIFY(files::write(picture("notes.png"), "not a picture at all\n"));
            sources = {picture("notes.png"), source};
        } else if (kind == "read-only") {
            QVERIFY(::chmod(QFile::encodeName(m_skins).constData(), 0555) == 0);
        } else if (kind == "full") {
            failingwrites::set(QFile::encodeName(m_skins).toStdString(), 0, ENOSPC);
        } else if (kind == "webp") {
            source = picture("Leaf.webp");
            QVERIFY2(image.save(source, "WEBP"), "Qt's WebP writer (qt6-image-formats-plugins)");
            sources = {source};
        } else if (kind == "large" || kind == "too-wide") {
            QImage large(kind == "large" ? QSize(8000, 8000) : QSize(16385, 8), QImage::Format_RGB32);
            large.fill(QColor(30, 140, 200));
            source = picture(kind == "large" ? "Large.png" : "Wide.png");
            QVERIFY(large.save(source, "PNG"));
            sources = {source};
        } else if (kind == "not-utf8") {
            // "caf\xe9.png", named as the program names it: the byte kept as U+DCE9.
            const QByteArray name = QFile::encodeName(m_pictures) + "/caf\xe9.png";
            QVERIFY(image.save(m_pictures + "/tmp.png", "PNG"));
            QVERIFY(::rename(QFile::encodeName(m_pictures + "/tmp.png").constData(), name.constData()) == 0);
            source = m_pictures + QStringLiteral("/caf") + QChar(0xDCE9) + QStringLiteral(".png");
            sources = {source};
        }
        const QStringList before = skins();
        const QList<Result<PictureImport::Added>> added = PictureImport::add(sources, m_skins);
        failingwrites::clear();
        QCOMPARE(added.size(), sources.size());

        if (kind == "too-wide") {
            QCOMPARE(added.last().why(),
                     QStringLiteral("Wide.png is 16385 by 8 pixels, too large for the game; 16384 pixels a side at most."));
            QCOMPARE(skins(), before);
            return;
        }
        if (kind == "read-only" || kind == "full") {
            QVERIFY(!added.last());
            const QString reason = kind == "full" ? QStringLiteral("No space left on device")
                                                  : QStringLiteral("you may not write to the skins folder");
            const QString refusal = added.last().why();
            QVERIFY2(refusal.startsWith("Sky.jpg ") && refusal.contains(reason), qPrintable(refusal));
            QCOMPARE(skins(), before);  // no temporary file either
            return;
        }
        QVERIFY2(added.last(), qPrintable(added.last().why()));
        const PictureImport::Added& last = *added.last();
        if (kind == "not-utf8") {
            QCOMPARE(last.skin, QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".jpg"));
            QVERIFY(::access((QFile::encodeName(m_skins) + "/caf\xe9.jpg").constData(), F_OK) == 0);
            return;
        }
        const QString skin = m_skins + "/" + last.skin;
        // Every skin added is one every engine reads as it is: a sequential JPEG.
        QCOMPARE(int(JpegFile::inspectFile(QFile::encodeName(skin).toStdString()).verdict),
                 int(JpegFile::Verdict::Sequential));
        QCOMPARE(skins(), QStringList(before) << last.skin);
        if (kind == "baseline") {
            QCOMPARE(last.skin, QStringLiteral("Sky.jpg"));
            QCOMPARE(files::read(skin), files::read(source));
        } else if (kind == "progressive") {
            QVERIFY(!djpeg(source).isEmpty());
            QCOMPARE(djpeg(skin), djpeg(source));
        } else if (kind == "png-alpha") {
            QCOMPARE(last.skin, QStringLiteral("Half.jpg"));
            const QImage back(skin);
            QVERIFY(back.pixelColor(32, 8).lightness() < 20);  // see-through: black
            QVERIFY(back.pixelColor(32, 56).red() > 230 && back.pixelColor(32, 56).green() < 30);
        } else if (kind == "large") {
            QCOMPARE(last.size, QSize(8000, 8000));
            QCOMPARE(QImageReader(skin).size(), QSize(8000, 8000));
        } else if (kind == "webp") {
            QCOMPARE(last.skin, QStringLiteral("Leaf.jpg"));
            QVERIFY(alike(QImage(skin).pixelColor(10, 10), QColor(30, 140, 200)));
        } else if (kind == "bmp") {
            QCOMPARE(last.skin, QStringLiteral("Wide.jpg"));
            QCOMPARE(last.size, QSize(1000, 600));
            QVERIFY(last.scaledByTheGame());
        } else if (kind == "taken") {
            QCOMPARE(last.skin, QStringLiteral("Sky (2).jpg"));
            QCOMPARE(files::read(m_skins + "/SKY.JPG"), QByteArray("the player's own\n"));
        } else if (kind == "not-a-picture") {
            QVERIFY(!added.first());
            QVERIFY2(added.first().why().startsWith(QStringLiteral("notes.png is no picture")),
                     qPrintable(added.first().why()));
            QCOMPARE(last.skin, QStringLiteral("Sky.jpg"));
        }
        if (kind != "bmp" && kind != "large") QVERIFY(!last.scaledByTheGame());
    }
};

QTEST_GUILESS_MAIN(TestPictureImport)
#include "tst_pictureimport.moc"
