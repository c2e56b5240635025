// The skin application's steps: the skin's check, staging folders, the skin's copy or conversion,
// the data pack's files through the unzip library, the package through the zip library, and the
// staging tree's removal.
#include "main/skinapplication.h"

#include "archive/cgunzipfiles.h"
#include "archive/cgzipfiles.h"
#include "main/gamefinder.h"
#include "main/skinjpeg.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/scripting.h"
#include "platform/stagingfolder.h"
#include "registry/register.h"

#include <memory>

namespace SkinApplication {

namespace {

std::string hostName(const QString& dosPath) { return rt::toUtf8(rt::hostPath(dosPath)).toStdString(); }

QString shownNameOf(const QString& dosPath) {
    return dosPath.mid(qMax(dosPath.lastIndexOf(QLatin1Char('\\')), dosPath.lastIndexOf(QLatin1Char('/'))) + 1);
}

// What the player is told, naming the file as the list shows it, and what to do about it.
QString refusalText(const SkinJpeg::Header& header, const QString& name) {
    using V = SkinJpeg::Verdict;
    switch (header.verdict) {
    case V::Empty: return QStringLiteral("%1 is empty; save the skin again.").arg(name);
    case V::NotJpeg: return QStringLiteral("%1 is not a JPEG picture; save it as a JPEG.").arg(name);
    case V::Truncated: return QStringLiteral("%1 is cut short; save the skin again.").arg(name);
    case V::Damaged: return QStringLiteral("%1 is damaged; save it again as a JPEG.").arg(name);
    case V::NotEightBit:
        return QStringLiteral("%1 is a %2-bit picture; save it with 8 bits per channel.")
            .arg(name)
            .arg(header.precision);
    case V::Lossless: return QStringLiteral("%1 is a lossless JPEG; save it as a baseline JPEG.").arg(name);
    case V::Hierarchical: return QStringLiteral("%1 is a hierarchical JPEG; save it as a baseline JPEG.").arg(name);
    case V::Cmyk: return QStringLiteral("%1 is a CMYK picture; save it as RGB.").arg(name);
    case V::Ycck: return QStringLiteral("%1 is a YCCK (CMYK) picture; save it as RGB.").arg(name);
    case V::OtherColours: return QStringLiteral("%1 has colours the game can't read; save it as RGB.").arg(name);
    case V::TooLarge:
        return QStringLiteral("%1 is %2 by %3 pixels, too large for the game; save it at %4 pixels a side or less.")
            .arg(name)
            .arg(header.width)
            .arg(header.height)
            .arg(SkinJpeg::kMaxSide);
    case V::Sequential:
    case V::Convertible:
    case V::Unreadable: break;
    }
    return QString();
}

// Step 4: the skin as railgun1.jpg in the fresh staging folder. A sequential JPEG is copied byte
// for byte; a progressive or arithmetic-coded one is written there as a baseline JPEG of the same
// DCT coefficients, which the original game reads too.
void stageSkin(const QString& skinPath, const QString& target) {
    const SkinJpeg::Header header = SkinJpeg::inspectFile(hostName(skinPath));
    // Refused since the check passed it: the file changed in between.
    if (SkinJpeg::isRefusal(header.verdict)) rt::raise(481, QString(), refusalText(header, shownNameOf(skinPath)));
    if (header.verdict != SkinJpeg::Verdict::Convertible) {
        rt::FileCopy(skinPath, target);
        return;
    }
    switch (SkinJpeg::writeBaselineFile(hostName(skinPath), hostName(target))) {
    case SkinJpeg::Written::Yes: return;
    case SkinJpeg::Written::PictureFailed:
        rt::raise(481, QString(), refusalText({SkinJpeg::Verdict::Damaged}, shownNameOf(skinPath)));
    case SkinJpeg::Written::InputFailed: rt::raise(57);
    case SkinJpeg::Written::OutputFailed: rt::raise(75);
    }
}

}  // namespace

QString CheckSkin(const QString& skinPath, const QString& shownName) {
    return refusalText(SkinJpeg::inspectFile(hostName(skinPath)), shownName);
}

QString GameFolder() {
    const QString folder = Register::ReadRegString(kGameKey, kGameValue).toString();
    if (folder == QLatin1String("Error") || folder.trimmed().isEmpty()) return QString();
    // A folder that is gone, or has no Stormvault folder for the package, is looked for anew.
    if (!GameFinder::hasStormvault(rt::hostPath(folder))) return QString();
    return folder;
}

void Apply(const QString& skinPath, const QString& gameFolder, const LibraryReport& report) {
    // C:\models with its mark, weapons2 and railgun, made at once. A tree left by an application that
    // was stopped is cleared first; a C:\models of anyone else's is refused and kept. Should a step
    // below fail, the tree goes with `staging` before the error reaches the report.
    rt::StagingFolder staging(QStringLiteral("C:\\models"), {QStringLiteral("weapons2"), QStringLiteral("railgun")});
    stageSkin(skinPath, kStaging + QStringLiteral("\\railgun1.jpg"));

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
