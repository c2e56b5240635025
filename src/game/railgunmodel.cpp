// The game's railgun assembled from its stacked paks: the model, each surface's shader through the
// shader scripts, each texture found under the names the engine tries and read as it reads it.
#include "game/railgunmodel.h"

#include "game/gameimage.h"
#include "game/md3.h"
#include "game/pakstack.h"
#include "game/shaderscript.h"
#include "platform/system/codepage.h"

#include <QByteArray>

namespace GameModel {

namespace {

// The largest files read: the game's own are a fraction of these.
constexpr uint64_t kMaxModel = 64u << 20;
constexpr uint64_t kMaxScript = 8u << 20;
constexpr uint64_t kMaxTexture = 64u << 20;

// A name as the engine compares it, for the one comparison made here.
QString folded(QString name) {
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name.toLower();
}

QString withoutExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > name.lastIndexOf(QLatin1Char('/')) && dot > name.lastIndexOf(QLatin1Char('\\')) ? name.left(dot) : name;
}

// The picture the engine draws for `image` (a name as a shader or a model gives it): the first of the
// names it tries that a pak holds and its loader reads. A TGA the engine can't read ends the search,
// as it stops the game there.
QImage findImage(const PakStack& stack, const QString& image, QString* found) {
    for (const QString& name : GameImage::candidates(image)) {
        const PakStack::File file = stack.find(rt::hostText(name));
        if (!file) continue;
        const auto bytes = stack.read(file, kMaxTexture);
        QString why;
        const QImage picture =
            bytes ? GameImage::decode(QByteArray(bytes->data(), qsizetype(bytes->size())), name, &why) : QImage();
        if (!picture.isNull()) {
            *found = name;
            return picture;
        }
        if (name.endsWith(QLatin1String(".tga"), Qt::CaseInsensitive)) break;
    }
    return QImage();
}

}  // namespace

bool load(const PakStack& stack, Model* model, QString* why) {
    *model = Model();
    why->clear();
    if (stack.empty()) {
        *why = QStringLiteral("The game's Stormvault and baseq3 folders hold no .pk3, so the game's own files are "
                              "not there.");
        return false;
    }
    if (stack.noneReadable()) {
        *why = QStringLiteral("None of the game's .pk3 files is a ZIP archive the game can read.");
        return false;
    }
    const PakStack::File file = stack.find(rt::hostText(kModelPath));
    if (!file) {
        *why = QStringLiteral("The game's paks hold no railgun model (%1).").arg(kModelPath);
        return false;
    }
    const auto bytes = stack.read(file, kMaxModel);
    if (!bytes) {
        *why = QStringLiteral("The railgun model (%1) in %2 can't be read: the pak is damaged there.")
                   .arg(kModelPath, file.pak->name);
        return false;
    }
    Md3::Model md3;
    std::string problem;
    if (!Md3::read(bytes->data(), bytes->size(), &md3, &problem)) {
        *why = QStringLiteral("The railgun model (%1) in %2 can't be shown: %3")
                   .arg(kModelPath, file.pak->name, QString::fromStdString(problem));
        return false;
    }

    // The shader scripts, in the order the engine lists them.
    std::vector<ShaderScript::File> scripts;
    for (const std::string& name : stack.list("scripts/", ".shader")) {
        const auto text = stack.read(stack.find(name), kMaxScript);
        if (text) scripts.push_back({name, *text});
    }
    const ShaderScript::Library library(std::move(scripts));

    for (Md3::Surface& from : md3.surfaces) {
        Surface surface;
        surface.name = QString::fromStdString(from.name);
        // The engine draws a surface's first shader.
        surface.shader = from.shaders.empty() ? QString() : QString::fromStdString(from.shaders.front());
        if (!surface.shader.isEmpty()) {
            QString image;
            if (const ShaderScript::Definition* definition = library.find(from.shaders.front()))
                image = definition->problem.empty() ? QString::fromStdString(definition->map) : QString();
            else
                image = surface.shader;  // no definition: the image of the shader's own name
            if (!image.isEmpty()) {
                surface.texture = withoutExtension(image);
                QString found;
                surface.image = findImage(stack, image, &found);
            }
        }
        surface.wearsSkin = !surface.texture.isEmpty() && folded(surface.texture) == folded(kSkinTexture);
        surface.positions = std::move(from.positions);
        surface.normals = std::move(from.normals);
        surface.texCoords = std::move(from.texCoords);
        surface.indices = std::move(from.indices);
        model->surfaces.push_back(std::move(surface));
    }
    if (model->surfaces.empty()) {
        *why = QStringLiteral("The railgun model (%1) in %2 has no surfaces to show.").arg(kModelPath, file.pak->name);
        return false;
    }
    return true;
}

}  // namespace GameModel
