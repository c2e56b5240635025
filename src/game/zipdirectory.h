// The central directory of a ZIP file read as the game reads a package (no ZIP64, no split archives,
// bytes before the archive allowed), one entry's bytes, and CRC-32. C++ over zlib, which the program
// already loads with Qt, and Qt Core for its refusals' words; a fuzz target calls it on any bytes. Reads through a
// file descriptor, record by record, and never holds more than the entries (their names cut at
// kLongestName), and one entry's bytes when asked for them: a size an archive declares is a bound to
// check, never an amount to allocate.
#pragma once
#include "platform/system/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZipDirectory {

// The longest name kept whole. The game keeps less (its paths end at 255 bytes), so a name cut here
// is one no file of the game is found by.
inline constexpr size_t kLongestName = 1024;

struct Entry {
    std::string name;  // the name's bytes as the central record holds them, cut at kLongestName
    bool nameCut = false;  // the stored name was longer: find() passes over it
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint16_t method = 0;       // 0 stored, 8 deflated; others are listed but not extracted
    uint16_t flags = 0;        // bit 0: encrypted
    uint64_t localHeader = 0;  // where its local header lies in the file
};

// The entries of the ZIP file open at `fd`, in the central directory's order. Refused, with why in a
// phrase that follows the file's name ("it is no ZIP archive (it has no end record)"), when it is no
// ZIP archive a package reader takes: no end record in its last 64 KiB and 22 bytes, a directory
// that lies outside the file or holds fewer records than it counts, a record without its signature,
// ZIP64 or split-archive markers. A file that can't be read gives nothing too. Memory and time are
// bounded by the records there are, not by the sizes the end record declares: a directory that
// claims gigabytes and holds no record is refused after one read.
Result<std::vector<Entry>> read(int fd);

// The last entry whose name is `name` to the engine (GameName::samePath), as the game finds a file in a package
// (a later record takes the place of an earlier one); null when there is none.
const Entry* find(const std::vector<Entry>& entries, std::string_view name);

// The bytes of `entry` (stored or deflated, not encrypted), checked against its size and CRC-32;
// refused, with why in a phrase as read() gives it, when they can't be had or are larger than
// `maxSize`.
Result<std::string> extract(int fd, const Entry& entry, uint64_t maxSize);

// CRC-32 of a buffer, going on from `crc` (0 to start).
uint32_t crc32(uint32_t crc, const void* data, size_t size);
// CRC-32 of the file open at `fd`, read from its start, with its length in `size`; refused, with the
// system's error, when it can't be read.
Result<uint32_t> crc32OfFile(int fd, uint64_t* size);

}  // namespace ZipDirectory
