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
#pragma once
#include "platform/win32/registry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace regtext {

struct Value {
    QString name;  // empty: the default value "@"
    DWORD type = REG_NONE;
    QByteArray data;  // as stored: string types in UTF-16LE
    friend bool operator==(const Value&, const Value&) = default;
};

enum class Kind { Other, Header, Value };

// One logical line: a key header, a value (over several physical lines when wrapped), or anything
// else (blank, comment, #time, #arch, what can't be parsed), kept as its raw bytes.
struct Item {
    Kind kind = Kind::Other;
    QByteArray raw;         // physical lines joined by '\n', without the last line's end
    QString keyPath;        // Header: the key's path, separators as single backslashes
    bool keyValid = false;  // Header: false when the header can't be parsed (its lines belong to no key)
    Value value;            // Value: what the line holds
    friend bool operator==(const Item&, const Item&) = default;
};

struct Doc {
    QList<Item> items;
    bool endsWithNewline = true;
    bool win64 = false;  // a "#arch=win64" line before the first key
    QString sid;         // user.reg: the SID of the ";; All keys relative to \\User\\<sid>" line
    friend bool operator==(const Doc&, const Doc&) = default;
};

// Reads a file's bytes (UTF-8; lines end in "\n" or "\r\n"). Never fails.
Doc parse(const QByteArray& bytes);
// The bytes of a document: the raw lines in order. parse(serialize(doc)) holds the keys and values
// of doc, for a document made by parse and changed by the edits below.
QByteArray serialize(const Doc& doc);

// Key paths: a path's names split at backslashes (empty names dropped), and names compared as the
// registry compares them, without regard to case.
QStringList components(const QString& path);
bool sameName(QStringView a, QStringView b);

// Queries. A key exists when a header names it or a key below it; the root (empty path) always does.
bool keyExists(const Doc& doc, const QStringList& path);
// The items of a key's values, in file order, from every header that names the key.
QList<qsizetype> valueItems(const Doc& doc, const QStringList& path);
// The item of a key's value (the first, should the name be there twice).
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
