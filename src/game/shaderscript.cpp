// ShaderScript: the engine's tokenizer (COM_ParseExt, COM_Compress, SkipBracedSection), its check of a
// file's braces, its joined text with the first definition of each name, and its parse of one
// definition (ParseShader, ParseStage and the keyword parsers they call), kept to what decides whether
// the definition parses and which images its stages draw.
#include "game/shaderscript.h"

#include <algorithm>
#include <cstring>

namespace ShaderScript {

namespace {

// The engine's own limits (q_shared.h, tr_local.h, files.c).
constexpr size_t kMaxTokenChars = 1024;   // MAX_TOKEN_CHARS: a token keeps 1023 bytes
constexpr size_t kMaxQPath = 64;          // MAX_QPATH: a looked-up name keeps 63 bytes
constexpr int kMaxShaderStages = 8;       // MAX_SHADER_STAGES
constexpr int kMaxImageAnimations = 8;    // MAX_IMAGE_ANIMATIONS: animMap frames loaded
constexpr int kMaxTexMods = 4;            // TR_MAX_TEXMODS: tcMod lines a stage takes
constexpr int kMaxShaderDeforms = 3;      // MAX_SHADER_DEFORMS
constexpr size_t kMaxFiles = 0x1000 - 1;  // MAX_FOUND_FILES less one: FS_ListFiles stops there

// Ours: the tokens a definition's parse may read, besides four times those of its own braces. Parsing
// reads past a definition's end only in texts written to do so (a stage opened by "{x", closed by its
// own "}"), which could make one definition read on over every one after it, and a text's every
// definition over all the rest; the engine takes such a definition as broken or as drawing nothing.
constexpr size_t kReadOnTokens = 256;

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

// Q_stricmp and Q_stricmpn: ASCII letters compared without regard to case.
bool same(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}
bool startsWith(std::string_view a, std::string_view prefix) {
    return a.size() >= prefix.size() && same(a.substr(0, prefix.size()), prefix);
}

// A byte the engine's tokenizer skips: up to the space, and, its char being signed, every byte from 0x80.
bool blank(char c) { return static_cast<signed char>(c) <= ' '; }

// The engine's tokenizer over a NUL-terminated text it never reads past: the position is null once
// the text is used up, as COM_ParseExt leaves it.
class Cursor {
public:
    explicit Cursor(const char* text) : m_p(text) {}
    const char* position() const { return m_p; }
    int line() const { return m_line; }
    size_t reads() const { return m_reads; }  // the parse and skipRestOfLine calls so far
    int tokenLine() const { return m_tokenLine; }

    // COM_ParseExt: the next token, empty at the end or, without `allowLineBreaks`, at a line end.
    const std::string& parse(bool allowLineBreaks) {
        ++m_reads;
        m_token.clear();
        m_tokenLine = 0;
        if (!m_p) return m_token;
        bool hasNewLines = false;
        char c = 0;
        for (;;) {
            while (blank(c = *m_p)) {
                if (!c) {
                    m_p = nullptr;
                    return m_token;
                }
                if (c == '\n') {
                    ++m_line;
                    hasNewLines = true;
                }
                ++m_p;
            }
            if (hasNewLines && !allowLineBreaks) return m_token;
            if (c == '/' && m_p[1] == '/') {
                m_p += 2;
                while (*m_p && *m_p != '\n') ++m_p;
            } else if (c == '/' && m_p[1] == '*') {
                m_p += 2;
                while (*m_p && (*m_p != '*' || m_p[1] != '/')) {
                    if (*m_p == '\n') ++m_line;
                    ++m_p;
                }
                if (*m_p) m_p += 2;
            } else {
                break;
            }
        }
        m_tokenLine = m_line;
        if (c == '"') {
            ++m_p;
            for (;;) {
                c = *m_p;
                if (!c) {  // the engine steps past the NUL here; the text simply ends
                    m_p = nullptr;
                    return m_token;
                }
                ++m_p;
                if (c == '"') return m_token;
                if (c == '\n') ++m_line;
                add(c);
            }
        }
        do {
            add(c);
            c = *++m_p;
        } while (!blank(c));
        return m_token;
    }

    // Goes on from `p`, a place in this cursor's text; null: the end.
    void jump(const char* p) { m_p = p; }

    // SkipRestOfLine.
    void skipRestOfLine() {
        ++m_reads;
        if (!m_p || !*m_p) return;
        while (char c = *m_p++) {
            if (c == '\n') {
                ++m_line;
                break;
            }
        }
        if (!m_p[-1]) --m_p;  // stopped on the NUL: stay on it
    }

    // SkipBracedSection: tokens until the braces opened (`depth` of them already, and any the first
    // token opens) are closed; whether they were.
    bool skipBracedSection(int depth) {
        do {
            const std::string& token = parse(true);
            if (token.size() == 1) {
                if (token[0] == '{')
                    ++depth;
                else if (token[0] == '}')
                    --depth;
            }
        } while (depth && m_p);
        return depth == 0;
    }

private:
    void add(char c) {
        if (m_token.size() < kMaxTokenChars - 1) m_token += c;
    }

    const char* m_p;
    int m_line = 1;
    size_t m_reads = 0;
    int m_tokenLine = 0;
    std::string m_token;
};

// COM_Compress: comments dropped, each run of line ends kept as one '\n', each run of spaces and tabs
// as one ' ' (none at the start), quoted text copied as it is.
std::string compress(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    const char* p = in.c_str();
    bool newline = false, whitespace = false;
    while (char c = *p) {
        if (c == '/' && p[1] == '/') {
            while (*p && *p != '\n') ++p;
        } else if (c == '/' && p[1] == '*') {
            while (*p && (*p != '*' || p[1] != '/')) ++p;
            if (*p) p += 2;
        } else if (c == '\n' || c == '\r') {
            newline = true;
            ++p;
        } else if (c == ' ' || c == '\t') {
            whitespace = true;
            ++p;
        } else {
            if (newline) {
                out += '\n';
                newline = whitespace = false;
            }
            if (whitespace) {
                out += ' ';
                whitespace = false;
            }
            if (c == '"') {
                out += *p++;
                while (*p && *p != '"') out += *p++;
                if (*p == '"') out += *p++;
            } else {
                out += *p++;
            }
        }
    }
    return out;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The text as the engine holds it: up to its first NUL.
std::string uptoNul(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

// ScanAndLoadShaderFiles' check of one file: why the engine ignores it, or empty.
std::string braceProblem(const std::string& text) {
    Cursor cursor(text.c_str());
    for (;;) {
        const std::string name = cursor.parse(true);
        if (name.empty()) return {};
        const int line = cursor.tokenLine();
        const std::string& brace = cursor.parse(true);
        if (brace != "{") {
            std::string why = "shader " + quoted(name) + " on line " + std::to_string(line) + " is not followed by '{'";
            if (!brace.empty())
                why += " (found " + quoted(brace) + " on line " + std::to_string(cursor.tokenLine()) + ")";
            return why;
        }
        if (!cursor.skipBracedSection(1))
            return "shader " + quoted(name) + " on line " + std::to_string(line) + " has no closing '}'";
    }
}

// Each definition's name and where its body starts, in the text's order, each name once, and for the
// key of each name its place in that order: the index ScanAndLoadShaderFiles builds and
// FindShaderInShaderText searches. A body position of npos: the name is the text's last token.
void index(const std::string& text, std::vector<Library::Entry>* order,
           std::unordered_map<std::string, size_t>* first) {
    Cursor cursor(text.c_str());
    for (;;) {
        const std::string& name = cursor.parse(true);
        if (name.empty()) return;
        const size_t body = cursor.position() ? size_t(cursor.position() - text.c_str()) : std::string::npos;
        const bool firstOfName = first->emplace(lowered(name), order->size()).second;
        if (firstOfName) order->push_back({name, body, 0});
        const size_t before = cursor.reads();
        cursor.skipBracedSection(0);
        if (firstOfName) order->back().tokens = cursor.reads() - before;
    }
}

// ParseShader and what it calls, on the text after a definition's name: the images its stages draw, or
// why the engine refuses it.
class DefinitionParser {
public:
    DefinitionParser(const char* body, size_t budget, Definition* out) : m_cursor(body), m_budget(budget), m_out(out) {}

    void run() {
        if (!parseShader()) {
            m_out->map.clear();
            m_out->images.clear();
        }
        if (m_spent)
            m_out->problem = "the definition reads on past its own end over more than " + std::to_string(m_budget) +
                             " tokens: taken as broken";
    }

private:
    enum class Draws { Nothing, File, White, Lightmap, Video };

    bool fail(std::string why) {
        m_out->problem = std::move(why);
        return false;
    }

    // The next token; none once the budget is spent, which ends the parse as the end of the text would.
    const std::string& token(bool allowLineBreaks) {
        if (m_cursor.reads() >= m_budget) {
            m_spent = true;
            m_cursor.jump(nullptr);
        }
        return m_cursor.parse(allowLineBreaks);
    }

    // ParseVector: "( a b c )" on the line.
    bool vector(int count) {
        if (token(false) != "(") return false;
        for (int i = 0; i < count; ++i)
            if (token(false).empty()) return false;
        return token(false) == ")";
    }

    // ParseWaveForm: a function and four numbers on the line; it stops at the first one missing.
    void waveForm() {
        for (int i = 0; i < 5; ++i)
            if (token(false).empty()) return;
    }

    void deform() {
        const std::string kind = token(false);
        if (kind.empty() || m_deforms == kMaxShaderDeforms) return;  // the rest of the line is read as keywords
        ++m_deforms;
        auto numbers = [&](int n) {
            for (int i = 0; i < n; ++i)
                if (token(false).empty()) return false;
            return true;
        };
        if (same(kind, "bulge"))
            numbers(3);
        else if (same(kind, "wave")) {
            if (numbers(1)) waveForm();
        } else if (same(kind, "normal"))
            numbers(2);
        else if (same(kind, "move")) {
            if (numbers(3)) waveForm();
        }
        // projectionShadow, autosprite, autosprite2, text0..7 and unknown kinds take nothing more.
    }

    void skyParms() {
        if (token(false).empty() || token(false).empty() || token(false).empty()) return;
        m_sky = true;
    }

    bool parseStage(int number) {
        const std::string which = "stage " + std::to_string(number);
        int texMods = 0;
        for (;;) {
            const std::string keyword = token(true);
            if (keyword.empty()) return fail(which + " has no closing '}'");
            if (keyword[0] == '}') break;
            if (same(keyword, "map") || same(keyword, "clampmap")) {
                const std::string image = token(false);
                if (image.empty()) return fail(which + ": '" + keyword + "' names no image on its line");
                if (same(keyword, "map") && same(image, "$whiteimage")) {
                    m_draws = Draws::White;
                } else if (same(keyword, "map") && same(image, "$lightmap")) {
                    m_draws = Draws::Lightmap;
                } else {
                    m_out->images.push_back(image);
                    m_draws = Draws::File;
                    m_image = image;
                }
            } else if (same(keyword, "animMap")) {
                if (token(false).empty()) return fail(which + ": 'animMap' has no frequency on its line");
                int frames = 0;
                for (;;) {
                    const std::string image = token(false);
                    if (image.empty()) break;
                    if (frames < kMaxImageAnimations) {
                        m_out->images.push_back(image);
                        if (frames == 0) {
                            m_draws = Draws::File;
                            m_image = image;
                        }
                        ++frames;
                    }
                }
            } else if (same(keyword, "videoMap")) {
                if (token(false).empty()) return fail(which + ": 'videoMap' names no video on its line");
                m_draws = Draws::Video;
            } else if (same(keyword, "alphaFunc") || same(keyword, "depthfunc")) {
                if (token(false).empty()) return fail(which + ": '" + keyword + "' has no parameter on its line");
            } else if (same(keyword, "blendfunc")) {
                const std::string first = token(false);
                if (!first.empty() && !same(first, "add") && !same(first, "filter") && !same(first, "blend"))
                    token(false);
            } else if (same(keyword, "rgbGen") || same(keyword, "alphaGen")) {
                const std::string kind = token(false);
                if (same(kind, "wave"))
                    waveForm();
                else if (same(kind, "const") && same(keyword, "rgbGen"))
                    vector(3);
                else if (same(kind, "const") || (same(kind, "portal") && same(keyword, "alphaGen")))
                    token(false);
            } else if (same(keyword, "texgen") || same(keyword, "tcGen")) {
                if (same(token(false), "vector")) {
                    vector(3);
                    vector(3);
                }
            } else if (same(keyword, "tcMod")) {
                while (!token(false).empty()) {}
                // ParseTexMod raises ERR_DROP on one too many: the game leaves the map with an error.
                if (texMods == kMaxTexMods)
                    return fail(which + " has more than " + std::to_string(kMaxTexMods) +
                                " tcMod lines, which stops the game with an error");
                ++texMods;
            } else if (same(keyword, "detail") || same(keyword, "depthwrite")) {
            } else {
                return fail(which + ": unknown keyword " + quoted(keyword));
            }
        }
        return true;
    }

    bool parseShader() {
        const std::string open = token(true);
        if (open.empty() || open[0] != '{')
            return fail("the definition does not begin with '{' (found " + quoted(open) + ")");
        int stages = 0;
        bool fog = false;
        for (;;) {
            const std::string keyword = token(true);
            if (keyword.empty()) return fail("the definition has no closing '}'");
            if (keyword[0] == '}') break;
            if (keyword[0] == '{') {
                if (stages >= kMaxShaderStages)
                    return fail("the definition has more than " + std::to_string(kMaxShaderStages) + " stages");
                m_draws = Draws::Nothing;
                m_image.clear();
                if (!parseStage(stages + 1)) return false;
                // The first stage that draws an image file gives the map; a stage that draws nothing is
                // dropped by FinishShader, one that draws the white image, a lightmap or a video passed over.
                if (m_draws == Draws::File && m_out->map.empty()) m_out->map = m_image;
                ++stages;
            } else if (startsWith(keyword, "qer")) {
                m_cursor.skipRestOfLine();
            } else if (same(keyword, "q3map_sun") || same(keyword, "q3map_sunExt")) {
                for (int i = 0; i < 6; ++i) token(false);
                m_cursor.skipRestOfLine();
            } else if (same(keyword, "deformVertexes")) {
                deform();
            } else if (same(keyword, "tesssize")) {
                m_cursor.skipRestOfLine();
            } else if (same(keyword, "clampTime")) {
                token(false);
            } else if (startsWith(keyword, "q3map")) {
                m_cursor.skipRestOfLine();
            } else if (same(keyword, "surfaceParm")) {
                if (same(token(false), "fog")) fog = true;
            } else if (same(keyword, "nomipmaps") || same(keyword, "nopicmip") || same(keyword, "polygonOffset") ||
                       same(keyword, "entityMergable") || same(keyword, "portal")) {
            } else if (same(keyword, "fogParms")) {
                if (!vector(3)) return fail("'fogParms' has no colour ( r g b ) on its line");
                if (token(false).empty()) continue;
                m_cursor.skipRestOfLine();
            } else if (same(keyword, "skyparms")) {
                skyParms();
            } else if (same(keyword, "light") || same(keyword, "cull") || same(keyword, "sort")) {
                token(false);
            } else {
                return fail("unknown keyword " + quoted(keyword));
            }
        }
        // A definition without stages is dropped, unless it is a sky or a fog.
        if (stages == 0 && !m_sky && !fog) return fail("the definition has no stage");
        return true;
    }

    Cursor m_cursor;
    size_t m_budget;
    bool m_spent = false;
    Definition* m_out;
    int m_deforms = 0;
    bool m_sky = false;
    Draws m_draws = Draws::Nothing;
    std::string m_image;
};

Definition parseDefinition(const std::string& text, const Library::Entry& entry) {
    Definition d;
    d.name = entry.name;
    DefinitionParser(entry.body == std::string::npos ? nullptr : text.c_str() + entry.body,
                     4 * entry.tokens + kReadOnTokens, &d)
        .run();
    return d;
}

std::string lookupKey(std::string_view shaderName) {
    std::string name = uptoNul(shaderName);
    const size_t dot = name.rfind('.'), slash = name.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || slash < dot)) name.resize(dot);
    if (name.size() > kMaxQPath - 1) name.resize(kMaxQPath - 1);
    return lowered(name);
}

}  // namespace

std::vector<Definition> parse(std::string_view text, std::string* error) {
    if (error) error->clear();
    const std::string own = uptoNul(text);
    const std::string why = braceProblem(own);
    if (!why.empty()) {
        if (error) *error = why;
        return {};
    }
    const std::string joined = compress(own + "\n");
    std::vector<Library::Entry> order;
    std::unordered_map<std::string, size_t> first;
    index(joined, &order, &first);
    std::vector<Definition> out;
    out.reserve(order.size());
    for (const Library::Entry& entry : order) out.push_back(parseDefinition(joined, entry));
    return out;
}

Library::Library(std::vector<File> files) {
    if (files.size() > kMaxFiles) files.resize(kMaxFiles);
    std::vector<std::string> kept(files.size());
    std::vector<bool> ignored(files.size(), false);
    for (size_t i = 0; i < files.size(); ++i) {
        kept[i] = uptoNul(files[i].text);
        const std::string why = braceProblem(kept[i]);
        if (!why.empty()) {
            m_ignored.push_back(files[i].name + ": " + why);
            ignored[i] = true;
        }
    }
    // In the reverse of the listing's order, each kept file followed by a line end.
    std::string joined;
    for (size_t i = files.size(); i-- > 0;) {
        if (ignored[i]) continue;
        joined += kept[i];
        joined += '\n';
    }
    m_text = compress(joined);
    index(m_text, &m_names, &m_first);
    for (size_t i = files.size(); i-- > 0;)
        if (!ignored[i]) m_files.push_back({files[i].name, std::move(kept[i])});
}

std::string Library::fileOf(std::string_view shaderName) const {
    const std::string key = lookupKey(shaderName);
    if (key.empty() || m_first.find(key) == m_first.end()) return std::string();
    // The first file in the joined order that defines the name on its own.
    for (const File& file : m_files) {
        std::vector<Entry> order;
        std::unordered_map<std::string, size_t> first;
        index(compress(file.text + "\n"), &order, &first);
        if (first.count(key)) return file.name;
    }
    return std::string();
}

const Definition* Library::find(std::string_view shaderName) const {
    const std::string key = lookupKey(shaderName);
    if (key.empty()) return nullptr;  // R_FindShader gives the default shader for an empty name
    const auto at = m_first.find(key);
    if (at == m_first.end()) return nullptr;
    auto& parsed = m_parsed[at->second];
    if (!parsed) {
        parsed = std::make_unique<Definition>(parseDefinition(m_text, m_names[at->second]));
    }
    return parsed.get();
}

}  // namespace ShaderScript
