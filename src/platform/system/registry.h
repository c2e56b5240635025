// The advapi32 registry functions (8-bit forms) over the prefix's Wine registry files.
//
// system.reg holds HKEY_LOCAL_MACHINE (HKEY_CLASSES_ROOT is its Software\Classes, HKEY_CURRENT_CONFIG
// its System\CurrentControlSet\Hardware Profiles\Current) and user.reg HKEY_CURRENT_USER, which
// HKEY_USERS shows under the user's SID. Names compare without regard to case; names and text data
// cross as UTF-8 (codepage.h) and are kept as UTF-16, as Wine keeps them. The caller is a 32-bit
// program: when system.reg says #arch=win64, paths under HKEY_LOCAL_MACHINE\Software go to Software\Wow6432Node. A missing file is an empty hive and
// is made on the first write; writes take a lock, re-read the file, change only their own lines and
// replace the file atomically. What can't be parsed in a file is passed over.
// Every function returns a Windows result code; none throws. Safe to call from several threads.
// Beneath: regtext.h (the text format, on strings) and reghive.h (the files: cache, lock, writes).
#pragma once
#include <cstdint>
#include "platform/system/wintypes.h"

namespace regdetail {
inline HKEY predefined(uint32_t n) { return reinterpret_cast<HKEY>(static_cast<uintptr_t>(n)); }
}  // namespace regdetail

inline const HKEY HKEY_CLASSES_ROOT = regdetail::predefined(0x80000000u);
inline const HKEY HKEY_CURRENT_USER = regdetail::predefined(0x80000001u);
inline const HKEY HKEY_LOCAL_MACHINE = regdetail::predefined(0x80000002u);
inline const HKEY HKEY_USERS = regdetail::predefined(0x80000003u);
inline const HKEY HKEY_PERFORMANCE_DATA = regdetail::predefined(0x80000004u);  // no hive: answers as missing
inline const HKEY HKEY_CURRENT_CONFIG = regdetail::predefined(0x80000005u);
inline const HKEY HKEY_DYN_DATA = regdetail::predefined(0x80000006u);  // no hive: answers as missing

// Result codes.
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;      // no such key or value
constexpr LONG ERROR_ACCESS_DENIED = 5;       // the registry file can't be written; a key with sub keys
constexpr LONG ERROR_INVALID_HANDLE = 6;      // not an open key nor a root
constexpr LONG ERROR_INVALID_PARAMETER = 87;  // a required pointer is missing
constexpr LONG ERROR_MORE_DATA = 234;         // the buffer is too small; the needed size is reported
constexpr LONG ERROR_NO_MORE_ITEMS = 259;     // enumeration index past the end

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

// Access masks (kept for the callers; the registry files carry no rights to check them against).
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD KEY_WRITE = 0x20006;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

// Opens an existing key below hKey; an empty or null sub key gives hKey itself for a root and a new
// handle to the same key otherwise. 2 when the key is missing, 6 for a bad hKey, 87 without phkResult.
LONG RegOpenKeyExA(HKEY hKey, const char* lpSubKey, DWORD ulOptions, DWORD samDesired, HKEY* phkResult);

// Reads a value (null or empty name: the default value). The type goes to *lpType when given. String
// types come back in UTF-8 and their size counts what is stored, the terminating zero too.
// Without lpData only the size is reported. When *lpcbData is too small: 234, the needed size in
// *lpcbData and the buffer untouched. 2 when the value is missing; 87 for lpReserved, or lpData
// without lpcbData.
LONG RegQueryValueExA(HKEY hKey, const char* lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                      DWORD* lpcbData);

// Closes a handle from RegOpenKeyExA or RegCreateKeyA; closing a root does nothing. 6 for a bad handle.
LONG RegCloseKey(HKEY hKey);

// Opens a key, making it and every missing key on its path first. 5 when the file can't be written.
LONG RegCreateKeyA(HKEY hKey, const char* lpSubKey, HKEY* phkResult);

// Stores a value, replacing one of the same name. String types are given in UTF-8 and stored as they
// are given (cbData bytes). 87 for data missing with a non-zero size; 5 when the file can't
// be written.
LONG RegSetValueExA(HKEY hKey, const char* lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);

// Deletes a key that has no sub keys, with its values. 2 when missing; 5 when it has sub keys, is a
// root, or the file can't be written; 87 without lpSubKey.
LONG RegDeleteKeyA(HKEY hKey, const char* lpSubKey);

// Deletes a value (null or empty name: the default value). 2 when missing; 5 when the file can't be
// written.
LONG RegDeleteValueA(HKEY hKey, const char* lpValueName);

// The name of sub key number dwIndex, sorted without regard to case. *lpcchName: the buffer's size in
// characters in, the name's length without its zero out; 234 when the buffer can't hold name and
// zero; 259 past the end. Keys carry no class here: *lpcchClass becomes 0. lpftLastWriteTime, when
// given, receives 8 zero bytes.
LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, char* lpName, DWORD* lpcchName, DWORD* lpReserved, char* lpClass,
                   DWORD* lpcchClass, void* lpftLastWriteTime);

// Value number dwIndex in the order the file holds them: its name as RegEnumKeyExA gives names, and
// its type and data as RegQueryValueExA gives them. 259 past the end.
LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, char* lpValueName, DWORD* lpcchValueName, DWORD* lpReserved, DWORD* lpType,
                   BYTE* lpData, DWORD* lpcbData);

namespace reg {
// How many of the functions above have been called in this process: lets tests see that a path
// made no registry call at all.
uint64_t callCount();
}  // namespace reg
