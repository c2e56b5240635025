// The run time the windows stand on (boxes.cpp, screen.cpp): message and input boxes, file dialogs,
// the screen's mouse pointer and twips. Qt Widgets. The windowless half it builds on (the error
// object, the program folder, the messages of the rooms without windows) is platform/system's.
#pragma once
#include "platform/system/error.h"
#include "platform/system/messages.h"
#include "platform/system/program.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace rt {

// A modal message box; style = buttons + icon. No title gives appTitle(). Returns the button pressed.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
// A modal input box; no title gives appTitle(). Returns the answer, or the empty text when cancelled.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());
// The input box's list form: the player picks one of `items` from a list that can't be edited; the
// box is owned by the active form as a message box is. No title gives appTitle(). Returns the item
// picked, or the empty text when cancelled.
QString InputBox(const QString& prompt, const QStringList& items, const QString& title = QString());
// From now on the messages and questions of the rooms without windows (messages.h) are these boxes:
// what the program does at start.
void answerWithBoxes();

// The file dialogs of a form: a file to save, and files to open, each a modal dialog owned by the
// active form as a message box is (above it, also when the form stays on top), in the toolkit's own
// look, which can be kept above such a form. `folder` is where it opens, `name` the name it offers,
// `filters` its type filters ("Pictures (*.png *.jpg)"). The host path chosen, named as the system names
// it (a name that is not UTF-8 by its bytes, codepage.h), or the empty text (an empty list) when
// cancelled. A save dialog asks before it lets a file be chosen that is there.
QString SaveFileDialog(const QString& title, const QString& folder, const QString& name, const QStringList& filters);
QStringList OpenFilesDialog(const QString& title, const QString& folder, const QStringList& filters);

struct FileDialogCall {
    QString title;
    QString folder;
    QString name;  // the save dialog's: the name it offers
    QStringList filters;
    bool save;  // a save dialog, else an open dialog of several files
};
// Tests answer file dialogs in place of a player, as they answer boxes (messages.h): while the hook
// is set it is called instead of showing a dialog, and its answer is the paths chosen. An empty
// function restores the real dialogs.
void setFileDialogHook(std::function<QStringList(const FileDialogCall&)> hook);

// The screen's mouse pointer, program-wide.
enum MousePointer : int { vbDefault = 0, vbArrow = 1, vbHourglass = 11 };
void setScreenMousePointer(int pointer);
int screenMousePointer();
// The hourglass while a piece of work runs, the arrow after it, whichever way the work ends.
class Hourglass {
public:
    Hourglass() { setScreenMousePointer(vbHourglass); }
    ~Hourglass() { setScreenMousePointer(vbArrow); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// Twips per pixel on each axis: 1440 / the logical dots per inch of a screen, 15 at 96 dpi. Pixels are
// Qt's device-independent pixels, which the screen's device pixel ratio scales: on a 200 % desktop
// Qt reports 96 dpi and a ratio of 2, so a layout in twips covers twice as many device pixels, as the
// program does on a 200 % Windows desktop. Read at each call from the screen of `on` (its window's
// screen); with none given, from the screen of the form loaded last, else the primary screen.
double twipsPerPixelX(const QWidget* on = nullptr);
double twipsPerPixelY(const QWidget* on = nullptr);
void setTwipsPerPixelForTesting(double x, double y);  // 0, 0 restores the screen's

// Twips to pixels and back on `on`'s screen, rounded to the nearest pixel: the one place layout
// converts.
int twipsToPixelsX(double twips, const QWidget* on = nullptr);
int twipsToPixelsY(double twips, const QWidget* on = nullptr);
int pixelsToTwipsX(int pixels, const QWidget* on = nullptr);
int pixelsToTwipsY(int pixels, const QWidget* on = nullptr);

}  // namespace rt
