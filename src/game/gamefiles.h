// The game's files as its engine searches them: one file system of the game for every reader (the
// model, the shader scripts, the pictures, the list's mark, the game's own railgun), which never knows
// where its bytes lay. The one place that knows the search order (qcommon/files.c of each engine:
// FS_Startup, FS_AddGameDirectory, FS_FOpenFileRead):
//  - the mod folder Stormvault over the base folder baseq3; for a native engine its home path
//    (~/.q3a) over its installation, each folder of the home path before the same folder of the
//    installation;
//  - in each folder its paks (*.pk3 in any case), the one whose name sorts last (GameName::sortsBefore)
//    searched first; ioquake3 and Quake3e also read folder paks (*.pk3dir), sorted among the paks by
//    name; and the folder's loose files, which ioquake3 and Quake3e search before the folder's paks
//    and the original engine (1.32, quake3.exe) after them;
//  - a name is found in a pak as the engine compares names (GameName::samePath), in a folder as the
//    system finds a file by name (exactly on Linux; without regard to case in a Windows engine's
//    folder under Wine).
// The tool's own PakSkin.pk3 is one of these paks, in its place; it can also stand as the tool would
// write it (holding the skin the player is looking at), or be left out (the railgun as the game ships
// it). Qt Core for the player's words; each pak's directory is read once, when the file system is made.
#pragma once
#include "game/zipdirectory.h"
#include "platform/system/result.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class LoadBudget;

namespace GameFiles {

// The folders of a game folder, searched first first.
inline const QString kModFolder = QStringLiteral("Stormvault");
inline const QString kBaseFolder = QStringLiteral("baseq3");
// The tool's own package in the mod folder; the texture a Quake III railgun's main surface wears,
// which the package replaces; and the picture in the package that the skin is.
inline const QString kToolPackage = QStringLiteral("PakSkin.pk3");
inline const QString kSkinTexture = QStringLiteral("models/weapons2/railgun/railgun1");
inline const QString kSkinEntry = kSkinTexture + QStringLiteral(".jpg");

// The engines whose rules differ.
enum class Engine {
    Ioquake3,  // ioquake3 (Debian's, Flatpak's, ...): the rules where the engine can't be told
    Quake3e,
    Original,  // id's own 1.32 engine: quake3.exe under Wine, quake3.x86 on Linux
};
// The engine's name as the player knows it.
QString engineName(Engine engine);

// Where the game lies and which engine runs it.
struct Install {
    QString gameFolder;        // the DOS path INSTALLPATH holds
    std::string gameHostPath;  // the same on the host
    Engine engine = Engine::Ioquake3;
    bool engineKnown = false;  // false: no engine's program in the game folder, ioquake3's rules assumed
    QString engineProgram;     // the program the engine was told by ("quake3.exe")
    bool windowsEngine = false;  // a Windows program, run under Wine: loose files found in any case
    // The paths the engine searches, first first (the home path, then the installation), host paths.
    std::vector<std::string> roots;
    std::vector<QString> rootNames;  // each as the player reads it ("the game folder", "~/.q3a")

    // The installation of the game folder `gameFolder`: its engine known by the program in it
    // (ioquake3's, Quake3e's or quake3.exe, in that order when several are there), ioquake3's rules
    // where none is; a native engine's home path over the installation when it exists; a home path
    // chosen as the game folder over the installation a native engine reads with it (the first of
    // the system's game folders that holds a baseq3 folder). `home` is $HOME; `systemRoot` is where
    // the system's folders are looked for ("/" but in tests).
    static Install of(const QString& gameFolder, const QString& home, const QString& systemRoot = QStringLiteral("/"));
    // The same from the environment.
    static Install of(const QString& gameFolder);
};

// One place on the search path.
struct Place {
    enum class Kind { Pak, FolderPak, Folder };
    Kind kind = Kind::Pak;
    std::string hostPath;  // the pak's file, or the folder
    QString root;          // the path's name as the player reads it ("the game folder", "~/.q3a")
    QString folder;        // "Stormvault" or "baseq3", as named on disk
    QString name;          // the pak's file name, or the folder's name
    bool toolPackage = false;
    bool madeUp = false;  // the tool's package as it would be written: its skin has no bytes here
    // A pak's: readable or not (the engine passes over a pak it can't open), and why not.
    bool readable = true;
    QString unreadable;
    std::vector<ZipDirectory::Entry> entries;
    // The entries by the hash of their names as the engine compares them (GameName::pathHash), the later
    // record of a name after the earlier, sorted: a name is looked up by the hash, then compared.
    std::vector<std::pair<uint64_t, uint32_t>> index;
    const ZipDirectory::Entry* entry(std::string_view name, uint64_t hash) const;

    // The place as the player reads it, in the player's language: "zz-skins.pk3 in Stormvault (the game folder)".
    QString shown() const;
};

// `sentence` with its first letter made a capital where it begins with a place's own words ("the folder
// Stormvault ..." of Place::shown(), in the player's language); one that begins with a pak's name is left
// as it is.
QString capitalised(const QString& sentence);

// What the tool's own package is in a file system.
enum class ToolPackage {
    AsItIs,     // the file in the mod folder as it is, if any
    AsWritten,  // as the tool would write it now: holding the skin as kSkinEntry (made up in its place
                // when there is none yet)
    Absent,     // left out: the railgun as the game ships it
};

class FileSystem {
public:
    FileSystem() = default;
    // The search path of `install`, every pak's directory read. A folder that is missing or can't be
    // read holds nothing; a pak that can't be read is kept (unreadable) and passed over.
    static FileSystem open(const Install& install, ToolPackage tool = ToolPackage::AsItIs);
    // The same search path with the tool's package taken as `tool`, the directories already read.
    FileSystem with(ToolPackage tool) const;

    const Install& install() const { return m_install; }
    // The places in search order.
    const std::vector<std::shared_ptr<const Place>>& places() const { return m_places; }
    bool noPaks() const;          // no place is a pak or a folder pak
    bool noneReadable() const;    // no pak or folder pak the game can read

    // A file found: where, and in a pak its entry. The made-up entry of a package AsWritten has no
    // bytes here: the caller has them (the skin).
    struct File {
        const Place* place = nullptr;
        const ZipDirectory::Entry* entry = nullptr;  // a pak's
        std::string hostPath;                        // a folder's or a folder pak's file
        std::string name;                            // the name as the place holds it
        explicit operator bool() const { return place != nullptr; }
        bool isSkin() const;  // the tool's package's kSkinEntry: where the skin shows
    };
    // FS_FOpenFileRead: the first place on the path that holds `name`.
    File find(std::string_view name) const;
    // The bytes of a found file, counted against `budget` and at most `maxSize`; refused, with why in
    // a sentence naming the file and its place.
    Result<std::string> read(const File& file, LoadBudget& budget, uint64_t maxSize) const;
    // FS_ListFiles: the names of the files in `folder` (its path ending in '/', as "scripts/") whose
    // names end in `extension` (".shader"), each once as the highest place that holds it spells it,
    // in the order the engine lists them: the search order of the places, in a pak its directory's
    // order over the folder and the folders just below it, in a folder the system's order of the
    // folder alone.
    std::vector<std::string> list(std::string_view folder, std::string_view extension) const;

private:
    struct Candidate {
        std::string name;
        Place::Kind kind;
        bool tool;  // the tool's package
    };
    void addGameDirectory(size_t root, const QString& gameDir);
    std::vector<Candidate> paksOf(const std::string& folder, bool toolFolder, bool* toolThere) const;

    Install m_install;
    std::vector<std::shared_ptr<const Place>> m_places;  // shared between the with() variants
    std::shared_ptr<const Place> m_toolAsItIs;           // the real package, when there is one
    std::shared_ptr<const Place> m_toolAsWritten;        // the one made up to hold the skin
    size_t m_toolSlot = SIZE_MAX;                        // where the package stands on the path
    ToolPackage m_tool = ToolPackage::AsItIs;
};

}  // namespace GameFiles
