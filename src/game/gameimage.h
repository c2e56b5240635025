// The game's images (a model's textures) decoded into a QImage as the engine's image loaders read them
// (ioquake3, renderercommon/tr_image_*.c), and the names the engine tries for an image whose named
// file is missing. Qt Gui only, no widgets.
//  - TGA and PCX by decoders of our own, which read exactly what the engine's loaders read: TGA types
//    2 (true colour, 24 or 32 bits), 3 (grey, 8 bits; 24 and 32 as colour) and 10 (run-length coded
//    true colour), no colour maps, bottom-up unless the origin bit says top-down; PCX version 5, 8 bits
//    with its 256-colour palette, under 1024 pixels a side. Qt's TGA plugin is not used: Qt 6.4's reads
//    no run-length coded TGA at all (none of OpenArena's 72), and some uncompressed ones not either.
//  - JPEG, PNG and BMP through Qt's own readers (the JPEG plugin, PNG and BMP built in), by the name's
//    extension as the engine picks its loader, never by the file's content. A JPEG the engine's loader
//    refuses and Qt's reads (four colour components, other than 8 bits a sample) is refused.
// Pictures are outside input: every size is checked against the bytes there and against kMaxSide
// before anything is allocated.
#pragma once
#include "game/gamefiles.h"
#include "platform/system/result.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace GameImage {

// The extensions of the formats the engine reads, in the order it tries them for a name whose file is
// missing (tr_image.c: imageLoaders, "the order of preference").
inline const QStringList kExtensions{QStringLiteral("tga"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                     QStringLiteral("png"), QStringLiteral("pcx"), QStringLiteral("bmp")};

// The largest side of a picture decoded here, in pixels: 8192 x 8192 x 4 bytes is 256 MiB.
inline constexpr int kMaxSide = 8192;

// The names the engine tries, in its order, for an image named `name` (R_LoadImage): the name itself
// when its extension is one of kExtensions (without regard to case), then the name without that
// extension with each other extension of kExtensions added; a name with no extension, or another one,
// gets each of kExtensions added to it whole. Names are first cut to 63 bytes (MAX_QPATH).
// "models/weapons2/railgun/f_railgun2.tga" -> f_railgun2.tga, f_railgun2.jpg, f_railgun2.jpeg, ...
// The engine goes on to the next name when a file is missing or its JPEG, PNG, PCX or BMP loader gives
// up on it; a TGA it can't read stops the game with an error (ERR_DROP) instead.
// That is ioquake3's rule (and Quake3e's). The original engine (1.32) gives a shader name without
// an extension ".tga" first, and reads a name by its extension alone: a .tga, else the .jpg of the same
// name; a .jpg, .pcx or .bmp as it is; nothing for another extension.
enum class Lookup { ShaderName, StageMap };  // a model's shader name with no definition, or a stage's map
QStringList candidates(const QString& name, GameFiles::Engine engine = GameFiles::Engine::Ioquake3,
                       Lookup lookup = Lookup::ShaderName);

// The picture in `bytes`, read as the engine reads the file `name` (whose extension picks the format):
// Format_ARGB32 for a TGA with an alpha channel (32 bits), Format_RGB32 for other TGAs and for PCX, what
// Qt's reader gives for the rest. Refused when it can't be read, with the reason in a sentence naming
// the file ("skin.tga is a TGA of type 32, which the game does not read (it reads types 2, 3 and
// 10)"), also before anything is allocated when its pixels, four bytes each, would need more than
// `room` bytes.
Result<QImage> decode(const QByteArray& bytes, const QString& name, uint64_t room = uint64_t(kMaxSide) * kMaxSide * 4);

// `image` made no larger than `maxSide` pixels a side: each square of f x f pixels averaged into one
// (f the least whole factor that brings it within; the squares at the right and bottom edges may be cut
// short), each channel on its own, as the engine's R_MipMap averages them. The image itself when it is
// within already. For pictures far larger than they are drawn, made once, on the thread that reads
// them.
QImage reduced(const QImage& image, int maxSide);

}  // namespace GameImage
