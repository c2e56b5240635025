// The game's search path: the installation and its engine, each folder's paks, folder paks and
// loose files in the engine's order, and the lookups and listings over them.
#include "game/gamefiles.h"

#include "game/gamename.h"
#include "game/loadbudget.h"
#include "platform/host/fileio.h"
#include "platform/system/codepage.h"
#include "platform/system/dospath.h"
#include "platform/system/files.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

namespace GameFiles {

namespace {

using fileio::FolderEntry;

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string join(const std::string& folder, std::string_view name) {
    return folder.empty() || folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}

fileio::Fd openFile(const std::string& hostPath) {
    return fileio::Fd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
}

// The programs that tell an engine, looked for in the game folder in this order, by the start of their
// names without regard to case: the engine a player put beside the game's own program is the one
// they run.
struct Program {
    const char* prefix;
    Engine engine;
    bool windows;  // a Windows program (its name ends in .exe)
};
constexpr Program kPrograms[] = {
    {"quake3e", Engine::Quake3e, false},
    {"ioquake3", Engine::Ioquake3, false},
    {"ioq3", Engine::Ioquake3, false},
    {"quake3.exe", Engine::Original, true},
    {"quake3.x86", Engine::Original, false},
};

bool startsWithNoCase(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && GameName::equalNoCase(name.substr(0, prefix.size()), prefix);
}

// The folder named `name` in `parent`: exactly so named, or for a Windows engine (whose folders Wine
// finds in any case) in any case; empty when there is none.
std::string subfolder(const std::string& parent, const QString& name, bool anyCase) {
    const std::string wanted = rt::hostText(name);
    if (isFolder(join(parent, wanted))) return join(parent, wanted);
    if (!anyCase) return std::string();
    std::vector<FolderEntry> entries;
    if (!fileio::listFolder(parent, &entries)) return std::string();
    for (const FolderEntry& e : entries)
        if (e.kind == FolderEntry::Kind::Folder && GameName::equalNoCase(e.name, wanted)) return join(parent, e.name);
    return std::string();
}

// The file (or with `wantFolder` the folder) `name`, a game path with '/' or '\\' between its parts,
// in the folder `folder`, as the engine opens it (FS_BuildOSPath, then fopen): exactly, or for a
// Windows engine in any case. Empty when there is none.
std::string looseEntry(const std::string& folder, std::string_view name, bool anyCase, bool wantFolder = false) {
    std::string relative(name);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // The engine refuses a name that climbs out of its folders.
    if (relative.find("..") != std::string::npos || relative.find("::") != std::string::npos || relative.empty() ||
        relative.front() == '/')
        return std::string();
    std::string path = folder;
    if (!anyCase) {
        path = join(folder, relative);
    } else {
        size_t start = 0;
        while (start <= relative.size()) {
            const size_t slash = relative.find('/', start);
            const std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (!part.empty()) {
                std::string next = join(path, part);
                struct stat st;
                if (::lstat(next.c_str(), &st) != 0) {
                    std::vector<FolderEntry> entries;
                    next.clear();
                    if (fileio::listFolder(path, &entries))
                        for (const FolderEntry& e : entries)
                            if (GameName::equalNoCase(e.name, part)) {
                                next = join(path, e.name);
                                break;
                            }
                    if (next.empty()) return std::string();
                }
                path = next;
            }
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::string();
    return (wantFolder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) ? path : std::string();
}

// The directory of a pak opened as `fd`, or why it can't be read (errno still the open's).
Result<std::vector<ZipDirectory::Entry>> directoryOf(const fileio::Fd& fd) {
    if (fd.ok()) return ZipDirectory::read(fd.get());
    const int error = errno;
    //: Why a pak of the game can't be read, as ZipDirectory's reasons are (lower case, continuing a sentence); the tool
    //: tips and boxes that show it size themselves. %1: the system's reason, in the system's language ("Permission
    //: denied").
    return failed(QCoreApplication::translate("GameFiles", "it can't be opened (%1)")
                      .arg(QString::fromLocal8Bit(std::strerror(error))),
                  error);
}

// Why a file of the game can't be read, with no more to say. `shown`: the file and its place.
QString cantRead(const QString& shown) {
    //: Why a file or a picture of the game can't be read, inside the model's and the pictures' sentences (the main
    //: window's tool tips, the 3D view's note, the paint template's box; they size themselves). %1: the file and its
    //: place ("railgun.md3 in pak0.pk3 in baseq3 (the game folder)"), or a picture's file name.
    return QCoreApplication::translate("GameFiles", "%1 can't be read").arg(shown);
}

// A pak's place with its directory read.
std::shared_ptr<Place> pakPlace(const std::string& hostPath, const QString& root, const QString& folder,
                                const std::string& name) {
    auto place = std::make_shared<Place>();
    place->kind = Place::Kind::Pak;
    place->hostPath = hostPath;
    place->root = root;
    place->folder = folder;
    place->name = rt::fromHostText(name);
    Result<std::vector<ZipDirectory::Entry>> entries = directoryOf(openFile(hostPath));
    if (!entries) {
        place->readable = false;
        place->unreadable = entries.failure().sentence;
        return place;
    }
    place->entries = std::move(*entries);
    // The last record of a name is the one the engine finds.
    place->index.reserve(place->entries.size());
    for (size_t i = 0; i < place->entries.size(); ++i)
        if (!place->entries[i].nameCut) place->index.emplace_back(GameName::pathHash(place->entries[i].name), uint32_t(i));
    std::sort(place->index.begin(), place->index.end());
    return place;
}

// The tool's package as it would be written: the skin's entry alone, which is all of it the game's
// railgun can wear (the data pack's files hold no picture or script of the railgun's).
std::shared_ptr<Place> madeUpToolPackage(const std::string& folderHostPath, const QString& root, const QString& folder) {
    auto place = std::make_shared<Place>();
    place->kind = Place::Kind::Pak;
    place->hostPath = join(folderHostPath, rt::hostText(kToolPackage));
    place->root = root;
    place->folder = folder;
    place->name = kToolPackage;
    place->toolPackage = true;
    place->madeUp = true;
    ZipDirectory::Entry skin;
    skin.name = rt::hostText(kSkinEntry);
    place->entries.push_back(skin);
    place->index.emplace_back(GameName::pathHash(skin.name), 0);
    return place;
}

}  // namespace

QString engineName(Engine engine) {
    switch (engine) {
    case Engine::Ioquake3: return QStringLiteral("ioquake3");
    case Engine::Quake3e: return QStringLiteral("Quake3e");
    //: The engine's name in GameVerdict's "Judged by the rules of %1, whose program %2 is in the game folder.", a line
    //: of the tool tips of the marked entry and the preview square and of the box after an application; they size
    //: themselves. The other engines are ioquake3 and Quake3e, not translated: word this to stand where they stand in
    //: that sentence (after the word for "engine" where the translation has one).
    case Engine::Original: return QCoreApplication::translate("GameFiles", "Quake III Arena's own engine (1.32)");
    }
    return QString();
}

const ZipDirectory::Entry* Place::entry(std::string_view name, uint64_t hash) const {
    // The last record of the name is the one the engine finds: the highest index among the equal hashes.
    auto it = std::upper_bound(index.begin(), index.end(), std::make_pair(hash, UINT32_MAX));
    while (it != index.begin()) {
        --it;
        if (it->first != hash) break;
        const ZipDirectory::Entry& e = entries[it->second];
        if (GameName::samePath(e.name, name)) return &e;
    }
    return nullptr;
}

namespace {

// A place's words, at the start of Place::shown() for a folder pak and a loose folder.
//: A place of the game's files inside the verdict's and the readers' sentences (the tool tips of the marked entry and
//: the preview square, the box after an application, the 3D view's note; they size themselves): a folder pak, a folder
//: named *.pk3dir that the game reads as a pak. %1: its name (zz-skins.pk3dir); %2: the folder it lies in, with its
//: root in brackets: "Stormvault (the game folder)". The sentences put a place after their word for "in" (Russian,
//: Ukrainian, Polish: the prepositional case; German: the dative) or as their subject; at a sentence's start its first
//: letter is made a capital.
const char* const kFolderPak = QT_TRANSLATE_NOOP("GameFiles", "the folder pak %1 in %2");
//: A place of the game's files inside the verdict's and the readers' sentences (the tool tips of the marked entry and
//: the preview square, the box after an application, the 3D view's note; they size themselves): a folder of loose
//: files. %1: the folder with its root in brackets: "Stormvault (the game folder)". The sentences put a place after
//: their word for "in" (Russian, Ukrainian, Polish: the prepositional case; German: the dative) or as their subject; at
//: a sentence's start its first letter is made a capital.
const char* const kFolder = QT_TRANSLATE_NOOP("GameFiles", "the folder %1");

}  // namespace

QString Place::shown() const {
    const QString where = QStringLiteral("%1 (%2)").arg(folder, root);
    switch (kind) {
    //: A pak of the game and where it lies, inside the verdict's and the readers' sentences (tool tips and boxes that
    //: size themselves): "zz-skins.pk3 in Stormvault (the game folder)"; also a file and its place: "railgun1.tga in
    //: pak0.pk3 in baseq3 (the game folder)". %1: the file's or pak's name; %2: where it lies.
    case Kind::Pak: return QCoreApplication::translate("GameFiles", "%1 in %2").arg(name, where);
    case Kind::FolderPak: return QCoreApplication::translate("GameFiles", kFolderPak).arg(name, where);
    case Kind::Folder: return QCoreApplication::translate("GameFiles", kFolder).arg(where);
    }
    return QString();
}

QString capitalised(const QString& sentence) {
    for (const char* words : {kFolderPak, kFolder}) {
        const QString start = QCoreApplication::translate("GameFiles", words).section(QLatin1Char('%'), 0, 0);
        if (!start.isEmpty() && sentence.startsWith(start)) return sentence.at(0).toUpper() + sentence.mid(1);
    }
    return sentence;
}

Install Install::of(const QString& gameFolder) {
    return of(gameFolder, rt::fromHostText(dospath::homePath()), QStringLiteral("/"));
}

Install Install::of(const QString& gameFolder, const QString& home, const QString& systemRoot) {
    Install install;
    install.gameFolder = gameFolder;
    install.gameHostPath = rt::hostPathText(gameFolder);
    if (install.gameHostPath.empty()) return install;
    std::vector<FolderEntry> entries;
    fileio::listFolder(install.gameHostPath, &entries);
    for (const Program& program : kPrograms) {
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const FolderEntry& e) {
            return e.kind == FolderEntry::Kind::File && startsWithNoCase(e.name, program.prefix);
        });
        if (found == entries.end()) continue;
        install.engine = program.engine;
        install.engineKnown = true;
        install.engineProgram = rt::fromHostText(found->name);
        install.windowsEngine = program.windows || GameName::endsWith(found->name, ".exe");
        break;
    }
    //: The root of the game's folders in brackets after one of them: "baseq3 (the game folder)", inside the verdict's
    //: and the readers' sentences (tool tips and boxes that size themselves). A name: no article where your language
    //: can do without.
    const QString gameFolderName = QCoreApplication::translate("GameFiles", "the game folder");
    const std::string homePath = rt::hostText(home) + "/.q3a";
    const std::string game = install.gameHostPath;
    const bool gameIsHome = GameName::equalNoCase(std::string_view(game).substr(game.rfind('/') + 1), ".q3a");
    if (install.windowsEngine) {
        // On Windows the home path is the installation (Sys_DefaultHomePath gives none).
        install.roots = {game};
        install.rootNames = {gameFolderName};
    } else if (gameIsHome) {
        // A native engine's home path chosen as the game folder: the installation it reads with it.
        install.roots = {game};
        install.rootNames = {gameFolderName};
        const std::string root = rt::hostText(systemRoot);
        for (const char* place : {"usr/share/games/quake3", "usr/local/games/quake3", "opt/quake3", "usr/lib/quake3/base"}) {
            const std::string candidate = join(root, place);
            if (isFolder(join(candidate, "baseq3"))) {
                install.roots.push_back(candidate);
                install.rootNames.push_back(rt::fromHostText(candidate));
                break;
            }
        }
    } else {
        if (isFolder(homePath) && homePath != game) {
            install.roots.push_back(homePath);
            install.rootNames.push_back(QStringLiteral("~/.q3a"));
        }
        install.roots.push_back(game);
        install.rootNames.push_back(gameFolderName);
    }
    return install;
}

FileSystem FileSystem::open(const Install& install, ToolPackage tool) {
    FileSystem fs;
    fs.m_install = install;
    fs.m_tool = ToolPackage::AsItIs;
    for (const QString& gameDir : {kModFolder, kBaseFolder})
        for (size_t r = 0; r < install.roots.size(); ++r) fs.addGameDirectory(r, gameDir);
    return fs.with(tool);
}

// FS_AddGameDirectory: one folder of one root, searched after those added before it.
void FileSystem::addGameDirectory(size_t root, const QString& gameDir) {
    const bool anyCase = m_install.windowsEngine;
    const bool looseFirst = m_install.engine != Engine::Original;
    const std::string folder = subfolder(m_install.roots[root], gameDir, anyCase);
    // The tool makes its package in the game folder's Stormvault even when the engine would not find it
    // there; it has no slot on the path then.
    if (folder.empty()) return;
    const bool toolFolder = gameDir == kModFolder && m_install.roots[root] == m_install.gameHostPath;
    const QString rootName = m_install.rootNames[root];
    const QString shownFolder = rt::fromHostText(folder.substr(folder.rfind('/') + 1));
    auto looseFolder = [&] {
        auto place = std::make_shared<Place>();
        place->kind = Place::Kind::Folder;
        place->hostPath = folder;
        place->root = rootName;
        place->folder = shownFolder;
        place->name = shownFolder;
        m_places.push_back(std::move(place));
    };
    if (looseFirst) looseFolder();
    bool toolThere = false;
    for (const Candidate& c : paksOf(folder, toolFolder, &toolThere)) {
        const std::string path = join(folder, c.name);
        if (c.tool) {
            m_toolSlot = m_places.size();
            m_toolAsWritten = madeUpToolPackage(folder, rootName, shownFolder);
            if (toolThere) {
                auto real = pakPlace(path, rootName, shownFolder, c.name);
                real->toolPackage = true;
                m_toolAsItIs = real;
                m_places.push_back(std::move(real));
            } else {
                m_places.push_back(nullptr);  // the slot, empty as it is
            }
        } else if (c.kind == Place::Kind::Pak) {
            m_places.push_back(pakPlace(path, rootName, shownFolder, c.name));
        } else {
            auto place = std::make_shared<Place>();
            place->kind = Place::Kind::FolderPak;
            place->hostPath = path;
            place->root = rootName;
            place->folder = shownFolder;
            place->name = rt::fromHostText(c.name);
            m_places.push_back(std::move(place));
        }
    }
    if (!looseFirst) looseFolder();
}

// A folder's paks (*.pk3 in any case) and, for ioquake3 and Quake3e, folder paks (*.pk3dir), in the
// order the engine searches them: the one whose name sorts last first. In the game folder's Stormvault
// the tool's package has its place among them also when it is not written yet (`toolThere` says).
std::vector<FileSystem::Candidate> FileSystem::paksOf(const std::string& folder, bool toolFolder, bool* toolThere) const {
    const bool folderPaks = m_install.engine != Engine::Original;
    std::vector<fileio::FolderEntry> entries;
    fileio::listFolder(folder, &entries);
    std::vector<Candidate> candidates;
    *toolThere = false;
    // The tool writes its package through the DOS path rules, which take a file of that name in any
    // case for it; of two such files the first the system lists is it.
    auto isTool = [&](const std::string& name) {
        return toolFolder && !*toolThere && GameName::equalNoCase(name, rt::hostText(kToolPackage));
    };
    for (const fileio::FolderEntry& e : entries) {
        if (e.kind == fileio::FolderEntry::Kind::File && GameName::endsWith(e.name, ".pk3")) {
            const bool tool = isTool(e.name);
            *toolThere = *toolThere || tool;
            candidates.push_back({e.name, Place::Kind::Pak, tool});
        } else if (folderPaks && e.kind == fileio::FolderEntry::Kind::Folder && GameName::endsWith(e.name, ".pk3dir")) {
            candidates.push_back({e.name, Place::Kind::FolderPak, false});
        }
    }
    if (toolFolder && !*toolThere) candidates.push_back({rt::hostText(kToolPackage), Place::Kind::Pak, true});
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return GameName::sortsBefore(b.name, a.name); });
    return candidates;
}

FileSystem FileSystem::with(ToolPackage tool) const {
    FileSystem fs = *this;
    fs.m_tool = tool;
    if (m_toolSlot < fs.m_places.size()) {
        switch (tool) {
        case ToolPackage::AsItIs: fs.m_places[m_toolSlot] = m_toolAsItIs; break;
        case ToolPackage::AsWritten: fs.m_places[m_toolSlot] = m_toolAsWritten; break;
        case ToolPackage::Absent: fs.m_places[m_toolSlot] = nullptr; break;
        }
    }
    return fs;
}

bool FileSystem::noPaks() const {
    return std::none_of(m_places.begin(), m_places.end(), [](const auto& p) {
        return p && !p->toolPackage && p->kind != Place::Kind::Folder;
    });
}

bool FileSystem::noneReadable() const {
    return std::none_of(m_places.begin(), m_places.end(), [](const auto& p) {
        return p && !p->toolPackage && p->kind != Place::Kind::Folder && p->readable;
    });
}

bool FileSystem::File::isSkin() const {
    return place && place->toolPackage && entry && GameName::samePath(entry->name, rt::hostText(kSkinEntry));
}

FileSystem::File FileSystem::find(std::string_view name) const {
    if (name.empty()) return {};
    const uint64_t hash = GameName::pathHash(name);
    for (const auto& place : m_places) {
        if (!place) continue;
        if (place->kind == Place::Kind::Pak) {
            if (!place->readable) continue;
            if (const ZipDirectory::Entry* entry = place->entry(name, hash))
                return {place.get(), entry, std::string(), entry->name};
            continue;
        }
        const std::string path = looseEntry(place->hostPath, name, m_install.windowsEngine);
        if (!path.empty()) return {place.get(), nullptr, path, std::string(name)};
    }
    return {};
}

Result<std::string> FileSystem::read(const File& file, LoadBudget& budget, uint64_t maxSize) const {
    //: A file of the game and its place, inside the readers' sentences: "railgun.md3 in pak0.pk3 in baseq3 (the game
    //: folder)". %1: the file's name; %2: its place (a pak's "%1 in %2", or "the folder %1").
    const QString shown = QCoreApplication::translate("GameFiles", "%1 in %2")
                              .arg(rt::fromHostText(file.name), file.place ? file.place->shown() : QString());
    //: Why a file of the game can't be read, a reason inside the model's and the pictures' sentences (lower case, after
    //: a colon), shown in the main window's tool tips, the 3D view's note and the paint template's box; they size
    //: themselves. %1: the file's name in the game (models/weapons2/railgun/railgun.md3).
    if (!file)
        return failed(QCoreApplication::translate("GameFiles", "%1 is not there").arg(rt::fromHostText(file.name)));
    //: Why the tool's package as it would be written can't be read: a reason inside other sentences (tool tips and
    //: boxes that size themselves). %1: the file and its place.
    if (file.place->madeUp) return failed(QCoreApplication::translate("GameFiles", "%1 is not written yet").arg(shown));
    if (budget.cancelled()) return budget.overrunFailure();
    //: Why a file of the game can't be read, inside the model's and the pictures' sentences (tool tips and boxes that
    //: size themselves). %1: the file and its place. SV Rail Vevevoz is the program's name.
    const QString tooLarge =
        QCoreApplication::translate("GameFiles", "%1 can't be read: it is larger than SV Rail Vevevoz reads")
            .arg(shown);
    std::string bytes;
    // What a file will take is counted before it is read, so files read at once never hold more than
    // the load's bound together.
    if (file.entry) {
        if (file.entry->size > maxSize) return failed(tooLarge);
        if (!budget.takeRead(file.entry->size)) return budget.overrunFailure();
        const fileio::Fd fd = openFile(file.place->hostPath);
        if (!fd.ok()) {
            const int error = errno;
            //: Why a file of the game can't be read, inside the model's and the pictures' sentences (tool tips and
            //: boxes that size themselves). %1: the file and its place ("railgun.md3 in pak0.pk3 in baseq3 (the game
            //: folder)").
            return failed(
                QCoreApplication::translate("GameFiles", "%1 can't be read: the pak can't be opened").arg(shown),
                error);
        }
        Result<std::string> extracted = ZipDirectory::extract(fd.get(), *file.entry, maxSize);
        if (!extracted)
            //: Why a file of the game can't be read, inside the model's and the pictures' sentences (tool tips and
            //: boxes that size themselves). %1: the file and its place; %2: why, a reason of the pak's in lower case
            //: ("its bytes are damaged").
            return failed(QCoreApplication::translate("GameFiles", "%1 can't be read: %2")
                              .arg(shown, extracted.failure().sentence));
        bytes = std::move(*extracted);
    } else {
        const fileio::Fd fd = openFile(file.hostPath);
        struct stat st;
        if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            const int error = errno;
            return failed(cantRead(shown), error);
        }
        if (uint64_t(st.st_size) > maxSize) return failed(tooLarge);
        if (!budget.takeRead(uint64_t(st.st_size))) return budget.overrunFailure();
        // A file that grows while it is read is cut at the size counted.
        if (!fileio::readToEnd(fd.get(), bytes, size_t(st.st_size)) && bytes.size() < size_t(st.st_size)) {
            const int error = errno;
            return failed(cantRead(shown), error);
        }
    }
    return bytes;
}

std::vector<std::string> FileSystem::list(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> names;
    std::set<std::string> seen;  // the names found, as the engine compares them
    auto add = [&](const std::string& name) {
        if (seen.insert(GameName::lowered(name)).second) names.push_back(name);
    };
    for (const auto& place : m_places) {
        if (!place) continue;
        if (place->kind == Place::Kind::Pak) {
            if (!place->readable) continue;
            for (const ZipDirectory::Entry& e : place->entries) {
                if (e.nameCut || e.name.size() <= folder.size() ||
                    !GameName::samePath(std::string_view(e.name).substr(0, folder.size()), folder))
                    continue;
                // The folder's files and those of the folders just below it, as the engine lists a pak's.
                const std::string_view rest = std::string_view(e.name).substr(folder.size());
                const size_t slash = rest.find('/');
                if ((slash != std::string_view::npos && rest.find('/', slash + 1) != std::string_view::npos) ||
                    !GameName::endsWith(rest, extension))
                    continue;
                add(e.name);
            }
            continue;
        }
        // A folder's: the folder alone, as the system lists it.
        std::string sub(folder);
        while (!sub.empty() && sub.back() == '/') sub.pop_back();
        const std::string path = sub.empty() ? place->hostPath : looseEntry(place->hostPath, sub, m_install.windowsEngine, true);
        if (path.empty()) continue;
        std::vector<FolderEntry> entries;
        if (!fileio::listFolder(path, &entries)) continue;
        for (const FolderEntry& e : entries)
            if (e.kind == FolderEntry::Kind::File && GameName::endsWith(e.name, extension))
                add(std::string(folder) + e.name);
    }
    return names;
}

}  // namespace GameFiles
