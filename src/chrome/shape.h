// The shape polygon of both shaped windows, the region built from it, and the drag by the surface.
#pragma once
#include <cstdint>
#include "platform/system/wintypes.h"

// The 25 points of the outline (point 24 repeats point 0), in units of 15 twips; iIndex 0 to 24.
int16_t ShapePointX(int16_t iIndex);
int16_t ShapePointY(int16_t iIndex);

// Builds the shape region: an empty region to which the polygon, scaled and offset in device
// pixels (halves rounded to even), is added by union. The handle is stored in hShapeRgn and returned.
HRGN MakeWindowRegion(HRGN& hShapeRgn, float fScaleX, float fScaleY, int16_t iOffsetX, int16_t iOffsetY);

// A shaped window's hold on its region (hShapeRgn): who owns it after SetWindowRgn, and its release
// at unload. A region the window system refused is the holder's: release() deletes it once, and so
// does the holder's end if release() was never called.
class ShapeRegion {
public:
    ShapeRegion() = default;
    ~ShapeRegion() { release(); }
    ShapeRegion(const ShapeRegion&) = delete;
    ShapeRegion& operator=(const ShapeRegion&) = delete;

    // MakeWindowRegion with scale 1 and offset 0, then SetWindowRgn with redraw on.
    void apply(HWND hWnd);
    // At unload: deletes the region only when the window system refused it; deletes nothing when
    // no region was built.
    void release();

    HRGN handle() const { return m_hShapeRgn; }             // null when none was built, or once released
    bool ownedByWindow() const { return m_ownedByWindow; }  // SetWindowRgn accepted it

private:
    HRGN m_hShapeRgn = nullptr;
    bool m_ownedByWindow = false;
};

// Form_MouseDown of a shaped window: ReleaseCapture, then WM_NCLBUTTONDOWN with HTCAPTION; the
// window follows the pointer until the button is released.
void DragWindow(HWND hWnd);
