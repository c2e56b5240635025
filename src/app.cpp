// svrail: the "SV Rail Vevevoz" skin installer. Starts with the start-up check window.
#include "startup/frmmain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Shapes, stacking and window positions are X11 features; on Wayland use XWayland when it runs.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    rt::Form::Load<frmMain>();
    return rt::Form::exec();
}
