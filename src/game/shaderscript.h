// The game's shader scripts (scripts/*.shader), read as the engine reads them: for a shader name, the
// image its first stage that draws an image draws. Plain C++ with no Qt, so a fuzz target can call it
// on any bytes; the text is outside input, read within its bounds, in time linear in its length.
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
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ShaderScript {

struct Definition {
    std::string name;  // as written in the file
    // The image the first stage that draws an image draws, as written (with its extension): its
    // `map` or `clampMap`, or `animMap`'s first frame; stages that draw `$lightmap`, `$whiteimage`,
    // a video or nothing are passed over. Empty when no stage draws an image, or `problem` is set.
    std::string map;
    // Every image file the stages name, in their order; empty when `problem` is set. The engine draws
    // its default image in place of the whole shader when any of them is missing (under each name
    // GameImage::candidates gives for it).
    std::vector<std::string> images;
    // Why the engine can't parse the definition, in a sentence ("unknown stage keyword 'mapp'"); empty
    // when it can. The engine then draws its default image for the shader.
    std::string problem;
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
    explicit Library(std::vector<File> files);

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
    std::string m_text;                               // the joined, compressed text
    std::vector<Entry> m_names;                       // each name once, in the text's order
    std::unordered_map<std::string, size_t> m_first;  // a name in lower case -> its place in m_names
    std::vector<std::string> m_ignored;
    std::vector<File> m_files;  // the files kept, in the joined order
    mutable std::unordered_map<size_t, std::unique_ptr<Definition>> m_parsed;  // parsed when first asked for
};

}  // namespace ShaderScript
