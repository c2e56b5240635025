// The registry stand-ins: the handle table and the advapi32 functions, over the hive files (reghive)
// in Wine's text format (regtext).
#include "platform/system/registry.h"

#include "platform/system/codepage.h"
#include "platform/system/reghive.h"
#include "platform/system/regtext.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace {

using regtext::components;
using regtext::sameName;
using regtext::Value;

std::atomic<uint64_t> g_calls{0};

// Where a key lives: one of the two hive files, HKEY_USERS itself (whose only sub key is the user's
// SID), or nowhere (a root with no hive).
enum class Hive { None, Machine, User, Users };

// The document of a hive with a file (Machine or User).
std::shared_ptr<const regtext::Doc> load(Hive h) {
    return reghive::load(h == Hive::Machine ? reghive::File::Machine : reghive::File::User);
}

// Changes the file of a hive with one (Machine or User); see reghive::edit.
LONG edit(Hive h, const std::function<LONG(regtext::Doc&)>& change) {
    return reghive::edit(h == Hive::Machine ? reghive::File::Machine : reghive::File::User, change);
}

// A key as the files see it: the hive and the path inside it.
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

// A name handed in by the 8-bit functions, as text; a null pointer is the empty name.
QString textFromUtf8(const char* s) { return s ? rt::fromUtf8(s, qsizetype(std::strlen(s))) : QString(); }

// The key a sub key names below a key: HKEY_USERS\<sid> leads into user.reg, and a 32-bit program's
// HKEY_LOCAL_MACHINE\Software leads to Software\Wow6432Node when the machine is 64-bit. Keys of
// HKEY_USERS other than the SID, and roots with no hive, come back with Hive::None.
KeyRef resolve(const KeyRef& base, const QString& sub) {
    KeyRef r = base;
    r.path += components(sub);
    if (r.hive == Hive::Users && !r.path.isEmpty()) {
        if (sameName(r.path[0], reghive::userSid())) {
            r.hive = Hive::User;
            r.path.removeFirst();
        } else
            r.hive = Hive::None;
    }
    if (r.hive == Hive::Machine && !r.path.isEmpty() && sameName(r.path[0], u"Software") &&
        !(r.path.size() > 1 && (sameName(r.path[1], u"Wow6432Node") || sameName(r.path[1], u"Classes"))) &&
        load(Hive::Machine)->win64()) {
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
    return regtext::keyExists(*load(r.hive), r.path);
}

// Values can only live in the two hive files.
bool hasFile(const KeyRef& r) { return r.hive == Hive::Machine || r.hive == Hive::User; }

// Copies data out as RegQueryValueExA does: string types in UTF-8, the 8-bit code page.
QByteArray utf8FromValue(const Value& v) {
    if (!regtext::isStringType(v.type)) return v.data;
    return rt::toUtf8(regtext::fromUtf16Data(v.data));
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
    QByteArray a = rt::toUtf8(name);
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
    QString sub = textFromUtf8(lpSubKey);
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
    auto doc = load(r.hive);
    auto i = regtext::findValue(*doc, r.path, textFromUtf8(lpValueName));
    if (!i) return ERROR_FILE_NOT_FOUND;
    const Value v = doc->value(*i);
    if (lpType) *lpType = v.type;
    return copyOut(utf8FromValue(v), lpData, lpcbData);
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
    QString sub = textFromUtf8(lpSubKey);
    if (components(sub).isEmpty()) {
        if (base->hive == Hive::None) return ERROR_FILE_NOT_FOUND;
        *phkResult = isPredefined(hKey) ? hKey : newHandle(*base);
        return ERROR_SUCCESS;
    }
    KeyRef r = resolve(*base, sub);
    if (r.hive == Hive::None) return ERROR_FILE_NOT_FOUND;
    if (r.hive == Hive::Users) return ERROR_ACCESS_DENIED;
    if (!exists(r)) {
        LONG rc = edit(r.hive, [&](regtext::Doc& doc) {
            if (!regtext::keyExists(doc, r.path)) regtext::addKey(doc, r.path);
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
    v.name = textFromUtf8(lpValueName);
    v.type = dwType;
    QByteArray raw(reinterpret_cast<const char*>(lpData), qsizetype(cbData));
    v.data = regtext::isStringType(dwType) ? regtext::utf16Data(rt::fromUtf8(raw), false) : raw;
    return edit(r.hive, [&](regtext::Doc& doc) {
        // The key may have gone since it was opened.
        if (!regtext::keyExists(doc, r.path)) return ERROR_FILE_NOT_FOUND;
        regtext::setValue(doc, r.path, v);
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteKeyA(HKEY hKey, const char* lpSubKey) {
    ++g_calls;
    auto base = lookup(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    QString sub = textFromUtf8(lpSubKey);
    if (isPredefined(hKey) && components(sub).isEmpty())
        return base->hive == Hive::None ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
    KeyRef r = resolve(*base, sub);
    if (!hasFile(r)) return r.hive == Hive::None ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
    if (r.path.isEmpty()) return ERROR_ACCESS_DENIED;  // the SID key, the root of user.reg
    if (!exists(r)) return ERROR_FILE_NOT_FOUND;
    return edit(r.hive, [&](regtext::Doc& doc) {
        if (!regtext::keyExists(doc, r.path)) return ERROR_FILE_NOT_FOUND;
        if (!regtext::subKeys(doc, r.path).isEmpty()) return ERROR_ACCESS_DENIED;
        regtext::removeKey(doc, r.path);
        // A parent that was there only through this key stays, now with a header of its own.
        const QStringList parent = r.path.mid(0, r.path.size() - 1);
        if (!regtext::keyExists(doc, parent)) regtext::addKey(doc, parent);
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValueA(HKEY hKey, const char* lpValueName) {
    ++g_calls;
    auto key = lookup(hKey);
    if (!key) return ERROR_INVALID_HANDLE;
    KeyRef r = resolve(*key, QString());
    if (!hasFile(r)) return ERROR_FILE_NOT_FOUND;
    const QString name = textFromUtf8(lpValueName);
    if (!regtext::findValue(*load(r.hive), r.path, name)) return ERROR_FILE_NOT_FOUND;
    return edit(r.hive, [&](regtext::Doc& doc) {
        // A damaged file may hold the name twice: every line of it goes.
        return regtext::removeValue(doc, r.path, name) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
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
        names = QStringList{reghive::userSid()};
    else if (hasFile(r))
        names = regtext::subKeys(*load(r.hive), r.path);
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
    auto doc = load(r.hive);
    // A name held twice (a damaged file) is seen once, as the readers see it.
    QList<qsizetype> items;
    QStringList names;
    for (qsizetype i : regtext::valueItems(*doc, r.path)) {
        const QString name = doc->valueName(i);
        bool seen = false;
        for (const QString& other : names) seen = seen || sameName(other, name);
        if (!seen) {
            items.append(i);
            names.append(name);
        }
    }
    if (dwIndex >= DWORD(items.size())) return ERROR_NO_MORE_ITEMS;
    const Value v = doc->value(items[dwIndex]);
    LONG rc = copyName(v.name, lpValueName, lpcchValueName);
    if (rc != ERROR_SUCCESS) return rc;
    if (lpType) *lpType = v.type;
    return copyOut(utf8FromValue(v), lpData, lpcbData);
}
