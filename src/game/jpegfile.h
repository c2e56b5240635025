// JpegFile: a JPEG's header read the way the game's decoder reads it (a skin the player picks, a
// texture in the game's paks: the one check of a JPEG's frame), and a progressive or arithmetic-coded
// JPEG rewritten as a baseline one from the same DCT coefficients. libjpeg, and Qt Core for the
// conversion's Result alone, so a fuzz target can call both on any bytes.
#pragma once
#include "platform/system/result.h"

#include <cstddef>
#include <functional>
#include <string>

namespace JpegFile {

// The largest width or height accepted. A larger declared size is refused right after the header is
// read, before libjpeg allocates anything for the picture.
inline constexpr unsigned kMaxSide = 16384;

enum class Verdict {
    Sequential,   // 8-bit sequential Huffman (baseline or extended): every engine reads it as it is
    Convertible,  // 8-bit progressive or arithmetic-coded: every engine reads it once it is baseline
    // The refusals: no Quake III engine loads these.
    Empty,         // no bytes at all
    NotJpeg,       // doesn't begin with a JPEG start-of-image marker (a PNG renamed .jpg, a text file)
    Truncated,     // ends before its first scan
    Damaged,       // a header libjpeg rejects for another reason (bad lengths, tables, structure)
    NotEightBit,   // samples of other than 8 bits (12-bit)
    Lossless,      // a lossless process (SOF3, SOF7, SOF11, SOF15)
    Hierarchical,  // a differential process (SOF5, SOF6, SOF13, SOF14)
    Cmyk,
    Ycck,
    OtherColours,  // a colour space libjpeg can't turn into RGB (two components, an unknown transform)
    TooLarge,      // wider or taller than kMaxSide, or than libjpeg's own 65500
    // Not a verdict on the picture: the file couldn't be opened or read.
    Unreadable,
};

struct Header {
    Verdict verdict = Verdict::Unreadable;
    unsigned width = 0;  // as the frame header declares them; 0 when it was not read
    unsigned height = 0;
    int precision = 0;  // bits per sample, when the frame header was read
};

// True for the verdicts that refuse the picture: all but Sequential, Convertible and Unreadable.
bool isRefusal(Verdict verdict);

// Reads the markers up to the first scan with libjpeg and judges the picture. Never allocates more
// than libjpeg's small tables, never prints, never exits.
Header inspect(const void* data, size_t size);    // a buffer in memory
Header inspectFd(int fd);                         // a file from its offset to its end (offset left moved)
Header inspectFile(const std::string& hostPath);  // a file by path; Unreadable when it can't be opened

// Where a conversion's bytes go, in order: false, with errno set, when they can't be written. The
// caller owns the output, so it knows a failure of its own sink from one of the picture or its input.
using Sink = std::function<bool(const void* data, size_t size)>;

// Writes the JPEG read from `inFd` (a regular file, from its offset) or from a buffer to `out` as a
// baseline JPEG: the same DCT coefficients, Huffman-coded with optimised tables in one sequential
// scan, so the decoded pixels are identical; with every comment and application marker (EXIF, ICC
// profile, ...) in its order, except a JFIF or Adobe marker the writer makes itself. Streams: the
// input's bytes are read in blocks and markers are copied from the input, never held; only the
// coefficients are, as any conversion out of progressive order must. Pictures the check refuses are
// refused here too. The failure's sentence is libjpeg's (or the system's) reason, without the file's
// name, which the caller puts around it; its systemError is the errno when the input could not be read
// (ESPIPE for an input that is no regular file) or `out` failed, 0 when the picture is at fault. `out`
// may have been given a part by then.
Result<void> writeBaseline(int inFd, const Sink& out);
Result<void> writeBaseline(const void* data, size_t size, const Sink& out);

}  // namespace JpegFile
