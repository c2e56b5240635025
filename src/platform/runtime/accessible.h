// The run time's controls as assistive technology meets them (AT-SPI on Linux, through Qt's bridge):
// each control a player uses has a name, a role and a description, in the player's language, and what a
// click on it does is an action that a screen reader or a test can take.
#pragma once
#include <QAccessible>
#include <QString>

#include <functional>

class QWidget;

namespace rt {

// Gives `control` an accessible `role` and `name`, and `press` as its Press action when given: for the
// controls Qt knows no role or action of, the run time's pictures, lines and boxes and a view made
// elsewhere (the 3D view). Its description is its tool tip unless given one (setAccessibleDescription).
// Command buttons and the file list need none of this: Qt's own give them their role and actions, and
// setAccessibleName their name. Call before assistive technology first asks for the control (in the
// form's constructor, or right after the control is made).
void setAccessible(QWidget* control, QAccessible::Role role, const QString& name = QString(),
                   std::function<void()> press = {});

}  // namespace rt
