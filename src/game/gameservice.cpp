// The game's files read on a thread of the service's own, one load at a time, kept while the game's
// folders hold what they held.
#include "game/gameservice.h"

#include "game/loadbudget.h"
#include "platform/host/fileio.h"
#include "platform/system/codepage.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <malloc.h>
#include <sys/stat.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>

namespace GameService {

namespace {

// What the game's folders hold: every name in the folders on the search path with its size and time.
// A load is kept while this stays the same.
std::string signatureOf(const GameFiles::Install& install) {
    std::string signature = install.gameFolder.toStdString();
    for (const std::string& root : install.roots) {
        std::vector<fileio::FolderEntry> folders;
        fileio::listFolder(root, &folders);
        for (const fileio::FolderEntry& folder : folders) {
            if (folder.kind != fileio::FolderEntry::Kind::Folder) continue;
            const std::string path = root + "/" + folder.name;
            std::vector<fileio::FolderEntry> entries;
            if (!fileio::listFolder(path, &entries)) continue;
            for (const fileio::FolderEntry& e : entries) {
                struct stat st;
                if (::stat((path + "/" + e.name).c_str(), &st) != 0) continue;
                signature += '\n' + path + '/' + e.name + ' ' + std::to_string(st.st_size) + ' ' +
                             std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) + ' ' +
                             std::to_string(st.st_ino);
            }
        }
    }
    return signature;
}

Result<OwnTexture> ownTextureOf(const GameFiles::FileSystem& files, const Result<GameModel::Model>& model,
                                LoadBudget& budget) {
    const GameFiles::FileSystem absent = files.with(GameFiles::ToolPackage::Absent);
    // The surface that would wear the skin shows the game's own picture of it; with no such surface,
    // the texture a skin replaces.
    std::string name = rt::hostText(GameFiles::kSkinEntry);
    if (model)
        for (const GameModel::Surface& s : model->surfaces)
            if (s.namesSkin && s.gameOwnPicture && !s.gameOwnPicture->loaded.isEmpty()) {
                name = rt::hostText(s.gameOwnPicture->loaded);
                break;
            }
    const GameFiles::FileSystem::File file = absent.find(name);
    if (!file) {
        if (absent.noPaks())
            //: Main window: continues "No picture: " in the tool tip of the list's entry "Game's own railgun" when the
            //: game's own texture can't be shown (lower case where your language goes on so after a colon). A tool tip
            //: broken by hand: keep the line break, each line at most 371 px (Liberation Sans 11 px).
            return failed(QCoreApplication::translate("GameService",
                                                      "the game's Stormvault and baseq3 folders hold no .pk3\nwith the "
                                                      "game's own pictures."));
        //: Main window: continues "No picture: " in the tool tip of the list's entry "Game's own railgun" when the
        //: game's own texture can't be shown. %1: the texture's name in the game
        //: (models/weapons2/railgun/railgun1.jpg). A tool tip broken by hand: keep the line break, each line at most
        //: 375 px (Liberation Sans 11 px).
        return failed(QCoreApplication::translate("GameService",
                                                  "no .pk3 in the game's Stormvault or baseq3 folder holds\nthe "
                                                  "railgun's texture (%1).")
                          .arg(rt::fromHostText(name)));
    }
    constexpr uint64_t kMaxTexture = 64u << 20;
    Result<std::string> bytes = absent.read(file, budget, kMaxTexture);
    if (!bytes)
        //: Main window: continues "No picture: " in the tool tip of the list's entry "Game's own railgun" when the
        //: game's own texture can't be read; the tool tip sizes itself. %1: the pak (pak0.pk3).
        return failed(QCoreApplication::translate("GameService", "the railgun's texture in %1 can't be read.")
                          .arg(file.place->name));
    return OwnTexture{rt::fromHostText(file.name), file.place->name, QByteArray(bytes->data(), qsizetype(bytes->size()))};
}

// A load of `install`'s files; `files` the search path an earlier load of the same folders made, whose
// directories need no reading again (null: read them).
LoadPtr loadWith(const GameFiles::Install& install, GameModel::Pictures pictures,
                 std::shared_ptr<std::atomic<bool>> cancelled, const GameFiles::FileSystem* files = nullptr) {
    auto load = std::make_shared<Load>();
    load->gameFolder = install.gameFolder;
    load->pictures = pictures;
    LoadBudget budget(LoadBudget::kMaxRead, LoadBudget::kMaxPixelBytes, std::move(cancelled));
    load->files = files ? *files : GameFiles::FileSystem::open(install, GameFiles::ToolPackage::AsWritten);
    load->model = GameModel::load(load->files, budget, pictures);
    load->verdict = GameVerdict::judge(load->files, load->model);
    load->ownTexture = ownTextureOf(load->files, load->model, budget);
    load->bytesRead = budget.read();
    load->pixelBytes = budget.pixels();
    return load;
}

// What a load read and let go (the shader scripts' text, the pictures' files, a load refused past its
// budget) is given back to the system (glibc's malloc_trim): the freed memory of this thread's arena is
// none the window's thread can reuse, and would stay resident beside what the window makes next (the
// 3D view: 1 MiB less at its peak on OpenArena's railgun; 110 MiB less after a refused load).
void trimHeap() { ::malloc_trim(0); }

struct Kept {
    LoadPtr load;
    std::string signature;
};

struct Service {
    std::mutex mutex;
    std::map<QString, Kept> kept;  // by game folder
    // The newest question of each receiver, and the flag that cancels its load.
    std::map<const QObject*, std::shared_ptr<std::atomic<bool>>> waiting;
    std::set<const QObject*> watched;  // the receivers whose going away is watched
    QThreadPool pool;
    Service() {
        // One load at a time: two windows asking for the same folder share the first one's reading.
        pool.setMaxThreadCount(1);
    }
};

Service& service() {
    static Service s;
    return s;
}

// The load kept for the folder while its folders hold what they held: with at least `pictures` (null
// when it has fewer: `lesser` is given it then, whose search path a new load can take).
LoadPtr keptFor(Service& s, const QString& gameFolder, GameModel::Pictures pictures, const std::string& signature,
                LoadPtr* lesser = nullptr) {
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = s.kept.find(gameFolder);
    if (it == s.kept.end() || it->second.signature != signature) return nullptr;
    if (int(it->second.load->pictures) < int(pictures)) {
        if (lesser) *lesser = it->second.load;
        return nullptr;
    }
    return it->second.load;
}

}  // namespace

LoadPtr loadNow(const QString& gameFolder, GameModel::Pictures pictures) {
    return loadWith(GameFiles::Install::of(gameFolder), pictures, {});
}

LoadPtr loadNow(const GameFiles::Install& install, GameModel::Pictures pictures) { return loadWith(install, pictures, {}); }

LoadPtr kept(const QString& gameFolder, GameModel::Pictures pictures) {
    return keptFor(service(), gameFolder, pictures, signatureOf(GameFiles::Install::of(gameFolder)));
}

void forget() {
    std::lock_guard<std::mutex> lock(service().mutex);
    service().kept.clear();
}

void ask(const QString& gameFolder, GameModel::Pictures pictures, QObject* receiver, std::function<void(LoadPtr)> done) {
    Service& s = service();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        auto& previous = s.waiting[receiver];
        if (previous) *previous = true;
        previous = cancelled;
    }
    // A receiver that goes away cancels what it waits for.
    bool watched;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        watched = !s.watched.insert(receiver).second;
    }
    if (!watched)
        QObject::connect(receiver, &QObject::destroyed, [receiver] {
            Service& s = service();
            std::lock_guard<std::mutex> lock(s.mutex);
            s.watched.erase(receiver);
            const auto it = s.waiting.find(receiver);
            if (it == s.waiting.end()) return;
            *it->second = true;
            s.waiting.erase(it);
        });
    QPointer<QObject> target(receiver);
    s.pool.start([gameFolder, pictures, cancelled, target, done = std::move(done), receiver] {
        Service& s = service();
        LoadPtr load;
        if (!*cancelled) {
            const std::string signature = signatureOf(GameFiles::Install::of(gameFolder));
            LoadPtr lesser;
            load = keptFor(s, gameFolder, pictures, signature, &lesser);
            if (!load) {
                load = loadWith(GameFiles::Install::of(gameFolder), pictures, cancelled, lesser ? &lesser->files : nullptr);
                trimHeap();
                if (!*cancelled) {
                    std::lock_guard<std::mutex> lock(s.mutex);
                    s.kept[gameFolder] = Kept{load, signature};
                }
            }
        }
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            const auto it = s.waiting.find(receiver);
            if (it != s.waiting.end() && it->second == cancelled) s.waiting.erase(it);
        }
        if (*cancelled || !load) return;
        // Delivered through the application, which outlives every window: the receiver may go meanwhile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, cancelled, done, load] {
                if (target && !*cancelled) done(load);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace GameService
