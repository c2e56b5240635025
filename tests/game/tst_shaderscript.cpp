// The shader-script reader: what one file's definitions draw, in a table of texts written the ways the
// engine's parser takes and refuses them; which of several files' definitions the lookup gives, as
// ScanAndLoadShaderFiles and FindShaderInShaderText decide; texts of hostile bytes read to an end; and
// OpenArena's own scripts, held against a second, plain reading in Python (shader_tool.py).
#include "game/shaderscript.h"

#include "fixtures/openarena.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A definition as the table states it: "name => map", or "name !! problem".
QString shown(const ShaderScript::Definition& d) {
    // Latin-1: a name's bytes, whatever they are, each shown as one character.
    return QString::fromLatin1(d.name) + (d.problem.empty() ? QStringLiteral(" => ") + QString::fromLatin1(d.map)
                                                            : QStringLiteral(" !! ") + QString::fromLatin1(d.problem));
}

QStringList shownAll(const std::vector<ShaderScript::Definition>& definitions) {
    QStringList out;
    for (const ShaderScript::Definition& d : definitions) out << shown(d);
    return out;
}

std::string bytes(const QByteArray& text) { return std::string(text.constData(), size_t(text.size())); }

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// ---- Stages and settings -------------------------------------------------------------------------

namespace {

using namespace ShaderScript;

const char* name(RgbGen g) {
    static const char* names[] = {"identityLighting", "identity",       "entity", "oneMinusEntity",  "exactVertex",
                                  "vertex",           "oneMinusVertex", "wave",   "lightingDiffuse", "const"};
    return names[int(g)];
}
const char* name(AlphaGen g) {
    static const char* names[] = {"identity",       "skip",             "entity", "oneMinusEntity", "vertex",
                                  "oneMinusVertex", "lightingSpecular", "wave",   "portal",         "const"};
    return names[int(g)];
}
const char* name(WaveFunc f) {
    static const char* names[] = {"none", "sin", "square", "triangle", "sawtooth", "inversesawtooth", "noise"};
    return names[int(f)];
}
QString number(float f) { return QString::number(double(f), 'g', 6); }
QString wave(const Wave& w) {
    return QStringLiteral("%1(%2 %3 %4 %5)")
        .arg(name(w.func), number(w.base), number(w.amplitude), number(w.phase), number(w.frequency));
}

// A stage as the rows state it: what differs from `{ map a.tga }`, in a fixed order.
QString described(const Stage& s) {
    QStringList out;
    const Stage plain;
    QStringList frames;
    for (const Image& i : s.frames) {
        static const char* kinds[] = {"none", "file", "white", "video"};
        QString f = QString::fromLatin1(kinds[int(i.kind)]);
        if (!i.name.empty()) f += QLatin1Char(' ') + QString::fromStdString(i.name);
        if (i.clamp) f += QStringLiteral(" clamp");
        if (i.kind == Image::Kind::File && !i.mipmap) f += QStringLiteral(" nomip");
        if (i.kind == Image::Kind::File && !i.picmip) f += QStringLiteral(" nopicmip");
        frames << f;
    }
    if (frames != QStringList{"file a.tga"}) out << QStringLiteral("frames [%1]").arg(frames.join(QStringLiteral(", ")));
    if (s.animationSpeed != 0) out << QStringLiteral("every %1").arg(number(s.animationSpeed));
    if (s.lightmap) out << QStringLiteral("lightmap");
    if (s.detail) out << QStringLiteral("detail");
    if (s.blends()) out << QStringLiteral("blend %1 %2").arg(glName(s.src), glName(s.dst));
    if (s.alphaFunc != plain.alphaFunc) out << QStringLiteral("alphaFunc %1").arg(int(s.alphaFunc));
    if (s.depthFunc == DepthFunc::Equal) out << QStringLiteral("depthFunc equal");
    if (s.depthWrite != plain.depthWrite || s.depthWriteExplicit)
        out << QStringLiteral("depthWrite %1%2").arg(s.depthWrite).arg(s.depthWriteExplicit ? " explicit" : "");
    if (s.rgbGen != plain.rgbGen) out << QStringLiteral("rgbGen %1").arg(name(s.rgbGen));
    if (s.rgbGen == RgbGen::Wave) out << QStringLiteral("rgbWave %1").arg(wave(s.rgbWave));
    if (s.alphaGen != plain.alphaGen) out << QStringLiteral("alphaGen %1").arg(name(s.alphaGen));
    if (s.alphaGen == AlphaGen::Wave) out << QStringLiteral("alphaWave %1").arg(wave(s.alphaWave));
    if (s.rgbGen == RgbGen::Const || s.alphaGen == AlphaGen::Const)
        out << QStringLiteral("constant %1 %2 %3 %4").arg(s.constant[0]).arg(s.constant[1]).arg(s.constant[2]).arg(s.constant[3]);
    static const char* tcGens[] = {"texture", "lightmap", "environment", "vector"};
    if (s.tcGen != plain.tcGen) out << QStringLiteral("tcGen %1").arg(tcGens[int(s.tcGen)]);
    if (s.tcGen == TcGen::Vector) {
        QStringList v;
        for (const auto& row : s.tcGenVectors) v << QStringLiteral("(%1 %2 %3)").arg(number(row[0]), number(row[1]), number(row[2]));
        out << v.join(QLatin1Char(' '));
    }
    for (const TexMod& m : s.texMods) {
        switch (m.kind) {
            case TexMod::Kind::None: out << QStringLiteral("tcMod none"); break;
            case TexMod::Kind::Scroll: out << QStringLiteral("tcMod scroll %1 %2").arg(number(m.scroll[0]), number(m.scroll[1])); break;
            case TexMod::Kind::Scale: out << QStringLiteral("tcMod scale %1 %2").arg(number(m.scale[0]), number(m.scale[1])); break;
            case TexMod::Kind::Rotate: out << QStringLiteral("tcMod rotate %1").arg(number(m.rotateSpeed)); break;
            case TexMod::Kind::Stretch: out << QStringLiteral("tcMod stretch %1").arg(wave(m.wave)); break;
            case TexMod::Kind::Turbulent:
                out << QStringLiteral("tcMod turb %1 %2 %3").arg(number(m.wave.amplitude), number(m.wave.phase), number(m.wave.frequency));
                break;
            case TexMod::Kind::Transform:
                out << QStringLiteral("tcMod transform %1 %2 %3 %4 %5 %6")
                           .arg(number(m.matrix[0][0]), number(m.matrix[0][1]), number(m.matrix[1][0]), number(m.matrix[1][1]),
                                number(m.translate[0]), number(m.translate[1]));
                break;
            case TexMod::Kind::EntityTranslate: out << QStringLiteral("tcMod entityTranslate"); break;
        }
    }
    return out.join(QStringLiteral("; "));
}

// A definition's settings as the rows state them: what differs from a plain one-stage definition.
QString settings(const Definition& d) {
    QStringList out;
    const Definition plain;
    if (d.cull != plain.cull) out << QStringLiteral("cull %1").arg(d.cull == Cull::Back ? "back" : "twoSided");
    if (d.sort != plain.sort) out << QStringLiteral("sort %1").arg(number(d.sort));
    if (d.noMipMaps) out << QStringLiteral("nomipmaps");
    if (d.noPicMip) out << QStringLiteral("nopicmip");
    if (d.polygonOffset) out << QStringLiteral("polygonOffset");
    if (d.entityMergable) out << QStringLiteral("entityMergable");
    for (const Deform& f : d.deforms) {
        static const char* kinds[] = {"none", "wave", "normal", "bulge", "move", "projectionShadow", "autosprite", "autosprite2", "text"};
        QString s = QStringLiteral("deform %1").arg(kinds[int(f.kind)]);
        if (f.kind == Deform::Kind::Wave) s += QStringLiteral(" spread %1 %2").arg(number(f.spread), wave(f.wave));
        if (f.kind == Deform::Kind::Move)
            s += QStringLiteral(" (%1 %2 %3) %4").arg(number(f.move[0]), number(f.move[1]), number(f.move[2]), wave(f.wave));
        if (f.kind == Deform::Kind::Normals) s += QStringLiteral(" %1 %2").arg(number(f.wave.amplitude), number(f.wave.frequency));
        if (f.kind == Deform::Kind::Bulge)
            s += QStringLiteral(" %1 %2 %3").arg(number(f.bulgeWidth), number(f.bulgeHeight), number(f.bulgeSpeed));
        if (f.kind == Deform::Kind::Text) s += QString::number(f.text);
        out << s;
    }
    for (const std::string& p : d.surfaceParms) out << QStringLiteral("surfaceparm %1").arg(QString::fromStdString(p));
    if (d.sky)
        out << QStringLiteral("sky %1 %2 %3").arg(QString::fromStdString(d.skyOuterBox), number(d.cloudHeight),
                                                  QString::fromStdString(d.skyInnerBox));
    if (d.fogDepthForOpaque != 0)
        out << QStringLiteral("fog (%1 %2 %3) %4").arg(number(d.fogColor[0]), number(d.fogColor[1]), number(d.fogColor[2]),
                                                      number(d.fogDepthForOpaque));
    if (d.clampTime != 0) out << QStringLiteral("clampTime %1").arg(number(d.clampTime));
    if (d.portalRange != plain.portalRange) out << QStringLiteral("portalRange %1").arg(number(d.portalRange));
    if (d.drawnStages != int(d.stages.size())) out << QStringLiteral("draws %1 of %2 stages").arg(d.drawnStages).arg(d.stages.size());
    QStringList passes;
    for (const Pass& p : d.passes) {
        QString s = QString::number(p.stage + 1);
        if (p.textures[1] >= 0)
            s = QStringLiteral("%1%2%3").arg(p.textures[0] + 1).arg(p.env == Pass::Env::Add ? "+" : "*").arg(p.textures[1] + 1);
        if (p.src != BlendFactor::None || p.dst != BlendFactor::None) s += QStringLiteral(" %1 %2").arg(glName(p.src), glName(p.dst));
        passes << s;
    }
    QStringList oneEach;
    for (int i = 0; i < d.drawnStages; ++i) oneEach << QString::number(i + 1);
    QStringList plainPasses;
    for (int i = 0; i < d.drawnStages; ++i) {
        const Stage& s = d.stages[size_t(i)];
        plainPasses << (s.blends() ? QStringLiteral("%1 %2 %3").arg(i + 1).arg(glName(s.src), glName(s.dst)) : QString::number(i + 1));
    }
    if (passes != plainPasses) out << QStringLiteral("passes [%1]").arg(passes.join(QStringLiteral(", ")));
    if (!d.dropsWhenDrawn.empty()) out << QStringLiteral("drops: %1").arg(QString::fromStdString(d.dropsWhenDrawn));
    for (const std::string& w : d.warnings) out << QStringLiteral("warns: %1").arg(QString::fromStdString(w));
    return out.join(QStringLiteral("; "));
}

Definition only(const QByteArray& text) {
    std::string error;
    const std::vector<Definition> d = parse(bytes(text), &error);
    if (d.size() == 1 && error.empty()) return d.front();
    Definition none;
    none.problem = "no single definition: " + error;
    return none;
}

}  // namespace

class TestShaderScript : public QObject {
    Q_OBJECT

private slots:
    void definitions_data();
    void definitions();
    void filesTheEngineIgnores_data();
    void filesTheEngineIgnores();
    void aQuoteOpenAtTheFilesEnd();
    void lookups_data();
    void lookups();
    void hostileTextsAreReadToAnEnd_data();
    void hostileTextsAreReadToAnEnd();
    void openArenasScriptsAreReadAsTheGameReadsThem();
    void filesJoinedOneByOneAsAllAtOnce();
    void stageKeywords_data();
    void stageKeywords();
    void shaderSettings_data();
    void shaderSettings();
    void openArena088sRailgunStages();
};

void TestShaderScript::definitions_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("the first stage's map is the shader's image")
        << QByteArray(
               "models/a\n{\n\t{\n\t\tmap models/a.tga\n\t\trgbGen lightingDiffuse\n\t}\n"
               "\t{\n\t\tmap models/b.tga\n\t\tblendfunc add\n\t}\n}\n")
        << QStringList{"models/a => models/a.tga"};
    QTest::newRow("stages drawing $lightmap or $whiteimage are passed over for the next one's map")
        << QByteArray(
               "w\n{\n{\nmap $lightmap\nrgbGen identity\n}\n{\nmap $whiteimage\n}\n{\nmap textures/c.jpg\n"
               "blendFunc GL_DST_COLOR GL_ZERO\n}\n}\n")
        << QStringList{"w => textures/c.jpg"};
    QTest::newRow("clampMap and animMap's first frame are maps")
        << QByteArray("c { { clampmap gfx/c.tga } }\nanim { { animMap 10 gfx/f1.tga gfx/f2.tga gfx/f3.tga\n} }\n")
        << QStringList{"c => gfx/c.tga", "anim => gfx/f1.tga"};
    QTest::newRow("animMap takes the rest of its line, braces too")
        << QByteArray("anim { { animMap 10 gfx/f1.tga } }\n") << QStringList{"anim !! stage 1 has no closing '}'"};
    QTest::newRow("a stage that draws nothing or a video is passed over")
        << QByteArray("v\n{\n{\nrgbGen identity\n}\n{\nvideoMap intro.roq\n}\n{\nmap d.tga\n}\n}\n")
        << QStringList{"v => d.tga"};
    QTest::newRow("the last map keyword of a stage is the one it draws")
        << QByteArray("twice { { map first.tga\nmap second.tga } }\n") << QStringList{"twice => second.tga"};
    QTest::newRow("a shader whose stages draw no image file gives nothing")
        << QByteArray("lit { { map $lightmap } }\n") << QStringList{"lit => "};
    QTest::newRow("comments, quoted tokens and keywords in any case")
        << QByteArray(
               "// a comment { with braces\n\"Models/Q\" /* a block\ncomment } */ {\n\t{\n"
               "\t\tMAP \"textures/with space.tga\" // trailing\n\t\tRGBGEN identity\n\t}\n}\n")
        << QStringList{"Models/Q => textures/with space.tga"};
    QTest::newRow("the engine's other keywords are taken with their parameters")
        << QByteArray(
               "k\n{\n\tqer_editorimage textures/k_ed.tga\n\tq3map_lightimage textures/k_l.tga\n\tsurfaceparm nomarks\n"
               "\tcull none\n\tsort additive\n\tnopicmip\n\tdeformVertexes wave 100 sin 0 1 0 1\n\tentityMergable\n"
               "\t{\n\t\tmap textures/k.tga\n\t\trgbGen wave sin 0.5 0.5 0 1\n\t\talphaGen const 0.5\n"
               "\t\ttcMod scroll 1 0\n\t\ttcMod scale 2 2\n\t\ttcGen environment\n\t\talphaFunc GE128\n"
               "\t\tdepthFunc equal\n\t\tdepthWrite\n\t\tblendFunc GL_ONE GL_ONE\n\t\tdetail\n\t}\n}\n")
        << QStringList{"k => textures/k.tga"};
    QTest::newRow("an unknown keyword breaks its own definition only")
        << QByteArray("bad { { mapp textures/x.tga } }\nworse { dance }\ngood { { map textures/g.tga } }\n")
        << QStringList{"bad !! stage 1: unknown keyword \"mapp\"", "worse !! unknown keyword \"dance\"",
                       "good => textures/g.tga"};
    QTest::newRow("a map's image must stand on the keyword's line")
        << QByteArray("m { {\nmap\ntextures/x.tga\n} }\n")
        << QStringList{"m !! stage 1: 'map' names no image on its line"};
    QTest::newRow("a definition without a stage is dropped, unless it is a sky or a fog")
        << QByteArray(
               "caulk { surfaceparm nodraw }\nsky { skyparms env/sky 512 - }\n"
               "fog { surfaceparm fog\nfogparms ( 0.5 0.5 0.5 ) 128\n}\n")
        << QStringList{"caulk !! the definition has no stage", "sky => ", "fog => "};
    QTest::newRow("no more than eight stages")
        << QByteArray("s9 {") + QByteArray(" { map a.tga }").repeated(9) + QByteArray(" }\n")
        << QStringList{"s9 !! the definition has more than 8 stages"};
    QTest::newRow("more than four tcMod lines in a stage stop the game")
        << QByteArray("t { { map a.tga\n") + QByteArray("tcMod scroll 1 0\n").repeated(5) + QByteArray("} }\n")
        << QStringList{"t !! stage 1 has more than 4 tcMod lines, which stops the game with an error"};
    QTest::newRow("a fourth deform leaves its parameters to be read as keywords")
        << QByteArray("d {\n") + QByteArray("deformVertexes wave 100 sin 0 1 0 1\n").repeated(4) +
               QByteArray("{ map a.tga } }\n")
        << QStringList{"d !! unknown keyword \"100\""};
    QTest::newRow("of two definitions of a name, in any case, the first counts")
        << QByteArray("Twin { { map first.tga } }\ntwin { { map second.tga } }\n") << QStringList{"Twin => first.tga"};
    QTest::newRow("a comment left open hides the rest of the file")
        << QByteArray("a { { map a.tga } }\n/* never closed\nb { { map b.tga } }\n") << QStringList{"a => a.tga"};
    QTest::newRow("an empty quoted token ends the engine's reading")
        << QByteArray("a { { map a.tga } }\n\"\" { }\nb { { map b.tga } }\n") << QStringList{"a => a.tga"};
    QTest::newRow("the text ends at its first NUL byte")
        << QByteArray("a { { map a.tga } }\n") + QByteArray(1, '\0') + QByteArray("garbage {")
        << QStringList{"a => a.tga"};
    QTest::newRow("bytes from 0x80 are blanks outside quotes")
        << QByteArray("caf\xe9 { { map x.tga } }\n\"caf\xe9\" { { map y.tga } }\n")
        << QStringList{"caf => x.tga", QString::fromLatin1("caf\xe9 => y.tga")};
    QByteArray readsOn("a { {x }\n");  // "{x" opens a stage for the parse, "}" closes it: a's parse reads on
    QStringList readingOn{"a !! the definition reads on past its own end over more than 268 tokens: taken as broken"};
    for (int i = 0; i < 300; ++i) {
        readsOn += "qer" + QByteArray::number(i) + " { }\n";
        readingOn << QStringLiteral("qer%1 !! the definition has no stage").arg(i);
    }
    QTest::newRow("a definition that reads on past its end is cut short and taken as broken") << readsOn << readingOn;
    QTest::newRow("a token keeps 1023 bytes")
        << QByteArray(2000, 'n') + QByteArray(" { { map ") + QByteArray(1500, 'm') + QByteArray(" } }\n")
        << QStringList{QString(1023, QLatin1Char('n')) + QStringLiteral(" => ") + QString(1023, QLatin1Char('m'))};
}

void TestShaderScript::definitions() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    std::string error = "sentinel";
    const auto definitions = ShaderScript::parse(bytes(text), &error);
    QCOMPARE(QString::fromStdString(error), QString());
    QCOMPARE(shownAll(definitions), expected);
}

void TestShaderScript::filesTheEngineIgnores_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("why");
    QTest::newRow("a name not followed by a brace")
        << QByteArray("good { { map a.tga } }\noops\nother { { map b.tga } }\n")
        << "shader \"oops\" on line 2 is not followed by '{' (found \"other\" on line 3)";
    QTest::newRow("a brace written against a name is part of the name")
        << QByteArray("glued{ { map a.tga } }\n") << "shader \"}\" on line 1 is not followed by '{'";
    QTest::newRow("a stage left open") << QByteArray("open\n{\n\t{\n\t\tmap a.tga\n}\n\ngood\n{\n\t{ map b.tga }\n}\n")
                                       << "shader \"open\" on line 1 has no closing '}'";
    QTest::newRow("a name with nothing after it")
        << QByteArray("a { { map a.tga } }\nlast") << "shader \"last\" on line 2 is not followed by '{'";
}

void TestShaderScript::filesTheEngineIgnores() {
    QFETCH(QByteArray, text);
    QFETCH(QString, why);
    std::string error;
    QCOMPARE(shownAll(ShaderScript::parse(bytes(text), &error)), QStringList());
    QCOMPARE(QString::fromStdString(error), why);
    // And the lookup takes nothing from such a file, naming it.
    const ShaderScript::Library library({{"scripts/broken.shader", bytes(text)}});
    QVERIFY(!library.find("good") && !library.find("a"));
    QCOMPARE(library.ignored(), std::vector<std::string>{"scripts/broken.shader: " + why.toStdString()});
}

void TestShaderScript::aQuoteOpenAtTheFilesEnd() {
    // The engine checks a file as it was read, before the line end it adds when it joins the files: a
    // quote opened by the file's last byte reads nothing, and the file is kept. With the line end the
    // quote would read it as a name with no '{' after it.
    const std::string text = "a { { map a.tga } }\n\"";
    std::string error = "sentinel";
    const auto definitions = ShaderScript::parse(text, &error);
    QCOMPARE(QString::fromStdString(error), QString());
    QVERIFY(!definitions.empty());
    QCOMPARE(QString::fromStdString(definitions.front().name), QStringLiteral("a"));
    const ShaderScript::Library library({{"scripts/open.shader", text}});
    QCOMPARE(library.ignored(), std::vector<std::string>());
    QVERIFY(library.find("a"));
}

void TestShaderScript::lookups_data() {
    QTest::addColumn<QStringList>("files");  // in the engine's listing order: the top of the search path first
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");  // shown(), or "none"

    const QString base = "models/weapons2/railgun/skin { { map models/weapons2/railgun/skin.tga } }\n";
    QTest::newRow("the file listed last wins: the base game's definition over the mod's")
        << QStringList{"models/weapons2/railgun/skin { { map models/weapons2/railgun/mod.jpg } }\n", base}
        << "models/weapons2/railgun/skin"
        << "models/weapons2/railgun/skin => models/weapons2/railgun/skin.tga";
    QTest::newRow("a mod's shader of its own is found")
        << QStringList{"mod/new { { map mod/new.tga } }\n", base} << "mod/new"
        << "mod/new => mod/new.tga";
    QTest::newRow("a file the engine ignores gives way to the one listed before it")
        << QStringList{"a { { map good.tga } }\n", "a { { map bad.tga } }\nb {\n"} << "a"
        << "a => good.tga";
    QTest::newRow("a broken definition listed last hides a good one: the game draws its default image")
        << QStringList{"a { { map good.tga } }\n", "a { { mapp bad.tga } }\n"} << "a"
        << "a !! stage 1: unknown keyword \"mapp\"";
    QTest::newRow("a comment left open at a file's end swallows the files joined after it")
        << QStringList{"b { { map b.tga } }\n", "a { { map a.tga } }\n/* open"} << "b"
        << "none";
    QTest::newRow("the name looked up loses its extension and its case")
        << QStringList{base} << "MODELS/weapons2/RAILGUN/skin.JPG"
        << "models/weapons2/railgun/skin => models/weapons2/railgun/skin.tga";
    QTest::newRow("a definition named with an extension is never the one for that name")
        << QStringList{"models/e.tga { { map e.tga } }\n"} << "models/e.tga"
        << "none";
    QTest::newRow("only a dot after the last slash starts an extension")
        << QStringList{"models/v1.2/skin { { map v.tga } }\n"} << "models/v1.2/skin"
        << "models/v1.2/skin => v.tga";
    QTest::newRow("a name looked up keeps 63 bytes")
        << QStringList{QString(63, QLatin1Char('n')) + " { { map long.tga } }\n"} << QString(70, QLatin1Char('n'))
        << QString(63, QLatin1Char('n')) + " => long.tga";
    QTest::newRow("a name no file defines") << QStringList{base} << "models/weapons2/railgun/railgun1"
                                            << "none";
}

void TestShaderScript::lookups() {
    QFETCH(QStringList, files);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    std::vector<ShaderScript::File> list;
    for (qsizetype i = 0; i < files.size(); ++i)
        list.push_back({"scripts/" + std::to_string(i) + ".shader", files[i].toStdString()});
    const ShaderScript::Library library(std::move(list));
    const ShaderScript::Definition* found = library.find(name.toStdString());
    QCOMPARE(found ? shown(*found) : QStringLiteral("none"), expected);
}

void TestShaderScript::hostileTextsAreReadToAnEnd_data() {
    QTest::addColumn<QByteArray>("text");
    QRandomGenerator random(20240601);
    QByteArray noise(1 << 20, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QTest::newRow("a megabyte of random bytes") << noise;
    QTest::newRow("opening braces only") << QByteArray("{ ").repeated(1 << 19);
    QTest::newRow("closing braces only") << QByteArray("}\n").repeated(1 << 19);
    QTest::newRow("a name and half a million braces never closed")
        << QByteArray("a ") + QByteArray("{ ").repeated(1 << 19);
    QTest::newRow("a hundred thousand braces deep")
        << QByteArray("deep ") + QByteArray("{ ").repeated(100000) + QByteArray("} ").repeated(100000);
    QTest::newRow("one token of four megabytes") << QByteArray(4 << 20, 'x');
    QTest::newRow("a quote never closed") << QByteArray("a { { map \"") + QByteArray(1 << 20, 'q');
    QTest::newRow("NUL bytes everywhere") << QByteArray("a {\0{\0map\0x.tga\0}\0}\0", 20).repeated(10000);
    // Each of these definitions' parse would read on past its end over every line after it, which
    // starts with an editor keyword.
    QByteArray editorNames;
    for (int i = 0; i < 200000; ++i) editorNames += "qer" + QByteArray::number(i) + " { {x }\n";
    QTest::newRow("two hundred thousand definitions named like editor keywords") << editorNames;
    QTest::newRow("fifty thousand definitions, each with nine stages")
        << QByteArray(
               "n { { map a.tga } { map a.tga } { map a.tga } { map a.tga } { map a.tga } { map a.tga } "
               "{ map a.tga } { map a.tga } { map a.tga } }\n")
               .repeated(50000);
}

void TestShaderScript::hostileTextsAreReadToAnEnd() {
    QFETCH(QByteArray, text);
    // No timing is asserted: a hang meets the test's time limit, a crash the sanitizers.
    std::string error;
    const auto definitions = ShaderScript::parse(bytes(text), &error);
    for (const ShaderScript::Definition& d : definitions) {
        QVERIFY(d.name.size() < 1024 && d.map.size() < 1024);
        QVERIFY(d.problem.empty() || d.map.empty());
    }
    const ShaderScript::Library library(
        {{"scripts/a.shader", bytes(text)}, {"scripts/b.shader", "n { { map b.tga } }\n"}});
    for (const ShaderScript::Definition& d : definitions)
        if (const ShaderScript::Definition* found = library.find(d.name)) QVERIFY(found->name.size() < 1024);
    QCOMPARE(library.find("n")->map, std::string("b.tga"));
    QVERIFY(library.indexed());
    // An index held to a bound stops past it, and says so: a load counts what it holds.
    const size_t bound = library.indexBytes() / 2;
    const ShaderScript::Library bounded(
        {{"scripts/a.shader", bytes(text)}, {"scripts/b.shader", "n { { map b.tga } }\n"}}, bound);
    if (library.indexBytes() > 4096) {
        QVERIFY(!bounded.indexed());
        QVERIFY2(bounded.indexBytes() > bound && bounded.indexBytes() < bound + 4096,
                 qPrintable(QStringLiteral("%1 bytes indexed, the bound %2").arg(bounded.indexBytes()).arg(bound)));
    }
}

void TestShaderScript::openArenasScriptsAreReadAsTheGameReadsThem() {
    SVRAIL_OPENARENA_PAK0(pak);
    QTemporaryDir dir;
    // One pak: the engine lists its files in the central directory's order.
    const QStringList names = openarena::extract(pak, {QStringLiteral("scripts/*.shader")}, dir.path());
    QCOMPARE(names.size(), 57);
    std::vector<ShaderScript::File> files;
    QStringList paths;
    std::vector<std::string> defined;
    for (const QString& name : names) {
        paths << dir.filePath(name);
        const QByteArray text = readFile(dir.filePath(name));
        std::string error;
        // A name with a dot after its last slash is never found: the engine strips what it takes for an
        // extension from the name it looks up (OpenArena has "textures/islandctf/terrain.vertex").
        for (const ShaderScript::Definition& d : ShaderScript::parse(bytes(text), &error))
            if (QFileInfo(QString::fromLatin1(d.name)).suffix().isEmpty()) defined.push_back(d.name);
        QVERIFY2(error.empty(), error.c_str());
        files.push_back({name.toStdString(), bytes(text)});
    }
    const ShaderScript::Library library(std::move(files));
    QCOMPARE(library.ignored(), std::vector<std::string>());

    // The railgun's three surfaces.
    const struct {
        const char* shader;
        const char* map;
    } railgun[] = {{"models/weapons2/railgun/skin", "models/weapons2/railgun/skin.tga"},
                   {"models/weapons2/railgun/energy", "models/weapons2/railgun/scrolly.tga"},
                   {"models/weapons2/railgun/glass", "textures/effects/tinfx2.tga"}};
    for (const auto& r : railgun) {
        const ShaderScript::Definition* d = library.find(r.shader);
        QVERIFY2(d, r.shader);
        QCOMPARE(d->map, std::string(r.map));
        QCOMPARE(d->problem, std::string());
    }
    QCOMPARE(library.find("models/weapons2/railgun/energy")->images,
             (std::vector<std::string>{"models/weapons2/railgun/scrolly.tga", "models/weapons2/railgun/scrolly.tga",
                                       "gfx/damage/shadow.tga"}));

    // Every name's map, held against the plain reading of the same files in the same order.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(SVRAIL_SOURCE_DIR "/tests/game/shader_tool.py")} + paths);
    QVERIFY(python.waitForFinished(60000) && python.exitCode() == 0);
    const QJsonObject theirs = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    int withMap = 0;
    for (const std::string& name : defined) {
        const ShaderScript::Definition* d = library.find(name);
        QVERIFY2(d, name.c_str());
        const QString key = QString::fromLatin1(name).toLower();
        QVERIFY2(theirs.contains(key), name.c_str());
        QCOMPARE(QString::fromStdString(d->map) + " <- " + key, theirs[key].toString() + " <- " + key);
        withMap += !d->map.empty();
    }
    qDebug() << defined.size() << "definitions," << withMap << "with a map," << theirs.size() << "names";
}

void TestShaderScript::filesJoinedOneByOneAsAllAtOnce() {
    // The joined text is made of the files' texts compressed one by one, unless one of them runs on into
    // the next (ends inside a comment or a quote): then all at once, as the engine makes it. A file listed
    // first that ends open makes the second way, and joined last it swallows nothing: both libraries
    // must find the same definitions, in the same files, for every name of OpenArena's scripts and of
    // files that begin with blanks, hold nothing but comments, or are empty.
    SVRAIL_OPENARENA_PAK0(pak);
    QTemporaryDir dir;
    std::vector<ShaderScript::File> files;
    std::vector<std::string> names{"lead/space", "lead/line", "quoted name", "after/empty"};
    for (const QString& name : openarena::extract(pak, {QStringLiteral("scripts/*.shader")}, dir.path())) {
        const std::string text = bytes(readFile(dir.filePath(name)));
        std::string error;
        for (const ShaderScript::Definition& d : ShaderScript::parse(text, &error)) names.push_back(d.name);
        files.push_back({name.toStdString(), text});
    }
    files.push_back({"scripts/space.shader", "   lead/space { { map s.tga } }"});
    files.push_back({"scripts/comments.shader", "// nothing\n/* but */ // comments\n"});
    files.push_back({"scripts/empty.shader", ""});
    files.push_back({"scripts/line.shader", "\n\n\tlead/line\n{\n{\nmap l.tga\n}\n}"});
    files.push_back({"scripts/quoted.shader", "\"quoted name\" { { map \"q q.tga\" } }\n"});
    files.push_back({"scripts/after.shader", "after/empty { { map a.tga } }"});
    std::vector<ShaderScript::File> withOpen{{"scripts/open.shader", "open/last { { map o.tga } }\n/* open"}};
    withOpen.insert(withOpen.end(), files.begin(), files.end());
    const ShaderScript::Library apart(files), whole(withOpen);
    for (const std::string& name : names) {
        const ShaderScript::Definition* a = apart.find(name);
        const ShaderScript::Definition* w = whole.find(name);
        QVERIFY2(bool(a) == bool(w), name.c_str());
        if (!a) continue;
        QCOMPARE(shown(*a), shown(*w));
        QCOMPARE(a->images, w->images);
        QCOMPARE(apart.fileOf(name), whole.fileOf(name));
    }
    QCOMPARE(apart.fileOf("lead/line"), std::string("scripts/line.shader"));
    QCOMPARE(apart.fileOf("quoted name"), std::string("scripts/quoted.shader"));
}

void TestShaderScript::stageKeywords_data() {
    QTest::addColumn<QByteArray>("keywords");  // the lines after `map a.tga` in `s { { map a.tga ... } }`
    QTest::addColumn<QString>("expected");     // described(), then the definition's warnings and drops

    // The images a stage binds, with their upload flags.
    QTest::newRow("clampMap clamps") << QByteArray("clampmap b.tga") << "frames [file b.tga clamp]";
    QTest::newRow("animMap's frames and frequency")
        << QByteArray("animMap 2.5 b.tga c.tga") << "frames [file b.tga, file c.tga]; every 2.5";
    QTest::newRow("animMap keeps eight frames")
        << QByteArray("animMap 1 1.tga 2.tga 3.tga 4.tga 5.tga 6.tga 7.tga 8.tga 9.tga")
        << "frames [file 1.tga, file 2.tga, file 3.tga, file 4.tga, file 5.tga, file 6.tga, file 7.tga, file 8.tga]; every 1";
    QTest::newRow("$whiteimage") << QByteArray("map $whiteimage") << "frames [white]";
    QTest::newRow("$lightmap on a model: the white image, and the lightmap's texture coordinates")
        << QByteArray("map $lightmap") << "frames [white]; lightmap; tcGen lightmap";
    QTest::newRow("videoMap") << QByteArray("videoMap intro.roq") << "frames [video intro.roq]";
    // Blending, and the depth writes it turns off.
    QTest::newRow("blendFunc add") << QByteArray("blendfunc add") << "blend GL_ONE GL_ONE; depthWrite 0; sort 9";
    QTest::newRow("blendFunc filter, with identity for its colour")
        << QByteArray("blendFunc filter") << "blend GL_DST_COLOR GL_ZERO; depthWrite 0; rgbGen identity; alphaGen skip; sort 9";
    QTest::newRow("blendFunc blend")
        << QByteArray("blendfunc blend") << "blend GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA; depthWrite 0; sort 9";
    QTest::newRow("blendFunc with two factors, in any case")
        << QByteArray("blendfunc gl_dst_color gl_src_color")
        << "blend GL_DST_COLOR GL_SRC_COLOR; depthWrite 0; rgbGen identity; alphaGen skip; sort 9";
    QTest::newRow("GL_ONE GL_ZERO is no blend, and writes depth") << QByteArray("blendfunc GL_ONE GL_ZERO") << "";
    QTest::newRow("depthWrite after a blend") << QByteArray("blendfunc add\ndepthWrite")
                                              << "blend GL_ONE GL_ONE; depthWrite 1 explicit; sort 5";
    QTest::newRow("depthWrite before a blend") << QByteArray("depthWrite\nblendfunc add")
                                               << "blend GL_ONE GL_ONE; depthWrite 1 explicit; sort 5";
    QTest::newRow("unknown factors are GL_ONE")
        << QByteArray("blendfunc GL_FOO GL_BAR")
        << "blend GL_ONE GL_ONE; depthWrite 0; sort 9; warns: stage 1: unknown source blend factor 'GL_FOO', taken as GL_ONE; "
           "warns: stage 1: unknown destination blend factor 'GL_BAR', taken as GL_ONE";
    QTest::newRow("one factor of two: depth still written, and the game stops when it draws the stage")
        << QByteArray("blendfunc GL_SRC_ALPHA")
        << "blend GL_SRC_ALPHA ; sort 5; drops: stage 1: blendFunc names one factor of two, which GL_State refuses; "
           "warns: stage 1: blendFunc names one factor of two";
    QTest::newRow("blendFunc with nothing") << QByteArray("blendfunc") << "warns: stage 1: blendFunc names no factor";
    // Alpha and depth tests.
    QTest::newRow("alphaFunc GT0") << QByteArray("alphaFunc GT0") << "alphaFunc 1";
    QTest::newRow("alphaFunc LT128") << QByteArray("alphafunc lt128") << "alphaFunc 2";
    QTest::newRow("alphaFunc GE128") << QByteArray("alphaFunc GE128") << "alphaFunc 3";
    QTest::newRow("an unknown alphaFunc tests nothing")
        << QByteArray("alphaFunc GE129") << "warns: stage 1: invalid alphaFunc 'GE129': no alpha test";
    QTest::newRow("alphaFunc with nothing breaks the definition")
        << QByteArray("alphaFunc") << "!! stage 1: 'alphaFunc' has no parameter on its line";
    QTest::newRow("depthFunc equal") << QByteArray("depthFunc equal") << "depthFunc equal";
    QTest::newRow("an unknown depthFunc") << QByteArray("depthfunc always")
                                          << "warns: stage 1: unknown depthFunc 'always': left as it was";
    // rgbGen and alphaGen.
    QTest::newRow("rgbGen identity: its alpha is skipped") << QByteArray("rgbGen identity")
                                                           << "rgbGen identity; alphaGen skip";
    QTest::newRow("rgbGen lightingDiffuse") << QByteArray("rgbGen lightingDiffuse")
                                            << "rgbGen lightingDiffuse; alphaGen skip";
    QTest::newRow("rgbGen identityLighting") << QByteArray("rgbGen identityLighting") << "";
    QTest::newRow("rgbGen entity") << QByteArray("rgbGen entity") << "rgbGen entity";
    QTest::newRow("rgbGen oneMinusEntity") << QByteArray("rgbGen oneMinusEntity") << "rgbGen oneMinusEntity";
    QTest::newRow("rgbGen exactVertex") << QByteArray("rgbGen exactVertex") << "rgbGen exactVertex";
    QTest::newRow("rgbGen oneMinusVertex") << QByteArray("rgbGen oneMinusVertex") << "rgbGen oneMinusVertex";
    QTest::newRow("rgbGen vertex brings its alpha") << QByteArray("rgbGen Vertex") << "rgbGen vertex; alphaGen vertex";
    QTest::newRow("an alphaGen after rgbGen vertex stays")
        << QByteArray("rgbGen vertex\nalphaGen identity") << "rgbGen vertex";
    QTest::newRow("rgbGen vertex keeps an alphaGen before it")
        << QByteArray("alphaGen const 0.25\nrgbGen vertex") << "rgbGen vertex; alphaGen const; constant 0 0 0 63";
    QTest::newRow("rgbGen wave") << QByteArray("rgbGen wave sin 0.5 0.5 0 1")
                                 << "rgbGen wave; rgbWave sin(0.5 0.5 0 1)";
    QTest::newRow("a waveform stops at its first missing number")
        << QByteArray("rgbGen wave triangle 1") << "rgbGen wave; rgbWave triangle(1 0 0 0); "
                                                   "warns: stage 1: missing waveform parameter";
    QTest::newRow("an unknown waveform is sin")
        << QByteArray("rgbGen wave bogus 1 2 3 4")
        << "rgbGen wave; rgbWave sin(1 2 3 4); warns: stage 1: invalid waveform 'bogus', taken as sin";
    QTest::newRow("rgbGen wave with no waveform stops the game when drawn")
        << QByteArray("rgbGen wave")
        << "rgbGen wave; rgbWave none(0 0 0 0); drops: stage 1: rgbGen wave names no waveform; "
           "warns: stage 1: missing waveform parameter";
    QTest::newRow("rgbGen const: 255 times each, truncated, low 8 bits")
        << QByteArray("rgbGen const ( 0.5 1 1.5 )") << "rgbGen const; constant 127 255 126 0";
    QTest::newRow("rgbGen const stopping short keeps what it read")
        << QByteArray("rgbGen const ( 0.5 1") << "rgbGen const; constant 127 255 0 0; "
                                                "warns: stage 1: missing vector element";
    QTest::newRow("rgbGen const without parentheses leaves its numbers to be read as keywords")
        << QByteArray("rgbGen const 1 0 0") << "!! stage 1: unknown keyword \"0\"";
    QTest::newRow("an unknown rgbGen") << QByteArray("rgbGen bogus") << "warns: stage 1: unknown rgbGen 'bogus'";
    QTest::newRow("alphaGen lightingSpecular") << QByteArray("alphaGen lightingSpecular")
                                               << "alphaGen lightingSpecular";
    QTest::newRow("alphaGen wave") << QByteArray("alphaGen wave sawtooth 0 1 0 2")
                                   << "alphaGen wave; alphaWave sawtooth(0 1 0 2)";
    QTest::newRow("alphaGen wave noise stops the game when drawn")
        << QByteArray("alphaGen wave noise 0 1 0 1")
        << "alphaGen wave; alphaWave noise(0 1 0 1); "
           "drops: stage 1: alphaGen wave has no waveform table (none named, or noise)";
    QTest::newRow("alphaGen const with nothing is 0") << QByteArray("alphaGen const")
                                                      << "alphaGen const; constant 0 0 0 0";
    QTest::newRow("alphaGen entity") << QByteArray("alphaGen entity") << "alphaGen entity";
    QTest::newRow("alphaGen oneMinusEntity") << QByteArray("alphaGen oneMinusEntity") << "alphaGen oneMinusEntity";
    QTest::newRow("alphaGen vertex") << QByteArray("alphaGen vertex") << "alphaGen vertex";
    QTest::newRow("alphaGen oneMinusVertex") << QByteArray("alphaGen oneMinusVertex") << "alphaGen oneMinusVertex";
    QTest::newRow("alphaGen portal") << QByteArray("alphaGen portal 512") << "alphaGen portal; portalRange 512";
    // Texture coordinates.
    QTest::newRow("tcGen environment") << QByteArray("tcGen environment") << "tcGen environment";
    QTest::newRow("texgen base") << QByteArray("texgen base") << "";
    QTest::newRow("tcGen lightmap") << QByteArray("tcGen lightmap") << "tcGen lightmap";
    QTest::newRow("tcGen vector") << QByteArray("tcGen vector ( 0.5 0 0 ) ( 0 0.25 0 )")
                                  << "tcGen vector; (0.5 0 0) (0 0.25 0)";
    QTest::newRow("an unknown tcGen") << QByteArray("tcGen sphere") << "warns: stage 1: unknown tcGen 'sphere'";
    QTest::newRow("tcMod scroll") << QByteArray("tcMod scroll -2 0") << "tcMod scroll -2 0";
    QTest::newRow("tcMod rotate") << QByteArray("tcmod rotate 1246") << "tcMod rotate 1246";
    QTest::newRow("tcMod scale") << QByteArray("tcMod scale 8 8") << "tcMod scale 8 8";
    QTest::newRow("tcMod stretch") << QByteArray("tcMod stretch sin 1 0.2 0 1") << "tcMod stretch sin(1 0.2 0 1)";
    QTest::newRow("tcMod turb") << QByteArray("tcMod turb 0 0.25 0 0.5") << "tcMod turb 0.25 0 0.5";
    QTest::newRow("tcMod transform") << QByteArray("tcMod transform 1 0 0 1 0.5 0.25")
                                     << "tcMod transform 1 0 0 1 0.5 0.25";
    QTest::newRow("tcMod entityTranslate") << QByteArray("tcMod entityTranslate") << "tcMod entityTranslate";
    QTest::newRow("the tcMods in their order")
        << QByteArray("tcMod scale 2 2\ntcMod scroll 0.5 0") << "tcMod scale 2 2; tcMod scroll 0.5 0";
    QTest::newRow("a tcMod stopping short ends the chain")
        << QByteArray("tcMod scroll 1") << "tcMod none; warns: stage 1: tcMod scroll stops short of its parameters: the chain ends there";
    QTest::newRow("an unknown tcMod ends the chain")
        << QByteArray("tcMod spin 5") << "tcMod none; warns: stage 1: unknown tcMod 'spin': the chain ends there";
    QTest::newRow("a quoted tcMod token falls apart at its blank")
        << QByteArray("tcMod \"scroll 1\" 2") << "tcMod scroll 1 2";
    QTest::newRow("tcMod stretch noise stops the game when drawn")
        << QByteArray("tcMod stretch noise 1 0.2 0 1")
        << "tcMod stretch noise(1 0.2 0 1); drops: stage 1: tcMod stretch has no waveform table (noise)";
    QTest::newRow("detail") << QByteArray("detail") << "detail";
}

void TestShaderScript::stageKeywords() {
    QFETCH(QByteArray, keywords);
    QFETCH(QString, expected);
    const Definition d = only("s\n{\n\t{\n\t\tmap a.tga\n\t\t" + keywords + "\n\t}\n}\n");
    if (!d.problem.empty()) {
        QCOMPARE("!! " + QString::fromStdString(d.problem), expected);
        return;
    }
    QCOMPARE(d.stages.size(), size_t(1));
    QStringList shown{described(d.stages.front())};
    const QString rest = settings(d);
    if (!rest.isEmpty()) shown << rest;
    shown.removeAll(QString());
    QCOMPARE(shown.join(QStringLiteral("; ")), expected);
}

void TestShaderScript::shaderSettings_data() {
    QTest::addColumn<QByteArray>("text");     // a whole definition, `s { ... }`
    QTest::addColumn<QString>("expected");  // settings()

    const QByteArray stage = "\n{ map a.tga }\n";
    QTest::newRow("cull disable") << "s { cull disable" + stage + "}" << "cull twoSided";
    QTest::newRow("cull none") << "s { cull none" + stage + "}" << "cull twoSided";
    QTest::newRow("cull back") << "s { cull back" + stage + "}" << "cull back";
    QTest::newRow("cull front is no word of the engine's")
        << "s { cull front" + stage + "}" << "warns: invalid cull 'front': left as it was";
    QTest::newRow("sort by name") << "s { sort additive" + stage + "}" << "sort 10";
    QTest::newRow("sort by number") << "s { sort 7.5" + stage + "}" << "sort 7.5";
    QTest::newRow("a first stage that blends sorts as blend0")
        << QByteArray("s { { map a.tga\nblendfunc add } }") << "sort 9";
    QTest::newRow("one that blends and writes depth as seeThrough")
        << QByteArray("s { { map a.tga\nblendfunc blend\ndepthWrite } }") << "sort 5";
    QTest::newRow("an opaque first stage keeps the shader opaque")
        << QByteArray("s { { map a.tga } { map b.tga\nblendfunc add } }") << "";
    QTest::newRow("polygonOffset sorts as a decal") << "s { polygonOffset" + stage + "}" << "sort 4; polygonOffset";
    QTest::newRow("nomipmaps before the stage") << "s { nomipmaps" + stage + "}" << "nomipmaps; nopicmip";
    QTest::newRow("deformVertexes wave") << "s { deformVertexes wave 100 sin 0 1 0 1" + stage + "}"
                                         << "deform wave spread 0.01 sin(0 1 0 1)";
    QTest::newRow("deformVertexes wave with a spread of 0")
        << "s { deformVertexes wave 0 sin 0 1 0 1" + stage + "}"
        << "deform wave spread 100 sin(0 1 0 1); warns: deformVertexes wave with a spread of 0, taken as 100";
    QTest::newRow("deformVertexes move") << "s { deformVertexes move 0 0 1 sin 0 1 0 1" + stage + "}"
                                         << "deform move (0 0 1) sin(0 1 0 1)";
    QTest::newRow("deformVertexes normal") << "s { deformVertexes normal 0.5 2" + stage + "}" << "deform normal 0.5 2";
    QTest::newRow("deformVertexes bulge") << "s { deformVertexes bulge 1 2 3" + stage + "}" << "deform bulge 1 2 3";
    QTest::newRow("deformVertexes autosprite") << "s { deformVertexes autosprite" + stage + "}" << "deform autosprite";
    QTest::newRow("deformVertexes text3") << "s { deformVertexes text3" + stage + "}" << "deform text3";
    QTest::newRow("any word beginning with text is text0")
        << "s { deformVertexes textures" + stage + "}" << "deform text0";
    QTest::newRow("a deform stopping short does nothing")
        << "s { deformVertexes bulge 1" + stage + "}"
        << "deform none; warns: deformVertexes bulge stops short of its parameters";
    QTest::newRow("a deform with noise stops the game when drawn")
        << "s { deformVertexes move 0 0 1 noise 0 1 0 1" + stage + "}"
        << "deform move (0 0 1) noise(0 1 0 1); drops: deformVertexes has no waveform table (none named, or noise)";
    QTest::newRow("surfaceparms of the engine's table, once each")
        << "s { surfaceparm nodraw\nsurfaceparm trans\nsurfaceparm NODRAW\nsurfaceparm bogus" + stage + "}"
        << "surfaceparm nodraw; surfaceparm trans";
    QTest::newRow("skyParms") << QByteArray("s { skyparms env/sky 0 - }") << "sort 2; sky env/sky 512 -";
    QTest::newRow("a fog without stages") << QByteArray("s { surfaceparm fog\nfogparms ( 0.5 0.5 0.5 ) 128\n}")
                                          << "sort 7; surfaceparm fog; fog (0.5 0.5 0.5) 128";
    QTest::newRow("clampTime") << "s { clampTime 2.5" + stage + "}" << "clampTime 2.5";
    QTest::newRow("alphaGen portal's range")
        << QByteArray("s { { map a.tga\nalphaGen portal 512 } }") << "portalRange 512";
    QTest::newRow("alphaGen portal without one")
        << QByteArray("s { { map a.tga\nalphaGen portal\n} }") << "warns: stage 1: alphaGen portal names no range, taken as 256";
    QTest::newRow("a stage binding no image ends what is drawn")
        << QByteArray("s { { map a.tga } { rgbGen identity } { map b.tga\nblendfunc add } }")
        << "draws 1 of 3 stages";
    QTest::newRow("a lightmap and a filter are one multitexture pass, the lightmap second")
        << QByteArray("s { { map $lightmap\nrgbGen identity } { map a.tga\nblendfunc filter } }") << "passes [2*1]";
    QTest::newRow("two identity stages, the second added, are one pass")
        << QByteArray("s { { map a.tga\nrgbGen identity } { map b.tga\nblendfunc add\nrgbGen identity } }")
        << "passes [1+2]";
    QTest::newRow("an added pass of other colours than identity is not collapsed")
        << QByteArray("s { { map a.tga\nrgbGen entity } { map b.tga\nblendfunc add\nrgbGen entity } }") << "";
    QTest::newRow("nor one with another alpha test")
        << QByteArray("s { { map a.tga\nrgbGen identity } { map b.tga\nblendfunc add\nrgbGen identity\nalphaFunc GT0 } }")
        << "";
}

void TestShaderScript::shaderSettings() {
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    const Definition d = only(text + "\n");
    QVERIFY2(d.problem.empty(), d.problem.c_str());
    QCOMPARE(settings(d), expected);
}

void TestShaderScript::openArena088sRailgunStages() {
    SVRAIL_OPENARENA_PAK6(pak);
    QTemporaryDir dir;
    QCOMPARE(openarena::extract(pak, {QStringLiteral("scripts/weapon_railgun.shader")}, dir.path()),
             QStringList{"scripts/weapon_railgun.shader"});
    std::string error;
    const std::vector<Definition> all = parse(bytes(readFile(dir.filePath("scripts/weapon_railgun.shader"))), &error);
    QVERIFY2(error.empty(), error.c_str());
    auto find = [&](const char* name) -> const Definition* {
        for (const Definition& d : all)
            if (d.name == name) return &d;
        return nullptr;
    };
    const struct {
        const char* shader;
        QStringList stages;
        QString settings;
    } rows[] = {
        {"models/weapons2/railgun/skin",
         {"frames [file models/weapons2/railgun/skin.tga]; rgbGen lightingDiffuse; alphaGen skip",
          "frames [file gfx/fx/detail/d_met.tga]; detail; blend GL_DST_COLOR GL_SRC_COLOR; depthWrite 0; rgbGen identity; "
          "alphaGen skip; tcMod scale 8 8",
          "frames [file models/weapons2/railgun/skin.tga]; detail; blend GL_SRC_ALPHA GL_ONE; depthWrite 0; "
          "rgbGen lightingDiffuse; alphaGen lightingSpecular"},
         ""},
        {"models/weapons2/railgun/energy",
         {"frames [file models/weapons2/railgun/scrolly.tga]; rgbGen entity; tcMod scroll -2 0",
          "frames [file models/weapons2/railgun/scrolly.tga]; blend GL_ONE GL_ONE; depthWrite 0; rgbGen entity; "
          "tcMod scroll -1 0",
          // 255 times 0.52549 and 0.533333 fall just short of 134 and 136.
          "frames [file gfx/fx/flares/wide.tga clamp]; blend GL_DST_COLOR GL_SRC_COLOR; depthWrite 0; rgbGen const; "
          "constant 133 135 219 0; tcMod scale 1.1 1; tcMod stretch sin(1 0.2 0 1)"},
         ""},
        {"models/weapons2/railgun/glass",
         {"frames [file textures/effects/tinfx2.tga]; blend GL_ONE GL_ONE; depthWrite 0; rgbGen lightingDiffuse; "
          "alphaGen skip; tcGen environment",
          "frames [white]; detail; blend GL_SRC_ALPHA GL_ONE; depthWrite 0; rgbGen lightingDiffuse; "
          "alphaGen lightingSpecular; tcGen environment"},
         "cull twoSided; sort 9"},
    };
    for (const auto& row : rows) {
        const Definition* d = find(row.shader);
        QVERIFY2(d, row.shader);
        QVERIFY2(d->problem.empty(), d->problem.c_str());
        QStringList stages;
        for (const Stage& s : d->stages) stages << described(s);
        QCOMPARE(stages, row.stages);
        QCOMPARE(settings(*d), row.settings);
    }
}

QTEST_GUILESS_MAIN(TestShaderScript)
#include "tst_shaderscript.moc"
