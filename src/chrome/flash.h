// Module Flash: translucency of a window through its layered style. Never raises.
#pragma once
#include <cstdint>
#include "platform/system/wintypes.h"

namespace Flash {
// 0: the window is now layered with opacity iAlpha; 1: iAlpha outside 0 to 255, nothing changed;
// 2: a platform call raised an error (the remaining steps still ran).
int32_t SetTranslucency(HWND hWnd, int16_t iAlpha);
// 0: the layered bit is now clear; 2: a platform call raised an error.
int32_t ClearTranslucency(HWND hWnd);
// True when the layered bit is set; False when clear or when reading the style raised an error.
bool IsTranslucent(HWND hWnd);
}  // namespace Flash
