// The engine's rules for the names of its files, in one place: how it compares names (ASCII letters
// without regard to case; in paths '\\' and ':' the same as '/'), the order it sorts its paks in, and
// where a name's extension begins. Plain C++ over bytes: the game's names are bytes, not text, and a
// letter outside ASCII is never folded (Unicode folding would change names the engine keeps apart).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace GameName {

// A byte as Q_stricmp compares it: ASCII letters in lower case, every other byte as it is.
inline char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }
// A name with its ASCII letters in lower case: the key under which Q_stricmp finds it.
std::string lowered(std::string_view name);
// Q_stricmp: equal but for the case of ASCII letters.
bool equalNoCase(std::string_view a, std::string_view b);

// A byte of a path as FS_FilenameCompare compares it: ASCII letters in one case, '\\' and ':' as '/'.
inline unsigned char pathFolded(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u == '\\' || u == ':') return '/';
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}
// FS_FilenameCompare: the same file to the engine.
bool samePath(std::string_view a, std::string_view b);
// The key under which samePath finds a name, and a hash of it (names samePath takes for one have
// one hash).
std::string pathKey(std::string_view name);
uint64_t pathHash(std::string_view name);
// Whether `name` ends in `tail` (".pk3"), compared as samePath compares.
bool endsWith(std::string_view name, std::string_view tail);

// FS_PathCmp, by which the engine sorts the paks of a folder: byte by byte, ASCII letters in upper
// case and '\\' and ':' as '/', each byte as the engine's signed char (so a byte from 0x80 on sorts
// before every ASCII one).
bool sortsBefore(std::string_view a, std::string_view b);

// COM_StripExtension: the name without what follows its last '.' after its last '/'.
std::string_view withoutExtension(std::string_view name);
// COM_GetExtension: what follows that '.', or nothing.
std::string_view extension(std::string_view name);

}  // namespace GameName
