// The run time's screen: the program-wide mouse pointer and the twips-per-pixel factors.
#include "runtime.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace rt {

namespace {

struct PointerState {
    int pointer = vbDefault;
    bool overridePushed = false;
};
PointerState& pointerState() {
    static PointerState state;
    return state;
}

double& twipsOverride(int axis) {
    static double factors[2] = {0, 0};
    return factors[axis];
}

double screenTwipsPerPixel(bool horizontal) {
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return 15.0;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    const double scale = dpi * screen->devicePixelRatio();
    return scale > 0 ? 1440.0 / scale : 15.0;
}

}  // namespace

void setScreenMousePointer(int pointer) {
    PointerState& state = pointerState();
    state.pointer = pointer;
    if (!qGuiApp) return;
    // Qt keeps a stack of override cursors; we keep at most one on it, so the arrow always restores.
    if (pointer == vbHourglass) {
        if (!state.overridePushed) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        state.overridePushed = true;
    } else if (state.overridePushed) {
        QGuiApplication::restoreOverrideCursor();
        state.overridePushed = false;
    }
}

int screenMousePointer() { return pointerState().pointer; }

double twipsPerPixelX() { return twipsOverride(0) > 0 ? twipsOverride(0) : screenTwipsPerPixel(true); }

double twipsPerPixelY() { return twipsOverride(1) > 0 ? twipsOverride(1) : screenTwipsPerPixel(false); }

void setTwipsPerPixelForTesting(double x, double y) {
    twipsOverride(0) = x;
    twipsOverride(1) = y;
}

int twipsToPixelsX(double twips) { return qRound(twips / twipsPerPixelX()); }
int twipsToPixelsY(double twips) { return qRound(twips / twipsPerPixelY()); }
int pixelsToTwipsX(int pixels) { return qRound(pixels * twipsPerPixelX()); }
int pixelsToTwipsY(int pixels) { return qRound(pixels * twipsPerPixelY()); }

}  // namespace rt
