// Leaving a top-level window out of the taskbar while keeping it an ordinary window that takes the
// keyboard focus.
#pragma once
#include <QWidget>

namespace rt {

// From its next showing on, `window` has no taskbar button: on X11 it is mapped with
// _NET_WM_STATE_SKIP_TASKBAR, and it asks to be activated, because window managers such as openbox
// give a new window that is out of the taskbar no focus of their own accord. Elsewhere nothing changes.
void hideFromTaskbar(QWidget* window);

}  // namespace rt
