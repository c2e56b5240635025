// The run time's controls for forms: label, image, picture box, command button, file list box, line
// and timer. Each is made inside its container with its name and its place in twips.
#pragma once
#include <QColor>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include "platform/system/files.h"

namespace rt {

// A font of the layout: its "MS Sans Serif" and "Arial" are both Liberation Sans, which has Arial's
// widths, so labels that size themselves keep the sizes the layout gives them (DejaVu Sans, the usual
// fallback, is wider).
QFont layoutFont(double points, bool bold = false);

// Moves and sizes `widget` to a place given in twips, relative to its container. Every control goes
// through here, so layout turns twips into pixels in one place.
void placeInTwips(QWidget* widget, int left, int top, int width, int height);

// A picture read from a file (any kind Qt reads: BMP, GIF, ICO, JPEG, ...). With `decodeSize` valid
// the picture is decoded at that size in pixels, stretched without keeping the aspect ratio; a JPEG
// is then decoded by libjpeg at 1/2 to 1/8 of its size first, never whole. Error 53 "File not found"
// when there is no such file, 481 "Invalid picture" when the file can't be read as a picture.
QPixmap LoadPicture(const QString& dosPath, QSize decodeSize = QSize());
// The same for a picture's bytes in memory: 481 when they can't be read as a picture.
QPixmap LoadPictureData(const QByteArray& data, QSize decodeSize = QSize());

// Label: text on a transparent ground. Takes its own mouse presses (they never reach the form).
// Its text stays inside its room: a label of fixed size whose word-wrapped text is taller than the
// label, or whose one line is wider, and a label that sizes itself whose text is wider than its room
// (its layout width, or setRoom's), draw the text a little narrower (closer letters, then a smaller
// size, at most a tenth and a fifth of it), as much as it takes and no more. A text that fits is drawn
// in the font as given; the layout's places and sizes are never changed for it.
class Label : public QLabel {
    Q_OBJECT
public:
    Label(QWidget* container, const QString& name, int left, int top, int width, int height,
          const QString& caption = QString());
    void setCaption(const QString& caption);
    // Sizes the label to its text, keeping its left and top edges: width and height of the text,
    // or with word wrap only the height, at the present width.
    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }
    void setForeColor(const QColor& colour);
    void setAlignment(Qt::Alignment alignment);
    void setWordWrap(bool on);
    // The font the label is given; font() is the one it draws with, narrower where the text needs it.
    void setFont(const QFont& font);
    QFont givenFont() const { return m_givenFont; }
    // How wide a label that sizes itself may grow, in twips: up to the next control, where the layout's
    // width is narrower than the room the form leaves it. The layout's width when not set.
    void setRoom(int widthTwips);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitToText();
    // Whether the text in `font` fits `room` (pixels): the width of its widest line, or with word wrap
    // the height of its lines at the room's width. The size the text takes, in `needed`.
    bool fits(const QFont& font, QSize room, QSize* needed) const;
    bool m_autoSize = false;
    bool m_fitting = false;
    QFont m_givenFont;
    int m_roomTwips;
};

// Image: shows a picture, stretched to fill the control or at the picture's own size (the control
// then takes that size). Takes its own presses and reports them with the run time's button codes
// (1 left, 2 right, 4 middle), shift codes (1 Shift, 2 Ctrl, 4 Alt) and a position in twips.
class Image : public QWidget {
    Q_OBJECT
public:
    Image(QWidget* container, const QString& name, int left, int top, int width, int height);
    QPixmap Picture() const { return m_picture; }
    // Replaces the picture; an empty pixmap leaves the control blank.
    void setPicture(const QPixmap& picture);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);

signals:
    void MouseDown(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
    bool m_stretch = false;
};

// PictureBox: a filled rectangle of its background colour with an optional picture drawn unscaled
// at its top-left corner; a container for other controls. No border.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(QWidget* container, const QString& name, int left, int top, int width, int height);
    void setBackColor(const QColor& colour);
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
};

// CommandButton: a push button that raises Click when pressed and released over it, or on Space.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    CommandButton(QWidget* container, const QString& name, int left, int top, int width, int height,
                  const QString& caption = QString());
signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// FileListBox: the ordinary files of a folder that match a pattern (rt::findFiles of Path\Pattern:
// without regard to case, hidden and system files and folders passed over, sorted as a folder
// listing), below an optional head entry that stands for no file. It opens with no selection. Click
// is raised when the user selects an entry with the mouse, moves the selection with the keyboard or
// selects one through assistive technology, and when ListIndex is set; never merely because the list
// took the focus.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    // Starts on the working folder at the time it is made, with the pattern "*.*".
    FileListBox(QWidget* container, const QString& name, int left, int top, int width, int height);

    QString Path() const { return m_path; }
    // Points the list at a folder (a DOS path) and reads it. Error 76 "Path not found" when there is
    // no such folder; the list then keeps its folder and entries.
    void setPath(const QString& dosPath);
    QString Pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);  // re-reads the folder
    // Reads the folder again; the selection is cleared. Filled is raised after it.
    void Refresh();
    // The selected file's name, or the empty text when none is selected or the head entry is.
    QString FileName() const;
    // The selected entry's index from 0 (the head entry, when there is one, is 0), or -1 when none is
    // selected.
    int ListIndex() const;
    // Selects entry `index` (-1 clears the selection) and raises Click.
    void setListIndex(int index);
    int ListCount() const { return count(); }
    void setBackColor(const QColor& colour);
    void setForeColor(const QColor& colour);

    // An entry with `caption` that stands for no file, first in the list whatever the files are named,
    // kept through every Refresh; the empty text removes it. The selection is cleared.
    void setHeadEntry(const QString& caption);
    bool hasHeadEntry() const { return m_hasHead; }
    bool HeadSelected() const { return m_hasHead && ListIndex() == 0; }
    // The files listed, in the list's order, with their sizes as the folder was read.
    const QList<FoundFile>& Files() const { return m_files; }

signals:
    void Click();
    // The folder has been read into the list.
    void Filled();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();
    // An entry selected by other means than the list's own (assistive technology's): a Click.
    void selectedFromOutside();
    bool m_ownChange = false;  // while the list's own mouse, keys or setters change the selection
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
    QString m_head;
    bool m_hasHead = false;
    QList<FoundFile> m_files;
};

// Line: a one-pixel solid line between two points given in twips, drawn above its siblings. A press
// on it reaches the container, as one on the container's bare surface does.
class Line : public QWidget {
    Q_OBJECT
public:
    Line(QWidget* container, const QString& name, int x1, int y1, int x2, int y2, const QColor& colour = Qt::black);
    void setBorderColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint m_from;  // end points in pixels, relative to the widget
    QPoint m_to;
    QColor m_colour;
};

// Timer: raises Tick (the run time's Timer event) every Interval milliseconds while Enabled and
// Interval > 0.
class Timer : public QObject {
    Q_OBJECT
public:
    Timer(QObject* container, const QString& name, int intervalMs = 0, bool enabled = true);
    int Interval() const { return m_interval; }
    void setInterval(int ms);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);

signals:
    void Tick();

private:
    void update();
    QTimer m_timer;
    int m_interval;
    bool m_enabled;
};

}  // namespace rt
