// The layered Photoshop writer, judged by readers we did not write: GIMP's batch mode, psd-tools with a
// strict walk of the file, and ImageMagick for the composite; documents of odd widths, names outside
// ASCII, transparent and hidden layers, a 1 × 1 and a 4096 × 4096 one, RLE and raw. Saving: a full
// disk and a read-only folder (tmpfs mounts in the test's own mount namespace), a write that fails part
// way (the test links with --wrap=write), a name taken: nothing left behind, the reason named; and the
// memory a large save takes, measured in a child run of this program.
#include "fixtures/files.h"
#include "fixtures/failingwrites.h"
#include "paint/psdfile.h"
#include "paint/psdjudges.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

using PsdFile::Compression;
using PsdFile::Layer;
using SaveFile::Existing;


namespace {

// This program, for the child run of aLargeSaveStreams: named by main() before the mount namespace is
// made (in a chroot the new namespace's name for it lies outside the root).
QString g_self;

// Where this process may mount tmpfs, seen by nobody else: set by main() when it made a mount
// namespace of its own; empty when it could not.
QString g_mountBase;

QImage noise(int width, int height, QImage::Format format, quint32 seed, bool opaque = true) {
    QImage image(width, height, QImage::Format_ARGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = random.generate() | (opaque ? 0xff000000u : 0u);
    }
    return image.convertToFormat(format);
}

QImage filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Rows of 257 bytes that meet PackBits at its limits: runs of 128 and past, literals of 128 and past,
// runs of two and three between literals.
QImage packBitsEdges() {
    QImage image(257, 5, QImage::Format_ARGB32);
    for (int x = 0; x < 257; ++x) {
        const int distinct = (x * 37) % 251;
        image.setPixel(x, 0, qRgba(7, distinct, x < 129 ? 1 : 2, 255));
        image.setPixel(x, 1, qRgba(distinct, 9, (x / 2) % 256, 255));
        image.setPixel(x, 2, qRgba((x / 3) % 256, distinct, x < 127 ? distinct : 200, 255));
        image.setPixel(x, 3, qRgba(x % 130 < 2 ? x : 50, 255 - distinct, 0, x % 2 ? 255 : 254));
        image.setPixel(x, 4, qRgba(0, 0, 0, 255));
    }
    return image;
}

// The documents of the readers' table, by name.
std::vector<Layer> document(const QString& name) {
    if (name == "one pixel")
        return {{"Only", filled(1, 1, qRgba(12, 34, 56, 255)).convertToFormat(QImage::Format_ARGB32_Premultiplied)}};
    if (name == "odd widths")
        return {{"Noise", noise(13, 7, QImage::Format_RGB32, 1)},
                {"Half", noise(13, 7, QImage::Format_ARGB32, 2, false)},
                {"Grey", noise(13, 7, QImage::Format_Grayscale8, 3)},
                {"Clear", filled(13, 7, 0)},
                {"Hidden", filled(13, 7, qRgba(255, 0, 0, 255)), false}};
    if (name == "names")
        return {{QString::fromUtf8("Текстура рейлгана"), noise(6, 5, QImage::Format_ARGB32, 4)},
                {QString::fromUtf8("レールガンの輪郭 (CJK)"), filled(6, 5, qRgba(0, 0, 255, 128))},
                {QString(300, QLatin1Char('x')), filled(6, 5, 0)},
                {QString::fromUtf8("A tab\t, a line\nbreak and an emoji 🎨"), filled(6, 5, qRgba(1, 2, 3, 4))}};
    if (name == "see-through composite")
        return {{"Lower", filled(9, 3, qRgba(200, 100, 0, 128))}, {"Upper", filled(9, 3, 0)}};
    if (name == "packbits edges") return {{"Edges", packBitsEdges()}};
    return {};
}

// The composite a reader should show: the visible layers drawn over one another.
QImage drawn(const std::vector<Layer>& layers) {
    QImage out(layers[0].image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    for (const Layer& l : layers)
        if (l.visible) painter.drawImage(0, 0, l.image);
    painter.end();
    return out.convertToFormat(QImage::Format_ARGB32);
}

bool opaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255) return false;
    return true;
}

// What a reader showed of the layers, against the layers written.
void compareLayers(const char* reader, const judges::Seen& seen, const std::vector<Layer>& layers) {
    QVERIFY2(seen.failure.isEmpty(), qPrintable(QString(reader) + ": " + seen.failure));
    QCOMPARE(seen.width, layers[0].image.width());
    QCOMPARE(seen.height, layers[0].image.height());
    QCOMPARE(seen.layers.size(), layers.size());
    for (size_t i = 0; i < layers.size(); ++i) {
        const judges::Layer& l = seen.layers[i];
        const QString what = QStringLiteral("%1, layer %2").arg(reader).arg(i);
        QCOMPARE(l.name, layers[i].name);
        QCOMPARE(l.visible, layers[i].visible);
        QCOMPARE(QRect(l.x, l.y, l.width, l.height), layers[i].image.rect());
        const QString wrong = judges::differences(l.pixels, layers[i].image.convertToFormat(QImage::Format_ARGB32));
        QVERIFY2(wrong.isEmpty(), qPrintable(what + ": " + wrong));
    }
}

// A colour stored over white and unblended by a reader is off by up to 255 / alpha.
int compositeTolerance(const QImage& composite) {
    int least = 255;
    for (int y = 0; y < composite.height(); ++y)
        for (int x = 0; x < composite.width(); ++x)
            if (qAlpha(composite.pixel(x, y)) > 0) least = std::min(least, qAlpha(composite.pixel(x, y)));
    return 255 / least + 1;
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

Q_DECLARE_METATYPE(Compression)
Q_DECLARE_METATYPE(std::vector<Layer>)

class PsdFileTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        if (!judges::haveGimp()) QSKIP("GIMP (gimp-console-2.10) is not installed: tools/install-deps.sh test");
        if (!judges::havePsdTools()) QSKIP("psd-tools (python3-psd-tools) is not installed: tools/install-deps.sh test");
        if (!judges::haveImageMagick()) QSKIP("ImageMagick is not installed: tools/install-deps.sh test");
    }

    void readersSeeEveryLayer_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Compression>("compression");
        const std::pair<const char*, const char*> documents[] = {
            {"one pixel", "a 1 × 1 document of one layer"},
            {"odd widths", "13 pixels wide: noise, a half-transparent layer, a grey one, a transparent one and a hidden one"},
            {"names", "layers named in Cyrillic and CJK, with a tab, a line break and an emoji, and 300 letters long"},
            {"see-through composite", "a composite that is not opaque, its transparency the first alpha channel"},
            {"packbits edges", "257 wide: runs and literals of 128 and past"},
        };
        for (const auto& [name, row] : documents) {
            QTest::addRow("%s, RLE", row) << name << Compression::Rle;
            QTest::addRow("%s, raw", row) << name << Compression::Raw;
        }
    }
    void readersSeeEveryLayer() {
        QFETCH(QString, name);
        QFETCH(Compression, compression);
        const std::vector<Layer> layers = document(name);
        PsdFile::Options options;
        options.compression = compression;
        const Result<QByteArray> encoded = PsdFile::encode(layers, options);
        QVERIFY2(encoded && !encoded->isEmpty(), qPrintable(encoded.why()));
        const QByteArray bytes = *encoded;
        const QString folder = m_dir.path() + "/" + QString::number(qHash(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        const QString psd = folder + "/document.psd";
        const Result<void> written = PsdFile::write(psd, layers, Existing::Replace, options);
        QVERIFY2(written, qPrintable(written.why()));
        QCOMPARE(files::read(psd), bytes);  // the file streamed is the document encoded

        const QImage composite = drawn(layers);
        const bool seeThrough = !opaque(composite);
        const judges::Seen tools = judges::psdTools(psd, folder);
        QVERIFY2(tools.failure.isEmpty(), qPrintable(tools.failure));
        QVERIFY2(!tools.walk.contains("problem"), qPrintable("the strict walk: " + tools.walk["problem"].toString()));
        QCOMPARE(tools.walk["channels"].toInt(), seeThrough ? 4 : 3);
        QCOMPARE(tools.walk["layerCount"].toInt(), seeThrough ? -int(layers.size()) : int(layers.size()));
        QCOMPARE(tools.walk["compositeCompression"].toInt(), compression == Compression::Rle ? 1 : 0);
        QCOMPARE(tools.walk["dpi"].toArray(), (QJsonArray{72.0, 72.0}));
        compareLayers("psd-tools", tools, layers);
        const int tolerance = seeThrough ? compositeTolerance(composite) : 1;
        QString wrong = judges::differences(tools.composite, composite, tolerance);
        QVERIFY2(wrong.isEmpty(), qPrintable("psd-tools' composite: " + wrong));

        const judges::Seen gimp = judges::gimp(psd, folder);
        compareLayers("GIMP", gimp, layers);
        QCOMPARE(gimp.dpi, 72.0);

        int images = 0;
        wrong = judges::differences(judges::imageMagickComposite(psd, folder, &images), composite, tolerance);
        QVERIFY2(wrong.isEmpty(), qPrintable("ImageMagick's composite: " + wrong));
        QCOMPARE(images, int(layers.size()) + 1);
    }

    // The template's size, with three layers: the game's texture as noise (what RLE can't shrink), the
    // outline's lines, and a transparent layer.
    void aLargeDocumentOpensInGimp() {
        QImage lines = filled(4096, 4096, 0);
        for (int i = 0; i < 4096; i += 17) {
            lines.setPixel(i, (i * 7) % 4096, qRgb(255, 0, 255));
            for (int x = 0; x < 4096; ++x) lines.setPixel(x, i, qRgb(0, 168, 224));
        }
        const std::vector<Layer> layers = {{"Railgun texture (the game's own)", noise(4096, 4096, QImage::Format_RGB32, 5)},
                                           {"Outline of the model, one colour a part", lines},
                                           {"Paint here", filled(4096, 4096, 0)}};
        const QString folder = m_dir.path() + "/large";
        QVERIFY(QDir().mkpath(folder));
        const QString psd = folder + "/template.psd";
        const Result<void> written = PsdFile::write(psd, layers);
        QVERIFY2(written, qPrintable(written.why()));
        compareLayers("GIMP", judges::gimp(psd, folder), layers);
        const QString wrong = judges::differences(judges::imageMagickComposite(psd, folder), drawn(layers));
        QVERIFY2(wrong.isEmpty(), qPrintable("ImageMagick's composite: " + wrong));
    }

    // The composite given is the one stored; the layers stay as they are.
    void aCompositeGivenIsStored() {
        const std::vector<Layer> layers = {{"Red", filled(5, 4, qRgb(255, 0, 0))}};
        PsdFile::Options options;
        options.composite = filled(5, 4, qRgb(0, 0, 255)).convertToFormat(QImage::Format_RGB888);
        const QString folder = m_dir.path() + "/given";
        QVERIFY(QDir().mkpath(folder));
        const QString psd = folder + "/given.psd";
        const Result<void> written = PsdFile::write(psd, layers, Existing::Replace, options);
        QVERIFY2(written, qPrintable(written.why()));
        const judges::Seen tools = judges::psdTools(psd, folder);
        compareLayers("psd-tools", tools, layers);
        const QString wrong = judges::differences(judges::imageMagickComposite(psd, folder), filled(5, 4, qRgb(0, 0, 255)));
        QVERIFY2(wrong.isEmpty(), qPrintable("ImageMagick's composite: " + wrong));
    }

    void layersThatMakeNoDocumentAreRefused_data() {
        QTest::addColumn<std::vector<Layer>>("layers");
        QTest::addColumn<QImage>("composite");
        QTest::addColumn<QString>("why");
        QTest::newRow("no layers") << std::vector<Layer>{} << QImage() << "the document has no layers";
        QTest::newRow("a layer without a picture")
            << std::vector<Layer>{{"Texture", filled(4, 4, 0)}, {"Empty", QImage()}} << QImage()
            << "layer 2 (“Empty”) has no picture";
        QTest::newRow("layers of two sizes")
            << std::vector<Layer>{{"Texture", filled(4, 4, 0)}, {"Outline", filled(4, 5, 0)}} << QImage()
            << "layer 2 (“Outline”) is 4 × 5 pixels, the document 4 × 4";
        QTest::newRow("a side past 30000 pixels")
            << std::vector<Layer>{{"Wide", filled(30001, 1, 0)}} << QImage()
            << "the document is 30001 × 1 pixels; a PSD file holds at most 30000 on a side";
        QTest::newRow("a composite of another size")
            << std::vector<Layer>{{"Texture", filled(4, 4, 0)}} << filled(2, 2, 0)
            << "the composite is 2 × 2 pixels, the document 4 × 4";
    }
    void layersThatMakeNoDocumentAreRefused() {
        QFETCH(std::vector<Layer>, layers);
        QFETCH(QImage, composite);
        QFETCH(QString, why);
        PsdFile::Options options;
        options.composite = composite;
        const Result<QByteArray> encoded = PsdFile::encode(layers, options);
        QVERIFY(!encoded);
        QCOMPARE(encoded.why(), why);
        const QString psd = m_dir.path() + "/refused.psd";
        const Result<void> written = PsdFile::write(psd, layers, Existing::Replace, options);
        QVERIFY(!written);
        QCOMPARE(written.why(), psd + " could not be saved: " + why);
        QVERIFY(!QFileInfo::exists(psd));
    }

    // Every way a save fails: the reason named with the file, and the folder as it was.
    void aFailedSaveLeavesNothingBehindAndSaysWhy_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("why");
        QTest::newRow("a full disk: a tmpfs of 64 KiB") << "full" << QString::fromLocal8Bit(std::strerror(ENOSPC));
        QTest::newRow("a folder on a read-only mount") << "read-only" << QString::fromLocal8Bit(std::strerror(EROFS));
        QTest::newRow("a write that fails part way") << "fault" << QString::fromLocal8Bit(std::strerror(EIO));
        QTest::newRow("a name that is taken, when nothing may be replaced")
            << "taken" << QString("a file of that name is there already, and is kept");
        QTest::newRow("a folder that is not there") << "missing" << QString::fromLocal8Bit(std::strerror(ENOENT));
    }
    void aFailedSaveLeavesNothingBehindAndSaysWhy() {
        QFETCH(QString, how);
        QFETCH(QString, why);
        const bool mounted = how == "full" || how == "read-only";
        if (mounted && g_mountBase.isEmpty()) QSKIP("needs root and a mount namespace of its own (unshare) to mount tmpfs");
        std::optional<QTemporaryDir> mountFolder;
        if (mounted) mountFolder.emplace(g_mountBase + "/svrail-paint-XXXXXX");
        const QString folder = (mounted ? mountFolder->path() : m_dir.path()) + "/fail-" + how;
        QVERIFY(QDir().mkpath(folder));
        const QByteArray taken("the player's own file");
        QVERIFY(files::write(folder + "/kept.txt", taken));
        const QByteArray native = QFile::encodeName(folder);
        if (mounted) {
            QVERIFY2(::mount("tmpfs", native.constData(), "tmpfs", 0, "size=64k") == 0, std::strerror(errno));
            QVERIFY(files::write(folder + "/kept.txt", taken));
            if (how == "read-only")
                QVERIFY2(::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0,
                         std::strerror(errno));
        }
        const QString psd = how == "taken"     ? folder + "/kept.txt"
                            : how == "missing" ? folder + "/not here/template.psd"
                                               : folder + "/template.psd";
        const QStringList before = files::snapshot(folder);
        if (how == "fault") {
            failingwrites::set(native.toStdString(), 100000, EIO);
        }
        // 256 × 256 noise: some 260 KiB however it is packed.
        const std::vector<Layer> layers = {{"Noise", noise(256, 256, QImage::Format_ARGB32, 6)}};
        const Result<void> saved = PsdFile::write(psd, layers, how == "taken" ? Existing::Keep : Existing::Replace);
        failingwrites::clear();
        const QStringList after = files::snapshot(folder);
        if (mounted) ::umount2(native.constData(), MNT_DETACH);

        QVERIFY(!saved);
        QCOMPARE(saved.why(), psd + " could not be saved: " + why);
        QCOMPARE(after, before);
        QCOMPARE(files::read(folder + "/kept.txt"), taken);
    }

    // A save over a file the player agreed to replace, and one under a new name that replaces nothing.
    void aSaveReplacesOnlyWhenAllowed() {
        const QString folder = m_dir.path() + "/replace";
        QVERIFY(QDir().mkpath(folder));
        const std::vector<Layer> layers = {{"Layer", noise(3, 3, QImage::Format_ARGB32, 7)}};
        const QByteArray bytes = PsdFile::encode(layers).value();
        QVERIFY(files::write(folder + "/old.psd", "an older template"));
        QVERIFY(::chmod(QFile::encodeName(folder + "/old.psd").constData(), 0640) == 0);
        Result<void> written = PsdFile::write(folder + "/old.psd", layers, Existing::Replace);
        QVERIFY2(written, qPrintable(written.why()));
        QCOMPARE(files::read(folder + "/old.psd"), bytes);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(folder + "/old.psd").constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0640);  // the old file's mode kept
        written = PsdFile::write(folder + "/new.psd", layers, Existing::Keep);
        QVERIFY2(written, qPrintable(written.why()));
        QCOMPARE(files::read(folder + "/new.psd"), bytes);
        QCOMPARE(entries(folder), (QStringList{"new.psd", "old.psd"}));
    }

    // A 4096 × 4096 save of three layers, in a child run of this program: the memory it takes on top of
    // the layers' own pictures stays below one more layer's worth.
    void aLargeSaveStreams() {
        QProcess child;
        // Under AddressSanitizer freed memory waits in a quarantine, which would count as the save's.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":quarantine_size_mb=0");
        child.setProcessEnvironment(env);
        child.start(g_self, {"--large-save", m_dir.path() + "/streamed.psd"});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        QVERIFY2(child.waitForFinished(300000), qPrintable(child.errorString()));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        const QList<QByteArray> said = child.readAllStandardOutput().trimmed().split(' ');
        QVERIFY2(child.exitCode() == 0 && said.size() == 2, child.readAllStandardError().constData());
        const qint64 layerBytes = 4096LL * 4096 * 4;
        const qint64 grown = said[1].toLongLong() * 1024;
        qInfo("the save's peak memory past the layers: %lld KiB (a layer is %lld KiB; the file %s bytes)",
              grown / 1024, layerBytes / 1024, said[0].constData());
        QVERIFY2(grown < layerBytes, "the save holds more than one more layer's worth of pixels");
    }
};

namespace {

long long statusKiB(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(int(std::strlen(field))).trimmed().split(' ')[0].toLongLong();
    return -1;
}

// The child of aLargeSaveStreams: makes the layers, then saves them and prints the file's size and
// how far the peak resident memory rose above what it was with the layers made.
int largeSave(const QString& path) {
    const std::vector<Layer> layers = {{"Texture", noise(4096, 4096, QImage::Format_ARGB32, 8)},
                                       {"Outline", filled(4096, 4096, qRgba(255, 0, 255, 0))},
                                       {"Paint", noise(4096, 4096, QImage::Format_ARGB32, 9, false)}};
    QFile clear("/proc/self/clear_refs");  // "5" sets the peak back to what is resident now
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return 2;
    clear.close();
    const long long resident = statusKiB("VmRSS:");
    if (const Result<void> written = PsdFile::write(path, layers); !written) {
        std::fprintf(stderr, "%s\n", qPrintable(written.why()));
        return 1;
    }
    std::printf("%lld %lld\n", (long long)QFileInfo(path).size(), statusKiB("VmHWM:") - resident);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A mount namespace of the test's own, made while it has one thread, so that its tmpfs mounts are
    // seen by nobody else and go with it. Mounts made under a shared mount would still reach the
    // machine's own namespace: "/" is made private, or in a chroot, whose root is no mount point,
    // /dev/shm.
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self);
    g_self = QString::fromLocal8Bit(self, n > 0 ? qsizetype(n) : 0);
    if (::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0) {
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
            g_mountBase = QDir::tempPath();
        else if (::mount(nullptr, "/dev/shm", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
            g_mountBase = QStringLiteral("/dev/shm");
    }
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--large-save") == 0) return largeSave(QString::fromLocal8Bit(argv[2]));
    PsdFileTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_psdfile.moc"
