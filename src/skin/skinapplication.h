// The skin application without a window: what the main window's apply button runs between its
// hourglass and its reports, and what the benchmark times. Needs Qt Core only. The steps, in order:
// CheckSkin (refuses a picture the game can't load, before anything is staged), the game folder
// (GameFolder::fromRegistry), ForeignPackageQuestion, Apply; or, for the game's own railgun, the game
// folder and Restore.
//
// Two ways out, each for its own failures: the steps the run time's error report covers (the folders,
// the copy, the libraries, the deletion) raise the run time's errors (rt::Error), which the report
// shows as "number description"; the tool's own steps (the check, keeping a package aside, taking the
// tool's package out of the game) give a Result whose failure the window shows as it is.
#pragma once
#include "platform/system/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace SkinApplication {

// The staging tree: its top folder, the chain of folders made inside it, and the folder at the chain's
// end that the package is gathered in. The tree is removed at the end by the top folder's name as the
// file system object is given it, "C:\\Models": the same folder, since DOS names ignore letter case.
inline const QString kStagingTop = QStringLiteral("C:\\models");
inline const QStringList kStagingChain = {QStringLiteral("weapons2"), QStringLiteral("railgun")};
inline const QString kStaging = kStagingTop + QLatin1Char('\\') + kStagingChain.join(QLatin1Char('\\'));
inline const QString kStagingRemoved = QStringLiteral("C:\\Models");

// The check step: passes when every Quake III engine can load the skin at `skinPath` (a DOS path), as
// it is or once converted to baseline, and when the file can't be read at all (the copy step reports
// that as it always has); else fails with why not, in a player's words naming the file as `shownName`
// ("Nightfall.jpg is a CMYK picture; save it as RGB."). Reads the JPEG header only.
Result<void> CheckSkin(const QString& skinPath, const QString& shownName);
// The same check of a JPEG in memory, for a picture the game already has (its own railgun texture in
// a pak), which nothing converts on its way to the game: a progressive or arithmetic-coded one is
// refused too, since the original engine can't load it.
Result<void> CheckGameTexture(const QByteArray& bytes, const QString& shownName);

// Shows a library's collected text after a non-zero status; the application goes on after it.
using LibraryReport = std::function<void(const QString& text)>;

// The question to put before a skin goes into `gameFolder` when its PakSkin.pk3 is a file this tool
// did not make (it lacks the data pack's files, or is no ZIP archive at all): the file named, and the
// name it will be kept under beside the new package. Empty when there is nothing to ask: no package,
// the tool's own, or a folder or read-only file of that name, which the zip library refuses as
// it is.
QString ForeignPackageQuestion(const QString& gameFolder);

// What becomes of a PakSkin.pk3 already in the game: updated by the zip library, or (the player's
// answer to ForeignPackageQuestion) moved aside to a free name the game does not load before the new
// package is written, and put back should no new package be written.
enum class OldPackage { Update, KeepAside };

// Stages `skinPath` as railgun1.jpg with the data pack's files, packs them into the game folder's
// Stormvault\PakSkin.pk3 and removes the staging tree. The skin is copied byte for byte when it is a
// sequential (baseline) JPEG, and converted to baseline from the same DCT coefficients when it is
// progressive or arithmetic-coded. Raises the run time's errors (rt::Error) of the folder, copy,
// library and deletion steps, and 481 with a player's text when the picture can't be converted (or
// no longer passes the check); the steps after a raised error don't run, and the staging tree is
// gone before the error leaves. A C:\models left by an application that was stopped is cleared
// first; one of anyone else's is refused with 75 and kept (StagingFolder). After a converted
// skin is packed, the player's registry records which skin the package was made from
// (GamePackage::writeRecord), since its picture is no longer the file's.
// Gives what the player should be told beyond that: why the list can't mark a converted skin whose
// record could not be written (Wine running on the prefix, user.reg not writable); else the empty text.
// Fails, before anything in the game's folder changes and with the staging tree gone, when a package
// of someone else's can't be kept aside: the failure names it, the system's reason and that nothing
// was changed.
Result<QString> Apply(const QString& skinPath, const QString& gameFolder, const LibraryReport& report,
                      OldPackage old = OldPackage::Update);

// The game's own railgun back: removes the PakSkin.pk3 this tool made from the game's Stormvault
// folder. Nothing there: nothing is done. The tool's package with files added to it is kept beside
// under a name the game does not load, and what the player is told of it, naming it, is given; the
// empty text otherwise. Fails, with nothing changed, when the package is left as it is (one of
// someone else's or no ZIP at all, a folder of that name, a read-only file) or can't be removed or
// kept aside: the failure names it and why.
Result<QString> Restore(const QString& gameFolder);

}  // namespace SkinApplication
