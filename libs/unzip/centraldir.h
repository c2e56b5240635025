// The archive's central directory as the library reads it itself, beside libzip: the stored bytes of
// each entry's name (libzip turns a zero byte in a name into a space) and the bytes each entry takes
// in the file (libzip does not tell where an entry lies), so that names with a zero byte and entries
// that overlap are seen.
#pragma once
#include <zip.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace svskin2 {

struct EntryRecord {
    std::string storedName;     // the name's bytes as the central record holds them
    std::string unicodeName;    // the name of a Unicode Path extra field (0x7075), which libzip
                                // may read in its place; empty when there is none
    uint64_t headerOffset = 0;  // where its local header begins
    uint64_t end = 0;           // just past its data: local header, name, extra field, compressed data
};

// The central directory of the archive file `fd`, entry for entry as libzip lists `archive`: every end
// record in the file's tail is tried, and the first whose entries agree with libzip's (their number,
// and for each its name, sizes and CRC) is taken. Nothing when none agrees.
std::optional<std::vector<EntryRecord>> readCentralDirectory(int fd, zip_t* archive);

// Whether either name of the entry holds a zero byte, which libzip reads as a space in a stored name
// and as the name's end in a Unicode Path field.
bool nameHoldsZero(const EntryRecord& entry);

// For each entry, whether its bytes (local header to the end of its data) share a byte with another
// entry's: two records pointing into one local entry, or data running over another entry.
std::vector<bool> overlapping(const std::vector<EntryRecord>& entries);

}  // namespace svskin2
