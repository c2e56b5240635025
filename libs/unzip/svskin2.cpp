// SVSkin2.dll, the unzip library: extracts a ZIP archive into a folder through libzip, asking its
// caller (through the callback record) before replacing a file and for passwords.
//
// Option positions 5 (standard output), 9 (comment), 12 (line ends), 13 (verbose), 14 (case) and
// 15 (privileges) are accepted and ignored. Every entry lands inside the target folder whatever its
// name says, and a link entry is written as a plain file holding the link's text: the library
// never makes a link, and never follows one below the target. An entry whose stored name holds a
// zero byte, whose name leaves no file name, or whose bytes overlap another entry's (the overlap
// bomb) is refused with a printed line, and counts as failed.
#include "aesauth.h"
#include "centraldir.h"
#include "platform/system/dospath.h"
#include "svskin.h"
#include "target.h"
#include "zipowners.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace svskin2;

constexpr int kPasswordBufferSize = 256;
constexpr int kPasswordAsks = 3;  // the first request and at most two more after a wrong password
constexpr size_t kChunkSize = 64 * 1024;

const char* methodName(zip_uint16_t method) {
    switch (method) {
    case ZIP_CM_STORE: return "Stored";
    case 1: return "Shrunk";
    case 6: return "Imploded";
    case ZIP_CM_DEFLATE: return "Deflated";
    case ZIP_CM_DEFLATE64: return "Deflate64";
    case ZIP_CM_BZIP2: return "BZip2";
    case ZIP_CM_LZMA: return "LZMA";
    case 93: return "Zstd";
    case ZIP_CM_XZ: return "XZ";
    case 98: return "PPMd";
    default: return "Unknown";
    }
}

enum class Outcome { Done, Skipped, EntryFailed, WriteFailed };

class Extraction {
public:
    Extraction(const UnzipOptions& options, const UnzipCallbacks& callbacks, std::vector<std::string> include,
               std::vector<std::string> exclude)
        : m_opt(options.opt), m_callbacks(callbacks), m_include(std::move(include)), m_exclude(std::move(exclude)) {
        m_archivePath = options.zipFile ? options.zipFile : "";
        m_targetPath = options.extractDir ? options.extractDir : "";
        m_level = m_opt[UNZIP_OPT_MESSAGE_LEVEL];
        m_list = m_opt[UNZIP_OPT_LIST] != 0;
        m_test = !m_list && m_opt[UNZIP_OPT_TEST] != 0;
    }

    int32_t run();

private:
    int32_t open();
    bool handleEntry(zip_int64_t i);
    bool writing() const { return !m_list && !m_test; }
    void print(const std::string& utf8);
    void entryLine(const std::string& text) {
        if (m_level <= 0) print(text + "\n");
    }
    void errorLine(const std::string& text) { print(text + "\n"); }
    void fail(int32_t code) {
        if (m_result == UNZIP_OK) m_result = code;
    }

    bool selected(const std::string& name) const;
    // Why the entry is refused whatever the options say, or null.
    const char* refusal(zip_uint64_t index) const;
    void report(const zip_stat_t& st, const std::string& name);
    Outcome extractEntry(zip_uint64_t index, const zip_stat_t& st, const std::string& name);
    // Reads the entry through to its end, into a new file beside `fileName` in `folder` (none in test
    // mode); the complete, checked file is handed back in `done`.
    Outcome readEntry(zip_uint64_t index, const zip_stat_t& st, const std::string& name, int folder,
                      const std::string& fileName, std::unique_ptr<AtomicFile>& done);
    enum class Read { Good, WrongPassword, Damaged, WriteFailed };
    Read readOnce(zip_uint64_t index, const zip_stat_t& st, const std::string& name, const std::string* password,
                  int folder, const std::string& fileName, std::unique_ptr<AtomicFile>& done);
    std::optional<std::string> askPassword(const std::string& name);
    bool replaceExisting(const std::string& name, const struct stat& existing, const zip_stat_t& st);

    const int32_t* m_opt;
    const UnzipCallbacks& m_callbacks;
    std::vector<std::string> m_include;
    std::vector<std::string> m_exclude;
    std::string m_archivePath;
    std::string m_targetPath;
    int m_level = 0;
    bool m_list = false;
    bool m_test = false;

    svskin::ZipArchive m_archive;
    std::vector<EntryRecord> m_records;  // the central directory as read beside libzip
    std::vector<bool> m_overlapping;
    Fd m_root;
    std::optional<std::string> m_lastPassword;  // the last password that opened an entry
    bool m_replaceNoMore = false;
    int32_t m_result = UNZIP_OK;
    int m_done = 0;
    int m_failed = 0;
};

void Extraction::print(const std::string& utf8) {
    if (!m_callbacks.print) return;
    std::string text = utf8;  // the callback may write into what it is given
    m_callbacks.print(text.data(), uint32_t(text.size()));
}

bool Extraction::selected(const std::string& name) const {
    bool included = m_include.empty();
    for (const std::string& pattern : m_include)
        if (dospath::matchWildcard(name, pattern)) included = true;
    if (!included) return false;
    for (const std::string& pattern : m_exclude)
        if (dospath::matchWildcard(name, pattern)) return false;
    return true;
}

const char* Extraction::refusal(zip_uint64_t index) const {
    if (index >= m_records.size()) return nullptr;
    // libzip reads the zero byte as a space: "a.txt\0.exe" would be written as "a.txt .exe".
    if (nameHoldsZero(m_records[index])) return "its stored name holds a zero byte";
    if (m_overlapping[index]) return "its bytes overlap another entry's (damaged archive)";
    return nullptr;
}

// The entry report: flag is '/' for a folder entry and ' ' for a file; the date and time are the
// entry's own (local) modification time.
void Extraction::report(const zip_stat_t& st, const std::string& name) {
    if (!m_callbacks.entryMessage) return;
    std::tm when{};
    const time_t mtime = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
    localtime_r(&mtime, &when);
    uint32_t ratio = 0;
    if (st.size > 0 && st.comp_size < st.size) ratio = uint32_t(1000 - (st.comp_size * 1000) / st.size);
    const bool folder = !name.empty() && (name.back() == '/' || name.back() == '\\');
    m_callbacks.entryMessage(uint32_t(st.size), uint32_t(st.comp_size), ratio, uint32_t(when.tm_mon + 1),
                             uint32_t(when.tm_mday), uint32_t(when.tm_year + 1900), uint32_t(when.tm_hour),
                             uint32_t(when.tm_min), folder ? '/' : ' ', name.c_str(), methodName(st.comp_method),
                             st.crc, st.encryption_method != ZIP_EM_NONE ? 1 : 0);
}

std::optional<std::string> Extraction::askPassword(const std::string& name) {
    if (!m_callbacks.password) return std::nullopt;
    char buffer[kPasswordBufferSize] = {};
    const std::string prompt = "Enter the password for " + name;
    if (m_callbacks.password(buffer, kPasswordBufferSize, prompt.c_str(), name.c_str()) != 0) return std::nullopt;
    buffer[kPasswordBufferSize - 1] = '\0';
    return std::string(buffer);
}

bool Extraction::replaceExisting(const std::string& name, const struct stat& existing, const zip_stat_t& st) {
    const bool onlyNewer = m_opt[UNZIP_OPT_ONLY_NEWER] != 0 || m_opt[UNZIP_OPT_EXTRACT_NEWER] != 0;
    if (onlyNewer && (st.valid & ZIP_STAT_MTIME) && st.mtime <= existing.st_mtime) {
        entryLine("skipped: " + name + " (not newer)");
        return false;
    }
    if (m_opt[UNZIP_OPT_OVERWRITE] != 0) return true;
    if (!m_replaceNoMore && m_opt[UNZIP_OPT_PROMPT_OVERWRITE] != 0 && m_callbacks.replace) {
        std::string asked = name;  // the callback may write into what it is given
        switch (m_callbacks.replace(asked.data())) {
        case UNZIP_REPLACE_YES: return true;
        case UNZIP_REPLACE_NONE: m_replaceNoMore = true; break;
        default: break;
        }
    }
    entryLine("skipped: " + name + " (exists)");
    return false;
}

Extraction::Read Extraction::readOnce(zip_uint64_t index, const zip_stat_t& st, const std::string& name,
                                      const std::string* password, int folder, const std::string& fileName,
                                      std::unique_ptr<AtomicFile>& done) {
    zip_t* archive = m_archive.get();
    const bool authOnly = password && protectedByAuthCodeOnly(st);
    if (authOnly) {
        switch (checkAuthCode(archive, index, st, *password)) {
        case AuthResult::Good: break;
        case AuthResult::WrongPassword: return Read::WrongPassword;
        case AuthResult::Mismatch:
            errorLine(name + ": authentication code mismatch (damaged data)");
            return Read::Damaged;
        case AuthResult::Unreadable: errorLine(name + ": " + zip_strerror(archive)); return Read::Damaged;
        }
    }

    svskin::ZipEntryFile file(password ? zip_fopen_index_encrypted(archive, index, 0, password->c_str())
                                       : zip_fopen_index(archive, index, 0));
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(archive));
        if (code == ZIP_ER_WRONGPASSWD) return Read::WrongPassword;
        errorLine(name + ": " + zip_strerror(archive));
        return Read::Damaged;
    }

    std::unique_ptr<AtomicFile> pending;
    if (folder >= 0) {
        // Written back by the kernel, as other extractors leave their files.
        pending = std::make_unique<AtomicFile>(folder, fileName, AtomicFile::Durability::Unsynced);
        if (!pending->ok()) {
            errorLine(name + ": can't write in the target folder (" + std::strerror(errno) + ")");
            return Read::WriteFailed;
        }
    }

    std::vector<char> chunk(kChunkSize);
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), chunk.data(), chunk.size());
        if (n == 0) break;
        if (n < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(file.get()));
            // Checked above by its authentication code, which is what protects such an entry.
            if (authOnly && code == ZIP_ER_CRC && total == st.size) break;
            const bool traditional = st.encryption_method == ZIP_EM_TRAD_PKWARE;
            // The traditional password check passes one wrong password in 256: the data then
            // fails to inflate or to match its CRC.
            if (password && traditional &&
                (code == ZIP_ER_CRC || code == ZIP_ER_ZLIB || code == ZIP_ER_COMPRESSED_DATA))
                return Read::WrongPassword;
            errorLine(name + ": " + zip_file_strerror(file.get()));
            return Read::Damaged;
        }
        total += zip_uint64_t(n);
        if ((st.valid & ZIP_STAT_SIZE) && total > st.size) break;
        if (pending && !pending->write(chunk.data(), size_t(n))) {
            errorLine(name + ": can't write (" + std::strerror(errno) + ")");
            return Read::WriteFailed;
        }
    }
    if ((st.valid & ZIP_STAT_SIZE) && total != st.size) {
        errorLine(name + ": size does not match (damaged data)");
        return Read::Damaged;
    }
    done = std::move(pending);
    return Read::Good;
}

Outcome Extraction::readEntry(zip_uint64_t index, const zip_stat_t& st, const std::string& name, int folder,
                              const std::string& fileName, std::unique_ptr<AtomicFile>& done) {
    if (st.encryption_method == ZIP_EM_NONE) {
        switch (readOnce(index, st, name, nullptr, folder, fileName, done)) {
        case Read::Good: return Outcome::Done;
        case Read::WriteFailed: return Outcome::WriteFailed;
        default: return Outcome::EntryFailed;
        }
    }
    // No password opens it (and libzip's attempt at one leaks memory).
    if (!zip_encryption_method_supported(st.encryption_method, 0)) {
        errorLine(name + ": encryption method not supported");
        return Outcome::EntryFailed;
    }
    // The password that opened the last entry is tried first, without asking.
    if (m_lastPassword) {
        const Read read = readOnce(index, st, name, &*m_lastPassword, folder, fileName, done);
        if (read == Read::Good) return Outcome::Done;
        if (read == Read::WriteFailed) return Outcome::WriteFailed;
        if (read == Read::Damaged) return Outcome::EntryFailed;
    }
    for (int ask = 0; ask < kPasswordAsks; ++ask) {
        std::optional<std::string> password = askPassword(name);
        if (!password) {
            errorLine(name + ": skipped, no password given");
            return Outcome::EntryFailed;
        }
        const Read read = readOnce(index, st, name, &*password, folder, fileName, done);
        if (read == Read::Good) {
            m_lastPassword = std::move(password);
            return Outcome::Done;
        }
        if (read == Read::WriteFailed) return Outcome::WriteFailed;
        if (read == Read::Damaged) return Outcome::EntryFailed;
    }
    errorLine(name + ": wrong password");
    return Outcome::EntryFailed;
}

// The file's mode: a Unix entry's permission bits (readable by its owner), else read and write;
// the DOS read-only mark takes the write bits away. A link entry becomes a plain file.
mode_t entryMode(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    mode_t mode = 0644;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0) {
        const mode_t unixMode = mode_t(attributes >> 16);
        if (system == ZIP_OPSYS_UNIX && S_ISREG(unixMode) && (unixMode & 0777) != 0) mode = (unixMode & 0777) | 0400;
        if (attributes & 0x01) mode &= ~mode_t(0222);
    }
    return mode;
}

Outcome Extraction::extractEntry(zip_uint64_t index, const zip_stat_t& st, const std::string& name) {
    if (m_list) {
        char line[64];
        std::snprintf(line, sizeof line, "%12llu  %-9s ", (unsigned long long)st.size, methodName(st.comp_method));
        print(std::string(line) + name + "\n");
        return Outcome::Done;
    }

    std::vector<std::string> parts = safeParts(name);
    if (m_opt[UNZIP_OPT_SPACE_TO_UNDERSCORE] != 0)
        for (std::string& part : parts)
            for (char& c : part)
                if (c == ' ') c = '_';
    // A folder entry holds no data: one that does is a file whose name ends in a separator.
    const bool endsInSeparator = !name.empty() && (name.back() == '/' || name.back() == '\\');
    const bool folderEntry = endsInSeparator && (!(st.valid & ZIP_STAT_SIZE) || st.size == 0);
    const bool honorDirs = m_opt[UNZIP_OPT_HONOR_DIRS] != 0;

    if (folderEntry) {
        if (!m_test && honorDirs && !parts.empty()) {
            if (!openFolderBelow(m_root.get(), parts, true).ok()) {
                errorLine(name + ": can't make the folder (" + std::strerror(errno) + ")");
                return Outcome::WriteFailed;
            }
        }
        return Outcome::Skipped;
    }
    if (!namesAFile(name)) {
        errorLine(name + ": skipped, no usable file name");
        return Outcome::EntryFailed;
    }

    std::unique_ptr<AtomicFile> done;
    if (m_test) {
        const Outcome outcome = readEntry(index, st, name, -1, std::string(), done);
        if (outcome == Outcome::Done) entryLine("OK: " + name);
        return outcome;
    }

    const std::string fileName = parts.back();
    parts.pop_back();
    if (!honorDirs) parts.clear();
    Fd folder = openFolderBelow(m_root.get(), parts, true);
    if (!folder.ok()) {
        errorLine(name + ": can't make its folder (" + std::strerror(errno) + ")");
        return Outcome::WriteFailed;
    }

    struct stat existing {};
    if (lookUp(folder.get(), fileName, &existing)) {
        if (S_ISDIR(existing.st_mode)) {
            errorLine(name + ": a folder of that name is in the way");
            return Outcome::WriteFailed;
        }
        if (!replaceExisting(name, existing, st)) return Outcome::Skipped;
    } else if (m_opt[UNZIP_OPT_EXTRACT_NEWER] != 0) {
        return Outcome::Skipped;  // only files that are already there are brought up to date
    }

    const Outcome outcome = readEntry(index, st, name, folder.get(), fileName, done);
    if (outcome != Outcome::Done) return outcome;
    const time_t mtime = (st.valid & ZIP_STAT_MTIME) ? st.mtime : std::time(nullptr);
    if (!done || !commitFile(*done, entryMode(m_archive.get(), index), mtime)) {
        errorLine(name + ": can't put the file in place (" + std::strerror(errno) + ")");
        return Outcome::WriteFailed;
    }
    entryLine("extracted: " + name);
    return Outcome::Done;
}

// The archive opened, its entries' records read, and the target folder opened: UNZIP_OK, or the code
// with what was said.
int32_t Extraction::open() {
    const std::string archiveHost = dospath::toHost(m_archivePath);
    int error = 0;
    if (!archiveHost.empty()) m_archive.reset(zip_open(archiveHost.c_str(), ZIP_RDONLY, &error));
    if (!m_archive) {
        std::string reason = "no such file";
        if (error != 0) {
            zip_error_t e;
            zip_error_init_with_code(&e, error);
            reason = zip_error_strerror(&e);
            zip_error_fini(&e);
        }
        errorLine("can't open " + m_archivePath + ": " + reason);
        return UNZIP_E_OPEN;
    }
    if (zip_get_num_entries(m_archive.get(), 0) > 0) {
        const Fd file(::open(archiveHost.c_str(), O_RDONLY | O_CLOEXEC));
        auto records = file.ok() ? readCentralDirectory(file.get(), m_archive.get()) : std::nullopt;
        if (!records) {
            errorLine("can't open " + m_archivePath + ": its entries can't be located (damaged archive)");
            return UNZIP_E_OPEN;
        }
        m_records = std::move(*records);
        m_overlapping = overlapping(m_records);
    }
    if (writing()) {
        m_root = openTargetRoot(dospath::toHost(m_targetPath));
        if (!m_root.ok()) {
            errorLine("can't open the folder " + m_targetPath + " (" + std::strerror(errno) + ")");
            return UNZIP_E_WRITE;
        }
    }
    return UNZIP_OK;
}

// One entry: selected, reported, asked about, checked and extracted, and counted as it went; false
// when the caller's service callback stops the extraction there.
bool Extraction::handleEntry(zip_int64_t i) {
    const zip_uint64_t index = zip_uint64_t(i);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive.get(), index, ZIP_FL_ENC_STRICT, &st) != 0 || !st.name) {
        errorLine("entry " + std::to_string(i + 1) + ": " + zip_strerror(m_archive.get()));
        ++m_failed;
        fail(UNZIP_E_ENTRY);
        return true;
    }
    const std::string name = st.name;
    if (!selected(name)) return true;
    report(st, name);
    if (m_callbacks.service && m_callbacks.service(name.c_str(), uint32_t(st.size)) != 0) {
        errorLine("stopped at " + name);
        fail(UNZIP_E_STOPPED);
        return false;
    }
    if (const char* why = refusal(index)) {
        errorLine(name + ": skipped, " + why);
        ++m_failed;
        fail(UNZIP_E_ENTRY);
        return true;
    }
    switch (extractEntry(index, st, name)) {
    case Outcome::Done: ++m_done; break;
    case Outcome::Skipped: break;
    case Outcome::EntryFailed:
        ++m_failed;
        fail(UNZIP_E_ENTRY);
        break;
    case Outcome::WriteFailed:
        ++m_failed;
        fail(UNZIP_E_WRITE);
        break;
    }
    return true;
}

int32_t Extraction::run() {
    if (const int32_t code = open(); code != UNZIP_OK) return code;
    const zip_int64_t count = zip_get_num_entries(m_archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (!handleEntry(i)) break;
    if (m_level <= 1) {
        const char* verb = m_list ? "listed" : m_test ? "tested" : "extracted";
        print(std::to_string(m_done) + " " + (m_done == 1 ? "file " : "files ") + verb + ", " +
              std::to_string(m_failed) + " failed\n");
    }
    return m_result;
}

std::vector<std::string> patterns(int32_t count, char** names) {
    std::vector<std::string> list;
    for (int32_t i = 0; i < count; ++i)
        if (names[i]) list.push_back(names[i]);
    return list;
}

// Prints "unzip error: <why>" when there is a print callback, for a failure before the extraction.
void printError(const UnzipCallbacks* callbacks, const std::string& why) {
    if (!callbacks || !callbacks->print) return;
    std::string line = "unzip error: " + why + "\n";
    callbacks->print(line.data(), uint32_t(line.size()));
}

// Refuses the call's arguments, saying which.
int32_t refuseArguments(const UnzipCallbacks* callbacks, const std::string& why) {
    printError(callbacks, why);
    return UNZIP_E_ARGS;
}

void fillText(char* field, size_t size, const char* text) {
    std::memset(field, 0, size);
    std::strncpy(field, text, size - 1);
}

}  // namespace

extern "C" SVSKIN_API void UzpVersion2(UnzipVersion* version) {
    if (!version) return;
    try {
        fillText(version->betaLevel, sizeof version->betaLevel, "1.0");
        fillText(version->date, sizeof version->date, "2024-06-01");
        fillText(version->zlib, sizeof version->zlib, zip_libzip_version());
    } catch (...) {}
}

extern "C" SVSKIN_API int32_t Wiz_SingleEntryUnzip(int32_t includeCount, char** include, int32_t excludeCount,
                                                   char** exclude, UnzipOptions* options, UnzipCallbacks* callbacks) {
    try {
        if (!callbacks) return UNZIP_E_ARGS;  // nothing to print with
        if (!options) return refuseArguments(callbacks, "no option record");
        if (!options->zipFile || !options->zipFile[0]) return refuseArguments(callbacks, "no archive named");
        for (const auto& [count, list, what] : {std::tuple(includeCount, include, "names to extract"),
                                                std::tuple(excludeCount, exclude, "names to leave out")}) {
            if (count < 0 || count > SVSKIN_NAMELIST_SLOTS)
                return refuseArguments(callbacks, "a count of " + std::to_string(count) + " " + what +
                                                      ", outside 0 to " + std::to_string(SVSKIN_NAMELIST_SLOTS));
            if (count > 0 && !list) return refuseArguments(callbacks, std::string("no list of the ") + what);
        }
        const bool writes = options->opt[UNZIP_OPT_LIST] == 0 && options->opt[UNZIP_OPT_TEST] == 0;
        if (writes && (!options->extractDir || !options->extractDir[0]))
            return refuseArguments(callbacks, "no target folder named");
        Extraction extraction(*options, *callbacks, patterns(includeCount, include), patterns(excludeCount, exclude));
        return extraction.run();
    } catch (const std::exception& e) {
        try {
            printError(callbacks, std::string("internal failure: ") + e.what());
        } catch (...) {}
        return UNZIP_E_INTERNAL;
    } catch (...) {
        try {
            printError(callbacks, "internal failure");
        } catch (...) {}
        return UNZIP_E_INTERNAL;
    }
}
