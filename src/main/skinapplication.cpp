// The skin application's steps: staging folders, the skin's copy, the data pack's files through the
// unzip library, the package through the zip library, and the staging tree's removal.
#include "main/skinapplication.h"

#include "archive/cgunzipfiles.h"
#include "archive/cgzipfiles.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/scripting.h"
#include "registry/register.h"

#include <memory>

namespace SkinApplication {

QString GameFolder() {
    const QString folder = Register::ReadRegString(kGameKey, kGameValue).toString();
    if (folder == QLatin1String("Error") || folder.trimmed().isEmpty()) return QString();
    return folder;
}

void Apply(const QString& skinPath, const QString& gameFolder, const LibraryReport& report) {
    // An existing C:\models is refused here (MkDir raises 75), so the tree deleted at the end is
    // always the one this application made.
    rt::MkDir(QStringLiteral("C:\\models"));
    rt::MkDir(QStringLiteral("C:\\models\\weapons2"));
    rt::MkDir(kStaging);
    rt::FileCopy(skinPath, kStaging + QStringLiteral("\\railgun1.jpg"));

    {
        CGUnzipFiles unzip;
        unzip.setZipFileName(rt::appPath() + QStringLiteral("\\SVdata.dat"));
        unzip.setExtractDir(kStaging);
        unzip.setHonorDirectories(false);
        if (unzip.Unzip(QString(), QString()) != 0) report(unzip.GetLastMessage());
    }
    {
        CGZipFiles zip;
        zip.setZipFileName(gameFolder + QStringLiteral("\\Stormvault\\PakSkin.pk3"));
        zip.setUpdatingZip(false);
        zip.AddFile(kStaging + QStringLiteral("\\*.*"));
        if (zip.MakeZipFile() != 0) report(zip.GetLastMessage());
    }
    {
        std::unique_ptr<rt::AutomationObject> fso = rt::CreateObject(QStringLiteral("Scripting.FileSystemObject"));
        fso->CallByName(QStringLiteral("deletefolder"), {QStringLiteral("C:\\Models")});
    }
}

}  // namespace SkinApplication
