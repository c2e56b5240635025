/* A stand-in for SVSkin1.dll that records what it is handed and prints what a test scripts.
 * Built with FAKE_NO_ARCHIVE it lacks ZpArchive and its ZpSetOptions gives 7. */
#include "fake_svskin1.h"

#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static FakeZipRecord record;
static int scriptCount;
static const char* const* scriptTexts;
static const uint32_t* scriptLengths;
static int32_t scriptResult;

static void copyText(char* to, size_t size, const char* from) {
    strncpy(to, from, size - 1);
    to[size - 1] = '\0';
}

static void called(const char* name) {
    record.calls++;
    strcat(record.order, name);
    strcat(record.order, " ");
}

EXPORT void FakeZip_Reset(void) {
    memset(&record, 0, sizeof record);
    scriptCount = 0;
    scriptResult = 0;
}

EXPORT void FakeZip_Script(int count, const char* const* texts, const uint32_t* lengths, int32_t result) {
    scriptCount = count;
    scriptTexts = texts;
    scriptLengths = lengths;
    scriptResult = result;
}

EXPORT const FakeZipRecord* FakeZip_Record(void) { return &record; }

EXPORT int32_t ZpInit(ZipCallbacks* callbacks) {
    called("ZpInit");
    record.callbacks = *callbacks;
    return 3;
}

EXPORT int32_t ZpSetOptions(ZipOptions* options) {
    called("ZpSetOptions");
    memcpy(record.options, options, sizeof *options);
    record.hasRootDir = options->rootDir != NULL;
    if (options->rootDir) copyText(record.rootDir, sizeof record.rootDir, options->rootDir);
    record.hasText29 = options->text29 != NULL;
#ifdef FAKE_NO_ARCHIVE
    return 7;
#else
    return 4;
#endif
}

#ifndef FAKE_NO_ARCHIVE
EXPORT int32_t ZpArchive(int32_t count, const char* archive, char** names) {
    called("ZpArchive");
    record.count = count;
    copyText(record.archive, sizeof record.archive, archive);
    for (int i = 0; i < SVSKIN_NAMELIST_SLOTS; ++i) {
        record.hasName[i] = names[i] != NULL;
        if (names[i]) copyText(record.names[i], sizeof record.names[i], names[i]);
    }
    for (int i = 0; i < scriptCount; ++i) record.callbacks.print((char*)scriptTexts[i], scriptLengths[i]);
    return scriptResult;
}
#endif
