// The shape polygon of both shaped windows, the region built from it, and the drag by the surface.
#pragma once
#include <cstdint>
#include "platform/wintypes.h"

// The 25 points of the outline (point 24 repeats point 0), in units of 15 twips; iIndex 0 to 24.
int16_t ShapePointX(int16_t iIndex);
int16_t ShapePointY(int16_t iIndex);

// Builds the shape region: an empty region to which the polygon, scaled and offset in device
// pixels (halves rounded to even), is added by union. The handle is stored in hShapeRgn and returned.
HRGN MakeWindowRegion(HRGN& hShapeRgn, float fScaleX, float fScaleY, int16_t iOffsetX, int16_t iOffsetY);

// A shaped window's hold on its region: who owns it after SetWindowRgn, and its release at unload.
struct ShapeRegion {
    HRGN hShapeRgn = nullptr;
    bool ownedByWindow = false;  // SetWindowRgn accepted it
    // MakeWindowRegion with scale 1 and offset 0, then SetWindowRgn with redraw on.
    void apply(HWND hWnd);
    // At unload: deletes the region only when the window system refused it; deletes nothing when
    // no region was built.
    void release();
};

// Form_MouseDown of a shaped window: ReleaseCapture, then WM_NCLBUTTONDOWN with HTCAPTION; the
// window follows the pointer until the button is released.
void DragWindow(HWND hWnd);
