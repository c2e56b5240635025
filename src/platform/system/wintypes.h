// Windows-style handle and integer types shared by the platform stand-ins; no Windows header is used.
#pragma once
#include <cstdint>

using BOOL = int32_t;
using BYTE = uint8_t;
using LONG = int32_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using LPARAM = intptr_t;
using WPARAM = uintptr_t;
using LRESULT = intptr_t;

struct HWND__;
using HWND = HWND__*;  // a loaded form; see Form::hWnd() and Form::fromHwnd()
struct HRGN__;
using HRGN = HRGN__*;  // an entry of the window system's region table
struct HKEY__;
using HKEY = HKEY__*;  // a predefined root (0x80000000 + n) or an open key of the registry layer

constexpr BOOL TRUE_ = 1;
constexpr BOOL FALSE_ = 0;
