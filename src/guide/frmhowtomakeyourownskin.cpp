// The guide window: its layout, the chrome at load, the arrows and the scroll tick, the close button
// that hands back to the main window, and the paint template and pictures the tool adds as skins.
#include "guide/frmhowtomakeyourownskin.h"

#include "chrome/flash.h"
#include "chrome/stayontop.h"
#include "game/gamefolder.h"
#include "game/gameservice.h"
#include "paint/painttemplate.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/taskbar.h"
#include "skin/pictureimport.h"
#include "skin/skinsfolder.h"

#include <QApplication>
#include <QCloseEvent>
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
        source.noOutline = QStringLiteral("the game folder is not known yet; it is once you have applied a skin.");
    } else if (!game->model) {
        source.noOutline = game->model.failure().sentence;
    } else if (!game->model->namesSkin()) {
        source.noOutline = QStringLiteral(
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
            source.noOutline = QStringLiteral("the game's paks hold no picture for the railgun's %1 texture.")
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
    QString text = QStringLiteral("The paint template is saved:\n\n%1\n%2\n\nIts layers, bottom first:\n%3\n\n"
                                  "Paint your skin on a layer of your own between them, hide the outline, and save "
                                  "the picture as a baseline JPEG; \"Add pictures\" puts it in your skins folder.")
                       .arg(psd, PaintTemplate::flatPath(psd), names.join(QLatin1Char('\n')));
    if (!source.noOutline.isEmpty())
        text += QStringLiteral("\n\nIt has no outline of the model, and its texture is the one SV Rail Vevevoz "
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
            scaled << QStringLiteral("%1 (%2 x %3)").arg(result->skin).arg(result->size.width()).arg(result->size.height());
    }
    QString text;
    if (!added.isEmpty())
        text = QStringLiteral("Added to your skins folder %1:\n\n%2\n\nThe skin list shows them when you close this "
                              "guide.")
                   .arg(skins, added.join(QLatin1Char('\n')));
    if (!scaled.isEmpty())
        text += QStringLiteral("\n\nThe game scales a picture whose sides are not powers of two (256, 512, 1024, ...) "
                               "when it loads it: %1.")
                    .arg(scaled.join(QStringLiteral(", ")));
    if (!refused.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + QStringLiteral("Not added:\n\n") +
                refused.join(QLatin1Char('\n'));
    return text;
}

}  // namespace

frmHowToMakeYourOwnSkin::frmHowToMakeYourOwnSkin(const QPixmap& background) : m_background(background) {
    setObjectName(QStringLiteral("frmHowToMakeYourOwnSkin"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Form2"));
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
                           QStringLiteral("How to make your own skin file"));
    Label1->setFont(rt::layoutFont(14.25, true));
    Label1->setForeColor(kTextGrey);
    Label1->setAutoSize(true);

    // The texts are the guide's own, spelling and all.
    Label2 = point("Label2", 720, 3015, 315, QStringLiteral("1. First you need, the original railgun skin."));
    Label4 = point("Label4", 1080, 3375, 435,
                   QStringLiteral("2. You need a good painting progam that can uses layers (Photoshop, "
                                  "Paint Shop Pro, ...)"));
    Label5 = point("Label5", 1560, 3375, 1035,
                   QStringLiteral("3. On your right you see the original skin of the railgun, as you can "
                                  "see all parts are mixed up ;-) That's because the railgun is in fact a "
                                  "wireframe with the skin. Before you can start, you have to know where "
                                  "each part belongs."));
    Label6 = point("Label6", 2640, 5295, 255, QStringLiteral("4. Ofcourse you need a good idea ;-)"));
    Label7 = point("Label7", 3000, 5295, 495,
                   QStringLiteral("5. A little bit of knolegde of these programs is always usefull, but "
                                  "not necesairy"));
    Label8 = point("Label8", 3480, 5295, 855,
                   QStringLiteral("6. When you have finished your skin, you have to save it as an jpg-file "
                                  "in the SV Skin folder. But here commes the tricky part, don't save it as "
                                  "an progressive jpg but as a baseline jpg. (because Quake 3 can not handle "
                                  "progressive jpg's, and will shut down with an console error.)"));
}

// Close's label, and the two arrows beside the viewport.
void frmHowToMakeYourOwnSkin::makeCloseAndArrows() {
    Label3 = new rt::Label(this, QStringLiteral("Label3"), 1080, 3120, 480, 195, QStringLiteral("Close"));
    Label3->setFont(rt::layoutFont(8.25, true));
    Label3->setForeColor(Qt::white);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label3->setAutoSize(true);

    Image3 = new rt::Image(this, QStringLiteral("Image3"), 6240, 960, 300, 300);
    Image3->setPicture(QPixmap(QStringLiteral(":/arrow_up.bmp")));
    Image2 = new rt::Image(this, QStringLiteral("Image2"), 6240, 2760, 300, 300);
    Image2->setPicture(QPixmap(QStringLiteral(":/arrow_down.bmp")));
}

// The tool's own two actions, made after Close so they follow it in the tab order.
void frmHowToMakeYourOwnSkin::makeActions() {
    CmdTemplate = new rt::CommandButton(this, QStringLiteral("CmdTemplate"), kTemplateLeft, 3120, 200, 200);
    CmdTemplate->setToolTip(QStringLiteral(
        "Save a paint template of the game's railgun: its own texture and the model's\n"
        "outline laid flat, as layers of a Photoshop file (GIMP, Krita, Paint Shop Pro\n"
        "and Photoshop open it), with a flat PNG beside it."));
    LblTemplate = actionLabel(this, QStringLiteral("LblTemplate"), kTemplateLeft + 240, QStringLiteral("Paint template"));
    CmdAddPictures = new rt::CommandButton(this, QStringLiteral("CmdAddPictures"), kAddLeft, 3120, 200, 200);
    CmdAddPictures->setToolTip(QStringLiteral(
        "Add pictures (JPEG, PNG, BMP, TGA, WebP, ...) to your skins folder as skins the game\n"
        "can read. The list shows them once this guide is closed."));
    LblAddPictures = actionLabel(this, QStringLiteral("LblAddPictures"), kAddLeft + 240, QStringLiteral("Add pictures"));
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
    const QString psd = rt::SaveFileDialog(QStringLiteral("Save a paint template"), picturesFolder(),
                                           QStringLiteral("Railgun paint template.psd"),
                                           {QStringLiteral("Photoshop image, with layers (*.psd)")});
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
                rt::MsgBox(QStringLiteral("The paint template was not saved: %1").arg(saving->saved.why()),
                           rt::vbExclamation, rt::kAppTitle);
                return;
            }
            rt::MsgBox(savedTemplateText(psd, saving->layers, source), rt::vbInformation, rt::kAppTitle);
        });
}

void frmHowToMakeYourOwnSkin::CmdAddPictures_Click() {
    if (m_pictures.pending) return;
    const QStringList pictures = rt::OpenFilesDialog(
        QStringLiteral("Add pictures as skins"), picturesFolder(),
        {QStringLiteral("Pictures (%1)").arg(PictureImport::patterns().join(QLatin1Char(' '))),
         QStringLiteral("All files (*)")});
    if (pictures.isEmpty()) return;
    const QString skins = SkinsFolder::path();
    // Decoded and encoded off the window's thread: a picture of 8000 x 8000 pixels takes a second.
    auto results = std::make_shared<QList<Result<PictureImport::Added>>>();
    inBackground(m_pictures, [results, pictures, skins] { *results = PictureImport::add(pictures, skins); },
                 [results, skins] {
                     bool anyAdded = false;
                     for (const Result<PictureImport::Added>& result : *results) anyAdded = anyAdded || result.ok();
                     rt::MsgBox(addedPicturesText(*results, skins), anyAdded ? rt::vbInformation : rt::vbExclamation,
                                rt::kAppTitle);
                 });
}
