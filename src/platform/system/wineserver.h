// Whether Wine is running on a prefix. While it runs, its wineserver holds the prefix's registry in
// memory and writes it over system.reg and user.reg when it ends, so a change made to the files in
// the meantime is lost.
#pragma once
#include <string>
#include <vector>

namespace wineserver {

// Where a wineserver for `prefix` has its socket: /tmp/.wine-<uid>/server-<dev>-<inode>/socket, the
// device and inode of the prefix folder in hex; and, for Wine builds that make the server folder
// under a random name and write that name in <prefix>/wineserver, <$TMPDIR>/<name>/server-.../socket
// and the same under /tmp. Empty when the prefix folder doesn't exist.
std::vector<std::string> socketPaths(const std::string& prefix);

// Whether a wineserver answers for `prefix`: a connect() to one of those sockets succeeds.
bool running(const std::string& prefix);

}  // namespace wineserver
