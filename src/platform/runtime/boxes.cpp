// The run time's message and input boxes and file dialogs, which tests answer through their hooks.
#include "platform/runtime/form.h"
#include "platform/runtime/runtime.h"
#include "platform/host/fileio.h"

#include "platform/system/codepage.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include <sys/stat.h>

#include <memory>

namespace rt {

namespace {

std::function<QStringList(const FileDialogCall&)>& fileDialogHook() {
    static std::function<QStringList(const FileDialogCall&)> hook;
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

// The window a box opened now belongs to: the program's active window (a form, or a box that opened
// this one), else the newest form on the screen, as the run time takes its active form even while
// another program has the focus; none when no form is shown.
QWidget* boxOwner() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (Form* form : Form::loadedForms())
        if (form->isVisible()) return form;
    return nullptr;
}

bool staysOnTop(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle ? handle->flags().testFlag(Qt::WindowStaysOnTopHint)
                  : window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// What a box does as it is shown, once its own show has given it its size and Qt's placement: it keeps
// that size (a window of fixed size offers no maximise), and a box with no owner goes to the centre
// of the screen (Qt allows for a window frame it guesses, 40 pixels of title bar, and leaves such a
// box that much above the centre).
class BoxShow : public QObject {
public:
    BoxShow(QDialog& box, bool owned) : QObject(&box), m_owned(owned) { box.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* box = static_cast<QDialog*>(watched);
        static_cast<QObject*>(box)->event(event);
        // A message box fixes its own size; the layout of any other would set its limits anew.
        if (box->minimumSize() != box->maximumSize()) {
            if (box->layout())
                box->layout()->setSizeConstraint(QLayout::SetFixedSize);
            else
                box->setFixedSize(box->size());
        }
        if (!m_owned)
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                box->move(screen->availableGeometry().center() - box->rect().center());
        return true;
    }

private:
    bool m_owned;
};

// At a fractional scale a box's own layout can leave a wrapped text a pixel or two lower than its lines
// take once the box is on its screen: each time such a label is sized, it is given the height its lines
// need at the width it got, and the box grows by what it lacked.
class WrappedTextRoom : public QObject {
public:
    WrappedTextRoom(QDialog& box, QLabel* label) : QObject(label), m_box(box) { label->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Resize) return false;
        auto* label = static_cast<QLabel*>(watched);
        if (label->text().isEmpty() || !label->wordWrap()) return false;
        const QRect lines =
            QFontMetrics(label->font())
                .boundingRect(label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap, label->text());
        const int needed = lines.height() + label->height() - label->contentsRect().height();
        // Once for each height it needs: the box's new size lays the label out again.
        if (needed <= label->height() || needed <= label->minimumHeight()) return false;
        const int lacking = needed - label->height();
        label->setMinimumHeight(needed);
        if (m_box.minimumSize() == m_box.maximumSize()) m_box.setFixedSize(m_box.width(), m_box.height() + lacking);
        return false;
    }

private:
    QDialog& m_box;
};

// Every box goes through here before it is shown. Owned as Windows owns a box: a window of its own,
// transient for the owner's window (a box without one is taken for the whole program's and can go
// under a form that stays on top), modal to it, and stacked above it, also when the owner stays on
// top of other windows (the shaped forms do); Qt places it over the owner. With no form shown it is
// modal to the program and centred on the screen. Its title bar offers moving and closing only.
void ownBox(QDialog& box) {
    QWidget* owner = boxOwner();
    Qt::WindowFlags flags =
        box.windowFlags() & ~(Qt::WindowType_Mask | Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint);
    flags |= Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowStaysOnTopHint, owner && staysOnTop(owner));
    box.setParent(owner, flags);
    // QWidget's own call: QMessageBox's would make the box a sheet and drop the flags above.
    static_cast<QWidget&>(box).setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    new BoxShow(box, owner != nullptr);
    for (QLabel* label : box.findChildren<QLabel*>())
        if (label->textFormat() != Qt::RichText) new WrappedTextRoom(box, label);
}

// Runs an owned box to its end and gives its owner the keyboard back, as Windows activates the owner
// of a box that closes (a window manager may leave the focus nowhere, and a player on the keyboard
// stranded); what exec() gave.
int runBox(QDialog& box) {
    const QPointer<QWidget> owner = box.parentWidget();
    const int result = box.exec();
    if (owner && owner->isVisible()) owner->activateWindow();
    return result;
}

// Qt's dialogs name files by Qt's decoding of their bytes, which puts U+FFFD in place of a byte that is
// not UTF-8 (a name written by a Windows-1252 program), so such a path names no file, or another one.
// The path as the system names it, each name kept as its bytes are (codepage.h): a part the system
// does not know as given is the one name of its folder that Qt decodes to it; it stays as given when
// no name, or more than one, does.
QString systemsPath(const QString& shown) {
    if (!shown.startsWith(QLatin1Char('/')) || !shown.contains(QChar(0xFFFD))) return shown;
    std::string path;
    for (const QString& part : shown.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const std::string given = path + "/" + hostText(part);
        struct stat st;
        std::string found;
        if (::lstat(given.c_str(), &st) != 0 && part.contains(QChar(0xFFFD))) {
            std::vector<fileio::FolderEntry> entries;
            fileio::listFolder(path.empty() ? "/" : path, &entries, false);
            int matches = 0;
            for (const fileio::FolderEntry& e : entries)
                if (QFile::decodeName(QByteArray::fromStdString(e.name)) == part && ++matches == 1) found = e.name;
            if (matches != 1) found.clear();
        }
        path = found.empty() ? given : path + "/" + found;
    }
    return fromHostText(path);
}

// Qt's file dialog, whose open mode takes files by the names the system gives them: Qt's own check
// looks for the file by its decoded name, and refuses a name that is not UTF-8 as not found.
class FileDialog : public QFileDialog {
public:
    // The files chosen, as the system names them.
    QStringList chosen() const { return m_chosen; }

protected:
    void accept() override {
        m_chosen.clear();
        if (fileMode() == QFileDialog::ExistingFiles) {
            QStringList files;
            for (const QString& file : selectedFiles()) {
                const QString path = systemsPath(file);
                struct stat st;
                // A folder typed is opened, and a name not there refused, by Qt's own accept.
                if (::stat(hostText(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return finish();
                files << path;
            }
            if (!files.isEmpty()) {
                m_chosen = files;
                QDialog::accept();
                return;
            }
        }
        finish();
    }

private:
    void finish() {
        QFileDialog::accept();
        if (result() == QDialog::Accepted)
            for (const QString& path : selectedFiles()) m_chosen << systemsPath(path);
    }
    QStringList m_chosen;
};

// A file dialog as the boxes are: Qt's own, whose window can be owned and kept above a form that stays
// on top (a desktop's native dialog is another program's window, which may open under it).
QStringList fileDialog(const FileDialogCall& call) {
    if (fileDialogHook()) return fileDialogHook()(call);
    FileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The filters by their names: a long list of patterns would make the dialog wider than a screen.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setWindowTitle(call.title);
    dialog.setDirectory(call.folder);
    dialog.setNameFilters(call.filters);
    if (call.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.selectFile(call.name);
        if (!call.filters.isEmpty()) {
            // The extension of the first filter is added to a name typed without one.
            const QString first = call.filters.first().section(QLatin1String("*."), 1).section(QLatin1Char(')'), 0, 0);
            dialog.setDefaultSuffix(first.section(QLatin1Char(' '), 0, 0));
        }
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
    }
    ownBox(dialog);
    // Room for names and dates, within the screen it opens on at any scale.
    const QScreen* screen = dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() * 9 / 10 : QSize(720, 460);
    dialog.resize(QSize(720, 460).boundedTo(room));
    return runBox(dialog) == QDialog::Accepted ? dialog.chosen() : QStringList();
}

}  // namespace

int MsgBox(const QString& prompt, int style, const QString& title) {
    const QString shownTitle = title.isEmpty() ? appTitle() : title;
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
    if (buttons.contains(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons.size() == 1)
        box.setEscapeButton(buttons.first());
    ownBox(box);
    // Ctrl+C copies the box's text, as a Windows message box does: the title, the prompt and the
    // buttons between dashed lines, so a player can paste what a box said.
    QShortcut copy(QKeySequence::Copy, &box);
    QObject::connect(&copy, &QShortcut::activated, &box, [&box, &buttons, &shownTitle, &prompt] {
        const QString line = QStringLiteral("---------------------------\n");
        QStringList names;
        for (auto b : buttons) names << box.button(b)->text().remove(QLatin1Char('&'));
        QGuiApplication::clipboard()->setText(line + shownTitle + QLatin1Char('\n') + line + prompt +
                                              QLatin1Char('\n') + line + names.join(QStringLiteral("   ")) +
                                              QLatin1Char('\n') + line);
    });
    runBox(box);
    return toVbResult(box.standardButton(box.clickedButton()));
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    const QString shownTitle = title.isEmpty() ? appTitle() : title;
    if (inputBoxHook()) return inputBoxHook()({prompt, shownTitle, defaultText});
    QInputDialog box;
    box.setWindowTitle(shownTitle);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setTextValue(defaultText);
    ownBox(box);
    return runBox(box) == QDialog::Accepted ? box.textValue() : QString();
}

QString InputBox(const QString& prompt, const QStringList& items, const QString& title) {
    const QString shownTitle = title.isEmpty() ? appTitle() : title;
    if (inputBoxHook()) return inputBoxHook()({prompt, shownTitle, QString(), items});

    QInputDialog box;
    box.setWindowTitle(shownTitle);
    box.setLabelText(prompt);
    box.setOption(QInputDialog::UseListViewForComboBoxItems);
    box.setComboBoxItems(items);
    box.setComboBoxEditable(false);
    if (!items.isEmpty()) box.setTextValue(items.first());
    ownBox(box);
    return runBox(box) == QDialog::Accepted ? box.textValue() : QString();
}

QString SaveFileDialog(const QString& title, const QString& folder, const QString& name, const QStringList& filters) {
    return fileDialog({title.isEmpty() ? appTitle() : title, folder, name, filters, true}).value(0);
}

QStringList OpenFilesDialog(const QString& title, const QString& folder, const QStringList& filters) {
    return fileDialog({title.isEmpty() ? appTitle() : title, folder, QString(), filters, false});
}

void setFileDialogHook(std::function<QStringList(const FileDialogCall&)> hook) { fileDialogHook() = std::move(hook); }

void answerWithBoxes() {
    setPlayerAnswerers([](const MsgBoxCall& call) { return MsgBox(call.prompt, call.style, call.title); },
                       [](const InputBoxCall& call) { return InputBox(call.prompt, call.title, call.defaultText); });
}

}  // namespace rt
