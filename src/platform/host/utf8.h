// One UTF-8 sequence decoded, for the program and for the libraries, which have no Qt.
#pragma once
#include <cstddef>
#include <string_view>

namespace utf8 {

inline constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the sequence at text[i], advancing i past it; kInvalid (i unchanged) when the bytes there
// don't begin a valid, shortest-form sequence of a scalar value.
inline char32_t decode(std::string_view text, size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t cp;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return kInvalid;
    }
    if (i + extra >= text.size()) return kInvalid;  // cut off
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return kInvalid;
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
    i += extra + 1;
    return cp;
}

}  // namespace utf8
