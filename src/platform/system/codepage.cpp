// Text crossing into 8-bit interfaces: UTF-8 both ways, with stray bytes kept as lone surrogates.
#include "platform/system/codepage.h"

#include "platform/host/utf8.h"

namespace rt {

// Both directions rest on one mapping: a byte that cannot be decoded travels as 0xDC00 plus its
// value. toUtf8 encodes by hand and subtracts that offset, while fromUtf8 and isValidUtf8 share
// utf8::decode, so the check fails just where fromUtf8 would keep a byte. Changing the offset on
// one side breaks the round trip.
QByteArray toUtf8(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text.at(i).unicode();
        // Pairs are tested first, so a low half in the kept-byte range is not mistaken for one:
        // D83D DC80 is U+1F480 and gives F0 9F 92 80.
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
    // A negative length must stop here, since the cast to size_t would make it huge.
    if (!bytes || length <= 0) return QString();
    const std::string_view text(bytes, size_t(length));
    QString out;
    out.reserve(length);
    size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = utf8::decode(text, i);
        if (cp == utf8::kInvalid) {
            // Consumes one byte, then decoding resumes at the next: E2 82 41 gives U+DCE2, U+DC82,
            // "A". Without the unsigned cast, a signed char would lower the sum below 0xDC00.
            out += QChar(char16_t(0xDC00 + static_cast<unsigned char>(text[i++])));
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
    const std::string_view text(bytes.constData(), size_t(bytes.size()));
    size_t i = 0;
    while (i < text.size())
        if (utf8::decode(text, i) == utf8::kInvalid) return false;
    return true;
}

}  // namespace rt
