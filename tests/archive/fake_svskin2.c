/* A stand-in for SVSkin2.dll that records what it is handed and calls back as a test scripts.
 * Built with FAKE_NO_EXTRACT it lacks Wiz_SingleEntryUnzip. */
#include "fake_svskin2.h"

#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static FakeUnzipRecord record;
static int scriptCount;
static const FakeUnzipStep* scriptSteps;
static int32_t scriptResult;

static void called(const char* name) {
    record.calls++;
    strcat(record.order, name);
    strcat(record.order, " ");
}

__attribute__((unused)) static void copyText(char* to, size_t size, const char* from) {
    if (!from) from = "(null)";
    strncpy(to, from, size - 1);
    to[size - 1] = '\0';
}

EXPORT void FakeUnzip_Reset(void) {
    memset(&record, 0, sizeof record);
    scriptCount = 0;
    scriptResult = 0;
}

EXPORT void FakeUnzip_Script(int count, const FakeUnzipStep* steps, int32_t result) {
    scriptCount = count > FAKEUNZIP_MAX_STEPS ? FAKEUNZIP_MAX_STEPS : count;
    scriptSteps = steps;
    scriptResult = result;
}

EXPORT const FakeUnzipRecord* FakeUnzip_Record(void) { return &record; }

EXPORT void UzpVersion2(UnzipVersion* version) {
    called("UzpVersion2");
    memcpy(record.version, version, sizeof *version);
}

#ifndef FAKE_NO_EXTRACT
EXPORT int32_t Wiz_SingleEntryUnzip(int32_t includeCount, char** include, int32_t excludeCount, char** exclude,
                                    UnzipOptions* options, UnzipCallbacks* callbacks) {
    called("Wiz_SingleEntryUnzip");
    record.includeCount = includeCount;
    record.excludeCount = excludeCount;
    record.listsDistinct = include && exclude && include != exclude;
    for (int i = 0; i < SVSKIN_NAMELIST_SLOTS; ++i)
        record.nonNullSlots += (include && include[i]) + (exclude && exclude[i]);
    memcpy(record.options, options, sizeof *options);
    memcpy(record.callbacks, callbacks, sizeof *callbacks);
    copyText(record.zipFile, sizeof record.zipFile, options->zipFile);
    copyText(record.extractDir, sizeof record.extractDir, options->extractDir);

    for (int i = 0; i < scriptCount; ++i) {
        const FakeUnzipStep* step = &scriptSteps[i];
        switch (step->kind) {
        case FAKEUNZIP_PRINT: record.answers[i] = callbacks->print((char*)step->text, step->length); break;
        case FAKEUNZIP_REPLACE: {
            char name[512];
            copyText(name, sizeof name, step->text);
            record.answers[i] = callbacks->replace(name);
            break;
        }
        case FAKEUNZIP_PASSWORD: {
            unsigned char* buffer = record.buffers[i];
            memset(buffer, FAKEUNZIP_SENTINEL, FAKEUNZIP_BUFFER);
            record.answers[i] = callbacks->password((char*)buffer, step->size, "Password for entry", step->text);
            break;
        }
        case FAKEUNZIP_SERVICE:
            callbacks->entryMessage(10, 5, 500, 6, 1, 2024, 12, 0, ' ', step->text, "Deflated", 0x1234u, 0);
            record.answers[i] = callbacks->service(step->text, 10);
            break;
        }
    }
    return scriptResult;
}
#endif
