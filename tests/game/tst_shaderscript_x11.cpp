// The shader lookup held against the game's own client: ioquake3 (its OpenGL 1 renderer, on Mesa's
// llvmpipe in the harness's X server), started on paks the test builds in a stand-alone game folder
// with a stand-in interface module (q3ui.c), lists the images it loaded (+imagelist). The two shaders
// the client registers by itself at start, "console" and "white", are defined in those paks in the
// ways that decide which definition wins; the images the lookup names for them are the ones the
// client loaded, and both are the ones the table states. And the sizes and formats it uploaded them
// at, and the overbright bits and picmip of a windowed run, are the ones TextureUpload gives.
#include "game/gameimage.h"
#include "game/gamename.h"
#include "game/shaderscript.h"
#include "game/textureupload.h"

#include "fixtures/xharness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

const QString kClient = QStringLiteral("/usr/lib/ioquake3/ioquake3");
const QString kInterface = QStringLiteral(SVRAIL_TEST_BIN_DIR "/q3ui/uix86_64.so");
const QString kBase = QStringLiteral("sbase"), kMod = QStringLiteral("Stormvault");
// The shaders the client registers at start (CL_InitRenderer), before any game code runs.
const QStringList kShaders{QStringLiteral("console"), QStringLiteral("white")};
// The images the test's own texture pak holds: every one the rows name, and console.tga, which the
// client draws for "console" where no script defines it.
const QStringList kImages{"textures/a.tga",     "textures/b.tga",      "textures/y.tga",    "textures/z.tga",
                          "textures/mod.tga",   "textures/base.tga",   "textures/good.tga", "textures/bad.tga",
                          "textures/first.tga", "textures/second.tga", "console.tga"};

struct Entry {
    QString name;
    QByteArray bytes;
};
struct Pak {
    QString folder;  // kMod or kBase
    QString name;
    QList<Entry> entries;  // in the central directory's order
};
using Paks = QList<Pak>;

QByteArray shader(const char* name, const char* map) {
    return QByteArray(name) + "\n{\n\t{\n\t\tmap " + map + "\n\t}\n}\n";
}

// Writes a pak with Python's zipfile, its entries in the order given.
bool writePak(const QString& path, const QList<Entry>& entries) {
    QJsonArray list;
    for (const Entry& e : entries) list.append(QJsonArray{e.name, QString::fromLatin1(e.bytes.toBase64())});
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import base64, json, sys, zipfile\n"
                                 "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                 "    for name, data in json.load(sys.stdin):\n"
                                 "        z.writestr(name, base64.b64decode(data))\n"),
                  path});
    python.write(QJsonDocument(list).toJson());
    python.closeWriteChannel();
    return python.waitForFinished(30000) && python.exitCode() == 0;
}

// An uncompressed TGA, bottom-up, of 24 or 32 bits, a gradient; with 32, the pixel at (1, 0) has
// alpha 128, the others 255.
QByteArray tga(int width, int height, int bits) {
    QByteArray out(18, '\0');
    out[2] = 2;
    out[12] = char(width & 0xff);
    out[13] = char(width >> 8);
    out[14] = char(height & 0xff);
    out[15] = char(height >> 8);
    out[16] = char(bits);
    out[17] = char(bits == 32 ? 8 : 0);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            out += char(x * 7);       // blue
            out += char(y * 11);      // green
            out += char(x * y + 40);  // red
            if (bits == 32) out += char(x == 1 && y == 0 ? 128 : 255);
        }
    return out;
}

// A TGA of 2 x 2 pixels, 24 bits: the engine's loader takes it.
QByteArray smallTga() {
    QByteArray tga(18, '\0');
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 2;
    tga[16] = 24;
    return tga + QByteArray(12, '\x80');
}

// The scripts as FS_ListFiles("scripts", ".shader") lists them: the search path from its top (the mod's
// paks, the one whose name sorts last first, then the base game's), each pak's entries in its central
// directory's order, in scripts/ or one folder below it, each name once, with the bytes of its first
// place.
std::vector<ShaderScript::File> listing(const Paks& paks) {
    Paks ordered;
    for (const QString& folder : {kMod, kBase}) {
        Paks in;
        for (const Pak& p : paks)
            if (p.folder == folder) in << p;
        std::sort(in.begin(), in.end(), [](const Pak& a, const Pak& b) {
            return GameName::sortsBefore(b.name.toStdString(), a.name.toStdString());
        });
        ordered << in;
    }
    std::vector<ShaderScript::File> files;
    QSet<QString> seen;
    for (const Pak& p : ordered)
        for (const Entry& e : p.entries)
            if (e.name.startsWith(QLatin1String("scripts/")) && e.name.endsWith(QLatin1String(".shader")) &&
                e.name.count(QLatin1Char('/')) <= 2 && !seen.contains(e.name.toLower())) {
                seen.insert(e.name.toLower());
                files.push_back({e.name.toStdString(), e.bytes.toStdString()});
            }
    return files;
}

// The images the engine loads for `shaders` by the lookup's account: a definition's images; none for one
// it can't parse; where no script defines a shader, the image of its name, when one is there.
QStringList predicted(const ShaderScript::Library& library) {
    QSet<QString> out;
    for (const QString& name : kShaders) {
        const ShaderScript::Definition* d = library.find(name.toStdString());
        if (!d) {
            for (const QString& candidate : GameImage::candidates(name))
                if (kImages.contains(candidate)) out.insert(name);
        } else if (d->problem.empty()) {
            for (const std::string& image : d->images) out.insert(QString::fromStdString(image));
        }
    }
    QStringList sorted(out.begin(), out.end());
    sorted.sort();
    return sorted;
}

// Runs the client in a stand-alone game folder holding `paks` and a pak of `textures`, in a window
// of 320 x 240, until it has listed its images (+imagelist); what it printed in `said`. False when it
// did not get that far.
bool runClient(xtest::XServer* x, const Paks& paks, const QList<Entry>& textures, QString* said) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base"));
    if (!QDir().mkpath(base + "/" + kBase) || !QDir().mkpath(base + "/" + kMod) || !QDir().mkpath(dir.filePath("home")))
        return false;
    QFile cfg(base + "/" + kBase + "/default.cfg");
    if (!cfg.open(QIODevice::WriteOnly) || cfg.write("// stand-alone\n") <= 0) return false;
    cfg.close();
    if (!QFile::copy(kInterface, base + "/" + kBase + "/uix86_64.so")) return false;
    if (!writePak(base + "/" + kBase + "/textures.pk3", textures)) return false;
    for (const Pak& p : paks)
        if (!writePak(base + "/" + p.folder + "/" + p.name, p.entries)) return false;
    const xtest::RunResult run =
        x->run(kClient, {"+set", "fs_basepath",    base,  "+set",       "fs_homepath",   dir.filePath("home"),
                         "+set", "com_basegame",   kBase, "+set",       "fs_game",       kMod,
                         "+set", "vm_ui",          "0",   "+set",       "cl_renderer",   "opengl1",
                         "+set", "r_mode",         "-1",  "+set",       "r_customwidth", "320",
                         "+set", "r_customheight", "240", "+set",       "r_fullscreen",  "0",
                         "+set", "s_initsound",    "0",   "+set",       "in_nograb",     "1",
                         "+set", "net_enabled",    "0",   "+imagelist", "+quit"},
               60000);
    *said = QString::fromLocal8Bit(run.out + run.err);
    return said->contains(QLatin1String("total images"));
}

}  // namespace

Q_DECLARE_METATYPE(Paks)

class TestShaderScriptX11 : public QObject {
    Q_OBJECT

public:
    explicit TestShaderScriptX11(xtest::XServer* x) : m_x(x) {}

private slots:
    void initTestCase();
    void theClientLoadsTheImagesTheLookupNames_data();
    void theClientLoadsTheImagesTheLookupNames();
    void theClientUploadsTexturesAsTextureUploadSays();

private:
    xtest::XServer* m_x;
};

void TestShaderScriptX11::initTestCase() {
    QVERIFY2(m_x->ok(), qPrintable(m_x->error()));
    if (!QFileInfo(kClient).isExecutable()) QSKIP("the game's client (Debian's ioquake3) is not installed");
    QVERIFY(QFileInfo::exists(kInterface));
}

void TestShaderScriptX11::theClientLoadsTheImagesTheLookupNames_data() {
    QTest::addColumn<Paks>("paks");
    QTest::addColumn<QStringList>("images");  // sorted

    QTest::newRow("of two paks, the one searched last (its name sorting first) defines the shader")
        << Paks{{kBase, "pak0.pk3", {{"scripts/a.shader", shader("console", "textures/a.tga")}}},
                {kBase, "pak1.pk3", {{"scripts/b.shader", shader("console", "textures/b.tga")}}}}
        << QStringList{"textures/a.tga"};
    QTest::newRow("in one pak, the file later in its central directory defines the shader")
        << Paks{{kBase,
                 "pak0.pk3",
                 {{"scripts/z.shader", shader("white", "textures/z.tga")},
                  {"scripts/y.shader", shader("white", "textures/y.tga")}}}}
        << QStringList{"console", "textures/y.tga"};  // no script defines "console": the image of its name
    QTest::newRow("in one file, the first definition")
        << Paks{{kBase,
                 "pak0.pk3",
                 {{"scripts/a.shader",
                   shader("console", "textures/first.tga") + shader("CONSOLE", "textures/second.tga")}}}}
        << QStringList{"textures/first.tga"};
    QTest::newRow("the base game's definition over the mod's")
        << Paks{{kMod, "pak0.pk3", {{"scripts/mod.shader", shader("console", "textures/mod.tga")}}},
                {kBase, "pak0.pk3", {{"scripts/base.shader", shader("console", "textures/base.tga")}}}}
        << QStringList{"textures/base.tga"};
    QTest::newRow("a mod's file of the base game's file name takes that file's place")
        << Paks{{kMod, "zz.pk3", {{"scripts/weapon.shader", shader("console", "textures/mod.tga")}}},
                {kBase, "pak0.pk3", {{"scripts/weapon.shader", shader("console", "textures/base.tga")}}}}
        << QStringList{"textures/mod.tga"};
    QTest::newRow("a file with a brace never closed is passed over whole")
        << Paks{{kBase, "pak1.pk3", {{"scripts/good.shader", shader("console", "textures/good.tga")}}},
                {kBase, "pak0.pk3", {{"scripts/broken.shader", shader("console", "textures/bad.tga") + "open\n{\n"}}}}
        << QStringList{"textures/good.tga"};
    QTest::newRow("a definition the engine can't parse draws no image, not another file's")
        << Paks{{kBase, "pak1.pk3", {{"scripts/good.shader", shader("console", "textures/good.tga")}}},
                {kBase,
                 "pak0.pk3",
                 {{"scripts/bad.shader", QByteArray("console\n{\n\t{\n\t\tmapp textures/bad.tga\n\t}\n}\n")}}}}
        << QStringList{};
    QTest::newRow("a comment left open hides the files joined after it: the image of the shader's name")
        << Paks{{kBase, "pak1.pk3", {{"scripts/good.shader", shader("console", "textures/good.tga")}}},
                {kBase, "pak0.pk3", {{"scripts/open.shader", shader("white", "textures/y.tga") + "/* never closed\n"}}}}
        << QStringList{"console", "textures/y.tga"};
    QTest::newRow("scripts one folder down are read, deeper ones not")
        << Paks{{kBase,
                 "pak0.pk3",
                 {{"scripts/sub/a.shader", shader("console", "textures/a.tga")},
                  {"scripts/sub/deeper/b.shader", shader("console", "textures/b.tga")}}}}
        << QStringList{"textures/a.tga"};
    QTest::newRow("every image the stages name is loaded")
        << Paks{{kBase,
                 "pak0.pk3",
                 {{"scripts/a.shader",
                   QByteArray("console\n{\n\t{\n\t\tmap textures/a.tga\n\t}\n\t{\n\t\tmap $lightmap\n\t}\n"
                              "\t{\n\t\tclampmap textures/b.tga\n\t}\n"
                              "\t{\n\t\tanimMap 2 textures/y.tga textures/z.tga\n\t}\n}\n")}}}}
        << QStringList{"textures/a.tga", "textures/b.tga", "textures/y.tga", "textures/z.tga"};
}

void TestShaderScriptX11::theClientLoadsTheImagesTheLookupNames() {
    QFETCH(Paks, paks);
    QFETCH(QStringList, images);

    // The lookup, on the files in the engine's listing order.
    QCOMPARE(predicted(ShaderScript::Library(listing(paks))), images);

    // The client, on the same paks.
    QList<Entry> textures;
    for (const QString& image : kImages) textures << Entry{image, smallTga()};
    QString said;
    QVERIFY2(runClient(m_x, paks, textures, &said), qPrintable(said.right(1500)));
    // "  37:    2x   2 RGB      16b  textures/y.tga"; the engine's own images are named "*...".
    QStringList loaded;
    static const QRegularExpression line(QStringLiteral("^\\s*\\d+:\\s+\\d+x\\s*\\d+\\s.*\\s(\\S+)$"),
                                         QRegularExpression::MultilineOption);
    for (auto m = line.globalMatch(said); m.hasNext();) {
        const QString name = m.next().captured(1);
        if (!name.startsWith(QLatin1Char('*'))) loaded << name;
    }
    loaded.sort();
    QCOMPARE(loaded, images);
}

void TestShaderScriptX11::theClientUploadsTexturesAsTextureUploadSays() {
    // Sides that are no powers of two, an alpha channel, and a shader without mipmaps (nor picmip).
    const QList<Entry> textures{{"textures/wide.tga", tga(24, 12, 24)},
                                {"textures/seethrough.tga", tga(40, 20, 32)},
                                {"textures/flat.tga", tga(12, 12, 24)}};
    const Paks paks{{kBase,
                     "pak0.pk3",
                     {{"scripts/a.shader",
                       QByteArray("console\n{\n\t{\n\t\tmap textures/wide.tga\n\t}\n\t{\n\t\tmap textures/seethrough.tga\n"
                                  "\t\tblendfunc add\n\t}\n}\nwhite\n{\n\tnomipmaps\n\t{\n\t\tmap textures/flat.tga\n\t}\n}\n")}}}};
    QString said;
    QVERIFY2(runClient(m_x, paks, textures, &said), qPrintable(said.right(1500)));

    // A window has no overbright bits (identityLight 1), and r_picmip is 1.
    QVERIFY2(said.contains(QRegularExpression(QStringLiteral("GAMMA: \\w+ w/ 0 overbright bits"))), qPrintable(said.right(3000)));
    QVERIFY2(said.contains(QLatin1String("picmip: 1")), qPrintable(said.right(3000)));
    const QRegularExpressionMatch max = QRegularExpression(QStringLiteral("GL_MAX_TEXTURE_SIZE: (\\d+)")).match(said);
    QVERIFY(max.hasMatch());
    qDebug() << QRegularExpression(QStringLiteral("GAMMA: [^\n]*")).match(said).captured(0) << max.captured(0);
    TextureUpload::Settings settings;
    settings.maxTextureSize = max.captured(1).toInt();

    // What TextureUpload makes of each picture, with the flags its stage gave it.
    const ShaderScript::Library library(listing(paks));
    QStringList predicted;
    for (const char* shader : {"console", "white"})
        for (const ShaderScript::Stage& stage : library.find(shader)->stages) {
            const ShaderScript::Image& image = stage.frames.front();
            const auto entry = std::find_if(textures.begin(), textures.end(),
                                            [&](const Entry& e) { return e.name.toStdString() == image.name; });
            const Result<QImage> read = GameImage::decode(entry->bytes, entry->name);
            QVERIFY2(read, qPrintable(read.why()));
            const QImage decoded = read->convertToFormat(QImage::Format_RGBA8888);
            TextureUpload::Picture picture;
            picture.width = decoded.width();
            picture.height = decoded.height();
            for (int y = 0; y < decoded.height(); ++y)
                picture.rgba.insert(picture.rgba.end(), decoded.constScanLine(y), decoded.constScanLine(y) + decoded.width() * 4);
            const TextureUpload::Upload up = TextureUpload::upload(picture, image, settings);
            QVERIFY(up.error.empty());
            predicted << QStringLiteral("%1x%2 %3 %4")
                             .arg(up.levels[0].width)
                             .arg(up.levels[0].height)
                             .arg(up.alpha ? "RGBA" : "RGB", entry->name);
        }
    predicted.sort();
    QCOMPARE(predicted, (QStringList{"16x8 RGBA textures/seethrough.tga", "8x4 RGB textures/wide.tga",
                                     "8x8 RGB textures/flat.tga"}));

    // "  37:    8x   4 RGB      96b  textures/wide.tga"
    QStringList uploaded;
    static const QRegularExpression line(QStringLiteral("^\\s*\\d+:\\s+(\\d+)x\\s*(\\d+)\\s+(\\S+)\\s.*\\s(textures/\\S+)$"),
                                         QRegularExpression::MultilineOption);
    for (auto m = line.globalMatch(said); m.hasNext();) {
        const QRegularExpressionMatch match = m.next();
        uploaded << QStringLiteral("%1x%2 %3 %4").arg(match.captured(1), match.captured(2), match.captured(3), match.captured(4));
    }
    uploaded.sort();
    QCOMPARE(uploaded, predicted);
}

XTEST_MAIN(TestShaderScriptX11)
#include "tst_shaderscript_x11.moc"
