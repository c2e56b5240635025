// The record a fake unzip library keeps of the calls the program makes, and the steps it is told
// to take while "extracting", for the tests to inspect.
#pragma once
#include "svskin.h"

#ifdef __cplusplus
extern "C" {
#endif

#define FAKEUNZIP_MAX_STEPS 8
#define FAKEUNZIP_BUFFER 320 /* bytes handed around a password buffer, sentinels included */
#define FAKEUNZIP_SENTINEL 0xAB

enum { FAKEUNZIP_PRINT = 1, FAKEUNZIP_REPLACE = 2, FAKEUNZIP_PASSWORD = 3, FAKEUNZIP_SERVICE = 4 };

/* One call back into the program: print `text` with `length`; ask to replace `text`; ask for a
 * password into a buffer of `size` bytes (followed by sentinel bytes); the service call. */
typedef struct FakeUnzipStep {
    int kind;
    const char* text;
    uint32_t length;
    int32_t size;
} FakeUnzipStep;

typedef struct FakeUnzipRecord {
    int calls;                                   /* entry points called since the last reset */
    char order[128];                             /* their names, each followed by one blank */
    unsigned char version[sizeof(UnzipVersion)]; /* the version record as UzpVersion2 received it */
    unsigned char options[sizeof(UnzipOptions)]; /* the option and callback records, byte for byte */
    unsigned char callbacks[sizeof(UnzipCallbacks)];
    char zipFile[512];
    char extractDir[512];
    int32_t includeCount, excludeCount;
    int listsDistinct;                                            /* two different, non-null name lists */
    int nonNullSlots;                                             /* slots of either list that were not null */
    int32_t answers[FAKEUNZIP_MAX_STEPS];                         /* what each step's callback gave */
    unsigned char buffers[FAKEUNZIP_MAX_STEPS][FAKEUNZIP_BUFFER]; /* password buffers afterwards */
} FakeUnzipRecord;

/* Forgets every call; the next Wiz_SingleEntryUnzip takes no step and gives 0. */
typedef void (*FakeUnzipResetFn)(void);
/* The next Wiz_SingleEntryUnzip takes these steps (kept by pointer), then gives `result`. */
typedef void (*FakeUnzipScriptFn)(int count, const FakeUnzipStep* steps, int32_t result);
typedef const FakeUnzipRecord* (*FakeUnzipRecordFn)(void);

#ifdef __cplusplus
}
#endif
