// The run time's controls over Qt widgets, placed in twips.
#include "platform/runtime/controls.h"

#include "platform/runtime/accessible.h"

#include "platform/system/files.h"
#include "platform/runtime/form.h"
#include "platform/runtime/runtime.h"

#include <QBuffer>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace rt {

QFont layoutFont(double points, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void placeInTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsToPixelsX(left, widget), twipsToPixelsY(top, widget), twipsToPixelsX(width, widget),
                        twipsToPixelsY(height, widget));
}

namespace {
QPixmap readPicture(QImageReader& reader, QSize decodeSize) {
    if (decodeSize.isValid()) reader.setScaledSize(decodeSize);
    const QImage image = reader.read();
    if (image.isNull()) rt::raise(err::InvalidPicture);
    return QPixmap::fromImage(image);
}
}  // namespace

QPixmap LoadPicture(const QString& dosPath, QSize decodeSize) {
    const QString host = hostPath(dosPath);
    if (host.isEmpty() || !QFileInfo(host).isFile()) rt::raise(err::FileNotFound);
    QImageReader reader(host);
    return readPicture(reader, decodeSize);
}

QPixmap LoadPictureData(const QByteArray& data, QSize decodeSize) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readPicture(reader, decodeSize);
}

namespace {
// A control starts in the layout's default font, as the form was laid out with it: the desktop's own
// default (DejaVu Sans on one machine, Nimbus Sans on another) would give the list other row heights
// and the labels other widths on every desktop. A control given a font of its own keeps that.
void makeControl(QWidget* control, const QString& name, int left, int top, int width, int height) {
    control->setObjectName(name);
    control->setFont(layoutFont(8.25));
    placeInTwips(control, left, top, width, height);
}
}  // namespace

// Label

Label::Label(QWidget* container, const QString& name, int left, int top, int width, int height, const QString& caption)
    : QLabel(caption, container), m_roomTwips(width) {
    makeControl(this, name, left, top, width, height);
    m_givenFont = font();
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setCaption(const QString& caption) {
    setText(caption);
    fitToText();
}

void Label::setAutoSize(bool on) {
    m_autoSize = on;
    fitToText();
}

void Label::setForeColor(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    setPalette(p);
}

void Label::setAlignment(Qt::Alignment alignment) { QLabel::setAlignment(alignment); }

void Label::setWordWrap(bool on) {
    QLabel::setWordWrap(on);
    fitToText();
}

void Label::setFont(const QFont& font) {
    m_givenFont = font;
    fitToText();
}

void Label::setRoom(int widthTwips) {
    m_roomTwips = widthTwips;
    fitToText();
}

bool Label::fits(const QFont& font, QSize room, QSize* needed) const {
    // As the label lays out plain text when it draws it: its lines (broken at the room's width with word
    // wrap), each as wide as its advance rounded up and as high as the font's line spacing.
    const QFontMetrics fm(font);
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wordWrap() ? Qt::TextWordWrap : 0);
    const QRect lines = fm.boundingRect(QRect(0, 0, wordWrap() ? room.width() : 1 << 20, 1 << 20), flags, text());
    *needed = lines.size();
    return lines.width() <= room.width() && (m_autoSize || lines.height() <= room.height());
}

void Label::fitToText() {
    if (m_fitting) return;
    m_fitting = true;
    // The room: the label itself, or for one that sizes itself its room's width (and, with word wrap,
    // any height).
    QSize room = size();
    if (m_autoSize) {
        room.setWidth(wordWrap() ? width() : twipsToPixelsX(m_roomTwips, this));
        if (wordWrap()) room.setHeight(1 << 20);
    }
    QFont drawn = m_givenFont;
    QSize needed;
    if (!text().isEmpty() && !fits(drawn, room, &needed)) {
        // Closer letters first (down to 90 %), then a smaller size at 90 % spacing (down to 80 %).
        bool found = false;
        for (int spacing = 99; spacing >= 90 && !found; --spacing) {
            drawn = m_givenFont;
            drawn.setLetterSpacing(QFont::PercentageSpacing, spacing);
            found = fits(drawn, room, &needed);
        }
        for (int percent = 98; percent >= 80 && !found; percent -= 2) {
            drawn = m_givenFont;
            drawn.setLetterSpacing(QFont::PercentageSpacing, 90);
            if (m_givenFont.pixelSize() > 0)
                drawn.setPixelSize(qMax(1, m_givenFont.pixelSize() * percent / 100));
            else
                drawn.setPointSizeF(m_givenFont.pointSizeF() * percent / 100.0);
            found = fits(drawn, room, &needed);
        }
        if (!found) fits(drawn, room, &needed);
    }
    QLabel::setFont(drawn);
    if (m_autoSize) {
        if (wordWrap())
            resize(width(), heightForWidth(width()));
        else
            resize(needed);
    }
    m_fitting = false;
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // The screen's scale changed the font's metrics: the fit is made again for them.
    if (event->type() == QEvent::ScreenChangeInternal) fitToText();
}

void Label::mousePressEvent(QMouseEvent* event) { event->accept(); }
void Label::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

// Image

Image::Image(QWidget* container, const QString& name, int left, int top, int width, int height) : QWidget(container) {
    makeControl(this, name, left, top, width, height);
    // A picture; the form names it, and gives it a Press action where a click does something.
    setAccessible(this, QAccessible::Graphic);
}

void Image::setPicture(const QPixmap& picture) {
    m_picture = picture;
    if (!m_stretch && !m_picture.isNull()) resize(pictureRect(m_picture, this).size().toSize());
    update();
}

void Image::setStretch(bool on) {
    m_stretch = on;
    setPicture(m_picture);
}

void Image::paintEvent(QPaintEvent*) {
    if (m_picture.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_stretch) {
        painter.drawPixmap(pictureRect(m_picture, this), m_picture, QRectF(m_picture.rect()));
        return;
    }
    // A picture decoded for the device pixels the image covers is drawn pixel for pixel: at a
    // fractional ratio the image covers a fraction of a device pixel more or less than the picture.
    const QSizeF covered = QSizeF(size()) * devicePixelRatioF();
    if (qAbs(covered.width() - m_picture.width()) < 1 && qAbs(covered.height() - m_picture.height()) < 1)
        painter.drawPixmap(QPointF(0, 0), m_picture);
    else
        painter.drawPixmap(QRectF(rect()), m_picture, QRectF(m_picture.rect()));
}

void Image::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const QPointF p = event->position();
    emit MouseDown(vbButton(event->button()), vbShift(event->modifiers()), float(pixelsToTwipsX(qRound(p.x()), this)),
                   float(pixelsToTwipsY(qRound(p.y()), this)));
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const QPointF p = event->position();
    emit MouseUp(vbButton(event->button()), vbShift(event->modifiers()), float(pixelsToTwipsX(qRound(p.x()), this)),
                 float(pixelsToTwipsY(qRound(p.y()), this)));
}

// PictureBox

PictureBox::PictureBox(QWidget* container, const QString& name, int left, int top, int width, int height)
    : QWidget(container) {
    makeControl(this, name, left, top, width, height);
    setAutoFillBackground(true);
    // A ground and a container (the guide's text box), never a control a player uses.
    setAccessible(this, QAccessible::Pane);
}

void PictureBox::setBackColor(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void PictureBox::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (m_picture.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(pictureRect(m_picture, this), m_picture, QRectF(m_picture.rect()));
}

void PictureBox::mousePressEvent(QMouseEvent* event) { event->accept(); }

// CommandButton

CommandButton::CommandButton(QWidget* container, const QString& name, int left, int top, int width, int height,
                             const QString& caption)
    : QPushButton(caption, container) {
    makeControl(this, name, left, top, width, height);
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, &CommandButton::Click);
}

// A push button passes presses of other buttons than the left one to its container; the button
// takes them all, so none of them reaches the form.
void CommandButton::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    event->accept();
}

void CommandButton::mouseReleaseEvent(QMouseEvent* event) {
    QPushButton::mouseReleaseEvent(event);
    event->accept();
}

// FileListBox

FileListBox::FileListBox(QWidget* container, const QString& name, int left, int top, int width, int height)
    : QListWidget(container) {
    makeControl(this, name, left, top, width, height);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    m_path = QFileInfo(QStringLiteral(".")).absoluteFilePath();
    if (m_path.endsWith(QLatin1String("/."))) m_path.chop(2);
    Refresh();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FileListBox::selectedFromOutside);
}

namespace {
// Marks a change of the selection as the list's own for as long as it lives.
class OwnChange {
public:
    explicit OwnChange(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~OwnChange() { m_flag = m_was; }
    OwnChange(const OwnChange&) = delete;
    OwnChange& operator=(const OwnChange&) = delete;

private:
    bool& m_flag;
    bool m_was;
};
}  // namespace

void FileListBox::selectedFromOutside() {
    if (!m_ownChange && ListIndex() >= 0) emit Click();
}

void FileListBox::setPath(const QString& dosPath) {
    const QString host = hostPath(dosPath);
    if (host.isEmpty() || !QFileInfo(host).isDir()) rt::raise(err::PathNotFound);
    m_path = dosPath;
    Refresh();
}

void FileListBox::setPattern(const QString& pattern) {
    m_pattern = pattern;
    Refresh();
}

void FileListBox::Refresh() {
    QString folder = m_path;
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('\\');
    m_files = findFileEntries(folder + m_pattern);
    fill();
    emit Filled();
}

void FileListBox::fill() {
    const OwnChange own(m_ownChange);
    QStringList names;
    names.reserve(m_files.size() + 1);
    if (m_hasHead) names << m_head;
    for (const FoundFile& f : std::as_const(m_files)) names << f.name;
    clear();
    addItems(names);
    clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void FileListBox::setHeadEntry(const QString& caption) {
    m_head = caption;
    m_hasHead = !caption.isEmpty();
    fill();
    emit Filled();
}

QString FileListBox::FileName() const {
    const int row = ListIndex();
    return row < 0 || (m_hasHead && row == 0) ? QString() : item(row)->text();
}

int FileListBox::ListIndex() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void FileListBox::setListIndex(int index) {
    const OwnChange own(m_ownChange);
    if (index < 0 || index >= count()) {
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
    emit Click();
}

void FileListBox::setBackColor(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void FileListBox::setForeColor(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void FileListBox::focusInEvent(QFocusEvent* event) {
    const OwnChange own(m_ownChange);
    QListWidget::focusInEvent(event);
    // Qt makes the first row current when the list takes the focus; the list has no selection
    // until the user makes one, so the first arrow key selects the first entry.
    if (selectedItems().isEmpty()) selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void FileListBox::mousePressEvent(QMouseEvent* event) {
    const OwnChange own(m_ownChange);
    QListWidget::mousePressEvent(event);
    QListWidgetItem* hit = itemAt(event->position().toPoint());
    if (hit && hit->isSelected()) emit Click();
}

// A drag with the button held moves the selection as the list's own, with no Click, as before.
void FileListBox::mouseMoveEvent(QMouseEvent* event) {
    const OwnChange own(m_ownChange);
    QListWidget::mouseMoveEvent(event);
}

void FileListBox::mouseReleaseEvent(QMouseEvent* event) {
    const OwnChange own(m_ownChange);
    QListWidget::mouseReleaseEvent(event);
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
    const OwnChange own(m_ownChange);
    const int before = ListIndex();
    QListWidget::keyPressEvent(event);
    const int after = ListIndex();
    if (after >= 0 && after != before) emit Click();
}

// Line

Line::Line(QWidget* container, const QString& name, int x1, int y1, int x2, int y2, const QColor& colour)
    : QWidget(container), m_colour(colour) {
    setObjectName(name);
    const QPoint a(twipsToPixelsX(x1, container), twipsToPixelsY(y1, container));
    const QPoint b(twipsToPixelsX(x2, container), twipsToPixelsY(y2, container));
    const QPoint origin(qMin(a.x(), b.x()), qMin(a.y(), b.y()));
    setGeometry(QRect(origin, QSize(qAbs(a.x() - b.x()) + 1, qAbs(a.y() - b.y()) + 1)));
    m_from = a - origin;
    m_to = b - origin;
    setAccessible(this, QAccessible::Separator);
    raise();
    // Controls made later are stacked above earlier ones; the line stays on top of them all.
    if (container) container->installEventFilter(this);
}

void Line::setBorderColor(const QColor& colour) {
    m_colour = colour;
    update();
}

void Line::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(m_colour, 0, Qt::SolidLine));
    if (m_from == m_to)
        painter.drawPoint(m_from);
    else
        painter.drawLine(m_from, m_to);
}

bool Line::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::ChildAdded) {
        auto* added = static_cast<QChildEvent*>(event)->child();
        if (added != this && added->isWidgetType()) raise();
    }
    return QWidget::eventFilter(watched, event);
}

// Timer

Timer::Timer(QObject* container, const QString& name, int intervalMs, bool enabled)
    : QObject(container), m_interval(intervalMs), m_enabled(enabled) {
    setObjectName(name);
    connect(&m_timer, &QTimer::timeout, this, &Timer::Tick);
    update();
}

void Timer::setInterval(int ms) {
    m_interval = ms;
    update();
}

void Timer::setEnabled(bool on) {
    m_enabled = on;
    update();
}

void Timer::update() {
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

}  // namespace rt
