// The guide window: six points on painting a railgun skin of one's own, scrolled by holding one of
// two arrows, a paint template and pictures added as skins, and the close that hands back to the
// main window through the windows' owner.
#pragma once
#include <QString>

#include <functional>
#include <memory>
#include "chrome/shape.h"
#include "game/gameservice.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class frmHowToMakeYourOwnSkin : public rt::Form {
    Q_OBJECT
public:
    // `background` is the main window's picture, which the load step makes this window's own.
    explicit frmHowToMakeYourOwnSkin(const QPixmap& background);

    // The layout's controls, in their tab order: CmdClose first, so it holds the focus on opening.
    rt::CommandButton* CmdClose;
    rt::Timer* Timer1;
    rt::PictureBox* ScrollBoxSmall;  // the viewport
    rt::PictureBox* ScrollBoxLarge;  // the text, moved up and down inside the viewport
    rt::Image* Image1;               // the stock railgun texture, stretched
    rt::Label* Label1;
    rt::Label* Label2;
    rt::Label* Label4;
    rt::Label* Label5;
    rt::Label* Label6;
    rt::Label* Label7;
    rt::Label* Label8;
    rt::Label* Label3;  // "Close"
    rt::Image* Image3;  // upper arrow: brings the beginning of the text back
    rt::Image* Image2;  // lower arrow: brings the end of the text into view
    // Two actions of the tool's own after Close, in its look and the tab order: a paint template of
    // the game's railgun saved as a layered .psd with a flat .png, and pictures added as skins.
    rt::CommandButton* CmdTemplate;
    rt::Label* LblTemplate;
    rt::CommandButton* CmdAddPictures;
    rt::Label* LblAddPictures;

    // "up" (the text box moves up), "down", "still" after a release; empty before the first press.
    QString sDirection;

    // ScrollBoxLarge's Top inside the viewport, in twips: 0, -100, ..., -2300.
    int ScrollTop() const { return m_scrollTop; }

    // One tick of Timer1: moves the text box one step the held arrow's way and paints it at once.
    void Timer1_Timer();
    // The arrows ignore the button, the shift state and the position.
    void Image3_MouseDown(int button, int shift, float x, float y);
    void Image3_MouseUp(int button, int shift, float x, float y);
    void Image2_MouseDown(int button, int shift, float x, float y);
    void Image2_MouseUp(int button, int shift, float x, float y);
    // Asks the owner of the windows to load and show the main window where this window stands, then
    // to unload this one (CloseAsked).
    void CmdClose_Click();
    // Reads the game's railgun (off the window's thread), then asks where to save the paint template,
    // saves it and says what it holds.
    void CmdTemplate_Click();
    // Asks for pictures, adds them to the skins folder and says what was added.
    void CmdAddPictures_Click();

signals:
    // The close button was pressed, or the window was closed from outside.
    void CloseAsked();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_MouseDown(int button, int shift, float x, float y) override;
    // Closing the window from outside (Alt+F4, a task switcher's close) does what CmdClose does.
    void closeEvent(QCloseEvent* event) override;

private:
    // The constructor's steps: the layout's controls in their tab order, then their handlers.
    void makeScrollBoxes();
    void makePoints();
    void makeCloseAndArrows();
    void makeActions();
    void connectHandlers();
    void makeAccessible();
    // What an arrow's press through assistive technology does: the ticks of a page the given way
    // ("up": the text box up, bringing the end into view), as if the arrow were held, then let go.
    void scrollAPage(const QString& direction);
    void setScrollTop(int twips);
    // Asks where to save the template of the railgun in `game` (null: the game folder is not known),
    // saves it and says what it holds.
    void saveTemplate(const GameService::LoadPtr& game);

    // One of the window's two actions while it is out: from its button until its box (the template's
    // from the game's files read to its files written, the pictures' from their dialog to their box).
    // Its button does nothing meanwhile, the hourglass shows while the work runs, and the window stays
    // (Close waits).
    struct Action {
        bool pending = false;
        std::unique_ptr<rt::Hourglass> hourglass;
    };
    // Runs `work` for `action` on a thread of the pool, never the window's, then `done` on the window's
    // thread.
    void inBackground(Action& action, std::function<void()> work, std::function<void()> done);
    bool busy() const { return m_template.pending || m_pictures.pending; }

    // The template's question to the game service, while it is out.
    QObject m_templateQuestion;
    Action m_template, m_pictures;

    QPixmap m_background;  // the main window's picture, until the load step takes it
    ShapeRegion m_shape;   // hShapeRgn and who owns it
    int m_scrollTop = 0;
};
