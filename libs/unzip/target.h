// The target folder of an extraction: every file lands inside it, whatever an entry's name says.
#pragma once
#include "platform/host/fileio.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

namespace svskin2 {

using fileio::AtomicFile;
using fileio::Fd;

// The parts of an entry name that may be used below the target: the name split at "/" and "\",
// a drive ("C:") taken off the front, empty, "." and ".." parts dropped. Empty when nothing is left.
std::vector<std::string> safeParts(const std::string& entryName);

// Whether the name ends in a usable file name: not in a separator, ".", ".." or a bare drive ("C:").
bool namesAFile(const std::string& entryName);

// Opens the folder at a host path, making it and its parents when missing. Links in this path are
// followed (it is the caller's own choice of folder); not ok() with errno set on failure.
Fd openTargetRoot(const std::string& hostPath);

// Opens the folder `parts` below `root`. Each part must be a real folder: a link is never
// followed. With `make`, missing folders are made. Not ok() with errno set on failure (ENOTDIR or
// ELOOP for a part that is a file or a link).
Fd openFolderBelow(int root, const std::vector<std::string>& parts, bool make);

// What lies at `name` in the folder `dir`, without following a link: false when nothing does.
bool lookUp(int dir, const std::string& name, struct stat* st);

// Puts a file written beside its place (an AtomicFile made with the folder and the name, which
// replaces a link there, never what it points to) in place with its mode and modification time.
bool commitFile(AtomicFile& file, mode_t mode, time_t modified);

}  // namespace svskin2
