// Owners of libzip's handles, shared by both archive libraries: each frees its handle once, and a
// handle given to libzip is released from its owner first.
#pragma once
#include <zip.h>

#include <memory>

namespace svskin {

struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
// An open archive; dropping it discards every change (zip_close, then release(), writes them).
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
// An entry open for reading.
using ZipEntryFile = std::unique_ptr<zip_file_t, ZipFileClose>;

struct ZipSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
// A source not yet handed to an archive.
using ZipSource = std::unique_ptr<zip_source_t, ZipSourceFree>;

}  // namespace svskin
