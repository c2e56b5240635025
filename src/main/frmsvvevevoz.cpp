// frmSVVevevoz: layout, load and unload, the skin list and its preview (the picture, or the skin on the
// game's own railgun in 3D), close.
#include "main/frmsvvevevoz.h"

#include "chrome/flash.h"
#include "chrome/stayontop.h"
#include "game/gamefolder.h"
#include "game/gameimage.h"
#include "main/gamefolderquestion.h"
#include "main/railgunviewapi.h"
#include "skin/gamepackage.h"
#include "skin/skinapplication.h"
#include "skin/skinsfolder.h"
#include "platform/system/reghive.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/pictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <QTimer>
#include <QToolTip>

namespace {
const QColor kBarGrey(0x73, 0x73, 0x73);
const QColor kDarkGrey(0x40, 0x40, 0x40);
const QColor kLightGrey(0xC0, 0xC0, 0xC0);
// The mark on the entry the game wears: a light green tick, plain on the list's grey and on the
// selection's blue.
const QColor kMarkGreen(0x9C, 0xF0, 0x6E);

const QString kWornTip = QStringLiteral("Your railgun wears this skin now.");
const QString kPackedNotShownTip = QStringLiteral("PakSkin.pk3 holds this skin, but the game doesn't show it:");
const QString kGameOwnWornTip = QStringLiteral("Your railgun wears the game's own skin now.");
const QString kGameOwnTip = QStringLiteral(
    "The railgun as the game itself ships it. Apply it to take\n"
    "your skin off: PakSkin.pk3 leaves the game's Stormvault folder.");

// Draws the list's entries with room for the mark at their left, so names line up, and the mark (a
// tick drawn as a path, sharp at any scale) on the entry the game wears.
class WornMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const int side = option->fontMetrics.height();
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(side, side);
        option->icon = QIcon();
        // The selection shows which entry is chosen; a focus frame around the text alone would draw a
        // stray line between the mark and the name.
        option->state &= ~QStyle::State_HasFocus;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (!index.data(frmSVVevevoz::kWornRole).toBool()) return;
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const QRectF box = QRectF(style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, widget));
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.18, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.76);
        tick.lineTo(box.left() + box.width() * 0.86, box.top() + box.height() * 0.24);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(kMarkGreen, qMax(1.5, box.height() * 0.17), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(tick);
        painter->restore();
    }
};

rt::Label* buttonLabel(QWidget* form, const QString& name, int left, int top, int width, int height,
                       const QString& caption) {
    auto* label = new rt::Label(form, name, left, top, width, height, caption);
    label->setFont(rt::layoutFont(8.25, true));
    label->setForeColor(Qt::white);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setAutoSize(true);
    return label;
}

rt::PictureBox* bar(QWidget* form, const QString& name, int left, int top, int width, int height) {
    auto* box = new rt::PictureBox(form, name, left, top, width, height);
    box->setBackColor(kBarGrey);
    return box;
}

// The report of a raised error: its number in decimal, one blank, its description.
QString reportOf(const rt::Error& e) { return QString::number(e.number()) + QLatin1Char(' ') + e.description(); }

// Set for the length of one application, so the events that the zip library's print callback lets
// through can't start a second one or close the window under it.
class ApplyingFlag {
public:
    explicit ApplyingFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ApplyingFlag() { m_flag = false; }
    ApplyingFlag(const ApplyingFlag&) = delete;
    ApplyingFlag& operator=(const ApplyingFlag&) = delete;

private:
    bool& m_flag;
};

}  // namespace

frmSVVevevoz::frmSVVevevoz() {
    setObjectName(QStringLiteral("frmSVVevevoz"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("SV Vevevoz BETA"));
    setWindowIcon(rt::resourceIcon(QStringLiteral(":/main.ico")));
    setClientSize(7275, 4245);
    setPicture(rt::resourcePicture(QStringLiteral(":/background.bmp")));

    ImgPreview = new rt::Image(this, QStringLiteral("ImgPreview"), 720, 960, 2360, 2360);
    ImgPreview->setStretch(true);
    Line1 = new rt::Line(this, QStringLiteral("Line1"), 720, 960, 3060, 960, kDarkGrey);
    Line2 = new rt::Line(this, QStringLiteral("Line2"), 720, 960, 720, 3300, kDarkGrey);
    Line3 = new rt::Line(this, QStringLiteral("Line3"), 720, 3300, 3060, 3300, kLightGrey);
    Line4 = new rt::Line(this, QStringLiteral("Line4"), 3060, 960, 3060, 3320, kLightGrey);

    FileList = new rt::FileListBox(this, QStringLiteral("FileList"), 3240, 960, 3135, 1395);
    FileList->setBackColor(kBarGrey);
    FileList->setForeColor(Qt::white);
    FileList->setPattern(QStringLiteral("*.jpg"));
    FileList->setItemDelegate(new WornMarkDelegate(FileList));
    FileList->setHeadEntry(kGameOwnRailgun);
    // The bars lie above the list's edges, framing it in its own colour.
    Picture1 = bar(this, QStringLiteral("Picture1"), 3240, 840, 3135, 135);
    Picture2 = bar(this, QStringLiteral("Picture2"), 3240, 2340, 3135, 135);
    Picture3 = bar(this, QStringLiteral("Picture3"), 3120, 840, 135, 1695);
    Picture4 = bar(this, QStringLiteral("Picture4"), 6360, 960, 135, 1575);

    Label1 = buttonLabel(this, QStringLiteral("Label1"), 4440, 2620, 1575, 195, QStringLiteral("Apply the skin"));
    CmdApply = new rt::CommandButton(this, QStringLiteral("CmdApply"), 6120, 2640, 200, 200);
    Label2 =
        buttonLabel(this, QStringLiteral("Label2"), 3660, 2860, 2355, 195, QStringLiteral("How to make your own skin"));
    CmdHelp = new rt::CommandButton(this, QStringLiteral("CmdHelp"), 6120, 2880, 200, 200);
    Label3 = buttonLabel(this, QStringLiteral("Label3"), 4215, 3105, 1785, 195, QStringLiteral("Quit SV Rail Vevevoz"));
    CmdClose = new rt::CommandButton(this, QStringLiteral("CmdClose"), 6120, 3120, 200, 200);

    setTabOrder(FileList, CmdApply);
    setTabOrder(CmdApply, CmdHelp);
    setTabOrder(CmdHelp, CmdClose);
    FileList->setFocus();

    connect(FileList, &rt::FileListBox::Click, this, &frmSVVevevoz::FileList_Click);
    // Each time the folder is read, the mark goes where the game's railgun is.
    connect(FileList, &rt::FileListBox::Filled, this, &frmSVVevevoz::showWornSkinSoon);
    connect(CmdApply, &rt::CommandButton::Click, this, &frmSVVevevoz::CmdApply_Click);
    connect(CmdHelp, &rt::CommandButton::Click, this, &frmSVVevevoz::CmdHelp_Click);
    connect(CmdClose, &rt::CommandButton::Click, this, &frmSVVevevoz::CmdClose_Click);
    // A click on the preview: a left button pressed and released over it.
    connect(ImgPreview, &rt::Image::MouseUp, this, [this](int button, int, float x, float y) {
        const QPoint at(rt::twipsToPixelsX(x, this), rt::twipsToPixelsY(y, this));
        if (!ImgPreview->rect().contains(at)) return;
        if (button == 1) ImgPreview_Click();
        if (button == 2) ImgPreview_RightClick();
    });
    ImgPreview->setToolTip(kPictureTip);
    // The preview's keys, wherever the window's focus is, the list's arrows and letters untouched: taken
    // from the key presses themselves, not as Qt's shortcuts, which wait for the window to be active,
    // and a seatless Wayland session's XWayland never makes it so.
    qApp->installEventFilter(this);

    centerOnScreen();
}

void frmSVVevevoz::Form_Load() {
    Flash::SetTranslucency(hWnd(), 240);
    StayOnTop::SetTopmost(hWnd(), 1);
    try {
        QString problem;
        const QString skins = SkinsFolder::path(&problem);
        // Told over the window once it is shown, which keeps its shape and lists the samples; once a run,
        // not again at each return from the guide.
        static QString told;
        if (!problem.isEmpty() && problem != told) {
            told = problem;
            QTimer::singleShot(0, this, [problem] { rt::MsgBox(problem, rt::vbExclamation, rt::kAppTitle); });
        }
        FileList->setPath(skins);
        FileList->Refresh();
        // Where the player puts skins of their own.
        FileList->setToolTip(QStringLiteral("Skins folder: %1\nPut skins of your own there; the list reads it when "
                                            "this window opens.")
                                 .arg(skins));
        m_shape.apply(hWnd());
    } catch (const rt::Error&) {
        rt::MsgBox(QStringLiteral("The map 'Skins' was not found, please reinstall SV Rail Vevevoz."),
                   rt::vbInformation, kReinstallTitle);
        showWornSkinSoon();  // over the files the list kept
    }
}

void frmSVVevevoz::Form_Unload() { m_shape.release(); }

void frmSVVevevoz::Form_MouseDown(int, int, float, float) { DragWindow(hWnd()); }

int frmSVVevevoz::WornIndex() const {
    for (int row = 0; row < FileList->count(); ++row)
        if (FileList->item(row)->data(kWornRole).toBool()) return row;
    return -1;
}

void frmSVVevevoz::showWornSkinSoon() {
    // The paths are taken here: the other thread reads no environment.
    const QString machine = reghive::path(reghive::File::Machine);
    const QString user = reghive::path(reghive::File::User);
    // Read already (every filling after the first): the mark goes on at once, with the list.
    if (reghive::isCached(machine) && reghive::isCached(user)) return showWornSkin();
    m_wornPending = true;
    const int request = ++m_wornRequest;
    QPointer<frmSVVevevoz> self(this);
    QThreadPool::globalInstance()->start([machine, user, self, request] {
        reghive::loadFile(machine);
        reghive::loadFile(user);
        // Back on the window's thread, unless the window is gone or another filling came since.
        QMetaObject::invokeMethod(
            qApp,
            [self, request] {
                if (self && self->m_wornRequest == request) self->showWornSkin();
            },
            Qt::QueuedConnection);
    });
}

void frmSVVevevoz::showWornSkin() {
    ++m_wornRequest;  // what showWornSkinSoon still has on its way is served here
    m_wornPending = false;
    // The game folder as the registry names it: at start nothing is looked for and nobody is asked.
    const GamePackage::Worn worn =
        GamePackage::worn(GameFolder::fromRegistry(), FileList->Path(), FileList->Files());
    int wornRow = -1;
    if (worn.gameOwn && FileList->hasHeadEntry()) wornRow = 0;
    if (!worn.skin.isEmpty()) {
        const QList<rt::FoundFile>& files = FileList->Files();
        for (qsizetype i = 0; i < files.size(); ++i)
            if (files[i].name == worn.skin) wornRow = int(i) + (FileList->hasHeadEntry() ? 1 : 0);
    }
    // Only the entries whose mark changes are touched: a list of thousands is filled once.
    for (int row = 0; row < FileList->count(); ++row) {
        QListWidgetItem* entry = FileList->item(row);
        if (entry->data(kWornRole).toBool() == (row == wornRow)) continue;
        entry->setData(kWornRole, row == wornRow);
        updateToolTip(entry);
    }
    if (FileList->hasHeadEntry() && FileList->item(0)->toolTip().isEmpty()) updateToolTip(FileList->item(0));
    // What the game shows of the package: read on the game service's thread, told when it is known.
    const QString gameFolder = GameFolder::fromRegistry();
    if (!gameFolder.isEmpty())
        GameService::ask(gameFolder, GameModel::Pictures::NamesOnly, &m_markQuestion,
                         [this](const GameService::LoadPtr& game) { takeGameFiles(game); });
}

void frmSVVevevoz::takeGameFiles(const GameService::LoadPtr& game) {
    m_game = game;
    if (m_tellWhatHidesIt) {
        // The one box after an application: only when the game won't show what was just applied.
        m_tellWhatHidesIt = false;
        if (game->verdict.kind == GameVerdict::Kind::Hidden)
            QTimer::singleShot(0, this, [this, why = game->verdict.why] {
                rt::MsgBox(QStringLiteral("The skin is in PakSkin.pk3 now, but the game won't show it on your railgun:\n\n") +
                               why + QStringLiteral("\n\nSV Rail Vevevoz changes nothing of that; keeping the other "
                                                    "file out of the game is your choice.\n\n") +
                               GameVerdict::pureServers(),
                           rt::vbExclamation, rt::kAppTitle);
            });
    }
    const int worn = WornIndex();
    if (worn >= 0) updateToolTip(FileList->item(worn));
    if (!FileList->HeadSelected() && !FileList->FileName().isEmpty()) {
        const QString refusal = selectedSkinRefusal();
        if (refusal.isEmpty() && !m_showsModel) ImgPreview->setToolTip(previewTip());
    }
    if (m_showsModel && m_view && !m_waitingForModel) dressModel();
}

QString frmSVVevevoz::hiddenBy() const {
    if (!m_game || m_game->verdict.kind != GameVerdict::Kind::Hidden) return QString();
    return m_game->verdict.why + QLatin1Char('\n') + m_game->verdict.engine;
}

void frmSVVevevoz::updateToolTip(QListWidgetItem* entry) {
    const bool head = FileList->hasHeadEntry() && FileList->row(entry) == 0;
    QStringList lines;
    if (entry->data(kWornRole).toBool()) {
        const QString hidden = head ? QString() : hiddenBy();
        if (hidden.isEmpty()) {
            lines << (head ? kGameOwnWornTip : kWornTip);
        } else {
            lines << kPackedNotShownTip << hidden;
        }
        if (!head) lines << GameVerdict::pureServers();
    }
    if (head) lines << kGameOwnTip;
    const QString noPicture = entry->data(kNoPictureRole).toString();
    if (!noPicture.isEmpty()) lines << noPicture;
    entry->setToolTip(lines.join(QLatin1Char('\n')));
}

void frmSVVevevoz::previewGameOwnRailgun() {
    const QString gameFolder = GameFolder::fromRegistry();
    if (gameFolder.isEmpty()) {
        if (QListWidgetItem* entry = FileList->item(0)) {
            entry->setData(kNoPictureRole,
                           QStringLiteral("No picture: the game folder is not known yet;\nit is once you have applied a skin."));
            updateToolTip(entry);
        }
        setPreview(QPixmap());
        return;
    }
    // What the service has read already is shown at once; else it is read on the service's thread and
    // shown when it comes, if the entry is still the one chosen.
    if (GameService::LoadPtr kept = GameService::kept(gameFolder, GameModel::Pictures::NamesOnly)) {
        takeGameFiles(kept);
        showGameOwnTexture(kept);
        return;
    }
    setPreview(QPixmap());
    GameService::ask(gameFolder, GameModel::Pictures::NamesOnly, &m_ownTextureQuestion,
                     [this](const GameService::LoadPtr& game) {
                         takeGameFiles(game);
                         if (FileList->HeadSelected()) showGameOwnTexture(game);
                     });
}

void frmSVVevevoz::showGameOwnTexture(const GameService::LoadPtr& game) {
    QString why;
    QPixmap picture;
    const Result<GameService::OwnTexture>& texture = game->ownTexture;
    if (!texture) {
        why = QStringLiteral("No picture: ") + texture.failure().sentence;
    } else if (const Result<void> shown = SkinApplication::CheckGameTexture(
                   texture->bytes, QStringLiteral("The railgun's texture in %1").arg(texture->from));
               texture->name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) && !shown) {
        // Shown only when the game shows it, as any skin is; else the entry says why.
        why = QStringLiteral("No picture: ") + shown.why();
    } else {
        picture = previewPicture(texture->bytes, QString(), texture->name);
        if (picture.isNull()) why = QStringLiteral("No picture: the railgun's texture in %1 can't be read.").arg(texture->from);
    }
    if (QListWidgetItem* entry = FileList->item(0)) {
        entry->setData(kNoPictureRole, why);
        updateToolTip(entry);
    }
    setPreview(picture);
}

QPixmap frmSVVevevoz::previewPicture(const QByteArray& bytes, const QString& dosPath, const QString& gameName) const {
    // Decoded at the size it is shown, in device pixels, so a large JPEG is never decoded whole.
    const qreal ratio = ImgPreview->devicePixelRatioF();
    const QSize size = ImgPreview->size() * ratio;
    QPixmap picture;
    if (!gameName.isEmpty() && !gameName.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) {
        // A picture of the game's in another format, read as the game reads it.
        const Result<QImage> image = GameImage::decode(bytes, gameName);
        if (!image) return QPixmap();
        picture = QPixmap::fromImage(image->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        try {
            picture = dosPath.isEmpty() ? rt::LoadPictureData(bytes, size) : rt::LoadPicture(dosPath, size);
        } catch (const rt::Error&) {
            // Damaged, of a kind the reader doesn't take, or gone since the list was read.
            return QPixmap();
        }
    }
    picture.setDevicePixelRatio(ratio);
    return picture;
}

void frmSVVevevoz::FileList_Click() {
    if (FileList->HeadSelected()) {
        previewGameOwnRailgun();
        if (!m_showsModel) ImgPreview->setToolTip(previewTip());
    } else {
        const QString path = selectedSkin();
        // The preview shows what the game will show: nothing for a picture the game can't load, whose
        // entry then says why when the pointer rests on it.
        const QString refusal = selectedSkinRefusal();
        if (QListWidgetItem* entry = FileList->item(FileList->ListIndex())) {
            entry->setData(kNoPictureRole, refusal);
            updateToolTip(entry);
        }
        setPreview(refusal.isEmpty() ? previewPicture(QByteArray(), path) : QPixmap());
        if (!m_showsModel) ImgPreview->setToolTip(previewTip());
    }
    // The railgun wears each entry in turn while the square shows it.
    if (m_showsModel && m_view && !m_waitingForModel) dressModel();
}

QString frmSVVevevoz::previewTip() const {
    QString tip = m_modelProblem.isEmpty() ? QString() : m_modelProblem + QLatin1Char('\n');
    const QString hidden = FileList->HeadSelected() || FileList->FileName().isEmpty() ? QString() : hiddenBy();
    if (!hidden.isEmpty())
        tip += QStringLiteral("The game won't show this skin on your railgun as it stands:\n") + hidden + QLatin1Char('\n');
    return tip + kPictureTip;
}

QString frmSVVevevoz::selectedSkin() const { return FileList->Path() + QLatin1Char('\\') + FileList->FileName(); }

QString frmSVVevevoz::selectedSkinRefusal() const {
    if (FileList->HeadSelected() || FileList->FileName().isEmpty()) return QString();
    return SkinApplication::CheckSkin(selectedSkin(), FileList->FileName()).why();
}

QString frmSVVevevoz::modelTip(const QString& note) const {
    const QString& tip = m_firstPerson ? kFirstPersonTip : kModelTip;
    if (note.isEmpty()) return tip;
    if (note == kSkinDoesNotShow)
        return QStringLiteral("This game's railgun wears no %1 texture (a mod or another game replaced the\n"
                              "model), so a skin package changes nothing on it: it looks as shown.\n")
                   .arg(GameModel::kSkinTexture) +
               tip;
    return note + QLatin1Char('\n') + tip;
}

QImage frmSVVevevoz::skinForTheModel(const QString& refusal, QString* note) const {
    note->clear();
    const GameModel::Model* model = m_game && m_game->model ? &*m_game->model : nullptr;
    if (model && !model->namesSkin()) {
        *note = kSkinDoesNotShow;
    } else if (const QString hidden = hiddenBy(); !hidden.isEmpty() && !FileList->HeadSelected()) {
        // The view draws what the game would: the file that stands in the way, and says which.
        *note = m_game->verdict.why;
    }
    if (FileList->HeadSelected() || FileList->FileName().isEmpty()) return QImage();
    const QString path = selectedSkin();
    QImage skin;
    if (refusal.isEmpty() && m_skinAhead.valid() && m_skinAheadPath == path) {
        skin = m_skinAhead.get();
        m_skinAheadPath.clear();
    }
    if (refusal.isEmpty() && skin.isNull()) {
        // Never larger than the view can hold, and no larger than the picture.
        QImageReader reader(rt::hostPath(path));
        QSize size = reader.size();
        if (size.isValid()) size = size.boundedTo(QSize(kModelSkinSide, kModelSkinSide));
        try {
            skin = rt::LoadPicture(path, size).toImage();
        } catch (const rt::Error&) {
        }
    }
    if (skin.isNull()) {
        // What the game would show of a skin it can't load is nothing of it: the surfaces go grey.
        skin = QImage(8, 8, QImage::Format_RGB32);
        skin.fill(QColor(0x80, 0x80, 0x80));
        if (!refusal.isEmpty()) *note = refusal;
    }
    return skin;
}

void frmSVVevevoz::setPreview(const QPixmap& picture) {
    // Behind the 3D view the square shows nothing, which would show at its edges; kept for later.
    if (m_showsModel)
        m_hiddenPicture = picture;
    else
        ImgPreview->setPicture(picture);
}

void frmSVVevevoz::ImgPreview_Click() {
    if (m_showsModel)
        showPicture();
    else
        showModel();
}

void frmSVVevevoz::ImgPreview_RightClick() {
    if (!m_showsModel) {
        showModel(true);
        return;
    }
    m_firstPerson = !m_firstPerson;
    m_view->setPose(m_firstPerson ? RailgunViewApi::Pose::FirstPerson : RailgunViewApi::Pose::Turning);
    dressModel();
}

bool frmSVVevevoz::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_T || key->key() == Qt::Key_F)) {
            showPose(key->key() == Qt::Key_F);
            return true;
        }
    }
    return rt::Form::eventFilter(watched, event);
}

void frmSVVevevoz::showPose(bool firstPerson) {
    if (m_showsModel && m_firstPerson == firstPerson) {
        showPicture();
    } else if (m_showsModel) {
        ImgPreview_RightClick();
    } else if (m_waitingForModel) {
        m_firstPerson = firstPerson;  // the view shows it once the game's files are read
    } else {
        showModel(firstPerson);
    }
}

bool frmSVVevevoz::showModel(bool firstPerson) {
    m_firstPerson = firstPerson;
    if (m_waitingForModel) {
        // A second click while the game's files are read: the picture stays, the railgun is not shown.
        m_waitingForModel = false;
        ImgPreview->unsetCursor();
        ImgPreview->setToolTip(previewTip());
        return false;
    }
    const QString gameFolder = GameFolder::fromRegistry();
    if (gameFolder.isEmpty()) {
        // Nobody is asked before an application: the game folder is the registry's or none.
        showPicture(QStringLiteral("The game's railgun can't be shown yet: the game folder is not known. It is once "
                                   "you have applied a skin."));
        return false;
    }
    if (GameService::LoadPtr kept = GameService::kept(gameFolder, GameModel::Pictures::Decoded)) {
        m_waitingForModel = true;
        showModelOf(kept);
        return m_showsModel;
    }
    // The railgun is read on the game service's thread: the window answers meanwhile, the pointer over
    // the square says it is busy. The view's module and OpenGL are made here in the meantime, so the
    // first frame waits for the longer of the two, not for both; the view stays hidden until there is a
    // railgun to show.
    m_waitingForModel = true;
    ImgPreview->setCursor(Qt::BusyCursor);
    ImgPreview->setToolTip(kReadingGameFiles + QLatin1Char('\n') + kPictureTip);
    GameService::ask(gameFolder, GameModel::Pictures::Decoded, &m_modelQuestion,
                     [this](const GameService::LoadPtr& game) { showModelOf(game); });
    // The skin is decoded for the view on another thread meanwhile too (a picture the reader can't read
    // is decoded again as the view is dressed, and refused there as it would be).
    decodeSkinAhead();
    QString why;
    makeView(&why);
    return true;
}

void frmSVVevevoz::decodeSkinAhead() {
    if (m_skinAhead.valid()) m_skinAhead.wait();
    m_skinAheadPath.clear();
    if (FileList->HeadSelected() || FileList->FileName().isEmpty()) return;
    m_skinAheadPath = selectedSkin();
    m_skinAhead = std::async(std::launch::async, [file = rt::hostPath(m_skinAheadPath)] {
        QImageReader reader(file);
        QSize size = reader.size();
        if (size.isValid()) reader.setScaledSize(size.boundedTo(QSize(kModelSkinSide, kModelSkinSide)));
        return reader.read();
    });
}

bool frmSVVevevoz::makeView(QString* why) {
    if (m_view) return true;
    m_view = loadRailgunView(this, why);
    if (!m_view) return false;
    m_view->setClickHandler([this] { showPicture(); });
    m_view->setRightClickHandler([this] { ImgPreview_RightClick(); });
    m_view->setFailureHandler([this](const QString& failed) { showPicture(failed); });
    return true;
}

void frmSVVevevoz::showModelOf(const GameService::LoadPtr& game) {
    takeGameFiles(game);
    if (!m_waitingForModel) return;  // clicked back meanwhile
    m_waitingForModel = false;
    ImgPreview->unsetCursor();
    QString why = game->model ? QString() : game->model.failure().sentence;
    if (why.isEmpty()) makeView(&why);
    if (!why.isEmpty()) {
        showPicture(why);
        return;
    }
    // Inside the sunken frame the lines draw around the preview.
    QWidget* view = m_view->widget();
    view->setGeometry(ImgPreview->geometry().adjusted(1, 1, -1, -1));
    m_view->setModel(std::shared_ptr<const GameModel::Model>(game, &*game->model));
    m_view->setPose(m_firstPerson ? RailgunViewApi::Pose::FirstPerson : RailgunViewApi::Pose::Turning);
    dressModel();
    view->show();
    view->raise();
    m_hiddenPicture = ImgPreview->Picture();
    ImgPreview->setPicture(QPixmap());
    m_showsModel = true;
}

void frmSVVevevoz::dressModel() {
    QString note;
    m_view->setSkin(skinForTheModel(selectedSkinRefusal(), &note));
    m_view->setNote(note);
    m_view->widget()->setToolTip(modelTip(note));
}

void frmSVVevevoz::showPicture(const QString& why) {
    if (m_view) m_view->widget()->hide();
    if (m_showsModel) ImgPreview->setPicture(m_hiddenPicture);
    m_hiddenPicture = QPixmap();
    m_showsModel = false;
    m_modelProblem = why;
    ImgPreview->setToolTip(previewTip());
    // Said where the player clicked, at once, not only when the pointer rests.
    if (!why.isEmpty()) QToolTip::showText(QCursor::pos(), why, ImgPreview);
}

// The apply button: the skin's check, the game folder from the registry (or, when it names none the
// tool can use, the one the player picks of those found), the question about a PakSkin.pk3 of
// someone else's, then the skin application (skinapplication.cpp) under the hourglass, with a
// library's text and a raised error shown in plain boxes, a failure of the tool's own steps in a
// warning box as it is; the mark follows. With the game's own railgun chosen, its removal of the
// tool's package instead.
void frmSVVevevoz::CmdApply_Click() {
    if (m_applying) return;
    if (FileList->HeadSelected()) {
        restoreGameOwnRailgun();
        return;
    }
    if (FileList->FileName().isEmpty()) {
        rt::MsgBox(QStringLiteral("Choose a skin in the list first, then press this button to apply it."),
                   rt::vbInformation, rt::kAppTitle);
        return;
    }
    const QString skin = selectedSkin();
    if (const Result<void> checked = SkinApplication::CheckSkin(skin, FileList->FileName()); !checked) {
        rt::MsgBox(checked.why(), rt::vbExclamation, rt::kAppTitle);
        return;
    }
    const QString gameFolder = GameFolderQuestion::fromRegistryOrAsk();
    if (gameFolder.isEmpty()) return;

    ApplyingFlag applying(m_applying);
    // A PakSkin.pk3 of someone else's is never written over unasked; kept beside the new one on Yes.
    SkinApplication::OldPackage old = SkinApplication::OldPackage::Update;
    const QString question = SkinApplication::ForeignPackageQuestion(gameFolder);
    if (!question.isEmpty()) {
        if (rt::MsgBox(question, rt::vbYesNo + rt::vbExclamation, rt::kAppTitle) != rt::vbYes) return;
        old = SkinApplication::OldPackage::KeepAside;
    }
    // The run time's errors end in its report, "number description"; the tool's own steps say what
    // failed as it is.
    Result<QString> applied = QString();
    QString report;
    try {
        rt::Hourglass hourglass;
        applied = SkinApplication::Apply(
            skin, gameFolder, [](const QString& text) { rt::MsgBox(text, rt::vbOKOnly, rt::kAppTitle); }, old);
    } catch (const rt::Error& e) {
        // The objects in hand are gone and the pointer is the arrow again before the report shows.
        report = reportOf(e);
    }
    // Once the game's files are read again, the player is told if something stands in the new package's way.
    m_tellWhatHidesIt = report.isNull() && applied.ok();
    showWornSkin();
    if (!report.isNull())
        rt::MsgBox(report, rt::vbOKOnly, rt::kAppTitle);
    else if (!applied)
        rt::MsgBox(applied.why(), rt::vbExclamation, rt::kAppTitle);
    else if (!applied->isEmpty())
        rt::MsgBox(*applied, rt::vbInformation, rt::kAppTitle);
}

void frmSVVevevoz::restoreGameOwnRailgun() {
    const QString gameFolder = GameFolderQuestion::fromRegistryOrAsk();
    if (gameFolder.isEmpty()) return;

    ApplyingFlag applying(m_applying);
    // Left as it is or kept aside, the package is named in a warning box.
    const Result<QString> restored = SkinApplication::Restore(gameFolder);
    showWornSkin();
    const QString warning = restored ? *restored : restored.why();
    if (!warning.isEmpty()) rt::MsgBox(warning, rt::vbExclamation, rt::kAppTitle);
}

void frmSVVevevoz::closeEvent(QCloseEvent* event) {
    if (m_applying) {
        event->ignore();
        return;
    }
    rt::Form::closeEvent(event);
}

void frmSVVevevoz::CmdHelp_Click() {
    if (m_applying) return;
    emit GuideAsked();
}

void frmSVVevevoz::CmdClose_Click() {
    if (m_applying) return;
    Unload();
}
