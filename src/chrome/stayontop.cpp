// Module StayOnTop: a window's place in or out of the topmost band.
#include "stayontop.h"

#include "platform/runtime/windowsys.h"

namespace StayOnTop {

int32_t SetTopmost(HWND hWnd, int32_t bTopmost) {
    return SetWindowPos(hWnd, bTopmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace StayOnTop
