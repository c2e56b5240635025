// The archive on disk as libzip reads and writes it. libzip's own file source names its temporary
// output from OpenSSL's generator, whose first use costs more than the whole rest of writing a
// small package; this one writes through the tree's atomic replace (fileio::AtomicFile): the new
// archive is written beside the old one, synced and renamed over it only when complete, a failed
// write removes it, the archive keeps its permissions (a new one gets 0666 less the umask), and an
// archive that is a link stays one (the file it points to is replaced).
#pragma once
#include <zip.h>
#include <string>

namespace svskin1 {

// zip_open for the file at host path `path`, with zip_open's flags; on failure returns null and
// sets `error`.
zip_t* openArchive(const std::string& path, int flags, zip_error_t* error);

}  // namespace svskin1
