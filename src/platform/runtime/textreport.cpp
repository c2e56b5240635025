// The windows' texts as drawn, reported on a signal for the tests of every language.
#include "platform/runtime/textreport.h"

#include "platform/runtime/controls.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <QWindow>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace rt {

namespace {

int g_wakeUp[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Nothing else is safe in a signal handler: the event loop does the work.
    [[maybe_unused]] const ssize_t n = ::write(g_wakeUp[1], &byte, 1);
}

QJsonArray rectJson(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

QString fontName(const QFont& f) {
    const QFontInfo info(f);
    return QStringLiteral("%1 %2px%3 spacing %4%")
        .arg(info.family())
        .arg(info.pixelSize())
        .arg(f.bold() ? QStringLiteral(" bold") : QString())
        .arg(f.letterSpacing() == 0 ? 100 : f.letterSpacing());
}

// The text a control draws and where its font's metrics put it, in the control's own coordinates;
// false for a control that draws none.
bool drawnText(const QWidget* w, QString* text, QRect* where) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return false;
        int flags = int(label->alignment());
        if (label->wordWrap()) flags |= Qt::TextWordWrap;
        *text = label->text();
        *where = QFontMetrics(label->font()).boundingRect(label->contentsRect(), flags, *text);
        return true;
    }
    if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        if (button->text().isEmpty()) return false;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QFontMetrics fm(button->font());
        QString shown = button->text();
        shown.remove(QLatin1Char('&'));
        int width = fm.horizontalAdvance(shown);
        if (!button->icon().isNull()) width += button->iconSize().width() + 4;
        *text = button->text();
        *where = QRect(QPoint(contents.center().x() - width / 2, contents.center().y() - fm.height() / 2),
                       QSize(width, fm.height()));
        return true;
    }
    return false;
}

void addControl(QJsonArray& controls, const QWidget* window, const QWidget* w, int id, int parent) {
    QJsonObject control;
    control[QStringLiteral("id")] = id;
    control[QStringLiteral("parent")] = parent;
    control[QStringLiteral("name")] = w->objectName();
    control[QStringLiteral("class")] = QString::fromLatin1(w->metaObject()->className());
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    control[QStringLiteral("rect")] = rectJson(QRect(at, w->size()));
    QString text;
    QRect where;
    if (drawnText(w, &text, &where)) {
        control[QStringLiteral("text")] = text;
        control[QStringLiteral("textRect")] = rectJson(where.translated(at));
        control[QStringLiteral("font")] = fontName(w->font());
        // A label that draws its text narrower than its font, to keep it inside its room.
        if (const auto* label = qobject_cast<const Label*>(w); label && label->font() != label->givenFont())
            control[QStringLiteral("narrowed")] = fontName(label->givenFont());
    }
    controls.append(control);
}

// A list's entries: each a control of its own (the entry's place in the list), its text where the
// list's delegate lays it out: from the entry's left edge as wide as the delegate asks for it.
void addEntries(QJsonArray& controls, const QWidget* window, const QListView* list, int listId, int* nextId) {
    const QAbstractItemModel* model = list->model();
    if (!model) return;
    const QWidget* viewport = list->viewport();
    const QPoint at = viewport->mapTo(window, QPoint(0, 0));
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, list->rootIndex());
        const QRect item = list->visualRect(index);
        if (!item.intersects(viewport->rect())) continue;
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.font = list->font();
        option.fontMetrics = QFontMetrics(list->font());
        option.rect = item;
        option.decorationSize = list->iconSize();
        const QSize wanted = list->itemDelegateForIndex(index)->sizeHint(option, index);
        QJsonObject entry;
        entry[QStringLiteral("id")] = (*nextId)++;
        entry[QStringLiteral("parent")] = listId;
        entry[QStringLiteral("name")] = QStringLiteral("%1[%2]").arg(list->objectName()).arg(row);
        entry[QStringLiteral("class")] = QStringLiteral("entry");
        entry[QStringLiteral("rect")] = rectJson(item.translated(at));
        entry[QStringLiteral("text")] = index.data(Qt::DisplayRole).toString();
        entry[QStringLiteral("textRect")] =
            rectJson(QRect(item.topLeft(), QSize(wanted.width(), qMin(wanted.height(), item.height()))).translated(at));
        entry[QStringLiteral("font")] = fontName(list->font());
        controls.append(entry);
    }
}

void addWidgets(QJsonArray& controls, const QWidget* window, const QWidget* w, int parent, int* nextId) {
    for (QObject* child : w->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow() || !widget->isVisible()) continue;
        const int id = (*nextId)++;
        addControl(controls, window, widget, id, parent);
        if (const auto* list = qobject_cast<const QListView*>(widget)) addEntries(controls, window, list, id, nextId);
        addWidgets(controls, window, widget, id, nextId);
    }
}

void writeReport() {
    char drained[64];
    while (::read(g_wakeUp[0], drained, sizeof drained) > 0) {}
    QSaveFile file(qEnvironmentVariable("SVRAIL_TEXT_REPORT"));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(textReport());
    file.commit();
}

}  // namespace

QByteArray textReport() {
    QJsonArray windows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        QJsonObject window;
        window[QStringLiteral("title")] = top->windowTitle();
        window[QStringLiteral("name")] = top->objectName();
        window[QStringLiteral("class")] = QString::fromLatin1(top->metaObject()->className());
        window[QStringLiteral("geometry")] = rectJson(top->geometry());
        window[QStringLiteral("ratio")] = top->devicePixelRatioF();
        QJsonArray controls;
        int nextId = 1;
        addControl(controls, top, top, 0, -1);
        addWidgets(controls, top, top, 0, &nextId);
        window[QStringLiteral("controls")] = controls;
        windows.append(window);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("windows"), windows}}).toJson(QJsonDocument::Indented);
}

void installTextReport() {
    if (qEnvironmentVariableIsEmpty("SVRAIL_TEXT_REPORT") || g_wakeUp[0] >= 0) return;
    if (::pipe2(g_wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(g_wakeUp[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] { writeReport(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGUSR1, &action, nullptr);
}

}  // namespace rt
