// The owner of the windows: it loads the main window for the start-up check and hands over between the
// main window and the guide, as a player sees it: the guide opens where the main window stood and the
// main window goes; the guide's close brings the main window back, loaded afresh, where the guide stood.
// Apart from that moment exactly one of the two is loaded. Neither window knows the other.
#pragma once

class frmSVVevevoz;

namespace WindowOwner {

// Loads the main window (its load step runs now) with its hand-over to the guide; null when its load
// step unloaded it. The caller shows it.
frmSVVevevoz* LoadMainWindow();

}  // namespace WindowOwner
