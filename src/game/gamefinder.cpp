// Looking for the game in Wine prefixes, Steam libraries and native engines' folders.
#include "game/gamefinder.h"

#include "game/gamefolder.h"
#include "platform/system/codepage.h"
#include "platform/system/dospath.h"
#include "platform/system/regtext.h"
#include "platform/host/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace GameFinder {
namespace {

QString g_systemRoot;


QString join(const QString& folder, const QString& rest) {
    return folder.endsWith(u'/') ? folder + rest : folder + u'/' + rest;
}

// A regular file's bytes; empty for anything else (a FIFO would block, a device never end) and for
// what can't be read.
QByteArray readRegularFile(const QString& path) {
    const fileio::Fd fd(::open(rt::toUtf8(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    QByteArray bytes;
    struct stat st {};
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || !fileio::readToEnd(fd.get(), bytes)) return {};
    return bytes;
}

// The folders in a folder (links to folders too), by name; none when it can't be read.
QStringList subfolders(const QString& folder) {
    std::vector<fileio::FolderEntry> entries;
    fileio::listFolder(rt::hostText(folder), &entries);
    QStringList names;
    for (const fileio::FolderEntry& e : entries)
        if (e.kind == fileio::FolderEntry::Kind::Folder) names << rt::fromHostText(e.name);
    names.sort();
    QStringList out;
    for (const QString& name : names) out << join(folder, name);
    return out;
}

// The paths libraryfolders.vdf lists. The file is Valve's KeyValues text: quoted keys and values,
// blocks in braces, // comments. Current Steam writes "libraryfolders" { "0" { "path" "/x" ... } },
// older Steam "LibraryFolders" { "1" "/x" }. Reading stops where the text stops making sense; what
// was read before stays.
QStringList vdfLibraries(const QByteArray& text) {
    enum class Token { End, Open, Close, Text, Bad };
    qsizetype pos = 0;
    QByteArray word;
    auto next = [&]() -> Token {
        for (;;) {
            while (pos < text.size() && QChar::isSpace(uchar(text[pos]))) ++pos;
            if (pos + 1 < text.size() && text[pos] == '/' && text[pos + 1] == '/') {
                while (pos < text.size() && text[pos] != '\n') ++pos;
                continue;
            }
            break;
        }
        if (pos >= text.size()) return Token::End;
        const char c = text[pos];
        if (c == '{' || c == '}') {
            ++pos;
            return c == '{' ? Token::Open : Token::Close;
        }
        word.clear();
        if (c != '"') {  // an unquoted word runs to a blank, a brace or a quote
            while (pos < text.size() && !QChar::isSpace(uchar(text[pos])) && text[pos] != '{' && text[pos] != '}' &&
                   text[pos] != '"')
                word += text[pos++];
            return Token::Text;
        }
        for (++pos; pos < text.size(); ++pos) {
            char ch = text[pos];
            if (ch == '"') {
                ++pos;
                return Token::Text;
            }
            if (ch == '\\' && pos + 1 < text.size()) {
                ch = text[++pos];
                if (ch == 'n') ch = '\n';
                if (ch == 't') ch = '\t';
            }
            word += ch;
        }
        return Token::Bad;  // no closing quote
    };

    QStringList libraries;
    QList<QByteArray> keys;  // the blocks we are in
    for (;;) {
        Token t = next();
        if (t == Token::Close && !keys.isEmpty()) {
            keys.removeLast();
            continue;
        }
        if (t != Token::Text) break;
        const QByteArray key = word;
        t = next();
        if (t == Token::Open) {
            keys << key;
            continue;
        }
        if (t != Token::Text) break;
        const bool inList = !keys.isEmpty() && keys.first().compare("libraryfolders", Qt::CaseInsensitive) == 0;
        bool number = !key.isEmpty();
        for (char ch : key) number = number && ch >= '0' && ch <= '9';
        if (inList &&
            ((keys.size() == 1 && number) || (keys.size() == 2 && key.compare("path", Qt::CaseInsensitive) == 0)))
            libraries << QString::fromUtf8(word);
    }
    return libraries;
}

// The Steam libraries: the default ones, then those their libraryfolders.vdf lists, each once.
QStringList steamLibraries(const Places& places) {
    QStringList libraries;
    QSet<QString> seen;
    auto add = [&](const QString& folder) {
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty() || !QFileInfo(real).isDir() || seen.contains(real)) return;
        seen.insert(real);
        libraries << real;
    };
    for (const QString& folder :
         {join(places.home, ".steam/steam"), join(places.home, ".local/share/Steam"), join(places.dataHome, "Steam")})
        add(folder);
    const QStringList defaults = libraries;
    for (const QString& steam : defaults)
        for (const QString& listed : vdfLibraries(readRegularFile(join(steam, "steamapps/libraryfolders.vdf"))))
            if (QDir::isAbsolutePath(listed)) add(listed);
    return libraries;
}

// The INSTALLPATH texts of a prefix's system.reg: the 32-bit view of a 64-bit prefix
// (Software\Wow6432Node), then Software itself. Only the sections of the game's key are parsed: a
// prefix's registry runs to megabytes.
QStringList installPaths(const QString& prefix) {
    const QByteArray bytes = readRegularFile(join(prefix, "system.reg"));
    const QByteArray lower = bytes.toLower();
    const QStringList views[2] = {{"Software", "Wow6432Node", "Id", "Quake III Arena"},
                                  {"Software", "Id", "Quake III Arena"}};
    QStringList found[2];
    static const QByteArray kTail = "quake iii arena]";
    for (qsizetype at = lower.indexOf(kTail); at >= 0; at = lower.indexOf(kTail, at + kTail.size())) {
        const qsizetype start = at > 0 ? lower.lastIndexOf('\n', at) + 1 : 0;
        if (bytes[start] != '[') continue;
        qsizetype end = bytes.indexOf("\n[", at);
        if (end < 0) end = bytes.size();
        const regtext::Doc section = regtext::parse(bytes.mid(start, end - start));
        if (section.size() == 0 || !section.keyValid(0)) continue;
        const QStringList key = regtext::components(section.keyPath(0));
        for (int view = 0; view < 2; ++view) {
            if (key.size() != views[view].size()) continue;
            bool same = true;
            for (qsizetype i = 0; i < key.size(); ++i) same = same && regtext::sameName(key[i], views[view][i]);
            const auto item = same ? regtext::findValue(section, key, GameFolder::kValue) : std::nullopt;
            if (!item) continue;
            const regtext::Value value = section.value(*item);
            if (!regtext::isStringType(value.type)) continue;
            QString text = regtext::fromUtf16Data(value.data);
            while (text.endsWith(QChar(0))) text.chop(1);
            if (!text.isEmpty()) found[view] << text;
        }
    }
    return found[0] + found[1];
}

// Whether an INSTALLPATH names a folder on its own, whatever the working folder: "X:\..." or a
// host path.
bool isAbsolute(const QString& path) {
    return path.startsWith(u'/') ||
           (path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128 &&
            (path.size() == 2 || path[2] == u'\\' || path[2] == u'/'));
}

}  // namespace

Places Places::fromEnvironment() {
    Places p;
    p.home = rt::fromHostText(dospath::homePath());
    p.dataHome = rt::fromHostText(dospath::dataHomePath());
    p.winePrefix = qEnvironmentVariable("WINEPREFIX");
    p.prefix = rt::fromHostText(dospath::prefixPath());
    p.root = g_systemRoot.isEmpty() ? QStringLiteral("/") : g_systemRoot;
    return p;
}

void setSystemRootForTesting(const QString& root) { g_systemRoot = root; }

QString zPath(const QString& hostPath) {
    QString path = hostPath;
    path.replace(u'/', u'\\');
    return QStringLiteral("Z:") + (path.startsWith(u'\\') ? path : u'\\' + path);
}

QList<Candidate> find(const Places& places) {
    QList<Candidate> found;
    QSet<QString> seen;
    auto offer = [&](const QString& folder) {
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty() || seen.contains(real) || !GameFolder::hasStormvault(real)) return;
        seen.insert(real);
        found << Candidate{real, zPath(real)};
    };
    const QStringList libraries = steamLibraries(places);

    QStringList prefixes{places.prefix, places.winePrefix, join(places.home, ".wine")};
    prefixes << subfolders(join(places.home, "Games")) << subfolders(join(places.dataHome, "bottles/bottles"))
             << subfolders(join(places.home, ".local/share/bottles/bottles"));
    for (const QString& library : libraries) prefixes << join(library, "steamapps/compatdata/2200/pfx");
    QSet<QString> seenPrefixes;
    for (const QString& prefix : prefixes) {
        const QString real = prefix.isEmpty() ? QString() : QFileInfo(prefix).canonicalFilePath();
        if (real.isEmpty() || seenPrefixes.contains(real)) continue;
        seenPrefixes.insert(real);
        for (const QString& path : installPaths(real))
            if (isAbsolute(path)) offer(rt::fromHostText(dospath::toHostIn(rt::hostText(real), rt::hostText(path))));
    }

    for (const QString& library : libraries) offer(join(library, "steamapps/common/Quake 3 Arena"));

    offer(join(places.home, ".q3a"));
    offer(join(places.dataHome, "Quake3"));
    for (const char* system : {"usr/share/games/quake3", "usr/local/games/quake3", "opt/quake3"})
        offer(join(places.root, QLatin1String(system)));
    for (const QString& app : subfolders(join(places.home, ".var/app"))) offer(join(app, ".q3a"));
    return found;
}

}  // namespace GameFinder
