// Late-bound objects by programmatic name, and the file system object's folder deletion.
#include "platform/system/scripting.h"

#include "platform/host/fileio.h"
#include "platform/system/codepage.h"
#include "platform/system/dospath.h"
#include "platform/system/files.h"
#include "platform/system/error.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace rt {
namespace {


std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<fileio::FolderEntry> entries;
    if (!fileio::listFolder(folder, &entries, false)) raiseFileSystemError(errno);
    std::vector<std::string> names;
    for (fileio::FolderEntry& e : entries) names.push_back(std::move(e.name));
    std::sort(names.begin(), names.end());
    return names;
}

// Deletes a real folder (not a link to one) and its contents. A link inside is removed itself,
// never followed, so nothing outside the tree is touched.
void deleteTree(const std::string& folder, bool force) {
    for (const std::string& name : entriesOf(folder)) {
        const std::string path = folder + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) continue;
            raiseFileSystemError(errno);
        }
        if (S_ISDIR(st.st_mode)) {
            deleteTree(path, force);
            continue;
        }
        if (!force && S_ISREG(st.st_mode) && (dospath::attributes(path) & dospath::ReadOnly)) raise(err::PermissionDenied);
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) raiseFileSystemError(errno);
    }
    if (::rmdir(folder.c_str()) != 0) raiseFileSystemError(errno);
}

}  // namespace

std::unique_ptr<AutomationObject> CreateObject(const QString& progId) {
    if (QString::compare(progId, QStringLiteral("Scripting.FileSystemObject"), Qt::CaseInsensitive) == 0)
        return std::make_unique<FileSystemObject>();
    raise(err::CantCreateObject);
}

void FileSystemObject::DeleteFolder(const QString& folderSpec, bool force) {
    const std::string path = hostPathText(folderSpec);
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) raise(err::PathNotFound);
    if (S_ISLNK(st.st_mode)) {
        // A link to a folder: the link goes, what it points at stays.
        struct stat target;
        if (::stat(path.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) raise(err::PathNotFound);
        if (::unlink(path.c_str()) != 0) raiseFileSystemError(errno);
        return;
    }
    if (!S_ISDIR(st.st_mode)) raise(err::PathNotFound);
    deleteTree(path, force);
}

QVariant FileSystemObject::CallByName(const QString& member, const QVariantList& args) {
    if (QString::compare(member, QStringLiteral("DeleteFolder"), Qt::CaseInsensitive) == 0) {
        if (args.isEmpty() || args.size() > 2) raise(err::InvalidProcedureCall);
        DeleteFolder(args.at(0).toString(), args.size() > 1 && args.at(1).toBool());
        return {};
    }
    raise(err::DoesntSupportMethod);
}

}  // namespace rt
