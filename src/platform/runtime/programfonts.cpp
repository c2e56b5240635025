// The program folder's fonts, added when the system lacks the layout's family.
#include "platform/runtime/programfonts.h"

#include "platform/system/codepage.h"

#include <QFileInfo>

#include <fontconfig/fontconfig.h>

namespace rt {

namespace {

bool systemHasFamily(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

bool addProgramFontsIfMissing(const QString& programFolder) {
    const QString folder = programFolder + QStringLiteral("/fonts");
    if (!QFileInfo(folder).isDir() || systemHasFamily("Liberation Sans")) return false;
    return FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(toUtf8(folder).constData()));
}

}  // namespace rt
