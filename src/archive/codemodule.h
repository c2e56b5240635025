// CodeModule: the bridge to the two archive libraries (records, calls and callbacks) and the
// module-wide text LastMessage that collects what they print.
#pragma once
#include <QString>
#include <cstdint>
#include "svskin.h"

namespace CodeModule {

// What the libraries printed during the last VBZip or VBUnzip call; emptied when either starts.
extern QString LastMessage;
// Set when the user declined a password; cleared by each VBUnzip.
extern int16_t PasswordCancelled;

// Fills the zip library's records, calls ZpInit, ZpSetOptions and ZpArchive and gives ZpArchive's
// result. A library or entry point that can't be had (48, 453) is raised again with the source
// "CodeModule::VBZip": the package was not written.
int32_t VBZip(int16_t argCount, const QString& zipFile, NameList& names, int16_t opt13, int16_t recurse14,
              int16_t update19, int16_t opt20, const QString& rootDir30, int16_t opt2, int16_t opt3, int16_t opt6,
              int16_t opt9, int16_t opt10, int16_t opt11, int16_t opt12, int16_t opt15, int16_t opt16, int16_t opt17,
              int16_t opt18);

// Fills the unzip library's records, calls UzpVersion2 and Wiz_SingleEntryUnzip and gives its
// result. Errors (a library or entry point that can't be found included) are raised again with the
// source "CodeModule::VBUnzip".
int32_t VBUnzip(const QString& zipFile, const QString& extractDir, int16_t extractNewer, int16_t spaceToUnderScore,
                int16_t promptOverwrite, int16_t messageLevel, int16_t writeToStdOut, int16_t testZip,
                int16_t extractList, int16_t extractOnlyNewer, int16_t displayComment, int16_t honorDirectories,
                int16_t overWriteFiles, int16_t convertCRtoCRLF, int16_t verbose, int16_t caseSensitive,
                int16_t privilege);

// The zip library's callbacks.
int32_t ZipPrint(char* text, uint32_t length);
int32_t ZipPassword(char* buffer, int32_t size, const char* prompt, const char* name);
char* ZipComment(char* buffer);

// The unzip library's callbacks.
int32_t UnzipPrint(char* text, uint32_t length);
int32_t UnzipReplace(char* name);
int32_t UnzipPassword(char* buffer, int32_t size, const char* prompt, const char* name);
void UnzipEntryMessage(uint32_t size, uint32_t compressedSize, uint32_t ratioPerMille, uint32_t month, uint32_t day,
                       uint32_t year, uint32_t hour, uint32_t minute, char flag, const char* name, const char* method,
                       uint32_t crc, char encrypted);
int32_t UnzipService(const char* name, uint32_t size);

}  // namespace CodeModule
