// frmSVVevevoz's apply button: turns the selected skin into the game's package PakSkin.pk3, staged
// in C:\models\weapons2\railgun with the data pack's files and packed by the zip library.
#include "main/frmsvvevevoz.h"

#include "archive/cgunzipfiles.h"
#include "archive/cgzipfiles.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/scripting.h"
#include "registry/register.h"

#include <QCloseEvent>
#include <memory>

namespace {

const QString kGameKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Id\\Quake III Arena");
const QString kGameValue = QStringLiteral("INSTALLPATH");
const QString kStaging = QStringLiteral("C:\\models\\weapons2\\railgun");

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

// The hourglass while the application works, the arrow after it, whichever way it ends.
class Hourglass {
public:
    Hourglass() { rt::setScreenMousePointer(rt::vbHourglass); }
    ~Hourglass() { rt::setScreenMousePointer(rt::vbArrow); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace

void frmSVVevevoz::CmdApply_Click() {
    if (m_applying) return;
    if (FileList->FileName().isEmpty()) {
        rt::MsgBox(QStringLiteral("Choose a skin in the list first, then press this button to apply it."),
                   rt::vbInformation, rt::kAppTitle);
        return;
    }
    const QString gameFolder = Register::ReadRegString(kGameKey, kGameValue).toString();
    // Going on with "Error" as the game folder would write a package into a folder of that name
    // wherever the program was started, and an empty one into \Stormvault at the root of the
    // file system; stop before anything is staged instead.
    if (gameFolder == QLatin1String("Error") || gameFolder.trimmed().isEmpty()) {
        rt::MsgBox(
            QStringLiteral("The game folder was not found in the registry: the value INSTALLPATH under "
                           "HKEY_LOCAL_MACHINE\\SOFTWARE\\Id\\Quake III Arena is missing or empty. Record the folder "
                           "of Quake III Arena with\n\n"
                           "svreg add \"HKLM\\SOFTWARE\\Id\\Quake III Arena\" /v INSTALLPATH /t REG_SZ "
                           "/d \"<game folder>\" /f\n\n"
                           "then apply the skin again."),
            rt::vbInformation, rt::kAppTitle);
        return;
    }

    ApplyingFlag applying(m_applying);
    QString report;
    try {
        Hourglass hourglass;
        // An existing C:\models is refused here (MkDir raises 75), so the tree deleted at the end
        // is always the one this application made.
        rt::MkDir(QStringLiteral("C:\\models"));
        rt::MkDir(QStringLiteral("C:\\models\\weapons2"));
        rt::MkDir(kStaging);
        rt::FileCopy(FileList->Path() + QLatin1Char('\\') + FileList->FileName(),
                     kStaging + QStringLiteral("\\railgun1.jpg"));

        {
            CGUnzipFiles unzip;
            unzip.setZipFileName(rt::appPath() + QStringLiteral("\\SVdata.dat"));
            unzip.setExtractDir(kStaging);
            unzip.setHonorDirectories(false);
            if (unzip.Unzip(QString(), QString()) != 0) rt::MsgBox(unzip.GetLastMessage(), rt::vbOKOnly, rt::kAppTitle);
        }
        {
            CGZipFiles zip;
            zip.setZipFileName(gameFolder + QStringLiteral("\\Stormvault\\PakSkin.pk3"));
            zip.setUpdatingZip(false);
            zip.AddFile(kStaging + QStringLiteral("\\*.*"));
            if (zip.MakeZipFile() != 0) rt::MsgBox(zip.GetLastMessage(), rt::vbOKOnly, rt::kAppTitle);
        }
        {
            std::unique_ptr<rt::AutomationObject> fso = rt::CreateObject(QStringLiteral("Scripting.FileSystemObject"));
            fso->CallByName(QStringLiteral("deletefolder"), {QStringLiteral("C:\\Models")});
        }
    } catch (const rt::Error& e) {
        // The objects in hand are gone and the pointer is the arrow again before the report shows.
        report = QString::number(e.number()) + QLatin1Char(' ') + e.description();
    }
    if (!report.isNull()) rt::MsgBox(report, rt::vbOKOnly, rt::kAppTitle);
}

void frmSVVevevoz::closeEvent(QCloseEvent* event) {
    if (m_applying) {
        event->ignore();
        return;
    }
    rt::Form::closeEvent(event);
}
