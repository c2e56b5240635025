/* svskin.h: the binary interface of the zip library SVSkin1.dll and the unzip library SVSkin2.dll.
 *
 * Records use the natural C layout of their fields. With 4-byte pointers this gives the sizes and
 * offsets the program has always used (zip options 120 bytes, zip callbacks 16, name list 400,
 * unzip options 68, unzip callbacks 44, version record 64); the static_asserts below hold both those
 * figures and the natural 64-bit ones. Texts are zero-terminated 8-bit texts in the system code page,
 * UTF-8: names are the host's bytes as they are; a null text is allowed where noted. Names and paths are DOS paths, resolved
 * through the prefix. Callbacks are called synchronously, on the calling thread, during the call.
 */
#ifndef SVSKIN_H
#define SVSKIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(SVSKIN_BUILDING_LIBRARY)
#define SVSKIN_API __attribute__((visibility("default")))
#else
#define SVSKIN_API
#endif

#define SVSKIN_NAMELIST_SLOTS 100

/* A list of names handed to either library: slots from the count onwards are null. */
typedef struct NameList {
    char* name[SVSKIN_NAMELIST_SLOTS];
} NameList;

/* ---- Zip library (SVSkin1.dll) ----------------------------------------------------------------- */

/* Print: a text and its length; the answer is ignored. While the archive is being written the
 * library also calls it with an empty text (length 0) every percent of the work, so a caller that
 * runs its window events there stays responsive. */
typedef int32_t (*ZipPrintFn)(char* text, uint32_t length);
/* Password: asked for a password to encrypt with; not called by this library (it never encrypts). */
typedef int32_t (*ZipPasswordFn)(char* buffer, int32_t size, const char* prompt, const char* name);
/* Comment: hands over a 4097-byte buffer for the archive comment; gives the buffer back. Not called
 * by this library (it keeps an existing comment and writes none of its own). */
typedef char* (*ZipCommentFn)(char* buffer);

typedef struct ZipCallbacks {
    ZipPrintFn print;       /* slot 1 */
    ZipPasswordFn password; /* slot 2 */
    ZipCommentFn comment;   /* slot 3 */
    void* reserved;         /* slot 4: null */
} ZipCallbacks;

/* Option positions 1 to 27 are opt[position - 1]. The library acts on these; the others are kept
 * and given back by ZpGetOptions only. */
enum {
    ZIP_OPT_RECURSE = 13, /* position 14: 1 = a folder matched by a name is archived with its contents */
    ZIP_OPT_UPDATE = 18   /* position 19: 1 = an entry already in the archive is replaced only by a newer file */
};

typedef struct ZipOptions {
    int32_t opt[27]; /* positions 1 to 27 */
    char flag28;     /* position 28 */
    char* text29;    /* position 29: kept only; null allowed */
    char* rootDir;   /* position 30: relative names are taken from this folder; null or empty: the working folder */
} ZipOptions;

/* Result codes of the zip library. */
enum {
    ZIP_OK = 0,        /* the archive holds every file a name matched; a name that matches nothing is passed
                          over, and when none matches anything no archive is written or changed and "nothing to
                          do" is printed */
    ZIP_E_ARGS = 1,    /* bad arguments: no archive path, a count outside 0 to 100, a null list */
    ZIP_E_NOTHING = 2, /* not returned: no file to archive is not a failure (see ZIP_OK) */
    ZIP_E_OPEN = 3,    /* the existing archive can't be opened or read (not a ZIP, damaged) */
    ZIP_E_READ = 4,    /* a file to add can't be read; the old archive is kept whole */
    ZIP_E_WRITE =
        5, /* the archive can't be written (missing folder, no permission, disk full); the old one is kept whole */
    ZIP_E_INTERNAL = 6 /* any other failure, caught at the library's boundary */
};

SVSKIN_API int32_t ZpInit(ZipCallbacks* callbacks);
SVSKIN_API int32_t ZpSetOptions(ZipOptions* options);
SVSKIN_API ZipOptions ZpGetOptions(void);
SVSKIN_API int32_t ZpArchive(int32_t count, const char* archive, char** names);

/* ---- Unzip library (SVSkin2.dll) --------------------------------------------------------------- */

typedef int32_t (*UnzipPrintFn)(char* text, uint32_t length);
/* Replace: asked before an existing file is replaced; answers UNZIP_REPLACE_*. */
typedef int32_t (*UnzipReplaceFn)(char* name);
/* Password: 0 = the buffer (size bytes, its terminating zero included) holds a password to try;
 * 1 = none, the entry is skipped and counted as failed. */
typedef int32_t (*UnzipPasswordFn)(char* buffer, int32_t size, const char* prompt, const char* name);
/* Entry report: one call per entry. */
typedef void (*UnzipEntryFn)(uint32_t size, uint32_t compressedSize, uint32_t ratioPerMille, uint32_t month,
                             uint32_t day, uint32_t year, uint32_t hour, uint32_t minute, char flag, const char* name,
                             const char* method, uint32_t crc, char encrypted);
/* Service: one call per entry before it is extracted; a non-zero answer stops the extraction. */
typedef int32_t (*UnzipServiceFn)(const char* name, uint32_t size);

enum {
    UNZIP_REPLACE_NO = 100,  /* keep the existing file, skip this entry */
    UNZIP_REPLACE_YES = 102, /* replace the existing file */
    UNZIP_REPLACE_NONE = 104 /* skip this entry and every later one whose file exists */
};

typedef struct UnzipCallbacks {
    UnzipPrintFn print;        /* slot 1 */
    void* reserved2;           /* slot 2: null */
    UnzipReplaceFn replace;    /* slot 3 */
    UnzipPasswordFn password;  /* slot 4 */
    UnzipEntryFn entryMessage; /* slot 5 */
    UnzipServiceFn service;    /* slot 6 */
    int32_t reserved[5];       /* zero when handed over; never read back */
} UnzipCallbacks;

/* Option positions 1 to 15 are opt[position - 1]. */
enum {
    UNZIP_OPT_ONLY_NEWER = 0,          /* 1: extract only entries newer than the existing file */
    UNZIP_OPT_SPACE_TO_UNDERSCORE = 1, /* 2: spaces in names become underscores */
    UNZIP_OPT_PROMPT_OVERWRITE = 2,    /* 3: ask the replace callback before replacing (when position 11 is 0) */
    UNZIP_OPT_MESSAGE_LEVEL = 3,       /* 4: 0 a line per entry, 1 a summary and errors, 2 errors only */
    UNZIP_OPT_STDOUT = 4,              /* 5: ignored */
    UNZIP_OPT_TEST = 5,                /* 6: check every entry, write nothing */
    UNZIP_OPT_LIST = 6,                /* 7: print the entries, write nothing */
    UNZIP_OPT_EXTRACT_NEWER = 7,       /* 8: only entries whose file exists and is older */
    UNZIP_OPT_COMMENT = 8,             /* 9: ignored */
    UNZIP_OPT_HONOR_DIRS = 9,          /* 10: 1 keeps each entry's folders, 0 drops them */
    UNZIP_OPT_OVERWRITE = 10,          /* 11: 1 replaces existing files without asking */
    UNZIP_OPT_CRLF = 11,               /* 12: ignored */
    UNZIP_OPT_VERBOSE = 12,            /* 13: ignored */
    UNZIP_OPT_CASE_SENSITIVE = 13,     /* 14: ignored */
    UNZIP_OPT_PRIVILEGE = 14           /* 15: ignored */
};

typedef struct UnzipOptions {
    int32_t opt[15];  /* positions 1 to 15 */
    char* zipFile;    /* position 16: the archive */
    char* extractDir; /* position 17: the target folder */
} UnzipOptions;

typedef struct UnzipVersion {
    int32_t structLength; /* 64 */
    int32_t flag;         /* 0 */
    char betaLevel[10];   /* offset 8 */
    char date[20];        /* offset 18 */
    char zlib[10];        /* offset 38 */
    char reserved[16];    /* offsets 48 to 63 */
} UnzipVersion;

/* Result codes of the unzip library. */
enum {
    UNZIP_OK = 0,        /* every entry went well (or there were none) */
    UNZIP_E_ARGS = 1,    /* bad arguments: null records, no archive or target, counts outside 0 to 100 */
    UNZIP_E_OPEN = 2,    /* the archive is missing, can't be opened, or is not a ZIP archive */
    UNZIP_E_ENTRY = 3,   /* at least one entry failed (damaged data, CRC, unsupported method, password) */
    UNZIP_E_WRITE = 4,   /* a file or folder in the target can't be written */
    UNZIP_E_STOPPED = 5, /* the service callback asked to stop */
    UNZIP_E_INTERNAL = 6 /* any other failure, caught at the library's boundary */
};

SVSKIN_API void UzpVersion2(UnzipVersion* version);
SVSKIN_API int32_t Wiz_SingleEntryUnzip(int32_t includeCount, char** include, int32_t excludeCount, char** exclude,
                                        UnzipOptions* options, UnzipCallbacks* callbacks);

#ifdef __cplusplus
}
#endif

/* The layouts: the 4-byte-pointer figures, and the natural 64-bit ones. */
#ifdef __cplusplus
#define SVSKIN_STATIC_ASSERT static_assert
#else
#define SVSKIN_STATIC_ASSERT _Static_assert
#endif
#if UINTPTR_MAX == 0xFFFFFFFFu
SVSKIN_STATIC_ASSERT(sizeof(ZipCallbacks) == 16, "zip callbacks");
SVSKIN_STATIC_ASSERT(sizeof(ZipOptions) == 120, "zip options");
SVSKIN_STATIC_ASSERT(offsetof(ZipOptions, flag28) == 108, "zip option 28");
SVSKIN_STATIC_ASSERT(offsetof(ZipOptions, text29) == 112, "zip option 29");
SVSKIN_STATIC_ASSERT(offsetof(ZipOptions, rootDir) == 116, "zip option 30");
SVSKIN_STATIC_ASSERT(sizeof(NameList) == 400, "name list");
SVSKIN_STATIC_ASSERT(sizeof(UnzipOptions) == 68, "unzip options");
SVSKIN_STATIC_ASSERT(offsetof(UnzipOptions, zipFile) == 60, "unzip option 16");
SVSKIN_STATIC_ASSERT(offsetof(UnzipOptions, extractDir) == 64, "unzip option 17");
SVSKIN_STATIC_ASSERT(sizeof(UnzipCallbacks) == 44, "unzip callbacks");
SVSKIN_STATIC_ASSERT(offsetof(UnzipCallbacks, reserved) == 24, "unzip callbacks tail");
#else
SVSKIN_STATIC_ASSERT(sizeof(ZipCallbacks) == 32, "zip callbacks");
SVSKIN_STATIC_ASSERT(sizeof(ZipOptions) == 128, "zip options");
SVSKIN_STATIC_ASSERT(offsetof(ZipOptions, flag28) == 108, "zip option 28");
SVSKIN_STATIC_ASSERT(offsetof(ZipOptions, text29) == 112, "zip option 29");
SVSKIN_STATIC_ASSERT(offsetof(ZipOptions, rootDir) == 120, "zip option 30");
SVSKIN_STATIC_ASSERT(sizeof(NameList) == 800, "name list");
SVSKIN_STATIC_ASSERT(sizeof(UnzipOptions) == 80, "unzip options");
SVSKIN_STATIC_ASSERT(offsetof(UnzipOptions, zipFile) == 64, "unzip option 16");
SVSKIN_STATIC_ASSERT(offsetof(UnzipOptions, extractDir) == 72, "unzip option 17");
SVSKIN_STATIC_ASSERT(sizeof(UnzipCallbacks) == 72, "unzip callbacks");
SVSKIN_STATIC_ASSERT(offsetof(UnzipCallbacks, reserved) == 48, "unzip callbacks tail");
#endif
SVSKIN_STATIC_ASSERT(sizeof(UnzipVersion) == 64, "unzip version");
SVSKIN_STATIC_ASSERT(offsetof(UnzipVersion, date) == 18, "unzip version date");
SVSKIN_STATIC_ASSERT(offsetof(UnzipVersion, zlib) == 38, "unzip version zlib");

#endif /* SVSKIN_H */
