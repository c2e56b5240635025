// The record a fake zip library keeps of the calls the program makes, for the tests to inspect.
#pragma once
#include "svskin.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FakeZipRecord {
    int calls;                                 /* entry points called since the last reset */
    char order[128];                           /* their names, each followed by one blank */
    ZipCallbacks callbacks;                    /* as ZpInit received it */
    unsigned char options[sizeof(ZipOptions)]; /* ZpSetOptions' record, byte for byte */
    int hasRootDir;                            /* the root text was not null */
    char rootDir[256];
    int hasText29;
    int32_t count; /* ZpArchive's arguments */
    char archive[512];
    int hasName[SVSKIN_NAMELIST_SLOTS]; /* slot not null */
    char names[SVSKIN_NAMELIST_SLOTS][64];
} FakeZipRecord;

/* Forgets every call; the next ZpArchive prints nothing and gives 0. */
typedef void (*FakeZipResetFn)(void);
/* The next ZpArchive prints these texts, each with its length, then gives `result`. */
typedef void (*FakeZipScriptFn)(int count, const char* const* texts, const uint32_t* lengths, int32_t result);
typedef const FakeZipRecord* (*FakeZipRecordFn)(void);

#ifdef __cplusplus
}
#endif
