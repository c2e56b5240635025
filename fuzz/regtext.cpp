// Fuzz target: Wine's registry text format. Any bytes parse, serialise to the same bytes and parse
// again to the same document; each edit (a new value, a changed one, a removed one, a new sub key, a
// removed key) on keys the text names gives a file that reads back with the keys and values of the
// edited document (which the registry keeps and queries in its place), the edited value as set and
// every other value as it was.
#include "platform/system/regtext.h"
#include "fuzzsupport.h"

#include <QMap>

#include <functional>

using namespace regtext;

namespace {

constexpr qint64 kNow = 1700000000;

QString keyOf(const QStringList& path) {
    QStringList folded;
    for (const QString& name : path) folded << name.toCaseFolded();
    return folded.join(u'\\');
}

// Every key the document names, with its values in file order (one pass: what valueItems gives).
QMap<QString, QList<Value>> valuesByKey(const Doc& doc) {
    QMap<QString, QList<Value>> out;
    QList<Value>* current = nullptr;
    for (qsizetype i = 0; i < doc.size(); ++i) {
        const Item it = doc.item(i);
        if (it.kind == Kind::Header)
            current = it.keyValid ? &out[keyOf(components(it.keyPath))] : nullptr;
        else if (it.kind == Kind::Value && current)
            current->append(it.value);
    }
    return out;
}

// Whether each key of `paths` exists and which sub keys it has: what the queries of keys answer.
QList<QStringList> keysOf(const Doc& doc, const QList<QStringList>& paths) {
    QList<QStringList> out;
    for (const QStringList& path : paths) out << (keyExists(doc, path) ? subKeys(doc, path) : QStringList{"(none)"});
    return out;
}

QList<Value> without(QList<Value> values, const QString& name) {
    values.removeIf([&](const Value& v) { return sameName(v.name, name); });
    return values;
}

// One edit of `key`, checked: it reads back as made, does what it says, and touches no other key's
// values nor the key's other values. `name` is the value it is about, if any; // `set` is the value it sets, `removes`
// whether it removes the value `name`.
void checkEdit(const Doc& doc, const QMap<QString, QList<Value>>& before, const char* what, const QStringList& key,
               const QString& name, const std::function<void(Doc&)>& edit, const Value* set = nullptr,
               bool removes = false) {
    Doc edited = doc;
    edit(edited);
    const QByteArray bytes = serialize(edited);
    const Doc back = parse(bytes);
    // An edited document is kept and queried in place of the file it writes: both answer alike.
    const QList<QStringList> paths{{}, key, key.mid(0, key.size() - 1), key + QStringList{QStringLiteral("Fuzz Sub")}};
    if (serialize(back) != bytes || valuesByKey(back) != valuesByKey(edited) || keysOf(back, paths) != keysOf(edited, paths))
        fuzz::fail("%s on [%s]: the file reads back differently:\n%s", what, qPrintable(key.join(u'\\')),
                   bytes.constData());
    const auto found = findValue(back, key, name);
    if (set && (!found || !(back.value(*found) == *set)))
        fuzz::fail("%s on [%s]: the value does not read back as set", what, qPrintable(key.join(u'\\')));
    if (removes && found) fuzz::fail("%s on [%s]: the value is still there", what, qPrintable(key.join(u'\\')));
    const auto after = valuesByKey(back);
    const QString edited_key = keyOf(key);
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (it.key() == edited_key) {
            if (after.contains(it.key()) && without(after[it.key()], name) != without(it.value(), name))
                fuzz::fail("%s on [%s]: another value of the key changed", what, qPrintable(it.key()));
        } else if (after.value(it.key()) != it.value()) {
            fuzz::fail("%s on [%s]: the values of [%s] changed", what, qPrintable(edited_key), qPrintable(it.key()));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Doc doc = parse(bytes);
    if (serialize(doc) != bytes) fuzz::fail("serialising the parsed text changes its bytes");
    if (!(parse(serialize(doc)) == doc)) fuzz::fail("parsing the serialised text gives another document");
    const auto before = valuesByKey(doc);

    // The keys to edit: the first and the last the text names, and one it doesn't.
    QList<QStringList> named;
    for (qsizetype i = 0; i < doc.size(); ++i)
        if (doc.keyValid(i) && !components(doc.keyPath(i)).isEmpty()) named << components(doc.keyPath(i));
    QList<QStringList> keys{{QStringLiteral("Software"), QStringLiteral("Fuzz")}};
    if (!named.isEmpty()) keys << named.first();
    if (named.size() > 1) keys << named.last();

    Value text{QStringLiteral("Fuzz \"value\""), REG_SZ, utf16Data(QStringLiteral("C:\\x\\\u00e9\\"), true)};
    QByteArray wide;
    for (int i = 0; i < 100; ++i) wide += char(i);
    for (const QStringList& key : keys) {
        checkEdit(
            doc, before, "a new value", key, text.name, [&](Doc& d) { setValue(d, key, text, kNow); }, &text);
        const auto items = valueItems(doc, key);
        if (!items.isEmpty()) {
            const QString name = doc.value(items.first()).name;
            const Value changed{name, REG_BINARY, wide};
            checkEdit(
                doc, before, "a changed value", key, name, [&](Doc& d) { setValue(d, key, changed, kNow); }, &changed);
            checkEdit(
                doc, before, "a removed value", key, name, [&](Doc& d) { removeValue(d, key, name); }, nullptr, true);
        }
        checkEdit(doc, before, "a new sub key", key, QString(),
                  [&](Doc& d) { addKey(d, key + QStringList{QStringLiteral("Fuzz Sub")}, kNow); });
        checkEdit(doc, before, "a removed key", key, QString(), [&](Doc& d) { removeKey(d, key); });
    }
    return 0;
}
