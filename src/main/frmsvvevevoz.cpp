// frmSVVevevoz: layout, load and unload, the skin list and its preview (the picture, or the skin on the
// game's own railgun in 3D), close.
#include "main/frmsvvevevoz.h"

#include "chrome/flash.h"
#include "chrome/stayontop.h"
#include "game/gamefolder.h"
#include "game/gameimage.h"
#include "main/gamefolderquestion.h"
#include "main/railgunviewapi.h"
#include "platform/runtime/accessible.h"
#include "platform/runtime/pictures.h"
#include "platform/runtime/runtime.h"
#include "platform/system/reghive.h"
#include "skin/gamepackage.h"
#include "skin/skinapplication.h"
#include "skin/skinsfolder.h"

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

QString frmSVVevevoz::reinstallTitle() {
    //: The title of the boxes that ask for a reinstall (the start-up check's, the main window's load step's): a
    //: name (the mod Stormvault and the tool), kept as it is.
    return tr("Storm Vault Rail Vevevoz");
}

QString frmSVVevevoz::gameOwnRailgun() {
    //: The skin list's first entry, the railgun as the game ships it; one line in the list, at most 181 px at scale 1
    //: (Liberation Sans 11 px; the tick's room and the margins take the rest of the list's 209 px).
    return tr("Game's own railgun");
}

QString frmSVVevevoz::pictureTip() {
    //: The preview square's tool tip while it shows the picture; a tool tip broken by hand: each line at most 462 px
    //: (Liberation Sans 11 px). Keep the line break. Ctrl+T and Ctrl+F are the keys themselves: keep them.
    return tr("Click to see this skin on the game's own railgun, read from your game's files;\n"
              "right-click to see it in your hands, as the game shows it (keys: Ctrl+T and Ctrl+F).");
}

QString frmSVVevevoz::modelUsageTip() {
    //: The 3D view's tool tip while the gun turns; a tool tip broken by hand: each line at most 462 px (Liberation
    //: Sans 11 px). Keep the line break. Ctrl+F is the key itself: keep it.
    return tr(
        "The skin on the game's own railgun. Drag to turn it, use the wheel to bring it nearer,\n"
        "right-click to see it in your hands (Ctrl+F), click to see the picture again.");
}

QString frmSVVevevoz::firstPersonTip() {
    //: The 3D view's tool tip while it shows the gun in first person, as the game does; a tool tip broken by hand:
    //: each line at most 462 px (Liberation Sans 11 px). Keep the line break. Ctrl+T is the key itself: keep it.
    return tr(
        "The skin on the game's own railgun in your hands, as the game shows it in first person.\n"
        "Right-click to see it turning (Ctrl+T), click to see the picture again.");
}

QString frmSVVevevoz::skinDoesNotShow() {
    //: A note on the 3D view (white Liberation Sans Bold 11 px, centred, wrapped at 147 px, at most 8 lines) when
    //: the game's railgun wears no skin texture (OpenArena's, a mod's).
    return tr("A skin doesn't show on this game's railgun.");
}

QString frmSVVevevoz::skinHiddenHere() {
    //: A note on the 3D view (white Liberation Sans Bold 11 px, centred, wrapped at 147 px, at most 4 lines, so the gun
    //: keeps its room) when another file of the game hides the skin: the view draws that file's picture, and its tool
    //: tip, which starts with the whole reason, names the file.
    return tr("The game shows this in place of your skin (the tool tip says why).");
}

QString frmSVVevevoz::readingGameFiles() {
    //: The preview square's tool tip while the game's files are read after a click (a tool tip sizes itself).
    return tr("Reading the game's files ...");
}

frmSVVevevoz::frmSVVevevoz() {
    setObjectName(QStringLiteral("frmSVVevevoz"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    //: The main window's title: a borderless window, so it is seen in the taskbar and window switchers only. The
    //: original tool's own title: a name, kept as it is.
    setWindowTitle(tr("SV Vevevoz BETA"));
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
    FileList->setHeadEntry(gameOwnRailgun());
    // The bars lie above the list's edges, framing it in its own colour.
    Picture1 = bar(this, QStringLiteral("Picture1"), 3240, 840, 3135, 135);
    Picture2 = bar(this, QStringLiteral("Picture2"), 3240, 2340, 3135, 135);
    Picture3 = bar(this, QStringLiteral("Picture3"), 3120, 840, 135, 1695);
    Picture4 = bar(this, QStringLiteral("Picture4"), 6360, 960, 135, 1575);

    //: Main window: label Label1, left of the apply button CmdApply; one line of at most 105 px at scale 1
    //: (Liberation Sans Bold 11 px). Caption of the button that writes the chosen skin into the game (PakSkin.pk3).
    //: An order to the tool, as short as a button's caption.
    Label1 = buttonLabel(this, QStringLiteral("Label1"), 4440, 2620, 1575, 195, tr("Apply the skin"));
    CmdApply = new rt::CommandButton(this, QStringLiteral("CmdApply"), 6120, 2640, 200, 200);
    Label2 =
        //: Main window: label Label2, left of the help button CmdHelp, which opens the guide; one line of at most 157
        //: px at scale 1 (Liberation Sans Bold 11 px). Opens the guide window on painting a skin of one's own.
        buttonLabel(this, QStringLiteral("Label2"), 3660, 2860, 2355, 195, tr("How to make your own skin"));
    CmdHelp = new rt::CommandButton(this, QStringLiteral("CmdHelp"), 6120, 2880, 200, 200);
    //: Main window: label Label3, left of the close button CmdClose; one line of at most 119 px at scale 1
    //: (Liberation Sans Bold 11 px). Ends the program. The program's name may give way to 'the program' where it
    //: would not fit (it does not in most languages).
    Label3 = buttonLabel(this, QStringLiteral("Label3"), 4215, 3105, 1785, 195, tr("Quit SV Rail Vevevoz"));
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
    ImgPreview->setToolTip(pictureTip());
    makeAccessible();
    // The preview's keys, wherever the window's focus is, the list's arrows and letters untouched: taken
    // from the key presses themselves, not as Qt's shortcuts, which wait for the window to be active,
    // and a seatless Wayland session's XWayland never makes it so.
    qApp->installEventFilter(this);

    centerOnScreen();
}

// The window as assistive technology meets it: the buttons named by their labels, the list and the
// preview named, the preview's click its Press action; the descriptions are the tool tips.
void frmSVVevevoz::makeAccessible() {
    setAccessibleName(rt::appTitle());
    //: The skin list's name for assistive technology (a screen reader says "Skins, list"); not drawn.
    FileList->setAccessibleName(tr("Skins"));
    //: The preview square's name for assistive technology (a screen reader says it with "image"); not drawn.
    //: Its description is its tool tip.
    rt::setAccessible(ImgPreview, QAccessible::Graphic, tr("Skin preview"), [this] { ImgPreview_Click(); });
    // Each label labels its button (the relation assistive technology reads), and names it.
    for (auto [label, button] : {std::pair{Label1, CmdApply}, {Label2, CmdHelp}, {Label3, CmdClose}}) {
        button->setAccessibleName(label->text());
        label->setBuddy(button);
    }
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
            QTimer::singleShot(0, this, [problem] { rt::MsgBox(problem, rt::vbExclamation, rt::appTitle()); });
        }
        FileList->setPath(skins);
        FileList->Refresh();
        // Where the player puts skins of their own.
        //: Main window: tool tip of the skin list FileList (below its entries); the box sizes itself. %1: the skins
        //: folder's path. Keep the path alone on the first line.
        FileList->setToolTip(tr("Skins folder: %1\nPut skins of your own there; the list reads it when "
                                "this window opens.")
                                 .arg(skins));
        FileList->setAccessibleDescription(FileList->toolTip());
        m_shape.apply(hWnd());
    } catch (const rt::Error&) {
        //: Message box (information icon, OK; title "Storm Vault Rail Vevevoz") when the Skins folder can't be
        //: listed; the box sizes itself. 'Map' is the original's Dutch-English for 'folder': say folder. Skins is the
        //: folder's name: keep it, quoted as your language quotes.
        rt::MsgBox(tr("The map 'Skins' was not found, please reinstall SV Rail Vevevoz."), rt::vbInformation,
                   reinstallTitle());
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
                //: Message box (exclamation icon, OK) after an application when something of the game's stands in
                //: the skin's way; the box sizes itself. %1: what (the game's shader script or another pak, a
                //: sentence or two); %2: what pure servers do (a paragraph). Keep the blank lines.
                rt::MsgBox(tr("The skin is in PakSkin.pk3 now, but the game won't show it on your railgun:\n\n%1\n\n"
                              "SV Rail Vevevoz changes nothing of that; keeping the other file out of the game is your "
                              "choice.\n\n%2")
                               .arg(why, GameVerdict::pureServers()),
                           rt::vbExclamation, rt::appTitle());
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
            if (head)
                //: The tool tip of the list's entry with the green tick, the game's own railgun: its first line (a
                //: tool tip sizes itself; keep it about as long as the English).
                lines << tr("Your railgun wears the game's own skin now.");
            else
                //: The tool tip of the skin with the green tick: its first line (about as long as the English).
                lines << tr("Your railgun wears this skin now.");
        } else {
            //: The tool tip of the skin with the green tick when something stands in its way: its first line; the
            //: lines after it say what (the game's shader script or another pak). About as long as the English.
            lines << tr("PakSkin.pk3 holds this skin, but the game doesn't show it:") << hidden;
        }
        if (!head) lines << GameVerdict::pureServers();
    }
    //: The tool tip of the list's first entry, the game's own railgun; a tool tip broken by hand: each line at most
    //: 350 px (Liberation Sans 11 px). Keep the line break; Stormvault and PakSkin.pk3 are names.
    if (head)
        lines << tr(
            "The railgun as the game itself ships it. Apply it to take\n"
            "your skin off: PakSkin.pk3 leaves the game's Stormvault folder.");
    const QString noPicture = entry->data(kNoPictureRole).toString();
    if (!noPicture.isEmpty()) lines << noPicture;
    entry->setToolTip(lines.join(QLatin1Char('\n')));
    // What a screen reader says of the entry beside its name: the mark, why it shows no picture.
    entry->setData(Qt::AccessibleDescriptionRole, entry->toolTip());
}

void frmSVVevevoz::previewGameOwnRailgun() {
    const QString gameFolder = GameFolder::fromRegistry();
    if (gameFolder.isEmpty()) {
        if (QListWidgetItem* entry = FileList->item(0)) {
            entry->setData(kNoPictureRole,
                           //: Main window: tool tip of the list's first entry when the registry names no game folder;
                           //: a tool tip, broken by hand: each line at most 248 px (Liberation Sans 11 px). Two lines
                           //: broken by hand. The game folder becomes known (and is recorded) at the first
                           //: application of a skin.
                           tr("No picture: the game folder is not known yet;\nit is once you have applied a skin."));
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
        //: The tool tip of the list's entry "Game's own railgun" when the game's own texture can't be shown; a tool
        //: tip broken by hand, each line at most 375 px (Liberation Sans 11 px). %1: why, a sentence of the game's
        //: files that begins in lower case and has its own line break.
        why = tr("No picture: %1").arg(texture.failure().sentence);
    } else if (const Result<void> shown = SkinApplication::CheckGameTexture(
                   //: The name a refusal of the game's own texture gives it ("The railgun's texture in pak0.pk3 is a
                   //: progressive ... JPEG"), in the same tool tip; %1: the pak's name.
                   texture->bytes, tr("The railgun's texture in %1").arg(texture->from));
               texture->name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) && !shown) {
        // Shown only when the game shows it, as any skin is; else the entry says why.
        why = tr("No picture: %1").arg(shown.why());
    } else {
        picture = previewPicture(texture->bytes, QString(), texture->name);
        //: Main window: tool tip of the list's first entry when the texture in a pak can't be read; the box sizes
        //: itself. %1: the pak's file name (pak0.pk3).
        if (picture.isNull()) why = tr("No picture: the railgun's texture in %1 can't be read.").arg(texture->from);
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
        //: The preview square's tool tip when something of the game's stands in the selected skin's way; a tool tip
        //: (it sizes itself). %1: what, on lines of its own. The line "Click to see ..." follows.
        tip += tr("The game won't show this skin on your railgun as it stands:\n%1").arg(hidden) + QLatin1Char('\n');
    return tip + pictureTip();
}

QString frmSVVevevoz::selectedSkin() const { return FileList->Path() + QLatin1Char('\\') + FileList->FileName(); }

QString frmSVVevevoz::selectedSkinRefusal() const {
    if (FileList->HeadSelected() || FileList->FileName().isEmpty()) return QString();
    return SkinApplication::CheckSkin(selectedSkin(), FileList->FileName()).why();
}

QString frmSVVevevoz::modelTip(const QString& note) const {
    const QString tip = m_firstPerson ? firstPersonTip() : modelUsageTip();
    if (note.isEmpty()) return tip;
    if (note == skinDoesNotShow())
        //: Main window: 3D view's tool tip, put before the view's own tip ("The skin on the game's own railgun. ...")
        //: when the game's railgun doesn't wear the skin's texture; a tool tip, broken by hand: each line at most 437
        //: px (Liberation Sans 11 px). %1: the texture's name, models/weapons2/railgun/railgun1. Two lines broken by
        //: hand and a line break at the end, which joins the next tip: keep all three.
        return tr("This game's railgun wears no %1 texture (a mod or another game replaced the\n"
                  "model), so a skin package changes nothing on it: it looks as shown.\n")
                   .arg(GameModel::kSkinTexture) +
               tip;
    return note + QLatin1Char('\n') + tip;
}

QImage frmSVVevevoz::skinForTheModel(const QString& refusal, QString* note, QString* why) const {
    note->clear();
    why->clear();
    const GameModel::Model* model = m_game && m_game->model ? &*m_game->model : nullptr;
    if (model && !model->namesSkin()) {
        *note = skinDoesNotShow();
    } else if (const QString hidden = hiddenBy(); !hidden.isEmpty() && !FileList->HeadSelected()) {
        // The view draws what the game would: the file that stands in the way. The square keeps room
        // for the gun: its line says so in short, its tool tip which file and why.
        *note = skinHiddenHere();
        *why = m_game->verdict.why;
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
    if (why->isEmpty()) *why = *note;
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
        //: Main window: tip at the pointer and tool tip of the preview square after a click, when the registry names
        //: no game folder; the box sizes itself. One line in English; the tip shows where the player clicked.
        showPicture(
            tr("The game's railgun can't be shown yet: the game folder is not known. It is once "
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
    ImgPreview->setToolTip(readingGameFiles() + QLatin1Char('\n') + pictureTip());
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
    //: The 3D view's name for assistive technology (a screen reader says it with "image"); not drawn.
    //: Its description is its tool tip; its Press action shows the picture again.
    rt::setAccessible(m_view->widget(), QAccessible::Graphic, tr("The skin on the game's railgun"),
                      [this] { showPicture(); });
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
    QString note, why;
    m_view->setSkin(skinForTheModel(selectedSkinRefusal(), &note, &why));
    m_view->setNote(note);
    m_view->widget()->setToolTip(modelTip(why));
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
        //: Message box (information icon, OK) when the apply button is pressed with nothing chosen; the box sizes
        //: itself.
        rt::MsgBox(tr("Choose a skin in the list first, then press this button to apply it."), rt::vbInformation,
                   rt::appTitle());
        return;
    }
    const QString skin = selectedSkin();
    if (const Result<void> checked = SkinApplication::CheckSkin(skin, FileList->FileName()); !checked) {
        rt::MsgBox(checked.why(), rt::vbExclamation, rt::appTitle());
        return;
    }
    const QString gameFolder = GameFolderQuestion::fromRegistryOrAsk();
    if (gameFolder.isEmpty()) return;

    ApplyingFlag applying(m_applying);
    // A PakSkin.pk3 of someone else's is never written over unasked; kept beside the new one on Yes.
    SkinApplication::OldPackage old = SkinApplication::OldPackage::Update;
    const QString question = SkinApplication::ForeignPackageQuestion(gameFolder);
    if (!question.isEmpty()) {
        if (rt::MsgBox(question, rt::vbYesNo + rt::vbExclamation, rt::appTitle()) != rt::vbYes) return;
        old = SkinApplication::OldPackage::KeepAside;
    }
    // The run time's errors end in its report, "number description"; the tool's own steps say what
    // failed as it is.
    Result<QString> applied = QString();
    QString report;
    try {
        rt::Hourglass hourglass;
        applied = SkinApplication::Apply(
            skin, gameFolder, [](const QString& text) { rt::MsgBox(text, rt::vbOKOnly, rt::appTitle()); }, old);
    } catch (const rt::Error& e) {
        // The objects in hand are gone and the pointer is the arrow again before the report shows.
        report = reportOf(e);
    }
    // Once the game's files are read again, the player is told if something stands in the new package's way.
    m_tellWhatHidesIt = report.isNull() && applied.ok();
    showWornSkin();
    if (!report.isNull())
        rt::MsgBox(report, rt::vbOKOnly, rt::appTitle());
    else if (!applied)
        rt::MsgBox(applied.why(), rt::vbExclamation, rt::appTitle());
    else if (!applied->isEmpty())
        rt::MsgBox(*applied, rt::vbInformation, rt::appTitle());
}

void frmSVVevevoz::restoreGameOwnRailgun() {
    const QString gameFolder = GameFolderQuestion::fromRegistryOrAsk();
    if (gameFolder.isEmpty()) return;

    ApplyingFlag applying(m_applying);
    // Left as it is or kept aside, the package is named in a warning box.
    const Result<QString> restored = SkinApplication::Restore(gameFolder);
    showWornSkin();
    const QString warning = restored ? *restored : restored.why();
    if (!warning.isEmpty()) rt::MsgBox(warning, rt::vbExclamation, rt::appTitle());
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
