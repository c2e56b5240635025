// The run time: error object, message and input boxes, pending events, mouse pointer, program
// folder and twips.
#include "runtime.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtMath>

namespace rt {

Error::Error(int32_t number, QString source, QString description)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description)),
      m_what((QString::number(number) + QLatin1Char(' ') + m_description).toUtf8()) {}

Error Error::withSource(const QString& source) const {
    return Error(m_number, source, m_description);
}

void raise(int32_t number, const QString& source, const QString& description) {
    throw Error(number, source, description.isEmpty() ? errorDescription(number) : description);
}

QString errorDescription(int32_t number) {
    switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 9: return QStringLiteral("Subscript out of range");
    case 48: return QStringLiteral("Error in loading DLL");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 70: return QStringLiteral("Permission denied");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 429: return QStringLiteral("ActiveX component can't create object");
    case 438: return QStringLiteral("Object doesn't support this property or method");
    case 453: return QStringLiteral("Specified DLL function not found");
    case 457: return QStringLiteral("This key is already associated with an element of this collection");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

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

struct PointerState {
    int pointer = vbDefault;
    bool overridePushed = false;
};
PointerState& pointerState() {
    static PointerState state;
    return state;
}

QString& appPathOverride() {
    static QString path;
    return path;
}

double& twipsOverride(int axis) {
    static double factors[2] = {0, 0};
    return factors[axis];
}

double screenTwipsPerPixel(bool horizontal) {
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return 15.0;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    const double scale = dpi * screen->devicePixelRatio();
    return scale > 0 ? 1440.0 / scale : 15.0;
}

}  // namespace

int MsgBox(const QString& prompt, int style, const QString& title) {
    const QString shownTitle = title.isEmpty() ? kAppTitle : title;
    if (msgBoxHook()) return msgBoxHook()({prompt, style, shownTitle});

    QMessageBox box;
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
    if (buttons.contains(QMessageBox::Cancel)) box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons.size() == 1) box.setEscapeButton(buttons.first());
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

void setMsgBoxHook(std::function<int(const MsgBoxCall&)> hook) {
    msgBoxHook() = std::move(hook);
}

void setInputBoxHook(std::function<QString(const InputBoxCall&)> hook) {
    inputBoxHook() = std::move(hook);
}

void DoEvents() {
    QCoreApplication::processEvents();
}

void setScreenMousePointer(int pointer) {
    PointerState& state = pointerState();
    state.pointer = pointer;
    if (!qGuiApp) return;
    // Qt keeps a stack of override cursors; we keep at most one on it, so the arrow always restores.
    if (pointer == vbHourglass) {
        if (!state.overridePushed) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        state.overridePushed = true;
    } else if (state.overridePushed) {
        QGuiApplication::restoreOverrideCursor();
        state.overridePushed = false;
    }
}

int screenMousePointer() {
    return pointerState().pointer;
}

QString appPath() {
    if (!appPathOverride().isEmpty()) return appPathOverride();
    static const QString real = [] {
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
        return QFileInfo(exe).absolutePath();
    }();
    return real;
}

void setAppPathForTesting(const QString& path) {
    appPathOverride() = path;
}

double twipsPerPixelX() {
    return twipsOverride(0) > 0 ? twipsOverride(0) : screenTwipsPerPixel(true);
}

double twipsPerPixelY() {
    return twipsOverride(1) > 0 ? twipsOverride(1) : screenTwipsPerPixel(false);
}

void setTwipsPerPixelForTesting(double x, double y) {
    twipsOverride(0) = x;
    twipsOverride(1) = y;
}

int twipsToPixelsX(double twips) { return qRound(twips / twipsPerPixelX()); }
int twipsToPixelsY(double twips) { return qRound(twips / twipsPerPixelY()); }
int pixelsToTwipsX(int pixels) { return qRound(pixels * twipsPerPixelX()); }
int pixelsToTwipsY(int pixels) { return qRound(pixels * twipsPerPixelY()); }

}  // namespace rt
