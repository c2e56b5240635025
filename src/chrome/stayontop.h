// Module StayOnTop: places a window in or out of the topmost band.
#pragma once
#include <cstdint>
#include "platform/system/wintypes.h"

namespace StayOnTop {
// SetWindowPos with HWND_TOPMOST (bTopmost non-zero) or HWND_NOTOPMOST, z-order only; its result,
// non-zero on success.
int32_t SetTopmost(HWND hWnd, int32_t bTopmost);
}  // namespace StayOnTop
