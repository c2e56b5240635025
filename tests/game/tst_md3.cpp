// The MD3 reader held against Python's struct (md3_tool.py reads the same files from the layout
// alone): a small model the tool writes and OpenArena's own railgun read as the game has them, and a
// table of what the game refuses, each with the sentence that says why, and the counts in those sentences
// in the forms the player's language gives their numbers.
#include "game/md3.h"

#include "fixtures/language.h"
#include "fixtures/openarena.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

const QString kTool = QStringLiteral(SVRAIL_SOURCE_DIR "/tests/game/md3_tool.py");

QByteArray tool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{kTool} + args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << "md3_tool.py" << args << "failed:" << p.readAllStandardError();
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The model md3_tool.py writes as `kind`.
QByteArray written(const QString& kind, const QTemporaryDir& dir) {
    const QString path = dir.filePath(kind + QStringLiteral(".md3"));
    tool({QStringLiteral("write"), kind, path});
    return readFile(path);
}

// Where `ours` differs from the floats Python read; empty when nowhere (within `tolerance`).
QString differs(const char* what, const std::vector<float>& ours, const QJsonArray& theirs, double tolerance) {
    if (ours.size() != size_t(theirs.size()))
        return QStringLiteral("%1: %2 values, Python read %3").arg(what).arg(ours.size()).arg(theirs.size());
    for (qsizetype i = 0; i < theirs.size(); ++i)
        if (std::fabs(double(ours[size_t(i)]) - theirs[i].toDouble()) > tolerance)
            return QStringLiteral("%1[%2]: %3, Python read %4")
                .arg(what)
                .arg(i)
                .arg(ours[size_t(i)])
                .arg(theirs[i].toDouble());
    return QString();
}

// Where `model` differs from what md3_tool.py reads in `path`; empty when it doesn't.
QString comparedWithPython(const Md3::Model& model, const QString& path) {
    const QJsonObject theirs = QJsonDocument::fromJson(tool({QStringLiteral("read"), path})).object();
    if (theirs.isEmpty()) return QStringLiteral("Python could not read the model");
    if (QString::fromStdString(model.name) != theirs[QStringLiteral("name")].toString())
        return QStringLiteral("the name");
    if (model.frames != theirs[QStringLiteral("frames")].toInt()) return QStringLiteral("the frame count");
    const QJsonArray surfaces = theirs[QStringLiteral("surfaces")].toArray();
    if (model.surfaces.size() != size_t(surfaces.size()))
        return QStringLiteral("%1 surfaces, Python read %2").arg(model.surfaces.size()).arg(surfaces.size());
    for (qsizetype s = 0; s < surfaces.size(); ++s) {
        const Md3::Surface& ours = model.surfaces[size_t(s)];
        const QJsonObject surface = surfaces[s].toObject();
        const QString where = QStringLiteral("surface %1: ").arg(s + 1);
        if (QString::fromStdString(ours.name) != surface[QStringLiteral("name")].toString())
            return where + QStringLiteral("the name");
        QStringList shaders;
        for (const std::string& shader : ours.shaders) shaders << QString::fromStdString(shader);
        if (QJsonArray::fromStringList(shaders) != surface[QStringLiteral("shaders")].toArray())
            return where + QStringLiteral("the shaders");
        const QJsonArray indices = surface[QStringLiteral("indices")].toArray();
        if (ours.indices.size() != size_t(indices.size())) return where + QStringLiteral("the index count");
        for (qsizetype i = 0; i < indices.size(); ++i)
            if (ours.indices[size_t(i)] != uint32_t(indices[i].toInt()))
                return where + QStringLiteral("index %1").arg(i);
        // Positions and texture coordinates are the file's own values; normals go through sines in
        // float on one side and double on the other.
        for (const QString& why :
             {differs("positions", ours.positions, surface[QStringLiteral("positions")].toArray(), 0),
              differs("texCoords", ours.texCoords, surface[QStringLiteral("texCoords")].toArray(), 0),
              differs("normals", ours.normals, surface[QStringLiteral("normals")].toArray(), 1e-6)})
            if (!why.isEmpty()) return where + why;
    }
    return QString();
}

}  // namespace

class TestMd3 : public QObject {
    Q_OBJECT

private slots:
    void aModelIsReadAsPythonReadsItsLayout();
    void refusals_data();
    void refusals();
    void aCountTakesTheFormItsNumberNeedsInThePlayersLanguage_data();
    void aCountTakesTheFormItsNumberNeedsInThePlayersLanguage();
    void theRailgunOfOpenArenaIsReadAsPythonReadsIt();

private:
    QTemporaryDir m_dir;
};

void TestMd3::aModelIsReadAsPythonReadsItsLayout() {
    const QByteArray bytes = written(QStringLiteral("small"), m_dir);
    QVERIFY(!bytes.isEmpty());
    const Result<Md3::Model> read = Md3::read(bytes.constData(), size_t(bytes.size()));
    QVERIFY2(read, qPrintable(read.why()));
    const Md3::Model& model = *read;
    QCOMPARE(comparedWithPython(model, m_dir.filePath(QStringLiteral("small.md3"))), QString());

    // What the view and the paint template take from it, stated outright: the first of two frames (the
    // second is moved one unit along x), the shader the engine draws first, unit normals.
    QCOMPARE(model.frames, 2);
    QCOMPARE(model.surfaces.size(), size_t(2));
    const Md3::Surface& gun = model.surfaces[0];
    QCOMPARE(gun.shaders.front(), std::string("models/weapons2/railgun/railgun1"));
    QCOMPARE(gun.vertexCount(), size_t(4));
    QCOMPARE(gun.triangleCount(), size_t(2));
    QCOMPARE(gun.positions[0], -8.0f);
    for (size_t v = 0; v < gun.vertexCount(); ++v) {
        const float* n = &gun.normals[3 * v];
        QVERIFY2(std::fabs(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) - 1.0f) < 0.004f,
                 qPrintable(QString::number(v)));
    }
    // Latitude 0, longitude 0 points up z; latitude 64 (a quarter turn), longitude 32 (45 degrees from z)
    // halfway between y and z.
    auto near = [](float a, float b) { return std::fabs(a - b) < 0.005f; };
    QVERIFY(near(gun.normals[0], 0) && near(gun.normals[1], 0) && near(gun.normals[2], 1));
    QVERIFY(near(gun.normals[3], 0) && near(gun.normals[4], 0.7071f) && near(gun.normals[5], 0.7071f));
}

void TestMd3::refusals_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    // Byte positions in the small model: header 108, two frames of 56 from 108, two tags of 112 from
    // 220, surface 1 at 444 (its triangles at 552, shaders at 576), surface 2 at 740 (its vertices at
    // 1020), the end at 1068.
    const struct {
        const char* row;
        const char* kind;
        const char* why;
    } rows[] = {
        {"a file of another kind is named by how it begins", "riff",
         "the file is no MD3 model (it begins with \"RIFF\")"},
        {"a beginning that is no text is given in hex", "binary",
         "the file is no MD3 model (it begins with the bytes 00 01 FE FF)"},
        {"an empty file", "empty", "the file is no MD3 model (it begins with nothing: the file is empty)"},
        {"another version", "version14", "the model is version 14, not 15"},
        {"a file cut inside its header", "header-cut",
         "the model is cut short: its header needs 108 bytes, the file has 50"},
        {"a file cut short of the end its header names", "cut",
         "the model is cut short: its header says it ends at byte 1068, the file has 1058"},
        {"a model cut in its frames", "cut-in-frames",
         "the model is cut short: its frames at byte 108 end past the model's 128 bytes"},
        {"a model cut in its tags", "cut-in-tags",
         "the model is cut short: its tags at byte 220 end past the model's 230 bytes"},
        {"a model cut in a surface's header", "cut-in-surface-header",
         "the model is cut short: the header of surface 1 at byte 444 ends past the model's 504 bytes"},
        {"a model cut in a surface's shaders", "cut-in-shaders",
         "the model is cut short: the shaders of surface 1 \"gun\" at byte 576 end past the model's 606 bytes"},
        {"a model cut in the last surface's vertices", "cut-in-vertices",
         "the model is cut short: the vertices of surface 2 \"barrel\" at byte 1020 end past the model's 1064 bytes"},
        {"an end inside the header", "end-before-header",
         "the model's header says it ends at byte 40, inside the header itself"},
        {"no frames", "no-frames", "the model has no frames"},
        {"frames past the game's limit", "frames-1025", "the model has 1025 frames, more than the game's 1024"},
        {"a negative count", "negative-tags", "the model has a negative count of tags (-1)"},
        {"surfaces past the game's limit", "surfaces-33", "the model has 33 surfaces, more than the game's 32"},
        {"vertices past the game's limit", "vertices-4097",
         "surface 1 \"gun\" has 4097 vertices, more than the game's 4096"},
        {"a negative vertex count", "negative-vertices", "surface 1 \"gun\" has a negative count of vertices (-3)"},
        {"triangles past the game's limit", "triangles-8193",
         "surface 2 \"barrel\" has 8193 triangles, more than the game's 8192"},
        {"shaders past the game's limit", "shaders-257",
         "surface 2 \"barrel\" has 257 shaders, more than the game's 256"},
        {"a surface with other frames than the model", "surface-frames",
         "surface 2 \"barrel\" has 1 frame, the model 2"},
        {"an index past the surface's vertices", "index-past", "triangle 2 of surface 1 \"gun\" names vertex 4 of 4"},
        {"a negative index", "index-negative", "triangle 1 of surface 2 \"barrel\" names vertex -1 of 3"},
        {"a texture coordinate that is no number", "nan-st",
         "surface 1 \"gun\" has a texture coordinate that is no number (NaN) at vertex 2"},
        {"an infinite texture coordinate", "infinite-st",
         "surface 2 \"barrel\" has a texture coordinate that is infinite at vertex 1"},
        {"an offset before the file", "triangles-before-file",
         "the triangles of surface 1 \"gun\" lie before the file's first byte, at byte -4"},
        {"an offset past the end", "vertices-past-end",
         "the model is cut short: the vertices of surface 2 \"barrel\" at byte 4740 end past the model's 1068 bytes"},
    };
    for (const auto& r : rows) QTest::newRow(r.row) << QString::fromLatin1(r.kind) << QString::fromUtf8(r.why);
}

void TestMd3::refusals() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    const QByteArray bytes = written(kind, m_dir);
    QVERIFY(!bytes.isEmpty() || kind == QLatin1String("empty"));
    const Result<Md3::Model> read = Md3::read(bytes.constData(), size_t(bytes.size()));
    QVERIFY(!read);
    QCOMPARE(read.why(), why);
}

void TestMd3::aCountTakesTheFormItsNumberNeedsInThePlayersLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("counted");
    // Russian and Ukrainian words for a count take three forms (1, 21; 2-4, 22-24; 5-20, 25-...), Polish three
    // with 12-14 among the many, Japanese one.
    QTest::newRow("Russian: 1025 frames take the form of five") << "ru" << "frames-1025" << "у модели 1025 кадров";
    QTest::newRow("Russian: 33 surfaces take the form of three") << "ru" << "surfaces-33" << "у модели 33 поверхности";
    QTest::newRow("Polish: 8193 triangles take the form of three") << "pl" << "triangles-8193"
                                                                 << "ma 8193 trójkąty";
    QTest::newRow("Ukrainian: the bytes the model has, counted") << "uk" << "cut-in-shaders" << "(606 байтів)";
    QTest::newRow("Russian: a surface of one frame has a sentence of its own") << "ru" << "surface-frames"
                                                                              << "1 кадр, а у модели 2";
    QTest::newRow("Japanese: one form for every count") << "ja" << "vertices-4097" << "頂点数は 4097 で";
}

void TestMd3::aCountTakesTheFormItsNumberNeedsInThePlayersLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, kind);
    QFETCH(QString, counted);
    const InLanguage installed(language);
    QVERIFY2(installed, qPrintable(language));
    const QByteArray bytes = written(kind, m_dir);
    const Result<Md3::Model> read = Md3::read(bytes.constData(), size_t(bytes.size()));
    QVERIFY(!read);
    QVERIFY2(read.why().contains(counted), qPrintable(read.why()));
}

void TestMd3::theRailgunOfOpenArenaIsReadAsPythonReadsIt() {
    SVRAIL_OPENARENA_PAK0(pak);
    QTemporaryDir dir;
    const QString name = QStringLiteral("models/weapons2/railgun/railgun.md3");
    QCOMPARE(openarena::extract(pak, {name}, dir.path()), QStringList{name});
    const QByteArray bytes = readFile(dir.filePath(name));
    const Result<Md3::Model> read = Md3::read(bytes.constData(), size_t(bytes.size()));
    QVERIFY2(read, qPrintable(read.why()));
    const Md3::Model& model = *read;
    QCOMPARE(comparedWithPython(model, dir.filePath(name)), QString());
    QCOMPARE(model.surfaces.size(), size_t(3));
    const Md3::Surface& gun = model.surfaces[0];
    QCOMPARE(gun.name, std::string("gun"));
    QCOMPARE(gun.vertexCount(), size_t(280));
    QCOMPARE(gun.triangleCount(), size_t(398));
    QCOMPARE(gun.shaders, std::vector<std::string>{"models/weapons2/railgun/skin"});
    QCOMPARE(model.surfaces[1].name, std::string("energy.001"));
    QCOMPARE(model.surfaces[2].shaders, std::vector<std::string>{"models/weapons2/railgun/glass"});
}

QTEST_GUILESS_MAIN(TestMd3)
#include "tst_md3.moc"
