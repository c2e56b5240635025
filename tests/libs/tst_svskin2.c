/* The unzip library SVSkin2.dll as the program loads it: archives written by Python's zipfile,
 * bsdtar and 7z, the overwrite and password callbacks, damaged and hostile archives, options, the
 * file's size and exports, and the data pack it extracts. */
#include "unzip_test_util.h"

#include <time.h>
#include <utime.h>

static char base[256];     /* the test's temporary folder */
static char fixtures[300]; /* archives and their source files */
static char target[300];   /* the target folder of each extraction */

/* ---- callbacks: what the library asked, and the answers scripted ---------------------------- */
static char printed[65536];
static int replaceAsked;
static int32_t replaceAnswer;
static int passwordAsked;
static const char* passwordAnswers[4]; /* null: decline */
static int entriesReported;
static int32_t serviceAnswer;

static int32_t cbPrint(char* text, uint32_t length) {
    size_t used = strlen(printed);
    if (used + length < sizeof printed) strncat(printed, text, length);
    return 0;
}
static int32_t cbReplace(char* name) {
    (void)name;
    replaceAsked++;
    return replaceAnswer;
}
static int32_t cbPassword(char* buffer, int32_t size, const char* prompt, const char* name) {
    (void)prompt;
    (void)name;
    const char* answer = passwordAnswers[passwordAsked < 4 ? passwordAsked : 3];
    passwordAsked++;
    if (!answer) return 1;
    snprintf(buffer, (size_t)size, "%s", answer);
    return 0;
}
static void cbEntry(uint32_t size, uint32_t compressedSize, uint32_t ratio, uint32_t month, uint32_t day, uint32_t year,
                    uint32_t hour, uint32_t minute, char flag, const char* name, const char* method, uint32_t crc,
                    char encrypted) {
    (void)size;
    (void)compressedSize;
    (void)ratio;
    (void)month;
    (void)day;
    (void)year;
    (void)hour;
    (void)minute;
    (void)flag;
    (void)crc;
    (void)encrypted;
    ok(name && method, "the entry report has a name and a method");
    entriesReported++;
}
static int32_t cbService(const char* name, uint32_t size) {
    (void)name;
    (void)size;
    return serviceAnswer;
}

typedef struct Options {
    int honorDirs, overwrite, prompt, level, test, list, onlyNewer, extractNewer, spaces;
} Options;
static const Options defaults = {1, 1, 0, 0, 0, 0, 0, 0, 0};

static int32_t extractWith(const char* archive, Options o, int includeCount, char** include) {
    char zipPath[600];
    snprintf(zipPath, sizeof zipPath, "%s/%s", fixtures, archive);
    UnzipOptions options;
    memset(&options, 0, sizeof options);
    options.opt[UNZIP_OPT_ONLY_NEWER] = o.onlyNewer;
    options.opt[UNZIP_OPT_SPACE_TO_UNDERSCORE] = o.spaces;
    options.opt[UNZIP_OPT_PROMPT_OVERWRITE] = o.prompt;
    options.opt[UNZIP_OPT_MESSAGE_LEVEL] = o.level;
    options.opt[UNZIP_OPT_TEST] = o.test;
    options.opt[UNZIP_OPT_LIST] = o.list;
    options.opt[UNZIP_OPT_EXTRACT_NEWER] = o.extractNewer;
    options.opt[UNZIP_OPT_HONOR_DIRS] = o.honorDirs;
    options.opt[UNZIP_OPT_OVERWRITE] = o.overwrite;
    options.zipFile = zipPath;
    options.extractDir = target;
    UnzipCallbacks callbacks = {cbPrint, NULL, cbReplace, cbPassword, cbEntry, cbService, {0}};
    NameList includes = {{0}}, excludes = {{0}};
    for (int i = 0; i < includeCount; ++i) includes.name[i] = include[i];
    printed[0] = '\0';
    replaceAsked = passwordAsked = entriesReported = 0;
    return pWiz(includeCount, includes.name, 0, excludes.name, &options, &callbacks);
}

static int32_t extract(const char* archive, Options o) { return extractWith(archive, o, 0, NULL); }

static const char* sourceNames[] = {"a.txt", "dir/b.txt", "dir/sub/c.bin"};

/* Whether the target holds exactly the three source files, at their paths or flattened. */
static void checkExtracted(int honorDirs) {
    for (int i = 0; i < 3; ++i) {
        char expected[600], actual[600];
        snprintf(expected, sizeof expected, "%s/src/%s", fixtures, sourceNames[i]);
        const char* slash = strrchr(sourceNames[i], '/');
        snprintf(actual, sizeof actual, "%s/%s", target, honorDirs || !slash ? sourceNames[i] : slash + 1);
        ok(sameFiles(expected, actual), "expected %s equal to %s", actual, expected);
    }
    ok(countFiles(target) == 3, "expected 3 files in the target, got %d", countFiles(target));
    if (!honorDirs) {
        char folder[600];
        snprintf(folder, sizeof folder, "%s/dir", target);
        ok(!exists(folder), "expected no folder dir when folders are dropped");
    }
}

static void writeText(const char* relative, const char* text) {
    char path[600];
    snprintf(path, sizeof path, "%s/%s", target, relative);
    FILE* f = fopen(path, "wb");
    fputs(text, f);
    fclose(f);
}

static int holds(const char* relative, const char* text) {
    char path[600];
    snprintf(path, sizeof path, "%s/%s", target, relative);
    size_t n = 0;
    char* data = readFile(path, &n);
    int same = data && n == strlen(text) && memcmp(data, text, n) == 0;
    free(data);
    return same;
}

/* ---- the cases ----------------------------------------------------------------------------- */

static void goodArchivesExtractByteForByte(void) {
    static const char* archives[] = {
        "python-stored.zip", "python-deflated.zip", "python-zip64-descriptors.zip", "bsdtar.zip", "7z.zip",
        "7z-zipcrypto.zip",  "7z-aes.zip"};
    for (size_t i = 0; i < sizeof archives / sizeof *archives; ++i) {
        for (int honorDirs = 1; honorDirs >= 0; --honorDirs) {
            char name[128];
            snprintf(name, sizeof name, "%s, %s", archives[i], honorDirs ? "folders kept" : "folders dropped");
            context = name;
            passwordAnswers[0] = "pass";
            freshFolder(target);
            Options o = defaults;
            o.honorDirs = honorDirs;
            const int32_t rc = extract(archives[i], o);
            ok(rc == UNZIP_OK, "expected 0, got %d; printed: %s", rc, printed);
            checkExtracted(honorDirs);
            ok(entriesReported >= 3, "expected an entry report per entry, got %d", entriesReported);
            const int encrypted = strstr(archives[i], "zipcrypto") || strstr(archives[i], "aes");
            /* The password that opened the first entry opens the others without asking. */
            ok(passwordAsked == (encrypted ? 1 : 0), "expected %d password requests, got %d", encrypted ? 1 : 0,
               passwordAsked);
        }
    }
}

static void passwordsAreAskedAtMostThreeTimes(void) {
    static const struct {
        const char* row;
        const char* archive;
        const char* answers[4];
        int asked;
        int32_t rc;
        int files;
    } rows[] = {
        {"a wrong password is asked again twice, then the entries fail",
         "7z-zipcrypto.zip",
         {"no", "nope", "never", "never"},
         9,
         UNZIP_E_ENTRY,
         0},
        {"the right password at the third request opens every entry",
         "7z-aes.zip",
         {"no", "nope", "pass", NULL},
         3,
         UNZIP_OK,
         3},
        {"a declined password skips each entry and counts as a failure",
         "7z-aes.zip",
         {NULL, NULL, NULL, NULL},
         3,
         UNZIP_E_ENTRY,
         0},
    };
    for (size_t i = 0; i < sizeof rows / sizeof *rows; ++i) {
        context = rows[i].row;
        memcpy(passwordAnswers, rows[i].answers, sizeof passwordAnswers);
        freshFolder(target);
        const int32_t rc = extract(rows[i].archive, defaults);
        ok(rc == rows[i].rc, "expected %d, got %d", rows[i].rc, rc);
        ok(passwordAsked == rows[i].asked, "expected %d requests, got %d", rows[i].asked, passwordAsked);
        ok(countFiles(target) == rows[i].files, "expected %d files, got %d", rows[i].files, countFiles(target));
    }
}

static void existingFilesFollowTheOverwriteRules(void) {
    static const struct {
        const char* row;
        int overwrite, prompt;
        int32_t answer;
        int asked;
        int replacedA, replacedB;
    } rows[] = {
        {"overwrite on replaces without asking", 1, 1, 100, 0, 1, 1},
        {"overwrite off without prompting keeps the files", 0, 0, 102, 0, 0, 0},
        {"the answer 102 replaces each file", 0, 1, 102, 2, 1, 1},
        {"the answer 100 keeps each file", 0, 1, 100, 2, 0, 0},
        {"the answer 104 keeps this and every later file without asking", 0, 1, 104, 1, 0, 0},
    };
    for (size_t i = 0; i < sizeof rows / sizeof *rows; ++i) {
        context = rows[i].row;
        freshFolder(target);
        writeText("a.txt", "old a");
        writeText("b.txt", "old b");
        Options o = defaults;
        o.honorDirs = 0;
        o.overwrite = rows[i].overwrite;
        o.prompt = rows[i].prompt;
        replaceAnswer = rows[i].answer;
        const int32_t rc = extract("python-deflated.zip", o);
        ok(rc == UNZIP_OK, "expected 0, got %d", rc);
        ok(replaceAsked == rows[i].asked, "expected %d questions, got %d", rows[i].asked, replaceAsked);
        ok(holds("a.txt", rows[i].replacedA ? "alpha\n" : "old a"), "a.txt %s",
           rows[i].replacedA ? "not replaced" : "replaced");
        ok(rows[i].replacedB ? !holds("b.txt", "old b") : holds("b.txt", "old b"), "b.txt %s",
           rows[i].replacedB ? "not replaced" : "replaced");
        ok(countFiles(target) == 3, "expected 3 files, got %d", countFiles(target));
    }
}

static void damagedArchivesFailAndWriteNothing(void) {
    static const struct {
        const char* archive;
        int32_t rc;
    } rows[] = {
        {"truncated.zip", UNZIP_E_OPEN}, {"badcrc.zip", UNZIP_E_ENTRY},         {"notzip.zip", UNZIP_E_OPEN},
        {"empty.zip", UNZIP_E_OPEN},     {"no-such-archive.zip", UNZIP_E_OPEN},
    };
    for (size_t i = 0; i < sizeof rows / sizeof *rows; ++i) {
        context = rows[i].archive;
        freshFolder(target);
        Options o = defaults;
        o.level = 2;
        const int32_t rc = extract(rows[i].archive, o);
        ok(rc == rows[i].rc, "expected %d, got %d", rows[i].rc, rc);
        ok(printed[0] != '\0', "expected a printed reason at message level 2");
        ok(countFiles(target) == 0,
           "expected an empty target, got %d files (temporary ones "
           "included)",
           countFiles(target));
    }

    /* An AE-2 entry carries no CRC: one changed byte at the start of its encrypted data, read long
     * before its end, is seen by its authentication code alone. Its untouched copy extracts. */
    static const struct {
        const char* archive;
        int32_t rc;
        int files;
    } aes[] = {{"aes2-tampered.zip", UNZIP_E_ENTRY, 0}, {"aes2.zip", UNZIP_OK, 1}};
    for (size_t i = 0; i < sizeof aes / sizeof *aes; ++i) {
        context = aes[i].archive;
        freshFolder(target);
        passwordAnswers[0] = "pass";
        const int32_t rc = extract(aes[i].archive, defaults);
        ok(rc == aes[i].rc, "expected %d, got %d; printed: %s", aes[i].rc, rc, printed);
        ok(countFiles(target) == aes[i].files, "expected %d files (temporary ones included), got %d", aes[i].files,
           countFiles(target));
        if (aes[i].files) {
            char extracted[600], source[600];
            snprintf(extracted, sizeof extracted, "%s/dir/sub/c.bin", target);
            snprintf(source, sizeof source, "%s/src/dir/sub/c.bin", fixtures);
            ok(sameFiles(extracted, source), "expected dir/sub/c.bin as it was packed");
        }
    }
}

static void hostileNamesStayInsideTheTarget(void) {
    char outside[600], path[700];
    snprintf(outside, sizeof outside, "%s/outside", fixtures);
    for (int honorDirs = 1; honorDirs >= 0; --honorDirs) {
        context = honorDirs ? "hostile names, folders kept" : "hostile names, folders dropped";
        freshFolder(outside);
        freshFolder(target);
        Options o = defaults;
        o.honorDirs = honorDirs;
        const int32_t rc = extract("hostile.zip", o);
        /* "../../" holds data: a file entry that leaves no file name, printed and failed. */
        ok(rc == UNZIP_E_ENTRY, "expected %d, got %d; printed: %s", UNZIP_E_ENTRY, rc, printed);
        ok(strstr(printed, "../../: skipped, no usable file name") != NULL, "expected ../../ reported, got: %s",
           printed);
        ok(countFiles(outside) == 0, "expected nothing outside the target, got %d files", countFiles(outside));
        /* ".." parts are dropped, so "a/../../x5" keeps its folder a. */
        const char* inside[] = {"x1", "x3", "x4", honorDirs ? "a/x5" : "x5"};
        for (int i = 0; i < 4; ++i) {
            snprintf(path, sizeof path, "%s/%s", target, inside[i]);
            ok(isRegularFile(path), "expected %s inside the target", path);
        }
        snprintf(path, sizeof path, "%s/escape", target);
        ok(isRegularFile(path), "expected the link entry as a plain file");
        ok(holds("escape", "../outside"), "expected the link's text in the plain file");
        ok(countFiles(target) == 6, "expected 6 files, got %d", countFiles(target));
    }

    context = "links already in the target are never followed";
    freshFolder(outside);
    freshFolder(target);
    snprintf(path, sizeof path, "%s/victim", outside);
    FILE* f = fopen(path, "wb");
    fputs("victim", f);
    fclose(f);
    char link[700];
    snprintf(link, sizeof link, "%s/dirlink", target);
    ok(symlink(outside, link) == 0, "symlink: %s", strerror(errno));
    snprintf(link, sizeof link, "%s/filelink", target);
    ok(symlink(path, link) == 0, "symlink: %s", strerror(errno));
    const int32_t rc = extract("through-links.zip", defaults);
    ok(rc == UNZIP_E_WRITE, "expected %d for the folder link, got %d", UNZIP_E_WRITE, rc);
    ok(countFiles(outside) == 1, "expected only the victim outside, got %d files", countFiles(outside));
    size_t n = 0;
    char* victim = readFile(path, &n);
    ok(victim && n == 6 && !memcmp(victim, "victim", 6), "expected the victim's text unchanged");
    free(victim);
    ok(isRegularFile(link) && holds("filelink", "over a file link"), "expected the file link replaced by a plain file");
}

static void trickedArchivesAreRefusedAndTheirControlsExtract(void) {
    char path[900];
    static const struct {
        const char* row;
        const char* archive;
        int32_t rc;
        const char* printedLine; /* a line the library must print, or null */
        int files;               /* files in the target afterwards, hidden ones included */
        const char* kept;        /* a file that must hold `keptText`, or null */
        const char* keptText;
    } rows[] = {
        {"a name with a zero byte is refused, not cut or changed", "nul-names.zip", UNZIP_E_ENTRY,
         "a.txt .exe: skipped, its stored name holds a zero byte", 1, "ok.txt", "ok"},
        {"the same names without the zero byte extract", "nul-control.zip", UNZIP_OK, NULL, 3, "x../y", "why"},
        {"file entries whose names leave no file name are printed and fail", "empty-names.zip", UNZIP_E_ENTRY,
         "dir/..: skipped, no usable file name", 1, "ok.txt", "ok"},
        {"the same entries with file names extract", "empty-control.zip", UNZIP_OK, NULL, 5, "dir/up", "up"},
        {"records that point into one entry are refused as damaged", "overlap-records.zip", UNZIP_E_ENTRY,
         "copy2.txt: skipped, its bytes overlap another entry's (damaged archive)", 0, NULL, NULL},
        {"an entry whose data hold another entry is refused with it", "overlap-data.zip", UNZIP_E_ENTRY,
         "inner.txt: skipped, its bytes overlap another entry's (damaged archive)", 0, NULL, NULL},
        {"the same names in their own bytes extract", "overlap-control.zip", UNZIP_OK, NULL, 5, "inner.txt",
         "inner data"},
        {"a name longer than the file system allows fails and leaves no temporary file", "long-name.zip", UNZIP_E_WRITE,
         ": can't write in the target folder (File name too long)", 0, NULL, NULL},
        {"a name of 255 bytes extracts", "long-name-control.zip", UNZIP_OK, NULL, 1, NULL, NULL},
    };
    for (size_t i = 0; i < sizeof rows / sizeof *rows; ++i) {
        context = rows[i].row;
        freshFolder(target);
        const int32_t rc = extract(rows[i].archive, defaults);
        ok(rc == rows[i].rc, "expected %d, got %d; printed: %s", rows[i].rc, rc, printed);
        if (rows[i].printedLine)
            ok(strstr(printed, rows[i].printedLine) != NULL, "expected \"%s\" printed, got: %s", rows[i].printedLine,
               printed);
        ok(countFiles(target) == rows[i].files, "expected %d files, got %d", rows[i].files, countFiles(target));
        if (rows[i].kept) {
            snprintf(path, sizeof path, "%s/%s", target, rows[i].kept);
            ok(isRegularFile(path) && holds(rows[i].kept, rows[i].keptText), "expected %s to hold %s", rows[i].kept,
               rows[i].keptText);
        }
    }

    /* Found by the fuzzer: its first entry is marked for strong encryption, which libzip can't
     * decrypt (and leaked memory trying). */
    context = "an entry in an encryption no password opens fails without a password asked";
    freshFolder(target);
    UnzipOptions options;
    memset(&options, 0, sizeof options);
    options.opt[UNZIP_OPT_HONOR_DIRS] = 1;
    options.zipFile = SVRAIL_SOURCE_DIR "/tests/libs/data/fuzz-strong-encryption.zip";
    options.extractDir = target;
    UnzipCallbacks callbacks = {cbPrint, NULL, cbReplace, cbPassword, cbEntry, cbService, {0}};
    NameList list = {{0}};
    printed[0] = '\0';
    passwordAsked = 0;
    int32_t rc = pWiz(0, list.name, 0, list.name, &options, &callbacks);
    ok(rc == UNZIP_E_ENTRY, "expected %d, got %d; printed: %s", UNZIP_E_ENTRY, rc, printed);
    ok(strstr(printed, "a.txt: encryption method not supported") != NULL, "expected the reason, got: %s", printed);
    ok(passwordAsked == 0, "expected no password asked, got %d", passwordAsked);
    snprintf(path, sizeof path, "%s/a.txt", target);
    ok(!exists(path), "expected no a.txt");

    context = "no byte after a zero byte reaches the disk";
    freshFolder(target);
    extract("nul-names.zip", defaults);
    static const char* nowhere[] = {"a.txt .exe", "a.txt", "x ..", "x", "y"};
    for (size_t i = 0; i < sizeof nowhere / sizeof *nowhere; ++i) {
        snprintf(path, sizeof path, "%s/%s", target, nowhere[i]);
        ok(!exists(path), "expected no %s in the target", nowhere[i]);
    }

    context = "test mode refuses what extracting would";
    Options o = defaults;
    o.test = 1;
    ok(extract("overlap-records.zip", o) == UNZIP_E_ENTRY, "expected %d for overlapping records", UNZIP_E_ENTRY);
    ok(extract("empty-names.zip", o) == UNZIP_E_ENTRY, "expected %d for names with no file name", UNZIP_E_ENTRY);
    ok(extract("overlap-control.zip", o) == UNZIP_OK, "expected 0 for the control");
}

static void optionsChangeWhatIsWritten(void) {
    Options o;

    context = "test mode checks every entry and writes nothing";
    freshFolder(target);
    o = defaults;
    o.test = 1;
    ok(extract("python-deflated.zip", o) == UNZIP_OK, "expected 0 for a good archive");
    ok(extract("badcrc.zip", o) == UNZIP_E_ENTRY, "expected %d for a bad CRC", UNZIP_E_ENTRY);
    ok(countFiles(target) == 0, "expected nothing written, got %d", countFiles(target));

    context = "list mode prints the entries and writes nothing";
    o = defaults;
    o.list = 1;
    ok(extract("python-deflated.zip", o) == UNZIP_OK, "expected 0");
    ok(strstr(printed, "dir/sub/c.bin") != NULL, "expected the names printed, got: %s", printed);
    ok(countFiles(target) == 0, "expected nothing written, got %d", countFiles(target));

    context = "message level 2 prints nothing for a good archive";
    o = defaults;
    o.level = 2;
    ok(extract("python-deflated.zip", o) == UNZIP_OK && printed[0] == '\0', "expected silence, got: %s", printed);

    context = "spaces become underscores";
    freshFolder(target);
    o = defaults;
    o.spaces = 1;
    ok(extract("spaces.zip", o) == UNZIP_OK, "expected 0");
    ok(holds("my_dir/my_file.txt", "spaced"), "expected my_dir/my_file.txt");

    context = "only included names are extracted";
    freshFolder(target);
    char* include[] = {"*.BIN"};
    ok(extractWith("python-deflated.zip", defaults, 1, include) == UNZIP_OK, "expected 0");
    ok(countFiles(target) == 1, "expected 1 file, got %d", countFiles(target));

    context = "only newer entries replace existing files";
    freshFolder(target);
    writeText("a.txt", "future");
    char path[600];
    snprintf(path, sizeof path, "%s/a.txt", target);
    struct utimbuf later = {time(NULL) + 86400, time(NULL) + 86400};
    utime(path, &later);
    o = defaults;
    o.honorDirs = 0;
    o.onlyNewer = 1;
    ok(extract("python-deflated.zip", o) == UNZIP_OK, "expected 0");
    ok(holds("a.txt", "future"), "expected the newer file kept");
    ok(countFiles(target) == 3, "expected the missing files extracted, got %d", countFiles(target));

    context = "extract-newer brings existing files up to date and adds none";
    freshFolder(target);
    writeText("a.txt", "ancient");
    struct utimbuf earlier = {1000, 1000};
    utime(path, &earlier);
    o = defaults;
    o.honorDirs = 0;
    o.extractNewer = 1;
    ok(extract("python-deflated.zip", o) == UNZIP_OK, "expected 0");
    ok(holds("a.txt", "alpha\n"), "expected the older file replaced");
    ok(countFiles(target) == 1, "expected no new files, got %d", countFiles(target));

    context = "a non-zero service answer stops the extraction";
    freshFolder(target);
    serviceAnswer = 1;
    ok(extract("python-deflated.zip", defaults) == UNZIP_E_STOPPED, "expected %d", UNZIP_E_STOPPED);
    serviceAnswer = 0;
    ok(countFiles(target) == 0, "expected nothing written, got %d", countFiles(target));

    context = "missing records and paths are refused, each with a printed line";
    UnzipOptions options;
    memset(&options, 0, sizeof options);
    UnzipCallbacks callbacks = {cbPrint, NULL, cbReplace, cbPassword, cbEntry, cbService, {0}};
    NameList list = {{0}};
    char archive[] = "C:\\pack.zip", empty[] = "";
    static const struct {
        const char* row;
        int options, archive, includeCount, includeList, excludeCount, target;
    } refused[] = {
        {"no option record", 0, 1, 0, 1, 0, 1},    {"no archive", 1, 0, 0, 1, 0, 1},
        {"include count 101", 1, 1, 101, 1, 0, 1}, {"exclude count -1", 1, 1, 0, 1, -1, 1},
        {"no include list", 1, 1, 1, 0, 0, 1},     {"no target folder", 1, 1, 0, 1, 0, 0},
    };
    for (size_t i = 0; i < sizeof refused / sizeof *refused; ++i) {
        memset(&options, 0, sizeof options);
        options.zipFile = refused[i].archive ? archive : empty;
        options.extractDir = refused[i].target ? target : NULL;
        printed[0] = '\0';
        const int32_t rc = pWiz(refused[i].includeCount, refused[i].includeList ? list.name : NULL,
                                refused[i].excludeCount, list.name, refused[i].options ? &options : NULL, &callbacks);
        ok(rc == UNZIP_E_ARGS, "%s: expected %d, got %d", refused[i].row, UNZIP_E_ARGS, rc);
        ok(strstr(printed, "unzip error: ") == printed && strchr(printed, '\n'), "%s: expected a line, got: \"%s\"",
           refused[i].row, printed);
    }
    ok(pWiz(0, list.name, 0, list.name, &options, NULL) == UNZIP_E_ARGS, "no callbacks");
}

static void theVersionRecordIsFilledWithinItsFields(void) {
    context = "UzpVersion2";
    UnzipVersion version;
    memset(&version, 0xAB, sizeof version);
    version.structLength = 64;
    pUzpVersion2(&version);
    ok(memchr(version.betaLevel, 0, sizeof version.betaLevel) != NULL, "beta level ends in a zero");
    ok(memchr(version.date, 0, sizeof version.date) != NULL, "date ends in a zero");
    ok(memchr(version.zlib, 0, sizeof version.zlib) != NULL, "zlib field ends in a zero");
    for (size_t i = 0; i < sizeof version.reserved; ++i)
        ok((unsigned char)version.reserved[i] == 0xAB, "reserved byte %zu written", i);
    ok(version.structLength == 64, "the length field changed");
}

static void theLibraryFileHasItsSizeAndOnlyItsEntryPoints(void) {
    context = "SVSkin2.dll";
    struct stat st = {0};
    ok(stat(SVRAIL_PROGRAM_DIR "/SVSkin2.dll", &st) == 0 && st.st_size == SVRAIL_SVSKIN2_SIZE,
       "expected %d bytes, got %lld", SVRAIL_SVSKIN2_SIZE, (long long)st.st_size);
    FILE* nm = popen("nm -D --defined-only '" SVRAIL_PROGRAM_DIR
                     "/SVSkin2.dll' | awk '{print $3}' "
                     "| sort | tr '\\n' ' '",
                     "r");
    char exports[1024] = "";
    if (nm) {
        if (!fgets(exports, sizeof exports, nm)) exports[0] = '\0';
        pclose(nm);
    }
    ok(!strcmp(exports, "UzpVersion2 Wiz_SingleEntryUnzip "), "expected the two entry points, got: %s", exports);
}

static void theDataPackIsReproducibleAndExtractsFlat(void) {
    context = "SVdata.dat";
    struct stat st = {0};
    ok(stat(SVRAIL_PROGRAM_DIR "/SVdata.dat", &st) == 0 && st.st_size == SVRAIL_DATAPACK_SIZE,
       "expected %d bytes, got %lld", SVRAIL_DATAPACK_SIZE, (long long)st.st_size);
    ok(run("/usr/bin/python3 -m zipfile -t '" SVRAIL_PROGRAM_DIR "/SVdata.dat' >/dev/null") == 0,
       "expected Python's zipfile to test it clean");
    char command[1200], again[600];
    snprintf(again, sizeof again, "%s/SVdata-again.dat", base);
    snprintf(command, sizeof command, "/usr/bin/python3 '%s/tools/make_datapack.py' '%s/data/pack' '%s' %d",
             SVRAIL_SOURCE_DIR, SVRAIL_SOURCE_DIR, again, SVRAIL_DATAPACK_SIZE);
    ok(run(command) == 0, "the data pack tool failed");
    ok(sameFiles(again, SVRAIL_PROGRAM_DIR "/SVdata.dat"), "expected the same bytes when made again");

    /* As the skin application uses it: flat into a folder, no railgun1.jpg among its files. */
    freshFolder(target);
    UnzipOptions options;
    memset(&options, 0, sizeof options);
    options.opt[UNZIP_OPT_MESSAGE_LEVEL] = 2;
    options.opt[UNZIP_OPT_OVERWRITE] = 1;
    options.zipFile = SVRAIL_PROGRAM_DIR "/SVdata.dat";
    options.extractDir = target;
    UnzipCallbacks callbacks = {cbPrint, NULL, cbReplace, cbPassword, cbEntry, cbService, {0}};
    NameList list = {{0}};
    ok(pWiz(0, list.name, 0, list.name, &options, &callbacks) == UNZIP_OK, "expected 0");
    char path[600];
    snprintf(path, sizeof path, "%s/readme_svrail.txt", target);
    ok(isRegularFile(path), "expected readme_svrail.txt");
    snprintf(path, sizeof path, "%s/svrail_glow.jpg", target);
    ok(isRegularFile(path), "expected the texture without its folder");
    snprintf(path, sizeof path, "%s/railgun1.jpg", target);
    ok(!exists(path), "expected no railgun1.jpg in the data pack");
}

int main(void) {
    loadLibrary(); /* before the folder is made: a library that can't be loaded leaves nothing behind */
    snprintf(base, sizeof base, "%s", "/tmp/svskin2-test-XXXXXX");
    if (!mkdtemp(base)) return 1;
    snprintf(fixtures, sizeof fixtures, "%s/fixtures", base);
    snprintf(target, sizeof target, "%s/target", base);
    char command[1200];
    snprintf(command, sizeof command, "mkdir -p '%s' && /usr/bin/python3 '%s' '%s'", fixtures,
             SVRAIL_SOURCE_DIR "/tests/libs/make_unzip_fixtures.py", fixtures);
    if (run(command) != 0) {
        fprintf(stderr, "the fixtures could not be written\n");
        snprintf(command, sizeof command, "rm -rf '%s'", base);
        run(command);
        return 1;
    }

    goodArchivesExtractByteForByte();
    passwordsAreAskedAtMostThreeTimes();
    existingFilesFollowTheOverwriteRules();
    damagedArchivesFailAndWriteNothing();
    hostileNamesStayInsideTheTarget();
    trickedArchivesAreRefusedAndTheirControlsExtract();
    optionsChangeWhatIsWritten();
    theVersionRecordIsFilledWithinItsFields();
    theLibraryFileHasItsSizeAndOnlyItsEntryPoints();
    theDataPackIsReproducibleAndExtractsFlat();

    snprintf(command, sizeof command, "rm -rf '%s'", base);
    run(command);
    if (failures)
        fprintf(stderr, "%d checks failed\n", failures);
    else
        printf("all checks passed\n");
    return failures ? 1 : 0;
}
