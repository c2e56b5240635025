// The engine's shader arithmetic: a row per formula, what the engine's own steps give for a stage, a
// light and a moment, worked by hand from renderergl1's code (its tables, its truncations, its fast
// inverse square root); and every row's stage through the GLSL way (stageColors, texCoordTransform)
// giving what the engine's way gives.
#include "game/shadereval.h"
#include "game/shaderscript.h"

#include <QtTest>

#include <cmath>
#include <functional>

using namespace ShaderEval;
using ShaderScript::Stage;

namespace {

// The one stage of `s { { map a.tga <keywords> } }`.
Stage stage(const QByteArray& keywords) {
    // The keywords get lines of their own between the map and the closing braces, because a
    // keyword such as animMap takes the rest of its line and would swallow a brace after it. A map
    // keyword among them replaces a.tga, since a stage draws the last one it names.
    std::string error;
    const auto d = ShaderScript::parse(std::string("s\n{\n{\nmap a.tga\n") + keywords.constData() + "\n}\n}\n", &error);
    // A text that does not parse to one problem-free definition with a stage gives a default
    // Stage, and the parser's message stays behind in error; a row whose keywords are refused is
    // then compared on that plain stage.
    return d.size() == 1 && d.front().problem.empty() && !d.front().stages.empty() ? d.front().stages.front() : Stage();
}

const std::array<Vec3, 3> kIdentityAxes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// The frame of the rows: a windowed run (or the identityLight given), no light grid, the sun's light,
// the default rail colour, the camera 100 units up.
Frame frameAt(double time, float identityLight = 1) {
    // identityLight goes into the frame and into the light built from it, so both must come from
    // the same argument. What is not set here keeps Frame's defaults; the tests add the portal's
    // view or the entity's texture coordinates themselves.
    Frame f;
    f.time = time;
    f.identityLight = identityLight;
    f.light = lightWithoutGrid(defaultSunDirection(), kIdentityAxes, identityLight);
    f.viewOrigin = {0, 0, 100};
    return f;
}

QString shown(Rgba c) { return QStringLiteral("%1 %2 %3 %4").arg(c[0]).arg(c[1]).arg(c[2]).arg(c[3]); }

// Both ways of a stage at a frame and vertex agree: the GLSL way's bytes are the engine's, and its
// composed chain puts the coordinates where the engine's steps do.
void bothWaysAgree(const Stage& s, const Frame& frame, const Vertex& v) {
    // A failing macro returns from this helper alone, so the callers run it as their last
    // statement. stageColors is given no vertex: whatever differs between vertices has to be
    // settled in shade.
    QCOMPARE(shown(shade(stageColors(s, frame), frame, v)), shown(vertexColor(s, frame, v)));
    // texCoord applies the tcMods one after another to this vertex, while texCoordTransform
    // composes them without knowing the vertex. transform is handed the position as well, because
    // a turb's offset depends on it.
    const St steps = texCoord(s, frame, v);
    const St composed = transform(texCoordTransform(s, frame), generateTexCoord(s, frame, v), v.position);
    // Colours are whole bytes and must match exactly; coordinates may differ in their last bits,
    // since composing the chain first rounds its floats in another order.
    QVERIFY2(std::fabs(steps[0] - composed[0]) < 1e-5f && std::fabs(steps[1] - composed[1]) < 1e-5f,
             qPrintable(QStringLiteral("steps %1 %2, composed %3 %4").arg(steps[0]).arg(steps[1]).arg(composed[0]).arg(composed[1])));
}

}  // namespace

// Lets a test table's column hold a std::function. The macro specializes a Qt template, so it has
// to stand outside any namespace.
Q_DECLARE_METATYPE(std::function<double()>)

class TestShaderEval : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs these private slots in the order declared. One ending in _data fills the rows
    // for the slot of the same name without the suffix, so the two must be renamed together.
    void formulas_data();
    void formulas();
    void colours_data();
    void colours();
    void texCoords_data();
    void texCoords();
    void blending_data();
    void blending();
    void aPassSetsTheEnginesState();
};

void TestShaderEval::formulas_data() {
    // The value is computed when its row runs, not when the table is filled, so a failure is
    // reported under the right row. The lambdas are wrapped in F because a cell's type must be
    // exactly its column's.
    QTest::addColumn<std::function<double()>>("formula");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");
    using F = std::function<double()>;
    using ShaderScript::WaveFunc;

    // 256 * 360 / 1023 is 90.088 degrees, and the cosine of the 0.088 degrees past the peak is
    // 0.9999988. A divisor of 1024 would give 1 here.
    QTest::newRow("the sine table's 256th entry is sin(256 * 360 / 1023 degrees), a little short of 1")
        << F([] { return table(WaveFunc::Sin)[256]; }) << 0.9999988 << 1e-7;
    QTest::newRow("its last entry closes the period") << F([] { return table(WaveFunc::Sin)[1023]; }) << 0.0 << 1e-6;
    QTest::newRow("square: 1 for the first half") << F([] { return table(WaveFunc::Square)[511]; }) << 1.0 << 0.0;
    QTest::newRow("square: -1 for the second") << F([] { return table(WaveFunc::Square)[512]; }) << -1.0 << 0.0;
    // The triangle climbs to 1 over its first 256 entries, so entry 128 is half way up.
    QTest::newRow("triangle at an eighth") << F([] { return table(WaveFunc::Triangle)[128]; }) << 0.5 << 0.0;
    QTest::newRow("triangle at three quarters") << F([] { return table(WaveFunc::Triangle)[768]; }) << -1.0 << 0.0;
    QTest::newRow("sawtooth at a half") << F([] { return table(WaveFunc::Sawtooth)[512]; }) << 0.5 << 0.0;
    QTest::newRow("inverse sawtooth at 0") << F([] { return table(WaveFunc::InverseSawtooth)[0]; }) << 1.0 << 0.0;
    // -0.3 * 1024 is -307.2, cut to -307, and 1024 - 307 is 717. Rounding down to -308 would give
    // 716.
    QTest::newRow("an index is truncated towards 0, then wrapped: -0.3 periods") << F([] { return tableIndex(-0.3); })
                                                                                << 717.0 << 0.0;
    QTest::newRow("2.5 periods") << F([] { return tableIndex(2.5); }) << 512.0 << 0.0;
    // C++ does not define the conversion of a double too large for the integer type, so the row
    // pins the result to entry 0.
    QTest::newRow("an index past int64 is 0") << F([] { return tableIndex(1e300); }) << 0.0 << 0.0;
    // The fields run func, base, amplitude, phase, frequency. A quarter period is entry 256, and
    // 0.5 + 0.5 * 0.9999988 is 0.9999994.
    QTest::newRow("a wave: base + table[phase + time * frequency] * amplitude")
        << F([] { return evalWave({WaveFunc::Sin, 0.5f, 0.5f, 0, 1}, 0.25); }) << 0.9999994 << 1e-7;
    QTest::newRow("a wave's phase") << F([] { return evalWave({WaveFunc::Triangle, 0, 2, 0.25f, 0}, 123.0); }) << 2.0
                                    << 0.0;
    QTest::newRow("noise stays within -1 .. 1") << F([] {
        // Here a bound is checked instead of a value worked by hand: a thousand moments in steps
        // of 0.37, mostly between whole numbers, and the row yields 1 if the largest magnitude
        // stays within 1.
        float worst = 0;
        for (int i = 0; i < 1000; ++i) worst = std::max(worst, std::fabs(noise(0, 0, 0, i * 0.37)));
        return worst <= 1 ? 1.0 : 0.0;
    }) << 1.0 << 0.0;
    // The rail colour.
    QTest::newRow("color1 4 is red") << F([] { return railColor(kDefaultColor1)[0] * 1e6 + railColor(4)[1] * 1e3 + railColor(4)[2]; })
                                     << 255e6 << 0.0;
    // Three channels are packed into one double, red in the millions, green in the thousands, blue
    // in the units: 0, 255, 255 becomes 255255.
    QTest::newRow("color1 3 is green and blue") << F([] { return railColor(3)[0] * 1e6 + railColor(3)[1] * 1e3 + railColor(3)[2]; })
                                                << 255255.0 << 0.0;
    QTest::newRow("color1 0 is white") << F([] { return railColor(0)[0] * 1e6 + railColor(0)[1] * 1e3 + railColor(0)[2]; })
                                       << 255255255.0 << 0.0;
    // Half of 255 is cut to 127 first; 255 * 127 is 32385, and the shift divides it by 256 to
    // 126.5, cut to 126.
    QTest::newRow("half way through the refire, (255 * 127) >> 8")
        << F([] { return railgunShaderRGBA(railColor(4), 750)[0]; }) << 126.0 << 0.0;
    QTest::newRow("right after a shot, black") << F([] { return railgunShaderRGBA(railColor(4), 0)[0]; }) << 0.0 << 0.0;
    // The light.
    QTest::newRow("no light grid: 150, and 32 more ambient") << F([] { return frameAt(0).light.ambient[0]; }) << 182.0
                                                             << 0.0;
    QTest::newRow("its directed light") << F([] { return frameAt(0).light.directed[1]; }) << 150.0 << 0.0;
    // The length is sqrt(0.2025 + 0.09 + 0.81) = sqrt(1.1025) = 1.05.
    QTest::newRow("its direction: the sun's, (0.45, 0.3, 0.9) / 1.05")
        << F([] { return frameAt(0).light.direction[2]; }) << 0.857143 << 1e-6;
    QTest::newRow("half of it where overbright bits halve the light")
        << F([] { return frameAt(0, 0.5f).light.ambientBytes[0]; }) << 91.0 << 0.0;
    // 240 and the 32 added make 272, above the 255 that an identityLight of 1 allows.
    QTest::newRow("ambient is clamped to identityLightByte")
        << F([] { return entityLight({240, 0, 0}, {0, 0, 0}, {0, 0, 1}, kIdentityAxes, 1).ambient[0]; }) << 255.0 << 0.0;
    QTest::newRow("the direction turns into the entity's axes")
        << F([] {
               // The light comes from straight up, where the entity's first axis points, so its
               // dot products with the three axes are 1, 0 and 0.
               return entityLight({0, 0, 0}, {100, 100, 100}, {0, 0, 1}, {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}}, 1).direction[0];
           })
        << 1.0 << 1e-6;
    // The direction handed in is (0, 0, 1), yet exactly 0 must come out; a NaN from dividing by a
    // zero length would fail the comparison in formulas().
    QTest::newRow("no directed light: no direction")
        << F([] { return entityLight({10, 10, 10}, {0, 0, 0}, {0, 0, 1}, kIdentityAxes, 1).direction[2]; }) << 0.0 << 0.0;
    QTest::newRow("the fast inverse square root of 9216, times 96") << F([] { return rsqrtFast(9216) * 96; })
                                                                    << 0.99885964 << 1e-7;
    // Frames of an animMap.
    QTest::newRow("animMap 2: frame 0 until half a second")
        << F([] { return animationFrame(stage("animMap 2 b.tga c.tga d.tga"), 0.49); }) << 0.0 << 0.0;
    // The frame is the whole part of time * 2, modulo the three images: 0.5 s gives 1, and 1.6 s
    // gives 3.2, cut to 3, which is frame 0 again.
    QTest::newRow("animMap 2: frame 1 at half a second")
        << F([] { return animationFrame(stage("animMap 2 b.tga c.tga d.tga"), 0.5); }) << 1.0 << 0.0;
    QTest::newRow("animMap 2: round again at 1.6 s")
        << F([] { return animationFrame(stage("animMap 2 b.tga c.tga d.tga"), 1.6); }) << 0.0 << 0.0;
    QTest::newRow("animMap before the clock starts: frame 0")
        << F([] { return animationFrame(stage("animMap 2 b.tga c.tga d.tga"), -3); }) << 0.0 << 0.0;
    // Deforms, on a vertex at the origin with its normal up and s = 0.25.
    auto deformed = [](const char* text, int axis) {
        // The deform stands outside the stage, on its own line, as a setting of the whole shader.
        // The text must be one that yields a definition, because d.front() needs one.
        std::string error;
        const auto d = ShaderScript::parse(std::string("s {\n") + text + "\n{ map a.tga }\n}\n", &error);
        Vertex v;
        v.st = {0.25f, 0};
        deform(d.front(), 0, &v);
        return double(v.position[size_t(axis)]);
    };
    // deformed is captured by value because the row's function runs after formulas_data has
    // returned. The wave is 2 + 1 * sinTable[0], and that entry is 0.
    QTest::newRow("deformVertexes wave of frequency 0 moves by its base along the normal")
        << F([=] { return deformed("deformVertexes wave 100 sin 2 1 0 0", 2); }) << 2.0 << 0.0;
    QTest::newRow("deformVertexes move along its vector")
        << F([=] { return deformed("deformVertexes move 0 3 0 square 1 0 0 0", 1); }) << 3.0 << 0.0;
    // 1024 / 2 pi is 162.97; times 0.25 and the width 1 it is 40.74, cut to 40. That entry is
    // 0.2432129, and the height 3 makes it 0.7296387.
    QTest::newRow("deformVertexes bulge: sinTable[trunc(1024 / 2 pi * s * width)] * height")
        << F([=] { return deformed("deformVertexes bulge 1 3 0", 2); }) << 0.7296387 << 1e-6;
}

void TestShaderEval::formulas() {
    QFETCH(std::function<double()>, formula);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    const double got = formula();
    QVERIFY2(std::fabs(got - expected) <= tolerance,
             qPrintable(QStringLiteral("expected %1, got %2").arg(expected, 0, 'g', 10).arg(got, 0, 'g', 10)));
}

void TestShaderEval::colours_data() {
    QTest::addColumn<QByteArray>("keywords");  // the stage, after its map
    QTest::addColumn<float>("identityLight");
    QTest::addColumn<double>("time");
    QTest::addColumn<QString>("normal");    // x y z
    QTest::addColumn<QString>("expected");  // r g b a

    const QString up = QStringLiteral("0 0 1");
    QTest::newRow("identity") << QByteArray("rgbGen identity") << 1.0f << 0.0 << up << "255 255 255 255";
    QTest::newRow("no rgbGen: identityLighting, 255 in a window") << QByteArray() << 1.0f << 0.0 << up << "255 255 255 255";
    // 255 * 0.5 is 127.5, cut to 127, while the alpha is not scaled.
    QTest::newRow("identityLighting with overbright bits") << QByteArray() << 0.5f << 0.0 << up << "127 127 127 255";
    QTest::newRow("lightingDiffuse: 91 + 0.857 * 75, facing the sun's light")
        << QByteArray("rgbGen lightingDiffuse") << 0.5f << 0.0 << up << "155 155 155 255";
    // The sun's x part is 0.45 / 1.05 = 0.429, so 182 + 64.29 is cut to 246.
    QTest::newRow("lightingDiffuse: 182 + 0.429 * 150, sideways in a window")
        << QByteArray("rgbGen lightingDiffuse") << 1.0f << 0.0 << "1 0 0" << "246 246 246 255";
    QTest::newRow("lightingDiffuse: ambient alone, facing away")
        << QByteArray("rgbGen lightingDiffuse") << 1.0f << 0.0 << "0 0 -1" << "182 182 182 255";
    QTest::newRow("lightingDiffuse: clamped at 255") << QByteArray("rgbGen lightingDiffuse") << 1.0f << 0.0 << up
                                                     << "255 255 255 255";
    QTest::newRow("entity: the rail colour") << QByteArray("rgbGen entity") << 1.0f << 0.0 << up << "255 0 0 255";
    QTest::newRow("oneMinusEntity") << QByteArray("rgbGen oneMinusEntity") << 1.0f << 0.0 << up << "0 255 255 255";
    // 1.5 * 255 is 382, which is not clamped but keeps its low 8 bits: 382 - 256 = 126. The wave
    // rows below clamp instead.
    QTest::newRow("const") << QByteArray("rgbGen const ( 0.5 1 1.5 )") << 1.0f << 0.0 << up << "127 255 126 255";
    QTest::newRow("wave: 255 * 0.9999994, truncated") << QByteArray("rgbGen wave sin 0.5 0.5 0 1") << 1.0f << 0.25 << up
                                                      << "254 254 254 255";
    QTest::newRow("wave times identityLight") << QByteArray("rgbGen wave sin 0.5 0.5 0 1") << 0.5f << 0.25 << up
                                              << "127 127 127 255";
    QTest::newRow("wave clamped at 0") << QByteArray("rgbGen wave sin -1 0.5 0 1") << 1.0f << 0.25 << up << "0 0 0 255";
    // An amplitude of 0 leaves the base of 2 whatever the noise gives, so the row has a fixed
    // answer: 510, clamped to 255.
    QTest::newRow("wave noise stays within 0 .. 255") << QByteArray("rgbGen wave noise 2 0 0 1") << 1.0f << 3.0 << up
                                                      << "255 255 255 255";
    QTest::newRow("vertex, its alpha too") << QByteArray("rgbGen vertex") << 1.0f << 0.0 << up << "10 20 30 40";
    QTest::newRow("vertex with overbright bits") << QByteArray("rgbGen vertex") << 0.5f << 0.0 << up << "5 10 15 40";
    // alphaGen identity writes 255 except where rgbGen vertex meets an identityLight of 1; there
    // the vertex's alpha of 40 stays. The next row has the same stage at 0.5.
    QTest::newRow("vertex and alphaGen identity keep the vertex alpha in a window")
        << QByteArray("rgbGen vertex\nalphaGen identity") << 1.0f << 0.0 << up << "10 20 30 40";
    QTest::newRow("but not with overbright bits") << QByteArray("rgbGen vertex\nalphaGen identity") << 0.5f << 0.0 << up
                                                  << "5 10 15 255";
    QTest::newRow("exactVertex") << QByteArray("rgbGen exactVertex") << 0.5f << 0.0 << up << "10 20 30 255";
    QTest::newRow("oneMinusVertex") << QByteArray("rgbGen oneMinusVertex") << 1.0f << 0.0 << up << "245 235 225 255";
    // 245 * 0.5 is 122.5, cut to 122: the inversion comes before the scaling.
    QTest::newRow("oneMinusVertex with overbright bits") << QByteArray("rgbGen oneMinusVertex") << 0.5f << 0.0 << up
                                                         << "122 117 112 255";
    QTest::newRow("alphaGen const") << QByteArray("alphaGen const 0.5") << 1.0f << 0.0 << up << "255 255 255 127";
    QTest::newRow("alphaGen entity") << QByteArray("alphaGen entity") << 1.0f << 0.0 << up << "255 255 255 255";
    QTest::newRow("alphaGen oneMinusEntity") << QByteArray("alphaGen oneMinusEntity") << 1.0f << 0.0 << up
                                             << "255 255 255 0";
    QTest::newRow("alphaGen vertex") << QByteArray("alphaGen vertex") << 1.0f << 0.0 << up << "255 255 255 40";
    QTest::newRow("alphaGen oneMinusVertex") << QByteArray("alphaGen oneMinusVertex") << 1.0f << 0.0 << up
                                             << "255 255 255 215";
    QTest::newRow("alphaGen wave") << QByteArray("alphaGen wave sawtooth 0 1 0 1") << 1.0f << 0.5 << up
                                   << "255 255 255 127";
    // colours() puts the portal's view 128 units from the vertex, and 128 / 256 * 255 is cut to
    // 127.
    QTest::newRow("alphaGen portal: half its range away") << QByteArray("alphaGen portal 256") << 1.0f << 0.0 << up
                                                          << "255 255 255 127";
}

void TestShaderEval::colours() {
    QFETCH(QByteArray, keywords);
    QFETCH(float, identityLight);
    QFETCH(double, time);
    QFETCH(QString, normal);
    QFETCH(QString, expected);
    const Stage s = stage(keywords);
    Frame frame = frameAt(time, identityLight);
    frame.portalViewOrigin = {0, 0, -128};
    Vertex v;
    const QStringList n = normal.split(QLatin1Char(' '));
    v.normal = {n[0].toFloat(), n[1].toFloat(), n[2].toFloat()};
    // Four different bytes, so that a swapped or wrongly copied channel shows in the result.
    v.color = {10, 20, 30, 40};
    QCOMPARE(shown(vertexColor(s, frame, v)), expected);
    bothWaysAgree(s, frame, v);
}

void TestShaderEval::texCoords_data() {
    QTest::addColumn<QByteArray>("keywords");
    QTest::addColumn<double>("time");
    QTest::addColumn<QString>("vertex");  // s t, or s t x y z (position), or s t x y z nx ny nz
    QTest::addColumn<float>("s");
    QTest::addColumn<float>("t");

    QTest::newRow("no tcMod") << QByteArray() << 5.0 << "0.25 0.75" << 0.25f << 0.75f;
    QTest::newRow("tcGen vector: the position dotted with each") << QByteArray("tcGen vector ( 0.5 0 0 ) ( 0 0.25 0 )")
                                                                 << 0.0 << "0 0 2 4 6" << 1.0f << 1.0f;
    // The view is 100 units long, and the fast square root makes it 0.99836 instead of 1. The
    // reflection keeps that length, so t is 0.5 - 0.99836 / 2 = 0.00082 where exact arithmetic
    // would give 0.
    QTest::newRow("tcGen environment, looking down on a face up: the fast normalization's 0.998")
        << QByteArray("tcGen environment") << 0.0 << "0 0 0 0 0 0 0 1" << 0.5f << 0.00081939f;
    QTest::newRow("tcGen environment, the view along y") << QByteArray("tcGen environment") << 0.0 << "0 0 0 -100 100 0 1 0"
                                                         << 0.99918f << 0.5f;
    QTest::newRow("tcGen lightmap: the lightmap's coordinates, none on a model")
        << QByteArray("tcGen lightmap") << 0.0 << "0.25 0.75" << 0.0f << 0.0f;
    // 0.25 * 3 is 0.75. -0.5 * 3 is -1.5, and less its floor of -2 that is 0.5, so a negative
    // speed also ends within 0 .. 1.
    QTest::newRow("scroll: speed * time less its whole part") << QByteArray("tcMod scroll 0.25 -0.5") << 3.0 << "0 0"
                                                              << 0.75f << 0.5f;
    QTest::newRow("scale") << QByteArray("tcMod scale 2 3") << 0.0 << "0.5 0.5" << 1.0f << 1.5f;
    QTest::newRow("rotate: a quarter turn clockwise in a second at 90")
        << QByteArray("tcMod rotate 90") << 1.0 << "0.25 0.75" << 0.75f << 0.75f;
    // The wave is 1 + 0.2 * 0.9999988, its inverse p is 0.8333335, and a coordinate of 1 becomes
    // 0.5 + 0.5 * p.
    QTest::newRow("stretch: about the middle, by 1 / the wave") << QByteArray("tcMod stretch sin 1 0.2 0 1") << 0.25
                                                                << "1 1" << 0.91666675f << 0.91666675f;
    QTest::newRow("transform: a translation") << QByteArray("tcMod transform 1 0 0 1 0.5 0.25") << 0.0 << "0.1 0.2"
                                              << 0.6f << 0.45f;
    QTest::newRow("transform: its matrix as the engine lays it out")
        << QByteArray("tcMod transform 0 1 1 0 0 0") << 0.0 << "0.1 0.2" << 0.2f << 0.1f;
    QTest::newRow("turb: the sine table at a quarter period") << QByteArray("tcMod turb 0 0.1 0 1") << 0.25 << "0 0"
                                                              << 0.09999988f << 0.09999988f;
    // 256 / 1024 of a period is entry 256 for s; t goes by y, which is 0, and stays put.
    QTest::newRow("turb: by the position, (x + z) / 1024 of a period for s")
        << QByteArray("tcMod turb 0 0.1 0 1") << 0.0 << "0 0 256 0 0" << 0.09999988f << 0.0f;
    QTest::newRow("entityTranslate: the entity's shaderTexCoord times the time")
        << QByteArray("tcMod entityTranslate") << 1.0 << "0 0" << 0.5f << 0.25f;
    QTest::newRow("the chain in its order: scale, then scroll")
        << QByteArray("tcMod scale 2 2\ntcMod scroll 0.5 0") << 1.0 << "0.25 0" << 1.0f << 0.0f;
    QTest::newRow("scroll, then scale") << QByteArray("tcMod scroll 0.5 0\ntcMod scale 2 2") << 1.0 << "0.25 0" << 1.5f
                                        << 0.0f;
    // The scroll gives 0.125 and the turb adds 0.09999988, so s is 0.22499988 * 2. The composed
    // way has to carry the turb's offset through the later scale to agree.
    QTest::newRow("turb between two: the later scale scales its offset too")
        << QByteArray("tcMod scroll 0.5 0\ntcMod turb 0 0.1 0 1\ntcMod scale 2 2") << 0.25 << "0 0" << 0.44999976f
        << 0.19999976f;
    // The scroll lacks its second number, so neither it nor the scale after it moves the
    // coordinates.
    QTest::newRow("a tcMod that stopped short ends the chain")
        << QByteArray("tcMod scroll 1\ntcMod scale 2 2") << 1.0 << "0.25 0.5" << 0.25f << 0.5f;
}

void TestShaderEval::texCoords() {
    QFETCH(QByteArray, keywords);
    QFETCH(double, time);
    QFETCH(QString, vertex);
    QFETCH(float, s);
    QFETCH(float, t);
    const Stage st = stage(keywords);
    Frame frame = frameAt(time);
    frame.entityTexCoord = {0.5f, 0.25f};
    Vertex v;
    const QStringList n = vertex.split(QLatin1Char(' '));
    v.st = {n[0].toFloat(), n[1].toFloat()};
    // A row may stop after s t or after the position; what it leaves out keeps Vertex's defaults.
    if (n.size() >= 5) v.position = {n[2].toFloat(), n[3].toFloat(), n[4].toFloat()};
    if (n.size() >= 8) v.normal = {n[5].toFloat(), n[6].toFloat(), n[7].toFloat()};
    const St got = texCoord(st, frame, v);
    QVERIFY2(std::fabs(got[0] - s) < 1e-5f && std::fabs(got[1] - t) < 1e-5f,
             qPrintable(QStringLiteral("expected %1 %2, got %3 %4").arg(s, 0, 'g', 9).arg(t, 0, 'g', 9).arg(got[0], 0, 'g', 9).arg(got[1], 0, 'g', 9)));
    bothWaysAgree(st, frame, v);
}

void TestShaderEval::blending_data() {
    QTest::addColumn<QByteArray>("keywords");
    QTest::addColumn<float>("alpha");       // the fragment's
    QTest::addColumn<QString>("expected");  // r g b a over a destination of 0.25 0.5 1 0.5, or "discarded"

    // The source is 0.5 0.25 0 with the row's alpha. These and the destination's values are binary
    // fractions, so the results print exactly and can be compared as text.
    QTest::newRow("opaque: the source") << QByteArray() << 0.75f << "0.5 0.25 0 0.75";
    QTest::newRow("add, clamped") << QByteArray("blendfunc add") << 0.75f << "0.75 0.75 1 1";
    QTest::newRow("filter: source times destination") << QByteArray("blendfunc filter") << 0.75f << "0.125 0.125 0 0.375";
    // Red is 0.5 * 0.75 + 0.25 * 0.25 = 0.4375; the alpha is blended the same way, 0.5625 + 0.125.
    QTest::newRow("blend: by the source's alpha") << QByteArray("blendfunc blend") << 0.75f << "0.4375 0.3125 0.25 0.6875";
    QTest::newRow("GL_DST_COLOR GL_SRC_COLOR: twice their product")
        << QByteArray("blendfunc GL_DST_COLOR GL_SRC_COLOR") << 0.75f << "0.25 0.25 0 0.75";
    QTest::newRow("GL_SRC_ALPHA GL_ONE: the specular stage")
        << QByteArray("blendfunc GL_SRC_ALPHA GL_ONE") << 0.75f << "0.625 0.6875 1 1";
    // The factor is min(0.75, 0.5) = 0.5 for the colours but 1 for the alpha, which stays 0.75.
    QTest::newRow("GL_SRC_ALPHA_SATURATE: min(source alpha, 1 - destination alpha)")
        << QByteArray("blendfunc GL_SRC_ALPHA_SATURATE GL_ZERO") << 0.75f << "0.25 0.125 0 0.75";
    QTest::newRow("GT0 discards 0") << QByteArray("alphaFunc GT0") << 0.0f << "discarded";
    QTest::newRow("GT0 keeps what is above 0") << QByteArray("alphaFunc GT0") << 0.25f << "0.5 0.25 0 0.25";
    QTest::newRow("LT128 keeps below a half") << QByteArray("alphaFunc LT128") << 0.375f << "0.5 0.25 0 0.375";
    QTest::newRow("LT128 discards a half") << QByteArray("alphaFunc LT128") << 0.5f << "discarded";
    QTest::newRow("GE128 keeps a half") << QByteArray("alphaFunc GE128") << 0.5f << "0.5 0.25 0 0.5";
    QTest::newRow("GE128 discards below") << QByteArray("alphaFunc GE128") << 0.375f << "discarded";
}

void TestShaderEval::blending() {
    QFETCH(QByteArray, keywords);
    QFETCH(float, alpha);
    QFETCH(QString, expected);
    const Stage s = stage(keywords);
    // The alpha test comes before the blend. Comparing the word with the row's text also fails a
    // fragment that was dropped where a colour was expected.
    if (!passesAlphaTest(s.alphaFunc, alpha)) {
        QCOMPARE(QStringLiteral("discarded"), expected);
        return;
    }
    const auto out = blend(s.src, s.dst, {0.5f, 0.25f, 0, alpha}, {0.25f, 0.5f, 1, 0.5f});
    QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(out[0]).arg(out[1]).arg(out[2]).arg(out[3]), expected);
}

void TestShaderEval::aPassSetsTheEnginesState() {
    std::string error;
    const auto d = ShaderScript::parse(
        "glass\n{\ncull disable\npolygonOffset\n{\nmap a.tga\nblendfunc add\n}\n{\nmap b.tga\nblendfunc GL_SRC_ALPHA "
        "GL_ONE\nalphaFunc GE128\ndepthFunc equal\ndepthWrite\n}\n}\n"
        "lit\n{\n{\nmap $lightmap\nrgbGen identity\n}\n{\nmap a.tga\nblendfunc filter\n}\n}\n",
        &error);
    // A failed comparison leaves the test here, so d[0] and d[1] are not reached without two
    // definitions.
    QCOMPARE(d.size(), size_t(2));
    const GlState glass = glState(d[0], d[0].passes.at(0));
    QVERIFY(!glass.cull && glass.polygonOffset && glass.blend && !glass.alphaTest);
    QCOMPARE(glass.src, 1u);  // GL_ONE
    QCOMPARE(glass.dst, 1u);
    // The blend turned depth writes off; the second stage blends too, but its depthWrite keyword
    // keeps them on.
    QVERIFY(!glass.depthWrite);
    QCOMPARE(glass.depthFunc, 0x0203u);  // GL_LEQUAL
    const GlState specular = glState(d[0], d[0].passes.at(1));
    QCOMPARE(specular.src, 0x0302u);  // GL_SRC_ALPHA
    QVERIFY(specular.alphaTest && specular.depthWrite);
    QCOMPARE(specular.alphaFunc, 0x0206u);  // GL_GEQUAL
    QCOMPARE(specular.alphaRef, 0.5f);
    QCOMPARE(specular.depthFunc, 0x0202u);  // GL_EQUAL
    // One multitexture pass: the lightmap stage's colours, the filter's texture first, modulated, opaque.
    QCOMPARE(d[1].passes.size(), size_t(1));
    const GlState lit = glState(d[1], d[1].passes[0]);
    QVERIFY(lit.cull && !lit.blend && lit.depthWrite);
    QCOMPARE(lit.cullFace, 0x0404u);          // GL_FRONT: the engine's triangles run clockwise
    QCOMPARE(lit.secondTextureEnv, 0x2100u);  // GL_MODULATE
}

// The tests run without any application object, since the arithmetic needs neither events nor a
// window.
QTEST_APPLESS_MAIN(TestShaderEval)
#include "tst_shadereval.moc"
