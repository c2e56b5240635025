// ZipDirectory: the end record found from the file's tail, the central records parsed from one read
// of the directory, a stored or deflated entry inflated by zlib, CRC-32 by zlib.
#include "game/zipdirectory.h"

#include "platform/host/fileio.h"
#include "platform/host/ziprecords.h"
#include "game/gamename.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace ZipDirectory {

namespace {

using namespace ziprecords;

constexpr size_t kBlock = 64 * 1024;

// The reasons given more than once, in the player's language (made when asked: the translation is
// installed after the program starts). Each continues a sentence of GameFiles' ("... can't be read: %2").
QString noEndRecord() {
    //: Why a pak of the game, or a file in it, can't be read: continues "%1 can't be read: " (lower case), shown in the
    //: main window's tool tips of the preview square and the list's entries, the 3D view's note, and the paint
    //: template's box; they size themselves. "It": the pak. End record: the ZIP format's closing record.
    return QCoreApplication::translate("ZipDirectory", "it is no ZIP archive (it has no end record)");
}
QString directoryOutside() {
    //: Why a pak of the game can't be read: continues "%1 can't be read: " (lower case), shown in the main window's
    //: tool tips, the 3D view's note and the paint template's box; they size themselves. "Its directory": the ZIP
    //: archive's list of its files.
    return QCoreApplication::translate("ZipDirectory", "its directory lies outside the file");
}
QString directoryCut() {
    //: Why a pak of the game can't be read: continues "%1 can't be read: " (lower case), shown in the main window's
    //: tool tips, the 3D view's note and the paint template's box; they size themselves. "Cut short": the file ends
    //: before its directory does.
    return QCoreApplication::translate("ZipDirectory", "its directory is cut short");
}
QString damaged() {
    //: Why a file in a pak of the game can't be read: continues "%1 can't be read: " (lower case), shown in the main
    //: window's tool tips, the 3D view's note and the paint template's box; they size themselves. "It": the file.
    return QCoreApplication::translate("ZipDirectory", "its bytes are damaged");
}
QString tooLarge() {
    //: Why a file in a pak of the game can't be read: continues "%1 can't be read: " (lower case), shown in the main
    //: window's tool tips, the 3D view's note and the paint template's box; they size themselves. SV Rail Vevevoz is
    //: the program's name.
    return QCoreApplication::translate("ZipDirectory", "it is larger than SV Rail Vevevoz reads");
}
QString cantRead() {
    //: Why a pak of the game can't be read: continues "%1 can't be read: " (lower case), shown in the main window's
    //: tool tips, the 3D view's note and the paint template's box; they size themselves. "It": the pak.
    return QCoreApplication::translate("ZipDirectory", "it can't be read");
}

}  // namespace

Result<std::vector<Entry>> read(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return failed(cantRead(), errno);
    //: Why a pak of the game can't be read: continues "%1 can't be read: " (lower case), shown in the main window's
    //: tool tips, the 3D view's note and the paint template's box; they size themselves. "It": the pak's name, which is
    //: a folder or a device here.
    if (!S_ISREG(st.st_mode)) return failed(QCoreApplication::translate("ZipDirectory", "it is not a file"));
    const uint64_t fileSize = uint64_t(st.st_size);
    if (fileSize < end::kSize) return failed(noEndRecord());

    // The end record is followed by a comment of at most 65535 bytes: it lies in the file's tail.
    const size_t tailSize = size_t(std::min<uint64_t>(fileSize, end::kSize + end::kLongestComment));
    const uint64_t tailStart = fileSize - tailSize;
    std::vector<unsigned char> tail(tailSize);
    if (!fileio::readAt(fd, tailStart, tail.data(), tailSize)) return failed(cantRead(), errno);

    // From the end backwards: the first record that fits the file is the archive's.
    for (size_t at = tailSize - end::kSize + 1; at-- > 0;) {
        const unsigned char* e = tail.data() + at;
        if (le32(e) != end::kSignature) continue;
        const uint16_t disk = le16(e + end::kDisk), cdDisk = le16(e + end::kDirectoryDisk);
        const uint16_t onDisk = le16(e + end::kEntriesOnDisk), count = le16(e + end::kEntries);
        const uint32_t cdSize = le32(e + end::kDirectorySize), cdOffset = le32(e + end::kDirectoryOffset);
        if (at + end::kSize + le16(e + end::kCommentLength) > tailSize) continue;
        // Split archives and ZIP64 (its markers in the end record) are not read, as the game reads none.
        if (disk != 0 || cdDisk != 0 || onDisk != count || count == 0xFFFF || cdSize == 0xFFFFFFFF ||
            cdOffset == 0xFFFFFFFF)
            //: Why a pak of the game can't be read: continues "%1 can't be read: " (lower case), shown in the main
            //: window's tool tips, the 3D view's note and the paint template's box; they size themselves. A split
            //: archive spans several files; ZIP64 is the ZIP format's large-file extension.
            return failed(QCoreApplication::translate("ZipDirectory",
                                                      "it is a split or ZIP64 archive, which the game doesn't read"));
        const uint64_t endPos = tailStart + at;
        if (uint64_t(cdOffset) + cdSize > endPos) return failed(directoryOutside());
        // Bytes before the archive (a self-extractor's stub) shift every offset by the same amount.
        const uint64_t base = endPos - (uint64_t(cdOffset) + cdSize);
        if (uint64_t(count) * central::kSize > cdSize) return failed(directoryCut());

        // Record by record: the declared size is only a bound, and a directory that holds no record
        // where one should be is refused at once, whatever size it claims.
        CentralRecords records(fd, base + cdOffset, cdSize);
        std::vector<Entry> entries;
        entries.reserve(std::min<size_t>(count, 1024));
        for (uint32_t i = 0; i < count; ++i) {
            const unsigned char* r = records.next();
            if (!r) return failed(directoryCut());
            Entry entry;
            entry.flags = le16(r + central::kFlags);
            entry.method = le16(r + central::kMethod);
            entry.crc = le32(r + central::kCrc);
            entry.compressedSize = le32(r + central::kCompressedSize);
            entry.size = le32(r + central::kUncompressedSize);
            const uint32_t localHeader = le32(r + central::kLocalHeaderOffset);
            if (entry.compressedSize == 0xFFFFFFFF || entry.size == 0xFFFFFFFF || localHeader == 0xFFFFFFFF)
                //: Why a pak of the game can't be read: continues "%1 can't be read: " (lower case), shown in the main
                //: window's tool tips, the 3D view's note and the paint template's box; they size themselves. ZIP64:
                //: the ZIP format's large-file extension.
                return failed(
                    QCoreApplication::translate("ZipDirectory", "it is a ZIP64 archive, which the game doesn't read"));
            entry.localHeader = base + localHeader;
            const size_t nameSize = le16(r + central::kNameLength);
            entry.name.assign(reinterpret_cast<const char*>(r + central::kSize), std::min(nameSize, kLongestName));
            entry.nameCut = nameSize > kLongestName;
            entries.push_back(std::move(entry));
        }
        return entries;
    }
    return failed(noEndRecord());
}

const Entry* find(const std::vector<Entry>& entries, std::string_view name) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (!it->nameCut && GameName::samePath(it->name, name)) return &*it;
    return nullptr;
}

Result<std::string> extract(int fd, const Entry& entry, uint64_t maxSize) {
    //: Why a file in a pak of the game can't be read: continues "%1 can't be read: " (lower case), shown in the main
    //: window's tool tips, the 3D view's note and the paint template's box; they size themselves. "It": the file.
    if ((entry.flags & 1) != 0) return failed(QCoreApplication::translate("ZipDirectory", "it is encrypted"));
    if (entry.size > maxSize) return failed(tooLarge());
    if (entry.method != 0 && entry.method != 8)
        //: Why a file in a pak of the game can't be read: continues "%1 can't be read: " (lower case), shown in the
        //: main window's tool tips, the 3D view's note and the paint template's box; they size themselves. %1: the ZIP
        //: compression method's number (14, 93); the game reads stored and deflated files only.
        return failed(
            QCoreApplication::translate("ZipDirectory", "it is compressed with method %1, which the game doesn't read")
                .arg(entry.method));
    if (entry.method == 0 && entry.compressedSize != entry.size) return failed(damaged());
    unsigned char header[local::kSize];
    if (!fileio::readAt(fd, entry.localHeader, header, local::kSize) || le32(header) != local::kSignature)
        return failed(damaged());
    uint64_t at = entry.localHeader + local::kSize + le16(header + local::kNameLength) + le16(header + local::kExtraLength);

    std::string out(size_t(entry.size), '\0');
    if (entry.method == 0) {
        if (entry.size > 0 && !fileio::readAt(fd, at, out.data(), out.size())) return failed(damaged(), errno);
    } else {
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return failed(damaged());
        std::vector<unsigned char> in(kBlock);
        uint64_t left = entry.compressedSize;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        int result = Z_OK;
        while (result == Z_OK) {
            if (z.avail_in == 0) {
                if (left == 0) break;
                const size_t n = size_t(std::min<uint64_t>(left, in.size()));
                if (!fileio::readAt(fd, at, in.data(), n)) break;
                at += n;
                left -= n;
                z.next_in = in.data();
                z.avail_in = uInt(n);
            }
            result = inflate(&z, Z_NO_FLUSH);
            if (result == Z_BUF_ERROR && z.avail_out == 0) break;  // more data than the size claims
        }
        const bool whole = result == Z_STREAM_END && z.avail_out == 0;
        inflateEnd(&z);
        if (!whole) return failed(damaged());
    }
    if (crc32(0, out.data(), out.size()) != entry.crc) return failed(damaged());
    return out;
}

uint32_t crc32(uint32_t crc, const void* data, size_t size) {
    const auto* at = static_cast<const Bytef*>(data);
    while (size > 0) {
        const uInt n = uInt(std::min<size_t>(size, 1u << 30));
        crc = uint32_t(::crc32(crc, at, n));
        at += n;
        size -= n;
    }
    return crc;
}

Result<uint32_t> crc32OfFile(int fd, uint64_t* size) {
    uint32_t crc = 0;
    uint64_t total = 0;
    const bool read = fileio::readEach(fd, [&](const unsigned char* block, size_t n) {
        crc = crc32(crc, block, n);
        total += n;
    });
    if (!read) return failed(QString::fromLocal8Bit(std::strerror(errno ? errno : EIO)), errno ? errno : EIO);
    if (size) *size = total;
    return crc;
}

}  // namespace ZipDirectory
