// DOS paths over the prefix, in plain C++ so the archive libraries share the program's own rules.
// Texts are the 8-bit code page's, UTF-8: a host name's bytes as they are.
#pragma once
#include <sys/stat.h>
#include <string>
#include <string_view>

namespace dospath {

// The prefix folder: $WINEPREFIX; else ~/.wine where it exists; else the tool's own prefix,
// <data home>/svrail/prefix. Read at each call; nothing is made here (and ~/.wine never is).
std::string prefixPath();
// The player's home folder ($HOME) and data folder ($XDG_DATA_HOME when absolute, else
// ~/.local/share), read at each call.
std::string homePath();
std::string dataHomePath();

// The host path of a DOS path. "X:\a\b" goes through the drive's link <prefix>/dosdevices/x:;
// "\" and "/" both separate; a path that begins with "/" is a host path; a relative path is taken
// from the working folder. Each existing component is matched exactly first, then without regard
// to case; components that don't exist keep the case given. Empty when the drive has no link, and
// for a path holding a zero byte (no host path can).
// A prefix with no drive links at all gets drive_c and the links c: -> ../drive_c and z: -> / here,
// the first time a drive is asked for, as Wine gives a new prefix; one with any drive link is left
// as its owner made it. Several processes may do this at once.
std::string toHost(std::string_view dosPath);
// The same through the drive links of another prefix folder, which is never changed.
std::string toHostIn(const std::string& prefix, std::string_view dosPath);

// Whether `name` matches `pattern`: '*' any run, '?' one character, without regard to case;
// "*.*" matches every name, also one without a dot.
bool matchWildcard(std::string_view name, std::string_view pattern);

// The same match with the pattern folded once, for a folder's worth of names; one thread at a time.
class Wildcard {
public:
    explicit Wildcard(std::string_view pattern);
    bool matches(std::string_view name) const;

private:
    std::u32string m_pattern;
    bool m_all;
    mutable std::u32string m_name;  // reused between calls
};

enum Attribute : int { ReadOnly = 1, Hidden = 2, System = 4, Directory = 16, Archive = 32 };
// The DOS attributes of a host path, or -1 when nothing is there. Hidden: the name begins with '.'
// or the user.DOSATTRIB mark; system: that mark; read-only: that mark or no owner write bit.
// Decided here, not by the kernel, so they hold for root as well.
int attributes(const std::string& hostPath);
// The same for a path whose stat() the caller already holds.
int attributes(const std::string& hostPath, const struct stat& st);

}  // namespace dospath
