// Module Register: the system's registry routines over key paths such as
// "HKEY_LOCAL_MACHINE\SOFTWARE\Id\Quake III Arena". None raises: the readers give "Error" and the
// others False when a registry call fails; such failures are shown in a message box only while the
// show-errors switch is on, and a key path of the wrong form is always shown. A key path the module
// can't use (wrong form, unknown root) makes no registry call and gives the routine's starting
// result: empty from the readers and existence tests, False from the others.
// Results are QVariants: invalid = empty, bool, int32_t or QString.
#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include "platform/system/wintypes.h"

namespace Register {

// Sets the show-errors switch to vShow taken as a Boolean.
void ShowRegErrors(const QVariant& vShow);
// Sets the show-errors switch to False.
void HideRegErrors();

// Stores a REG_DWORD in an existing key. True or False.
QVariant WriteRegDword(QString sKeyPath, QString sValueName, int32_t lValue);
// A value's first four bytes as a 32-bit integer; "Error" or empty.
QVariant ReadRegDword(QString sKeyPath, QString sValueName);
// Stores sBytes as REG_BINARY in an existing key: its 8-bit form (rt::toUtf8, so a text made from bytes
// by rt::fromUtf8 stores those bytes). True or False.
QVariant WriteRegBytes(QString sKeyPath, QString sValueName, QString sBytes);
// A value's bytes as text (rt::fromUtf8); "Error" or empty.
QVariant ReadRegBytes(QString sKeyPath, QString sValueName);
// Stores sValue as REG_SZ, with its terminating zero, in an existing key. True or False.
QVariant WriteRegString(QString sKeyPath, QString sValueName, QString sValue);
// A value's stored text, up to 254 bytes; "Error" (a longer value too) or empty.
QVariant ReadRegString(QString sKeyPath, QString sValueName);
// Makes the key and every missing key on its path. True or False; never shows a message.
QVariant CreateRegKey(QString sKeyPath);
// Deletes a key that has no sub keys. True or False.
QVariant DeleteRegKey(QString sKeyPath);
// Deletes a value. True or False; no message when the key can't be opened.
QVariant DeleteRegValue(QString sKeyPath, QString sValueName);
// False, touching no state.
QVariant ReturnFalse();
// True, False or empty; never shows a message.
QVariant RegKeyExists(QString sKeyPath);
// True, False, or empty when the key can't be opened; never shows a message.
QVariant RegValueExists(QString sKeyPath, QString sValueName);

// Inner steps, public so they can be checked on their own.
// Splits a key path: the root key goes to the module state (and is returned), the sub key stays in
// sKeyPath. A path not beginning with "HKEY_" or ending in "\" shows the format message and gives 0.
HKEY ParseKeyPath(QString& sKeyPath);
// The predefined handle of a root name written exactly in upper case, else 0.
HKEY RootKeyHandle(const QString& sRootName);
// The sentence for a registry result code.
QString RegErrorText(int32_t lCode);

// The module state, for tests to look at.
struct State {
    bool showErrors = false;
    HKEY rootKey = nullptr;
    HKEY currentKey = nullptr;
    int32_t lastResult = 0;
    int32_t numberBuffer = 0;
    QString textBuffer;
    int32_t bufferSize = 0;
    QByteArray byteBuffer;
};
const State& moduleState();

}  // namespace Register
