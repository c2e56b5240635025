// Messages and questions for the player from the rooms that show no window (the registry module's
// error texts, the unzip library's overwrite question and password request). They don't open boxes:
// they hand the message to whoever the program put in charge, the windows' boxes in the tool (the
// run time installs them at start, rt::answerWithBoxes), a printer in a command, a recorder in a test.
// Qt Core only.
#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace rt {

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// What a box was asked to show, with the title it shows (no title gives appTitle()).
struct MsgBoxCall {
    QString prompt;
    int style;
    QString title;
};
struct InputBoxCall {
    QString prompt;
    QString title;
    QString defaultText;
    QStringList items = {};  // the list form's entries; empty for the text form
};

using MessageAnswerer = std::function<int(const MsgBoxCall&)>;
using InputAnswerer = std::function<QString(const InputBoxCall&)>;

// Who answers from now on; empty functions put the default back: the message written to the standard
// error stream, answered with its first button (vbOK, vbYes, vbAbort, vbRetry), an input cancelled.
void setPlayerAnswerers(MessageAnswerer message, InputAnswerer input);

// A message for the player in the form of a message box (style = buttons + icon, as rt::MsgBox): the
// button the player pressed.
int tellPlayer(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
// A question for a text, in the form of an input box: the answer, or the empty text when cancelled.
QString askPlayer(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

// Tests answer boxes in place of a player: while a hook is set it is called instead of showing a box
// (the windows' rt::MsgBox and rt::InputBox as well as the messages above), and its answer is the
// box's. An empty function restores the real boxes.
void setMsgBoxHook(MessageAnswerer hook);
void setInputBoxHook(InputAnswerer hook);
const MessageAnswerer& msgBoxHook();
const InputAnswerer& inputBoxHook();

}  // namespace rt
