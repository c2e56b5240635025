// SVSkin1.dll: the zip library. Writes and updates ZIP archives through libzip behind the four
// entry points of svskin.h; every entry point catches everything at its C boundary.
//
// Entry names are the host's names on disk, which are UTF-8: a name that is plain ASCII is written
// as it is; any other is written as UTF-8 with the ZIP "language encoding" flag (bit 11) set, so
// every reader shows it as the user sees it on disk. Texts printed and names received are in the
// system code page, UTF-8, so a name is the host's bytes as they are.
#include "svskin.h"

#include "archivefile.h"
#include "platform/system/dospath.h"
#include "platform/host/fileio.h"
#include "gather.h"
#include "zipowners.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

ZipCallbacks g_callbacks{};
ZipOptions g_options{};
std::string g_text29;  // the kept copies of the option texts
std::string g_rootDir;

// Prints one line through the print callback.
void say(const std::string& line) {
    if (!g_callbacks.print) return;
    std::string text = line + "\n";
    g_callbacks.print(text.data(), uint32_t(text.size()));
}

// While libzip writes the archive, an empty print now and then hands control to the caller, whose
// print callback may run its window events: a long write doesn't freeze the caller's windows.
void keepCallerResponsive(zip_t*, double, void*) {
    if (!g_callbacks.print) return;
    char nothing[1] = {0};
    g_callbacks.print(nothing, 0);
}

// Files whose data is already compressed: deflating them again gains nothing.
bool isCompressedKind(const std::string& name) {
    static const char* const kinds[] = {".jpg", ".jpeg", ".png", ".gif", ".webp", ".zip", ".pk3",  ".gz",  ".tgz",
                                        ".bz2", ".xz",   ".7z",  ".rar", ".mp3",  ".ogg", ".opus", ".mp4", ".roq"};
    const size_t dot = name.find_last_of("./");
    if (dot == std::string::npos || name[dot] != '.') return false;
    std::string ext = name.substr(dot);
    for (char& c : ext) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return std::any_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return ext == k; });
}

// The failure libzip met while writing: a source that could not be read, or the archive itself.
int32_t closeFailure(zip_t* za, const std::string& archive) {
    zip_error_t* error = zip_get_error(za);
    const int code = zip_error_code_zip(error);
    const std::string why = zip_error_strerror(error);
    if (code == ZIP_ER_READ || code == ZIP_ER_OPEN || code == ZIP_ER_CHANGED) {
        say("zip error: a file to add could not be read: " + why);
        return ZIP_E_READ;
    }
    say("zip error: could not write the archive " + archive + ": " + why);
    return ZIP_E_WRITE;
}

// DOS times have a two-second step; a file is newer than its entry only beyond that step.
bool isNewer(time_t file, time_t entry) { return file - (file & 1) > entry; }

// Prints one line per entry written, from the archive as it now is on disk.
void reportAdded(const std::string& host, const std::vector<std::string>& added) {
    int err = 0;
    svskin::ZipArchive za(zip_open(host.c_str(), ZIP_RDONLY, &err));
    for (const std::string& name : added) {
        zip_stat_t st;
        zip_int64_t idx = za ? zip_name_locate(za.get(), name.c_str(), 0) : -1;
        if (idx < 0 || zip_stat_index(za.get(), zip_uint64_t(idx), 0, &st) != 0) {
            say("  adding: " + name);
            continue;
        }
        if (st.comp_method == ZIP_CM_STORE) {
            say("  adding: " + name + " (stored 0%)");
        } else {
            const long ratio =
                st.size == 0 ? 0 : std::lround(100.0 * (double(st.size) - double(st.comp_size)) / double(st.size));
            say("  adding: " + name + " (deflated " + std::to_string(ratio) + "%)");
        }
    }
}

// The archive a call names: its DOS name, its host path, and what lies there now.
struct Target {
    std::string name;
    std::string host;
    bool exists = false;
    struct stat st {};
};

// The archive's name and the list of names checked, and the archive's place looked at: ZIP_OK, or the
// code with what was said.
int32_t checkCall(int32_t count, const char* archivePath, char** names, Target* target) {
    if (!archivePath || !*archivePath) {
        say("zip error: no archive name given");
        return ZIP_E_ARGS;
    }
    target->name = archivePath;
    if (count < 0 || count > SVSKIN_NAMELIST_SLOTS || (count > 0 && !names)) {
        say("zip error: bad list of names for " + target->name);
        return ZIP_E_ARGS;
    }
    target->host = dospath::toHost(target->name);
    if (target->host.empty()) {
        say("zip error: could not write the archive " + target->name + ": no such drive");
        return ZIP_E_WRITE;
    }
    target->exists = ::stat(target->host.c_str(), &target->st) == 0;
    if (target->exists && S_ISDIR(target->st.st_mode)) {
        say("zip error: could not write the archive " + target->name + ": it is a folder");
        return ZIP_E_WRITE;
    }
    return ZIP_OK;
}

// What the names match, each entry name once (a later match of the same name wins). A name that
// matches nothing is passed over (a pattern over an empty folder, the caller's placeholder name):
// silently, as the caller shows what is printed only after a failure. The archive itself is never one.
std::vector<svskin1::FileToAdd> filesNamed(int32_t count, char** names, const Target& target) {
    const bool recurse = g_options.opt[ZIP_OPT_RECURSE] != 0;
    std::vector<svskin1::FileToAdd> files;
    for (int32_t i = 0; i < count; ++i) {
        if (!names[i]) continue;
        for (auto& f : svskin1::gatherFiles(names[i], g_rootDir, recurse, target.exists ? target.st.st_dev : 0,
                                            target.exists ? target.st.st_ino : 0)) {
            std::erase_if(files, [&](const auto& g) { return g.entryName == f.entryName; });
            files.push_back(std::move(f));
        }
    }
    return files;
}

// The archive opened for writing (made when it is not there); null, with what was said in `code`.
zip_t* openForWriting(const Target& target, int32_t* code) {
    zip_error_t openError;
    zip_error_init(&openError);
    zip_t* za = svskin1::openArchive(target.host, ZIP_CREATE, &openError);
    const std::string why = zip_error_strerror(&openError);
    zip_error_fini(&openError);
    if (!za) {
        say(std::string("zip error: could not ") + (target.exists ? "open" : "write") + " the archive " + target.name +
            ": " + why);
        *code = target.exists ? ZIP_E_OPEN : ZIP_E_WRITE;
    }
    return za;
}

// One file into the archive, replacing the entry of its name (or one of another letter case, which
// then takes the file's own spelling), unless the update option keeps an entry as new as the file.
// ZIP_OK with `added` true when it went in; the code with what was said when it could not.
int32_t addFile(zip_t* za, const svskin1::FileToAdd& f, zip_int64_t kept, bool* added) {
    *added = false;
    struct stat st;
    const fileio::Fd fd(::open(f.hostPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0) {
        const std::string why = std::strerror(errno);
        say("zip error: could not read " + f.hostPath + ": " + why);
        return ZIP_E_READ;
    }
    zip_int64_t idx = zip_name_locate(za, f.entryName.c_str(), 0);
    if (idx < 0) idx = zip_name_locate(za, f.entryName.c_str(), ZIP_FL_NOCASE);
    if (idx >= 0 && idx < kept && g_options.opt[ZIP_OPT_UPDATE] != 0) {
        zip_stat_t old;
        if (zip_stat_index(za, zip_uint64_t(idx), 0, &old) == 0 && (old.valid & ZIP_STAT_MTIME) &&
            !isNewer(st.st_mtime, old.mtime))
            return ZIP_OK;
    }
    svskin::ZipSource src(zip_source_file(za, f.hostPath.c_str(), 0, 0));
    if (!src) {
        say("zip error: could not read " + f.hostPath + ": " + zip_strerror(za));
        return ZIP_E_READ;
    }
    bool ok;
    if (idx >= 0) {
        ok = zip_file_replace(za, zip_uint64_t(idx), src.get(), 0) == 0;
        if (ok) src.release();  // the archive holds it now
        const char* oldName = zip_get_name(za, zip_uint64_t(idx), 0);
        if (ok && (!oldName || f.entryName != oldName)) ok = zip_file_rename(za, zip_uint64_t(idx), f.entryName.c_str(), 0) == 0;
    } else {
        idx = zip_file_add(za, f.entryName.c_str(), src.get(), 0);
        ok = idx >= 0;
        if (ok) src.release();
    }
    const auto method = isCompressedKind(f.entryName) ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (!ok || zip_set_file_compression(za, zip_uint64_t(idx), method, 0) != 0 ||
        zip_file_set_mtime(za, zip_uint64_t(idx), st.st_mtime, 0) != 0) {
        say("zip error: could not add " + f.entryName + ": " + zip_strerror(za));
        return ZIP_E_INTERNAL;
    }
    *added = true;
    return ZIP_OK;
}

int32_t archive(int32_t count, const char* archivePath, char** names) {
    Target target;
    if (const int32_t code = checkCall(count, archivePath, names, &target); code != ZIP_OK) return code;
    const std::vector<svskin1::FileToAdd> files = filesNamed(count, names, target);
    if (files.empty()) {
        say("zip: nothing to do: no name matched a file; " + target.name + " not written");
        return ZIP_OK;
    }
    if (target.exists && (dospath::attributes(target.host) & dospath::ReadOnly)) {
        say("zip error: could not write the archive " + target.name + ": it is read-only");
        return ZIP_E_WRITE;
    }
    int32_t code = ZIP_OK;
    svskin::ZipArchive za(openForWriting(target, &code));
    if (!za) return code;
    const zip_int64_t kept = zip_get_num_entries(za.get(), 0);
    std::vector<std::string> added;
    for (const auto& f : files) {
        bool in = false;
        if ((code = addFile(za.get(), f, kept, &in)) != ZIP_OK) return code;
        if (in) added.push_back(f.entryName);
    }
    if (added.empty()) return ZIP_OK;  // every entry was up to date: the archive stays as it is

    // The archive is written to a temporary file beside it and renamed over it; on a failure the
    // temporary file is removed and the old archive is untouched.
    zip_register_progress_callback_with_state(za.get(), 0.01, keepCallerResponsive, nullptr, nullptr);
    if (zip_close(za.get()) != 0) return closeFailure(za.get(), target.name);
    za.release();
    reportAdded(target.host, added);
    return ZIP_OK;
}

}  // namespace

extern "C" {

SVSKIN_API int32_t ZpInit(ZipCallbacks* callbacks) {
    try {
        g_callbacks = callbacks ? *callbacks : ZipCallbacks{};
        return ZIP_OK;
    } catch (...) {
        return ZIP_E_INTERNAL;
    }
}

SVSKIN_API int32_t ZpSetOptions(ZipOptions* options) {
    try {
        if (!options) return ZIP_E_ARGS;
        std::string text29 = options->text29 ? options->text29 : "";
        std::string rootDir = options->rootDir ? options->rootDir : "";
        g_options = *options;
        g_text29 = std::move(text29);
        g_rootDir = std::move(rootDir);
        // ZpGetOptions gives back pointers to the library's own copies, valid until the next call.
        g_options.text29 = options->text29 ? g_text29.data() : nullptr;
        g_options.rootDir = options->rootDir ? g_rootDir.data() : nullptr;
        return ZIP_OK;
    } catch (...) {
        return ZIP_E_INTERNAL;
    }
}

SVSKIN_API ZipOptions ZpGetOptions(void) {
    try {
        return g_options;
    } catch (...) {
        return ZipOptions{};
    }
}

SVSKIN_API int32_t ZpArchive(int32_t count, const char* archivePath, char** names) {
    try {
        return archive(count, archivePath, names);
    } catch (const std::exception& e) {
        try {
            say(std::string("zip error: ") + e.what());
        } catch (...) {}
        return ZIP_E_INTERNAL;
    } catch (...) {
        try {
            say("zip error: internal failure");
        } catch (...) {}
        return ZIP_E_INTERNAL;
    }
}

}  // extern "C"
