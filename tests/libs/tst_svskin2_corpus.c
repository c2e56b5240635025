/* Every archive of the shared ZIP corpus (real files from other projects' test suites) through
 * SVSkin2.dll, each in a child process with a time limit, folders kept and dropped: no crash, no
 * hang, nothing outside the target, no success for a damaged archive, and the bytes Python's
 * zipfile reads for every entry written. Skips when the corpus is absent. */
#include "unzip_test_util.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <signal.h>
#include <sys/wait.h>

/* Built by joining string literals, so SVRAIL_SOURCE_DIR must itself be a string literal. The
   corpus is looked for next to the source folder, not inside it. */
#define CORPUS SVRAIL_SOURCE_DIR "/../shared/zip-corpus"
/* Differs from the 0 and 1 that main returns otherwise, so a run without the corpus counts neither
   as a pass nor as a failed check. */
#define SKIP_CODE 77

/* Picks the checks main makes on the result code and the file count. Only GOOD passes "all" to the
   Python comparison, the other three pass "some". EITHER drops the check of the result code, but a
   crash, a hang or wrong bytes still fail. */
enum Expect {
    GOOD,    /* 0, and every entry Python reads is written with its bytes */
    FAILS,   /* not 0; the entries written have Python's bytes, damaged ones are missing */
    NOTHING, /* not 0 and nothing written */
    EITHER   /* a method or layout some readers lack: any result, but what is written is right */
};

/* Must match the manifest in both directions: a listed file without a row fails a check, and a row
   without a listed file makes the final count too small. Fields left out of a row are NULL. */
static const struct Row {
    const char* file;
    enum Expect expect;
    /* NULL makes cbPassword refuse and leaves the argument out of the checker's command. The text
       goes between single quotes in a shell command, so it can't contain a single quote. */
    const char* password;
    /* Set together with knownBytes, whose length is taken whenever this is not NULL. The name must
       hold no folder, because the same path is read in the kept and the flat pass. */
    const char* knownFile; /* an entry Python can't decrypt, and its bytes */
    const char* knownBytes;
} rows[] = {
    {"go-winxp.zip", GOOD},
    {"go-time-7zip.zip", GOOD},
    {"go-time-osx.zip", GOOD},
    {"commons-compress-test-winzip.zip", GOOD},
    {"yauzl-windows-compressed-folder.zip", GOOD},
    {"libarchive-test_compat_zip_1.zip", GOOD},
    {"libzip-teststored.zip", GOOD},
    {"libzip-testdeflated.zip", GOOD},
    {"go-dd.zip", GOOD},
    {"go-go-with-datadesc-sig.zip", GOOD},
    {"yauzl-streaming.zip", GOOD},
    {"go-zip64.zip", GOOD},
    {"libzip-streamed-zip64.zip", GOOD},
    {"zip2-zip64_demo.zip", EITHER},
    {"libzip-testempty.zip", GOOD},
    {"zip2-comment_garbage.zip", EITHER},
    {"libzip-testcomment.zip", GOOD},
    {"libzip-testfile-long-comment.zip", GOOD},
    {"libzip-encrypt.zip", GOOD, "foo"},
    {"libzip-encrypt-1234.zip", GOOD, "1234"},
    {"libarchive-test_read_format_zip_traditional_encryption_data.zip", GOOD, "12345678"},
    {"libzip-empty-pkware.zip", GOOD, "1"},
    {"libzip-encrypt-aes128.zip", GOOD, "foofoofoo", "encrypted", "encrypted\n"},
    {"libarchive-test_read_format_zip_winzip_aes256.zip", GOOD, "password"},
    {"zip2-aes_archive.zip", GOOD, "helloworld", "secret_data_256_uncompressed", "Lorem ipsum dolor sit amet"},
    {"libzip-hmac-error.zip", NOTHING, "1234"},
    {"libzip-testfile-lzma.zip", EITHER},
    {"libzip-testbzip2.zip", EITHER},
    {"libzip-testfile-xz.zip", EITHER},
    {"libzip-testfile-zstd.zip", EITHER},
    {"commons-compress-SHRUNK.zip", NOTHING},
    {"commons-compress-lorem-ipsum-deflate64.zip", NOTHING},
    {"zip2-ppmd.zip", NOTHING},
    {"libzip-testfile-truncated.zip", NOTHING},
    {"yauzl-unexpected-EOF.zip", NOTHING},
    {"yauzl-invalid-code-lengths-set.zip", NOTHING},
    {"libarchive-test_read_format_zip_bz2_hang.zip", NOTHING},
    {"commons-compress-COMPRESS-546.zip", NOTHING},
    {"go-comment-truncated.zip", NOTHING},
    {"yauzl-file-data-overflows-file-bounds.zip", FAILS},
    {"libzip-incons-data.zip", NOTHING},
    {"libzip-broken.zip", FAILS, "crypt"},
    {"libarchive-test_read_format_zip.zip", FAILS},
    {"libzip-filename_duplicate.zip", GOOD},
    /* Both records point to one local entry: refused as overlapping. */
    {"commons-compress-COMPRESS-227.zip", NOTHING},
    {"go-dupdir.zip", EITHER},
    {"yauzl-absolute-path-atxt.zip", EITHER},
    {"libarchive-test_compat_zip_8.zip", GOOD},
    {"go-symlink.zip", GOOD},
    {"libarchive-test_read_format_zip_symlink.zip", GOOD},
    {"commons-compress-COMPRESS-214_unix_symlinks.zip", GOOD},
    {"commons-compress-zipbomb.xlsx.zip", GOOD},
    {"libarchive-test_read_format_zip_high_compression.zip", GOOD},
    {"libzip-bigzero-zip.zip", GOOD},
    {"libzip-bogus.zip", NOTHING},
    {"commons-compress-invalid-zip.zip", NOTHING},
    {"yauzl-eocd-not-found-empty-file.zip", NOTHING},
};

/* Set by main before each fork, so the child's copy of memory already holds it when the library
   calls cbPassword. */
static const char* password;

static int32_t cbPrint(char* text, uint32_t length) {
    (void)text;
    (void)length;
    return 0;
}
static int32_t cbPassword(char* buffer, int32_t size, const char* prompt, const char* name) {
    (void)prompt;
    (void)name;
    if (!password) return 1;
    /* Cuts a password that is too long to the buffer's size and still ends it with a null byte. */
    snprintf(buffer, (size_t)size, "%s", password);
    return 0;
}

/* Extracts in a child process that is killed after 60 seconds: the library's result, or -1 for a
 * crash or a hang. */
static int extractInChild(const char* archive, const char* target, int honorDirs) {
    pid_t child = fork();
    if (child == 0) {
        /* The default action of SIGALRM ends the child by a signal, so a hang reaches the parent
           the same way a crash does. */
        alarm(60);
        UnzipOptions options;
        memset(&options, 0, sizeof options);
        options.opt[UNZIP_OPT_MESSAGE_LEVEL] = 2;
        options.opt[UNZIP_OPT_HONOR_DIRS] = honorDirs;
        options.opt[UNZIP_OPT_OVERWRITE] = 1;
        options.zipFile = (char*)archive;
        options.extractDir = (char*)target;
        UnzipCallbacks callbacks = {cbPrint, NULL, NULL, cbPassword, NULL, NULL, {0}};
        NameList list = {{0}};
        /* _exit skips the exit handlers and the flushing of stdio, so output the parent had
           buffered before the fork isn't printed twice. */
        _exit(pWiz(0, list.name, 0, list.name, &options, &callbacks));
    }
    int status = 0;
    waitpid(child, &status, 0);
    /* An exit status lies between 0 and 255: a library result of -1 would arrive as 255, so it
       can't be mistaken for the -1 that stands for a crash or a hang. */
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

static const struct Row* rowFor(const char* file) {
    for (size_t i = 0; i < sizeof rows / sizeof *rows; ++i)
        if (!strcmp(rows[i].file, file)) return &rows[i];
    return NULL;
}

int main(void) {
    FILE* manifest = fopen(CORPUS "/MANIFEST.tsv", "r");
    if (!manifest) {
        printf("no ZIP corpus at %s: skipped\n", CORPUS);
        return SKIP_CODE;
    }
    /* Comes after the skip, which thus needs no library, and before the first fork, so the
       children inherit what it sets up. */
    loadLibrary();
    /* A writable array, because mkdtemp replaces the X characters in place. */
    char base[] = "/tmp/svskin2-corpus-XXXXXX";
    if (!mkdtemp(base)) return 1;
    char target[300], archive[1024], command[4096];
    snprintf(target, sizeof target, "%s/target", base);
    /* Remembered so that an /atxt that was there before the run doesn't fail the check at the end. */
    const int atxtBefore = exists("/atxt");

    char line[65536];
    int archives = 0;
    while (fgets(line, sizeof line, manifest)) {
        char* tab = strchr(line, '\t');
        /* Passes over the header and lines without a tab. Cutting at the tab then leaves just the
           file name for rowFor. */
        if (!tab || !strncmp(line, "file\t", 5)) continue;
        *tab = '\0';
        const struct Row* row = rowFor(line);
        /* Points into the line buffer, which the next fgets overwrites, hence the new value after
           the loop. */
        context = line;
        ok(row != NULL, "no expectation written down for this corpus file");
        if (!row) continue;
        archives++;
        password = row->password;
        snprintf(archive, sizeof archive, "%s/%s", CORPUS, row->file);
        for (int honorDirs = 1; honorDirs >= 0; --honorDirs) {
            freshFolder(target);
            const int rc = extractInChild(archive, target, honorDirs);
            const char* mode = honorDirs ? "kept" : "flat";
            ok(rc >= 0, "crashed or hung (folders %s)", mode);
            /* A killed child may leave half-written files, so they aren't compared. */
            if (rc < 0) continue;
            if (row->expect == GOOD) ok(rc == 0, "expected 0, got %d (folders %s)", rc, mode);
            if (row->expect == FAILS || row->expect == NOTHING)
                ok(rc != 0, "expected a failure, got 0 (folders %s)", mode);
            if (row->expect == NOTHING)
                ok(countFiles(target) == 0, "expected nothing written, got %d files (folders %s)", countFiles(target),
                   mode);
            /* The last three pieces form the optional quoted password: libzip-encrypt.zip ends in
               "kept all 'foo'" in the first pass, while go-dd.zip ends after "all". */
            snprintf(command, sizeof command,
                     "/usr/bin/python3 '%s/tests/libs/check_extraction.py' '%s' '%s' %s %s %s%s%s", SVRAIL_SOURCE_DIR,
                     archive, target, mode, row->expect == GOOD ? "all" : "some", row->password ? "'" : "",
                     row->password ? row->password : "", row->password ? "'" : "");
            ok(run(command) == 0, "the extraction differs from Python's reading (folders %s)", mode);
            if (row->knownFile) {
                char path[600];
                snprintf(path, sizeof path, "%s/%s", target, row->knownFile);
                size_t n = 0;
                char* data = readFile(path, &n);
                /* The length is compared before the bytes, so memcmp stays inside both buffers.
                   For "encrypted\n" n must be 10. */
                ok(data && n == strlen(row->knownBytes) && !memcmp(data, row->knownBytes, n),
                   "expected %s to hold its known text", row->knownFile);
                free(data);
            }
            /* Only the target was written in the test's folder. */
            ok(countFiles(base) == countFiles(target), "files written beside the target");
        }
    }
    fclose(manifest);
    context = "corpus";
    ok(archives == (int)(sizeof rows / sizeof *rows), "expected %d corpus files, found %d",
       (int)(sizeof rows / sizeof *rows), archives);
    ok(exists("/atxt") == atxtBefore, "an absolute entry name was written at /atxt");

    snprintf(command, sizeof command, "rm -rf '%s'", base);
    run(command);
    if (failures)
        fprintf(stderr, "%d checks failed\n", failures);
    else
        printf("all checks passed on %d archives\n", archives);
    return failures ? 1 : 0;
}
