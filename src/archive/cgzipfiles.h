// CGZipFiles: gathers file names and patterns and has the zip library write them into an archive.
#pragma once
#include "platform/system/collection.h"

#include <QString>
#include <cstdint>

class CGZipFiles {
public:
    // The name list starts with the placeholder "querty"; RootDirectory is "\", every flag False.
    CGZipFiles();

    // The archive to write.
    QString ZipFileName() const { return m_zipFileName; }
    void setZipFileName(const QString& sZipFileName) { m_zipFileName = sZipFileName; }
    // The folder relative names are taken from; handed to the library upper-cased.
    QString RootDirectory() const { return m_rootDirectory; }
    void setRootDirectory(const QString& sRootDir) { m_rootDirectory = sRootDir; }
    // A folder that a name matches is archived with everything in it.
    bool RecurseFolders() const { return m_recurseFolders == 1; }
    void setRecurseFolders(bool bRecurse) { m_recurseFolders = bRecurse ? 1 : 0; }
    // Kept and read back only: MakeZipFile does not pass it.
    bool Encrypted() const { return m_encrypted == 1; }
    void setEncrypted(bool bEncrypt) { m_encrypted = bEncrypt ? 1 : 0; }
    // Kept and read back only: MakeZipFile does not pass it.
    bool IncludeSystemFiles() const { return m_includeSystemFiles == 1; }
    void setIncludeSystemFiles(bool bInclude) { m_includeSystemFiles = bInclude ? 1 : 0; }
    // An entry already in the archive is replaced only by a newer file.
    bool UpdatingZip() const { return m_updatingZip == 1; }
    void setUpdatingZip(bool bUpdating) { m_updatingZip = bUpdating ? 1 : 0; }
    // Entries in the name list, the placeholder left out (-1 once it has been removed and nothing
    // added).
    int32_t ZipFileCount() const { return m_fileList.Count() - 1; }

    // Adds a name or pattern. Error vbObjectError + 2001 "File is already in Zip List" when the
    // list holds it in any letter case (the placeholder too); the list is then unchanged.
    void AddFile(QString sFileName);
    // Removes a name. Error vbObjectError + 2002 "File is not in Zip List" when it isn't there.
    void RemoveFile(QString sFileName);
    // Has the zip library archive every name in the list (the placeholder included) and gives its
    // result, 0 for success; 0 too when the library can't be loaded. More than 100 names: error 9.
    // Every error is raised again with the source "CGZipFiles::MakeZipFile".
    int32_t MakeZipFile();
    // What the libraries printed during the last archive or extract call.
    QString GetLastMessage() const;

private:
    rt::Collection m_fileList;
    QString m_zipFileName;
    QString m_rootDirectory;
    int16_t m_recurseFolders = 0;
    int16_t m_encrypted = 0;
    int16_t m_includeSystemFiles = 0;
    int16_t m_updatingZip = 0;
};
