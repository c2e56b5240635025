// frmSVVevevoz: the main window. Lists the skins in Skins next to the program, previews the one the
// user selects (as a picture, or on the game's own railgun in 3D), and offers apply, help and quit.
#pragma once
#include "chrome/shape.h"
#include "game/gameservice.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

#include <future>

class RailgunViewApi;

class frmSVVevevoz : public rt::Form {
    Q_OBJECT
public:
    // The title of the boxes that ask for a reinstall (the start-up check's and the load step's).
    static QString reinstallTitle();
    // The list's first entry, which stands for the railgun as the game itself ships it.
    static QString gameOwnRailgun();
    // The list entries' data: true on the entry the game's railgun wears now (the one with the mark);
    // on the others, why the game can't show the picture (a refused skin, the game's own railgun
    // without a preview), or nothing.
    static constexpr int kWornRole = Qt::UserRole + 1;
    static constexpr int kNoPictureRole = Qt::UserRole + 2;

    frmSVVevevoz();

    // The controls, by the names the window's layout gives them. Other windows read FileList's
    // Path() and FileName() and the form's Picture().
    rt::Image* ImgPreview;
    rt::Line* Line1;
    rt::Line* Line2;
    rt::Line* Line3;
    rt::Line* Line4;
    rt::FileListBox* FileList;
    rt::PictureBox* Picture1;
    rt::PictureBox* Picture2;
    rt::PictureBox* Picture3;
    rt::PictureBox* Picture4;
    rt::Label* Label1;
    rt::CommandButton* CmdApply;
    rt::Label* Label2;
    rt::CommandButton* CmdHelp;
    rt::Label* Label3;
    rt::CommandButton* CmdClose;

    // The shape region and who owns it; no region when the load step failed before building it.
    const ShapeRegion& shapeRegion() const { return m_shape; }
    // The index of the entry that carries the mark, or -1 when none does.
    int WornIndex() const;
    // True from the list's filling until the mark is in place: the registry files are read on
    // another thread first, so the window never waits for a large Wine registry.
    bool WornSkinPending() const { return m_wornPending; }

    // The preview's tool tips: what a click, a right-click and the keys do in each view.
    static QString pictureTip();
    static QString modelUsageTip();
    static QString firstPersonTip();
    // The largest side a skin is decoded at for the 3D view: more than the square shows at scale 2, as
    // large as the game's own railgun textures, and quick to decode and to load into OpenGL.
    static constexpr int kModelSkinSide = 512;
    // The line on the 3D view when no surface of the game's railgun wears the skin's texture.
    static QString skinDoesNotShow();
    static QString skinHiddenHere();
    // The preview's word while the game's files are read.
    static QString readingGameFiles();
    // Whether the preview square shows the game's railgun (the 3D view) rather than the picture.
    bool ShowsModel() const { return m_showsModel; }
    // The 3D view, once it was first asked for; null before, and when it could not be made.
    RailgunViewApi* RailgunView() const { return m_view; }

signals:
    // The help button was pressed: the owner of the windows (startup/windowowner.h) loads and shows the
    // guide where this window stands, then unloads this one.
    void GuideAsked();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_MouseDown(int button, int shift, float x, float y) override;
    // Refused while a skin application runs.
    void closeEvent(QCloseEvent* event) override;
    // The preview's keys (Ctrl+T, Ctrl+F) of any of the window's controls.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void FileList_Click();
    // A click on the preview square: the picture turns into the game's railgun wearing the skin, and back.
    void ImgPreview_Click();
    // A right-click on it: the picture turns into the railgun in first person; the railgun turning
    // into first person, and back.
    void ImgPreview_RightClick();
    // The keys: Ctrl+T shows the turning railgun, Ctrl+F the railgun in first person; either, pressed
    // while it shows, the picture again.
    void showPose(bool firstPerson);
    void CmdApply_Click();
    void CmdHelp_Click();
    void CmdClose_Click();

private:
    void makeAccessible();
    // Puts the mark on the entry the game's railgun wears now, and takes it off the others.
    void showWornSkin();
    // The same at once when the registry's files are read already, else once they are (into their
    // cache, on another thread); a later filling or showWornSkin takes its place.
    void showWornSkinSoon();
    // The tool tip of an entry, from its data: the mark, why it shows no picture, what it is.
    void updateToolTip(QListWidgetItem* entry);
    // The preview of the game's own railgun: its texture from the game's files, once they are read.
    void previewGameOwnRailgun();
    void showGameOwnTexture(const GameService::LoadPtr& game);
    // The game's files as the service last read them for this window: the verdict on the tool's
    // package goes on the mark's tool tip, and into the notes of both views.
    void takeGameFiles(const GameService::LoadPtr& game);
    // What stands between the tool's package and the game's railgun, for the tool tips and notes; empty
    // when nothing does (or nothing is known yet).
    QString hiddenBy() const;
    // A picture decoded for the preview at the device pixels it covers: from `bytes`, or from the file
    // at `dosPath` when one is given; a null pixmap when it can't be read.
    // A picture of the game's (`gameName` its name in the game) is read as the game reads it.
    QPixmap previewPicture(const QByteArray& bytes, const QString& dosPath, const QString& gameName = QString()) const;
    // The preview's tool tip while it shows the selected entry's picture: what a click does, and what
    // stands in the way of a skin where something does.
    QString previewTip() const;
    // The apply button with the game's own railgun chosen: PakSkin.pk3 removed.
    void restoreGameOwnRailgun();
    // The picture the 3D view draws on the surfaces that wear the skin, for the selected entry: the
    // skin decoded at kModelSkinSide pixels a side at most; a null image for the game's own railgun (its own
    // texture); grey, with `note` saying why, for a skin the game can't load (`refusal`, the check's
    // word on it, which the caller has already read). `note` is the line drawn on the view; `why`, the
    // whole reason for its tool tip, where the line is short for it (another file hides the skin).
    QImage skinForTheModel(const QString& refusal, QString* note, QString* why) const;
    // The selected skin's DOS path: the list's folder and its file name.
    QString selectedSkin() const;
    // Why the game can't load the selected skin (SkinApplication::CheckSkin); empty for none, for the
    // game's own railgun and for a skin it loads.
    QString selectedSkinRefusal() const;
    // The preview's picture, or, while the 3D view is over it, the picture it shows when it comes back.
    void setPreview(const QPixmap& picture);
    // The 3D view's tool tip with its note: what the note means and what a click does in the view shown.
    QString modelTip(const QString& note) const;
    // Shows the railgun in the preview square once the game's files are read (on the game service's
    // thread, never this window's): the view is made meanwhile; false, with the preview's tool tip and a
    // tip at the pointer saying why, when it can't be. A click while they are read calls it off.
    bool showModel(bool firstPerson = false);
    // The railgun read: on the view, or why not.
    void showModelOf(const GameService::LoadPtr& game);
    // The 3D view made, hidden, if it is not yet; false, and why in `why`, when it can't be.
    bool makeView(QString* why);
    // Starts decoding the selected skin for the view on another thread; skinForTheModel takes it.
    void decodeSkinAhead();
    // The skin, its note and the view's tool tip for the selected entry.
    void dressModel();
    // The picture again in the preview square, and the tool tip that says what a click does; `why`
    // added when the model could not be shown.
    void showPicture(const QString& why = QString());

    ShapeRegion m_shape;
    // True while CmdApply_Click runs: apply, help and close do nothing then.
    bool m_applying = false;
    bool m_wornPending = false;
    bool m_showsModel = false;
    bool m_firstPerson = false;  // the view's pose, shown or asked for
    // The game's files as last read for this window, and whether the 3D view waits for them.
    GameService::LoadPtr m_game;
    bool m_waitingForModel = false;
    bool m_tellWhatHidesIt = false;
    QString m_modelProblem;  // why the railgun could not be shown at the last try; empty when it could  // an application ended: what the game shows of it is told once read
    // The window's three questions to the game service, each answered (or cancelled by the next) on
    // its own: the verdict for the mark, the railgun for the view, the game's own texture.
    QObject m_markQuestion, m_modelQuestion, m_ownTextureQuestion;
    RailgunViewApi* m_view = nullptr;  // a child of this form, which deletes it
    // The skin decoded for the view ahead of it, for m_skinAheadPath; taken by skinForTheModel.
    mutable std::future<QImage> m_skinAhead;
    mutable QString m_skinAheadPath;
    QPixmap m_hiddenPicture;            // the preview's picture while the 3D view covers it
    int m_wornRequest = 0;  // counts the requests of showWornSkinSoon; only the last is served
};
