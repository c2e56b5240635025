// The run time's file services over DOS paths, with the run time's error numbers.
#pragma once
#include <QString>
#include <QStringList>

#include <string>

namespace rt {

// The host path of a DOS path (see dospath::toHost); empty when the drive has no link.
QString hostPath(const QString& dosPath);
// The same as the host's bytes, for its POSIX calls.
std::string hostPathText(const QString& dosPath);

enum FileAttribute : int { vbNormal = 0, vbReadOnly = 1, vbHidden = 2, vbSystem = 4, vbDirectory = 16, vbArchive = 32 };
// The DOS attributes of a path; error 53 when nothing is there.
int GetAttr(const QString& dosPath);

// Directory search for ordinary files: the names in the folder of `dosPattern` that match its last
// component ('*', '?', without regard to case). Hidden and system files and folders are passed over;
// read-only and archive marks don't matter. Sorted without regard to case, as a folder listing.
// A missing folder gives an empty list.
QStringList findFiles(const QString& dosPattern);
// The same search with each file's length in bytes, as the search found it.
struct FoundFile {
    QString name;
    qint64 size = 0;
};
QList<FoundFile> findFileEntries(const QString& dosPattern);
// The first name findFiles gives, or the empty text.
QString Dir(const QString& dosPattern);

// The file's length in bytes; error 53 "File not found" when there is no such file.
qint64 FileLen(const QString& dosPath);
// Makes a folder; error 75 "Path/File access error" when it exists, 76 "Path not found" when its
// parent is missing.
void MkDir(const QString& dosPath);
// Copies a file, replacing an existing target; error 53 when the source is missing, 76 when the
// target's folder is missing, 70 "Permission denied" when the target is read-only.
void FileCopy(const QString& source, const QString& destination);

}  // namespace rt
