// The game's railgun assembled from its search path: the model, each surface's shader through the
// shader scripts, each picture found under the names the engine tries, read once and shared.
#include "game/railgunmodel.h"

#include "game/gameimage.h"
#include "game/gamename.h"
#include "game/loadbudget.h"
#include "game/parallel.h"
#include "platform/system/codepage.h"

#include <QByteArray>
#include <QCoreApplication>

#include <map>

namespace GameModel {

namespace {

// The largest single files read: the game's own are a fraction of these, and the load's budget
// bounds them all together.
constexpr uint64_t kMaxModel = 16u << 20;
constexpr uint64_t kMaxScript = 8u << 20;
constexpr uint64_t kMaxPicture = 64u << 20;

bool isSkinTexture(const QString& name) {
    const std::string bytes = rt::hostText(name);
    return GameName::samePath(GameName::withoutExtension(bytes), rt::hostText(kSkinTexture));
}

class Loader {
public:
    Loader(const GameFiles::FileSystem& files, LoadBudget& budget, Pictures pictures)
        : m_files(files), m_absent(files.with(GameFiles::ToolPackage::Absent)), m_budget(budget), m_pictures(pictures) {}

    Result<Model> run();

private:
    Result<Md3::Model> readModel();
    ShaderScript::Library readScripts();
    Surface assemble(Md3::Surface mesh, const ShaderScript::Library& library);
    Hand readHand();
    // The picture the engine draws for `name` on `files`, each file read once a load.
    PicturePtr picture(const QString& name, GameImage::Lookup lookup, const GameFiles::FileSystem& files);

    const GameFiles::FileSystem& m_files;
    const GameFiles::FileSystem m_absent;
    LoadBudget& m_budget;
    Pictures m_pictures;
    QString m_modelPlace;
    // Pictures by the file loaded (its place and name), and the lookups by the name asked.
    std::map<std::pair<const void*, std::string>, PicturePtr> m_decoded;
    std::map<std::tuple<const void*, int, std::string>, PicturePtr> m_found;
};

Result<Md3::Model> Loader::readModel() {
    const GameFiles::FileSystem::File file = m_files.find(rt::hostText(kModelPath));
    //: Main window: why the game's railgun model can't be shown, in the tip at the pointer and the tool tip of the
    //: preview square, and the last part of the paint template's box; they size themselves. %1: the model's path in
    //: the paks, models/weapons2/railgun/railgun.md3.
    if (!file)
        return failed(QCoreApplication::translate("GameModel", "The game's paks hold no railgun model (%1).").arg(kModelPath));
    m_modelPlace = file.place->shown();
    Result<std::string> bytes = m_files.read(file, m_budget, kMaxModel);
    if (!bytes) {
        if (m_budget.overrun()) return m_budget.overrunFailure();
        //: Main window: in the preview's tool tip and the tip at the pointer when the railgun can't be shown, in the
        //: tool tips of the list's entries, and in the paint template's box; they size themselves. %1: the model's name
        //: in the game (models/weapons2/railgun/railgun.md3); %2: why (a reason that begins in lower case).
        return failed(QCoreApplication::translate("GameModel", "The railgun model (%1) can't be read: %2")
                          .arg(kModelPath, bytes.failure().sentence));
    }
    Result<Md3::Model> md3 = Md3::read(bytes->data(), bytes->size());
    if (!md3)
        //: Main window: why the game's railgun model can't be shown, in the tip at the pointer and the tool tip of the
        //: preview square, and the last part of the paint template's box; they size themselves. %1: the model's path
        //: in the pak; %2: the pak and its place; %3: what is wrong with the model (a whole sentence in lower case).
        return failed(QCoreApplication::translate("GameModel", "The railgun model (%1) in %2 can't be shown: %3")
                          .arg(kModelPath, m_modelPlace, md3.failure().sentence));
    if (md3->surfaces.empty())
        //: Main window: why the game's railgun model can't be shown, in the tip at the pointer and the tool tip of the
        //: preview square, and the last part of the paint template's box; they size themselves. %1: the model's path
        //: in the pak; %2: the pak and its place. Surfaces: the model's parts (MD3 surfaces).
        return failed(QCoreApplication::translate("GameModel", "The railgun model (%1) in %2 has no surfaces to show.")
                          .arg(kModelPath, m_modelPlace));
    return md3;
}

// The shader scripts, in the order the engine lists them; a script that can't be read is passed over
// as the engine passes over a file it can't load.
ShaderScript::Library Loader::readScripts() {
    const std::vector<std::string> names = m_files.list("scripts/", ".shader");
    std::vector<ShaderScript::File> scripts(names.size());
    std::vector<char> read(names.size(), 0);  // bytes, not bits: written from several threads
    // Each script read and inflated on its own, a few at once; the budget counts them all together.
    forEachInParallel(names.size(), [&](size_t i) {
        if (m_budget.overrun() || m_budget.cancelled()) return;
        Result<std::string> text = m_files.read(m_files.find(names[i]), m_budget, kMaxScript);
        if (!text) return;
        scripts[i] = {names[i], std::move(*text)};
        read[i] = 1;
    });
    std::vector<ShaderScript::File> kept;
    kept.reserve(scripts.size());
    for (size_t i = 0; i < scripts.size(); ++i)
        if (read[i]) kept.push_back(std::move(scripts[i]));
    // Past the budget nothing more is made of them: the load is over.
    if (m_budget.overrun() || m_budget.cancelled()) return ShaderScript::Library({});
    // The index of their names is held beside their text, as the engine's hunk holds its table of them.
    ShaderScript::Library library(std::move(kept), size_t(m_budget.readLeft()));
    m_budget.takeRead(library.indexBytes());
    return library;
}

PicturePtr Loader::picture(const QString& name, GameImage::Lookup lookup, const GameFiles::FileSystem& files) {
    const auto key = std::make_tuple(static_cast<const void*>(&files), int(lookup), rt::hostText(name));
    if (const auto it = m_found.find(key); it != m_found.end()) return it->second;
    auto found = std::make_shared<Picture>();
    found->asked = name;
    const QStringList names = GameImage::candidates(name, files.install().engine, lookup);
    for (const QString& candidate : names) {
        const GameFiles::FileSystem::File file = files.find(rt::hostText(candidate));
        if (!file) continue;
        found->loaded = candidate;
        found->from = file.place->shown();
        found->fromFolder = file.place->kind == GameFiles::Place::Kind::Folder;
        if (file.isSkin()) {
            found->isSkin = true;
            break;
        }
        if (m_pictures == Pictures::NamesOnly) break;
        const auto fileKey = std::make_pair(static_cast<const void*>(file.place), file.name);
        if (const auto it = m_decoded.find(fileKey); it != m_decoded.end()) {
            found->image = it->second->image;
            found->forView = it->second->forView;
            found->problem = it->second->problem;
        } else {
            Result<std::string> bytes = files.read(file, m_budget, kMaxPicture);
            Result<QImage> image = bytes ? GameImage::decode(QByteArray(bytes->data(), qsizetype(bytes->size())), candidate,
                                                             m_budget.pixelsLeft())
                                         : Result<QImage>(bytes.failure());
            if (image && m_budget.takePixels(uint64_t(image->sizeInBytes()))) {
                found->image = std::move(*image);
                found->forView = GameImage::reduced(found->image, kViewSide);
                if (found->forView.cacheKey() == found->image.cacheKey()) found->forView = QImage();
            } else
                found->problem = image ? LoadBudget::tooLarge() : image.failure().sentence;
            m_decoded[fileKey] = found;
        }
        // The engine goes on to the next name when a loader gives up, but a TGA it can't read stops the
        // game there (ERR_DROP).
        if (!found->image.isNull() || candidate.endsWith(QLatin1String(".tga"), Qt::CaseInsensitive)) break;
        found->loaded.clear();
        found->from.clear();
        found->fromFolder = false;
    }
    if (found->loaded.isEmpty() && found->problem.isEmpty())
        //: Why a picture the game's railgun wears can't be shown: in the 3D view's notes and the preview's tool tips;
        //: they size themselves. %1: the picture's name as a shader names it; %2: the names the game tries, joined by
        //: ", ".
        found->problem = QCoreApplication::translate("GameModel", "The game has no picture %1 (it looks for %2).")
                             .arg(name, names.join(QStringLiteral(", ")));
    m_found[key] = found;
    return found;
}

Surface Loader::assemble(Md3::Surface mesh, const ShaderScript::Library& library) {
    Surface surface;
    // The engine draws a surface's first shader.
    surface.shader = mesh.shaders.empty() ? QString() : QString::fromStdString(mesh.shaders.front());
    surface.mesh = std::move(mesh);
    auto drawDefault = [&](const QString& why) {
        surface.drawn = defaultShader();
        surface.drawnDefault = why;
        surface.stages = {{{defaultPicture()}, {defaultPicture()}, defaultPicture()}};
    };
    if (surface.shader.isEmpty()) {
        drawDefault(QStringLiteral("The model names no shader for its surface %1.")
                        .arg(QString::fromStdString(surface.mesh.name)));
        surface.picture.reset();
        return surface;
    }
    surface.namesSkin = isSkinTexture(surface.shader);
    GameImage::Lookup lookup = GameImage::Lookup::StageMap;
    const ShaderScript::Definition* definition = library.find(rt::hostText(surface.shader));
    if (definition) {
        surface.definition = std::make_shared<const ShaderScript::Definition>(*definition);
        const std::string script = library.fileOf(rt::hostText(surface.shader));
        const GameFiles::FileSystem::File holder = m_files.find(script);
        surface.definedIn = holder ? QCoreApplication::translate("GameFiles", "%1 in %2")
                                         .arg(rt::fromHostText(script), holder.place->shown())
                                   : rt::fromHostText(script);
        surface.drawn = surface.definition;
    } else {
        // No definition: the image of the shader's own name.
        surface.drawn = implicitShader(rt::hostText(surface.shader));
        lookup = GameImage::Lookup::ShaderName;
    }
    // A definition the engine can't parse draws its default shader: no stage of it.
    if (definition && !definition->problem.empty()) {
        drawDefault(QStringLiteral("The engine can't read the shader %1 (%2): %3")
                        .arg(surface.shader, surface.definedIn, QString::fromStdString(definition->problem)));
        return surface;
    }
    // One the game stops at when it draws it can't be shown as the game shows it: the default stands in.
    const bool drops = definition && !definition->dropsWhenDrawn.empty();
    QString missing;
    for (const ShaderScript::Stage& parsed : surface.drawn->stages) {
        Stage stage;
        for (const ShaderScript::Image& image : parsed.frames) {
            PicturePtr found, own;
            if (image.kind == ShaderScript::Image::Kind::File) {
                const QString name = rt::fromHostText(image.name);
                surface.namesSkin = surface.namesSkin || isSkinTexture(name);
                found = picture(name, lookup, m_files);
                own = found->isSkin ? picture(name, lookup, m_absent) : found;
                if (missing.isEmpty() && found->loaded.isEmpty()) missing = found->problem;
                if (missing.isEmpty() && m_pictures == Pictures::Decoded && !found->isSkin && found->image.isNull())
                    missing = found->problem;
            }
            stage.frames.push_back(found);
            stage.gameOwnFrames.push_back(own);
        }
        stage.picture = stage.frames.empty() ? nullptr : stage.frames.front();
        surface.stages.push_back(std::move(stage));
    }
    // The surface's picture: the first stage's that draws an image file.
    for (const Stage& stage : surface.stages)
        if (stage.picture) {
            surface.picture = stage.picture;
            break;
        }
    if (surface.picture)
        surface.gameOwnPicture = surface.picture->isSkin ? picture(surface.picture->asked, lookup, m_absent)
                                                         : surface.picture;
    // A picture the engine can't find for a stage gives the whole shader its default (R_FindShader: a
    // stage that fails fails the shader).
    if (missing.isEmpty() && drops)
        missing = QStringLiteral("The game stops with an error when it draws the shader %1: %2")
                      .arg(surface.shader, QString::fromStdString(definition->dropsWhenDrawn));
    if (!missing.isEmpty()) {
        const PicturePtr kept = surface.picture, keptOwn = surface.gameOwnPicture;
        drawDefault(missing);
        surface.picture = kept;
        surface.gameOwnPicture = keptOwn;
    }
    return surface;
}

Hand Loader::readHand() {
    Hand hand;
    for (const QString& path : {kHandPath, kShotgunHandPath}) {
        const GameFiles::FileSystem::File file = m_files.find(rt::hostText(path));
        if (!file) continue;
        hand.model = path;
        hand.from = file.place->shown();
        Result<std::string> bytes = m_files.read(file, m_budget, kMaxModel);
        if (!bytes) {
            hand.problem = bytes.failure().sentence;
            return hand;
        }
        Result<Md3::Model> md3 = Md3::read(bytes->data(), bytes->size());
        if (!md3) {
            hand.problem = QStringLiteral("The hand model %1 in %2 can't be read: %3").arg(path, hand.from, md3.failure().sentence);
            return hand;
        }
        if (const Md3::Tag* tag = md3->tag("tag_weapon")) {
            hand.weapon = *tag;
            hand.tagFound = true;
        } else {
            hand.problem = QStringLiteral("The hand model %1 in %2 has no tag_weapon.").arg(path, hand.from);
        }
        return hand;
    }
    hand.problem = QStringLiteral("The game's paks hold no hand model for the railgun (%1, nor %2).").arg(kHandPath, kShotgunHandPath);
    return hand;
}

Result<Model> Loader::run() {
    if (m_files.noPaks())
        //: Main window: why the game's railgun model can't be shown, in the tip at the pointer and the tool tip of the
        //: preview square, and the last part of the paint template's box; they size themselves.
        return failed(QCoreApplication::translate("GameModel", "The game's Stormvault and baseq3 folders hold no .pk3, "
                                                               "so the game's own files are not there."));
    if (m_files.noneReadable())
        //: Main window: why the game's railgun model can't be shown, in the tip at the pointer and the tool tip of the
        //: preview square, and the last part of the paint template's box; they size themselves.
        return failed(
            QCoreApplication::translate("GameModel", "None of the game's .pk3 files is a ZIP archive the game can read."));
    Result<Md3::Model> md3 = readModel();
    if (!md3) return md3.failure();
    const ShaderScript::Library library = readScripts();
    if (m_budget.overrun() || m_budget.cancelled()) return m_budget.overrunFailure();
    Model model;
    for (Md3::Surface& mesh : md3->surfaces) {
        model.surfaces.push_back(assemble(std::move(mesh), library));
        if (m_budget.overrun() || m_budget.cancelled()) return m_budget.overrunFailure();
    }
    if (m_budget.overrun() || m_budget.cancelled()) return m_budget.overrunFailure();
    model.hand = readHand();
    if (m_budget.overrun() || m_budget.cancelled()) return m_budget.overrunFailure();
    return model;
}

}  // namespace

Result<Model> load(const GameFiles::FileSystem& files, LoadBudget& budget, Pictures pictures) {
    return Loader(files, budget, pictures).run();
}

}  // namespace GameModel
