// The verdict on the tool's package: which file the game loads for each surface that would wear it.
#include "game/verdict.h"

#include "game/gamename.h"
#include "platform/system/codepage.h"

#include <QCoreApplication>

namespace GameVerdict {

namespace {

QString engineNote(const GameFiles::Install& install) {
    if (install.engineKnown)
        //: The verdict on the tool's package, in the main window: the tool tips of the entry with the green tick and of
        //: the preview square, the box after an application, and the 3D view's note; they size themselves. This line
        //: says which engine's rules were used. %1: the engine (ioquake3, Quake3e, or "Quake III Arena's own engine
        //: (1.32)", translated to follow the word for engine); %2: its program's file name (quake3.exe).
        return QCoreApplication::translate("GameVerdict",
                                           "Judged by the rules of %1, whose program %2 is in the game folder.")
            .arg(GameFiles::engineName(install.engine), install.engineProgram);
    //: The verdict on the tool's package, in the main window: the tool tips of the entry with the green tick and of the
    //: preview square, the box after an application, and the 3D view's note; they size themselves. This line says which
    //: engine's rules were used. ioquake3 is the engine's name; SV Rail Vevevoz the program's.
    return QCoreApplication::translate("GameVerdict",
                                       "Judged by ioquake3's rules: the game folder holds no engine's program SV Rail "
                                       "Vevevoz knows.");
}

// Why the surface's picture is not the skin, in the player's words.
QString standsInTheWay(const GameModel::Surface& surface) {
    const GameModel::PicturePtr& picture = surface.picture;
    const QString& skinEntry = GameFiles::kSkinEntry;
    if (surface.definition) {
        bool mapsSkin = false;
        for (const GameModel::Stage& stage : surface.stages)
            mapsSkin = mapsSkin || (stage.picture && stage.picture->asked.startsWith(GameModel::kSkinTexture, Qt::CaseInsensitive));
        if (!mapsSkin) {
            //: The verdict's tool tips and box: the %1 of "The game's shader script %1 gives the railgun's %2 another
            //: picture (%3), ..." when the script has no name; in brackets, as a name.
            QString script = QCoreApplication::translate("GameVerdict", "(unnamed)");
            if (!surface.definedIn.isEmpty()) script = surface.definedIn;
            //: The verdict's tool tips and box: the %3 of "The game's shader script %1 gives the railgun's %2 another
            //: picture (%3), ..." when the shader maps no picture; inside its brackets, after "another picture".
            QString given = QCoreApplication::translate("GameVerdict", "no picture at all");
            if (picture && !picture->asked.isEmpty()) given = picture->asked;
            //: The verdict on the tool's package, in the main window: the tool tips of the entry with the green tick
            //: and of the preview square, the box after an application, and the 3D view's note; they size themselves.
            //: %1: the shader script's file and its place ("scripts/railgun.shader in zz.pk3 in Stormvault (the game
            //: folder)"); %2: the shader's name (models/weapons2/railgun/railgun1); %3: the picture it gives, or "no
            //: picture at all".
            return QCoreApplication::translate("GameVerdict",
                                               "The game's shader script %1 gives the railgun's %2 another picture "
                                               "(%3), so the game draws that one, not the skin in PakSkin.pk3.")
                .arg(script, surface.shader, given);
        }
    }
    if (!picture || picture->loaded.isEmpty())
        //: The verdict on the tool's package, in the main window: the tool tips of the entry with the green tick and of
        //: the preview square, the box after an application, and the 3D view's note; they size themselves. %1: the
        //: shader's name (models/weapons2/railgun/railgun1).
        return QCoreApplication::translate("GameVerdict", "The game finds no picture for the railgun's %1.")
            .arg(surface.shader);
    if (GameName::samePath(rt::hostText(picture->loaded), rt::hostText(GameFiles::kSkinEntry))) {
        if (picture->fromFolder)
            //: The verdict on the tool's package, in the main window: the tool tips of the entry with the green tick
            //: and of the preview square, the box after an application, and the 3D view's note; they size themselves.
            //: %1: the folder that holds the loose file ("the folder Stormvault (the game folder)", see "the folder
            //: %1"; its first letter made a capital at a sentence's start); %2: the file's name in the game
            //: (models/weapons2/railgun/railgun1.jpg). A loose file lies in the folder itself, not in a pak.
            return GameFiles::capitalised(
                QCoreApplication::translate(
                    "GameVerdict",
                    "%1 holds a railgun texture of its own as a loose file (%2), which the game "
                    "looks at before PakSkin.pk3, so the game loads that one, not your skin.")
                    .arg(picture->from, picture->loaded));
        //: The verdict on the tool's package, in the main window: the tool tips of the entry with the green tick and of
        //: the preview square, the box after an application, and the 3D view's note; they size themselves. %1: the pak
        //: or folder that holds it ("zz-skins.pk3 in Stormvault (the game folder)", see "%1 in %2"; a folder's first
        //: letter made a capital at a sentence's start); %2: the texture's name in the game
        //: (models/weapons2/railgun/railgun1.jpg).
        return GameFiles::capitalised(
            QCoreApplication::translate("GameVerdict",
                                        "%1 holds its own railgun texture (%2) and comes before PakSkin.pk3 in the "
                                        "order the game searches its files, so the game loads that one, not your skin.")
                .arg(picture->from, picture->loaded));
    }
    //: The verdict on the tool's package, in the main window: the tool tips of the entry with the green tick and of the
    //: preview square, the box after an application, and the 3D view's note; they size themselves. %1: the picture the
    //: game finds first (models/weapons2/railgun/railgun1.tga); %2: the skin's entry
    //: (models/weapons2/railgun/railgun1.jpg); %3: the pak or folder that holds %1 ("zz-skins.pk3 in Stormvault (the
    //: game folder)").
    return QCoreApplication::translate("GameVerdict",
                                       "The game looks for %1 before %2, and %3 holds one, so the game loads that "
                                       "picture, not your skin.")
        .arg(picture->loaded, skinEntry, picture->from);
}

}  // namespace

Judgement judge(const GameFiles::FileSystem& files, const Result<GameModel::Model>& model) {
    Judgement j;
    j.engine = engineNote(files.install());
    if (!model) {
        j.kind = Kind::Unknown;
        j.why = model.failure().sentence;
        return j;
    }
    if (!model->namesSkin()) {
        j.kind = Kind::NotWorn;
        return j;
    }
    QStringList reasons;
    for (const GameModel::Surface& surface : model->surfaces) {
        if (!surface.namesSkin) continue;
        SurfaceLoad load;
        load.surface = QString::fromStdString(surface.mesh.name);
        if (surface.picture) {
            load.loaded = surface.picture->loaded;
            load.from = surface.picture->from;
        }
        load.skin = surface.wearsSkin();
        if (!load.skin) {
            const QString why = standsInTheWay(surface);
            if (!reasons.contains(why)) reasons << why;
        }
        j.surfaces.push_back(load);
    }
    j.kind = reasons.isEmpty() ? Kind::Shows : Kind::Hidden;
    j.why = reasons.join(QLatin1Char('\n'));
    return j;
}

QString pureServers() {
    //: The verdict on the tool's package, in the main window: the tool tips of the entry with the green tick and of the
    //: preview square, the box after an application, and the 3D view's note; they size themselves. A paragraph of its
    //: own, after the reasons. sv_pure 1 is a setting, kept; "pure" is the game's word for such servers: keep it as
    //: players know it.
    return QCoreApplication::translate("GameVerdict",
                                       "Your skin shows offline and on servers that aren't pure. A pure server "
                                       "(sv_pure 1, the default of the game's own server) lets the game load only the "
                                       "paks the server has itself, and it doesn't have your PakSkin.pk3.");
}

}  // namespace GameVerdict
