// The game's railgun as the engine would draw it: models/weapons2/railgun/railgun.md3 found on the
// game's search path (gamefiles.h), each surface with the shader its model names, that shader's
// definition in the shader scripts, and the pictures its stages draw, each found under the names the
// engine tries and read as it reads it. Plain data between the readers of the game's files and what
// shows or paints it: the model's surfaces are the reader's own (Md3::Surface), checked once, by it.
// Qt Core and Gui (QImage), no widgets.
#pragma once
#include "game/gamefiles.h"
#include "game/md3.h"
#include "game/shaderscript.h"
#include "platform/system/result.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class LoadBudget;

namespace GameModel {

// Where the game keeps its railgun model, and the texture a Quake III railgun's main surface wears,
// which the skin package replaces (GameFiles::kSkinTexture; its picture is GameFiles::kSkinEntry).
inline const QString kModelPath = QStringLiteral("models/weapons2/railgun/railgun.md3");
inline const QString& kSkinTexture = GameFiles::kSkinTexture;

// The largest side of a picture as the 3D view draws it: more than the preview square holds at scale 2.
inline constexpr int kViewSide = 1024;

// A picture as the engine finds it for a name: the file it loads and where that lies, and its pixels,
// decoded once a load and shared by every surface and stage that draws it.
struct Picture {
    QString asked;     // the name the shader or model gave ("models/weapons2/railgun/railgun1")
    QString loaded;    // the name of the file the engine loads for it; empty when none is there
    QString from;      // where that file lies (GameFiles::Place::shown()); empty when none is there
    bool fromFolder = false;  // it lies loose in a game folder
    bool isSkin = false;  // the tool's package's picture: the player's skin is drawn here
    QImage image;      // decoded; null for the skin, when not decoded, or when it can't be read
    // The same made no larger than kViewSide a side (GameImage::reduced) where `image` is larger: what
    // the 3D view draws, made on the load's thread, so that no window scales a picture of 8192 x 8192
    // pixels itself. Null where `image` is within kViewSide.
    QImage forView;
    QString problem;   // why there is no picture (nothing found, a file the engine can't read)
};
using PicturePtr = std::shared_ptr<const Picture>;

struct Stage {
    PicturePtr picture;  // the stage's image (its map, or animMap's first frame); null for none
};

struct Surface {
    Md3::Surface mesh;  // as the reader gives it: every count and index checked there
    QString shader;     // the shader the model names for it (its first)
    // Its definition in the shader scripts, and the file and place that hold it; null when no script
    // defines it, and the engine draws the picture of the shader's own name.
    std::shared_ptr<const ShaderScript::Definition> definition;
    QString definedIn;
    std::vector<Stage> stages;  // with no definition: one stage, the shader's own picture
    // The picture the view draws today: the first stage's with one (the same for the paint template).
    PicturePtr picture;
    // Under the names a Quake III railgun's skin surface gives (kSkinTexture with any extension, or a
    // stage's map of it): the surface would wear a skin package if nothing stood in its way.
    bool namesSkin = false;
    // It wears it: a picture it draws is the tool's package's.
    bool wearsSkin() const {
        for (const Stage& stage : stages)
            if (stage.picture && stage.picture->isSkin) return true;
        return false;
    }
    // The picture the game ships for it, as the engine finds it with the tool's package left out:
    // differs from `picture` where that is the skin.
    PicturePtr gameOwnPicture;
};

struct Model {
    std::vector<Surface> surfaces;
    // Some surface wears the tool's package; some surface would.
    bool wearsSkin() const {
        for (const Surface& s : surfaces)
            if (s.wearsSkin()) return true;
        return false;
    }
    bool namesSkin() const {
        for (const Surface& s : surfaces)
            if (s.namesSkin) return true;
        return false;
    }
};

// How much of the load to do: the names alone (which file the engine loads for each picture: the
// verdict, the list's mark), or the pictures decoded as well (the 3D view, the paint template).
enum class Pictures { NamesOnly, Decoded };

// The railgun from `files` (the tool's package standing as it would be written, so that the skin's
// place on the search path is known; GameFiles::ToolPackage::AsWritten), each shader resolved through
// the shader scripts the engine lists and each picture found as the engine finds it. Counted against
// `budget`. Refused, with why in a sentence naming what is missing or damaged ("The game's paks hold
// no railgun model (models/weapons2/railgun/railgun.md3)."), when the model can't be shown; a
// surface whose picture can't be found or read is kept, with the problem in its picture.
Result<Model> load(const GameFiles::FileSystem& files, LoadBudget& budget, Pictures pictures);

}  // namespace GameModel
