// The 3D view's module, loaded from the program folder at the first view asked for.
#include "main/railgunviewapi.h"

#include "platform/runtime/controls.h"
#include "platform/system/library.h"

#include <QWidget>

RailgunViewApi* loadRailgunView(QWidget* parent, QString* why) {
    QString reason;
    auto create = reinterpret_cast<CreateRailgunViewFunction>(
        rt::moduleEntry(QLatin1String(kRailgunViewModule), kCreateRailgunViewEntry, &reason));
    RailgunViewApi* view = create ? create(parent, &reason) : nullptr;
    if (!view) {
        if (why) *why = reason;
        return nullptr;
    }
    // The module has no part of the run time: the view's note takes the labels' font from here.
    view->widget()->setFont(rt::layoutFont(8.25, true));
    return view;
}
