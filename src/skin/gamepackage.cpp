// GamePackage: the package's central directory, the data pack's names, the converted-skin record in
// the registry, the skin a package was made from, free names beside a file.
#include "skin/gamepackage.h"

#include "game/gamefolder.h"
#include "platform/system/codepage.h"
#include "platform/system/dospath.h"
#include "platform/host/fileio.h"
#include "platform/system/files.h"
#include "platform/system/program.h"
#include "registry/register.h"

#include <QCoreApplication>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unordered_set>

namespace GamePackage {

namespace {

const QString kSkinValue = QStringLiteral("SkinName");
const QString kSkinFileValue = QStringLiteral("SkinFile");
const QString kPackedValue = QStringLiteral("PackedSkin");
const std::string kFolder = "models/weapons2/railgun/";


fileio::Fd openFile(const std::string& hostPath) {
    return fileio::Fd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
}

// "<size> <crc in hex>", as the record keeps an identity.
QString identityText(const Identity& id) {
    return QStringLiteral("%1 %2").arg(id.size).arg(id.crc, 8, 16, QLatin1Char('0'));
}

Identity parseIdentity(const QString& value) {
    const QStringList parts = value.split(QLatin1Char(' '));
    bool sizeOk = false, crcOk = false;
    Identity id;
    if (parts.size() != 2) return id;
    const qint64 size = parts[0].toLongLong(&sizeOk);
    const quint32 crc = parts[1].toUInt(&crcOk, 16);
    if (sizeOk && crcOk && size >= 0) id = {size, crc};
    return id;
}

// A text value of the record, whatever its length (the string reader stops at 254 bytes); empty when
// it can't be read.
QString readValue(const QString& name) {
    const QVariant value = Register::ReadRegBytes(kRecordKey, name);
    if (!value.isValid() || value.toString() == QLatin1String("Error")) return QString();
    QString stored = value.toString();
    while (stored.endsWith(QChar(0))) stored.chop(1);
    return stored;
}

// The names of the data pack's files as the skin application packs them: flat, in the railgun folder.
Result<std::unordered_set<std::string>> dataPackEntries() {
    const QString packName = rt::appPath() + QStringLiteral("/SVdata.dat");
    const fileio::Fd fd = openFile(rt::hostPathText(packName));
    if (!fd.ok()) return failed(QStringLiteral("%1 can't be read: %2.").arg(packName, rt::fromHostText(std::strerror(errno))), errno);
    const auto entries = ZipDirectory::read(fd.get());
    if (!entries) return failed(QStringLiteral("%1 is no ZIP archive.").arg(packName));
    std::unordered_set<std::string> names;
    for (const ZipDirectory::Entry& e : *entries) {
        if (e.name.empty() || e.name.back() == '/' || e.name.back() == '\\') continue;  // a folder
        const size_t cut = e.name.find_last_of("/\\");
        names.insert(kFolder + (cut == std::string::npos ? e.name : e.name.substr(cut + 1)));
    }
    return names;
}

}  // namespace

QString packagePath(const QString& gameFolder) { return gameFolder + QStringLiteral("\\Stormvault\\PakSkin.pk3"); }

const ZipDirectory::Entry* Package::skin() const {
    return kind == Kind::Zip ? ZipDirectory::find(entries, rt::hostText(kSkinEntry)) : nullptr;
}

Package inspect(const QString& gameFolder) {
    Package p;
    p.hostPath = rt::hostPath(packagePath(gameFolder));
    const std::string host = rt::hostText(p.hostPath);
    struct stat st;
    if (host.empty() || ::lstat(host.c_str(), &st) != 0) return p;
    // A link is followed, as the game follows it; one that leads nowhere is a name taken all the same.
    if (S_ISLNK(st.st_mode) && ::stat(host.c_str(), &st) != 0) {
        p.kind = Kind::NotAFile;
        return p;
    }
    if (!S_ISREG(st.st_mode)) {
        p.kind = Kind::NotAFile;
        return p;
    }
    p.readOnly = (dospath::attributes(host, st) & dospath::ReadOnly) != 0;
    const fileio::Fd fd = openFile(host);
    if (!fd.ok()) {
        p.kind = Kind::NotZip;
        return p;
    }
    auto entries = ZipDirectory::read(fd.get());
    if (!entries) {
        p.kind = Kind::NotZip;
        return p;
    }
    p.kind = Kind::Zip;
    p.entries = std::move(*entries);
    return p;
}

bool madeByTool(const Package& package) {
    if (package.kind != Kind::Zip) return false;
    const auto wanted = dataPackEntries();
    if (!wanted) return false;
    std::unordered_set<std::string> present;
    for (const ZipDirectory::Entry& e : package.entries) present.insert(e.name);
    for (const std::string& name : *wanted)
        if (!present.count(name)) return false;
    return true;
}

QStringList addedFiles(const Package& package) {
    const auto ours = dataPackEntries();
    if (!ours) return {};
    const std::string skin = rt::hostText(kSkinEntry);
    QStringList added;
    for (const ZipDirectory::Entry& e : package.entries) {
        if (e.name.empty() || e.name.back() == '/' || e.name == skin || ours->count(e.name)) continue;
        added << rt::fromHostText(e.name);
    }
    return added;
}

Result<Identity> identityOfFile(const QString& hostPath) {
    const fileio::Fd fd = openFile(rt::hostText(hostPath));
    uint64_t size = 0;
    const int openError = fd.ok() ? 0 : errno;
    const Result<uint32_t> crc = fd.ok() ? ZipDirectory::crc32OfFile(fd.get(), &size) : Result<uint32_t>(failed(QString(), openError));
    if (!crc) {
        const int error = crc.failure().systemError != 0 ? crc.failure().systemError : EIO;
        return failed(QStringLiteral("%1 can't be read: %2.").arg(hostPath, rt::fromHostText(std::strerror(error))), error);
    }
    return Identity{qint64(size), *crc};
}

Identity identityOfEntry(const ZipDirectory::Entry& entry) { return Identity{qint64(entry.size), entry.crc}; }

Result<void> writeRecord(const QString& skinName, const Identity& skin, const Identity& packed) {
    if (Register::CreateRegKey(kRecordKey).toBool() && Register::WriteRegString(kRecordKey, kSkinValue, skinName).toBool() &&
        Register::WriteRegString(kRecordKey, kSkinFileValue, identityText(skin)).toBool() &&
        Register::WriteRegString(kRecordKey, kPackedValue, identityText(packed)).toBool())
        return {};
    const QString prefix = rt::fromHostText(dospath::prefixPath());
    const QString why = GameFolder::wineRunning(prefix);
    if (!why.isEmpty()) return failed(why);
    //: Message box below (%2): why the registry note can't be written; the box sizes itself. %1: the path of the
    //: prefix's user.reg.
    return failed(QCoreApplication::translate("GamePackage", "The registry file %1 can't be written.")
                      .arg(prefix + QStringLiteral("/user.reg")));
}

Worn worn(const QString& gameFolder, const QString& skinsFolder, const QList<rt::FoundFile>& skins) {
    Worn result;
    if (gameFolder.isEmpty()) return result;
    const Package package = inspect(gameFolder);
    // Nothing the game loads there (no file, a folder, a link to nowhere, no ZIP archive it reads, or
    // one without the railgun's texture): the railgun wears the game's own.
    const ZipDirectory::Entry* packed = package.skin();
    if (!packed) {
        result.gameOwn = true;
        return result;
    }
    const Identity packedId = identityOfEntry(*packed);
    const QString folder = rt::hostPath(skinsFolder) + QLatin1Char('/');
    auto sameFile = [&](const rt::FoundFile& file, const Identity& id) {
        if (file.size != id.size) return false;
        const Result<Identity> read = identityOfFile(folder + file.name);
        return read.ok() && *read == id;
    };

    // A converted skin: its record, while the package is the one it made.
    if (parseIdentity(readValue(kPackedValue)) == packedId) {
        const QString name = readValue(kSkinValue);
        const Identity file = parseIdentity(readValue(kSkinFileValue));
        for (const rt::FoundFile& f : skins) {
            if (f.name != name) continue;
            if (file.isValid() && sameFile(f, file)) result.skin = f.name;
            break;
        }
        if (!result.skin.isEmpty()) return result;
    }
    // A skin packed as it is.
    for (const rt::FoundFile& f : skins) {
        if (sameFile(f, packedId)) {
            result.skin = f.name;
            break;
        }
    }
    return result;
}

QString keptName(const QString& hostPath) {
    const qsizetype slash = hostPath.lastIndexOf(QLatin1Char('/'));
    const QString folder = hostPath.left(slash + 1);
    const QString name = hostPath.mid(slash + 1);
    // Every name in the folder, compared without regard to case as the game's folder may be seen
    // through Wine.
    QSet<QString> taken;
    std::vector<fileio::FolderEntry> entries;
    fileio::listFolder(rt::hostText(folder.isEmpty() ? QStringLiteral(".") : folder), &entries, false);
    for (const fileio::FolderEntry& e : entries) taken.insert(rt::fromHostText(e.name).toCaseFolded());
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? name + QStringLiteral(".old") : name + QStringLiteral(".%1.old").arg(n);
        if (!taken.contains(candidate.toCaseFolded())) return folder + candidate;
    }
}

}  // namespace GamePackage
