// Window-system stand-ins: regions, extended style and layering, z-order, and the caption move,
// over Qt windows. Results follow Windows: non-zero for success where callers rely on it.
#pragma once
#include <QRegion>
#include "platform/system/wintypes.h"

struct POINT {
    LONG x;
    LONG y;
};

constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;
constexpr int RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;
constexpr int GWL_EXSTYLE = -20;
constexpr LONG WS_EX_TOPMOST = 0x00000008;
constexpr LONG WS_EX_LAYERED = 0x00080000;
constexpr DWORD LWA_COLORKEY = 1, LWA_ALPHA = 2;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(intptr_t(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(intptr_t(-2));
constexpr UINT SWP_NOSIZE = 1, SWP_NOMOVE = 2;
constexpr UINT WM_NCLBUTTONDOWN = 0xA1;
constexpr WPARAM HTCAPTION = 2;

// A new rectangular region; the corners may come in any order, equal edges give an empty region.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// A new region from a polygon in device pixels, filled by the even-odd rule for ALTERNATE.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// dest = src1 <mode> src2; the region's kind, or RGN_ERROR for a bad handle or mode.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
// Frees a region the program owns; FALSE for a handle that names none.
BOOL DeleteObject(HRGN region);
// Gives the window its outline; from then on the window owns the region and frees it when it is
// destroyed. 0 when refused (no such window, no such region): the caller still owns the region.
int SetWindowRgn(HWND hWnd, HRGN region, BOOL redraw);
// The extended style, kept per window; 0 for a handle that names no window.
LONG GetWindowLongA(HWND hWnd, int index);
// Writes the extended style and gives the previous one; WS_EX_LAYERED off makes the window opaque.
LONG SetWindowLongA(HWND hWnd, int index, LONG value);
// The opacity of a layered window (LWA_ALPHA); FALSE when the window is not layered or unknown.
BOOL SetLayeredWindowAttributes(HWND hWnd, DWORD colorKey, BYTE alpha, DWORD flags);
// Only the z-order is honoured here (HWND_TOPMOST / HWND_NOTOPMOST with SWP_NOMOVE | SWP_NOSIZE):
// a shown window stays shown, in place and at its size. Non-zero on success.
BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL ReleaseCapture();
// WM_NCLBUTTONDOWN with HTCAPTION starts moving the window: it follows the pointer until the mouse
// button that is down is released, whichever button that is. Other messages are ignored (0).
LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace winsys {
// What tests look at and set.
int liveRegionCount();  // regions in the table, owned by the program or a window
bool isLiveRegion(HRGN region);
QRegion regionOf(HRGN region);  // empty for a bad handle
// While set, SetLayeredWindowAttributes raises run-time error 453, as on a system without layering.
void setLayeringMissingForTesting(bool missing);
// While set, SetWindowRgn refuses every region (returns 0).
void setRefuseRegionsForTesting(bool refuse);
}  // namespace winsys
