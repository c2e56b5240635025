// For the tests of the windows' texts in every language: where each text is drawn, read from inside
// the program, where the font's metrics and the controls' places are known exactly.
#pragma once
#include <QString>

namespace rt {

// With the environment variable SVRAIL_TEXT_REPORT naming a file, the signal SIGUSR1 makes the
// program write there (whole, through a file beside it) a JSON report of every window on the screen,
// forms and boxes alike: for each window its title, class, place and device pixel ratio, and for each
// visible control its name, class, place in the window and, where it draws a text, the text, its
// font and the rectangle the font's metrics give it in the control's layout (a label's lines as
// wrapped, a button's caption, a list's entries), with the part its containers leave visible. Nothing
// is done without the variable. Call once, after the application object is made.
void installTextReport();

// The report of the windows on the screen now, as written to the file.
QByteArray textReport();

}  // namespace rt
