// Forms: windows that are loaded (created hidden, load step run), shown and unloaded (unload step run,
// destroyed), and the program that ends when no form is loaded.
#pragma once
#include <QPixmap>
#include <QWidget>

#include <utility>

#include "platform/system/wintypes.h"

namespace rt {

class Form : public QWidget {
    Q_OBJECT
public:
    ~Form() override;

    // Creates a new T hidden (made with `args`), adds it to the loaded forms and runs its load step.
    // Returns the form, or nullptr when its load step unloaded it. A form loaded again is a new object.
    template <class T, class... Args>
    static T* Load(Args&&... args) {
        T* form = new T(std::forward<Args>(args)...);
        return loadForm(form) ? form : nullptr;
    }
    // The loaded form of type T (the newest), or nullptr.
    template <class T>
    static T* Find() {
        for (Form* f : loadedForms())
            if (T* t = qobject_cast<T*>(f)) return t;
        return nullptr;
    }
    static QList<Form*> loadedForms();  // newest first
    static int loadedCount();
    // Runs the event loop while any form is loaded; returns at once when none is. The exit status.
    static int exec();

    void Show();
    // Runs the unload step, hides the window and takes it off the loaded forms; the object is
    // destroyed when control returns to the event loop. When it was the last form, the program ends.
    void Unload();
    bool isLoaded() const { return m_loaded; }

    // The window's position on the screen, in twips.
    int Top() const;
    void setTop(int twips);
    int Left() const;
    void setLeft(int twips);
    // The client area's size, in twips.
    void setClientSize(int widthTwips, int heightTwips);
    // Places the window at the centre of the primary screen.
    void centerOnScreen();

    // The background picture, drawn at the top-left corner at its own size (pictureRect); held
    // shared, not copied.
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);

    // The window handle the window-system stand-ins take.
    HWND hWnd() const { return reinterpret_cast<HWND>(const_cast<Form*>(this)); }
    // The loaded form a handle names, or nullptr for a handle that names none.
    static Form* fromHwnd(HWND hwnd);

protected:
    explicit Form(QWidget* parent = nullptr);
    virtual void Form_Load() {}
    virtual void Form_Unload() {}
    // A press on the form's bare surface: button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl,
    // 4 Alt; position in twips.
    virtual void Form_MouseDown(int button, int shift, float x, float y);

    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static bool loadForm(Form* form);
    bool m_loaded = false;
    QPixmap m_picture;
};

// Where a picture goes when it is shown at its own size: at the top-left corner, each of its pixels
// 15 twips (a 96-dpi bitmap), in `on`'s device-independent pixels. On a screen of 96 logical dpi that
// is the picture unscaled, which a device pixel ratio above 1 then draws larger; on any other it is
// scaled with the layout. Drawn smoothly, it covers the same share of its window at every scale.
QRectF pictureRect(const QPixmap& picture, const QWidget* on);

// The run time's mouse button and shift codes for a Qt event.
int vbButton(Qt::MouseButton button);
int vbShift(Qt::KeyboardModifiers modifiers);

}  // namespace rt
