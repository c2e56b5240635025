// Module Flash: a window's translucency through its layered extended style.
#include "flash.h"

#include "platform/runtime/windowsys.h"

namespace Flash {

namespace {
// Runs one platform step; an error it raises is noted and the routine goes on with the next step.
template <class F>
void step(bool& failed, F&& call) {
    try {
        call();
    } catch (...) {
        failed = true;
    }
}
}  // namespace

int32_t SetTranslucency(HWND hWnd, int16_t iAlpha) {
    if (iAlpha < 0 || iAlpha > 255) return 1;
    bool failed = false;
    LONG style = 0;
    step(failed, [&] { style = GetWindowLongA(hWnd, GWL_EXSTYLE); });
    step(failed, [&] { SetWindowLongA(hWnd, GWL_EXSTYLE, style | WS_EX_LAYERED); });
    step(failed, [&] { SetLayeredWindowAttributes(hWnd, 0, static_cast<BYTE>(iAlpha), LWA_ALPHA); });
    return failed ? 2 : 0;
}

int32_t ClearTranslucency(HWND hWnd) {
    bool failed = false;
    LONG style = 0;
    step(failed, [&] { style = GetWindowLongA(hWnd, GWL_EXSTYLE); });
    step(failed, [&] { SetWindowLongA(hWnd, GWL_EXSTYLE, style & ~WS_EX_LAYERED); });
    return failed ? 2 : 0;
}

bool IsTranslucent(HWND hWnd) {
    try {
        return (GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED) == WS_EX_LAYERED;
    } catch (...) {
        return false;
    }
}

}  // namespace Flash
