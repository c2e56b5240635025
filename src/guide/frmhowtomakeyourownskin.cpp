// The guide window: its layout, the chrome at load, the arrows and the scroll tick, the close button
// that hands back to the main window, and the paint template and pictures the tool adds as skins.
#include "guide/frmhowtomakeyourownskin.h"

#include "chrome/flash.h"
#include "chrome/stayontop.h"
#include "game/gamefolder.h"
#include "game/gameservice.h"
#include "paint/painttemplate.h"
#include "platform/runtime/accessible.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/taskbar.h"
#include "skin/pictureimport.h"
#include "skin/skinsfolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QMetaObject>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>

namespace {

const QColor kBoxGrey(115, 115, 115);
const QColor kTextGrey(224, 224, 224);

constexpr int kLargeWidth = 5535;
constexpr int kLargeHeight = 4335;
// Steps of 100 from 0 stop at -2300, the first step past -2280, where the box's lower edge meets
// the viewport's (4335 - 2055).
constexpr int kLowestBeforeStep = -2280;
constexpr int kStep = 100;
// An arrow's press through assistive technology: the ticks of three quarters of the viewport (2055).
constexpr int kPageTicks = 15;

// The two actions' buttons on the bottom row, right of Close and inside the panel's width.
constexpr int kTemplateLeft = 2040;
constexpr int kAddLeft = 4200;

// A button's label in the look of Close's: white, bold, to the button's right.
rt::Label* actionLabel(QWidget* form, const QString& name, int left, const QString& caption) {
    auto* label = new rt::Label(form, name, left, 3120, 1800, 195, caption);
    label->setFont(rt::layoutFont(8.25, true));
    label->setForeColor(Qt::white);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoSize(true);
    return label;
}

// Where the dialogs open: the player's Pictures folder, else home.
QString picturesFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// What the paint template is made of: the game's own railgun texture and the outline of the surfaces
// that wear it, read from the game; else the texture the tool has, without an outline, and why.
struct TemplateSource {
    QImage texture;
    std::vector<Md3::Surface> outline;
    QString noOutline;  // why there is no outline; empty when there is one
};

// `game` as the game service read it; null when the game folder is not known.
TemplateSource templateSource(const GameService::LoadPtr& game) {
    TemplateSource source;
    if (!game) {
        //: Guide window, paint template's message box: the reason the template has no outline, after "... (%1 x %2):
        //: " (lower case, it continues that sentence); the box sizes itself. Continues a sentence after a colon:
        //: begin in lower case where your language does.
        source.noOutline = QCoreApplication::translate(
            "frmHowToMakeYourOwnSkin", "the game folder is not known yet; it is once you have applied a skin.");
    } else if (!game->model) {
        source.noOutline = game->model.failure().sentence;
    } else if (!game->model->namesSkin()) {
        //: Guide window, paint template's message box: the reason the template has no outline, after "... (%1 x %2):
        //: " (lower case, it continues that sentence); the box sizes itself. %1: the texture's name,
        //: models/weapons2/railgun/railgun1. Continues a sentence: lower case where your language does.
        source.noOutline = QCoreApplication::translate(
                               "frmHowToMakeYourOwnSkin",
                               "this game's railgun wears no %1 texture, so a skin package changes nothing on it.")
                               .arg(GameModel::kSkinTexture);
    } else {
        // The surfaces that wear the skin, with the game's own picture of it: the reader's own surfaces.
        for (const GameModel::Surface& surface : game->model->surfaces) {
            if (!surface.namesSkin) continue;
            if (source.texture.isNull() && surface.gameOwnPicture) source.texture = surface.gameOwnPicture->image;
            source.outline.push_back(surface.mesh);
        }
        if (source.texture.isNull())
            //: Guide window, paint template's message box: the reason the template has no outline, after "... (%1 x
            //: %2): " (lower case, it continues that sentence); the box sizes itself. %1: the texture's name. 'Paks':
            //: the game's .pk3 files.
            source.noOutline =
                QCoreApplication::translate("frmHowToMakeYourOwnSkin",
                                            "the game's paks hold no picture for the railgun's %1 texture.")
                    .arg(GameModel::kSkinTexture);
    }
    if (!source.noOutline.isEmpty() || source.texture.isNull()) {
        source.texture = QImage(QStringLiteral(":/railgun.bmp"));
        source.outline.clear();
    }
    return source;
}

// The box after a saved template: its two files, its layers, and what to do next.
QString savedTemplateText(const QString& psd, const std::vector<PsdFile::Layer>& layers, const TemplateSource& source) {
    QStringList names;
    for (const PsdFile::Layer& layer : layers) names << QStringLiteral("  ") + layer.name;
    //: Message box (information icon, OK) after the paint template is saved; the box sizes itself. %1: the .psd's
    //: path; %2: the flat .png's path; %3: the layers' names, one a line. "Add pictures" names the guide's button:
    //: use its translated label, quoted as your language quotes.
    QString text =
        QCoreApplication::translate("frmHowToMakeYourOwnSkin",
                                    "The paint template is saved:\n\n%1\n%2\n\nIts layers, bottom first:\n%3\n\n"
                                    "Paint your skin on a layer of your own between them, hide the outline, and save "
                                    "the picture as a baseline JPEG; \"Add pictures\" puts it in your skins folder.")
            .arg(psd, PaintTemplate::flatPath(psd), names.join(QLatin1Char('\n')));
    if (!source.noOutline.isEmpty())
        //: Message box after the paint template is saved: added to its text when the game's model could not be used;
        //: the box sizes itself. Joined to the end of the message above: keep the blank line at the start. %1 x %2:
        //: the texture's size in pixels; %3: why, one of the guide's 'no outline' reasons (lower case) or a sentence
        //: of GameModel's.
        text += QCoreApplication::translate(
                    "frmHowToMakeYourOwnSkin",
                    "\n\nIt has no outline of the model, and its texture is the one SV Rail Vevevoz "
                    "has (%1 x %2): %3")
                    .arg(source.texture.width())
                    .arg(source.texture.height())
                    .arg(source.noOutline);
    return text;
}

// The box after pictures were added: those added (and which the game scales), then every one refused,
// each with why.
QString addedPicturesText(const QList<Result<PictureImport::Added>>& results, const QString& skins) {
    QStringList added, refused, scaled;
    for (const Result<PictureImport::Added>& result : results) {
        if (!result) {
            refused << QStringLiteral("  ") + result.why();
            continue;
        }
        added << QStringLiteral("  ") + result->skin;
        if (result->scaledByTheGame())
            //: Guide window, Add pictures' message box: one picture the game scales, in the list after "...when it
            //: loads it: %1."; the box sizes itself. %1: the skin's file name; %2 x %3: its size in pixels.
            scaled << QCoreApplication::translate("frmHowToMakeYourOwnSkin", "%1 (%2 x %3)")
                          .arg(result->skin)
                          .arg(result->size.width())
                          .arg(result->size.height());
    }
    QString text;
    if (!added.isEmpty())
        //: Message box (information icon, OK) after pictures were added; the box sizes itself. %1: the skins folder's
        //: path; %2: the new skins' file names, one a line. 'Them': the pictures.
        text = QCoreApplication::translate(
                   "frmHowToMakeYourOwnSkin",
                   "Added to your skins folder %1:\n\n%2\n\nThe skin list shows them when you close this "
                   "guide.")
                   .arg(skins, added.join(QLatin1Char('\n')));
    //: Between the entries of a list (the outline layer's legend, the pictures the game scales, the other files of a
    //: PakSkin.pk3): your language's list separator (Chinese, Japanese: 、).
    const QString separator = QCoreApplication::translate("frmHowToMakeYourOwnSkin", ", ");
    if (!scaled.isEmpty())
        //: Add pictures' message box: added to its text when some pictures' sides are no powers of two; the box sizes
        //: itself. Joined to the end of the message above: keep the blank line at the start. %1: the pictures, "name
        //: (w x h)" joined by the list separator.
        text += QCoreApplication::translate(
                    "frmHowToMakeYourOwnSkin",
                    "\n\nThe game scales a picture whose sides are not powers of two (256, 512, 1024, ...) "
                    "when it loads it: %1.")
                    .arg(scaled.join(separator));
    if (!refused.isEmpty())
        //: Add pictures' message box: the list of pictures that were refused under its heading; the box sizes
        //: itself. %1: the pictures, one a line, each a sentence of why. 'Not added': the pictures. Keep the blank
        //: line.
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                QCoreApplication::translate("frmHowToMakeYourOwnSkin", "Not added:\n\n%1")
                    .arg(refused.join(QLatin1Char('\n')));
    return text;
}

}  // namespace

frmHowToMakeYourOwnSkin::frmHowToMakeYourOwnSkin(const QPixmap& background) : m_background(background) {
    setObjectName(QStringLiteral("frmHowToMakeYourOwnSkin"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    //: Guide window frmHowToMakeYourOwnSkin: window title (borderless and kept off the taskbar: seen only in a window
    //: switcher such as Alt+Tab); the box sizes itself. The original tool's leftover name for its second window, kept
    //: as it is.
    setWindowTitle(tr("Form2"));
    // No taskbar button, yet an ordinary window: it takes the keyboard focus for CmdClose.
    rt::hideFromTaskbar(this);
    setClientSize(7245, 4245);

    // Made first among the controls that take the focus, so it is first in the tab order.
    CmdClose = new rt::CommandButton(this, QStringLiteral("CmdClose"), 840, 3120, 200, 200);
    Timer1 = new rt::Timer(this, QStringLiteral("Timer1"), 10, true);
    makeScrollBoxes();
    makePoints();
    makeCloseAndArrows();
    makeActions();
    connectHandlers();
    makeAccessible();

    // Centred on the screen until it is given the main window's place.
    centerOnScreen();
}

// The viewport, the text box inside it, and the railgun's texture beside the text.
void frmHowToMakeYourOwnSkin::makeScrollBoxes() {
    ScrollBoxSmall = new rt::PictureBox(this, QStringLiteral("ScrollBoxSmall"), 720, 960, 5535, 2055);
    ScrollBoxSmall->setBackColor(kBoxGrey);
    ScrollBoxLarge =
        new rt::PictureBox(ScrollBoxSmall, QStringLiteral("ScrollBoxLarge"), 0, 0, kLargeWidth, kLargeHeight);
    ScrollBoxLarge->setBackColor(kBoxGrey);

    Image1 = new rt::Image(ScrollBoxLarge, QStringLiteral("Image1"), 3600, 720, 1800, 1665);
    Image1->setStretch(true);
    Image1->setPicture(QPixmap(QStringLiteral(":/railgun.bmp")));
}

// The title and the six points, in the text box.
void frmHowToMakeYourOwnSkin::makePoints() {
    const QFont pointFont = rt::layoutFont(8.25, false);
    auto point = [&](const char* name, int top, int width, int height, const QString& text) {
        auto* label = new rt::Label(ScrollBoxLarge, QString::fromLatin1(name), 120, top, width, height, text);
        label->setFont(pointFont);
        label->setForeColor(kTextGrey);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        return label;
    };

    Label1 = new rt::Label(ScrollBoxLarge, QStringLiteral("Label1"), 120, 120, 4290, 330,
                           //: Guide window: title Label1 at the top of the scrolling text; one line of at most 353 px
                           //: at scale 1 (Liberation Sans Bold 19 px). The guide's title. 'Skin file' may be just
                           //: 'skin' where that reads better.
                           tr("How to make your own skin file"));
    Label1->setFont(rt::layoutFont(14.25, true));
    Label1->setForeColor(kTextGrey);
    Label1->setAutoSize(true);
    // The title may grow past its layout's width over the picture's column, which starts below it, up to
    // the text box's right margin.
    Label1->setRoom(kLargeWidth - 2 * 120);

    // The texts are the guide's own, spelling and all.
    //: Guide window: point 1, label Label2 (left of the picture of the railgun's texture); wraps inside its own box
    //: of 201 x 21 px at scale 1 (Liberation Sans 11 px). The guide's own text: the English keeps the original's
    //: spelling mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a player
    //: writing for players. One line only: the picture of the texture stands right of it.
    Label2 = point("Label2", 720, 3015, 315, tr("1. First you need, the original railgun skin."));
    Label4 = point("Label4", 1080, 3375, 435,
                   //: Guide window: point 2, label Label4; wraps inside its own box of 225 x 29 px at scale 1
                   //: (Liberation Sans 11 px). The guide's own text: the English keeps the original's spelling
                   //: mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a
                   //: player writing for players. Keep the programs' names.
                   tr("2. You need a good painting progam that can uses layers (Photoshop, "
                      "Paint Shop Pro, ...)"));
    Label5 = point("Label5", 1560, 3375, 1035,
                   //: Guide window: point 3, label Label5 (left of the picture of the railgun's texture); wraps
                   //: inside its own box of 225 x 69 px at scale 1 (Liberation Sans 11 px). The guide's own text: the
                   //: English keeps the original's spelling mistakes as they stand; translate its meaning in correct
                   //: spelling, in the friendly tone of a player writing for players. The picture right of the text
                   //: is the game's railgun texture, its parts laid out flat. Keep the smiley.
                   tr("3. On your right you see the original skin of the railgun, as you can "
                      "see all parts are mixed up ;-) That's because the railgun is in fact a "
                      "wireframe with the skin. Before you can start, you have to know where "
                      "each part belongs."));
    //: Guide window: point 4, label Label6; wraps inside its own box of 353 x 17 px at scale 1 (Liberation Sans 11
    //: px). The guide's own text: the English keeps the original's spelling mistakes as they stand; translate its
    //: meaning in correct spelling, in the friendly tone of a player writing for players.
    Label6 = point("Label6", 2640, 5295, 255, tr("4. Ofcourse you need a good idea ;-)"));
    Label7 = point("Label7", 3000, 5295, 495,
                   //: Guide window: point 5, label Label7; wraps inside its own box of 353 x 33 px at scale 1
                   //: (Liberation Sans 11 px). The guide's own text: the English keeps the original's spelling
                   //: mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a
                   //: player writing for players. 'These programs': the painting programs of point 2.
                   tr("5. A little bit of knolegde of these programs is always usefull, but "
                      "not necesairy"));
    Label8 = point("Label8", 3480, 5295, 855,
                   //: Guide window: point 6, label Label8; wraps inside its own box of 353 x 57 px at scale 1
                   //: (Liberation Sans 11 px). The guide's own text: the English keeps the original's spelling
                   //: mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a
                   //: player writing for players. 'SV Skin folder': the skins folder (the tool's list). 'Baseline'
                   //: and 'progressive' are the JPEG kinds as painting programs name them in their save dialogs: use
                   //: the words of your language's GIMP/Photoshop, or keep the English ones.
                   tr("6. When you have finished your skin, you have to save it as an jpg-file "
                      "in the SV Skin folder. But here commes the tricky part, don't save it as "
                      "an progressive jpg but as a baseline jpg. (because Quake 3 can not handle "
                      "progressive jpg's, and will shut down with an console error.)"));
}

// Close's label, and the two arrows beside the viewport.
void frmHowToMakeYourOwnSkin::makeCloseAndArrows() {
    //: Guide window: label Label3, right of the close button CmdClose (hands back to the main window); one line of at
    //: most 57 px at scale 1 (Liberation Sans Bold 11 px). Closes the guide and brings the main window back.
    Label3 = new rt::Label(this, QStringLiteral("Label3"), 1080, 3120, 480, 195, tr("Close"));
    Label3->setFont(rt::layoutFont(8.25, true));
    Label3->setForeColor(Qt::white);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label3->setAutoSize(true);
    // Close's label may grow past its layout's width up to a button's width before the next button.
    Label3->setRoom(kTemplateLeft - 1080 - 105);

    Image3 = new rt::Image(this, QStringLiteral("Image3"), 6240, 960, 300, 300);
    Image3->setPicture(QPixmap(QStringLiteral(":/arrow_up.bmp")));
    Image2 = new rt::Image(this, QStringLiteral("Image2"), 6240, 2760, 300, 300);
    Image2->setPicture(QPixmap(QStringLiteral(":/arrow_down.bmp")));
}

// The tool's own two actions, made after Close so they follow it in the tab order.
void frmHowToMakeYourOwnSkin::makeActions() {
    CmdTemplate = new rt::CommandButton(this, QStringLiteral("CmdTemplate"), kTemplateLeft, 3120, 200, 200);
    //: Guide window: tool tip of the button CmdTemplate; a tool tip, broken by hand: each line at most 421 px
    //: (Liberation Sans 11 px). Three lines broken by hand. 'Laid flat': the 3D model's triangles unfolded onto the
    //: texture (its UV layout). 'A flat PNG': one picture of both layers merged.
    CmdTemplate->setToolTip(
        tr("Save a paint template of the game's railgun: its own texture and the model's\n"
           "outline laid flat, as layers of a Photoshop file (GIMP, Krita, Paint Shop Pro\n"
           "and Photoshop open it), with a flat PNG beside it."));
    //: Guide window: label LblTemplate, right of the button CmdTemplate; one line of at most 120 px at scale 1
    //: (Liberation Sans Bold 11 px). Saves a template to paint a skin on: the game's railgun texture and the model's
    //: outline as layers of a .psd file. Use the skinners' word in your language (template, modèle, Vorlage...).
    LblTemplate = actionLabel(this, QStringLiteral("LblTemplate"), kTemplateLeft + 240, tr("Paint template"));
    CmdAddPictures = new rt::CommandButton(this, QStringLiteral("CmdAddPictures"), kAddLeft, 3120, 200, 200);
    //: Guide window: tool tip of the button CmdAddPictures; a tool tip, broken by hand: each line at most 484 px
    //: (Liberation Sans 11 px). Two lines broken by hand. 'The list': the main window's skin list.
    CmdAddPictures->setToolTip(
        tr("Add pictures (JPEG, PNG, BMP, TGA, WebP, ...) to your skins folder as skins the game\n"
           "can read. The list shows them once this guide is closed."));
    //: Guide window: label LblAddPictures, right of the button CmdAddPictures; one line of at most 120 px at scale 1
    //: (Liberation Sans Bold 11 px). Copies pictures the player picks into the skins folder as JPEGs the game reads.
    //: The same words are quoted in the paint template's message box.
    LblAddPictures = actionLabel(this, QStringLiteral("LblAddPictures"), kAddLeft + 240, tr("Add pictures"));
}

// The window as assistive technology meets it: named by its title, the buttons by their labels, the
// picture named, and the arrows buttons that scroll the text a page at a press; the descriptions are
// the tool tips.
void frmHowToMakeYourOwnSkin::makeAccessible() {
    setAccessibleName(Label1->text());
    // Each label labels its button (the relation assistive technology reads), and names it.
    for (auto [label, button] :
         {std::pair{Label3, CmdClose}, {LblTemplate, CmdTemplate}, {LblAddPictures, CmdAddPictures}}) {
        button->setAccessibleName(label->text());
        label->setBuddy(button);
    }
    //: The name, for assistive technology, of the picture beside the guide's text (a screen reader says it
    //: with "image"); not drawn.
    rt::setAccessible(Image1, QAccessible::Graphic, tr("The game's own railgun texture"));
    //: The upper arrow's name for assistive technology (a screen reader says it with "button"); not drawn. Its
    //: Press action brings the text a page back towards its beginning.
    rt::setAccessible(Image3, QAccessible::Button, tr("Scroll up"), [this] { scrollAPage(QStringLiteral("down")); });
    //: The lower arrow's name for assistive technology (a screen reader says it with "button"); not drawn. Its
    //: Press action brings the text a page on towards its end.
    rt::setAccessible(Image2, QAccessible::Button, tr("Scroll down"), [this] { scrollAPage(QStringLiteral("up")); });
}

void frmHowToMakeYourOwnSkin::scrollAPage(const QString& direction) {
    // As the arrow held for a page's ticks, then let go: the box moves as far as the ticks take it.
    sDirection = direction;
    for (int tick = 0; tick < kPageTicks; ++tick) Timer1_Timer();
    sDirection = QStringLiteral("still");
}

void frmHowToMakeYourOwnSkin::connectHandlers() {
    connect(Timer1, &rt::Timer::Tick, this, &frmHowToMakeYourOwnSkin::Timer1_Timer);
    connect(Image3, &rt::Image::MouseDown, this, &frmHowToMakeYourOwnSkin::Image3_MouseDown);
    connect(Image3, &rt::Image::MouseUp, this, &frmHowToMakeYourOwnSkin::Image3_MouseUp);
    connect(Image2, &rt::Image::MouseDown, this, &frmHowToMakeYourOwnSkin::Image2_MouseDown);
    connect(Image2, &rt::Image::MouseUp, this, &frmHowToMakeYourOwnSkin::Image2_MouseUp);
    connect(CmdClose, &rt::CommandButton::Click, this, &frmHowToMakeYourOwnSkin::CmdClose_Click);
    connect(CmdTemplate, &rt::CommandButton::Click, this, &frmHowToMakeYourOwnSkin::CmdTemplate_Click);
    connect(CmdAddPictures, &rt::CommandButton::Click, this, &frmHowToMakeYourOwnSkin::CmdAddPictures_Click);
}

void frmHowToMakeYourOwnSkin::Form_Load() {
    // The main window's picture, handed over while the main window is still loaded.
    setPicture(m_background);
    m_background = QPixmap();

    Flash::SetTranslucency(hWnd(), 240);
    StayOnTop::SetTopmost(hWnd(), 1);
    m_shape.apply(hWnd());
}

void frmHowToMakeYourOwnSkin::Form_Unload() { m_shape.release(); }

void frmHowToMakeYourOwnSkin::Form_MouseDown(int, int, float, float) { DragWindow(hWnd()); }

void frmHowToMakeYourOwnSkin::Timer1_Timer() {
    if (sDirection == QLatin1String("up")) {
        if (m_scrollTop > kLowestBeforeStep) setScrollTop(m_scrollTop - kStep);
    } else if (sDirection == QLatin1String("down")) {
        if (m_scrollTop < 0) setScrollTop(m_scrollTop + kStep);
    }
}

void frmHowToMakeYourOwnSkin::setScrollTop(int twips) {
    m_scrollTop = twips;
    rt::placeInTwips(ScrollBoxLarge, 0, twips, kLargeWidth, kLargeHeight);
    // Painted before the tick ends, the moved box first, rather than queued behind the next ticks.
    ScrollBoxLarge->repaint();
    ScrollBoxSmall->repaint();
}

void frmHowToMakeYourOwnSkin::Image3_MouseDown(int, int, float, float) { sDirection = QStringLiteral("down"); }

void frmHowToMakeYourOwnSkin::Image3_MouseUp(int, int, float, float) { sDirection = QStringLiteral("still"); }

void frmHowToMakeYourOwnSkin::Image2_MouseDown(int, int, float, float) { sDirection = QStringLiteral("up"); }

void frmHowToMakeYourOwnSkin::Image2_MouseUp(int, int, float, float) { sDirection = QStringLiteral("still"); }

void frmHowToMakeYourOwnSkin::CmdClose_Click() {
    if (busy()) return;
    emit CloseAsked();
}

void frmHowToMakeYourOwnSkin::closeEvent(QCloseEvent* event) {
    // The guide never ends the program: the main window comes back in its place first. While the
    // guide is busy it stays.
    if (busy()) {
        event->ignore();
        return;
    }
    event->accept();
    if (isLoaded()) CmdClose_Click();
}

void frmHowToMakeYourOwnSkin::inBackground(Action& action, std::function<void()> work, std::function<void()> done) {
    action.pending = true;
    action.hourglass = std::make_unique<rt::Hourglass>();
    QPointer<frmHowToMakeYourOwnSkin> self(this);
    QThreadPool::globalInstance()->start([self, &action, work = std::move(work), done = std::move(done)] {
        work();
        // Back on the window's thread; the window stays while it is busy, so it is there.
        QMetaObject::invokeMethod(
            qApp,
            [self, &action, done] {
                if (!self) return;
                action.hourglass.reset();
                action.pending = false;
                done();
            },
            Qt::QueuedConnection);
    });
}

void frmHowToMakeYourOwnSkin::CmdTemplate_Click() {
    if (m_template.pending) return;
    // The game's files are read on the game service's thread; the template goes on once they are.
    const QString gameFolder = GameFolder::fromRegistry();
    if (gameFolder.isEmpty()) {
        saveTemplate(nullptr);
        return;
    }
    m_template.pending = true;
    m_template.hourglass = std::make_unique<rt::Hourglass>();
    GameService::ask(gameFolder, GameModel::Pictures::Decoded, &m_templateQuestion, [this](const GameService::LoadPtr& game) {
        m_template.hourglass.reset();
        m_template.pending = false;
        saveTemplate(game);
    });
}

void frmHowToMakeYourOwnSkin::saveTemplate(const GameService::LoadPtr& game) {
    const TemplateSource source = templateSource(game);
    //: Guide window: title of the save dialog of the Paint template button; the box sizes itself. The same name for
    //: the template as the button's label.
    const QString psd = rt::SaveFileDialog(tr("Save a paint template"), picturesFolder(),
                                           //: Guide window: the file name the save dialog offers; the flat copy
                                           //: beside it takes the same name with .png; the box sizes itself. A file
                                           //: name the player keeps: end it in .psd and use none of / \ : * ? " < >
                                           //: |.
                                           tr("Railgun paint template.psd"),
                                           //: Guide window: the save dialog's file type (the dialog shows the name
                                           //: without its brackets); the box sizes itself. Keep " (*.psd)" at the end
                                           //: exactly, ASCII brackets too: the dialog reads the extension from it.
                                           {tr("Photoshop image, with layers (*.psd)")});
    if (psd.isEmpty()) return;
    // The dialog asked before a .psd there was chosen; the flat copy beside it goes with it.
    const SaveFile::Existing existing =
        QFileInfo::exists(psd) ? SaveFile::Existing::Replace : SaveFile::Existing::Keep;
    // The layers drawn and both files encoded and written off the window's thread: a template of a
    // large texture takes seconds.
    struct Saving {
        std::vector<PsdFile::Layer> layers;
        Result<void> saved;
    };
    auto saving = std::make_shared<Saving>();
    inBackground(
        m_template, [saving, source, psd, existing] {
            saving->layers = PaintTemplate::layers(source.texture, source.outline);
            saving->saved = PaintTemplate::save(psd, saving->layers, existing);
        },
        [saving, source, psd] {
            if (!saving->saved) {
                //: Message box (exclamation icon, OK) when the paint template can't be saved; the box sizes itself. %1:
                //: why (a sentence of SaveFile's or PsdFile's, beginning with the file's path).
                rt::MsgBox(tr("The paint template was not saved: %1").arg(saving->saved.why()), rt::vbExclamation,
                           rt::appTitle());
                return;
            }
            rt::MsgBox(savedTemplateText(psd, saving->layers, source), rt::vbInformation, rt::appTitle());
        });
}

void frmHowToMakeYourOwnSkin::CmdAddPictures_Click() {
    if (m_pictures.pending) return;
    const QStringList pictures = rt::OpenFilesDialog(
        //: Guide window: title of the open dialog of the Add pictures button; the box sizes itself.
        tr("Add pictures as skins"), picturesFolder(),
        //: Guide window: the open dialog's first file type (the dialog shows the name without its brackets); the box
        //: sizes itself. %1: the patterns (*.bmp *.jpg ...). Keep " (%1)" at the end, in ASCII brackets.
        {tr("Pictures (%1)").arg(PictureImport::patterns().join(QLatin1Char(' '))),
         //: Guide window: the open dialog's second file type; the box sizes itself. Keep " (*)" at the end, in ASCII
         //: brackets.
         tr("All files (*)")});
    if (pictures.isEmpty()) return;
    const QString skins = SkinsFolder::path();
    // Decoded and encoded off the window's thread: a picture of 8000 x 8000 pixels takes a second.
    auto results = std::make_shared<QList<Result<PictureImport::Added>>>();
    inBackground(m_pictures, [results, pictures, skins] { *results = PictureImport::add(pictures, skins); },
                 [results, skins] {
                     bool anyAdded = false;
                     for (const Result<PictureImport::Added>& result : *results) anyAdded = anyAdded || result.ok();
                     rt::MsgBox(addedPicturesText(*results, skins), anyAdded ? rt::vbInformation : rt::vbExclamation,
                                rt::appTitle());
                 });
}
