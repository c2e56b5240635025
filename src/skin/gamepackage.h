// The game's skin package PakSkin.pk3 as the tool finds it in the game's Stormvault folder: whether
// this tool made it, which skin its railgun wears, the record of a converted skin in the player's
// registry, keeping a package of someone else's aside. Reads the package's central directory only
// (zipdirectory.h). Needs Qt Core only.
#pragma once
#include "game/gamefiles.h"
#include "game/zipdirectory.h"
#include "platform/system/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace rt {
struct FoundFile;
}

namespace GamePackage {

// The entry the game takes the railgun's texture from.
inline const QString& kSkinEntry = GameFiles::kSkinEntry;
// Where the tool keeps what it knows of the last converted skin it applied.
inline const QString kRecordKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\svrail");

// The package's DOS path in a game folder: <game>\Stormvault\PakSkin.pk3.
QString packagePath(const QString& gameFolder);

enum class Kind {
    Absent,    // nothing of that name
    NotAFile,  // a folder, or anything else that is not a file
    NotZip,    // a file no package reader takes: cut short, damaged, or another kind of file
    Zip,
};

struct Package {
    Kind kind = Kind::Absent;
    QString hostPath;       // where it lies, named as on disk; the name it would have when Absent
    bool readOnly = false;  // the DOS read-only mark (or no owner write bit)
    std::vector<ZipDirectory::Entry> entries;
    // railgun1.jpg as the game finds it in the package; null when there is none.
    const ZipDirectory::Entry* skin() const;
};

// The package in the game folder `gameFolder` (a DOS path, as INSTALLPATH holds it), read from its
// central directory.
Package inspect(const QString& gameFolder);

// Whether this tool made `package`: a ZIP holding models/weapons2/railgun/ and the name of each file
// of the data pack (SVdata.dat in the program folder), as the skin application packs them. False
// when the data pack can't be read, so a package is never taken for the tool's own on a guess.
bool madeByTool(const Package& package);

// The names of the files in `package` that the skin application does not put there (neither
// railgun1.jpg nor a file of the data pack): what a player or another tool added to the tool's
// package. Folder entries hold nothing and are not named. Empty when the data pack can't be read.
QStringList addedFiles(const Package& package);

// A size and CRC-32 of some bytes: a skin file, or railgun1.jpg as packed.
struct Identity {
    qint64 size = -1;
    quint32 crc = 0;
    bool isValid() const { return size >= 0; }
    friend bool operator==(const Identity&, const Identity&) = default;
};
// The identity of the file at a host path; fails, naming it with the system's reason, when it can't be
// read.
Result<Identity> identityOfFile(const QString& hostPath);
// The identity of the bytes an entry holds, as its central record states them.
Identity identityOfEntry(const ZipDirectory::Entry& entry);

// The record of a converted skin: the skin's name as listed and its identity, and the identity of
// railgun1.jpg in the package it made. Written to the player's registry (kRecordKey) once the package
// holds that picture; the identity of the packed picture is written last, so a record cut short by a
// crash never matches. Fails when the registry could not be written, saying why in the player's words:
// Wine running on the prefix, or the registry file that can't be written, named.
Result<void> writeRecord(const QString& skinName, const Identity& skin, const Identity& packed);

// Which entry of the skin list the game's railgun wears.
struct Worn {
    bool gameOwn = false;  // no PakSkin.pk3 the game loads a railgun texture from: the game's own railgun
    QString skin;          // the listed skin's name; empty when no skin matches
};
// The skin that the package in `gameFolder` was made from, of the files listed from `skinsFolder`
// (a DOS path; names and sizes in the list's order): the one the converted-skin record names, when
// the record's packed picture is the package's and the file is still the one recorded; else the
// first file whose size and CRC-32 are those of the packed railgun1.jpg (only files of that size are
// read). The game's own railgun when no PakSkin.pk3 there gives the game a railgun texture (none, a
// folder, a link to nowhere, no ZIP archive the game reads, or one without railgun1.jpg). Nothing
// when the game folder is unknown (empty) or no listed skin matches.
Worn worn(const QString& gameFolder, const QString& skinsFolder, const QList<rt::FoundFile>& skins);

// The first free name to keep the file at `hostPath` under beside itself, one the game does not load:
// "<name>.old", else "<name>.2.old", "<name>.3.old", ...; free in any letter case.
QString keptName(const QString& hostPath);

}  // namespace GamePackage
