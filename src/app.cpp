// svrail: the "SV Rail Vevevoz" skin installer. Starts with the start-up check window.
#include "platform/warmup.h"
#include "startup/frmmain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Shapes, stacking and window positions are X11 features; on Wayland use XWayland when it runs.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    rt::warmUpBeforeApplication();
    QApplication app(argc, argv);
    rt::WarmUp warmUp({QStringLiteral(":/background.bmp")});
    rt::Form::Load<frmMain>();
    return rt::Form::exec();
}
