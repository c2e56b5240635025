/* Shared by the plain C tests of SVSkin2.dll: checks in the style "expected ..., got ...", the
 * library loaded from the program folder with dlopen, and small file helpers. */
#ifndef UNZIP_TEST_UTIL_H
#define UNZIP_TEST_UTIL_H

#include "svskin.h"

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int failures;
static const char* context = "";

#define ok(cond, ...) ok_at(__LINE__, (cond), __VA_ARGS__)
static inline void ok_at(int line, int cond, const char* format, ...) {
    if (cond) return;
    va_list args;
    va_start(args, format);
    fprintf(stderr, "line %d [%s]: ", line, context);
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
    failures++;
}

typedef void (*UzpVersion2Fn)(UnzipVersion*);
typedef int32_t (*WizFn)(int32_t, char**, int32_t, char**, UnzipOptions*, UnzipCallbacks*);
static UzpVersion2Fn pUzpVersion2;
static WizFn pWiz;

static inline void loadLibrary(void) {
    void* library = dlopen(SVRAIL_PROGRAM_DIR "/SVSkin2.dll", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "can't load SVSkin2.dll: %s\n", dlerror());
        exit(1);
    }
    pUzpVersion2 = (UzpVersion2Fn)dlsym(library, "UzpVersion2");
    pWiz = (WizFn)dlsym(library, "Wiz_SingleEntryUnzip");
    if (!pUzpVersion2 || !pWiz) {
        fprintf(stderr, "SVSkin2.dll lacks an entry point\n");
        exit(1);
    }
}

static inline int run(const char* command) {
    int rc = system(command);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

/* A whole file read into a new buffer (the caller frees it); null when it can't be read. */
static inline char* readFile(const char* path, size_t* size) {
    FILE* f = fopen(path, "rb");
    if (!f) return NULL;
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fseek(f, 0, SEEK_SET);
    char* data = malloc((size_t)n + 1);
    *size = fread(data, 1, (size_t)n, f);
    fclose(f);
    return data;
}

static inline int sameFiles(const char* a, const char* b) {
    size_t na = 0, nb = 0;
    char* da = readFile(a, &na);
    char* db = readFile(b, &nb);
    int same = da && db && na == nb && memcmp(da, db, na) == 0;
    free(da);
    free(db);
    return same;
}

static inline int isRegularFile(const char* path) {
    struct stat st;
    return lstat(path, &st) == 0 && S_ISREG(st.st_mode);
}

static inline int exists(const char* path) {
    struct stat st;
    return lstat(path, &st) == 0;
}

/* Entries below a folder, folders not counted, hidden ones included; -1 when it can't be read. */
static inline int countFiles(const char* folder) {
    DIR* dir = opendir(folder);
    if (!dir) return -1;
    int count = 0;
    struct dirent* e;
    while ((e = readdir(dir))) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        char path[8192];
        if (snprintf(path, sizeof path, "%s/%s", folder, e->d_name) >= (int)sizeof path) continue;
        struct stat st;
        if (lstat(path, &st) == 0 && S_ISDIR(st.st_mode))
            count += countFiles(path);
        else
            count++;
    }
    closedir(dir);
    return count;
}

static inline void freshFolder(const char* path) {
    char command[8400];
    snprintf(command, sizeof command, "rm -rf '%s' && mkdir -p '%s'", path, path);
    run(command);
}

#endif
