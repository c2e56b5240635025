// Wine's text registry format: the table of lines, queries, edits that keep every other line,
// serialising.
//
// A line's text is what the file's bytes read as in UTF-8, after one '\r' at its end is dropped; a
// value wrapped over lines reads as its first line, then each further line with its blanks trimmed,
// the backslash before each break dropped. Lines of ASCII alone (all Wine writes: it escapes the rest)
// are read from their bytes as they lie; others are decoded first.
#include "platform/system/regtext.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>

namespace regtext {
namespace {

// ---- Reading text: units, escapes, numbers --------------------------------------------------------

// A text is a QByteArrayView of ASCII bytes or a QStringView of decoded text; both are read a UTF-16
// unit at a time.
char16_t unitOf(char c) { return char16_t(uchar(c)); }
char16_t unitOf(QChar c) { return c.unicode(); }

bool isHexUnit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
uint hexValue(char16_t c) { return c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10; }

QString toQString(QByteArrayView ascii) { return QString::fromLatin1(ascii.data(), ascii.size()); }
QString toQString(QStringView text) { return text.toString(); }

template <typename Text>
bool startsAt(Text text, qsizetype pos, const char* literal) {
    const qsizetype n = qsizetype(std::strlen(literal));
    if (pos < 0 || text.size() - pos < n) return false;
    for (qsizetype i = 0; i < n; ++i)
        if (unitOf(text[pos + i]) != char16_t(literal[i])) return false;
    return true;
}

// Where "):" is first found at or after pos; -1 when nowhere.
template <typename Text>
qsizetype findTypeEnd(Text text, qsizetype pos) {
    for (qsizetype i = pos; i + 1 < text.size(); ++i)
        if (unitOf(text[i]) == u')' && unitOf(text[i + 1]) == u':') return i;
    return -1;
}

// A hexadecimal number as QString::toUInt(ok, 16) reads it (blanks around it, a sign or "0x" are
// rare enough to be left to it); ok false when it can't be read.
template <typename Text>
uint hexNumber(Text digits, bool* ok) {
    if (digits.size() >= 1 && digits.size() <= 8) {
        uint n = 0;
        qsizetype i = 0;
        for (; i < digits.size() && isHexUnit(unitOf(digits[i])); ++i) n = n * 16 + hexValue(unitOf(digits[i]));
        if (i == digits.size()) {
            *ok = true;
            return n;
        }
    }
    return toQString(digits).toUInt(ok, 16);
}

// Where an unescaped text goes: a QString (names, key paths), UTF-16LE data, or nowhere (a check).
struct NoOut {
    void add(char16_t) {}
    void reserve(qsizetype) {}
};
struct StringOut {
    QString& s;
    void add(char16_t c) { s += QChar(c); }
    void reserve(qsizetype n) { s.reserve(n); }
};
struct Utf16Out {
    QByteArray& d;
    void add(char16_t c) {
        d += char(c & 0xff);
        d += char(c >> 8);
    }
    void reserve(qsizetype n) { d.reserve(2 * n + 2); }
};

// Reads an escaped text from `s` at `pos` up to the unescaped character `end`; pos ends just past it.
// False when the text ends first.
template <typename Text, typename Out>
bool unescape(Text s, qsizetype& pos, char16_t end, Out&& out) {
    while (pos < s.size()) {
        const char16_t c = unitOf(s[pos++]);
        if (c == end) return true;
        if (c != u'\\') {
            out.add(c);
            continue;
        }
        if (pos >= s.size()) return false;
        const char16_t e = unitOf(s[pos++]);
        switch (e) {
        case 'a': out.add(7); break;
        case 'b': out.add(8); break;
        case 'e': out.add(27); break;
        case 'f': out.add(12); break;
        case 'n': out.add(10); break;
        case 'r': out.add(13); break;
        case 't': out.add(9); break;
        case 'v': out.add(11); break;
        case 'x': {
            uint v = 0;
            int n = 0;
            while (n < 4 && pos < s.size() && isHexUnit(unitOf(s[pos]))) {
                v = v * 16 + hexValue(unitOf(s[pos]));
                ++pos;
                ++n;
            }
            if (n == 0) return false;
            out.add(char16_t(v));
            break;
        }
        default:
            if (e >= u'0' && e <= u'7') {
                uint v = e - u'0';
                int n = 1;
                while (n < 3 && pos < s.size() && unitOf(s[pos]) >= u'0' && unitOf(s[pos]) <= u'7') {
                    v = v * 8 + (unitOf(s[pos]) - u'0');
                    ++pos;
                    ++n;
                }
                out.add(char16_t(v));
            } else {
                out.add(e);
            }
        }
    }
    return false;  // no closing character
}

// Escapes a text as Wine writes it: ASCII stays, code units above 127 become \x escapes, control
// characters C escapes or octal, and the backslash and the two given characters get a backslash.
QByteArray escape(const QString& s, char q1, char q2) {
    static const char cEscapes[33] = ".......abtnvfr.............e....";
    QByteArray out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t c = s[i].unicode();
        bool nextHex = i + 1 < s.size() && s[i + 1].unicode() < 128 && isHexUnit(s[i + 1].unicode());
        bool nextOct = i + 1 < s.size() && s[i + 1] >= u'0' && s[i + 1] <= u'7';
        if (c > 127) {
            out += "\\x" + QByteArray::number(uint(c), 16).rightJustified(nextHex ? 4 : 0, '0');
        } else if (c < 32) {
            if (cEscapes[c] != '.') {
                out += '\\';
                out += cEscapes[c];
            } else
                out += "\\" + QByteArray::number(uint(c), 8).rightJustified(nextOct ? 3 : 0, '0');
        } else {
            if (c == '\\' || c == q1 || c == q2) out += '\\';
            out += char(c);
        }
    }
    return out;
}

// ---- Value lines ----------------------------------------------------------------------------------

// The bytes of hex data: two-digit parts between commas, blanks around each; no part at all is no
// bytes. `out` null: only checked.
template <typename Text>
bool parseHexBytes(Text text, qsizetype from, QByteArray* out) {
    if (out) out->reserve((text.size() - from) / 3 + 1);
    for (qsizetype pos = from, part = 0;; ++part) {
        qsizetype comma = pos;
        while (comma < text.size() && unitOf(text[comma]) != u',') ++comma;
        const auto b = text.sliced(pos, comma - pos).trimmed();
        if (b.isEmpty()) return part == 0 && comma == text.size();  // "hex:" with no bytes
        if (b.size() > 2) return false;
        bool ok = false;
        const uint n = hexNumber(b, &ok);
        if (!ok) return false;
        if (out) *out += char(n);
        if (comma == text.size()) return true;
        pos = comma + 1;
    }
}

// Parses the data part of a value line ("...", str(N):"...", dword:..., hex:..., hex(N):...) from
// `pos`; `v` null: only checked.
template <typename Text>
bool parseData(Text text, qsizetype pos, Value* v) {
    auto strData = [&](qsizetype p, DWORD type) {
        if (p >= text.size() || unitOf(text[p]) != u'"') return false;
        ++p;
        if (!v) return unescape(text, p, u'"', NoOut{});
        v->data.clear();
        Utf16Out out{v->data};
        out.reserve(text.size() - p);
        if (!unescape(text, p, u'"', out)) return false;
        v->data.append(2, '\0');
        v->type = type;
        return true;
    };
    if (startsAt(text, pos, "\"")) return strData(pos, REG_SZ);
    if (startsAt(text, pos, "str(")) {
        const qsizetype close = findTypeEnd(text, pos);
        if (close < 0) return false;
        bool ok = false;
        const DWORD type = hexNumber(text.sliced(pos + 4, close - pos - 4), &ok);
        return ok && strData(close + 2, type);
    }
    if (startsAt(text, pos, "dword:")) {
        const auto digits = text.sliced(pos + 6).trimmed();
        bool ok = false;
        const uint n = digits.size() > 8 ? 0 : hexNumber(digits, &ok);
        if (!ok) return false;
        if (v) {
            v->type = REG_DWORD;
            v->data = QByteArray(4, '\0');
            for (int i = 0; i < 4; ++i) v->data[i] = char((n >> (8 * i)) & 0xff);
        }
        return true;
    }
    DWORD type = REG_BINARY;
    qsizetype hexStart;
    if (startsAt(text, pos, "hex:")) {
        hexStart = pos + 4;
    } else if (startsAt(text, pos, "hex(")) {
        const qsizetype close = findTypeEnd(text, pos);
        if (close < 0) return false;
        bool ok = false;
        type = hexNumber(text.sliced(pos + 4, close - pos - 4), &ok);
        if (!ok) return false;
        hexStart = close + 2;
    } else {
        return false;
    }
    if (!v) return parseHexBytes(text, hexStart, nullptr);
    v->data.clear();
    if (!parseHexBytes(text, hexStart, &v->data)) return false;
    v->type = type;
    return true;
}

// Reads the name of a value line ("name" or @) and the equals sign after it; pos ends at its data.
template <typename Text, typename Out>
bool parseName(Text text, qsizetype& pos, Out&& name) {
    pos = 0;
    if (startsAt(text, 0, "@")) {
        pos = 1;
    } else if (startsAt(text, 0, "\"")) {
        pos = 1;
        if (!unescape(text, pos, u'"', name)) return false;
    } else {
        return false;
    }
    while (pos < text.size() && unitOf(text[pos]) == u' ') ++pos;
    if (pos >= text.size() || unitOf(text[pos]) != u'=') return false;
    ++pos;
    while (pos < text.size() && unitOf(text[pos]) == u' ') ++pos;
    return true;
}

// Parses a value line: "name"=data or @=data; `v` null: only checked.
template <typename Text>
bool parseValue(Text text, Value* v) {
    qsizetype pos = 0;
    if (v) {
        v->name.clear();
        if (!parseName(text, pos, StringOut{v->name})) return false;
    } else if (!parseName(text, pos, NoOut{})) {
        return false;
    }
    return parseData(text, pos, v);
}

// ---- Lines and their text -------------------------------------------------------------------------

bool isAscii(QByteArrayView bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; p < end; ++p)
        if (uchar(*p) >= 0x80) return false;
    return true;
}

// How many '\n' the bytes hold, eight at a time: a byte of a word is 0 after the XOR just where it
// was '\n', and (b & 0x7f) + 0x7f | b has its top bit clear just for a 0 byte, with no carry between
// bytes; the multiplication adds up the eight bytes' flags in the top byte.
qsizetype countNewlines(QByteArrayView bytes) {
    constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    qsizetype n = 0;
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        word ^= 0x0a0a0a0a0a0a0a0aull;
        const uint64_t zeros = (~(((word & kLow7) + kLow7) | word) & ~kLow7) >> 7;
        n += qsizetype((zeros * 0x0101010101010101ull) >> 56);
    }
    for (; p < end; ++p) n += *p == '\n';
    return n;
}

QByteArrayView withoutCr(QByteArrayView line) { return line.endsWith('\r') ? line.chopped(1) : line; }

// A physical line's text (see the top of the file).
QString lineText(QByteArrayView line) { return QString::fromUtf8(withoutCr(line)); }

// The first character of a line's text: its first byte, or the one after a UTF-8 byte order mark,
// which decoding drops.
char leadOf(QByteArrayView line) {
    if (line.isEmpty()) return '\0';
    if (uchar(line[0]) == 0xef && line.size() >= 3 && uchar(line[1]) == 0xbb && uchar(line[2]) == 0xbf)
        return line.size() > 3 ? line[3] : '\0';
    return line[0];
}

template <typename Text>
qsizetype trailingBackslashes(Text text) {
    qsizetype n = 0;
    while (n < text.size() && unitOf(text[text.size() - 1 - n]) == u'\\') ++n;
    return n;
}

// A continued value's next physical line as its text joins the value: trimmed. How many backslashes
// the joined text then ends in, given `before` at the end of what came before (after the backslash
// dropped at the break).
qsizetype backslashesAfter(QByteArrayView piece, qsizetype before) {
    auto count = [before](auto text) {
        const qsizetype n = trailingBackslashes(text);
        return n == text.size() ? before + n : n;
    };
    if (isAscii(piece)) return count(piece.trimmed());
    const QString text = lineText(piece).trimmed();
    return count(QStringView(text));
}

// Where the physical line that begins at `from` ends: its '\n', or the end of the bytes.
qsizetype physicalLineEnd(QByteArrayView bytes, qsizetype from) {
    const void* nl = std::memchr(bytes.data() + from, '\n', size_t(bytes.size() - from));
    return nl ? static_cast<const char*>(nl) - bytes.data() : bytes.size();
}

// Where a line that begins a value ends, given its first physical line `first`, which ends at `end`:
// a line ending in a backslash continues on the next one (wrapped hex data), unless that is a header.
qsizetype valueLineEnd(QByteArrayView bytes, QByteArrayView first, qsizetype end) {
    qsizetype backslashes = trailingBackslashes(withoutCr(first));
    while (backslashes > 0 && end + 1 < bytes.size() && bytes[end + 1] != '[') {
        const qsizetype next = physicalLineEnd(bytes, end + 1);
        backslashes = backslashesAfter(bytes.sliced(end + 1, next - end - 1), backslashes - 1);
        end = next;
    }
    return end;
}

// Where the logical line that begins at `from` ends, as parse() found: the bytes after a line decide
// its end, and they never change, so the table keeps only where each line begins.
qsizetype logicalLineEnd(QByteArrayView bytes, qsizetype from) {
    const qsizetype end = physicalLineEnd(bytes, from);
    const QByteArrayView first = bytes.sliced(from, end - from);
    const char lead = leadOf(first);
    return lead == '"' || lead == '@' ? valueLineEnd(bytes, first, end) : end;
}

// Whether a logical line's text ends in a backslash: parse() would then join the line after it.
bool endsInBackslash(QByteArrayView raw) {
    qsizetype at = raw.indexOf('\n');
    qsizetype backslashes = trailingBackslashes(withoutCr(raw.first(at < 0 ? raw.size() : at)));
    while (at >= 0) {
        const qsizetype next = raw.indexOf('\n', at + 1);
        const QByteArrayView piece = raw.sliced(at + 1, (next < 0 ? raw.size() : next) - at - 1);
        backslashes = backslashesAfter(piece, std::max<qsizetype>(backslashes - 1, 0));
        at = next;
    }
    return backslashes > 0;
}

// Whether parse() would join the line after this one onto it: a line that begins a value and, with
// its own continuations joined, still ends in a backslash (wrapped hex cut short, a damaged line).
bool takesNextLine(QByteArrayView raw) {
    const char lead = leadOf(raw);
    return (lead == '"' || lead == '@') && endsInBackslash(raw);
}

// Calls f with a logical line's text: a QByteArrayView when the line is ASCII, else a QStringView.
template <typename F>
auto withText(QByteArrayView raw, F&& f) {
    const bool ascii = isAscii(raw);
    if (ascii && !raw.contains('\n')) return f(withoutCr(raw));
    QList<QByteArrayView> pieces;
    for (qsizetype at = 0;;) {
        const qsizetype next = raw.indexOf('\n', at);
        pieces << raw.sliced(at, (next < 0 ? raw.size() : next) - at);
        if (next < 0) break;
        at = next + 1;
    }
    if (ascii) {
        QByteArray joined = withoutCr(pieces.first()).toByteArray();
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            joined.chop(1);
            joined.append(pieces[i].trimmed());
        }
        return f(QByteArrayView(joined));
    }
    QString joined = lineText(pieces.first());
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        joined.chop(1);
        joined += lineText(pieces[i]).trimmed();
    }
    return f(QStringView(joined));
}

// A value as Wine wraps hex data: every physical line but the last ends in ",\" (the first after its
// '\r' is dropped, the others trimmed). Its name and bytes are read a line at a time, without joining
// its text: no part of the data runs over a break then. nullopt when the value has another shape or
// doesn't parse this way (the joined text then decides); `v` null: only checked.
std::optional<bool> parseWrappedHex(QByteArrayView raw, Value* v) {
    qsizetype at = raw.indexOf('\n');
    const QByteArrayView first = withoutCr(raw.first(at));
    if (!first.endsWith(",\\")) return std::nullopt;
    const QByteArrayView head = first.chopped(1);
    qsizetype pos = 0;
    QString name;
    if (!(v ? parseName(head, pos, StringOut{name}) : parseName(head, pos, NoOut{}))) return std::nullopt;
    DWORD type = REG_BINARY;
    qsizetype hexStart;
    if (startsAt(head, pos, "hex:")) {
        hexStart = pos + 4;
    } else if (startsAt(head, pos, "hex(")) {
        const qsizetype close = findTypeEnd(head, pos);
        bool ok = false;
        if (close >= 0) type = hexNumber(head.sliced(pos + 4, close - pos - 4), &ok);
        if (!ok) return std::nullopt;
        hexStart = close + 2;
    } else {
        return std::nullopt;
    }
    QByteArray data;
    if (v) data.reserve(raw.size() / 3 + 1);
    // The parts of one line's text; one that isn't the last ends in a comma, and the empty part after
    // that comma is the start of the next line's first.
    auto parts = [&](QByteArrayView text, bool last) {
        for (qsizetype p = 0;;) {
            const qsizetype comma = text.indexOf(',', p);
            if (comma < 0 && !last) return true;
            const QByteArrayView b = text.sliced(p, (comma < 0 ? text.size() : comma) - p).trimmed();
            bool ok = false;
            const uint n = b.isEmpty() || b.size() > 2 ? 0 : hexNumber(b, &ok);
            if (!ok) return false;
            if (v) data += char(n);
            if (comma < 0) return true;
            p = comma + 1;
        }
    };
    if (!parts(head.sliced(hexStart), false)) return std::nullopt;
    while (at >= 0) {
        const qsizetype next = raw.indexOf('\n', at + 1);
        QByteArrayView text = raw.sliced(at + 1, (next < 0 ? raw.size() : next) - at - 1).trimmed();
        if (next >= 0) {
            if (!text.endsWith(",\\")) return std::nullopt;
            text.chop(1);
        }
        if (!parts(text, next < 0)) return std::nullopt;
        at = next;
    }
    if (v) {
        v->name = name;
        v->type = type;
        v->data = data;
    }
    return true;
}

// Parses a value line from its bytes; `v` null: only checked.
bool parseValueLine(QByteArrayView raw, Value* v) {
    if (raw.contains('\n') && isAscii(raw))
        if (const auto wrapped = parseWrappedHex(raw, v)) return *wrapped;
    return withText(raw, [v](auto text) { return parseValue(text, v); });
}

// The name of a value line. A name and its equals sign on the first line read as they do in the
// joined text, which is made only when they don't.
std::optional<QString> parseValueName(QByteArrayView raw) {
    auto read = [](auto text) -> std::optional<QString> {
        QString name;
        qsizetype pos = 0;
        if (!parseName(text, pos, StringOut{name})) return std::nullopt;
        return name;
    };
    const qsizetype at = raw.indexOf('\n');
    if (at >= 0 && isAscii(raw.first(at)))
        if (const auto name = read(withoutCr(raw.first(at)).chopped(withoutCr(raw.first(at)).endsWith('\\') ? 1 : 0)))
            return name;
    return withText(raw, read);
}

// ---- Key paths and their hashes -------------------------------------------------------------------

// A header's key path, read from its text; nullopt when the header can't be parsed.
std::optional<QString> headerPath(QByteArrayView raw) {
    return withText(raw, [](auto text) -> std::optional<QString> {
        QString path;
        qsizetype pos = 1;  // past the '['
        if (!unescape(text, pos, u']', StringOut{path})) return std::nullopt;
        return path;
    });
}

// A name's code unit as sameName compares it: case folded. Surrogates, which it folds in pairs, hash
// as one value; equal names always hash alike, and the hash only picks the headers to compare.
uint64_t foldedUnit(char16_t u) {
    if (u < 128) return u >= u'A' && u <= u'Z' ? u + 32 : u;
    if (QChar::isSurrogate(u)) return 0xffff;
    return QChar::toCaseFolded(char32_t(u));
}

constexpr uint64_t kHashStart = 0xcbf29ce484222325ull;
uint64_t mix(uint64_t h, uint64_t x) { return (h ^ x) * 0x100000001b3ull; }
uint64_t endOfName(uint64_t h) { return mix(h, 0x10000); }  // no unit folds to it

// Hashes a path a unit at a time, as a header holds it (separators as single backslashes, empty
// names dropped): the hashes of its first 1, 2, ... names go to `out`.
struct PathHasher {
    std::vector<uint64_t>& out;
    uint64_t h = kHashStart;
    int32_t depth = 0;
    bool inName = false;

    void add(char16_t c) {
        if (c != u'\\') {
            h = mix(h, foldedUnit(c));
            inName = true;
        } else if (inName) {
            endName();
        }
    }
    void reserve(qsizetype) {}
    // The number of names.
    int32_t finish() {
        if (inName) endName();
        return depth;
    }

private:
    void endName() {
        h = endOfName(h);
        out.push_back(h);
        ++depth;
        inName = false;
    }
};

int32_t appendPathHashes(QStringView path, std::vector<uint64_t>& out) {
    PathHasher hasher{out};
    for (QChar c : path) hasher.add(c.unicode());
    return hasher.finish();
}

// A header's path hashes, read from its text into `out`; -1 (and nothing added) when the header
// can't be parsed.
int32_t appendHeaderHashes(QByteArrayView raw, std::vector<uint64_t>& out) {
    const size_t before = out.size();
    const int32_t depth = withText(raw, [&out](auto text) {
        PathHasher hasher{out};
        qsizetype pos = 1;  // past the '['
        return unescape(text, pos, u']', hasher) ? hasher.finish() : -1;
    });
    if (depth < 0) out.resize(before);
    return depth;
}

// The same for a path of names.
std::vector<uint64_t> pathHashes(const QStringList& path) {
    std::vector<uint64_t> out;
    uint64_t h = kHashStart;
    for (const QString& name : path) {
        for (QChar c : name) h = mix(h, foldedUnit(c.unicode()));
        h = endOfName(h);
        out.push_back(h);
    }
    return out;
}

bool samePrefix(const QStringList& names, const QStringList& path) {  // names begins with path
    if (names.size() < path.size()) return false;
    for (qsizetype i = 0; i < path.size(); ++i)
        if (!sameName(names[i], path[i])) return false;
    return true;
}

// Key order as Wine writes it: depth first, names compared without regard to case.
int comparePaths(const QStringList& a, const QStringList& b) {
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        int c = a[i].compare(b[i], Qt::CaseInsensitive);
        if (c) return c;
    }
    return int(a.size()) - int(b.size());
}

QByteArray formatValue(const Value& v) {
    QByteArray line = v.name.isEmpty() ? QByteArray("@") : "\"" + escape(v.name, '"', '"') + "\"";
    line += '=';
    const QByteArray& d = v.data;
    if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ || v.type == REG_MULTI_SZ) && d.size() >= 2 && d.size() % 2 == 0 &&
        d.endsWith(QByteArray(2, '\0'))) {
        // A multi-string keeps the zeros between its strings, as \0, the way Wine writes it.
        QString s = fromUtf16Data(d.left(d.size() - 2));
        if (v.type == REG_MULTI_SZ || !s.contains(QChar(0))) {
            if (v.type != REG_SZ) line += "str(" + QByteArray::number(v.type, 16) + "):";
            return line + "\"" + escape(s, '"', '"') + "\"";
        }
    }
    if (v.type == REG_DWORD && d.size() == 4) {
        uint n = uchar(d[0]) | uchar(d[1]) << 8 | uchar(d[2]) << 16 | uint(uchar(d[3])) << 24;
        return line + "dword:" + QByteArray::number(n, 16).rightJustified(8, '0');
    }
    line += v.type == REG_BINARY ? QByteArray("hex:") : "hex(" + QByteArray::number(v.type, 16) + "):";
    line.reserve(line.size() + d.size() * 3 + d.size() / 8);
    qsizetype lineStart = 0;
    static const char digits[] = "0123456789abcdef";
    for (qsizetype i = 0; i < d.size(); ++i) {
        line += digits[uchar(d[i]) >> 4];
        line += digits[uchar(d[i]) & 15];
        if (i + 1 < d.size()) {
            line += ',';
            if (line.size() - lineStart > 76) {
                line += "\\\n  ";
                lineStart = line.size() - 2;
            }
        }
    }
    return line;
}

}  // namespace

// ---- The table ------------------------------------------------------------------------------------

// The queries' and edits' way into a document's tables.
class DocEditor {
public:
    using Line = Doc::Line;
    using Header = Doc::Header;
    static constexpr Doc::LineKind kOther = Doc::OtherLine;
    static constexpr Doc::LineKind kHeader = Doc::HeaderLine;
    static constexpr Doc::LineKind kValue = Doc::ValueLine;

    // The names of header h's path; empty for one that can't be parsed.
    static QStringList headerNames(const Doc& doc, const Header& h) {
        return h.depth < 0 ? QStringList() : components(*headerPath(doc.raw(h.line)));
    }

    // Whether header h names the key `path` (hashes: pathHashes(path)).
    static bool namesKey(const Doc& doc, const Header& h, const QStringList& path, const std::vector<uint64_t>& hashes) {
        const int32_t depth = int32_t(path.size());
        if (h.depth != depth || (depth > 0 && doc.m_hashes[h.hashes + depth - 1] != hashes.back())) return false;
        return depth == 0 || samePrefix(headerNames(doc, h), path);
    }

    // Whether header h names a key at or below `path`.
    static bool atOrBelow(const Doc& doc, const Header& h, const QStringList& path, const std::vector<uint64_t>& hashes,
                          bool strictly) {
        const int32_t depth = int32_t(path.size());
        if (h.depth < depth + (strictly ? 1 : 0)) return false;
        if (depth > 0 && doc.m_hashes[h.hashes + depth - 1] != hashes.back()) return false;
        return depth == 0 || samePrefix(headerNames(doc, h), path);
    }

    // The line after header number k's section: the next header's, or the end.
    static qsizetype sectionEnd(const Doc& doc, size_t k) {
        return k + 1 < doc.m_headers.size() ? doc.m_headers[k + 1].line : doc.size();
    }

    // The header numbers of the sections of key `path`, in file order.
    static std::vector<size_t> sections(const Doc& doc, const QStringList& path) {
        const auto hashes = pathHashes(path);
        std::vector<size_t> out;
        for (size_t k = 0; k < doc.m_headers.size(); ++k)
            if (namesKey(doc, doc.m_headers[k], path, hashes)) out.push_back(k);
        return out;
    }

    // A value line's name, read without its data; nullopt when it can't be.
    static std::optional<QString> nameOf(const Doc& doc, qsizetype i) {
        if (doc.m_lines[size_t(i)].kind != Doc::ValueLine) return std::nullopt;
        return parseValueName(doc.raw(i));
    }

    static bool isValue(const Doc& doc, qsizetype i) {
        return doc.m_lines[size_t(i)].kind == Doc::ValueLine && parseValueLine(doc.raw(i), nullptr);
    }

    // Puts a line of its own bytes at `at`; a header names `path`.
    static void insert(Doc& doc, qsizetype at, const QByteArray& bytes, Doc::LineKind kind,
                       const QString& path = QString()) {
        Line line;
        line.at = uint64_t(doc.m_owned.size());
        line.kind = kind;
        line.owned = 1;
        doc.m_owned.append(bytes);
        doc.m_lines.insert(doc.m_lines.begin() + at, line);
        auto first = std::lower_bound(doc.m_headers.begin(), doc.m_headers.end(), at,
                                      [](const Header& h, qsizetype line) { return h.line < line; });
        for (auto it = first; it != doc.m_headers.end(); ++it) ++it->line;
        if (kind == Doc::HeaderLine) {
            Header h;
            h.line = at;
            h.hashes = uint32_t(doc.m_hashes.size());
            h.depth = appendPathHashes(path, doc.m_hashes);
            doc.m_headers.insert(first, h);
        }
    }

    // Line i holds these bytes from now on (a value line).
    static void replace(Doc& doc, qsizetype i, const QByteArray& bytes) {
        Line& line = doc.m_lines[size_t(i)];
        line.at = uint64_t(doc.m_owned.size());
        line.owned = 1;
        doc.m_owned.append(bytes);
    }

    static void remove(Doc& doc, qsizetype at, qsizetype count) {
        doc.m_lines.erase(doc.m_lines.begin() + at, doc.m_lines.begin() + at + count);
        auto byLine = [](const Header& h, qsizetype line) { return h.line < line; };
        auto first = std::lower_bound(doc.m_headers.begin(), doc.m_headers.end(), at, byLine);
        auto last = std::lower_bound(first, doc.m_headers.end(), at + count, byLine);
        first = doc.m_headers.erase(first, last);
        for (auto it = first; it != doc.m_headers.end(); ++it) it->line -= count;
    }

    // After a removal that left a new last line: one that took in a blank line after it (a line ending
    // in a backslash) keeps it only when a line end follows, so the file then ends in one.
    static void keepBlankAtEnd(Doc& doc) {
        if (doc.size() > 0 && doc.raw(doc.size() - 1).endsWith('\n')) doc.m_endsWithNewline = true;
    }

    static const std::vector<Header>& headers(const Doc& doc) { return doc.m_headers; }
    static bool isOwned(const Doc& doc, qsizetype i) { return doc.m_lines[size_t(i)].owned; }
    static qint64 at(const Doc& doc, qsizetype i) { return qint64(doc.m_lines[size_t(i)].at); }
    static const QByteArray& bytes(const Doc& doc) { return doc.m_bytes; }
};

Doc parse(const QByteArray& bytes) {
    Doc doc;
    doc.m_bytes = bytes;
    const qsizetype n = bytes.size();
    doc.m_endsWithNewline = n == 0 || bytes.endsWith('\n');
    doc.m_lines.reserve(size_t(countNewlines(bytes)) + 1);
    auto add = [&](qsizetype from, Doc::LineKind kind) {
        Doc::Line line;
        line.at = uint64_t(from);
        line.kind = kind;
        doc.m_lines.push_back(line);
    };
    static const QString rel = QStringLiteral(";; All keys relative to \\\\User\\\\");
    bool inKey = false;
    // Lines end at each '\n'; a line end at the very end starts no further line.
    for (qsizetype pos = 0; pos < n;) {
        qsizetype end = physicalLineEnd(bytes, pos);
        const QByteArrayView line(bytes.constData() + pos, end - pos);
        const char lead = leadOf(line);
        if (lead == '[') {
            Doc::Header h;
            h.line = doc.size();
            h.hashes = uint32_t(doc.m_hashes.size());
            h.depth = appendHeaderHashes(line, doc.m_hashes);
            doc.m_headers.push_back(h);
            add(pos, Doc::HeaderLine);
            inKey = true;
        } else if (lead == '"' || lead == '@') {
            end = valueLineEnd(bytes, line, end);
            add(pos, inKey ? Doc::ValueLine : Doc::OtherLine);
        } else {
            if (!inKey) {
                const QString text = lineText(line);
                if (text.trimmed() == u"#arch=win64") doc.m_win64 = true;
                if (text.startsWith(rel)) doc.m_sid = text.mid(rel.size()).trimmed();
            }
            add(pos, Doc::OtherLine);
        }
        pos = end + 1;
    }
    // A long value wrapped over many lines leaves much of the table's room unused.
    if (doc.m_lines.capacity() > 2 * doc.m_lines.size() + 1024) doc.m_lines.shrink_to_fit();
    return doc;
}

QByteArrayView Doc::raw(qsizetype i) const {
    const Line& line = m_lines[size_t(i)];
    if (line.owned) return m_owned[qsizetype(line.at)];
    return QByteArrayView(m_bytes.constData() + line.at, logicalLineEnd(m_bytes, qsizetype(line.at)) - qsizetype(line.at));
}

Kind Doc::kind(qsizetype i) const {
    switch (m_lines[size_t(i)].kind) {
    case HeaderLine: return Kind::Header;
    case ValueLine: return DocEditor::isValue(*this, i) ? Kind::Value : Kind::Other;
    default: return Kind::Other;
    }
}

QString Doc::keyPath(qsizetype i) const {
    if (m_lines[size_t(i)].kind != HeaderLine) return QString();
    return headerPath(raw(i)).value_or(QString());
}

bool Doc::keyValid(qsizetype i) const {
    return m_lines[size_t(i)].kind == HeaderLine && headerPath(raw(i)).has_value();
}

Value Doc::value(qsizetype i) const {
    Value v;
    if (m_lines[size_t(i)].kind != ValueLine || !parseValueLine(raw(i), &v)) return Value();
    return v;
}

QString Doc::valueName(qsizetype i) const { return DocEditor::nameOf(*this, i).value_or(QString()); }

Item Doc::item(qsizetype i) const {
    Item item;
    item.kind = kind(i);
    item.raw = raw(i).toByteArray();
    if (item.kind == Kind::Header) {
        const auto path = headerPath(raw(i));
        item.keyValid = path.has_value();
        item.keyPath = path.value_or(QString());
    } else if (item.kind == Kind::Value) {
        item.value = value(i);
    }
    return item;
}

bool operator==(const Doc& a, const Doc& b) {
    if (a.size() != b.size() || a.m_endsWithNewline != b.m_endsWithNewline || a.m_win64 != b.m_win64 ||
        a.m_sid != b.m_sid)
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!(a.item(i) == b.item(i))) return false;
    return true;
}

bool write(const Doc& doc, const std::function<bool(QByteArrayView)>& out) {
    const qsizetype n = doc.size();
    const QByteArray& bytes = DocEditor::bytes(doc);
    for (qsizetype i = 0; i < n;) {
        qsizetype j = i;
        QByteArrayView piece = doc.raw(i);
        if (!DocEditor::isOwned(doc, i)) {
            // The run of lines that lie one after the other in the file's bytes goes out at once.
            while (j + 1 < n && !DocEditor::isOwned(doc, j + 1) &&
                   DocEditor::at(doc, j + 1) == DocEditor::at(doc, j) + doc.raw(j).size() + 1)
                ++j;
            const qint64 from = DocEditor::at(doc, i);
            piece = QByteArrayView(bytes.constData() + from, DocEditor::at(doc, j) + doc.raw(j).size() - from);
        }
        bool newline = j + 1 < n || doc.endsWithNewline();
        // The file's own line end follows a line of its bytes that is not its last.
        if (newline && !DocEditor::isOwned(doc, j) && piece.data() + piece.size() < bytes.constData() + bytes.size()) {
            piece = QByteArrayView(piece.data(), piece.size() + 1);
            newline = false;
        }
        if (!out(piece) || (newline && !out("\n"))) return false;
        i = j + 1;
    }
    return true;
}

QByteArray serialize(const Doc& doc) {
    qsizetype size = doc.size();
    for (qsizetype i = 0; i < doc.size(); ++i) size += doc.raw(i).size();
    QByteArray out;
    out.reserve(size);
    write(doc, [&out](QByteArrayView piece) {
        out.append(piece);
        return true;
    });
    return out;
}

QStringList components(const QString& path) { return path.split(u'\\', Qt::SkipEmptyParts); }

bool sameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QByteArray utf16Data(const QString& text, bool withZero) {
    QByteArray d;
    d.reserve(2 * text.size() + 2);
    for (QChar c : text) {
        d += char(c.unicode() & 0xff);
        d += char(c.unicode() >> 8);
    }
    if (withZero) d.append(2, '\0');
    return d;
}

QString fromUtf16Data(const QByteArray& d) {
    QString s(d.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i) s[i] = QChar(char16_t(uchar(d[2 * i]) | (uchar(d[2 * i + 1]) << 8)));
    return s;
}

bool isStringType(DWORD t) { return t == REG_SZ || t == REG_EXPAND_SZ || t == REG_MULTI_SZ; }

bool keyExists(const Doc& doc, const QStringList& path) {
    if (path.isEmpty()) return true;
    const auto hashes = pathHashes(path);
    for (const auto& h : DocEditor::headers(doc))
        if (DocEditor::atOrBelow(doc, h, path, hashes, false)) return true;
    return false;
}

QList<qsizetype> valueItems(const Doc& doc, const QStringList& path) {
    QList<qsizetype> out;
    for (size_t k : DocEditor::sections(doc, path))
        for (qsizetype i = DocEditor::headers(doc)[k].line + 1; i < DocEditor::sectionEnd(doc, k); ++i)
            if (doc.kind(i) == Kind::Value) out.append(i);
    return out;
}

std::optional<qsizetype> findValue(const Doc& doc, const QStringList& path, const QString& name) {
    // Names first: only a line of the name is read whole.
    for (size_t k : DocEditor::sections(doc, path))
        for (qsizetype i = DocEditor::headers(doc)[k].line + 1; i < DocEditor::sectionEnd(doc, k); ++i) {
            const auto found = DocEditor::nameOf(doc, i);
            if (found && sameName(*found, name) && DocEditor::isValue(doc, i)) return i;
        }
    return std::nullopt;
}

QStringList subKeys(const Doc& doc, const QStringList& path) {
    const auto hashes = pathHashes(path);
    QStringList out;
    for (const auto& h : DocEditor::headers(doc))
        if (DocEditor::atOrBelow(doc, h, path, hashes, true)) out << DocEditor::headerNames(doc, h)[path.size()];
    // Each name once, as it was first written.
    auto before = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    std::stable_sort(out.begin(), out.end(), before);
    out.erase(std::unique(out.begin(), out.end(), [](const QString& a, const QString& b) { return sameName(a, b); }),
              out.end());
    return out;
}

void addKey(Doc& doc, const QStringList& path, qint64 now) {
    const qint64 secs = now >= 0 ? now : QDateTime::currentSecsSinceEpoch();
    const quint64 filetime = (quint64(secs) + 11644473600ull) * 10000000ull;
    const QString keyPath = path.join(u'\\');
    const QByteArray header = "[" + escape(keyPath, '[', ']') + "] " + QByteArray::number(secs);
    const QByteArray time = "#time=" + QByteArray::number(filetime, 16);
    qsizetype at = -1;
    for (const auto& h : DocEditor::headers(doc)) {
        if (h.depth >= 0 && comparePaths(DocEditor::headerNames(doc, h), path) > 0) {
            at = h.line;
            break;
        }
    }
    if (at < 0) {
        // A blank line to part it from the last key, unless that line would take the blank one in.
        const qsizetype n = doc.size();
        if (n > 0 && !doc.raw(n - 1).trimmed().isEmpty() && !takesNextLine(doc.raw(n - 1)))
            DocEditor::insert(doc, doc.size(), QByteArray(), DocEditor::kOther);
        DocEditor::insert(doc, doc.size(), header, DocEditor::kHeader, keyPath);
        DocEditor::insert(doc, doc.size(), time, DocEditor::kOther);
    } else {
        DocEditor::insert(doc, at, QByteArray(), DocEditor::kOther);
        DocEditor::insert(doc, at, time, DocEditor::kOther);
        DocEditor::insert(doc, at, header, DocEditor::kHeader, keyPath);
    }
}

void setValue(Doc& doc, const QStringList& path, const Value& v, qint64 now) {
    const QByteArray line = formatValue(v);
    if (auto i = findValue(doc, path, v.name)) {
        DocEditor::replace(doc, *i, line);
        return;
    }
    // After the last non-blank line of the key's first section.
    const auto sections = DocEditor::sections(doc, path);
    if (sections.empty()) {  // the key exists only through its sub keys so far
        addKey(doc, path, now);
        return setValue(doc, path, v, now);
    }
    const qsizetype header = DocEditor::headers(doc)[sections.front()].line;
    const qsizetype end = DocEditor::sectionEnd(doc, sections.front());
    qsizetype at = header + 1;
    for (qsizetype i = header + 1; i < end; ++i)
        if (!doc.raw(i).trimmed().isEmpty()) at = i + 1;
    // A line there that ends in a backslash would take the new line in as its continuation when the
    // file is read again: the new value goes before it.
    while (at > header + 1 && takesNextLine(doc.raw(at - 1))) --at;
    DocEditor::insert(doc, at, line, DocEditor::kValue);
}

void removeKey(Doc& doc, const QStringList& path) {
    const auto hashes = pathHashes(path);
    for (size_t k = 0; k < DocEditor::headers(doc).size();) {
        const auto& h = DocEditor::headers(doc)[k];
        if (DocEditor::namesKey(doc, h, path, hashes)) {
            const qsizetype from = h.line;
            DocEditor::remove(doc, from, DocEditor::sectionEnd(doc, k) - from);
        } else {
            ++k;
        }
    }
    DocEditor::keepBlankAtEnd(doc);
}

bool removeValue(Doc& doc, const QStringList& path, const QString& name) {
    auto found = findValue(doc, path, name);
    if (!found) return false;
    while (found) {
        DocEditor::remove(doc, *found, 1);
        found = findValue(doc, path, name);
    }
    DocEditor::keepBlankAtEnd(doc);
    return true;
}

}  // namespace regtext
