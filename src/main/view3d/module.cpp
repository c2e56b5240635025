// svrail-view.so's one entry point: the factory the program finds with dlsym (main/railgunviewapi.h).
#include "main/view3d/railgunview.h"

#include <QCoreApplication>

extern "C" __attribute__((visibility("default"))) RailgunViewApi* svrailCreateRailgunView(QWidget* parent,
                                                                                          QString* why) {
    // Nothing may escape into the program, which knows no exception of this module's.
    try {
        const QString reason = RailgunView::unavailable();
        if (!reason.isEmpty()) {
            if (why) *why = reason;
            return nullptr;
        }
        return new RailgunView(parent);
    } catch (const std::exception& e) {
        //: Main window: tip at the pointer and tool tip of the preview square when the 3D view can't be made; it sizes
        //: itself. %1: the reason the system gave, in its own words (often English).
        if (why)
            *why = QCoreApplication::translate("RailgunView", "The 3D view could not be made: %1.")
                       .arg(QString::fromLocal8Bit(e.what()));
        return nullptr;
    }
}

// The program calls the entry point through the header's type: the two must agree.
[[maybe_unused]] static constexpr CreateRailgunViewFunction kFactory = &svrailCreateRailgunView;
