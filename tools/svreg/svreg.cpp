// svreg: query, add and delete registry keys and values of the prefix, in the manner of Windows' reg.
//
//   svreg query KEY [/v NAME | /ve] [/s]
//   svreg add KEY [/v NAME | /ve] [/t REG_SZ|REG_DWORD|REG_BINARY] [/d DATA] [/f]
//   svreg delete KEY [/v NAME | /ve | /va] [/f]
//   svreg find [/set N]
//
// KEY begins with a root, long or short: HKLM, HKCU, HKCR, HKU, HKCC. Exit 0 on success; 1 on failure
// with a one-line reason on standard error. Being a command it asks nothing: without /f, add over an
// existing value and delete refuse.
#include "game/gamefinder.h"
#include "game/gamefolder.h"
#include "platform/system/codepage.h"
#include "platform/system/dospath.h"
#include "platform/system/messages.h"
#include "platform/system/registry.h"
#include "platform/system/translations.h"
#include "registry/register.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

//: svreg's help (svreg /?), printed in a terminal: translate the explanations, keep the command words,
//: switches, KEY, NAME, DATA and N as they are, and the lines within 100 columns.
const char* const kUsage = QT_TRANSLATE_NOOP(
    "svreg",
    "Usage:\n"
    "  svreg query KEY [/v NAME | /ve] [/s]\n"
    "  svreg add KEY [/v NAME | /ve] [/t REG_SZ|REG_DWORD|REG_BINARY] [/d DATA] [/f]\n"
    "  svreg delete KEY [/v NAME | /ve | /va] [/f]\n"
    "  svreg find [/set N]    list the folders of Quake III Arena found; /set N records the Nth\n"
    "KEY begins with HKLM, HKCU, HKCR, HKU or HKCC (or the long names), e.g.\n"
    "  svreg add \"HKLM\\SOFTWARE\\Id\\Quake III Arena\" /v INSTALLPATH /d \"Z:\\home\\me\\quake3\"\n");

// svreg's own texts in the player's language.
QString translated(const char* text) { return QCoreApplication::translate("svreg", text); }

struct Failure {
    QString reason;
};

[[noreturn]] void fail(const QString& reason) { throw Failure{reason}; }

// What the command prints, gathered and written as UTF-8 by flushOut(): texts that hold bytes kept
// by rt::fromUtf8 go out as those bytes.
QString g_printed;
QTextStream& out() {
    static QTextStream s(&g_printed);
    return s;
}
void flushOut() {
    out().flush();
    const QByteArray bytes = rt::toUtf8(g_printed);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    g_printed.clear();
}

struct Key {
    QString rootName;  // the long name
    HKEY root = nullptr;
    QString sub;  // without leading or trailing backslashes

    QString path() const { return sub.isEmpty() ? rootName : rootName + '\\' + sub; }
    Key child(const QString& name) const { return Key{rootName, root, sub.isEmpty() ? name : sub + '\\' + name}; }
};

Key parseKey(const QString& text) {
    static const std::pair<const char*, const char*> roots[] = {{"HKLM", "HKEY_LOCAL_MACHINE"},
                                                                {"HKCU", "HKEY_CURRENT_USER"},
                                                                {"HKCR", "HKEY_CLASSES_ROOT"},
                                                                {"HKU", "HKEY_USERS"},
                                                                {"HKCC", "HKEY_CURRENT_CONFIG"}};
    const qsizetype slash = text.indexOf(u'\\');
    const QString first = slash < 0 ? text : text.left(slash);
    Key key;
    for (const auto& [shortName, longName] : roots)
        if (first.compare(QLatin1String(shortName), Qt::CaseInsensitive) == 0 ||
            first.compare(QLatin1String(longName), Qt::CaseInsensitive) == 0)
            key.rootName = QLatin1String(longName);
    if (key.rootName.isEmpty())
        //: svreg's error line in a terminal, after "ERROR: "; %1 is the key as given.
        fail(QCoreApplication::translate("svreg",
                                         "Invalid key name: \"%1\" does not begin with HKLM, HKCU, HKCR, HKU or HKCC.")
                 .arg(text));
    key.root = Register::RootKeyHandle(key.rootName);
    key.sub = slash < 0 ? QString() : text.mid(slash + 1);
    while (key.sub.endsWith(u'\\')) key.sub.chop(1);
    return key;
}

struct Options {
    QString op;
    Key key;
    std::optional<QString> value;  // /v NAME, or "" for /ve
    bool allValues = false;        // /va
    bool recurse = false;          // /s
    bool force = false;            // /f
    QString type = QStringLiteral("REG_SZ");
    bool typeGiven = false;
    std::optional<QString> data;  // /d
};

Options parseArguments(QStringList args) {
    if (args.isEmpty())
        //: svreg's error line in a terminal, after "ERROR: "; keep query, add, delete and svreg /? as they are.
        fail(QCoreApplication::translate("svreg",
                                         "Invalid syntax: give an operation (query, add or delete); see svreg /?."));
    Options o;
    o.op = args.takeFirst().toLower();
    if (o.op != "query" && o.op != "add" && o.op != "delete")
        //: svreg's error line in a terminal, after "ERROR: "; %1 is the word given.
        fail(QCoreApplication::translate("svreg", "Invalid syntax: unknown operation \"%1\"; see svreg /?.").arg(o.op));
    if (args.isEmpty() || args.first().startsWith(u'/'))
        //: svreg's error line in a terminal, after "ERROR: "; %1 is the operation (query, add, delete).
        fail(QCoreApplication::translate("svreg", "Invalid syntax: %1 needs a key.").arg(o.op));
    o.key = parseKey(args.takeFirst());
    auto takeValue = [&](const QString& sw) {
        //: svreg's error line in a terminal, after "ERROR: "; %1 is the switch (/v, /t, /d).
        if (args.isEmpty()) fail(QCoreApplication::translate("svreg", "Invalid syntax: %1 needs a value.").arg(sw));
        return args.takeFirst();
    };
    auto once = [&](bool already, const QString& sw) {
        if (already)
            //: svreg's error line in a terminal, after "ERROR: "; %1 is the switch (/v, /ve, /va, /t, /d).
            fail(QCoreApplication::translate("svreg", "Invalid syntax: %1 given twice, or with another value switch.")
                     .arg(sw));
    };
    while (!args.isEmpty()) {
        const QString raw = args.takeFirst();
        QString sw = raw.toLower();
        if (sw.startsWith(u'-')) sw[0] = u'/';
        const bool valueSwitch = o.value.has_value() || o.allValues;
        if (sw == "/v") {
            once(valueSwitch, sw);
            o.value = takeValue(sw);
        } else if (sw == "/ve") {
            once(valueSwitch, sw);
            o.value = QString();
        } else if (sw == "/va" && o.op == "delete") {
            once(valueSwitch, sw);
            o.allValues = true;
        } else if (sw == "/s" && o.op == "query")
            o.recurse = true;
        else if (sw == "/f" && o.op != "query")
            o.force = true;
        else if (sw == "/t" && o.op == "add") {
            once(o.typeGiven, sw);
            o.type = takeValue(sw).toUpper();
            o.typeGiven = true;
        } else if (sw == "/d" && o.op == "add") {
            once(o.data.has_value(), sw);
            o.data = takeValue(sw);
        } else
            //: svreg's error line in a terminal, after "ERROR: "; %1 is the switch given, %2 the operation.
            fail(QCoreApplication::translate("svreg", "Invalid syntax: \"%1\" is not an option of %2.").arg(raw, o.op));
    }
    if (o.op == "add" && !o.value && (o.typeGiven || o.data)) o.value = QString();  // the default value
    if (o.type != "REG_SZ" && o.type != "REG_DWORD" && o.type != "REG_BINARY")
        //: svreg's error line in a terminal, after "ERROR: "; %1 is the type given.
        fail(QCoreApplication::translate("svreg", "Invalid type \"%1\": use REG_SZ, REG_DWORD or REG_BINARY.")
                 .arg(o.type));
    return o;
}

// ---- query -----------------------------------------------------------------------------------------

QString typeName(DWORD type) {
    switch (type) {
    case REG_NONE: return QStringLiteral("REG_NONE");
    case REG_SZ: return QStringLiteral("REG_SZ");
    case REG_EXPAND_SZ: return QStringLiteral("REG_EXPAND_SZ");
    case REG_BINARY: return QStringLiteral("REG_BINARY");
    case REG_DWORD: return QStringLiteral("REG_DWORD");
    case REG_MULTI_SZ: return QStringLiteral("REG_MULTI_SZ");
    default: return QStringLiteral("0x%1").arg(type, 0, 16);
    }
}

QString showData(DWORD type, const QByteArray& data) {
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        const qsizetype zero = data.indexOf('\0');
        return rt::fromUtf8(zero < 0 ? data : data.left(zero));
    }
    if (type == REG_MULTI_SZ) {
        QByteArray d = data;
        while (d.endsWith('\0')) d.chop(1);
        return rt::fromUtf8(d).replace(QChar(0), QStringLiteral("\\0"));
    }
    if (type == REG_DWORD && data.size() == 4) {
        const uint32_t n = uchar(data[0]) | uchar(data[1]) << 8 | uchar(data[2]) << 16 | uint32_t(uchar(data[3])) << 24;
        return QStringLiteral("0x%1").arg(n, 0, 16);
    }
    return QString::fromLatin1(data.toHex().toUpper());
}

// Names are listed whatever their length: the buffer grows until it holds the name. Past this many
// bytes a name is no name a registry file holds.
constexpr size_t kLongestName = size_t(1) << 24;

class OpenKey {
public:
    explicit OpenKey(const Key& key) : m_path(key.path()) {
        m_rc = RegOpenKeyExA(key.root, rt::toUtf8(key.sub).constData(), 0, KEY_READ, &m_handle);
    }
    ~OpenKey() {
        if (m_rc == ERROR_SUCCESS) RegCloseKey(m_handle);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    bool ok() const { return m_rc == ERROR_SUCCESS; }
    HKEY handle() const { return m_handle; }

    QStringList subKeys() const {
        //: svreg's error line in a terminal, after "ERROR: "; %1 is the key, %2 the registry's reason.
        return names(QT_TRANSLATE_NOOP("svreg", "Can't list the sub keys of %1: %2"),
                     [this](DWORD i, char* name, DWORD* cch) {
                         return RegEnumKeyExA(m_handle, i, name, cch, nullptr, nullptr, nullptr, nullptr);
                     });
    }
    QStringList valueNames() const {
        //: svreg's error line in a terminal, after "ERROR: "; %1 is the key, %2 the registry's reason.
        return names(QT_TRANSLATE_NOOP("svreg", "Can't list the values of %1: %2"),
                     [this](DWORD i, char* name, DWORD* cch) {
                         return RegEnumValueA(m_handle, i, name, cch, nullptr, nullptr, nullptr, nullptr);
                     });
    }
    // The value's type and bytes; false when there is no such value.
    bool value(const QString& name, DWORD& type, QByteArray& data) const {
        const QByteArray n = rt::toUtf8(name);
        DWORD size = 0;
        if (RegQueryValueExA(m_handle, n.constData(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
        data = QByteArray(qsizetype(size), '\0');
        return RegQueryValueExA(m_handle, n.constData(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
               ERROR_SUCCESS;
    }

private:
    // Every name the enumeration gives, to its end; any other answer stops the command with `refusal`,
    // the sentence of the reason.
    template <typename Enum>
    QStringList names(const char* refusal, Enum next) const {
        QStringList out;
        std::vector<char> name(256);
        for (DWORD i = 0;;) {
            DWORD cch = DWORD(name.size());
            const LONG rc = next(i, name.data(), &cch);
            if (rc == ERROR_NO_MORE_ITEMS) return out;
            if (rc == ERROR_MORE_DATA && name.size() < kLongestName) {
                name.resize(name.size() * 2);
                continue;
            }
            if (rc != ERROR_SUCCESS) fail(translated(refusal).arg(m_path, Register::RegErrorText(rc)));
            out << rt::fromUtf8(name.data(), qsizetype(cch));
            ++i;
        }
    }

    QString m_path;
    HKEY m_handle = nullptr;
    LONG m_rc = -1;
};

QString notFound() {
    //: svreg's error line in a terminal, after "ERROR: ", as Windows' reg says it.
    return QCoreApplication::translate("svreg", "The system was unable to find the specified registry key or value.");
}

//: svreg query: the name shown for a key's default value, as Windows' reg shows it.
QString defaultValueName() { return QCoreApplication::translate("svreg", "(Default)"); }

void printValue(const OpenKey& k, const QString& name) {
    DWORD type = 0;
    QByteArray data;
    if (!k.value(name, type, data)) fail(notFound());
    QString stored = name;  // shown as the key holds it, whatever case it was asked in
    for (const QString& n : k.valueNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0) stored = n;
    out() << "    " << (stored.isEmpty() ? defaultValueName() : stored) << "    " << typeName(type) << "    "
          << showData(type, data) << "\n";
}

void queryKey(const Key& key, const Options& o, bool top) {
    OpenKey k(key);
    if (!k.ok()) fail(notFound());
    const QStringList subKeys = k.subKeys();
    if (o.value) {
        if (top || o.recurse) {
            DWORD type;
            QByteArray data;
            if (k.value(*o.value, type, data)) {
                out() << "\n" << key.path() << "\n";
                printValue(k, *o.value);
            } else if (top && !o.recurse) {
                fail(notFound());
            }
        }
    } else {
        out() << "\n" << key.path() << "\n";
        for (const QString& name : k.valueNames()) printValue(k, name);
        if (!o.recurse) {
            if (!subKeys.isEmpty()) out() << "\n";
            for (const QString& sub : subKeys) out() << key.child(sub).path() << "\n";
        }
    }
    if (o.recurse)
        for (const QString& sub : subKeys) queryKey(key.child(sub), o, false);
}

// ---- add and delete, through the module Register ---------------------------------------------------

QStringList g_messages;

// The reason for a routine's failure: the message it showed, else the text of the last result.
QString failureReason() {
    if (!g_messages.isEmpty()) return QString(g_messages.last()).replace(u'\n', u' ');
    return Register::RegErrorText(Register::moduleState().lastResult);
}

void check(const QVariant& result, const QString& what) {
    if (result.userType() == QMetaType::Bool && result.toBool()) return;
    if (result.userType() == QMetaType::QString && result.toString() != QLatin1String("Error")) return;
    fail(what + ": " + failureReason());
}

QString valueLabel(const QString& name) { return name.isEmpty() ? defaultValueName() : name; }

void add(const Options& o) {
    const QString path = o.key.path();
    // The data is checked before anything is written.
    const QString data = o.data.value_or(QString());
    uint32_t number = 0;
    QByteArray bytes;
    if (o.type == "REG_DWORD") {
        bool ok = data.isEmpty();
        const qulonglong n = data.isEmpty() ? 0
                             : data.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                                 ? data.mid(2).toULongLong(&ok, 16)
                                 : data.toULongLong(&ok, 10);
        if (!ok || n > 0xFFFFFFFFull)
            //: svreg's error line in a terminal, after "ERROR: "; %1 is the data given.
            fail(
                QCoreApplication::translate(
                    "svreg", "Invalid REG_DWORD data \"%1\": give a number from 0 to 4294967295, or 0x and hex digits.")
                    .arg(data));
        number = uint32_t(n);
    } else if (o.type == "REG_BINARY") {
        const QByteArray hex = data.toLatin1();
        bytes = QByteArray::fromHex(hex);
        if (hex.size() % 2 || bytes.toHex().compare(hex, Qt::CaseInsensitive) != 0)
            //: svreg's error line in a terminal, after "ERROR: "; %1 is the data given.
            fail(QCoreApplication::translate("svreg", "Invalid REG_BINARY data \"%1\": give pairs of hex digits.")
                     .arg(data));
    }

    //: svreg's error line in a terminal, after "ERROR: ", then ": " and the registry's reason.
    check(Register::CreateRegKey(path), QCoreApplication::translate("svreg", "Can't create the key"));
    if (!o.value) return;
    const QString name = *o.value;
    if (!o.force && Register::RegValueExists(path, name).toBool())
        //: svreg's error line in a terminal, after "ERROR: "; %1 is the value's name.
        fail(
            QCoreApplication::translate("svreg", "The value %1 exists; add /f to overwrite it.").arg(valueLabel(name)));
    //: svreg's error line in a terminal, after "ERROR: ", then ": " and the registry's reason.
    const QString what = QCoreApplication::translate("svreg", "Can't write the value");
    if (o.type == "REG_SZ")
        check(Register::WriteRegString(path, name, data), what);
    else if (o.type == "REG_DWORD")
        check(Register::WriteRegDword(path, name, int32_t(number)), what);
    else
        check(Register::WriteRegBytes(path, name, rt::fromUtf8(bytes)), what);

    // Success only for what reads back exactly as given: the name, the type and every byte.
    QByteArray expected = bytes;
    DWORD expectedType = REG_BINARY;
    if (o.type == "REG_SZ") {
        expected = rt::toUtf8(data) + '\0';
        expectedType = REG_SZ;
    } else if (o.type == "REG_DWORD") {
        expected = QByteArray(4, '\0');
        for (int i = 0; i < 4; ++i) expected[i] = char(number >> (8 * i));
        expectedType = REG_DWORD;
    }
    DWORD type = REG_NONE;
    QByteArray stored;
    const OpenKey key(o.key);
    if (!key.ok() || !key.value(name, type, stored) ||
        !(name.isEmpty() || key.valueNames().contains(name, Qt::CaseInsensitive)) || type != expectedType ||
        stored != expected) {
        //: What a value reads back as when there is none (%2 of "The value %1 was not stored as given; it reads back
        //: as %2.").
        const QString nothing = QCoreApplication::translate("svreg", "nothing");
        //: svreg's error line in a terminal, after "ERROR: "; %1 is the value's name, %2 its type and data as
        //: read back, or "nothing".
        fail(QCoreApplication::translate("svreg", "The value %1 was not stored as given; it reads back as %2.")
                 .arg(valueLabel(name),
                      key.ok() && !stored.isNull() ? typeName(type) + " " + showData(type, stored) : nothing));
    }
}

// Deletes a key's sub keys, deepest first, then the key.
void deleteTree(const Key& key) {
    QStringList subKeys;
    {
        OpenKey k(key);
        if (!k.ok()) fail(notFound());
        subKeys = k.subKeys();
    }
    for (const QString& sub : subKeys) deleteTree(key.child(sub));
    //: svreg's error line in a terminal, after "ERROR: ", then ": " and the registry's reason; %1 is a key or a
    //: value's name.
    check(Register::DeleteRegKey(key.path()), QCoreApplication::translate("svreg", "Can't delete %1").arg(key.path()));
}

void remove(const Options& o) {
    const QString path = o.key.path();
    QStringList names;
    {
        OpenKey k(o.key);
        if (!k.ok()) fail(notFound());
        names = k.valueNames();
        if (o.value && !names.contains(*o.value, Qt::CaseInsensitive)) fail(notFound());
    }
    //: svreg's error line in a terminal, after "ERROR: ".
    if (!o.value && !o.allValues && o.key.sub.isEmpty())
        fail(QCoreApplication::translate("svreg", "A root key can't be deleted."));
    //: svreg's error line in a terminal, after "ERROR: "; keep /f.
    if (!o.force) fail(QCoreApplication::translate("svreg", "Deleting asks for confirmation; add /f to delete."));
    if (o.value) {
        //: svreg's error line in a terminal, after "ERROR: ", then ": " and the registry's reason.
        check(Register::DeleteRegValue(path, *o.value), QCoreApplication::translate("svreg", "Can't delete the value"));
    } else if (o.allValues) {
        for (const QString& name : names)
            check(Register::DeleteRegValue(path, name), translated("Can't delete %1").arg(valueLabel(name)));
    } else {
        deleteTree(o.key);
    }
}

// The line after a change that worked, as Windows' reg prints it.
QString succeeded() {
    //: svreg's last line in a terminal after a change that worked, as Windows' reg prints it.
    return QCoreApplication::translate("svreg", "The operation completed successfully.\n");
}

// ---- find, and the prefix a running Wine holds ----------------------------------------------------

// Refuses a change of the registry while Wine is running on the prefix: it would write its own copy
// over the change when it ends.
void refuseWhileWineRuns() {
    const QString running = GameFolder::wineRunning(QString::fromStdString(dospath::prefixPath()));
    if (!running.isEmpty()) fail(running);
}

// Lists the game folders found, one a line: its number, the host path and the Z: path, separated by
// tabs; with /set N records the Nth as INSTALLPATH.
void find(QStringList args) {
    int set = 0;
    if (!args.isEmpty()) {
        bool ok = false;
        if (args.size() == 2 &&
            (args[0].compare("/set", Qt::CaseInsensitive) == 0 || args[0].compare("-set", Qt::CaseInsensitive) == 0))
            set = args[1].toInt(&ok);
        if (!ok || set < 1)
            //: svreg's error line in a terminal, after "ERROR: "; keep the command words and N.
            fail(QCoreApplication::translate("svreg",
                                             "Invalid syntax: use svreg find, or svreg find /set N with N from 1."));
    }
    const QList<GameFinder::Candidate> found = GameFinder::find();
    if (found.isEmpty())
        //: svreg's error line in a terminal, after "ERROR: ".
        fail(QCoreApplication::translate(
            "svreg", "No folder of Quake III Arena with a Stormvault folder was found; record it with svreg add."));
    if (set == 0) {
        for (qsizetype i = 0; i < found.size(); ++i)
            out() << (i + 1) << '\t' << found[i].hostPath << '\t' << found[i].dosPath << '\n';
        return;
    }
    if (set > found.size())
        //: svreg's error line in a terminal, after "ERROR: "; %1 is the number asked for, %2 how many are listed.
        fail(QCoreApplication::translate("svreg", "There is no folder %1: svreg find lists %2.")
                 .arg(set)
                 .arg(found.size()));
    const QString refusal = GameFolder::record(found[set - 1]);
    if (!refusal.isEmpty()) fail(refusal);
    out() << succeeded();
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    rt::installTranslations(false);
    // The arguments' own bytes: Qt's decoding would turn a byte that isn't UTF-8 into another character.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << rt::fromUtf8(argv[i], qsizetype(std::strlen(argv[i])));
    if (args.size() == 1 && (args[0] == "/?" || args[0] == "-?" || args[0] == "--help")) {
        out() << translated(kUsage);
        flushOut();
        return 0;
    }
    // The module's messages become the reason this command prints.
    rt::setPlayerAnswerers(
        [](const rt::MsgBoxCall& call) {
            g_messages << call.prompt;
            return int(rt::vbOK);
        },
        {});
    Register::ShowRegErrors(true);
    try {
        if (!args.isEmpty() && args[0].compare("find", Qt::CaseInsensitive) == 0) {
            find(args.mid(1));
            flushOut();
            return 0;
        }
        const Options o = parseArguments(args);
        if (o.op != "query") refuseWhileWineRuns();
        if (o.op == "query")
            queryKey(o.key, o, true);
        else if (o.op == "add")
            add(o);
        else
            remove(o);
        if (o.op == "query")
            out() << "\n";
        else
            out() << succeeded();
        flushOut();
        return 0;
    } catch (const Failure& f) {
        flushOut();
        //: svreg's error line in a terminal: %s is the reason; keep it and the line break.
        const QString line = QCoreApplication::translate("svreg", "ERROR: %s\n");
        const QByteArray text = rt::toUtf8(QString(line).replace(QStringLiteral("%s"), f.reason));
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        return 1;
    }
}
