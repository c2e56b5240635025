// The run time's message and input boxes, with the hooks tests answer them through. A program with
// no screen may define MsgBox and InputBox itself; then this file is not linked in, and neither is
// Qt Widgets.
#include "runtime.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace rt {

namespace {

std::function<int(const MsgBoxCall&)>& msgBoxHook() {
    static std::function<int(const MsgBoxCall&)> hook;
    return hook;
}

std::function<QString(const InputBoxCall&)>& inputBoxHook() {
    static std::function<QString(const InputBoxCall&)> hook;
    return hook;
}

int toVbResult(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Abort: return vbAbort;
    case QMessageBox::Retry: return vbRetry;
    case QMessageBox::Ignore: return vbIgnore;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return vbCancel;
    }
}

}  // namespace

int MsgBox(const QString& prompt, int style, const QString& title) {
    const QString shownTitle = title.isEmpty() ? kAppTitle : title;
    if (msgBoxHook()) return msgBoxHook()({prompt, style, shownTitle});

    // Owned by the window that is active when it opens, as Windows owns a box: transient for it and
    // stacked above it, also when that window stays on top of the others (the main window does);
    // with no window active it is centred on the screen.
    QWidget* owner = QApplication::activeWindow();
    QMessageBox box(owner);
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowTitle(shownTitle);
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    QList<QMessageBox::StandardButton> buttons;
    switch (style & 0x0F) {
    case vbOKCancel: buttons = {QMessageBox::Ok, QMessageBox::Cancel}; break;
    case vbAbortRetryIgnore: buttons = {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}; break;
    case vbYesNoCancel: buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
    case vbYesNo: buttons = {QMessageBox::Yes, QMessageBox::No}; break;
    case vbRetryCancel: buttons = {QMessageBox::Retry, QMessageBox::Cancel}; break;
    default: buttons = {QMessageBox::Ok}; break;
    }
    for (auto b : buttons) box.addButton(b);
    // 256 and 512 make the second and third button the default.
    const int defaultIndex = (style >> 8) & 0x3;
    box.setDefaultButton(buttons.value(defaultIndex, buttons.first()));
    if (buttons.contains(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons.size() == 1)
        box.setEscapeButton(buttons.first());
    box.exec();
    return toVbResult(box.standardButton(box.clickedButton()));
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    const QString shownTitle = title.isEmpty() ? kAppTitle : title;
    if (inputBoxHook()) return inputBoxHook()({prompt, shownTitle, defaultText});
    bool ok = false;
    const QString answer = QInputDialog::getText(nullptr, shownTitle, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? answer : QString();
}

QString InputBox(const QString& prompt, const QStringList& items, const QString& title) {
    const QString shownTitle = title.isEmpty() ? kAppTitle : title;
    if (inputBoxHook()) return inputBoxHook()({prompt, shownTitle, QString(), items});

    // Owned like a message box: by the active window, above it also when it stays on top.
    QWidget* owner = QApplication::activeWindow();
    QInputDialog box(owner);
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowTitle(shownTitle);
    box.setLabelText(prompt);
    box.setOption(QInputDialog::UseListViewForComboBoxItems);
    box.setComboBoxItems(items);
    box.setComboBoxEditable(false);
    if (!items.isEmpty()) box.setTextValue(items.first());
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

void setMsgBoxHook(std::function<int(const MsgBoxCall&)> hook) { msgBoxHook() = std::move(hook); }

void setInputBoxHook(std::function<QString(const InputBoxCall&)> hook) { inputBoxHook() = std::move(hook); }

}  // namespace rt
