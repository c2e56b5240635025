// Accessible roles, names and press actions for the run time's controls, through a factory of Qt's.
#include "platform/runtime/accessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace rt {

namespace {

struct Entry {
    QAccessible::Role role;
    std::function<void()> press;
};

QHash<const QObject*, Entry>& entries() {
    static QHash<const QObject*, Entry> e;
    return e;
}

// A control of the run time as assistive technology sees it: Qt's widget interface (name, description
// from the tool tip, place, states) with the role given and, where one is given, a Press action.
class Control : public QAccessibleWidget {
public:
    Control(QWidget* widget, const Entry& entry) : QAccessibleWidget(widget, entry.role), m_press(entry.press) {}

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (m_press) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && m_press)
            m_press();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    std::function<void()> m_press;
};

// Asked by Qt for each class of an object, the most derived first, before its own factories move on to
// the base classes: the controls given a role here get it.
QAccessibleInterface* controlFactory(const QString&, QObject* object) {
    const auto it = entries().constFind(object);
    if (it == entries().cend() || !object->isWidgetType()) return nullptr;
    return new Control(static_cast<QWidget*>(object), *it);
}

}  // namespace

void setAccessible(QWidget* control, QAccessible::Role role, const QString& name, std::function<void()> press) {
    static const bool installed = [] {
        QAccessible::installFactory(controlFactory);
        return true;
    }();
    Q_UNUSED(installed);
    if (!entries().contains(control))
        QObject::connect(control, &QObject::destroyed, [](QObject* gone) { entries().remove(gone); });
    entries().insert(control, Entry{role, std::move(press)});
    if (!name.isNull()) control->setAccessibleName(name);
}

}  // namespace rt
