// The running program: its folder and its pending events. Qt Core only.
#pragma once
#include <QString>

namespace rt {

// The application title, in the player's language: the title of every box given none.
QString appTitle();

// Lets pending window events run (repaint, clicks), then returns.
void DoEvents();

// The folder that holds the running program (not the working folder), as a host path with no
// trailing separator.
QString appPath();
void setAppPathForTesting(const QString& path);  // empty restores the real one

}  // namespace rt
