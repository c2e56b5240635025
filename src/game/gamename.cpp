// The engine's comparisons of names.
#include "game/gamename.h"

#include <algorithm>

namespace GameName {

std::string lowered(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    // The three-iterator std::equal reads as many bytes of b as a holds, so the sizes must match
    // first.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

bool samePath(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return pathFolded(x) == pathFolded(y); });
}

std::string pathKey(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = char(pathFolded(c));
    return out;
}

uint64_t pathHash(std::string_view name) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    // pathFolded yields an unsigned byte, so one from 0x80 on changes only the hash's low eight
    // bits before the multiplication.
    for (char c : name) hash = (hash ^ pathFolded(c)) * 1099511628211ull;
    return hash;
}

bool endsWith(std::string_view name, std::string_view tail) {
    // The size test comes first because the subtraction would wrap for a tail longer than the
    // name.
    return name.size() >= tail.size() && samePath(name.substr(name.size() - tail.size()), tail);
}

bool sortsBefore(std::string_view a, std::string_view b) {
    auto key = [](char c) {
        signed char s = static_cast<signed char>(c);
        // Upper case matters for the bytes between 'Z' and 'a': '_' (95) sorts after 'A' (65), so
        // "aab" comes before "a_b".
        if (s >= 'a' && s <= 'z') s = static_cast<signed char>(s - ('a' - 'A'));
        if (s == '\\' || s == ':') s = '/';
        return s;
    };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return key(x) < key(y); });
}

std::string_view withoutExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('/');
    // In "maps.d/q3dm1" the dot at 4 precedes the slash at 6, so the name stays whole.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return name;
    return name.substr(0, dot);
}

std::string_view extension(std::string_view name) {
    const std::string_view stem = withoutExtension(name);
    // Equal sizes mean no dot was cut; "a." gives substr(2), which is empty but still in range.
    return stem.size() == name.size() ? std::string_view() : name.substr(stem.size() + 1);
}

}  // namespace GameName
