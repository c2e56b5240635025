// The game's paks listed, sorted as the engine sorts them, and searched from the last.
#include "game/pakstack.h"

#include "platform/host/fileio.h"
#include "platform/system/files.h"
#include "platform/system/codepage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

using ZipDirectory::folded;

bool endsWithFolded(std::string_view name, std::string_view tail) {
    return name.size() >= tail.size() && PakStack::sameName(name.substr(name.size() - tail.size()), tail);
}

fileio::Fd openFile(const std::string& hostPath) {
    return fileio::Fd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
}

}  // namespace

bool PakStack::sortsBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return folded(x) < folded(y); });
}

PakStack PakStack::open(const QString& gameFolder) {
    PakStack stack;
    if (gameFolder.isEmpty()) return stack;
    for (const QString& folder : kFolders) {
        // Found as the tool finds the mod folder it writes to: through the DOS path rules, in any case.
        const std::string host = rt::hostPathText(gameFolder + QLatin1Char('\\') + folder);
        if (!host.empty()) stack.addFolder(host, folder, folder == kFolders.first());
    }
    return stack;
}

void PakStack::addFolder(const std::string& hostFolder, const QString& shownFolder, bool modFolder) {
    std::vector<std::string> names;
    {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(hostFolder.c_str()), ::closedir);
        if (!dir) return;
        while (const dirent* e = ::readdir(dir.get())) {
            const std::string name = e->d_name;
            if (!endsWithFolded(name, ".pk3") || (modFolder && sameName(name, rt::hostText(kPassedOver)))) continue;
            struct stat st;
            if (::stat((hostFolder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            names.push_back(name);
        }
    }
    // The engine searches the pak whose name sorts last first.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return sortsBefore(b, a); });
    for (const std::string& name : names) {
        Pak pak;
        pak.folder = shownFolder;
        pak.name = rt::fromHostText(name);
        pak.hostPath = hostFolder + "/" + name;
        const fileio::Fd fd = openFile(pak.hostPath);
        if (auto entries = fd.ok() ? ZipDirectory::read(fd.get()) : std::nullopt) {
            pak.readable = true;
            pak.entries = std::move(*entries);
        }
        m_paks.push_back(std::move(pak));
    }
}

bool PakStack::noneReadable() const {
    return std::none_of(m_paks.begin(), m_paks.end(), [](const Pak& p) { return p.readable; });
}

PakStack::File PakStack::find(std::string_view name) const {
    for (const Pak& pak : m_paks) {
        if (!pak.readable) continue;
        if (const ZipDirectory::Entry* entry = ZipDirectory::find(pak.entries, name)) return {&pak, entry};
    }
    return {};
}

std::optional<std::string> PakStack::read(const File& file, uint64_t maxSize) const {
    if (!file) return std::nullopt;
    const fileio::Fd fd = openFile(file.pak->hostPath);
    if (!fd.ok()) return std::nullopt;
    return ZipDirectory::extract(fd.get(), *file.entry, maxSize);
}

std::vector<std::string> PakStack::list(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> names;
    std::set<std::string> seen;  // the names found, ASCII letters folded
    auto firstTime = [&seen](const std::string& name) {
        std::string key = name;
        for (char& c : key) c = char(folded(c));
        return seen.insert(key).second;
    };
    for (const Pak& pak : m_paks) {
        if (!pak.readable) continue;
        for (const ZipDirectory::Entry& e : pak.entries) {
            if (e.nameCut || e.name.size() <= folder.size() || !sameName(std::string_view(e.name).substr(0, folder.size()), folder))
                continue;
            // The folder's files and those of the folders just below it, as the engine lists a pak's.
            const std::string_view rest = std::string_view(e.name).substr(folder.size());
            const size_t slash = rest.find('/');
            if ((slash != std::string_view::npos && rest.find('/', slash + 1) != std::string_view::npos) ||
                !endsWithFolded(rest, extension))
                continue;
            if (firstTime(e.name)) names.push_back(e.name);
        }
    }
    return names;
}
