// A layered Photoshop document (.psd), written: 8 bits per channel, RGB, named layers that each span
// the document, and the composite image that readers without layers take. Qt Core and Gui, no widgets.
#pragma once
#include "paint/savefile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace PsdFile {

// A document's sides, in pixels: 1 to kMaxSide (the most a .psd holds; larger ones are .psb files).
inline constexpr int kMaxSide = 30000;

struct Layer {
    QString name;  // any text: kept exactly for readers of Unicode names, in ASCII for the oldest ones
    QImage image;  // the document's size, any format (read as 8-bit ARGB, unpremultiplied)
    bool visible = true;
};

enum class Compression {
    Rle,  // PackBits, row by row: what painting programs write, and small for the mostly empty layers
    Raw,
};

struct Options {
    Compression compression = Compression::Rle;
    // The composite stored for readers that take no layers; null: the visible layers drawn over one
    // another, bottom first. It carries an alpha channel only when some pixel is not opaque.
    QImage composite;
};

// The document's bytes, its layers bottom first. Fails saying why when the layers can't make a
// document: none, a null picture, pictures of different sizes, a side past kMaxSide, or more than
// 4 GiB of pixel data.
Result<QByteArray> encode(const std::vector<Layer>& layers, const Options& options = {});

// The document written beside the host path and synced, as SaveFile::write writes it (streamed: a few
// rows of pixels at a time, besides the layers' own pictures), for SaveFile::place to put in place with
// the files that go with it. Fails naming the file and why; nothing is left behind then.
Result<SaveFile::Pending> pending(const QString& hostPath, const std::vector<Layer>& layers, const Options& options = {});

// The document saved at the host path: pending(), then SaveFile::place.
Result<void> write(const QString& hostPath, const std::vector<Layer>& layers,
                   SaveFile::Existing existing = SaveFile::Existing::Replace, const Options& options = {});

}  // namespace PsdFile
