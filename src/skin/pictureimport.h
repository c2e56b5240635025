// Any picture made a skin: pictures a player picks copied into the skins folder as JPEG files every
// Quake III engine reads. A baseline JPEG is copied byte for byte, a progressive or arithmetic-coded
// one converted without loss (as the skin application converts it), any other picture Qt or the
// game's own TGA reader can read encoded as a baseline JPEG at quality 95, its alpha laid on black as
// the game would show it. Each is written under a temporary name and renamed into place without ever
// replacing a file; windowless, Qt Gui only.
#pragma once
#include "platform/system/result.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace PictureImport {

// The quality a picture that is not a JPEG the game reads is encoded at.
inline constexpr int kQuality = 95;

// The most a picture may take decoded, in MiB: the largest the game loads, JpegFile::kMaxSide (16384)
// a side at 4 bytes a pixel. A picture's sides are read from its header and weighed against the game's
// largest side before anything is decoded, so no picture the game would refuse for its size is
// decoded; Qt's readers refuse anything over 128 MiB of their own accord (an 8000 x 8000 PNG needs 245).
inline constexpr int kMaxDecodedMiB = 1024;

// A picture added to the skins folder.
struct Added {
    QString skin;  // the name it got there
    QSize size;    // its size in pixels
    // Whether the game scales it on loading: a side that is not a power of two.
    bool scaledByTheGame() const;
};

// Adds the picture at `source` (a host path, named by its bytes as codepage.h keeps them) to the
// folder `skinsFolder` (a host path): named as the picture with ".jpg" for its extension, or " (2)",
// " (3)", ... before it when a file of that name is there in any letter case; nothing there is ever
// replaced. Fails with why in a sentence naming the picture: it can't be read, is no picture, is too
// large for the game; or the folder is one the player may not write to (weighed by its mode bits, also
// for root), the disk is full or the file can't be written for another reason, with the system's
// reason; nothing of it is left behind then.
Result<Added> addOne(const QString& source, const QString& skinsFolder);

// addOne() for each picture of `sources`, in order: a picture refused does not stop the others.
QList<Result<Added>> add(const QStringList& sources, const QString& skinsFolder);

// The picture formats add() reads, as file dialog patterns ("*.png", "*.tga", ...).
QStringList patterns();

}  // namespace PictureImport
