// The central directory read beside libzip: stored names and where each entry lies, and the entries
// that overlap. Only the records' fields are read here; libzip still reads every entry's data.
#include "centraldir.h"
#include "platform/host/fileio.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace svskin2 {
namespace {

constexpr size_t kEndRecordSize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kZip64EndRecordSize = 56;
constexpr size_t kCentralRecordSize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kLongestComment = 65535;

uint16_t get16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t get32(const unsigned char* p) { return uint32_t(get16(p)) | uint32_t(get16(p + 2)) << 16; }
uint64_t get64(const unsigned char* p) { return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32; }

uint64_t addCapped(uint64_t a, uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }

struct Record {
    EntryRecord entry;
    uint64_t size = 0;
    uint64_t compressedSize = 0;
    uint32_t crc = 0;
};

// The central directory an end record at `at` describes, records parsed; nothing when it can't be.
std::optional<std::vector<Record>> parseDirectory(int fd, uint64_t fileSize, uint64_t at, const unsigned char* end) {
    uint64_t count = get16(end + 10);
    uint64_t size = get32(end + 12);
    uint64_t offset = get32(end + 16);
    unsigned char locator[kZip64LocatorSize];
    if (at >= kZip64LocatorSize && fileio::readAt(fd, at - kZip64LocatorSize, locator, sizeof locator) &&
        std::memcmp(locator, "PK\6\7", 4) == 0) {
        unsigned char end64[kZip64EndRecordSize];
        if (!fileio::readAt(fd, get64(locator + 8), end64, sizeof end64) || std::memcmp(end64, "PK\6\6", 4) != 0)
            return std::nullopt;
        count = get64(end64 + 32);
        size = get64(end64 + 40);
        offset = get64(end64 + 48);
    }
    if (size > fileSize || offset > fileSize - size || count > size / kCentralRecordSize) return std::nullopt;

    std::vector<unsigned char> directory(size);
    if (!fileio::readAt(fd, offset, directory.data(), directory.size())) return std::nullopt;
    std::vector<Record> records;
    records.reserve(count);
    size_t pos = 0;
    for (uint64_t i = 0; i < count; ++i) {
        if (directory.size() - pos < kCentralRecordSize) return std::nullopt;
        const unsigned char* r = directory.data() + pos;
        if (std::memcmp(r, "PK\1\2", 4) != 0) return std::nullopt;
        const size_t nameLength = get16(r + 28), extraLength = get16(r + 30), commentLength = get16(r + 32);
        if (directory.size() - pos - kCentralRecordSize < nameLength + extraLength + commentLength) return std::nullopt;
        Record rec;
        rec.crc = get32(r + 16);
        rec.compressedSize = get32(r + 20);
        rec.size = get32(r + 24);
        rec.entry.headerOffset = get32(r + 42);
        rec.entry.storedName.assign(reinterpret_cast<const char*>(r + kCentralRecordSize), nameLength);
        // The ZIP64 extra field holds, in this order, each of these fields that is all ones above.
        const unsigned char* extra = r + kCentralRecordSize + nameLength;
        for (size_t e = 0; e + 4 <= extraLength;) {
            const uint16_t id = get16(extra + e), length = get16(extra + e + 2);
            if (e + 4 + length > extraLength) break;
            if (id == 0x7075 && length >= 5 && extra[e + 4] == 1)  // version 1, CRC of the stored name, name
                rec.entry.unicodeName.assign(reinterpret_cast<const char*>(extra + e + 9), length - 5u);
            if (id == 0x0001) {
                const unsigned char* field = extra + e + 4;
                size_t left = length;
                for (uint64_t* value : {&rec.size, &rec.compressedSize, &rec.entry.headerOffset}) {
                    if (*value != 0xFFFFFFFFu) continue;
                    if (left < 8) break;
                    *value = get64(field);
                    field += 8;
                    left -= 8;
                }
            }
            e += 4 + length;
        }
        records.push_back(std::move(rec));
        pos += kCentralRecordSize + nameLength + extraLength + commentLength;
    }
    return records;
}

// Whether the records are the entries libzip lists, in its order.
bool sameAsLibzip(const std::vector<Record>& records, zip_t* archive) {
    if (zip_get_num_entries(archive, 0) != zip_int64_t(records.size())) return false;
    for (size_t i = 0; i < records.size(); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, i, ZIP_FL_ENC_RAW, &st) != 0 || !st.name) return false;
        // libzip reads a zero byte in a stored name as a space, and may take the Unicode Path
        // field's name in its place (up to a zero byte there).
        const EntryRecord& entry = records[i].entry;
        std::string stored = entry.storedName;
        std::replace(stored.begin(), stored.end(), '\0', ' ');
        const bool sameName =
            stored == st.name ||
            (!entry.unicodeName.empty() && entry.unicodeName.substr(0, entry.unicodeName.find('\0')) == st.name);
        if (!sameName || ((st.valid & ZIP_STAT_SIZE) && st.size != records[i].size) ||
            ((st.valid & ZIP_STAT_COMP_SIZE) && st.comp_size != records[i].compressedSize) ||
            ((st.valid & ZIP_STAT_CRC) && st.crc != records[i].crc))
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<EntryRecord>> readCentralDirectory(int fd, zip_t* archive) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size < off_t(kEndRecordSize)) return std::nullopt;
    const uint64_t fileSize = uint64_t(st.st_size);
    const size_t tailSize = size_t(std::min<uint64_t>(fileSize, kEndRecordSize + kLongestComment));
    std::vector<unsigned char> tail(tailSize);
    const uint64_t tailAt = fileSize - tailSize;
    if (!fileio::readAt(fd, tailAt, tail.data(), tail.size())) return std::nullopt;

    for (size_t i = tailSize - kEndRecordSize + 1; i-- > 0;) {
        if (std::memcmp(tail.data() + i, "PK\5\6", 4) != 0) continue;
        auto records = parseDirectory(fd, fileSize, tailAt + i, tail.data() + i);
        if (!records || !sameAsLibzip(*records, archive)) continue;
        std::vector<EntryRecord> entries;
        entries.reserve(records->size());
        for (Record& rec : *records) {
            EntryRecord& entry = rec.entry;
            unsigned char local[kLocalHeaderSize];
            entry.end = addCapped(entry.headerOffset, kLocalHeaderSize);
            // A local header that can't be read is libzip's to report when the entry is read.
            if (fileio::readAt(fd, entry.headerOffset, local, sizeof local) && std::memcmp(local, "PK\3\4", 4) == 0)
                entry.end = addCapped(addCapped(entry.end, uint64_t(get16(local + 26)) + get16(local + 28)),
                                      rec.compressedSize);
            entries.push_back(std::move(entry));
        }
        return entries;
    }
    return std::nullopt;
}

bool nameHoldsZero(const EntryRecord& entry) {
    return entry.storedName.find('\0') != std::string::npos || entry.unicodeName.find('\0') != std::string::npos;
}

std::vector<bool> overlapping(const std::vector<EntryRecord>& entries) {
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return entries[a].headerOffset < entries[b].headerOffset; });
    // In the order of their offsets, an entry that begins before the furthest end so far overlaps the
    // entry that reaches there; every entry of an overlapping pair is marked so.
    std::vector<bool> marked(entries.size(), false);
    size_t furthest = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        if (k > 0 && entries[i].headerOffset < entries[furthest].end) {
            marked[i] = true;
            marked[furthest] = true;
        }
        if (k == 0 || entries[i].end > entries[furthest].end) furthest = i;
    }
    return marked;
}

}  // namespace svskin2
