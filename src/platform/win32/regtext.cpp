// Wine's text registry format: parsing, queries, edits that keep every other line, serialising.
#include "platform/win32/regtext.h"

#include <QDateTime>

#include <algorithm>

namespace regtext {
namespace {

bool isHex(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Reads an escaped text from `s` at `pos` up to the unescaped character `end`; pos ends just past it.
std::optional<QString> unescape(const QString& s, qsizetype& pos, QChar end) {
    QString out;
    while (pos < s.size()) {
        QChar c = s[pos++];
        if (c == end) return out;
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (pos >= s.size()) return std::nullopt;
        QChar e = s[pos++];
        switch (e.unicode()) {
        case 'a': out += QChar(7); break;
        case 'b': out += QChar(8); break;
        case 'e': out += QChar(27); break;
        case 'f': out += QChar(12); break;
        case 'n': out += QChar(10); break;
        case 'r': out += QChar(13); break;
        case 't': out += QChar(9); break;
        case 'v': out += QChar(11); break;
        case 'x': {
            uint v = 0;
            int n = 0;
            while (n < 4 && pos < s.size() && isHex(s[pos])) {
                v = v * 16 + QString(s[pos]).toUInt(nullptr, 16);
                ++pos;
                ++n;
            }
            if (n == 0) return std::nullopt;
            out += QChar(char16_t(v));
            break;
        }
        default:
            if (e >= u'0' && e <= u'7') {
                uint v = e.unicode() - '0';
                int n = 1;
                while (n < 3 && pos < s.size() && s[pos] >= u'0' && s[pos] <= u'7') {
                    v = v * 8 + (s[pos].unicode() - '0');
                    ++pos;
                    ++n;
                }
                out += QChar(char16_t(v));
            } else {
                out += e;
            }
        }
    }
    return std::nullopt;  // no closing character
}

// Escapes a text as Wine writes it: ASCII stays, code units above 127 become \x escapes, control
// characters C escapes or octal, and the backslash and the two given characters get a backslash.
QByteArray escape(const QString& s, char q1, char q2) {
    static const char cEscapes[33] = ".......abtnvfr.............e....";
    QByteArray out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t c = s[i].unicode();
        bool nextHex = i + 1 < s.size() && s[i + 1].unicode() < 128 && isHex(s[i + 1]);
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

// Parses the data part of a value line ("...", str(N):"...", dword:..., hex:..., hex(N):...).
// `text` holds the logical line with continuations already joined.
bool parseData(const QString& text, qsizetype pos, Value& v) {
    auto strData = [&](qsizetype p, DWORD type) {
        if (p >= text.size() || text[p] != u'"') return false;
        ++p;
        auto s = unescape(text, p, u'"');
        if (!s) return false;
        v.type = type;
        v.data = utf16Data(*s, true);
        return true;
    };
    QStringView rest = QStringView(text).mid(pos);
    if (rest.startsWith(u'"')) return strData(pos, REG_SZ);
    if (rest.startsWith(u"str(")) {
        qsizetype close = text.indexOf(u"):", pos);
        if (close < 0) return false;
        bool ok = false;
        DWORD type = text.mid(pos + 4, close - pos - 4).toUInt(&ok, 16);
        return ok && strData(close + 2, type);
    }
    if (rest.startsWith(u"dword:")) {
        QString digits = text.mid(pos + 6).trimmed();
        bool ok = false;
        uint n = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 8) return false;
        v.type = REG_DWORD;
        v.data = QByteArray(4, '\0');
        for (int i = 0; i < 4; ++i) v.data[i] = char((n >> (8 * i)) & 0xff);
        return true;
    }
    qsizetype hexStart;
    if (rest.startsWith(u"hex:")) {
        v.type = REG_BINARY;
        hexStart = pos + 4;
    } else if (rest.startsWith(u"hex(")) {
        qsizetype close = text.indexOf(u"):", pos);
        if (close < 0) return false;
        bool ok = false;
        v.type = text.mid(pos + 4, close - pos - 4).toUInt(&ok, 16);
        if (!ok) return false;
        hexStart = close + 2;
    } else {
        return false;
    }
    v.data.clear();
    const QStringList parts = text.mid(hexStart).split(u',');
    for (const QString& part : parts) {
        QString b = part.trimmed();
        if (b.isEmpty() && parts.size() == 1) break;  // hex: with no bytes
        bool ok = false;
        uint n = b.toUInt(&ok, 16);
        if (!ok || b.size() > 2) return false;
        v.data += char(n);
    }
    return true;
}

// Parses a value line: "name"=data or @=data.
bool parseValue(const QString& text, Value& v) {
    qsizetype pos = 0;
    if (text.startsWith(u'@')) {
        v.name.clear();
        pos = 1;
    } else if (text.startsWith(u'"')) {
        pos = 1;
        auto name = unescape(text, pos, u'"');
        if (!name) return false;
        v.name = *name;
    } else {
        return false;
    }
    while (pos < text.size() && text[pos] == u' ') ++pos;
    if (pos >= text.size() || text[pos] != u'=') return false;
    ++pos;
    while (pos < text.size() && text[pos] == u' ') ++pos;
    return parseData(text, pos, v);
}

// Parses a key header "[path] time"; the path's separators are escaped backslashes.
bool parseHeader(const QString& text, QString& path) {
    qsizetype pos = 1;
    auto name = unescape(text, pos, u']');
    if (!name) return false;
    path = *name;
    return true;
}

QString lineText(const QByteArray& raw) {
    QByteArray l = raw;
    if (l.endsWith('\r')) l.chop(1);
    return QString::fromUtf8(l);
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
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < d.size(); ++i) {
        line += QByteArray::number(uchar(d[i]), 16).rightJustified(2, '0');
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

// Whether parse() would join the line after this item onto it: a line that begins a value and, with
// its own continuations joined, still ends in a backslash (wrapped hex cut short, a damaged line).
bool takesNextLine(const Item& item) {
    if (!item.raw.startsWith('"') && !item.raw.startsWith('@')) return false;
    const QList<QByteArray> lines = item.raw.split('\n');
    QString joined = lineText(lines.first());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        joined.chop(1);
        joined += lineText(lines[i]).trimmed();
    }
    return joined.endsWith(u'\\');
}

// After a removal that left a new last line: one that took in a blank line after it (a line ending
// in a backslash) keeps it only when a line end follows, so the file then ends in one.
void keepBlankAtEnd(Doc& doc) {
    if (!doc.items.isEmpty() && doc.items.last().raw.endsWith('\n')) doc.endsWithNewline = true;
}

bool samePath(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameName(a[i], b[i])) return false;
    return true;
}

bool isBelow(const QStringList& path, const QStringList& base) {  // strictly below
    if (path.size() <= base.size()) return false;
    for (qsizetype i = 0; i < base.size(); ++i)
        if (!sameName(path[i], base[i])) return false;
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

}  // namespace

Doc parse(const QByteArray& bytes) {
    Doc doc;
    QList<QByteArray> lines = bytes.split('\n');
    doc.endsWithNewline = bytes.isEmpty() || bytes.endsWith('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    bool inKey = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Item item;
        item.raw = lines[i];
        QString text = lineText(lines[i]);
        if (text.startsWith(u'[')) {
            item.kind = Kind::Header;
            item.keyValid = parseHeader(text, item.keyPath);
            inKey = true;
        } else if (text.startsWith(u'"') || text.startsWith(u'@')) {
            // A line ending in a backslash continues on the next one (wrapped hex data).
            QString joined = text;
            while (joined.endsWith(u'\\') && i + 1 < lines.size() && !lines[i + 1].startsWith('[')) {
                joined.chop(1);
                ++i;
                item.raw += '\n';
                item.raw += lines[i];
                joined += lineText(lines[i]).trimmed();
            }
            if (inKey && parseValue(joined, item.value)) item.kind = Kind::Value;
        } else if (!inKey) {
            if (text.trimmed() == u"#arch=win64") doc.win64 = true;
            static const QString rel = QStringLiteral(";; All keys relative to \\\\User\\\\");
            if (text.startsWith(rel)) doc.sid = text.mid(rel.size()).trimmed();
        }
        doc.items.append(item);
    }
    return doc;
}

QByteArray serialize(const Doc& doc) {
    QByteArray out;
    for (qsizetype i = 0; i < doc.items.size(); ++i) {
        out += doc.items[i].raw;
        if (i + 1 < doc.items.size() || doc.endsWithNewline) out += '\n';
    }
    return out;
}

QStringList components(const QString& path) { return path.split(u'\\', Qt::SkipEmptyParts); }

bool sameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QByteArray utf16Data(const QString& text, bool withZero) {
    QByteArray d;
    for (QChar c : text) {
        d += char(c.unicode() & 0xff);
        d += char(c.unicode() >> 8);
    }
    if (withZero) d.append(2, '\0');
    return d;
}

QString fromUtf16Data(const QByteArray& d) {
    QString s;
    for (qsizetype i = 0; i + 1 < d.size(); i += 2) s += QChar(char16_t(uchar(d[i]) | (uchar(d[i + 1]) << 8)));
    return s;
}

bool isStringType(DWORD t) { return t == REG_SZ || t == REG_EXPAND_SZ || t == REG_MULTI_SZ; }

bool keyExists(const Doc& doc, const QStringList& path) {
    if (path.isEmpty()) return true;
    for (const Item& it : doc.items) {
        if (it.kind != Kind::Header || !it.keyValid) continue;
        QStringList p = components(it.keyPath);
        if (samePath(p, path) || isBelow(p, path)) return true;
    }
    return false;
}

// The values of a key, in file order, from every header that names it.
QList<qsizetype> valueItems(const Doc& doc, const QStringList& path) {
    QList<qsizetype> out;
    bool in = false;
    for (qsizetype i = 0; i < doc.items.size(); ++i) {
        const Item& it = doc.items[i];
        if (it.kind == Kind::Header)
            in = it.keyValid && samePath(components(it.keyPath), path);
        else if (in && it.kind == Kind::Value)
            out.append(i);
    }
    return out;
}

std::optional<qsizetype> findValue(const Doc& doc, const QStringList& path, const QString& name) {
    for (qsizetype i : valueItems(doc, path))
        if (sameName(doc.items[i].value.name, name)) return i;
    return std::nullopt;
}

QStringList subKeys(const Doc& doc, const QStringList& path) {
    QStringList out;
    for (const Item& it : doc.items) {
        if (it.kind != Kind::Header || !it.keyValid) continue;
        QStringList p = components(it.keyPath);
        if (!isBelow(p, path)) continue;
        const QString& n = p[path.size()];
        if (!out.contains(n, Qt::CaseInsensitive)) out.append(n);
    }
    std::sort(out.begin(), out.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return out;
}

void addKey(Doc& doc, const QStringList& path, qint64 now) {
    const qint64 secs = now >= 0 ? now : QDateTime::currentSecsSinceEpoch();
    const quint64 filetime = (quint64(secs) + 11644473600ull) * 10000000ull;
    Item header;
    header.kind = Kind::Header;
    header.keyPath = path.join(u'\\');
    header.keyValid = true;
    header.raw = "[" + escape(header.keyPath, '[', ']') + "] " + QByteArray::number(secs);
    Item time;
    time.raw = "#time=" + QByteArray::number(filetime, 16);
    qsizetype at = -1;
    for (qsizetype i = 0; i < doc.items.size(); ++i) {
        const Item& it = doc.items[i];
        if (it.kind == Kind::Header && it.keyValid && comparePaths(components(it.keyPath), path) > 0) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        // A blank line to part it from the last key, unless that line would take the blank one in.
        if (!doc.items.isEmpty() && !doc.items.last().raw.trimmed().isEmpty() && !takesNextLine(doc.items.last()))
            doc.items.append(Item());
        doc.items << header << time;
    } else {
        doc.items.insert(at, Item());
        doc.items.insert(at, time);
        doc.items.insert(at, header);
    }
}

void setValue(Doc& doc, const QStringList& path, const Value& v, qint64 now) {
    Item item;
    item.kind = Kind::Value;
    item.value = v;
    item.raw = formatValue(v);
    if (auto i = findValue(doc, path, v.name)) {
        doc.items[*i] = item;
        return;
    }
    // After the last non-blank line of the key's first section.
    qsizetype header = -1;
    for (qsizetype i = 0; i < doc.items.size(); ++i) {
        const Item& it = doc.items[i];
        if (it.kind == Kind::Header && it.keyValid && samePath(components(it.keyPath), path)) {
            header = i;
            break;
        }
    }
    if (header < 0) {  // the key exists only through its sub keys so far
        addKey(doc, path, now);
        return setValue(doc, path, v, now);
    }
    qsizetype at = header + 1;
    for (qsizetype i = header + 1; i < doc.items.size() && doc.items[i].kind != Kind::Header; ++i)
        if (!doc.items[i].raw.trimmed().isEmpty()) at = i + 1;
    // A line there that ends in a backslash would take the new line in as its continuation when the
    // file is read again: the new value goes before it.
    while (at > header + 1 && takesNextLine(doc.items[at - 1])) --at;
    doc.items.insert(at, item);
}

void removeKey(Doc& doc, const QStringList& path) {
    for (qsizetype i = 0; i < doc.items.size();) {
        const Item& it = doc.items[i];
        if (it.kind == Kind::Header && it.keyValid && samePath(components(it.keyPath), path)) {
            qsizetype end = i + 1;
            while (end < doc.items.size() && doc.items[end].kind != Kind::Header) ++end;
            doc.items.remove(i, end - i);
        } else {
            ++i;
        }
    }
    keepBlankAtEnd(doc);
}

bool removeValue(Doc& doc, const QStringList& path, const QString& name) {
    auto found = findValue(doc, path, name);
    if (!found) return false;
    while (found) {
        doc.items.removeAt(*found);
        found = findValue(doc, path, name);
    }
    keepBlankAtEnd(doc);
    return true;
}

}  // namespace regtext
