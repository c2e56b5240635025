// The verdict on the tool's package: which file the game loads for each surface that would wear it.
#include "game/verdict.h"

#include "game/gamename.h"
#include "platform/system/codepage.h"

namespace GameVerdict {

namespace {

QString engineNote(const GameFiles::Install& install) {
    if (install.engineKnown)
        return QStringLiteral("Judged by the rules of %1, whose program %2 is in the game folder.")
            .arg(GameFiles::engineName(install.engine), install.engineProgram);
    return QStringLiteral("Judged by ioquake3's rules: the game folder holds no engine's program SV Rail Vevevoz "
                          "knows.");
}

// A place's words at the start of a sentence: "the folder ..." in capitals; a file's name as it is.
QString capitalised(QString text) {
    if (text.startsWith(QLatin1String("the "))) text[0] = QLatin1Char('T');
    return text;
}

// Why the surface's picture is not the skin, in the player's words.
QString standsInTheWay(const GameModel::Surface& surface) {
    const GameModel::PicturePtr& picture = surface.picture;
    const QString& skinEntry = GameFiles::kSkinEntry;
    if (surface.definition) {
        bool mapsSkin = false;
        for (const GameModel::Stage& stage : surface.stages)
            mapsSkin = mapsSkin || (stage.picture && stage.picture->asked.startsWith(GameModel::kSkinTexture, Qt::CaseInsensitive));
        if (!mapsSkin)
            return QStringLiteral("The game's shader script %1 gives the railgun's %2 another picture (%3), so the game "
                                  "draws that one, not the skin in PakSkin.pk3.")
                .arg(surface.definedIn.isEmpty() ? QStringLiteral("(unnamed)") : surface.definedIn, surface.shader,
                     picture && !picture->asked.isEmpty() ? picture->asked : QStringLiteral("no picture at all"));
    }
    if (!picture || picture->loaded.isEmpty())
        return QStringLiteral("The game finds no picture for the railgun's %1.").arg(surface.shader);
    if (GameName::samePath(rt::hostText(picture->loaded), rt::hostText(GameFiles::kSkinEntry))) {
        if (picture->fromFolder)
            return QStringLiteral("%1 holds a railgun texture of its own as a loose file (%2), which the game looks at "
                                  "before PakSkin.pk3, so the game loads that one, not your skin.")
                .arg(capitalised(picture->from), picture->loaded);
        return QStringLiteral("%1 holds its own railgun texture (%2) and comes before PakSkin.pk3 in the order the game "
                              "searches its files, so the game loads that one, not your skin.")
            .arg(capitalised(picture->from), picture->loaded);
    }
    return QStringLiteral("The game looks for %1 before %2, and %3 holds one, so the game loads that picture, not "
                          "your skin.")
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
    return QStringLiteral("Your skin shows offline and on servers that aren't pure. A pure server (sv_pure 1, the "
                          "default of the game's own server) lets the game load only the paks the server has itself, "
                          "and it doesn't have your PakSkin.pk3.");
}

}  // namespace GameVerdict
