// frmMain: the start-up check of the companion files next to the program.
#include "startup/frmmain.h"

#include "main/frmsvvevevoz.h"
#include "startup/windowowner.h"
#include "platform/system/files.h"
#include "platform/runtime/pictures.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/taskbar.h"

namespace {
// The companion files in the order of the check, with their sizes as compared: decimal text (the
// numbers come from the build, which also makes the files that size).
#define SVRAIL_TEXT(n) #n
#define SVRAIL_SIZE_TEXT(n) SVRAIL_TEXT(n)
struct Companion {
    const char* name;
    const char* size;
};
constexpr Companion kCompanions[] = {
    {"SVdata.dat", SVRAIL_SIZE_TEXT(SVRAIL_DATAPACK_SIZE)},
    {"SVSkin1.dll", SVRAIL_SIZE_TEXT(SVRAIL_SVSKIN1_SIZE)},
    {"SVSkin2.dll", SVRAIL_SIZE_TEXT(SVRAIL_SVSKIN2_SIZE)},
};

QString companionPath(const Companion& c) { return rt::appPath() + QLatin1Char('/') + QLatin1String(c.name); }
}  // namespace

frmMain::frmMain() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    rt::hideFromTaskbar(this);
    setWindowTitle(QString());
    setWindowIcon(rt::resourceIcon(QStringLiteral(":/app.ico")));
    setClientSize(3090, 1185);

    LblvFileExists = new rt::Label(this, QStringLiteral("LblvFileExists"), 600, 120, 2415, 255,
                                   //: Start-up check window frmMain: label LblvFileExists; one line of at most 161 px
                                   //: at scale 1 (Liberation Sans 11 px). Progress line of the installation check.
                                   //: Keep the ' ...' ending as the other two lines have it.
                                   tr("Checking for missing files ..."));
    ImgFileExists = new rt::Image(this, QStringLiteral("ImgFileExists"), 120, 120, 255, 255);
    LblFileSize =
        //: Start-up check window frmMain: label LblFileSize; one line of at most 161 px at scale 1 (Liberation Sans
        //: 11 px). Progress line: the companion files' sizes are being compared.
        new rt::Label(this, QStringLiteral("LblFileSize"), 600, 480, 2415, 255, tr("Checking files ..."));
    ImgFileSize = new rt::Image(this, QStringLiteral("ImgFileSize"), 120, 480, 255, 255);
    //: Start-up check window frmMain: label Label1; one line of at most 161 px at scale 1 (Liberation Sans 11 px).
    //: Progress line: the main window is being loaded.
    Label1 = new rt::Label(this, QStringLiteral("Label1"), 600, 840, 2415, 255, tr("Loading ..."));
    ImgOK = new rt::Image(this, QStringLiteral("ImgOK"), 2280, 2280, 240, 240);
    ImgOK->setPicture(rt::resourcePicture(QStringLiteral(":/tick.gif")));
    ImgOK->hide();

    centerOnScreen();
}

bool frmMain::FileExists(const QString& strPath) { return !rt::Dir(strPath).isEmpty(); }

QString frmMain::FileSize(const QString& File) {
    if (File.isEmpty()) return QStringLiteral("0");
    return QString::number(rt::FileLen(File));
}

void frmMain::Form_Load() {
    // Every file is looked at before the outcome is decided.
    bool allThere = true;
    for (const Companion& c : kCompanions) allThere = FileExists(companionPath(c)) && allThere;
    if (!allThere) {
        //: Message box (information icon, OK; title "Storm Vault Rail Vevevoz") when SVdata.dat, SVSkin1.dll or
        //: SVSkin2.dll is not beside the program; the program ends after it; the box sizes itself. The English has no
        //: full stop; end as your language's boxes usually do. SV Rail Vevevoz is the program's name: never
        //: translated.
        rt::MsgBox(tr("There are some files missing, please reinstall SV Rail Vevevoz"), rt::vbInformation,
                   frmSVVevevoz::reinstallTitle());
        Unload();
        return;
    }
    ImgFileExists->setPicture(ImgOK->Picture());

    bool allSized = true;
    for (const Companion& c : kCompanions) allSized = (FileSize(companionPath(c)) == QLatin1String(c.size)) && allSized;
    if (!allSized) {
        //: Message box (information icon, OK; title "Storm Vault Rail Vevevoz") when a companion file has the wrong
        //: size; the program ends after it; the box sizes itself. "Corrupt": a companion file of the wrong size
        //: (damaged or from another version).
        rt::MsgBox(tr("Some files are corrupt, please reinstall SV Rail Vevevoz"), rt::vbInformation,
                   frmSVVevevoz::reinstallTitle());
        Unload();
        return;
    }
    ImgFileSize->setPicture(ImgOK->Picture());

    frmSVVevevoz* mainWindow = WindowOwner::LoadMainWindow();
    Unload();
    if (mainWindow) mainWindow->Show();
}
