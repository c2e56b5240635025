// Will it show? For the railgun as the engine would draw it (railgunmodel.h), whether a skin in the
// tool's PakSkin.pk3 is what the game shows on it, and where it isn't, what stands in the way, in the
// player's words: the file the game loads instead and where it lies. Only tells: nothing of the
// player's is moved. And the one thing no file shows: a pure server lets the game load only the paks
// it has itself. Qt Core only.
#pragma once
#include "game/gamefiles.h"
#include "game/railgunmodel.h"
#include "platform/system/result.h"

#include <QString>
#include <QStringList>

namespace GameVerdict {

enum class Kind {
    Shows,    // every surface that would wear the skin wears it
    Hidden,   // some file or shader the game loads instead stands in the way
    NotWorn,  // the game's railgun names no skin texture at all (a mod or another game's model)
    Unknown,  // the game's files could not be read
};

// Where one surface that would wear the skin takes its picture from.
struct SurfaceLoad {
    QString surface;  // the model's name for it
    QString loaded;   // the file the game loads for it; empty when none
    QString from;     // where that lies
    bool skin = false;
};

struct Judgement {
    Kind kind = Kind::Unknown;
    // What stands in the way, in the player's words, naming the file and where it lies; empty when
    // the skin shows (nothing new is said then).
    QString why;
    // Which engine's rules the judgement follows, and how the tool knew.
    QString engine;
    std::vector<SurfaceLoad> surfaces;
};

// The judgement on `model`, loaded from `files` with the tool's package standing as it would be
// written (GameFiles::ToolPackage::AsWritten).
Judgement judge(const GameFiles::FileSystem& files, const Result<GameModel::Model>& model);

// What a pure server does with the skin, once, where the player looks: it shows offline and on
// servers that aren't pure.
QString pureServers();

}  // namespace GameVerdict
