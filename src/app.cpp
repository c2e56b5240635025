// svrail: the "SV Rail Vevevoz" skin installer. Starts with the start-up check window.
#include "main/railgunviewapi.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/textreport.h"
#include "platform/runtime/warmup.h"
#include "platform/system/translations.h"
#include "startup/frmmain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Before any thread, and before anything of OpenGL (the 3D view's module is loaded at its first click).
    boundRendererThreads();
    // Shapes, stacking and window positions are X11 features; on Wayland use XWayland when it runs,
    // also when the session asks Qt programs for Wayland (QT_QPA_PLATFORM=wayland, as some do) or Qt
    // would choose it from XDG_SESSION_TYPE. Another platform asked for by name is kept.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        (platform.isEmpty() || platform.startsWith("wayland")))
        qputenv("QT_QPA_PLATFORM", "xcb");
    rt::warmUpBeforeApplication();
    QApplication app(argc, argv);
    rt::WarmUp warmUp;
    // The player's language, for every text from the first window on, Qt's own buttons and dialogs too.
    rt::installTranslations(true);
    // For the tests of the texts in every language: where each text is drawn, on a signal.
    rt::installTextReport();
    // The registry module's and the unzip library's messages and questions are the windows' boxes.
    rt::answerWithBoxes();
    rt::Form::Load<frmMain>();
    return rt::Form::exec();
}
