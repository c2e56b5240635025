// Window-system stand-ins over Qt: a handle table of regions, per-window extended style, layering,
// stays-on-top placement and the caption move.
#include "platform/runtime/windowsys.h"

#include "platform/runtime/form.h"
#include "platform/runtime/runtime.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPolygon>
#include <QWindow>

#include <map>

namespace {

struct RegionEntry {
    QRegion region;
    QObject* owner = nullptr;  // the window that took it through SetWindowRgn; null: the program's
};

// What the layer keeps per window, forgotten when the window is destroyed.
struct WindowState {
    LONG exStyle = 0;       // without WS_EX_TOPMOST, which is read from the window's flags
    HRGN region = nullptr;  // the outline the window owns
};

std::map<HRGN, RegionEntry>& regions() {
    static std::map<HRGN, RegionEntry> table;
    return table;
}
std::map<const QObject*, WindowState>& windows() {
    static std::map<const QObject*, WindowState> table;
    return table;
}
uintptr_t nextHandle = 0x1000;
bool layeringMissing = false;
bool refuseRegions = false;

HRGN addRegion(const QRegion& region) {
    HRGN h = reinterpret_cast<HRGN>(nextHandle);
    nextHandle += 4;
    regions()[h] = RegionEntry{region, nullptr};
    return h;
}

RegionEntry* findRegion(HRGN h) {
    auto it = regions().find(h);
    return it == regions().end() ? nullptr : &it->second;
}

// The layer's record of a window, made at first use; the window's destruction frees its region.
WindowState& stateOf(rt::Form* form) {
    auto it = windows().find(form);
    if (it != windows().end()) return it->second;
    QObject::connect(form, &QObject::destroyed, [](QObject* gone) {
        auto w = windows().find(gone);
        if (w == windows().end()) return;
        if (w->second.region) regions().erase(w->second.region);
        windows().erase(w);
    });
    return windows()[form];
}

int regionKind(const QRegion& region) {
    if (region.isEmpty()) return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool staysOnTop(const QWidget* w) {
    if (w->isVisible() && w->windowHandle()) return w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void setStaysOnTop(QWidget* w, bool on) {
    if (w->isVisible() && w->windowHandle()) {
        // QWidget::setWindowFlag would hide the window and make a new native one; the native window
        // takes the flag in place, and the widget's copy is kept in step without touching it.
        w->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, on);
        Qt::WindowFlags flags = w->windowFlags();
        flags.setFlag(Qt::WindowStaysOnTopHint, on);
        w->overrideWindowFlags(flags);
    } else {
        w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    }
}

// The move a press on the caption starts: the window follows the pointer until a button that was
// down at the start is released. Done here rather than by the window manager, whose move loop
// started with the right button may never end.
class CaptionMove : public QObject {
public:
    CaptionMove(QWidget* window, Qt::MouseButtons buttons)
        : QObject(window),
          m_window(window),
          m_buttons(buttons),
          m_startPointer(QCursor::pos()),
          m_startWindow(window->pos()) {
        window->installEventFilter(this);
        window->grabMouse();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window) return false;
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (!(e->buttons() & m_buttons)) {  // the release went elsewhere
                finish();
                return true;
            }
            m_window->move(m_startWindow + (QCursor::pos() - m_startPointer));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() & m_buttons) {
                // Where the button came up, also when the last moves were merged away under load.
                m_window->move(m_startWindow + (e->globalPosition().toPoint() - m_startPointer));
                finish();
            }
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return true;
        default: return false;
        }
    }

private:
    void finish() {
        m_window->removeEventFilter(this);
        if (QWidget::mouseGrabber() == m_window) m_window->releaseMouse();
        deleteLater();
    }

    QWidget* m_window;
    Qt::MouseButtons m_buttons;
    QPoint m_startPointer;
    QPoint m_startWindow;
};

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (left == right || top == bottom) return addRegion(QRegion());
    return addRegion(QRegion(left, top, right - left, bottom - top));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (!points || count < 0 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
    if (count < 3) return addRegion(QRegion());
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
    return addRegion(QRegion(polygon, fillMode == ALTERNATE ? Qt::OddEvenFill : Qt::WindingFill));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    RegionEntry* d = findRegion(dest);
    RegionEntry* a = findRegion(src1);
    // A region a window has taken is the window's: the program can no longer change it.
    if (!d || d->owner || !a || a->owner) return RGN_ERROR;
    if (mode == RGN_COPY) {
        d->region = a->region;
        return regionKind(d->region);
    }
    RegionEntry* b = findRegion(src2);
    if (!b || b->owner) return RGN_ERROR;
    switch (mode) {
    case RGN_AND: d->region = a->region.intersected(b->region); break;
    case RGN_OR: d->region = a->region.united(b->region); break;
    case RGN_XOR: d->region = a->region.xored(b->region); break;
    case RGN_DIFF: d->region = a->region.subtracted(b->region); break;
    default: return RGN_ERROR;
    }
    return regionKind(d->region);
}

BOOL DeleteObject(HRGN region) {
    RegionEntry* r = findRegion(region);
    if (!r || r->owner) return FALSE_;
    regions().erase(region);
    return TRUE_;
}

int SetWindowRgn(HWND hWnd, HRGN region, BOOL redraw) {
    rt::Form* form = rt::Form::fromHwnd(hWnd);
    if (!form || refuseRegions) return 0;
    RegionEntry* r = nullptr;
    if (region) {
        r = findRegion(region);
        if (!r || r->owner) return 0;
    }
    WindowState& state = stateOf(form);
    if (state.region) regions().erase(state.region);  // the outline it replaces
    state.region = region;
    if (r) {
        r->owner = form;
        form->setMask(r->region);
    } else {
        form->clearMask();  // no region: the window's whole rectangle again
    }
    if (redraw) form->update();
    return 1;
}

LONG GetWindowLongA(HWND hWnd, int index) {
    rt::Form* form = rt::Form::fromHwnd(hWnd);
    if (!form || index != GWL_EXSTYLE) return 0;
    LONG style = stateOf(form).exStyle;
    if (staysOnTop(form)) style |= WS_EX_TOPMOST;
    return style;
}

LONG SetWindowLongA(HWND hWnd, int index, LONG value) {
    rt::Form* form = rt::Form::fromHwnd(hWnd);
    if (!form || index != GWL_EXSTYLE) return 0;
    LONG previous = GetWindowLongA(hWnd, index);
    WindowState& state = stateOf(form);
    // The topmost bit belongs to the z-order and is changed only through SetWindowPos.
    state.exStyle = value & ~WS_EX_TOPMOST;
    if ((previous & WS_EX_LAYERED) && !(value & WS_EX_LAYERED)) form->setWindowOpacity(1.0);
    return previous;
}

BOOL SetLayeredWindowAttributes(HWND hWnd, DWORD colorKey, BYTE alpha, DWORD flags) {
    (void)colorKey;
    if (layeringMissing) rt::raise(rt::err::DllFunctionNotFound, QStringLiteral("SetLayeredWindowAttributes"));
    rt::Form* form = rt::Form::fromHwnd(hWnd);
    if (!form || !(stateOf(form).exStyle & WS_EX_LAYERED)) return FALSE_;
    if (flags & LWA_ALPHA) form->setWindowOpacity(alpha / 255.0);
    return TRUE_;
}

BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    (void)x, (void)y, (void)cx, (void)cy, (void)flags;
    rt::Form* form = rt::Form::fromHwnd(hWnd);
    if (!form) return FALSE_;
    if (insertAfter == HWND_TOPMOST)
        setStaysOnTop(form, true);
    else if (insertAfter == HWND_NOTOPMOST)
        setStaysOnTop(form, false);
    return TRUE_;
}

BOOL ReleaseCapture() {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    return TRUE_;
}

LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    rt::Form* form = rt::Form::fromHwnd(hWnd);
    if (!form || message != WM_NCLBUTTONDOWN || wParam != HTCAPTION) return 0;
    Qt::MouseButtons down = QGuiApplication::mouseButtons();
    if (down == Qt::NoButton) return 0;  // the button is already up: the move is over
    new CaptionMove(form, down);
    return 0;
}

namespace winsys {

int liveRegionCount() { return int(regions().size()); }

bool isLiveRegion(HRGN region) { return findRegion(region) != nullptr; }

QRegion regionOf(HRGN region) {
    RegionEntry* r = findRegion(region);
    return r ? r->region : QRegion();
}

void setLayeringMissingForTesting(bool missing) { layeringMissing = missing; }

void setRefuseRegionsForTesting(bool refuse) { refuseRegions = refuse; }

}  // namespace winsys
