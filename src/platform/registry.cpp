// The registry stand-ins: Wine's text registry files read and edited line by line, and the handle table.
#include "platform/registry.h"

#include "platform/codepage.h"
#include "platform/dospath.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<uint64_t> g_calls{0};

constexpr const char* kDefaultSid = "S-1-5-21-0-0-0-1000";

// ---- Wine's text format ---------------------------------------------------------------------------

struct Value {
    QString name;  // empty: the default value "@"
    DWORD type = REG_NONE;
    QByteArray data;  // as stored: string types in UTF-16LE
};

enum class Kind { Other, Header, Value };

// One logical line of the file: a key header, a value (over several physical lines when wrapped),
// or anything else (blank, comment, #time, #arch, lines that can't be parsed), kept as raw bytes.
struct Item {
    Kind kind = Kind::Other;
    QByteArray raw;   // physical lines joined by '\n', without the last line's end
    QString keyPath;  // Header: the key's path; empty when the header can't be parsed
    bool keyValid = false;
    Value value;
};

struct Doc {
    QList<Item> items;
    bool endsWithNewline = true;
    bool win64 = false;
    QString sid;  // user.reg: the SID in the ";; All keys relative to" line
};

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

Doc parseDoc(const QByteArray& bytes) {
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

QByteArray formatValue(const Value& v) {
    QByteArray line = v.name.isEmpty() ? QByteArray("@") : "\"" + escape(v.name, '"', '"') + "\"";
    line += '=';
    const QByteArray& d = v.data;
    if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && d.size() >= 2 && d.size() % 2 == 0 &&
        d.endsWith(QByteArray(2, '\0'))) {
        QString s = fromUtf16Data(d.left(d.size() - 2));
        if (!s.contains(QChar(0))) {
            if (v.type == REG_EXPAND_SZ) line += "str(2):";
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

// ---- paths -----------------------------------------------------------------------------------------

QStringList components(const QString& path) { return path.split(u'\\', Qt::SkipEmptyParts); }

bool sameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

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

// ---- queries on a document -------------------------------------------------------------------------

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

// ---- edits on a document ---------------------------------------------------------------------------

QByteArray keyHeaderLines(const QStringList& path) {
    qint64 secs = QDateTime::currentSecsSinceEpoch();
    quint64 filetime = (quint64(secs) + 11644473600ull) * 10000000ull;
    return "[" + escape(path.join(u'\\'), '[', ']') + "] " + QByteArray::number(secs) +
           "\n#time=" + QByteArray::number(filetime, 16);
}

void addKey(Doc& doc, const QStringList& path) {
    Item header;
    header.kind = Kind::Header;
    header.keyPath = path.join(u'\\');
    header.keyValid = true;
    header.raw = keyHeaderLines(path);
    qsizetype at = -1;
    for (qsizetype i = 0; i < doc.items.size(); ++i) {
        const Item& it = doc.items[i];
        if (it.kind == Kind::Header && it.keyValid && comparePaths(components(it.keyPath), path) > 0) {
            at = i;
            break;
        }
    }
    Item blank;
    if (at >= 0) {
        doc.items.insert(at, blank);
        doc.items.insert(at, header);
    } else {
        if (!doc.items.isEmpty() && !doc.items.last().raw.trimmed().isEmpty()) doc.items.append(blank);
        doc.items.append(header);
    }
}

void setValue(Doc& doc, const QStringList& path, const Value& v) {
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
        addKey(doc, path);
        return setValue(doc, path, v);
    }
    qsizetype at = header + 1;
    for (qsizetype i = header + 1; i < doc.items.size() && doc.items[i].kind != Kind::Header; ++i)
        if (!doc.items[i].raw.trimmed().isEmpty()) at = i + 1;
    doc.items.insert(at, item);
}

// Removes every section of the key: its header and the lines up to the next header.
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
}

// ---- hive files ------------------------------------------------------------------------------------

enum class Hive { None, Machine, User, Users };

QString hiveFile(Hive h) {
    QString prefix = QString::fromStdString(dospath::prefixPath());
    return prefix + (h == Hive::Machine ? "/system.reg" : "/user.reg");
}

QByteArray newHiveText(Hive h) {
    QByteArray rel = h == Hive::Machine ? QByteArray("\\\\Machine") : QByteArray("\\\\User\\\\") + kDefaultSid;
    return "WINE REGISTRY Version 2\n;; All keys relative to " + rel + "\n";
}

struct CacheEntry {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    std::shared_ptr<const Doc> doc;
};
std::mutex g_cacheMutex;
std::map<QString, CacheEntry> g_cache;

bool readAll(int fd, QByteArray& out) {
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(buf, n);
    }
}

// The file's document; a missing or unreadable file is an empty hive.
std::shared_ptr<const Doc> loadDoc(const QString& file) {
    QByteArray path = file.toLocal8Bit();
    int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::make_shared<const Doc>();
    struct stat st {};
    ::fstat(fd, &st);
    {
        std::lock_guard lock(g_cacheMutex);
        auto it = g_cache.find(file);
        if (it != g_cache.end() && it->second.dev == st.st_dev && it->second.ino == st.st_ino &&
            it->second.size == st.st_size && it->second.mtime.tv_sec == st.st_mtim.tv_sec &&
            it->second.mtime.tv_nsec == st.st_mtim.tv_nsec) {
            ::close(fd);
            return it->second.doc;
        }
    }
    QByteArray bytes;
    bool ok = readAll(fd, bytes);
    ::close(fd);
    if (!ok) return std::make_shared<const Doc>();
    auto doc = std::make_shared<const Doc>(parseDoc(bytes));
    std::lock_guard lock(g_cacheMutex);
    g_cache[file] = CacheEntry{st.st_dev, st.st_ino, st.st_size, st.st_mtim, doc};
    return doc;
}

bool makeFolders(const QByteArray& dir) {
    struct stat st {};
    if (::stat(dir.constData(), &st) == 0) return S_ISDIR(st.st_mode);
    qsizetype slash = dir.lastIndexOf('/');
    if (slash > 0 && !makeFolders(dir.left(slash))) return false;
    return ::mkdir(dir.constData(), 0777) == 0 || errno == EEXIST;
}

// Changes a hive file under its lock: re-reads it, lets `edit` change the document (edit returns a
// result code; non-zero leaves the file alone), and replaces the file through a temporary file in
// the same folder. 5 when the file can't be written.
template <typename Edit>
LONG editHive(Hive h, Edit edit) {
    const QString file = hiveFile(h);
    const QByteArray path = file.toLocal8Bit();
    const QByteArray dir = path.left(path.lastIndexOf('/'));
    if (dir.isEmpty() || !makeFolders(dir)) return ERROR_ACCESS_DENIED;

    int lockFd = ::open((path + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0) return ERROR_ACCESS_DENIED;
    while (::flock(lockFd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(lockFd);
            return ERROR_ACCESS_DENIED;
        }
    }
    struct Unlock {
        int fd;
        ~Unlock() {
            ::flock(fd, LOCK_UN);
            ::close(fd);
        }
    } unlock{lockFd};

    QByteArray bytes;
    struct stat st {};
    mode_t mode = 0644;
    int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fstat(fd, &st);
        mode = st.st_mode & 07777;
        bool ok = readAll(fd, bytes);
        ::close(fd);
        if (!ok) return ERROR_ACCESS_DENIED;
        // Checked here rather than left to the kernel, which lets root write anything.
        if (!(st.st_mode & S_IWUSR)) return ERROR_ACCESS_DENIED;
    } else if (errno != ENOENT) {
        return ERROR_ACCESS_DENIED;
    }
    if (bytes.isEmpty()) bytes = newHiveText(h);  // a missing or empty file starts as an empty hive

    Doc doc = parseDoc(bytes);
    LONG rc = edit(doc);
    if (rc != ERROR_SUCCESS) return rc;
    const QByteArray out = serialize(doc);

    QByteArray tmpl = path + ".XXXXXX";
    int tmp = ::mkstemp(tmpl.data());
    if (tmp < 0) return ERROR_ACCESS_DENIED;
    bool ok = ::fchmod(tmp, mode) == 0;
    for (qsizetype done = 0; ok && done < out.size();) {
        ssize_t n = ::write(tmp, out.constData() + done, size_t(out.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += n;
    }
    ok = ok && ::fsync(tmp) == 0;
    ok = ::close(tmp) == 0 && ok;
    ok = ok && ::rename(tmpl.constData(), path.constData()) == 0;
    if (!ok) {
        ::unlink(tmpl.constData());
        return ERROR_ACCESS_DENIED;
    }
    return ERROR_SUCCESS;
}

// ---- keys and handles ------------------------------------------------------------------------------

// A key as the files see it: the hive and the path inside it. Users is HKEY_USERS itself, whose only
// sub key is the user's SID.
struct KeyRef {
    Hive hive = Hive::None;
    QStringList path;
};

std::mutex g_handleMutex;
std::map<uintptr_t, KeyRef> g_handles;
uintptr_t g_nextHandle = 0x1000;

bool isPredefined(HKEY k) {
    auto v = reinterpret_cast<uintptr_t>(k);
    return v >= 0x80000000u && v <= 0x80000006u;
}

std::optional<KeyRef> lookup(HKEY k) {
    auto v = reinterpret_cast<uintptr_t>(k);
    if (isPredefined(k)) {
        switch (v - 0x80000000u) {
        case 0: return KeyRef{Hive::Machine, {"Software", "Classes"}};
        case 1: return KeyRef{Hive::User, {}};
        case 2: return KeyRef{Hive::Machine, {}};
        case 3: return KeyRef{Hive::Users, {}};
        case 5: return KeyRef{Hive::Machine, {"System", "CurrentControlSet", "Hardware Profiles", "Current"}};
        default: return KeyRef{Hive::None, {}};
        }
    }
    std::lock_guard lock(g_handleMutex);
    auto it = g_handles.find(v);
    if (it == g_handles.end()) return std::nullopt;
    return it->second;
}

HKEY newHandle(const KeyRef& ref) {
    std::lock_guard lock(g_handleMutex);
    uintptr_t v = g_nextHandle;
    g_nextHandle += 4;
    g_handles[v] = ref;
    return reinterpret_cast<HKEY>(v);
}

QString ansi(const char* s) { return s ? rt::fromAnsi(s, qsizetype(std::strlen(s))) : QString(); }

QString userSid() {
    auto doc = loadDoc(hiveFile(Hive::User));
    return doc->sid.isEmpty() ? QString::fromLatin1(kDefaultSid) : doc->sid;
}

// The key a sub key names below a key: HKEY_USERS\<sid> leads into user.reg, and a 32-bit program's
// HKEY_LOCAL_MACHINE\Software leads to Software\Wow6432Node when the machine is 64-bit. Keys of
// HKEY_USERS other than the SID, and roots with no hive, come back with Hive::None.
KeyRef resolve(const KeyRef& base, const QString& sub) {
    KeyRef r = base;
    r.path += components(sub);
    if (r.hive == Hive::Users && !r.path.isEmpty()) {
        if (sameName(r.path[0], userSid())) {
            r.hive = Hive::User;
            r.path.removeFirst();
        } else
            r.hive = Hive::None;
    }
    if (r.hive == Hive::Machine && !r.path.isEmpty() && sameName(r.path[0], u"Software") &&
        !(r.path.size() > 1 && (sameName(r.path[1], u"Wow6432Node") || sameName(r.path[1], u"Classes"))) &&
        loadDoc(hiveFile(Hive::Machine))->win64) {
        r.path.insert(1, QStringLiteral("Wow6432Node"));
    }
    return r;
}

bool exists(const KeyRef& r) {
    switch (r.hive) {
    case Hive::None: return false;
    case Hive::Users: return true;
    default: break;
    }
    // A root key exists even when its file holds nothing yet.
    if (r.path.isEmpty()) return true;
    return keyExists(*loadDoc(hiveFile(r.hive)), r.path);
}

// Values can only live in the two hive files.
bool hasFile(const KeyRef& r) { return r.hive == Hive::Machine || r.hive == Hive::User; }

// Copies data out as RegQueryValueExA does: string types in Windows-1252.
QByteArray ansiData(const Value& v) {
    if (!isStringType(v.type)) return v.data;
    return rt::toAnsi(fromUtf16Data(v.data));
}

LONG copyOut(const QByteArray& data, BYTE* lpData, DWORD* lpcbData) {
    if (!lpcbData) return ERROR_SUCCESS;
    DWORD needed = DWORD(data.size());
    if (lpData && *lpcbData < needed) {
        *lpcbData = needed;
        return ERROR_MORE_DATA;
    }
    if (lpData) std::memcpy(lpData, data.constData(), needed);
    *lpcbData = needed;
    return ERROR_SUCCESS;
}

LONG copyName(const QString& name, char* buf, DWORD* cch) {
    QByteArray a = rt::toAnsi(name);
    if (!buf || !cch) return ERROR_INVALID_PARAMETER;
    if (*cch < DWORD(a.size()) + 1) return ERROR_MORE_DATA;
    std::memcpy(buf, a.constData(), size_t(a.size()) + 1);
    *cch = DWORD(a.size());
    return ERROR_SUCCESS;
}

}  // namespace

uint64_t reg::callCount() { return g_calls.load(); }

LONG RegOpenKeyExA(HKEY hKey, const char* lpSubKey, DWORD, DWORD, HKEY* phkResult) {
    ++g_calls;
    auto base = lookup(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    QString sub = ansi(lpSubKey);
    if (isPredefined(hKey) && components(sub).isEmpty()) {
        if (base->hive == Hive::None) return ERROR_FILE_NOT_FOUND;
        *phkResult = hKey;
        return ERROR_SUCCESS;
    }
    KeyRef r = resolve(*base, sub);
    if (!exists(r)) return ERROR_FILE_NOT_FOUND;
    *phkResult = newHandle(r);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY hKey, const char* lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                      DWORD* lpcbData) {
    ++g_calls;
    auto key = lookup(hKey);
    if (!key) return ERROR_INVALID_HANDLE;
    if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
    KeyRef r = resolve(*key, QString());
    if (!hasFile(r)) return ERROR_FILE_NOT_FOUND;
    auto doc = loadDoc(hiveFile(r.hive));
    auto i = findValue(*doc, r.path, ansi(lpValueName));
    if (!i) return ERROR_FILE_NOT_FOUND;
    const Value& v = doc->items[*i].value;
    if (lpType) *lpType = v.type;
    return copyOut(ansiData(v), lpData, lpcbData);
}

LONG RegCloseKey(HKEY hKey) {
    ++g_calls;
    if (isPredefined(hKey)) return ERROR_SUCCESS;
    std::lock_guard lock(g_handleMutex);
    return g_handles.erase(reinterpret_cast<uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegCreateKeyA(HKEY hKey, const char* lpSubKey, HKEY* phkResult) {
    ++g_calls;
    auto base = lookup(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    QString sub = ansi(lpSubKey);
    if (components(sub).isEmpty()) {
        if (base->hive == Hive::None) return ERROR_FILE_NOT_FOUND;
        *phkResult = isPredefined(hKey) ? hKey : newHandle(*base);
        return ERROR_SUCCESS;
    }
    KeyRef r = resolve(*base, sub);
    if (r.hive == Hive::None) return ERROR_FILE_NOT_FOUND;
    if (r.hive == Hive::Users) return ERROR_ACCESS_DENIED;
    if (!exists(r)) {
        LONG rc = editHive(r.hive, [&](Doc& doc) {
            if (!keyExists(doc, r.path)) addKey(doc, r.path);
            return ERROR_SUCCESS;
        });
        if (rc != ERROR_SUCCESS) return rc;
    }
    *phkResult = newHandle(r);
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY hKey, const char* lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    ++g_calls;
    auto key = lookup(hKey);
    if (!key) return ERROR_INVALID_HANDLE;
    if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
    KeyRef r = resolve(*key, QString());
    if (r.hive == Hive::None) return ERROR_FILE_NOT_FOUND;
    if (r.hive == Hive::Users) return ERROR_ACCESS_DENIED;
    Value v;
    v.name = ansi(lpValueName);
    v.type = dwType;
    QByteArray raw(reinterpret_cast<const char*>(lpData), qsizetype(cbData));
    v.data = isStringType(dwType) ? utf16Data(rt::fromAnsi(raw), false) : raw;
    return editHive(r.hive, [&](Doc& doc) {
        // The key may have gone since it was opened.
        if (!keyExists(doc, r.path)) return ERROR_FILE_NOT_FOUND;
        setValue(doc, r.path, v);
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteKeyA(HKEY hKey, const char* lpSubKey) {
    ++g_calls;
    auto base = lookup(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    QString sub = ansi(lpSubKey);
    if (isPredefined(hKey) && components(sub).isEmpty())
        return base->hive == Hive::None ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
    KeyRef r = resolve(*base, sub);
    if (!hasFile(r)) return r.hive == Hive::None ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
    if (r.path.isEmpty()) return ERROR_ACCESS_DENIED;  // the SID key, the root of user.reg
    if (!exists(r)) return ERROR_FILE_NOT_FOUND;
    return editHive(r.hive, [&](Doc& doc) {
        if (!keyExists(doc, r.path)) return ERROR_FILE_NOT_FOUND;
        if (!subKeys(doc, r.path).isEmpty()) return ERROR_ACCESS_DENIED;
        removeKey(doc, r.path);
        // A parent that was there only through this key stays, now with a header of its own.
        const QStringList parent = r.path.mid(0, r.path.size() - 1);
        if (!keyExists(doc, parent)) addKey(doc, parent);
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValueA(HKEY hKey, const char* lpValueName) {
    ++g_calls;
    auto key = lookup(hKey);
    if (!key) return ERROR_INVALID_HANDLE;
    KeyRef r = resolve(*key, QString());
    if (!hasFile(r)) return ERROR_FILE_NOT_FOUND;
    const QString name = ansi(lpValueName);
    if (!findValue(*loadDoc(hiveFile(r.hive)), r.path, name)) return ERROR_FILE_NOT_FOUND;
    return editHive(r.hive, [&](Doc& doc) {
        auto found = findValue(doc, r.path, name);
        if (!found) return ERROR_FILE_NOT_FOUND;
        while (found) {  // a damaged file may hold the name twice
            doc.items.removeAt(*found);
            found = findValue(doc, r.path, name);
        }
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, char* lpName, DWORD* lpcchName, DWORD* lpReserved, char*,
                   DWORD* lpcchClass, void* lpftLastWriteTime) {
    ++g_calls;
    auto key = lookup(hKey);
    if (!key) return ERROR_INVALID_HANDLE;
    if (lpReserved) return ERROR_INVALID_PARAMETER;
    KeyRef r = resolve(*key, QString());
    QStringList names;
    if (r.hive == Hive::Users)
        names = QStringList{userSid()};
    else if (hasFile(r))
        names = subKeys(*loadDoc(hiveFile(r.hive)), r.path);
    else
        return ERROR_FILE_NOT_FOUND;
    if (dwIndex >= DWORD(names.size())) return ERROR_NO_MORE_ITEMS;
    LONG rc = copyName(names[dwIndex], lpName, lpcchName);
    if (rc == ERROR_SUCCESS) {
        if (lpcchClass) *lpcchClass = 0;
        if (lpftLastWriteTime) std::memset(lpftLastWriteTime, 0, 8);
    }
    return rc;
}

LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, char* lpValueName, DWORD* lpcchValueName, DWORD* lpReserved, DWORD* lpType,
                   BYTE* lpData, DWORD* lpcbData) {
    ++g_calls;
    auto key = lookup(hKey);
    if (!key) return ERROR_INVALID_HANDLE;
    if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
    KeyRef r = resolve(*key, QString());
    if (r.hive == Hive::Users) return ERROR_NO_MORE_ITEMS;
    if (!hasFile(r)) return ERROR_FILE_NOT_FOUND;
    auto doc = loadDoc(hiveFile(r.hive));
    // A name held twice (a damaged file) is seen once, as the readers see it.
    QList<qsizetype> items;
    for (qsizetype i : valueItems(*doc, r.path)) {
        bool seen = false;
        for (qsizetype j : items) seen = seen || sameName(doc->items[j].value.name, doc->items[i].value.name);
        if (!seen) items.append(i);
    }
    if (dwIndex >= DWORD(items.size())) return ERROR_NO_MORE_ITEMS;
    const Value& v = doc->items[items[dwIndex]].value;
    LONG rc = copyName(v.name, lpValueName, lpcchValueName);
    if (rc != ERROR_SUCCESS) return rc;
    if (lpType) *lpType = v.type;
    return copyOut(ansiData(v), lpData, lpcbData);
}
