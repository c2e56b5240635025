// The skins folder: beside the program, or the player's own in the data home.
#include "skin/skinsfolder.h"

#include "platform/system/codepage.h"
#include "platform/system/dospath.h"
#include "platform/host/fileio.h"
#include "platform/system/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <cstdlib>

namespace SkinsFolder {

namespace {

// Makes `folder` with copies of the files in `samples`: filled under a temporary name beside it, then
// renamed, so a start that is cut short leaves no half-filled folder that the next start would keep.
// 0 once the folder is there (made here or, meanwhile, by another start), else the errno of the step
// that failed.
int makeWithCopies(const QString& folder, const QString& samples) {
    const QFileInfo target(folder);
    const std::string parent = rt::hostText(target.absolutePath());
    if (!fileio::makeFolders(parent)) return errno;
    fileio::TemporaryFolder temp(parent, "Skins-");
    if (!temp.ok()) return errno;
    const QString staging = rt::fromHostText(temp.path());
    const QDir from(samples);
    for (const QFileInfo& sample : from.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString copy = staging + QLatin1Char('/') + sample.fileName();
        // The copy is the player's to change or delete, whatever marks the sample carried.
        if (QFile::copy(sample.absoluteFilePath(), copy))
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // Another start may have made the folder meanwhile, or the player an empty one: then that folder
    // stays, and this copy goes.
    if (temp.place(rt::hostText(folder), 0755) || errno == EEXIST) return 0;
    return errno;
}

// Why the folder at `folder` can't be listed: the errno of the look, kNotAFolder when something else
// is there; 0 when it can.
constexpr int kNotAFolder = -1;
int unusable(const QString& folder) {
    const std::string host = rt::hostText(folder);
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return kNotAFolder;
    std::vector<fileio::FolderEntry> entries;
    return fileio::listFolder(host, &entries, false) ? 0 : errno;
}

}  // namespace

bool isPlayersFolder(const QString& programFolder) {
    if (QFileInfo::exists(programFolder + QLatin1Char('/') + QLatin1String(kPackageMark))) return false;
    return QFileInfo(programFolder).isDir() && fileio::userMayWrite(rt::hostText(programFolder));
}

QString playersOwnFolder() {
    return rt::fromUtf8(QByteArray::fromStdString(dospath::dataHomePath())) + QStringLiteral("/svrail/Skins");
}

QString path(QString* problem) {
    const QString program = rt::appPath();
    const QString beside = program + QStringLiteral("/Skins");
    if (problem) problem->clear();
    if (isPlayersFolder(program)) return beside;
    const QString own = playersOwnFolder();
    int error = unusable(own);
    if (error == ENOENT) error = makeWithCopies(own, beside);
    if (error == 0) error = unusable(own);
    if (error == 0) return own;
    // The player's own folder is the tool's choice, so its failure is the tool's to explain: the
    // folder and the system's reason, and the samples beside the program listed in its place.
    if (problem) {
        //: Message box above: its %2 when a file stands where the skins folder should be; the box sizes itself. A
        //: full stop follows in the message.
        const QString why = error == kNotAFolder ? QCoreApplication::translate("SkinsFolder", "It is not a folder")
                                                 : rt::fromHostText(std::strerror(error));
        //: Message box (exclamation icon, OK) over the main window when the player's own skins folder can't be used;
        //: the box sizes itself. %1: the folder's path, alone between blank lines; %2: why, "It is not a folder" or
        //: the system's reason (in the system's language).
        *problem = QCoreApplication::translate(
                       "SkinsFolder",
                       "Your skins folder can't be used:\n\n%1\n\n%2.\n\nThe list shows the sample skins "
                       "beside SV Rail Vevevoz instead. Make that folder one you may write to (or move away "
                       "what is in its place), then open SV Rail Vevevoz again.")
                       .arg(own, why);
    }
    return beside;
}

}  // namespace SkinsFolder
