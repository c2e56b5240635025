// Wine's text registry format ("WINE REGISTRY Version 2"): a file's bytes parsed into a document of
// logical lines, queried and edited there, and serialised again. Text in, text out: no files.
//
// A document keeps every line as the file had it, so serialize(parse(bytes)) == bytes for any bytes,
// and an edit changes only the lines it is about. Key headers are `[path] time` with the path's
// separators escaped ("\\"); values are `"name"=...` or `@=...` (the default value) with data
// "text", str(N):"text", dword:8 hex digits, hex:bytes or hex(N):bytes (wrapped over lines that end
// in a backslash); texts use the \\, \", \xXXXX, C and octal escapes. Names compare without regard
// to case. What can't be parsed stays in the document as a plain line and is passed over by the
// queries.
//
// A registry of many megabytes is read in a small multiple of its size: the document holds the file's
// bytes once and, per logical line, eight bytes: where it begins and what it begins as; a header's key
// path is kept as hashes of its names, for finding keys, and read again from the line where a query
// needs it; a value's name and data are read from its line only when a query asks for them. Lines
// made by an edit hold their own bytes; the rest are written from the file's bytes as they were.
#pragma once
#include "platform/system/registry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace regtext {

struct Value {
    QString name;  // empty: the default value "@"
    DWORD type = REG_NONE;
    QByteArray data;  // as stored: string types in UTF-16LE
    friend bool operator==(const Value&, const Value&) = default;
};

enum class Kind { Other, Header, Value };

// One logical line as the queries see it: a key header, a value (over several physical lines when
// wrapped), or anything else (blank, comment, #time, #arch, what can't be parsed), with its raw bytes.
struct Item {
    Kind kind = Kind::Other;
    QByteArray raw;         // physical lines joined by '\n', without the last line's end
    QString keyPath;        // Header: the key's path, separators as single backslashes
    bool keyValid = false;  // Header: false when the header can't be parsed (its lines belong to no key)
    Value value;            // Value: what the line holds
    friend bool operator==(const Item&, const Item&) = default;
};

class Doc;
Doc parse(const QByteArray& bytes);

// A parsed file. Copying one is cheap next to parsing: the file's bytes are shared, the table of lines
// is copied. A const document may be read from several threads at once.
class Doc {
public:
    Doc() = default;

    // The number of logical lines.
    qsizetype size() const { return qsizetype(m_lines.size()); }
    // What line i is; a line that begins like a value is one only when it parses as one inside a key.
    Kind kind(qsizetype i) const;
    // Line i's bytes (see Item::raw), valid while the document lives unchanged.
    QByteArrayView raw(qsizetype i) const;
    // A header's key path and whether the header parses; empty and false for any other line.
    QString keyPath(qsizetype i) const;
    bool keyValid(qsizetype i) const;
    // A value line's name, type and data, read from the line now; empty for any other line.
    Value value(qsizetype i) const;
    // A value line's name alone (its data is not read); empty for any other line.
    QString valueName(qsizetype i) const;
    // The whole line, as the fields above give it.
    Item item(qsizetype i) const;

    bool endsWithNewline() const { return m_endsWithNewline; }
    bool win64() const { return m_win64; }  // a "#arch=win64" line before the first key
    const QString& sid() const { return m_sid; }  // user.reg: the SID of ";; All keys relative to \\User\\<sid>"

    // Same lines (as item() gives them) and the same end.
    friend bool operator==(const Doc& a, const Doc& b);

private:
    friend Doc parse(const QByteArray& bytes);
    friend class DocEditor;

    enum LineKind : uint8_t { OtherLine, HeaderLine, ValueLine };  // ValueLine: begins like one, inside a key
    // Eight bytes a line: where it ends follows from the bytes after its beginning (see regtext.cpp).
    struct Line {
        uint64_t at : 61 = 0;  // where its bytes begin in m_bytes, or its index in m_owned
        uint64_t kind : 2 = OtherLine;
        uint64_t owned : 1 = 0;
    };
    // A header, in file order: its line and its path's hashes (hashes of the first 1, 2, ... depth
    // names, in m_hashes from `hashes` on); depth -1 when the header can't be parsed.
    struct Header {
        qsizetype line = 0;
        uint32_t hashes = 0;
        int32_t depth = -1;
    };

    QByteArray m_bytes;        // the file's bytes, shared with the caller's copy and with copies of this
    std::vector<Line> m_lines;
    std::vector<Header> m_headers;
    std::vector<uint64_t> m_hashes;
    QList<QByteArray> m_owned;  // lines an edit made
    bool m_endsWithNewline = true;
    bool m_win64 = false;
    QString m_sid;
};

// Reads a file's bytes (UTF-8; lines end in "\n" or "\r\n"), keeping them (shared, not copied).
// Never fails.
Doc parse(const QByteArray& bytes);
// The bytes of a document: the raw lines in order. parse(serialize(doc)) holds the keys and values
// of doc, for a document made by parse and changed by the edits below.
QByteArray serialize(const Doc& doc);
// The same bytes handed to `out` in pieces, in order, as long as it returns true; false when it
// returned false. Untouched runs of lines go out as one piece of the file's bytes.
bool write(const Doc& doc, const std::function<bool(QByteArrayView)>& out);

// Key paths: a path's names split at backslashes (empty names dropped), and names compared as the
// registry compares them, without regard to case.
QStringList components(const QString& path);
bool sameName(QStringView a, QStringView b);

// Queries. A key exists when a header names it or a key below it; the root (empty path) always does.
bool keyExists(const Doc& doc, const QStringList& path);
// The lines of a key's values, in file order, from every header that names the key.
QList<qsizetype> valueItems(const Doc& doc, const QStringList& path);
// The line of a key's value (the first, should the name be there twice).
std::optional<qsizetype> findValue(const Doc& doc, const QStringList& path, const QString& name);
// The names of a key's direct sub keys, each once, sorted without regard to case.
QStringList subKeys(const Doc& doc, const QStringList& path);

// Edits. `now` is the time stamp, in seconds since 1970, a new key header gets (its header line and
// a #time line below it); -1 takes the clock's.
// Adds a key header in the place Wine's order gives it (depth first, names without regard to case),
// with a blank line after it.
void addKey(Doc& doc, const QStringList& path, qint64 now = -1);
// Sets a value, replacing the line of one of the same name, or after the last line of the key's
// first section; a key that exists only through its sub keys gets a header first.
void setValue(Doc& doc, const QStringList& path, const Value& value, qint64 now = -1);
// Removes every section of a key: each header that names it and the lines up to the next header.
void removeKey(Doc& doc, const QStringList& path);
// Removes a value's line (every one, should the name be there twice); false when there was none.
bool removeValue(Doc& doc, const QStringList& path, const QString& name);

// Value data: string types are held as UTF-16LE.
bool isStringType(DWORD type);
QByteArray utf16Data(const QString& text, bool withZero);
QString fromUtf16Data(const QByteArray& data);

}  // namespace regtext
