// Turns the names handed to ZpArchive (DOS paths, last component possibly a wildcard) into the
// files to archive and the entry name each gets.
#pragma once
#include <sys/types.h>
#include <string>
#include <vector>

namespace svskin1 {

struct FileToAdd {
    std::string hostPath;   // where the file is on this machine
    std::string entryName;  // its name in the archive: components joined by "/", no leading "/"
};

// The files one name matches, in a stable order (folder listings sorted by name). Texts are UTF-8.
//
// An absolute name ("C:\a\b", "\a\b", "/a/b") gives entries named by its path without drive and
// leading separator; a relative one is taken from `rootDir` (the working folder when empty) and
// gives entries named by its path relative to that folder. "." and ".." are resolved within the
// name itself and never climb above the drive's root or `rootDir`, so no entry name holds them.
// Each component of an entry name is spelt as the folder or file is on disk. The last component
// may hold '*' and '?' (without regard to case; "*.*" matches every name). A folder the name
// matches is passed over, or, with `recurse`, gives every file beneath it. A name that matches
// nothing gives nothing. The file (device, inode) `skip` is never returned: the archive itself.
std::vector<FileToAdd> gatherFiles(const std::string& name, const std::string& rootDir, bool recurse, dev_t skipDev,
                                   ino_t skipIno);

}  // namespace svskin1
