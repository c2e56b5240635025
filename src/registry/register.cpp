// Module Register: key-path parsing, the fourteen routines and their error texts over the registry layer.
#include "registry/register.h"

#include "platform/system/codepage.h"
#include "platform/system/registry.h"
#include "platform/system/messages.h"

#include <QCoreApplication>

namespace Register {

namespace {

State g;

const QVariant kError = QStringLiteral("Error");

// The message of a failed registry call, shown only while the switch is on.
void reportFailure() {
    if (g.showErrors) rt::tellPlayer(RegErrorText(g.lastResult), rt::vbOKOnly);
}

// Opens the sub key left in sKeyPath under the parsed root into the current key.
bool openCurrentKey(const QString& sSubKey, DWORD access) {
    g.lastResult = RegOpenKeyExA(g.rootKey, rt::toUtf8(sSubKey).constData(), 0, access, &g.currentKey);
    return g.lastResult == ERROR_SUCCESS;
}

void closeCurrentKey() { g.lastResult = RegCloseKey(g.currentKey); }

}  // namespace

const State& moduleState() { return g; }

void ShowRegErrors(const QVariant& vShow) { g.showErrors = vShow.toBool(); }

void HideRegErrors() { g.showErrors = false; }

HKEY RootKeyHandle(const QString& sRootName) {
    static const char* const names[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",     "HKEY_LOCAL_MACHINE",
                                        "HKEY_USERS",        "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG",
                                        "HKEY_DYN_DATA"};
    for (uint32_t i = 0; i < 7; ++i)
        if (sRootName == QLatin1String(names[i])) return regdetail::predefined(0x80000000u + i);
    return nullptr;
}

HKEY ParseKeyPath(QString& sKeyPath) {
    const qsizetype p = sKeyPath.indexOf(u'\\') + 1;  // counted from 1; 0 when there is none
    if (!sKeyPath.startsWith(QLatin1String("HKEY_")) || sKeyPath.endsWith(u'\\')) {
        //: Message box (OK) for a registry key path of the wrong form; %1 is the path, after a blank line.
        rt::tellPlayer(QCoreApplication::translate("Register", "Incorrect Format:\n\n%1").arg(sKeyPath), rt::vbOKOnly);
        g.rootKey = nullptr;
        return g.rootKey;
    }
    if (p > 0) {
        g.rootKey = RootKeyHandle(sKeyPath.left(p - 1));
        sKeyPath = sKeyPath.right(sKeyPath.size() - p);
    } else {
        g.rootKey = RootKeyHandle(sKeyPath);
        sKeyPath.clear();
    }
    return g.rootKey;
}

QString RegErrorText(int32_t lCode) {
    // The module's texts for a registry call's result, in the player's language: svreg's error line and,
    // while the module's switch is on, a message box.
    struct Text {
        int32_t code;
        const char* text;
    };
    static constexpr Text kTexts[] = {
        //: A registry call's failure: svreg's error line in a terminal, or a message box (sizes itself).
        {2, QT_TRANSLATE_NOOP("Register", "Bad Key Name")},
        //: A registry call's failure: svreg's error line in a terminal, or a message box (sizes itself).
        {4, QT_TRANSLATE_NOOP("Register", "Can't Read Key")},
        //: A registry call's failure: svreg's error line in a terminal, or a message box (sizes itself).
        {5, QT_TRANSLATE_NOOP("Register", "Access to this key is denied")},
        //: A registry call's failure: svreg's error line in a terminal, or a message box (sizes itself).
        {8, QT_TRANSLATE_NOOP("Register", "Out of memory")},
        {14, QT_TRANSLATE_NOOP("Register", "Out of memory")},
        //: A registry call's failure: svreg's error line in a terminal, or a message box (sizes itself).
        {87, QT_TRANSLATE_NOOP("Register", "Invalid Parameter")},
        //: A registry call's failure: svreg's error line in a terminal, or a message box (sizes itself).
        {234, QT_TRANSLATE_NOOP("Register", "There is more data than the buffer has been allocated to hold.")},
        //: A registry call's failure: svreg's error line in a terminal, or a message box (sizes itself).
        {1009, QT_TRANSLATE_NOOP("Register", "The Registry Database is corrupt!")},
        {1010, QT_TRANSLATE_NOOP("Register", "Bad Key Name")},
        //: A registry call's failure: svreg's error line in a terminal, or a message box (sizes itself).
        {1011, QT_TRANSLATE_NOOP("Register", "Can't Open Key")},
        {1012, QT_TRANSLATE_NOOP("Register", "Can't Read Key")},
        //: A registry call's failure: svreg's error line in a terminal, or a message box (sizes itself).
        {1013, QT_TRANSLATE_NOOP("Register", "Can't Write Key")},
        {1015, QT_TRANSLATE_NOOP("Register", "The Registry Database is corrupt!")},
    };
    for (const Text& t : kTexts)
        if (t.code == lCode) return QCoreApplication::translate("Register", t.text);
    // A number turned to text carries a blank where a negative one carries its sign.
    //: A registry call's failure of a result the module has no text for: svreg's error line, or a message
    //: box; %1 is the number, with a blank before it when it is not negative (keep the two blanks before %1).
    return QCoreApplication::translate("Register", "Undefined Error Code:  %1")
        .arg((lCode >= 0 ? QStringLiteral(" ") : QString()) + QString::number(lCode));
}

QVariant WriteRegDword(QString sKeyPath, QString sValueName, int32_t lValue) {
    if (!ParseKeyPath(sKeyPath)) return false;
    if (!openCurrentKey(sKeyPath, KEY_WRITE)) {
        reportFailure();
        return false;
    }
    const auto v = static_cast<uint32_t>(lValue);
    const BYTE bytes[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
    g.lastResult = RegSetValueExA(g.currentKey, rt::toUtf8(sValueName).constData(), 0, REG_DWORD, bytes, 4);
    const bool ok = g.lastResult == ERROR_SUCCESS;
    if (!ok) reportFailure();
    closeCurrentKey();
    return ok;
}

QVariant ReadRegDword(QString sKeyPath, QString sValueName) {
    if (!ParseKeyPath(sKeyPath)) return QVariant();
    if (!openCurrentKey(sKeyPath, KEY_READ)) {
        reportFailure();
        return kError;
    }
    DWORD size = 4;
    g.lastResult = RegQueryValueExA(g.currentKey, rt::toUtf8(sValueName).constData(), nullptr, nullptr,
                                    reinterpret_cast<BYTE*>(&g.numberBuffer), &size);
    const bool ok = g.lastResult == ERROR_SUCCESS;
    if (!ok) reportFailure();
    closeCurrentKey();
    return ok ? QVariant(g.numberBuffer) : kError;
}

QVariant WriteRegBytes(QString sKeyPath, QString sValueName, QString sBytes) {
    if (!ParseKeyPath(sKeyPath)) return false;
    if (!openCurrentKey(sKeyPath, KEY_WRITE)) {
        reportFailure();
        return false;
    }
    g.byteBuffer = rt::toUtf8(sBytes);
    g.lastResult = RegSetValueExA(g.currentKey, rt::toUtf8(sValueName).constData(), 0, REG_BINARY,
                                  reinterpret_cast<const BYTE*>(g.byteBuffer.constData()), DWORD(g.byteBuffer.size()));
    const bool ok = g.lastResult == ERROR_SUCCESS;
    if (!ok) reportFailure();
    closeCurrentKey();
    return ok;
}

QVariant ReadRegBytes(QString sKeyPath, QString sValueName) {
    if (!ParseKeyPath(sKeyPath)) return QVariant();
    if (!openCurrentKey(sKeyPath, KEY_READ)) {
        reportFailure();
        return kError;
    }
    const QByteArray name = rt::toUtf8(sValueName);
    // The first query only learns the value's size.
    QByteArray probe("0");
    DWORD size = 1;
    g.bufferSize = 1;
    g.lastResult = RegQueryValueExA(g.currentKey, name.constData(), nullptr, nullptr,
                                    reinterpret_cast<BYTE*>(probe.data()), &size);
    g.bufferSize = int32_t(size);
    g.textBuffer = QString(g.bufferSize, u' ');
    QByteArray buffer = rt::toUtf8(g.textBuffer);
    g.lastResult = RegQueryValueExA(g.currentKey, name.constData(), nullptr, nullptr,
                                    reinterpret_cast<BYTE*>(buffer.data()), &size);
    g.bufferSize = int32_t(size);
    g.textBuffer = rt::fromUtf8(buffer);
    const bool ok = g.lastResult == ERROR_SUCCESS;
    if (!ok) reportFailure();
    closeCurrentKey();
    return ok ? QVariant(g.textBuffer) : kError;
}

QVariant WriteRegString(QString sKeyPath, QString sValueName, QString sValue) {
    if (!ParseKeyPath(sKeyPath)) return false;
    if (!openCurrentKey(sKeyPath, KEY_WRITE)) {
        reportFailure();
        return false;
    }
    const QByteArray text = rt::toUtf8(sValue);  // stored with its terminating zero
    g.lastResult = RegSetValueExA(g.currentKey, rt::toUtf8(sValueName).constData(), 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(text.constData()), DWORD(text.size() + 1));
    const bool ok = g.lastResult == ERROR_SUCCESS;
    if (!ok) reportFailure();
    closeCurrentKey();
    return ok;
}

QVariant ReadRegString(QString sKeyPath, QString sValueName) {
    g.bufferSize = 0;
    g.textBuffer.clear();
    if (!ParseKeyPath(sKeyPath)) return QVariant();
    if (!openCurrentKey(sKeyPath, KEY_READ)) {
        reportFailure();
        return kError;
    }

    g.textBuffer = QString(255, u' ');
    g.bufferSize = 255;
    QByteArray buffer = rt::toUtf8(g.textBuffer);
    DWORD size = DWORD(g.bufferSize);
    g.lastResult = RegQueryValueExA(g.currentKey, rt::toUtf8(sValueName).constData(), nullptr, nullptr,
                                    reinterpret_cast<BYTE*>(buffer.data()), &size);
    g.bufferSize = int32_t(size);
    g.textBuffer = rt::fromUtf8(buffer);
    if (g.lastResult != ERROR_SUCCESS) {
        reportFailure();
        closeCurrentKey();
        return kError;
    }
    closeCurrentKey();

    // The answer is the value's stored text: the bytes the query wrote, less a terminating zero.
    // Cutting the trimmed buffer at size - 1 gives the same for an ordinary value, but would lose a
    // character of a value stored without its zero and shift one that begins with blanks.
    qsizetype storedLength = g.bufferSize;
    if (storedLength > 0 && buffer[storedLength - 1] == '\0') --storedLength;
    const QString stored = rt::fromUtf8(buffer.constData(), storedLength);
    qsizetype first = 0, last = g.textBuffer.size();
    while (first < last && g.textBuffer[first] == u' ') ++first;
    while (last > first && g.textBuffer[last - 1] == u' ') --last;
    g.textBuffer = g.textBuffer.mid(first, last - first);
    return stored;
}

QVariant CreateRegKey(QString sKeyPath) {
    if (!ParseKeyPath(sKeyPath)) return false;
    g.lastResult = RegCreateKeyA(g.rootKey, rt::toUtf8(sKeyPath).constData(), &g.currentKey);
    if (g.lastResult != ERROR_SUCCESS) return false;
    closeCurrentKey();
    return true;
}

QVariant DeleteRegKey(QString sKeyPath) {
    if (!ParseKeyPath(sKeyPath)) return false;
    g.lastResult = RegDeleteKeyA(g.rootKey, rt::toUtf8(sKeyPath).constData());
    if (g.lastResult != ERROR_SUCCESS) {
        reportFailure();
        return false;
    }
    return true;
}

QVariant DeleteRegValue(QString sKeyPath, QString sValueName) {
    if (!ParseKeyPath(sKeyPath)) return false;
    HKEY key = nullptr;
    g.lastResult = RegOpenKeyExA(g.rootKey, rt::toUtf8(sKeyPath).constData(), 0, KEY_WRITE, &key);
    if (g.lastResult != ERROR_SUCCESS) return false;
    g.lastResult = RegDeleteValueA(key, rt::toUtf8(sValueName).constData());
    const bool ok = g.lastResult == ERROR_SUCCESS;
    if (!ok) reportFailure();
    g.lastResult = RegCloseKey(key);
    return ok;
}

QVariant ReturnFalse() { return false; }

QVariant RegKeyExists(QString sKeyPath) {
    if (!ParseKeyPath(sKeyPath)) return QVariant();
    HKEY key = nullptr;
    g.lastResult = RegOpenKeyExA(g.rootKey, rt::toUtf8(sKeyPath).constData(), 0, KEY_READ, &key);
    if (g.lastResult != ERROR_SUCCESS) return false;
    g.lastResult = RegCloseKey(key);
    return true;
}

QVariant RegValueExists(QString sKeyPath, QString sValueName) {
    if (!ParseKeyPath(sKeyPath)) return QVariant();
    HKEY key = nullptr;
    g.lastResult = RegOpenKeyExA(g.rootKey, rt::toUtf8(sKeyPath).constData(), 0, KEY_READ, &key);
    if (g.lastResult != ERROR_SUCCESS) return QVariant();
    DWORD size = 0;
    g.lastResult = RegQueryValueExA(key, rt::toUtf8(sValueName).constData(), nullptr, nullptr, nullptr, &size);
    const bool found = g.lastResult == ERROR_SUCCESS;
    g.lastResult = RegCloseKey(key);
    return found;
}

}  // namespace Register
