// The outline of both shaped windows: the polygon, its region in device pixels, and who frees it.
#include "shape.h"

#include "platform/runtime/runtime.h"
#include "platform/runtime/windowsys.h"

#include <cmath>
#include <limits>

namespace {

// A 480 x 280 rectangle with its corners cut at 45 degrees and its edges set in along the middle.
constexpr int kPoints = 25;
constexpr int16_t kShapeX[kPoints] = {0,   20,  60,  80, 400, 420, 460, 480, 480, 460, 460, 480, 480,
                                      460, 420, 400, 80, 60,  20,  0,   0,   20,  20,  0,   0};
constexpr int16_t kShapeY[kPoints] = {20,  0,   0,   20,  20,  0,   0,   20,  60,  80, 200, 220, 260,
                                      280, 280, 260, 260, 280, 280, 260, 220, 200, 80, 60,  20};

// Nearest integer, halves to the even neighbour (the default rounding mode); values past the 32-bit
// range stop at its ends.
LONG toDevice(double v) {
    constexpr double lo = std::numeric_limits<LONG>::min(), hi = std::numeric_limits<LONG>::max();
    if (!(v >= lo)) return std::numeric_limits<LONG>::min();
    if (v > hi) return std::numeric_limits<LONG>::max();
    return static_cast<LONG>(std::nearbyint(v));
}

}  // namespace

int16_t ShapePointX(int16_t iIndex) { return iIndex >= 0 && iIndex < kPoints ? kShapeX[iIndex] : 0; }

int16_t ShapePointY(int16_t iIndex) { return iIndex >= 0 && iIndex < kPoints ? kShapeY[iIndex] : 0; }

HRGN MakeWindowRegion(HRGN& hShapeRgn, float fScaleX, float fScaleY, int16_t iOffsetX, int16_t iOffsetY) {
    hShapeRgn = CreateRectRgn(0, 0, 0, 0);
    POINT points[kPoints];
    for (int16_t i = 0; i < kPoints; ++i) {
        // The screen's factors are read for every point, as the screen may change under us.
        double x = double(ShapePointX(i)) * double(fScaleX) * 15.0 / rt::twipsPerPixelX() + double(iOffsetX);
        double y = double(ShapePointY(i)) * double(fScaleY) * 15.0 / rt::twipsPerPixelY() + double(iOffsetY);
        points[i] = POINT{toDevice(x), toDevice(y)};
    }
    HRGN polygon = CreatePolygonRgn(points, kPoints, ALTERNATE);
    CombineRgn(hShapeRgn, hShapeRgn, polygon, RGN_OR);
    DeleteObject(polygon);
    return hShapeRgn;
}

void ShapeRegion::apply(HWND hWnd) {
    MakeWindowRegion(m_hShapeRgn, 1.0f, 1.0f, 0, 0);
    m_ownedByWindow = SetWindowRgn(hWnd, m_hShapeRgn, TRUE_) != 0;
}

void ShapeRegion::release() {
    // A region the window took is the window's to free; one it refused is still ours.
    if (m_hShapeRgn && !m_ownedByWindow) {
        DeleteObject(m_hShapeRgn);
        m_hShapeRgn = nullptr;
    }
}

void DragWindow(HWND hWnd) {
    ReleaseCapture();
    SendMessageA(hWnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}
