// The paint template the guide saves: the game's railgun texture with the model's outline laid flat
// over it, as a layered .psd and, for programs without layers, a flat .png beside it. Qt Core and Gui.
#pragma once
#include "game/md3.h"
#include "paint/psdfile.h"
#include "paint/savefile.h"

#include <QImage>
#include <QString>

#include <vector>

namespace PaintTemplate {

// The names of the template's two layers, in the player's language.
QString textureLayer();
QString outlineLayer();

// The template's layers, bottom first: `texture` at its full size, then the outline of `skinSurfaces`
// (Outline::draw) at the texture's size, named with which part is which colour ("Outline of the
// model, one colour a part: gun (magenta), glass (cyan)"). Empty when `texture` is null.
std::vector<PsdFile::Layer> layers(const QImage& texture, const std::vector<Md3::Surface>& skinSurfaces);

// The visible layers drawn over one another, bottom first: ARGB32, or RGB32 when every pixel is
// opaque; null when there are none.
QImage flatten(const std::vector<PsdFile::Layer>& layers);

// Where the flat copy of the template at `psdPath` goes: the same name, ".png" in place of its
// extension ("railgun.psd" -> "railgun.png"; a name without one gets ".png" added).
QString flatPath(const QString& psdPath);

// Saves the template at `psdPath` and its flat copy at flatPath(psdPath) (Qt's PNG writer): both
// written whole beside their names and synced, then put in place together, or neither is (SaveFile).
// With Existing::Keep neither name may be taken: when one is, nothing is written. Fails naming the
// file that could not be saved and why, and saying that neither file was saved; whatever lay at the
// two names is as it was then.
Result<void> save(const QString& psdPath, const std::vector<PsdFile::Layer>& layers, SaveFile::Existing existing);

}  // namespace PaintTemplate
