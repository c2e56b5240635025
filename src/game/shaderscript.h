// The game's shader scripts (scripts/*.shader), read as the engine reads them: for a shader name, its
// definition as the engine holds it after parsing and finishing it (every stage with its images,
// blend, tests, colour and texture-coordinate generators; the shader's cull, sort, deforms, passes),
// and the image its first stage that draws an image draws. Plain C++ with no Qt, so a fuzz target can
// call it on any bytes; the text is outside input, read within its bounds, in time linear in its
// length. ShaderEval (shadereval.h) evaluates what is parsed here.
//
// What the engine does (ioquake3, renderergl1/tr_shader.c and qcommon/q_shared.c), and this module with it:
//  - ScanAndLoadShaderFiles takes the files FS_ListFiles("scripts", ".shader") lists, each name once,
//    and checks each on its own: a name followed by anything but "{", or a "{" never closed, makes it
//    ignore the whole file. A file's text ends at its first NUL byte.
//  - It joins the files it keeps into one text in the REVERSE of the listing order, each followed by
//    a line end, and strips comments and spare blanks from the whole (COM_Compress): a comment left
//    open at the end of one file swallows the files joined after it.
//  - FindShaderInShaderText gives the FIRST definition of a name in that joined text; names compare
//    without regard to ASCII case. So where several files define one name, the file listed LAST wins,
//    and in one file its first definition. FS_ListFiles lists the search path from its top: the mod's
//    folder (Stormvault) and its paks before the base game's, so the base game's own definition wins
//    over a mod's: a mod can't change a shader of the base game by defining it again.
//  - R_FindShader looks a name up with its extension stripped (COM_StripExtension). A definition the
//    engine can't parse (an unknown keyword, a stage without its "}", no stage at all, ...) gives the
//    engine's default image for the shader; only when NO file defines the name does it draw the image
//    of the shader's own name (see GameImage::candidates).
// Tokens are the engine's: split at bytes up to the space, "quoted" tokens, // and /* */ comments, at
// most 1023 bytes kept of a token; bytes from 0x80 on count as blanks (the engine's char is signed).
// One departure, for texts written to do it: the engine may parse a definition on past its end over
// every definition after it (a stage opened by "{x" is closed by the definition's own "}"), which
// would make parsing every definition of a text take the square of its length. Here a definition's
// parse reads at most 256 tokens more than four times those of its own braces, and one that would
// read on is taken as broken; the engine gives such a definition its default image or no image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ShaderScript {

// What the stages and the shader's own keywords say, parsed as ParseShader and ParseStage take them
// (renderergl1/tr_shader.c) and finished as FinishShader finishes them, for a model's surface (the
// engine's LIGHTMAP_NONE: `$lightmap` draws the white image). Numbers are read as the engine's atof
// reads them, whatever the program's locale; names of the engine's are in the comments.

// A waveform (waveForm_t): ParseWaveForm stops at the first of its five parameters missing from the
// line, leaving the rest at 0; a function it does not know is taken as sin.
enum class WaveFunc { None, Sin, Square, Triangle, Sawtooth, InverseSawtooth, Noise };
struct Wave {
    WaveFunc func = WaveFunc::None;  // None: the line named no function at all
    float base = 0, amplitude = 0, phase = 0, frequency = 0;
};

// One image a stage binds, with the upload flags the engine gave it when the keyword was read (the
// shader's nomipmaps and nopicmip count only when they come before the stage). An image the engine
// loaded before under the same name, for any shader, keeps the flags of that first loading
// (R_FindImageFile only warns).
struct Image {
    enum class Kind {
        None,      // the slot is empty: the stage binds no image
        File,      // `name`, found under the names GameImage::candidates gives for it
        White,     // `map $whiteimage`, and `map $lightmap` (a model has no lightmap): 8 x 8 white
        Video,     // `videoMap name`: a cinematic, drawn only when the video file plays (counted as drawn)
    };
    Kind kind = Kind::None;
    std::string name;     // as written, for File and Video
    bool clamp = false;   // clampMap: GL_CLAMP_TO_EDGE, else GL_REPEAT
    bool mipmap = true;   // IMGFLAG_MIPMAP: no nomipmaps before the stage
    bool picmip = true;   // IMGFLAG_PICMIP: no nopicmip (nor nomipmaps) before the stage
};

// Blend factors as GL_* names; None: not set, which GL_State meets only for a `blendFunc` that named one
// factor of two (and then stops the game, see Definition::dropsWhenDrawn).
enum class BlendFactor {
    None, Zero, One, DstColor, OneMinusDstColor, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha,
    DstAlpha, OneMinusDstAlpha, SrcAlphaSaturate
};
const char* glName(BlendFactor factor);  // "GL_ONE_MINUS_SRC_ALPHA"; "" for None
unsigned glEnum(BlendFactor factor);     // its GLenum value (GL_ZERO is 0, GL_ONE 1); ~0u for None

enum class AlphaFunc { None, Gt0, Lt128, Ge128 };  // GL_GREATER 0, GL_LESS 0.5, GL_GEQUAL 0.5
enum class DepthFunc { LessEqual, Equal };          // GL_LEQUAL (the default), GL_EQUAL
// colorGen_t, as ParseStage leaves it (never CGEN_BAD: the default rule has been applied).
enum class RgbGen {
    IdentityLighting, Identity, Entity, OneMinusEntity, ExactVertex, Vertex, OneMinusVertex, Wave,
    LightingDiffuse, Const
};
// alphaGen_t; Skip: ParseStage's own, for an identity alpha whose rgbGen already writes 255.
enum class AlphaGen {
    Identity, Skip, Entity, OneMinusEntity, Vertex, OneMinusVertex, LightingSpecular, Wave, Portal, Const
};
enum class TcGen { Texture, Lightmap, Environment, Vector };

// One tcMod line (texModInfo_t). None: a line whose kind the engine does not know, or whose
// parameters stop short; the engine's parse leaves such a slot as the previous shader parsed left it,
// which is none at all in a fresh engine, and a None ends the stage's chain where it stands.
struct TexMod {
    enum class Kind { None, Transform, Turbulent, Scroll, Scale, Stretch, Rotate, EntityTranslate };
    Kind kind = Kind::None;
    Wave wave;                                 // turb (base unused) and stretch
    float matrix[2][2] = {{0, 0}, {0, 0}};     // transform: s' = s m00 + t m10 + t0, t' = s m01 + t m11 + t1
    float translate[2] = {0, 0};
    float scale[2] = {0, 0};
    float scroll[2] = {0, 0};                  // units a second
    float rotateSpeed = 0;                     // degrees a second
};

struct Stage {
    // image[] of the stage's bundle: frames[0] is what `map`, `clampMap` or `videoMap` set last (or
    // animMap's first frame), further frames only from animMap (at most 8). The engine binds
    // frames[animationFrame(...)] when there are several, else frames[0].
    std::vector<Image> frames{Image()};
    float animationSpeed = 0;  // animMap's frequency, frames a second
    bool lightmap = false;     // the stage named $lightmap (isLightmap: its default tcGen is lightmap)
    bool detail = false;       // `detail`: drawn, as r_detailTextures is 1 by default

    BlendFactor src = BlendFactor::None, dst = BlendFactor::None;  // both None: no blending
    AlphaFunc alphaFunc = AlphaFunc::None;
    DepthFunc depthFunc = DepthFunc::LessEqual;
    // Whether the stage writes depth: yes unless it blends, or `depthWrite` says so; a blendFunc
    // GL_ONE GL_ZERO is no blend at all and writes depth whatever the stage says.
    bool depthWrite = true;
    bool depthWriteExplicit = false;

    // Without an rgbGen: identityLighting when the stage does not blend or its source factor is
    // GL_ONE or GL_SRC_ALPHA, else identity. `rgbGen vertex` makes an alphaGen still identity vertex.
    RgbGen rgbGen = RgbGen::IdentityLighting;
    Wave rgbWave;
    AlphaGen alphaGen = AlphaGen::Identity;
    Wave alphaWave;
    // rgbGen const ( r g b ) and alphaGen const a, as bytes: 255 times the number, cut to an integer
    // and then to its low 8 bits as the engine's float-to-byte conversion does on x86 (1.5 gives 126).
    uint8_t constant[4] = {0, 0, 0, 0};

    TcGen tcGen = TcGen::Texture;
    float tcGenVectors[2][3] = {{0, 0, 0}, {0, 0, 0}};
    std::vector<TexMod> texMods;  // in the order written, at most 4

    bool blends() const { return src != BlendFactor::None || dst != BlendFactor::None; }
    bool hasImage() const { return frames.front().kind != Image::Kind::None; }
};

enum class Cull { Front, Back, TwoSided };  // CT_FRONT_SIDED (the default), CT_BACK_SIDED, CT_TWO_SIDED

// deformVertexes (deformStage_t).
struct Deform {
    enum class Kind { None, Wave, Normals, Bulge, Move, ProjectionShadow, Autosprite, Autosprite2, Text };
    Kind kind = Kind::None;  // None: an unknown kind, or one whose parameters stop short: it does nothing
    Wave wave;             // wave and move; normals: amplitude and frequency only
    float spread = 0;      // wave: 1 / its first number (100 when that is 0)
    float move[3] = {0, 0, 0};
    float bulgeWidth = 0, bulgeHeight = 0, bulgeSpeed = 0;
    int text = 0;          // text0 .. text7
};

// The engine's sort keys (shaderSort_t).
namespace SortKey {
inline constexpr float Portal = 1, Environment = 2, Opaque = 3, Decal = 4, SeeThrough = 5, Banner = 6, Fog = 7,
                       Underwater = 8, Blend0 = 9, Blend1 = 10, Nearest = 16;
}

// One pass of the engine's drawing, after FinishShader: a stage, or stages 0 and 1 drawn at once by
// multitexture (CollapseMultitexture, for two stages alike but for their blends, as a lightmap and a
// filter): the second texture modulates, or is added to (clamped), the first, the colour is stage 0's
// once (not once per stage, as two passes would apply it), and the pass blends as the collapse says.
struct Pass {
    int stage = 0;               // the stage whose colours, alpha test and depth test the pass takes
    int textures[2] = {0, -1};   // the stages whose images and texture coordinates it binds; -1: none
    enum class Env { Modulate, Add } env = Env::Modulate;  // how textures[1] joins textures[0]
    BlendFactor src = BlendFactor::None, dst = BlendFactor::None;
    bool depthWrite = true;
};

struct Definition {
    std::string name;  // as written in the file
    // The image the first stage that draws an image draws, as written (with its extension): its
    // `map` or `clampMap`, or `animMap`'s first frame; stages that draw `$lightmap`, `$whiteimage`,
    // a video or nothing are passed over. Empty when no stage draws an image, or `problem` is set. It
    // may lie past the stages the engine draws (see drawnStages).
    std::string map;
    // Every image file the stages name, in their order; empty when `problem` is set. The engine draws
    // its default image in place of the whole shader when any of them is missing (under each name
    // GameImage::candidates gives for it).
    std::vector<std::string> images;
    // Why the engine can't parse the definition, in a sentence ("unknown stage keyword 'mapp'"); empty
    // when it can. The engine then draws its default image for the shader; `stages` and `passes` are
    // empty.
    std::string problem;

    // Every stage parsed, in order. The engine draws only those before the first stage that binds no
    // image (FinishShader leaves it inactive, and GeneratePermanentShader copies stages up to it):
    // `drawnStages` of them, as `passes`.
    std::vector<Stage> stages;
    int drawnStages = 0;
    std::vector<Pass> passes;

    Cull cull = Cull::Front;
    // The sort key FinishShader settles: `sort` as given (a keyword or a number), else sky gives
    // Environment, polygonOffset Decal, a first stage that blends SeeThrough (if it writes depth) or
    // Blend0, anything else Opaque; a definition with no stage is Fog.
    float sort = SortKey::Opaque;
    bool noMipMaps = false, noPicMip = false;  // nomipmaps sets both
    bool polygonOffset = false;  // glPolygonOffset(r_offsetFactor -1, r_offsetUnits -2) while drawn
    bool entityMergable = false;
    std::vector<Deform> deforms;  // at most 3, applied in order before the stages
    // The surfaceparm names of the engine's table given (lower case, each once, in order): "nodraw",
    // "sky", "fog", "trans", "nomarks", ... Of them only "sky" and "nodlight" change a model's drawing
    // (no dynamic light).
    std::vector<std::string> surfaceParms;
    bool sky = false;  // skyParms with its three parameters
    std::string skyOuterBox, skyInnerBox;  // as given; "-" for none
    float cloudHeight = 0;
    float fogColor[3] = {0, 0, 0};
    float fogDepthForOpaque = 0;
    float clampTime = 0;       // seconds the shader's clock stops at; 0: never
    float portalRange = 256;   // alphaGen portal's range
    // Why the game stops with an error (ERR_DROP) as soon as it draws this shader, in a sentence ("stage
    // 2: alphaGen wave noise: the engine has no table for noise"); empty when it draws it.
    std::string dropsWhenDrawn;
    // The engine's warnings for the definition, in its order, in sentences: what it took in place of
    // a malformed keyword ("stage 1: unknown blend mode 'GL_FOO', taken as GL_ONE"). At most 32 and a
    // last one that counts the rest.
    std::vector<std::string> warnings;
};

// The definitions of one file's text, each name once (its first definition, the one the engine
// uses), in the file's order. Nothing, and `error` says why, when the engine ignores the whole file
// ("shader "x" on line 3 is not followed by '{'"); `error` is empty otherwise.
std::vector<Definition> parse(std::string_view text, std::string* error);

struct File {
    std::string name;  // for messages: "scripts/weapon_railgun.shader"
    std::string text;
};

// The shader files of a game, looked up as the engine looks them up.
class Library {
public:
    // `files` in the order FS_ListFiles gives them, which it does not sort: the search path from its
    // top (a mod's folder, then its paks from the one whose name sorts last, then the same for the base
    // game), each pak's files in its central directory's order, each name once, as the highest place
    // on the path holds it. From a pak it takes scripts/*.shader and scripts/*/*.shader, from a folder
    // only scripts/*.shader. The engine reads no more than the first 4095 (MAX_FOUND_FILES less one);
    // nor does this. tests/game/tst_shaderscript_x11.cpp holds this order against the game's client.
    // The index of the definitions' names stops once it would take more than `maxIndexBytes` of
    // memory (indexed() false): the engine keeps a pointer a name, a few bytes, and a text of tiny
    // definitions would otherwise cost many times its size.
    explicit Library(std::vector<File> files, size_t maxIndexBytes = SIZE_MAX);

    // Whether every name was indexed, and about what the index takes in memory.
    bool indexed() const { return m_indexed; }
    size_t indexBytes() const { return m_indexBytes; }

    // The definition the engine uses for `shaderName`: the name with its extension stripped as
    // COM_StripExtension strips it (after the last '.' that follows the last '/'), cut to 63 bytes,
    // equal to a definition's name without regard to ASCII case. Null when no file defines it: the
    // engine then draws the image of that name. A definition is parsed when first asked for, so two
    // threads must not call this at once.
    const Definition* find(std::string_view shaderName) const;

    // The name of the script file whose definition find() gives for `shaderName` (for the player's
    // words); empty when no file defines it.
    std::string fileOf(std::string_view shaderName) const;

    // The files the engine ignores whole, each "name: why", in the listing's order.
    const std::vector<std::string>& ignored() const { return m_ignored; }

    // A name of the joined text, once each, as the index holds it.
    struct Entry {
        std::string name;
        size_t body;    // where its body starts in the text; npos: nothing follows the name
        size_t tokens;  // the tokens of its braced body
    };

private:
    // One file's text compressed alone, and its names indexed in it.
    struct Piece {
        std::string text;
        std::vector<Entry> names;
    };
    void join(std::vector<Piece>& pieces, const std::vector<size_t>& order);

    std::string m_text;                               // the joined, compressed text
    std::vector<Entry> m_names;                       // each name once, in the text's order
    std::unordered_map<std::string, size_t> m_first;  // a name in lower case -> its place in m_names
    std::vector<std::string> m_ignored;
    std::vector<std::string> m_fileNames;  // the files kept, in the joined order
    std::vector<size_t> m_fileStarts;      // where each begins in m_text
    mutable std::unordered_map<size_t, std::unique_ptr<Definition>> m_parsed;  // parsed when first asked for
    bool m_indexed = true;
    size_t m_indexBytes = 0;
};

}  // namespace ShaderScript
