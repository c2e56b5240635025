/* The zip library when replacing an entry fails: the source made for the new data is freed once, the
 * old archive is kept whole and the failure is printed. The library's sources are built into this
 * test (instrumented in the asan preset, where LeakSanitizer checks every other allocation too), and
 * the link wraps libzip's zip_file_replace to fail and zip_source_free to count. */
#include "svskin.h"

#include <zip.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int failures;
#define ok(cond, ...)                               \
    do {                                            \
        if (!(cond)) {                              \
            fprintf(stderr, "line %d: ", __LINE__); \
            fprintf(stderr, __VA_ARGS__);           \
            fputc('\n', stderr);                    \
            failures++;                             \
        }                                           \
    } while (0)

/* ---- libzip, as the link wraps it ------------------------------------------------------------- */
void __real_zip_source_free(zip_source_t* source);
static zip_source_t* refusedSource; /* the source the failed replacement was given */
static int replaceCalls, refusedSourceFreed;

int __wrap_zip_file_replace(zip_t* archive, zip_uint64_t index, zip_source_t* source, zip_flags_t flags) {
    (void)index;
    (void)flags;
    replaceCalls++;
    refusedSource = source;
    zip_error_set(zip_get_error(archive), ZIP_ER_MEMORY, 0);
    return -1;
}

void __wrap_zip_source_free(zip_source_t* source) {
    if (source && source == refusedSource) refusedSourceFreed++;
    __real_zip_source_free(source);
}

static char printed[8192];
static int32_t onPrint(char* text, uint32_t length) {
    if (strlen(printed) + length < sizeof printed) strncat(printed, text, length);
    return 0;
}

static char* readWhole(const char* path, long* size) {
    FILE* f = fopen(path, "rb");
    if (!f) return NULL;
    fseek(f, 0, SEEK_END);
    *size = ftell(f);
    fseek(f, 0, SEEK_SET);
    char* data = malloc((size_t)*size + 1);
    *size = (long)fread(data, 1, (size_t)*size, f);
    fclose(f);
    return data;
}

int main(void) {
    char base[] = "/tmp/svskin1-replace-XXXXXX";
    if (!mkdtemp(base)) return 1;
    char path[512], command[600];
    snprintf(command, sizeof command,
             "mkdir -p '%s/dosdevices' '%s/drive_c/stage' && ln -s ../drive_c '%s/dosdevices/c:'", base, base, base);
    if (system(command) != 0) {
        fprintf(stderr, "the prefix could not be made\n");
        snprintf(command, sizeof command, "rm -rf '%s'", base);
        if (system(command) != 0) fprintf(stderr, "could not remove %s\n", base);
        return 1;
    }
    setenv("WINEPREFIX", base, 1);

    /* The archive already holds stage/a.txt; the file to add replaces it. */
    char archivePath[512];
    snprintf(archivePath, sizeof archivePath, "%s/drive_c/pack.zip", base);
    int error = 0;
    zip_t* za = zip_open(archivePath, ZIP_CREATE | ZIP_EXCL, &error);
    static const char old[] = "the old copy\n";
    zip_source_t* oldData = za ? zip_source_buffer(za, old, sizeof old - 1, 0) : NULL;
    ok(oldData && zip_file_add(za, "stage/a.txt", oldData, 0) >= 0 && zip_close(za) == 0, "the archive was not made");
    snprintf(path, sizeof path, "%s/drive_c/stage/a.txt", base);
    FILE* f = fopen(path, "wb");
    fputs("the new copy\n", f);
    fclose(f);
    long beforeSize = 0, afterSize = 0;
    char* before = readWhole(archivePath, &beforeSize);

    ZipCallbacks callbacks = {onPrint, NULL, NULL, NULL};
    ZipOptions options;
    memset(&options, 0, sizeof options);
    char root[] = "\\", placeholder[] = "querty", file[] = "C:\\stage\\a.txt", archive[] = "C:\\pack.zip";
    options.rootDir = root;
    char* names[] = {placeholder, file};
    ZpInit(&callbacks);
    ZpSetOptions(&options);
    const int32_t rc = ZpArchive(2, archive, names);

    ok(rc == ZIP_E_INTERNAL, "expected %d, got %d", ZIP_E_INTERNAL, rc);
    ok(replaceCalls == 1, "expected one replacement tried, got %d", replaceCalls);
    ok(refusedSourceFreed == 1, "expected the refused source freed once, got %d", refusedSourceFreed);
    ok(strstr(printed, "zip error: could not add stage/a.txt") != NULL, "expected the failure printed, got: %s",
       printed);
    char* after = readWhole(archivePath, &afterSize);
    ok(before && after && beforeSize == afterSize && memcmp(before, after, (size_t)beforeSize) == 0,
       "expected the old archive kept whole");
    free(before);
    free(after);

    snprintf(command, sizeof command, "rm -rf '%s'", base);
    if (system(command) != 0) fprintf(stderr, "could not remove %s\n", base);
    if (failures)
        fprintf(stderr, "%d checks failed\n", failures);
    else
        printf("all checks passed\n");
    return failures ? 1 : 0;
}
