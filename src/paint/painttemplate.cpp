// The paint template: its two layers, the flat copy, and saving both files.
#include "paint/painttemplate.h"

#include "paint/outline.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace PaintTemplate {

QString textureLayer() {
    //: The paint template: the name of its bottom layer, the game's own railgun texture, as GIMP, Krita or
    //: Photoshop list it; a layer's name has room.
    return QCoreApplication::translate("PaintTemplate", "Railgun texture (the game's own)");
}

QString outlineLayer() {
    //: The paint template: the name of its top layer, the model's outline, before ": " and its legend of
    //: parts and colours ("gun (magenta), glass (cyan)").
    return QCoreApplication::translate("PaintTemplate", "Outline of the model, one colour a part");
}

std::vector<PsdFile::Layer> layers(const QImage& texture, const std::vector<Md3::Surface>& skinSurfaces) {
    if (texture.isNull()) return {};
    std::vector<Outline::Part> parts;
    const QImage outline = Outline::draw(skinSurfaces, texture.size(), &parts);
    QStringList legend;
    //: The paint template: an entry of the outline layer's legend; the box sizes itself. %1: the model's part (its
    //: surface name, gun); %2: its colour's name.
    for (const Outline::Part& part : parts)
        legend << QCoreApplication::translate("PaintTemplate", "%1 (%2)").arg(part.surface, part.colour.name);
    QString outlineName = outlineLayer();
    //: Between the entries of a list (the outline layer's legend, the pictures the game scales, the other files of a
    //: PakSkin.pk3): your language's list separator (Chinese, Japanese: 、).
    const QString separator = QCoreApplication::translate("PaintTemplate", ", ");
    if (!legend.isEmpty())
        //: The paint template: between the outline layer's name and its legend. A colon and a blank, as your
        //: language writes one before a list.
        outlineName += QCoreApplication::translate("PaintTemplate", ": ") + legend.join(separator);
    return {PsdFile::Layer{textureLayer(), texture, true}, PsdFile::Layer{outlineName, outline, true}};
}

QImage flatten(const std::vector<PsdFile::Layer>& layers) {
    if (layers.empty() || layers.front().image.isNull()) return {};
    QImage flat(layers.front().image.size(), QImage::Format_ARGB32_Premultiplied);
    flat.fill(Qt::transparent);
    {
        QPainter painter(&flat);
        for (const PsdFile::Layer& layer : layers)
            if (layer.visible) painter.drawImage(0, 0, layer.image);
    }
    flat = flat.convertToFormat(QImage::Format_ARGB32);
    // An opaque picture says so (the same bytes), and its PNG is a third smaller and quicker to write.
    for (int y = 0; y < flat.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        if (!std::all_of(line, line + flat.width(), [](QRgb p) { return qAlpha(p) == 255; })) return flat;
    }
    flat.reinterpretAsFormat(QImage::Format_RGB32);
    return flat;
}

QString flatPath(const QString& psdPath) {
    const QFileInfo info(psdPath);
    const QString suffix = info.suffix();
    if (suffix.isEmpty() || info.completeBaseName().isEmpty()) return psdPath + QStringLiteral(".png");
    return psdPath.left(psdPath.size() - suffix.size()) + QStringLiteral("png");
}

Result<void> save(const QString& psdPath, const std::vector<PsdFile::Layer>& layers, SaveFile::Existing existing) {
    const QString pngPath = flatPath(psdPath);
    if (existing == SaveFile::Existing::Keep) {
        // Both names looked at first, so a taken one stops the save before anything is written; the
        // renames themselves still never replace.
        for (const QString& path : {psdPath, pngPath}) {
            const QFileInfo info(path);
            if (info.exists() || info.isSymLink())
                //: The paint template's message box "The paint template was not saved: %1": its %1, when the flat
                //: .png's name is taken; the box sizes itself. %1: the file's path. No full stop, as the English has
                //: none.
                return failed(
                    QCoreApplication::translate(
                        "PaintTemplate", "%1 could not be saved: a file of that name is there already, and is kept")
                        .arg(path));
        }
    }
    // The template's two files go together: a layered file whose flat copy is missing would take the
    // name the next save offers.
    const auto neither = [&](const Failure& failure) {
        return failed(QStringLiteral("%1\n\nNeither %2 nor %3 was saved: the template's two files are saved "
                                     "together or not at all.")
                          .arg(failure.sentence, psdPath, pngPath),
                      failure.systemError);
    };
    std::vector<SaveFile::Pending> files;
    Result<SaveFile::Pending> psd = PsdFile::pending(psdPath, layers);
    if (!psd) return neither(psd.failure());
    files.push_back(std::move(psd).value());
    // zlib's middle level: half the time of Qt's default on a large texture, for a few bytes in a hundred more.
    Result<SaveFile::Pending> png = SaveFile::writeImage(pngPath, flatten(layers), "png", 50);
    if (!png) return neither(png.failure());
    files.push_back(std::move(png).value());
    if (const Result<void> placed = SaveFile::place(files, existing); !placed) return neither(placed.failure());
    return {};
}

}  // namespace PaintTemplate
