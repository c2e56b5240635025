// The font the layout is sized for, Liberation Sans (controls.h): a portable program folder carries it
// in fonts/, for systems that have no font of that family.
#pragma once
#include <QString>

namespace rt {

// When fontconfig knows no "Liberation Sans", adds the fonts in `programFolder`/fonts to the program's
// own fonts, and answers whether it did. fontconfig only, no Qt: run at the start before the
// application object exists (warmup.h), so Qt's list of fonts includes them from the first.
bool addProgramFontsIfMissing(const QString& programFolder);

}  // namespace rt
