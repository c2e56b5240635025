// frmSVVevevoz: the main window. Lists the skins in Skins next to the program, previews the one the
// user selects, and offers apply, help and quit.
#pragma once
#include "chrome/shape.h"
#include "platform/controls.h"
#include "platform/form.h"

class frmSVVevevoz : public rt::Form {
    Q_OBJECT
public:
    // The title of the boxes that ask for a reinstall (the start-up check's and the load step's).
    static inline const QString kReinstallTitle = QStringLiteral("Storm Vault Rail Vevevoz");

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

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_MouseDown(int button, int shift, float x, float y) override;
    // Refused while a skin application runs.
    void closeEvent(QCloseEvent* event) override;

private slots:
    void FileList_Click();
    void CmdApply_Click();
    void CmdHelp_Click();
    void CmdClose_Click();

private:
    ShapeRegion m_shape;
    // True while CmdApply_Click runs: apply, help and close do nothing then.
    bool m_applying = false;
};
