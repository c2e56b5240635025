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
#include <QPoint>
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

// One stage of what the engine draws for a surface: the pictures its image slots bind.
struct Stage {
    // The picture of each of the stage's frames (ShaderScript::Stage::frames: animMap's, else one), in
    // their order; null for a frame that binds no file ($whiteimage, $lightmap, a video, none).
    std::vector<PicturePtr> frames;
    // The same with the tool's package left out: the game's own picture where a frame is the skin.
    std::vector<PicturePtr> gameOwnFrames;
    // The first frame's picture (its map, or animMap's first frame); null for none.
    PicturePtr picture;
};

struct Surface {
    Md3::Surface mesh;  // as the reader gives it: every count and index checked there
    QString shader;     // the shader the model names for it (its first)
    // Its definition in the shader scripts, and the file and place that hold it; null when no script
    // defines it, and the engine draws the picture of the shader's own name.
    std::shared_ptr<const ShaderScript::Definition> definition;
    QString definedIn;
    // What the engine draws for the surface, stage by stage: the definition; with none, the stage the
    // engine makes of the picture of the shader's own name (R_FindShader for a model: that picture,
    // rgbGen lightingDiffuse, mipmapped, picmip, repeating); its default shader (defaultShader()) when
    // the definition can't be parsed, a picture it names is missing or can't be read, or no picture
    // of the name is there. Never null after a load with pictures decoded.
    std::shared_ptr<const ShaderScript::Definition> drawn;
    // Why the engine draws its default shader for the surface, in a sentence; empty when it does not.
    QString drawnDefault;
    // One for each of drawn's stages, in its order.
    std::vector<Stage> stages;
    // The picture of the first stage that draws an image file (the definition's map), or the shader's
    // own picture: what the verdict and the paint template take as the surface's picture.
    PicturePtr picture;
    // Under the names a Quake III railgun's skin surface gives (kSkinTexture with any extension, or a
    // stage's map of it): the surface would wear a skin package if nothing stood in its way.
    bool namesSkin = false;
    // It wears it: a picture it draws is the tool's package's.
    bool wearsSkin() const {
        for (const Stage& stage : stages)
            for (const PicturePtr& frame : stage.frames)
                if (frame && frame->isSkin) return true;
        return false;
    }
    // The picture the game ships for it, as the engine finds it with the tool's package left out:
    // differs from `picture` where that is the skin.
    PicturePtr gameOwnPicture;
};

// The model the engine hangs the first-person railgun on (CG_RegisterWeapon): the railgun's own hand
// model, or the shotgun's where the game has none (Quake III's and OpenArena's railguns have none).
// The view weapon is placed on its tag_weapon in the hand's frame for an idle player
// (CG_MapTorsoToWeaponFrame gives frame 0).
struct Hand {
    QString model;  // the file the engine loads; empty when neither is there
    QString from;   // where it lies
    // Where the gun hangs in the hand's own axes (forward, left, up): its tag_weapon; the hand's origin
    // with its axes when the hand or its tag is missing, as R_LerpTag leaves it then.
    Md3::Tag weapon;
    bool tagFound = false;
    QString problem;  // why there is no tag: no hand model, one that can't be read, no tag_weapon
};

inline const QString kHandPath = QStringLiteral("models/weapons2/railgun/railgun_hand.md3");
inline const QString kShotgunHandPath = QStringLiteral("models/weapons2/shotgun/shotgun_hand.md3");

// The engine's default image, as R_CreateDefaultImage makes it: 16 x 16, every byte 32 (alpha too) but
// for a white box along the edges.
inline PicturePtr defaultPicture() {
    static const PicturePtr picture = [] {
        constexpr int kSide = 16;
        auto p = std::make_shared<Picture>();
        p->asked = p->loaded = QStringLiteral("*default");
        p->from = QStringLiteral("the engine");
        p->image = QImage(kSide, kSide, QImage::Format_ARGB32);
        p->image.fill(qRgba(32, 32, 32, 32));
        for (int i = 0; i < kSide; ++i)
            for (const QPoint at : {QPoint(i, 0), QPoint(0, i), QPoint(i, kSide - 1), QPoint(kSide - 1, i)})
                p->image.setPixel(at, qRgba(255, 255, 255, 255));
        return p;
    }();
    return picture;
}

// The shader the engine makes for a model's surface whose shader no script defines (R_FindShader with
// LIGHTMAP_NONE): the picture of that name, mipmapped, picmip, repeating, lit as a model is lit (rgbGen
// lightingDiffuse), opaque, front-sided.
inline std::shared_ptr<const ShaderScript::Definition> implicitShader(const std::string& name) {
    auto d = std::make_shared<ShaderScript::Definition>();
    d->name = name;
    d->map = name;
    d->images = {name};
    ShaderScript::Stage stage;
    ShaderScript::Image& image = stage.frames.front();
    image.kind = ShaderScript::Image::Kind::File;
    image.name = name;
    stage.rgbGen = ShaderScript::RgbGen::LightingDiffuse;
    d->stages = {stage};
    d->drawnStages = 1;
    d->passes = {ShaderScript::Pass()};
    return d;
}

// The engine's default shader (CreateInternalShaders): its default image, mipmapped, drawn at
// identityLighting, opaque, front-sided.
inline std::shared_ptr<const ShaderScript::Definition> defaultShader() {
    static const std::shared_ptr<const ShaderScript::Definition> shader = [] {
        auto d = std::make_shared<ShaderScript::Definition>();
        d->name = "<default>";
        ShaderScript::Stage stage;
        ShaderScript::Image& image = stage.frames.front();
        image.kind = ShaderScript::Image::Kind::File;
        image.name = "*default";
        image.picmip = false;
        stage.rgbGen = ShaderScript::RgbGen::IdentityLighting;
        d->stages = {stage};
        d->drawnStages = 1;
        d->passes = {ShaderScript::Pass()};
        return d;
    }();
    return shader;
}

struct Model {
    std::vector<Surface> surfaces;
    Hand hand;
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
