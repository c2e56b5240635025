// The run time's screen: the program-wide mouse pointer and the twips-per-pixel factors.
#include "platform/runtime/form.h"
#include "platform/runtime/runtime.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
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

// Qt's logical dpi already leaves out the device pixel ratio: a 200 % desktop (QT_SCALE_FACTOR=2, or
// Xft.dpi 192) reports 96 and a ratio of 2. A logical dpi other than 96 stays (Xft.dpi 120 with the
// Round rounding policy gives 120 and a ratio of 1), and the layout grows with it.
double screenTwipsPerPixel(const QWidget* on, bool horizontal) {
    if (!qGuiApp) return 15.0;
    if (!on) on = Form::loadedForms().value(0);
    const QScreen* screen = on ? on->screen() : QGuiApplication::primaryScreen();
    if (!screen) return 15.0;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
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

double twipsPerPixelX(const QWidget* on) {
    return twipsOverride(0) > 0 ? twipsOverride(0) : screenTwipsPerPixel(on, true);
}

double twipsPerPixelY(const QWidget* on) {
    return twipsOverride(1) > 0 ? twipsOverride(1) : screenTwipsPerPixel(on, false);
}

void setTwipsPerPixelForTesting(double x, double y) {
    twipsOverride(0) = x;
    twipsOverride(1) = y;
}

int twipsToPixelsX(double twips, const QWidget* on) { return qRound(twips / twipsPerPixelX(on)); }
int twipsToPixelsY(double twips, const QWidget* on) { return qRound(twips / twipsPerPixelY(on)); }
int pixelsToTwipsX(int pixels, const QWidget* on) { return qRound(pixels * twipsPerPixelX(on)); }
int pixelsToTwipsY(int pixels, const QWidget* on) { return qRound(pixels * twipsPerPixelY(on)); }

}  // namespace rt
