// Messages and questions for the player from the rooms that show no window, handed to whoever answers.
#include "platform/system/messages.h"

#include "platform/system/program.h"

#include <cstdio>

namespace rt {

namespace {

struct Answerers {
    MessageAnswerer message;
    InputAnswerer input;
    MessageAnswerer messageHook;
    InputAnswerer inputHook;
};

Answerers& answerers() {
    static Answerers a;
    return a;
}

// The first button of a box of `style`: what a player who only reads would press.
int firstButton(int style) {
    switch (style & 0x0F) {
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNoCancel:
    case vbYesNo: return vbYes;
    case vbRetryCancel: return vbRetry;
    default: return vbOK;
    }
}

}  // namespace

void setPlayerAnswerers(MessageAnswerer message, InputAnswerer input) {
    answerers().message = std::move(message);
    answerers().input = std::move(input);
}

int tellPlayer(const QString& prompt, int style, const QString& title) {
    const MsgBoxCall call{prompt, style, title.isEmpty() ? appTitle() : title};
    if (answerers().messageHook) return answerers().messageHook(call);
    if (answerers().message) return answerers().message(call);
    std::fprintf(stderr, "%s: %s\n", call.title.toLocal8Bit().constData(), prompt.toLocal8Bit().constData());
    return firstButton(style);
}

QString askPlayer(const QString& prompt, const QString& title, const QString& defaultText) {
    const InputBoxCall call{prompt, title.isEmpty() ? appTitle() : title, defaultText};
    if (answerers().inputHook) return answerers().inputHook(call);
    if (answerers().input) return answerers().input(call);
    return QString();
}

void setMsgBoxHook(MessageAnswerer hook) { answerers().messageHook = std::move(hook); }
void setInputBoxHook(InputAnswerer hook) { answerers().inputHook = std::move(hook); }
const MessageAnswerer& msgBoxHook() { return answerers().messageHook; }
const InputAnswerer& inputBoxHook() { return answerers().inputHook; }

}  // namespace rt
