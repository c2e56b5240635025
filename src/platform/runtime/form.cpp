// Forms and the loaded-forms list: the program runs while any form is loaded.
#include "platform/runtime/form.h"

#include "platform/runtime/accessible.h"
#include "platform/runtime/runtime.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace rt {
namespace {

QList<Form*>& loaded() {
    static QList<Form*> forms;  // newest first
    return forms;
}

// Objects whose deletion was deferred while no event loop ran are deleted here.
void flushDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

Form::Form(QWidget* parent) : QWidget(parent) { setAccessible(this, QAccessible::Window); }

Form::~Form() { loaded().removeOne(this); }

bool Form::loadForm(Form* form) {
    loaded().prepend(form);
    form->m_loaded = true;
    try {
        form->Form_Load();
    } catch (...) {
        // A load step that fails leaves no form behind to keep the program alive.
        if (form->m_loaded) {
            form->m_loaded = false;
            loaded().removeOne(form);
            form->hide();
            form->deleteLater();
        }
        throw;
    }
    return form->m_loaded;
}

QList<Form*> Form::loadedForms() { return loaded(); }

int Form::loadedCount() { return int(loaded().size()); }

int Form::exec() {
    int status = 0;
    if (!loaded().isEmpty()) {
        // Only the loaded-forms list ends the program; a closed message box must not.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        status = QApplication::exec();
    }
    flushDeferredDeletes();
    return status;
}

void Form::centerOnScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

void Form::Show() {
    if (m_loaded) show();
}

void Form::Unload() {
    if (!m_loaded) return;
    Form_Unload();
    m_loaded = false;
    hide();
    loaded().removeOne(this);
    deleteLater();
    if (loaded().isEmpty()) QCoreApplication::exit(0);
}

int Form::Top() const { return pixelsToTwipsY(pos().y(), this); }
void Form::setTop(int twips) { move(pos().x(), twipsToPixelsY(twips, this)); }
int Form::Left() const { return pixelsToTwipsX(pos().x(), this); }
void Form::setLeft(int twips) { move(twipsToPixelsX(twips, this), pos().y()); }

void Form::setClientSize(int widthTwips, int heightTwips) {
    setFixedSize(twipsToPixelsX(widthTwips, this), twipsToPixelsY(heightTwips, this));
}

void Form::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

Form* Form::fromHwnd(HWND hwnd) {
    for (Form* f : loaded())
        if (f->hWnd() == hwnd) return f;
    return nullptr;
}

void Form::Form_MouseDown(int, int, float, float) {}

void Form::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    Form_MouseDown(vbButton(event->button()), vbShift(event->modifiers()), float(at.x() * twipsPerPixelX(this)),
                   float(at.y() * twipsPerPixelY(this)));
}

void Form::paintEvent(QPaintEvent*) {
    if (m_picture.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(pictureRect(m_picture, this), m_picture, QRectF(m_picture.rect()));
}

void Form::closeEvent(QCloseEvent* event) {
    event->accept();
    Unload();
}

QRectF pictureRect(const QPixmap& picture, const QWidget* on) {
    const QSizeF size = picture.deviceIndependentSize();
    return QRectF(0, 0, size.width() * 15.0 / twipsPerPixelX(on), size.height() * 15.0 / twipsPerPixelY(on));
}

int vbButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int vbShift(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= 1;
    if (modifiers & Qt::ControlModifier) shift |= 2;
    if (modifiers & Qt::AltModifier) shift |= 4;
    return shift;
}

}  // namespace rt
