/* Loads the shipped SVSkin1.dll with dlopen and calls it as the program does: ZpInit, ZpSetOptions,
 * ZpArchive, with the records of svskin.h. tst_svskin1.py drives it and judges the archives.
 *
 *   svskin1_call [-r] [-u] [-R root] [-l bytes] LIBRARY ARCHIVE NAME...
 *     -r recurse (option 14), -u update only newer (option 19), -R the root folder (option 30,
 *     default "\"), -l a file size limit for the process, so a write fails part way.
 *   svskin1_call --options LIBRARY
 *     checks that ZpSetOptions keeps copies of the texts and ZpGetOptions gives the options back.
 *   svskin1_call --arguments LIBRARY
 *     calls ZpArchive with each bad argument of a table: each is refused with ZIP_E_ARGS and one
 *     printed line, and writes nothing.
 *
 * Prints what the library prints, as it comes, then "result=N". */
#include "svskin.h"

#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

typedef int32_t (*ZpInitFn)(ZipCallbacks*);
typedef int32_t (*ZpSetOptionsFn)(ZipOptions*);
typedef ZipOptions (*ZpGetOptionsFn)(void);
typedef int32_t (*ZpArchiveFn)(int32_t, const char*, char**);

static ZpInitFn zpInit;
static ZpSetOptionsFn zpSetOptions;
static ZpGetOptionsFn zpGetOptions;
static ZpArchiveFn zpArchive;

static int32_t print(char* text, uint32_t length) {
    fwrite(text, 1, strnlen(text, length), stdout);
    fflush(stdout);
    return 0;
}

static int32_t password(char* buffer, int32_t size, const char* prompt, const char* name) {
    (void)buffer;
    (void)size;
    (void)prompt;
    (void)name;
    printf("password callback called\n");
    return 1;
}

static char* comment(char* buffer) {
    printf("comment callback called\n");
    buffer[0] = '\0';
    return buffer;
}

static void load(const char* library) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        fprintf(stderr, "can't load %s: %s\n", library, dlerror());
        exit(100);
    }
    zpInit = (ZpInitFn)dlsym(handle, "ZpInit");
    zpSetOptions = (ZpSetOptionsFn)dlsym(handle, "ZpSetOptions");
    zpGetOptions = (ZpGetOptionsFn)dlsym(handle, "ZpGetOptions");
    zpArchive = (ZpArchiveFn)dlsym(handle, "ZpArchive");
    if (!zpInit || !zpSetOptions || !zpGetOptions || !zpArchive) {
        fprintf(stderr, "%s lacks an entry point\n", library);
        exit(100);
    }
}

static int checkOptions(void) {
    ZipOptions options;
    memset(&options, 0, sizeof options);
    char root[] = "C:\\STAGE";
    char text[] = "kept";
    for (int i = 0; i < 27; ++i) options.opt[i] = i + 1;
    options.flag28 = 1;
    options.text29 = text;
    options.rootDir = root;
    if (zpSetOptions(&options) != ZIP_OK) return printf("ZpSetOptions failed\n"), 1;
    memset(root, 'x', sizeof root - 1); /* the library must hold its own copies */
    memset(text, 'x', sizeof text - 1);

    ZipOptions back = zpGetOptions();
    for (int i = 0; i < 27; ++i)
        if (back.opt[i] != i + 1) return printf("position %d: expected %d, got %d\n", i + 1, i + 1, back.opt[i]), 1;
    if (back.flag28 != 1) return printf("position 28: expected 1, got %d\n", back.flag28), 1;
    if (!back.text29 || strcmp(back.text29, "kept") != 0) return printf("position 29 not kept\n"), 1;
    if (!back.rootDir || strcmp(back.rootDir, "C:\\STAGE") != 0) return printf("position 30 not kept\n"), 1;

    options.text29 = NULL; /* null texts stay null */
    options.rootDir = NULL;
    zpSetOptions(&options);
    back = zpGetOptions();
    if (back.text29 || back.rootDir) return printf("null texts came back as texts\n"), 1;
    if (zpSetOptions(NULL) != ZIP_E_ARGS) return printf("a null option record was taken\n"), 1;
    printf("options ok\n");
    return 0;
}

static char printed[4096];
static int32_t collect(char* text, uint32_t length) {
    size_t used = strlen(printed);
    if (used + length < sizeof printed) strncat(printed, text, length);
    return 0;
}

/* Each row's arguments refused, with a line that says so; the names are real files, so nothing but
 * the arguments is wrong. Prints one line per failed row, then "arguments ok" when none failed. */
static int checkArguments(void) {
    char file[] = "C:\\stage\\a.txt", archive[] = "C:\\args.zip", empty[] = "";
    char* names[SVSKIN_NAMELIST_SLOTS + 1] = {file};
    static const struct {
        const char* row;
        int archive; /* 0: null, 1: empty, 2: a path */
        int32_t count;
        int list; /* a name list, or null */
    } rows[] = {
        {"no archive path", 0, 1, 1},  {"an empty archive path", 1, 1, 1}, {"a count of -1", 2, -1, 1},
        {"a count of 101", 2, 101, 1}, {"a count with no list", 2, 1, 0},
    };
    ZipCallbacks callbacks = {collect, NULL, NULL, NULL};
    ZipOptions options;
    memset(&options, 0, sizeof options);
    zpInit(&callbacks);
    zpSetOptions(&options);
    int failed = 0;
    for (size_t i = 0; i < sizeof rows / sizeof *rows; ++i) {
        printed[0] = '\0';
        const char* path = rows[i].archive == 0 ? NULL : rows[i].archive == 1 ? empty : archive;
        const int32_t rc = zpArchive(rows[i].count, path, rows[i].list ? names : NULL);
        const char* newline = strchr(printed, '\n');
        if (rc != ZIP_E_ARGS || strncmp(printed, "zip error: ", 11) != 0 || !newline || newline[1] != '\0') {
            printf("%s: expected %d and one line, got %d and \"%s\"\n", rows[i].row, ZIP_E_ARGS, rc, printed);
            failed = 1;
        }
    }
    if (!failed) printf("arguments ok\n");
    return failed;
}

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--options") == 0) {
        load(argv[2]);
        return checkOptions();
    }
    if (argc == 3 && strcmp(argv[1], "--arguments") == 0) {
        load(argv[2]);
        return checkArguments();
    }

    ZipOptions options;
    memset(&options, 0, sizeof options);
    char* root = "\\";
    int opt;
    while ((opt = getopt(argc, argv, "ruR:l:")) != -1) {
        switch (opt) {
        case 'r': options.opt[ZIP_OPT_RECURSE] = 1; break;
        case 'u': options.opt[ZIP_OPT_UPDATE] = 1; break;
        case 'R': root = optarg; break;
        case 'l': {
            struct rlimit limit = {(rlim_t)atoll(optarg), (rlim_t)atoll(optarg)};
            signal(SIGXFSZ, SIG_IGN); /* a write past the limit then fails with EFBIG */
            setrlimit(RLIMIT_FSIZE, &limit);
            break;
        }
        default: return 100;
        }
    }
    if (argc - optind < 2) {
        fprintf(stderr, "usage: svskin1_call [-r] [-u] [-R root] [-l bytes] LIBRARY ARCHIVE NAME...\n");
        return 100;
    }
    load(argv[optind]);
    const char* archive = argv[optind + 1];

    NameList names;
    memset(&names, 0, sizeof names);
    int count = 0;
    for (int i = optind + 2; i < argc && count < SVSKIN_NAMELIST_SLOTS; ++i) names.name[count++] = argv[i];

    ZipCallbacks callbacks = {print, password, comment, NULL};
    options.rootDir = root;
    zpInit(&callbacks);
    zpSetOptions(&options);
    const int32_t result = zpArchive(count, archive, names.name);
    printf("result=%d\n", result);
    return 0;
}
