// The skin application's steps: the skin's check, staging folders, the skin's copy or conversion,
// the data pack's files through the unzip library, the package through the zip library, and the
// staging tree's removal.
#include "skin/skinapplication.h"

#include "archive/cgunzipfiles.h"
#include "archive/cgzipfiles.h"
#include "platform/host/fileio.h"
#include "platform/system/codepage.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/program.h"
#include "platform/system/scripting.h"
#include "skin/gamepackage.h"
#include "game/jpegfile.h"
#include "skin/stagingfolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <memory>

namespace SkinApplication {

namespace {

QString shownNameOf(const QString& dosPath) {
    return dosPath.mid(qMax(dosPath.lastIndexOf(QLatin1Char('\\')), dosPath.lastIndexOf(QLatin1Char('/'))) + 1);
}

// The check's verdict as the player is told it, naming the file as the list shows it, and what to do
// about it; passed for a picture every engine loads, as it is or converted, and for one the check
// could not read.
Result<void> judged(const JpegFile::Header& header, const QString& name) {
    using V = JpegFile::Verdict;
    switch (header.verdict) {
    //: The skin check's refusal: the 3D view's note, the list entry's tool tip and the apply button's message box
    //: (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold
    //: 11 px). %1: the skin's file name as the list shows it (railgun.jpg), or "The railgun's texture in pak0.pk3"
    //: for the game's own texture, so word it so that either can stand there.
    case V::Empty:
        return failed(QCoreApplication::translate("SkinApplication", "%1 is empty; save the skin again.").arg(name));
    //: The skin check's refusal: the 3D view's note, the list entry's tool tip and the apply button's message box
    //: (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold
    //: 11 px). %1: the skin's file name as the list shows it (railgun.jpg), or "The railgun's texture in pak0.pk3"
    //: for the game's own texture, so word it so that either can stand there.
    case V::NotJpeg:
        return failed(
            QCoreApplication::translate("SkinApplication", "%1 is not a JPEG picture; save it as a JPEG.").arg(name));
    //: The skin check's refusal: the 3D view's note, the list entry's tool tip and the apply button's message box
    //: (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold
    //: 11 px). %1: the skin's file name as the list shows it (railgun.jpg), or "The railgun's texture in pak0.pk3"
    //: for the game's own texture, so word it so that either can stand there. 'Cut short': the file ends before the
    //: picture does.
    case V::Truncated:
        return failed(
            QCoreApplication::translate("SkinApplication", "%1 is cut short; save the skin again.").arg(name));
    //: The skin check's refusal: the 3D view's note, the list entry's tool tip and the apply button's message box
    //: (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold
    //: 11 px). %1: the skin's file name as the list shows it (railgun.jpg), or "The railgun's texture in pak0.pk3"
    //: for the game's own texture, so word it so that either can stand there.
    case V::Damaged:
        return failed(
            QCoreApplication::translate("SkinApplication", "%1 is damaged; save it again as a JPEG.").arg(name));
    case V::NotEightBit:
        //: The skin check's refusal: the 3D view's note, the list entry's tool tip and the apply button's message box
        //: (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans
        //: Bold 11 px). %1: the skin's file name as the list shows it (railgun.jpg), or "The railgun's texture in
        //: pak0.pk3" for the game's own texture, so word it so that either can stand there. %2: the bits per sample
        //: (12, 16).
        return failed(
            QCoreApplication::translate("SkinApplication", "%1 is a %2-bit picture; save it with 8 bits per channel.")
                .arg(name)
                .arg(header.precision));
    //: The skin check's refusal: the 3D view's note, the list entry's tool tip and the apply button's message box
    //: (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold
    //: 11 px). %1: the skin's file name as the list shows it (railgun.jpg), or "The railgun's texture in pak0.pk3"
    //: for the game's own texture, so word it so that either can stand there. Baseline JPEG: the ordinary,
    //: non-progressive kind; use your painting programs' word.
    case V::Lossless:
        return failed(
            QCoreApplication::translate("SkinApplication", "%1 is a lossless JPEG; save it as a baseline JPEG.")
                .arg(name));
    case V::Hierarchical:
        //: The skin check's refusal: the 3D view's note, the list entry's tool tip and the apply button's message box
        //: (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans
        //: Bold 11 px). %1: the skin's file name as the list shows it (railgun.jpg), or "The railgun's texture in
        //: pak0.pk3" for the game's own texture, so word it so that either can stand there.
        return failed(
            QCoreApplication::translate("SkinApplication", "%1 is a hierarchical JPEG; save it as a baseline JPEG.")
                .arg(name));
    //: The skin check's refusal: the 3D view's note, the list entry's tool tip and the apply button's message box
    //: (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold
    //: 11 px). %1: the skin's file name as the list shows it (railgun.jpg), or "The railgun's texture in pak0.pk3"
    //: for the game's own texture, so word it so that either can stand there. Colour models as your painting programs
    //: name them (French: CMJN, RVB).
    case V::Cmyk:
        return failed(
            QCoreApplication::translate("SkinApplication", "%1 is a CMYK picture; save it as RGB.").arg(name));
    //: The skin check's refusal: the 3D view's note, the list entry's tool tip and the apply button's message box
    //: (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold
    //: 11 px). %1: the skin's file name as the list shows it (railgun.jpg), or "The railgun's texture in pak0.pk3"
    //: for the game's own texture, so word it so that either can stand there.
    case V::Ycck:
        return failed(
            QCoreApplication::translate("SkinApplication", "%1 is a YCCK (CMYK) picture; save it as RGB.").arg(name));
    //: The skin check's refusal: the 3D view's note, the list entry's tool tip and the apply button's message box
    //: (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold
    //: 11 px). %1: the skin's file name as the list shows it (railgun.jpg), or "The railgun's texture in pak0.pk3"
    //: for the game's own texture, so word it so that either can stand there.
    case V::OtherColours:
        return failed(
            QCoreApplication::translate("SkinApplication", "%1 has colours the game can't read; save it as RGB.")
                .arg(name));
    case V::TooLarge:
        return failed(
            //: The skin check's refusal: the 3D view's note, the list entry's tool tip and the apply button's message
            //: box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation
            //: Sans Bold 11 px). %1: the skin's file name as the list shows it (railgun.jpg), or "The railgun's
            //: texture in pak0.pk3" for the game's own texture, so word it so that either can stand there. %2 by %3:
            //: width and height; %4: the largest side, 16384.
            QCoreApplication::translate(
                "SkinApplication",
                "%1 is %2 by %3 pixels, too large for the game; save it at %4 pixels a side or less.")
                .arg(name)
                .arg(header.width)
                .arg(header.height)
                .arg(JpegFile::kMaxSide));
    case V::Sequential:
    case V::Convertible:
    case V::Unreadable: break;
    }
    return {};
}

// The copy step for a progressive or arithmetic-coded skin: written at `target` as a baseline JPEG of
// the same DCT coefficients, which the original game reads too. The step's errors are the copy's: 57
// when the skin can't be read, 75 when the copy can't be made or written, and 481 with a player's
// text when the picture turns out damaged past its header; the copy is gone then.
void convertToBaseline(const QString& skinPath, const QString& target) {
    const fileio::Fd in(::open(rt::hostPathText(skinPath).c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.ok()) rt::raise(rt::err::DeviceIoError);
    const std::string copy = rt::hostPathText(target);
    fileio::Fd out(::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!out.ok()) rt::raise(rt::err::PathFileAccessError);
    bool copyFailed = false;
    const Result<void> converted = JpegFile::writeBaseline(in.get(), [&](const void* data, size_t size) {
        copyFailed = !fileio::writeAll(out.get(), data, size);
        return !copyFailed;
    });
    if (!out.close()) copyFailed = true;
    if (converted && !copyFailed) return;
    ::unlink(copy.c_str());
    if (copyFailed) rt::raise(rt::err::PathFileAccessError);
    if (converted.failure().systemError != 0) rt::raise(rt::err::DeviceIoError);
    rt::raise(rt::err::InvalidPicture, QString(), judged({JpegFile::Verdict::Damaged}, shownNameOf(skinPath)).why());
}

// Step 4: the skin as railgun1.jpg in the fresh staging folder. A sequential JPEG is copied byte
// for byte; a progressive or arithmetic-coded one converted. True when it was converted.
bool stageSkin(const QString& skinPath, const QString& target) {
    const JpegFile::Header header = JpegFile::inspectFile(rt::hostPathText(skinPath));
    // Refused since the check passed it: the file changed in between.
    if (const Result<void> passed = judged(header, shownNameOf(skinPath)); !passed)
        rt::raise(rt::err::InvalidPicture, QString(), passed.why());
    if (header.verdict != JpegFile::Verdict::Convertible) {
        rt::FileCopy(skinPath, target);
        return false;
    }
    convertToBaseline(skinPath, target);
    return true;
}

bool exists(const std::string& hostPath) {
    struct stat st;
    return ::lstat(hostPath.c_str(), &st) == 0;
}

QString fileNameOf(const QString& hostPath) { return hostPath.mid(hostPath.lastIndexOf(QLatin1Char('/')) + 1); }

// Moves the file at `hostPath` to the first free name beside it that the game does not load, never
// over anything; the name it got. A name taken by someone else between the look and the rename is
// passed over for the next. Fails with the file system's refusal, naming the file, the name it was to
// get and the folder; `what` is the end of that sentence: what nothing changed means for the player.
Result<QString> keepAside(const QString& hostPath, const QString& what) {
    const std::string from = rt::hostText(hostPath);
    QString kept;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        kept = GamePackage::keptName(hostPath);
        if (fileio::renameNoReplace(from, rt::hostText(kept))) return kept;
        error = errno;
    }
    const qsizetype slash = hostPath.lastIndexOf(QLatin1Char('/'));
    //: Message box of the apply button (exclamation icon, OK) when a package could not be renamed out of the game's
    //: way; the box sizes itself. %1: PakSkin.pk3; %2: the name it was to get (PakSkin.pk3.old); %3: the folder,
    //: alone between blank lines; %4: the system's reason (in the system's language); %5: what that means, one of two
    //: sentences of SkinApplication's.
    return failed(QCoreApplication::translate(
                      "SkinApplication", "%1 could not be kept aside as %2 in\n\n%3\n\n%4.\n\nNothing was changed: %5")
                      .arg(fileNameOf(hostPath), fileNameOf(kept), hostPath.left(slash),
                           rt::fromHostText(std::strerror(error)), what),
                  error);
}

// A package of someone else's, moved to a free name beside itself for the length of the zip step.
// Should no new package be there when this goes (the library failed, or raised), the old one is put
// back under its own name; it keeps one of its two names at every moment, whenever the program stops.
class KeptAside {
public:
    KeptAside() = default;
    ~KeptAside() {
        if (!m_kept.empty() && !exists(m_package)) fileio::renameNoReplace(m_kept, m_package);
    }
    KeptAside(const KeptAside&) = delete;
    KeptAside& operator=(const KeptAside&) = delete;

    // Moves the package at `packageHostPath` aside; done at once when no file is there any more.
    Result<void> keep(const QString& packageHostPath) {
        m_package = rt::hostText(packageHostPath);
        if (!exists(m_package)) return {};
        const Result<QString> kept = keepAside(
            //: Message box above: its last part (%5) when applying a skin; the box sizes itself. Continues a sentence
            //: after "Nothing was changed: ": lower case where your language does.
            packageHostPath,
            QCoreApplication::translate("SkinApplication",
                                        "your skin was not applied, and the game's PakSkin.pk3 is as it was."));
        if (!kept) return kept.failure();
        m_kept = rt::hostText(*kept);
        return {};
    }

private:
    std::string m_package;
    std::string m_kept;
};

// The package's temporary files that killed applications left in the game's folder: no other
// application can be writing one now, while this one holds the staging folder.
void removeStaleTemporaries(const QString& gameFolder) {
    const QString packageHost = rt::hostPath(GamePackage::packagePath(gameFolder));
    const qsizetype slash = packageHost.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        fileio::removeStaleTemporaries(rt::hostText(packageHost.left(slash)), rt::hostText(packageHost.mid(slash + 1)));
}

// Steps 6 to 8: the data pack's files flat into the staging folder, a library's text reported.
void extractDataPack(const LibraryReport& report) {
    CGUnzipFiles unzip;
    unzip.setZipFileName(rt::appPath() + QStringLiteral("\\SVdata.dat"));
    unzip.setExtractDir(kStaging);
    unzip.setHonorDirectories(false);
    if (unzip.Unzip(QString(), QString()) != 0) report(unzip.GetLastMessage());
}

// Steps 9 to 11: the staging folder's files packed into the game's PakSkin.pk3, a library's text
// reported; a package of someone else's kept aside first on the player's word.
Result<void> pack(const QString& gameFolder, OldPackage old, const LibraryReport& report) {
    KeptAside kept;
    if (old == OldPackage::KeepAside)
        if (const Result<void> aside = kept.keep(rt::hostPath(GamePackage::packagePath(gameFolder))); !aside) return aside;
    CGZipFiles zip;
    zip.setZipFileName(GamePackage::packagePath(gameFolder));
    zip.setUpdatingZip(false);
    zip.AddFile(kStaging + QStringLiteral("\\*.*"));
    if (zip.MakeZipFile() != 0) report(zip.GetLastMessage());
    return {};
}

// A converted skin's picture is not the file's, so the package can't lead back to the file: the
// registry keeps which skin made it, once the package holds that picture (and not, say, the data
// pack's own railgun1.jpg, or an old package the library could not replace). What the player is told
// when the record can't be written; else the empty text.
QString recordConverted(const QString& skinPath, const QString& gameFolder, const GamePackage::Identity& convertedId) {
    const GamePackage::Package written = GamePackage::inspect(gameFolder);
    const ZipDirectory::Entry* packed = written.skin();
    if (!packed || GamePackage::identityOfEntry(*packed) != convertedId) return QString();
    const Result<GamePackage::Identity> skin = GamePackage::identityOfFile(rt::hostPath(skinPath));
    const Result<void> recorded =
        GamePackage::writeRecord(shownNameOf(skinPath), skin ? *skin : GamePackage::Identity{}, convertedId);
    if (recorded) return QString();
    //: Message box (information icon, OK) after a converted skin was applied but its registry note could not be
    //: written; the box sizes itself. %1: the skin's file name; %2: why (Wine is running, or the registry file can't
    //: be written). 'Mark': the green tick in the list.
    return QCoreApplication::translate(
               "SkinApplication",
               "%1 is in the game now. It was converted to a baseline JPEG on the way, so the list can "
               "tell it is the one the railgun wears only from a note in the registry, and that note "
               "can't be written now; the list shows no mark on it.\n\n%2")
        .arg(shownNameOf(skinPath), recorded.why());
}

}  // namespace

Result<void> CheckSkin(const QString& skinPath, const QString& shownName) {
    return judged(JpegFile::inspectFile(rt::hostPathText(skinPath)), shownName);
}

Result<void> CheckGameTexture(const QByteArray& bytes, const QString& shownName) {
    const JpegFile::Header header = JpegFile::inspect(bytes.constData(), size_t(bytes.size()));
    if (header.verdict == JpegFile::Verdict::Convertible)
        return failed(
            //: Main window: tool tip of the list's first entry (after "No picture: ") when the game's own texture is
            //: a JPEG the original engine refuses; the box sizes itself. %1: "The railgun's texture in pak0.pk3". The
            //: original Quake III (not ioquake3) loads baseline JPEGs only.
            QCoreApplication::translate(
                "SkinApplication",
                "%1 is a progressive or arithmetic-coded JPEG, which the original Quake III can't load.")
                .arg(shownName));
    return judged(header, shownName);
}

QString ForeignPackageQuestion(const QString& gameFolder) {
    const GamePackage::Package package = GamePackage::inspect(gameFolder);
    if (package.kind == GamePackage::Kind::Absent || package.kind == GamePackage::Kind::NotAFile || package.readOnly ||
        GamePackage::madeByTool(package))
        return QString();
    QString what;
    if (package.kind == GamePackage::Kind::NotZip)
        //: Message box (exclamation icon, Yes and No) before a skin replaces a PakSkin.pk3 of someone else's: the
        //: question's first part; the box sizes itself. Ends with a colon: the file's path follows after a blank
        //: line.
        what = QCoreApplication::translate("SkinApplication",
                                           "The game's Stormvault folder holds a PakSkin.pk3 that is no ZIP archive "
                                           "(cut short or damaged), so the game can't load it:");
    else
        //: Message box (exclamation icon, Yes and No) before a skin replaces a PakSkin.pk3 of someone else's: the
        //: question's first part; the box sizes itself. Ends with a colon: the file's path follows after a blank
        //: line.
        what = QCoreApplication::translate("SkinApplication",
                                           "The game's Stormvault folder holds a PakSkin.pk3 that SV Rail Vevevoz "
                                           "did not make:");
    //: Message box (exclamation icon, Yes and No) before a skin replaces a PakSkin.pk3 of someone else's; the box
    //: sizes itself. %1: one of the two sentences above; %2: the package's path; %3: the name it is kept under
    //: (PakSkin.pk3.old). Yes replaces it, No changes nothing.
    return QCoreApplication::translate(
               "SkinApplication",
               "%1\n\n%2\n\nPut your skin in its place? That file is kept beside it as %3, which the "
               "game does not load.")
        .arg(what, package.hostPath, fileNameOf(GamePackage::keptName(package.hostPath)));
}

Result<QString> Apply(const QString& skinPath, const QString& gameFolder, const LibraryReport& report, OldPackage old) {
    // C:\models with its mark, weapons2 and railgun, made at once. A tree left by an application that
    // was stopped is cleared first; a C:\models of anyone else's is refused and kept. Should a step
    // below fail, the tree goes with `staging` before the failure reaches the window.
    StagingFolder staging(kStagingTop, kStagingChain);
    removeStaleTemporaries(gameFolder);
    const QString staged = kStaging + QStringLiteral("\\railgun1.jpg");
    const bool converted = stageSkin(skinPath, staged);
    // The converted picture as it goes into the package, before the data pack's files join it.
    GamePackage::Identity convertedId;
    if (converted)
        if (const Result<GamePackage::Identity> id = GamePackage::identityOfFile(rt::hostPath(staged)); id) convertedId = *id;

    extractDataPack(report);
    if (const Result<void> packed = pack(gameFolder, old, report); !packed) return packed.failure();
    const QString notice = convertedId.isValid() ? recordConverted(skinPath, gameFolder, convertedId) : QString();
    {
        std::unique_ptr<rt::AutomationObject> fso = rt::CreateObject(QStringLiteral("Scripting.FileSystemObject"));
        fso->CallByName(QStringLiteral("deletefolder"), {kStagingRemoved});
    }
    return notice;
}

Result<QString> Restore(const QString& gameFolder) {
    const GamePackage::Package package = GamePackage::inspect(gameFolder);
    switch (package.kind) {
    case GamePackage::Kind::Absent: return QString();
    case GamePackage::Kind::NotAFile:
        return failed(
            //: Message box (exclamation icon, OK) after the game's own railgun was applied, when PakSkin.pk3 is a
            //: folder or something else; the box sizes itself. %1: its path, after a blank line.
            QCoreApplication::translate(
                "SkinApplication",
                "PakSkin.pk3 in the game's Stormvault folder is not a file, so it is left as it is:\n\n%1")
                .arg(package.hostPath));
    case GamePackage::Kind::NotZip:
        //: Message box (exclamation icon, OK) after the game's own railgun was applied, when PakSkin.pk3 is no ZIP
        //: archive; the box sizes itself. %1: its path, between blank lines.
        return failed(QCoreApplication::translate(
                          "SkinApplication",
                          "This PakSkin.pk3 is no ZIP archive (cut short or damaged) and was not made by SV Rail "
                          "Vevevoz, so it is left where it is:\n\n%1\n\nThe game can't load it; move it out of "
                          "the Stormvault folder if you don't need it.")
                          .arg(package.hostPath));
    case GamePackage::Kind::Zip: break;
    }
    if (!GamePackage::madeByTool(package))
        //: Message box (exclamation icon, OK) after the game's own railgun was applied, when PakSkin.pk3 is someone
        //: else's; the box sizes itself. %1: its path, between blank lines.
        return failed(QCoreApplication::translate(
                          "SkinApplication",
                          "This PakSkin.pk3 was not made by SV Rail Vevevoz, so it is left where it is:\n\n%1\n\n"
                          "The game loads it as it does any package. To see the game's own railgun, move it out "
                          "of the Stormvault folder.")
                          .arg(package.hostPath));
    if (package.readOnly)
        //: Message box (exclamation icon, OK) after the game's own railgun was applied, when PakSkin.pk3 is
        //: read-only; the box sizes itself. %1: its path. 'The game's own railgun': the list's first entry, named as
        //: you named it there.
        return failed(
            QCoreApplication::translate("SkinApplication",
                                        "This PakSkin.pk3 is read-only, so it is left where it is:\n\n%1\n\nClear its "
                                        "read-only mark, then apply the game's own railgun again.")
                .arg(package.hostPath));
    // Files added to the tool's package (the zip library keeps what a package held) would be lost with
    // it: the package goes out of the game's way under a name the game does not load.
    if (const QStringList added = GamePackage::addedFiles(package); !added.isEmpty()) {
        const Result<QString> kept =
            //: Message box above: its last part (%5) when applying the game's own railgun; the box sizes itself.
            //: Continues a sentence after "Nothing was changed: ".
            keepAside(package.hostPath, QCoreApplication::translate(
                                            "SkinApplication", "the railgun still wears the skin in PakSkin.pk3."));
        if (!kept) return kept.failure();
        //: Between the entries of a list (the outline layer's legend, the pictures the game scales, the other files
        //: of a PakSkin.pk3): your language's list separator (Chinese, Japanese: 、).
        const QString separator = QCoreApplication::translate("SkinApplication", ", ");
        //: The message box below: ends the list of the package's other files (its %1) when there are more than
        //: three, after the third name. Chinese and Japanese end such a list with 等 / など.
        const QString more = QCoreApplication::translate("SkinApplication", ", ...");
        const QString shown = added.size() <= 3 ? added.join(separator) : added.mid(0, 3).join(separator) + more;
        //: Message box (exclamation icon, OK) after the game's own railgun was applied, when the tool's PakSkin.pk3
        //: held other files too; the box sizes itself. %1: up to three of those files' names, joined by the list
        //: separator; %2: the name it is kept under (PakSkin.pk3.old); %3: its new path.
        return QCoreApplication::translate(
                   "SkinApplication",
                   "This PakSkin.pk3 also held files SV Rail Vevevoz did not put there (%1), so it was kept "
                   "beside as %2, which the game does not load:\n\n%3")
            .arg(shown, fileNameOf(*kept), package.hostPath);
    }
    // The tool's own package holds nothing that applying its skin again would not give back.
    if (::unlink(rt::hostText(package.hostPath).c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        const qsizetype slash = package.hostPath.lastIndexOf(QLatin1Char('/'));
        //: Message box (exclamation icon, OK) after the game's own railgun was applied, when the tool's PakSkin.pk3
        //: can't be deleted; the box sizes itself. %1: the folder, alone between blank lines; %2: the system's reason
        //: (in the system's language).
        return failed(
            QCoreApplication::translate("SkinApplication",
                                        "PakSkin.pk3 could not be taken out of the game's folder\n\n%1\n\n%2.\n\n"
                                        "Nothing was changed: the railgun still wears the skin in PakSkin.pk3.")
                .arg(package.hostPath.left(slash), rt::fromHostText(std::strerror(error))),
            error);
    }
    return QString();
}

}  // namespace SkinApplication
