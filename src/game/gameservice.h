// The one service both windows ask for the game's files: the search path, the railgun, the verdict on
// the tool's package and the game's own railgun texture, read on a thread of their own (never the
// window's), once a load, bounded by a LoadBudget, and kept while the game's folders stay as they
// were. A window asks and is answered on its own thread when the load is done; a newer question of
// the same window, or its going away, cancels the load it no longer waits for. Qt Core only.
#pragma once
#include "game/gamefiles.h"
#include "game/railgunmodel.h"
#include "game/verdict.h"
#include "platform/system/result.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace GameService {

// The game's own texture of the railgun's skin surface, as the engine loads it with the tool's package
// left out: the picture "Game's own railgun" previews.
struct OwnTexture {
    QString name;      // the file the engine loads
    QString from;      // where it lies
    QByteArray bytes;  // the file's bytes
};

struct Load {
    QString gameFolder;
    GameFiles::FileSystem files;  // the tool's package standing as it would be written
    GameModel::Pictures pictures = GameModel::Pictures::NamesOnly;
    Result<GameModel::Model> model = failed(QString());
    GameVerdict::Judgement verdict;
    Result<OwnTexture> ownTexture = failed(QString());
    uint64_t bytesRead = 0;  // what the load read and decoded, counted by its budget
    uint64_t pixelBytes = 0;
};
using LoadPtr = std::shared_ptr<const Load>;

// Loads the game's files of `gameFolder` now, on the calling thread (a command, a benchmark, a test); of
// an installation given whole (a test that lays out its home path and system folders).
LoadPtr loadNow(const QString& gameFolder, GameModel::Pictures pictures);
LoadPtr loadNow(const GameFiles::Install& install, GameModel::Pictures pictures);

// Asks for the game's files of `gameFolder`, with at least `pictures`. `done` is called on
// `receiver`'s thread with the load once it is read (at once, from the event loop, when a load the
// service keeps will do), unless `receiver` is gone or asks again meanwhile.
void ask(const QString& gameFolder, GameModel::Pictures pictures, QObject* receiver, std::function<void(LoadPtr)> done);

// The load the service keeps for `gameFolder` with at least `pictures`, when it is still what the
// game's folders hold; null otherwise. Cheap: the folders' names, sizes and times are compared.
LoadPtr kept(const QString& gameFolder, GameModel::Pictures pictures);

// Forgets every kept load (after the tool wrote its package, the next question reads the folders
// anew anyway; tests start afresh).
void forget();

}  // namespace GameService
