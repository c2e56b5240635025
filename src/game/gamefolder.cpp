// The game folder's registry value: read, checked for its Stormvault folder, recorded.
#include "game/gamefolder.h"

#include "game/gamename.h"
#include "platform/host/fileio.h"
#include "platform/system/files.h"
#include "platform/system/codepage.h"
#include "platform/system/dospath.h"
#include "platform/system/wineserver.h"
#include "registry/register.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace GameFolder {

QString fromRegistry() {
    const QString folder = Register::ReadRegString(kKey, kValue).toString();
    if (folder == QLatin1String("Error") || folder.trimmed().isEmpty()) return QString();
    // A folder that is gone, or has no Stormvault folder for the package, is looked for anew.
    if (!hasStormvault(rt::hostPath(folder))) return QString();
    return folder;
}

bool hasStormvault(const QString& hostFolder) {
    if (hostFolder.isEmpty()) return false;
    if (QFileInfo(QDir(hostFolder).filePath(QStringLiteral("Stormvault"))).isDir()) return true;
    std::vector<fileio::FolderEntry> entries;
    fileio::listFolder(rt::hostText(hostFolder), &entries);
    for (const fileio::FolderEntry& e : entries)
        if (e.kind == fileio::FolderEntry::Kind::Folder && GameName::equalNoCase(e.name, "Stormvault")) return true;
    return false;
}

QString wineRunning(const QString& prefix) {
    if (!wineserver::running(rt::hostText(prefix))) return QString();
    //: Message box (exclamation icon, OK) before the game folder is recorded, and the apply button's notice; svreg's
    //: error line. The box sizes itself. %1: the Wine prefix's folder. 'wineserver -k' is a command: keep it.
    return QCoreApplication::translate("GameFolder",
                                       "Wine is running on the prefix %1, and when it ends it writes its own copy of "
                                       "the registry over any change made now. Close the game, or run wineserver -k, "
                                       "first.")
        .arg(prefix);
}

QString record(const GameFinder::Candidate& folder) {
    const QString prefix = rt::fromHostText(dospath::prefixPath());
    if (QString running = wineRunning(prefix); !running.isEmpty()) return running;
    const QString value = dospath::toHost("Z:\\") == "/" ? folder.dosPath : folder.hostPath;
    const bool written =
        Register::CreateRegKey(kKey).toBool() && Register::WriteRegString(kKey, kValue, value).toBool();
    if (written && Register::ReadRegString(kKey, kValue).toString() == value) return QString();
    //: Message box (exclamation icon, OK) after the player chose a game folder; svreg's error line. The box sizes
    //: itself. %1: the folder as recorded (a Z: path); %2: the registry file's path (…/system.reg).
    return QCoreApplication::translate("GameFolder", "The game folder %1 could not be recorded in %2.")
        .arg(value, QDir(prefix).filePath(QStringLiteral("system.reg")));
}

}  // namespace GameFolder
