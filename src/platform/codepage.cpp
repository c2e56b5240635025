// Text crossing into 8-bit interfaces: UTF-8 both ways, with stray bytes kept as lone surrogates.
#include "codepage.h"

namespace rt {
namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at bytes[i], advancing i past it; kInvalid (i unchanged) when the bytes
// there don't begin a valid, shortest-form sequence of a scalar value.
char32_t decodeOne(const unsigned char* bytes, qsizetype length, qsizetype& i) {
    const unsigned char b0 = bytes[i];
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
    if (i + extra >= length) return kInvalid;  // cut off
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = bytes[i + k];
        if ((b & 0xC0) != 0x80) return kInvalid;
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
    i += extra + 1;
    return cp;
}

}  // namespace

QByteArray toUtf8(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text.at(i).unicode();
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            out += char(c - 0xDC00);  // a byte fromUtf8 kept
            continue;
        }
        // Lone surrogates take the three-byte form like any other character of the BMP.
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

QString fromUtf8(const char* bytes, qsizetype length) {
    if (!bytes || length <= 0) return QString();
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    QString out;
    out.reserve(length);
    qsizetype i = 0;
    while (i < length) {
        const char32_t cp = decodeOne(b, length, i);
        if (cp == kInvalid) {
            out += QChar(char16_t(0xDC00 + b[i++]));
        } else if (cp >= 0x10000) {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        } else {
            out += QChar(char16_t(cp));
        }
    }
    return out;
}

bool isValidUtf8(const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    qsizetype i = 0;
    while (i < bytes.size())
        if (decodeOne(b, bytes.size(), i) == kInvalid) return false;
    return true;
}

}  // namespace rt
