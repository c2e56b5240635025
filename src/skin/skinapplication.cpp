// The skin application's steps: the skin's check, staging folders, the skin's copy or conversion,
// the data pack's files through the unzip library, the package through the zip library, and the
// staging tree's removal.
#include "game/gamefolder.h"
#include "skin/skinapplication.h"

#include "archive/cgunzipfiles.h"
#include "archive/cgzipfiles.h"
#include "skin/gamepackage.h"
#include "skin/skinjpeg.h"
#include "platform/system/codepage.h"
#include "platform/system/dospath.h"
#include "platform/host/fileio.h"
#include "platform/system/files.h"
#include "platform/system/error.h"
#include "platform/system/program.h"
#include "platform/system/scripting.h"
#include "skin/stagingfolder.h"
#include "registry/register.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace SkinApplication {

namespace {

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
// DCT coefficients, which the original game reads too. True when it was converted.
bool stageSkin(const QString& skinPath, const QString& target) {
    const SkinJpeg::Header header = SkinJpeg::inspectFile(rt::hostPathText(skinPath));
    // Refused since the check passed it: the file changed in between.
    if (SkinJpeg::isRefusal(header.verdict)) rt::raise(rt::err::InvalidPicture, QString(), refusalText(header, shownNameOf(skinPath)));
    if (header.verdict != SkinJpeg::Verdict::Convertible) {
        rt::FileCopy(skinPath, target);
        return false;
    }
    switch (SkinJpeg::writeBaselineFile(rt::hostPathText(skinPath), rt::hostPathText(target))) {
    case SkinJpeg::Written::Yes: return true;
    case SkinJpeg::Written::PictureFailed:
        rt::raise(rt::err::InvalidPicture, QString(), refusalText({SkinJpeg::Verdict::Damaged}, shownNameOf(skinPath)));
    case SkinJpeg::Written::InputFailed: rt::raise(rt::err::DeviceIoError);
    case SkinJpeg::Written::OutputFailed: rt::raise(rt::err::PathFileAccessError);
    }
    return false;
}

bool exists(const std::string& hostPath) {
    struct stat st;
    return ::lstat(hostPath.c_str(), &st) == 0;
}

// Moves the file at `hostPath` to the first free name beside it that the game does not load, never
// over anything; the name it got. A name taken by someone else between the look and the rename is
// passed over for the next. The file system's refusals are raised as 70 or 75.
// `what` is the end of the refusal's text: what nothing changed means for the player.
QString keepAside(const QString& hostPath, const QString& what) {
    const std::string from = rt::hostText(hostPath);
    QString kept;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        kept = GamePackage::keptName(hostPath);
        if (fileio::renameNoReplace(from, rt::hostText(kept))) return kept;
        error = errno;
    }
    const qsizetype slash = hostPath.lastIndexOf(QLatin1Char('/'));
    throw StepFailed(QStringLiteral("%1 could not be kept aside as %2 in\n\n%3\n\n%4.\n\nNothing was changed: %5")
                         .arg(hostPath.mid(slash + 1), kept.mid(kept.lastIndexOf(QLatin1Char('/')) + 1),
                              hostPath.left(slash), rt::fromHostText(std::strerror(error)), what));
}

// A package of someone else's, moved to a free name beside itself for the length of the zip step.
// Should no new package be there when this goes (the library failed, or raised), the old one is put
// back under its own name; it keeps one of its two names at every moment, whenever the program stops.
class KeptAside {
public:
    // Nothing to do for an empty path, or when no file is there any more.
    explicit KeptAside(const QString& packageHostPath) : m_package(rt::hostText(packageHostPath)) {
        if (!m_package.empty() && exists(m_package))
            m_kept = rt::hostText(keepAside(
                packageHostPath, QStringLiteral("your skin was not applied, and the game's PakSkin.pk3 is as it was.")));
    }
    ~KeptAside() {
        if (!m_kept.empty() && !exists(m_package)) fileio::renameNoReplace(m_kept, m_package);
    }
    KeptAside(const KeptAside&) = delete;
    KeptAside& operator=(const KeptAside&) = delete;

private:
    std::string m_package;
    std::string m_kept;
};

QString fileNameOf(const QString& hostPath) { return hostPath.mid(hostPath.lastIndexOf(QLatin1Char('/')) + 1); }

}  // namespace

QString CheckSkin(const QString& skinPath, const QString& shownName) {
    return refusalText(SkinJpeg::inspectFile(rt::hostPathText(skinPath)), shownName);
}

QString CheckGameTexture(const QByteArray& bytes, const QString& shownName) {
    const SkinJpeg::Header header = SkinJpeg::inspect(bytes.constData(), size_t(bytes.size()));
    if (header.verdict == SkinJpeg::Verdict::Convertible)
        return QStringLiteral("%1 is a progressive or arithmetic-coded JPEG, which the original Quake III can't load.")
            .arg(shownName);
    return refusalText(header, shownName);
}

QString ForeignPackageQuestion(const QString& gameFolder) {
    const GamePackage::Package package = GamePackage::inspect(gameFolder);
    if (package.kind == GamePackage::Kind::Absent || package.kind == GamePackage::Kind::NotAFile || package.readOnly ||
        GamePackage::madeByTool(package))
        return QString();
    const QString what = package.kind == GamePackage::Kind::NotZip
                             ? QStringLiteral(
                                   "The game's Stormvault folder holds a PakSkin.pk3 that is no ZIP archive "
                                   "(cut short or damaged), so the game can't load it:")
                             : QStringLiteral(
                                   "The game's Stormvault folder holds a PakSkin.pk3 that SV Rail Vevevoz "
                                   "did not make:");
    return QStringLiteral(
               "%1\n\n%2\n\nPut your skin in its place? That file is kept beside it as %3, which the "
               "game does not load.")
        .arg(what, package.hostPath, fileNameOf(GamePackage::keptName(package.hostPath)));
}

QString Apply(const QString& skinPath, const QString& gameFolder, const LibraryReport& report, OldPackage old) {
    QString notice;
    // C:\models with its mark, weapons2 and railgun, made at once. A tree left by an application that
    // was stopped is cleared first; a C:\models of anyone else's is refused and kept. Should a step
    // below fail, the tree goes with `staging` before the error reaches the report.
    StagingFolder staging(kStagingTop, kStagingChain);
    // The package's temporary files that killed applications left in the game's folder: no other
    // application can be writing one now, since this one holds the staging folder.
    const QString packageHost = rt::hostPath(GamePackage::packagePath(gameFolder));
    const qsizetype slash = packageHost.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        fileio::removeStaleTemporaries(rt::hostText(packageHost.left(slash)), rt::hostText(packageHost.mid(slash + 1)));
    const QString staged = kStaging + QStringLiteral("\\railgun1.jpg");
    const bool converted = stageSkin(skinPath, staged);
    // The converted picture as it goes into the package, before the data pack's files join it.
    const GamePackage::Identity convertedId =
        converted ? GamePackage::identityOfFile(rt::hostPath(staged)) : GamePackage::Identity{};

    {
        CGUnzipFiles unzip;
        unzip.setZipFileName(rt::appPath() + QStringLiteral("\\SVdata.dat"));
        unzip.setExtractDir(kStaging);
        unzip.setHonorDirectories(false);
        if (unzip.Unzip(QString(), QString()) != 0) report(unzip.GetLastMessage());
    }
    {
        const KeptAside kept(old == OldPackage::KeepAside ? rt::hostPath(GamePackage::packagePath(gameFolder))
                                                          : QString());
        CGZipFiles zip;
        zip.setZipFileName(GamePackage::packagePath(gameFolder));
        zip.setUpdatingZip(false);
        zip.AddFile(kStaging + QStringLiteral("\\*.*"));
        if (zip.MakeZipFile() != 0) report(zip.GetLastMessage());
    }
    // A converted skin's picture is not the file's, so the package can't lead back to the file: the
    // registry keeps which skin made it, once the package holds that picture (and not, say, the
    // data pack's own railgun1.jpg, or an old package the library could not replace).
    if (convertedId.isValid()) {
        const GamePackage::Package written = GamePackage::inspect(gameFolder);
        const ZipDirectory::Entry* packed = written.skin();
        if (packed && GamePackage::identityOfEntry(*packed) == convertedId &&
            !GamePackage::writeRecord(shownNameOf(skinPath), GamePackage::identityOfFile(rt::hostPath(skinPath)),
                                      convertedId)) {
            const QString prefix = rt::fromHostText(dospath::prefixPath());
            QString why = GameFolder::wineRunning(prefix);
            if (why.isEmpty())
                why = QStringLiteral("The registry file %1 can't be written.").arg(prefix + QStringLiteral("/user.reg"));
            notice = QStringLiteral(
                         "%1 is in the game now. It was converted to a baseline JPEG on the way, so the list can "
                         "tell it is the one the railgun wears only from a note in the registry, and that note "
                         "can't be written now; the list shows no mark on it.\n\n%2")
                         .arg(shownNameOf(skinPath), why);
        }
    }
    {
        std::unique_ptr<rt::AutomationObject> fso = rt::CreateObject(QStringLiteral("Scripting.FileSystemObject"));
        fso->CallByName(QStringLiteral("deletefolder"), {kStagingRemoved});
    }
    return notice;
}

QString Restore(const QString& gameFolder) {
    const GamePackage::Package package = GamePackage::inspect(gameFolder);
    switch (package.kind) {
    case GamePackage::Kind::Absent: return QString();
    case GamePackage::Kind::NotAFile:
        return QStringLiteral(
                   "PakSkin.pk3 in the game's Stormvault folder is not a file, so it is left as it is:\n\n%1")
            .arg(package.hostPath);
    case GamePackage::Kind::NotZip:
        return QStringLiteral(
                   "This PakSkin.pk3 is no ZIP archive (cut short or damaged) and was not made by SV Rail "
                   "Vevevoz, so it is left where it is:\n\n%1\n\nThe game can't load it; move it out of "
                   "the Stormvault folder if you don't need it.")
            .arg(package.hostPath);
    case GamePackage::Kind::Zip: break;
    }
    if (!GamePackage::madeByTool(package))
        return QStringLiteral(
                   "This PakSkin.pk3 was not made by SV Rail Vevevoz, so it is left where it is:\n\n%1\n\n"
                   "The game loads it as it does any package. To see the game's own railgun, move it out "
                   "of the Stormvault folder.")
            .arg(package.hostPath);
    if (package.readOnly)
        return QStringLiteral(
                   "This PakSkin.pk3 is read-only, so it is left where it is:\n\n%1\n\nClear its "
                   "read-only mark, then apply the game's own railgun again.")
            .arg(package.hostPath);
    // Files added to the tool's package (the zip library keeps what a package held) would be lost with
    // it: the package goes out of the game's way under a name the game does not load.
    if (const QStringList added = GamePackage::addedFiles(package); !added.isEmpty()) {
        const QString kept =
            keepAside(package.hostPath, QStringLiteral("the railgun still wears the skin in PakSkin.pk3."));
        const QString shown = added.size() <= 3 ? added.join(QStringLiteral(", "))
                                                : added.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(", ...");
        return QStringLiteral(
                   "This PakSkin.pk3 also held files SV Rail Vevevoz did not put there (%1), so it was kept "
                   "beside as %2, which the game does not load:\n\n%3")
            .arg(shown, fileNameOf(kept), package.hostPath);
    }
    // The tool's own package holds nothing that applying its skin again would not give back.
    if (::unlink(rt::hostText(package.hostPath).c_str()) != 0 && errno != ENOENT) {
        const qsizetype slash = package.hostPath.lastIndexOf(QLatin1Char('/'));
        throw StepFailed(QStringLiteral("PakSkin.pk3 could not be taken out of the game's folder\n\n%1\n\n%2.\n\n"
                                        "Nothing was changed: the railgun still wears the skin in PakSkin.pk3.")
                             .arg(package.hostPath.left(slash), rt::fromHostText(std::strerror(errno))));
    }
    return QString();
}

}  // namespace SkinApplication
