// Finding a prefix's running wineserver by its socket.
#include "platform/system/wineserver.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace wineserver {
namespace {

// The server folder's name that <prefix>/wineserver holds, when it is one plain name.
std::string randomFolderName(const std::string& prefix) {
    const int fd = ::open((prefix + "/wineserver").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    char buffer[256];
    ssize_t n = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0) return {};
    std::string name(buffer, size_t(n));
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r' || name.back() == ' ')) name.pop_back();
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return {};
    return name;
}

bool answers(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

std::vector<std::string> socketPaths(const std::string& prefix) {
    struct stat st {};
    if (prefix.empty() || ::stat(prefix.c_str(), &st) != 0) return {};
    char server[64];
    std::snprintf(server, sizeof server, "/server-%llx-%llx/socket", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::vector<std::string> paths{"/tmp/.wine-" + std::to_string(::getuid()) + server};
    if (const std::string name = randomFolderName(prefix); !name.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        if (tmp && *tmp == '/' && std::strcmp(tmp, "/tmp") != 0) paths.push_back(tmp + ("/" + name) + server);
        paths.push_back("/tmp/" + name + server);
    }
    return paths;
}

bool running(const std::string& prefix) {
    for (const std::string& path : socketPaths(prefix))
        if (answers(path)) return true;
    return false;
}

}  // namespace wineserver
