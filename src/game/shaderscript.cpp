// ShaderScript: the engine's tokenizer (COM_ParseExt, COM_Compress, SkipBracedSection), its check of a
// file's braces, its joined text with the first definition of each name, and its parse of one
// definition (ParseShader, ParseStage and the keyword parsers they call), kept to what decides whether
// the definition parses and which images its stages draw.
#include "game/shaderscript.h"

#include "game/parallel.h"

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <locale.h>
#include <stdlib.h>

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
        const std::string_view token = next(allowLineBreaks);
        m_token.assign(token.data(), token.size());
        return m_token;
    }

    // The same without copying the token: its bytes in the text (at most kMaxTokenChars less one of
    // them, as the engine's buffer keeps them), valid while the text is.
    std::string_view next(bool allowLineBreaks) {
        ++m_reads;
        m_tokenLine = 0;
        if (!m_p) return {};
        bool hasNewLines = false;
        char c = 0;
        for (;;) {
            while (blank(c = *m_p)) {
                if (!c) {
                    m_p = nullptr;
                    return {};
                }
                if (c == '\n') {
                    ++m_line;
                    hasNewLines = true;
                }
                ++m_p;
            }
            if (hasNewLines && !allowLineBreaks) return {};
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
            const char* start = ++m_p;
            while ((c = *m_p) && c != '"') {
                if (c == '\n') ++m_line;
                ++m_p;
            }
            const std::string_view token = kept(start, m_p);
            // At the NUL the engine steps past it; here the text simply ends.
            m_p = c ? m_p + 1 : nullptr;
            return token;
        }
        const char* start = m_p;
        while (!blank(*m_p)) ++m_p;
        return kept(start, m_p);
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
            const std::string_view token = next(true);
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
    // A token's bytes, at most kMaxTokenChars less one of them, as the engine's buffer keeps them.
    static std::string_view kept(const char* from, const char* to) {
        return std::string_view(from, std::min(size_t(to - from), kMaxTokenChars - 1));
    }

    const char* m_p;
    int m_line = 1;
    size_t m_reads = 0;
    int m_tokenLine = 0;
    std::string m_token;
};

// COM_Compress: comments dropped, each run of line ends kept as one '\n', each run of spaces and tabs
// as one ' ' (none at the start), quoted text copied as it is.
// The bytes COM_Compress does something with: comments' '/', line ends, blanks, quotes.
bool special(char c) { return c == '/' || c == '\n' || c == '\r' || c == ' ' || c == '\t' || c == '"'; }

// COM_Compress of the NUL-ended `in` into `out` (which may be `in` itself: what is written never passes
// what is read), or only its reading when `out` is null; the length written. `marks` (offsets into
// `in`, rising) are given back in `outMarks` as the length written when the reading reached each: where
// each file joined into `in` begins in the output. `endsOpen`: whether the text ends inside a comment
// or a quote.
size_t compressInto(const char* in, char* out, const std::vector<size_t>& marks = {},
                    std::vector<size_t>* outMarks = nullptr, bool* endsOpen = nullptr) {
    if (endsOpen) *endsOpen = false;
    const char* p = in;
    size_t w = 0;
    auto put = [&](const char* from, size_t n) {
        if (out) std::memmove(out + w, from, n);
        w += n;
    };
    bool newline = false, whitespace = false;
    size_t mark = 0;
    if (outMarks) outMarks->assign(marks.size(), 0);
    while (char c = *p) {
        while (outMarks && mark < marks.size() && size_t(p - in) >= marks[mark]) (*outMarks)[mark++] = w;
        if (c == '/' && p[1] == '/') {
            while (*p && *p != '\n') ++p;
        } else if (c == '/' && p[1] == '*') {
            while (*p && (*p != '*' || p[1] != '/')) ++p;
            if (*p)
                p += 2;
            else if (endsOpen)
                *endsOpen = true;
        } else if (c == '\n' || c == '\r') {
            newline = true;
            ++p;
        } else if (c == ' ' || c == '\t') {
            whitespace = true;
            ++p;
        } else {
            if (newline) {
                put("\n", 1);
                newline = whitespace = false;
            }
            if (whitespace) {
                put(" ", 1);
                whitespace = false;
            }
            const char* start = p;
            if (c == '"') {
                ++p;
                while (*p && *p != '"') ++p;
                if (*p == '"')
                    ++p;
                else if (endsOpen)
                    *endsOpen = true;
            } else {
                // A run of ordinary bytes up to the next one that is anything but copied.
                ++p;
                while (*p && !special(*p)) ++p;
            }
            put(start, size_t(p - start));
        }
    }
    return w;
}

// COM_Compress of `text` in its own room, which is given back once the text needs less than half of it
// (a copy of at most half, never of the whole).
void compressInPlace(std::string& text, const std::vector<size_t>& marks = {}, std::vector<size_t>* outMarks = nullptr) {
    text.resize(compressInto(text.c_str(), text.data(), marks, outMarks));
    if (text.size() < text.capacity() / 2) text.shrink_to_fit();
}

bool endsOpen(const std::string& text) {
    bool open = false;
    compressInto(text.c_str(), nullptr, {}, nullptr, &open);
    return open;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The text as the engine holds it: up to its first NUL.
std::string uptoNul(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }
void cutAtNul(std::string& text) {
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
}

// ScanAndLoadShaderFiles' check of one file: why the engine ignores it, or empty.
std::string braceProblem(const std::string& text) {
    Cursor cursor(text.c_str());
    for (;;) {
        const std::string_view name = cursor.next(true);
        if (name.empty()) return {};
        const int line = cursor.tokenLine();
        const std::string_view brace = cursor.next(true);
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

// What the index may take, shared by the threads that index files at once.
class IndexBudget {
public:
    explicit IndexBudget(size_t max) : m_max(max) {}
    // Whether `bytes` more fit; once they don't, spent() holds for every thread.
    bool charge(size_t bytes) {
        const size_t now = m_used.fetch_add(bytes, std::memory_order_relaxed) + bytes;
        if (now > m_max) m_spent.store(true, std::memory_order_relaxed);
        return now <= m_max;
    }
    bool spent() const { return m_spent.load(std::memory_order_relaxed); }
    size_t used() const { return m_used.load(std::memory_order_relaxed); }

private:
    const size_t m_max;
    std::atomic<size_t> m_used{0};
    std::atomic<bool> m_spent{false};
};

// What a name costs the index, about: its entry (with the room a growing vector keeps), the map's node
// and bucket, and the name's two copies where they pass the 15 bytes a string holds in itself.
size_t indexCost(std::string_view name) {
    const size_t outside = name.size() > 15 ? 2 * (name.size() + 1 + 16) : 0;
    return 2 * sizeof(Library::Entry) + sizeof(std::pair<const std::string, size_t>) + 4 * sizeof(void*) + outside;
}

// Each definition's name and where its body starts, in the text's order, each name once, and for the
// key of each name its place in that order: the index ScanAndLoadShaderFiles builds and
// FindShaderInShaderText searches. A body position of npos: the name is the text's last token. Each
// name indexed is charged to `budget` (indexCost); once it is spent the index stops, and false is
// returned.
bool index(const std::string& text, std::vector<Library::Entry>* order, std::unordered_map<std::string, size_t>* first,
           IndexBudget* budget = nullptr) {
    Cursor cursor(text.c_str());
    for (;;) {
        if (budget && budget->spent()) return false;
        const std::string_view name = cursor.next(true);
        if (name.empty()) return true;
        const size_t body = cursor.position() ? size_t(cursor.position() - text.c_str()) : std::string::npos;
        const bool firstOfName = first->emplace(lowered(name), order->size()).second;
        if (firstOfName) {
            order->push_back({std::string(name), body, 0});
            if (budget && !budget->charge(indexCost(name))) return false;
        }
        const size_t before = cursor.reads();
        cursor.skipBracedSection(0);
        if (firstOfName) order->back().tokens = cursor.reads() - before;
    }
}

// The engine's atof: glibc's strtod in the "C" locale (the engine runs in it; this program runs in the
// user's, which may write 0,5): 0 for a token that does not begin with a number.
double number(const std::string& token) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c ? strtod_l(token.c_str(), nullptr, c) : std::strtod(token.c_str(), nullptr);
}

// The engine's conversion of a float or double to a byte on x86 (cvttss2si, then the low 8 bits):
// truncated to a 32-bit integer, INT_MIN when past its range or NaN.
uint8_t engineByte(double value) {
    const int32_t i = value > -2147483649.0 && value < 2147483648.0 ? int32_t(value) : INT32_MIN;
    return uint8_t(uint32_t(i) & 0xffu);
}

// The engine's table of surfaceparm names (infoParms in tr_shader.c).
constexpr const char* kSurfaceParms[] = {
    "water", "slime", "lava", "playerclip", "monsterclip", "nodrop", "nonsolid", "origin", "trans", "detail",
    "structural", "areaportal", "clusterportal", "donotenter", "fog", "sky", "lightfilter", "alphashadow", "hint",
    "slick", "noimpact", "nomarks", "ladder", "nodamage", "metalsteps", "flesh", "nosteps", "nodraw", "pointlight",
    "nolightmap", "nodlight", "dust"};

constexpr size_t kMaxWarnings = 32;
constexpr size_t kTexModLine = 1024;  // the buffer a tcMod line's tokens are joined in, with its NUL

bool sameWave(const Wave& a, const Wave& b) { return std::memcmp(&a, &b, sizeof(Wave)) == 0; }

// ParseShader and what it calls, on the text after a definition's name: the definition as the engine
// holds it after FinishShader, or why the engine refuses it.
class DefinitionParser {
public:
    DefinitionParser(const char* body, size_t budget, Definition* out) : m_cursor(body), m_budget(budget), m_out(out) {}

    void run() {
        if (!parseShader()) {
            m_out->map.clear();
            m_out->images.clear();
            m_out->stages.clear();
            m_out->passes.clear();
            m_out->drawnStages = 0;
            m_out->dropsWhenDrawn.clear();
        }
        if (m_spent) {
            m_out->problem = "the definition reads on past its own end over more than " + std::to_string(m_budget) +
                             " tokens: taken as broken";
            m_out->map.clear();
            m_out->images.clear();
            m_out->stages.clear();
            m_out->passes.clear();
            m_out->drawnStages = 0;
            m_out->dropsWhenDrawn.clear();
        }
        if (m_warnings > kMaxWarnings)
            m_out->warnings.push_back("and " + std::to_string(m_warnings - kMaxWarnings) + " more warnings");
    }

private:
    bool fail(std::string why) {
        m_out->problem = std::move(why);
        return false;
    }

    void warn(const std::string& why) {
        if (++m_warnings <= kMaxWarnings) m_out->warnings.push_back(m_where + why);
    }

    // The next token; none once the budget is spent, which ends the parse as the end of the text would.
    const std::string& token(bool allowLineBreaks) {
        if (m_cursor.reads() >= m_budget) {
            m_spent = true;
            m_cursor.jump(nullptr);
        }
        return m_cursor.parse(allowLineBreaks);
    }

    // ParseVector: "( a b c )" on the line; the numbers read are kept when it stops short.
    bool vector(int count, float* v) {
        if (token(false) != "(") {
            warn("missing parenthesis");
            return false;
        }
        for (int i = 0; i < count; ++i) {
            const std::string& t = token(false);
            if (t.empty()) {
                warn("missing vector element");
                return false;
            }
            v[i] = float(number(t));
        }
        if (token(false) != ")") {
            warn("missing parenthesis");
            return false;
        }
        return true;
    }

    // NameToGenFunc.
    WaveFunc genFunc(const std::string& name) {
        if (same(name, "sin")) return WaveFunc::Sin;
        if (same(name, "square")) return WaveFunc::Square;
        if (same(name, "triangle")) return WaveFunc::Triangle;
        if (same(name, "sawtooth")) return WaveFunc::Sawtooth;
        if (same(name, "inversesawtooth")) return WaveFunc::InverseSawtooth;
        if (same(name, "noise")) return WaveFunc::Noise;
        warn("invalid waveform '" + name + "', taken as sin");
        return WaveFunc::Sin;
    }

    // ParseWaveForm (and the same reading of turb's and stretch's numbers from a tcMod line): the
    // function, then base, amplitude, phase and frequency, stopping at the first one missing.
    template <typename Next>
    void waveForm(Wave* w, Next next, bool withFunc = true) {
        if (withFunc) {
            const std::string func = next();
            if (func.empty()) return warn("missing waveform parameter");
            w->func = genFunc(func);
        }
        float* fields[] = {&w->base, &w->amplitude, &w->phase, &w->frequency};
        for (float* f : fields) {
            const std::string t = next();
            if (t.empty()) return warn("missing waveform parameter");
            *f = float(number(t));
        }
    }
    void waveForm(Wave* w) {
        waveForm(w, [this] { return token(false); });
    }

    // ParseDeform.
    void deform() {
        const std::string kind = token(false);
        if (kind.empty()) return warn("deformVertexes names no kind");
        if (m_out->deforms.size() == size_t(kMaxShaderDeforms))
            return warn("a fourth deformVertexes is ignored (MAX_SHADER_DEFORMS)");
        m_out->deforms.emplace_back();
        Deform& d = m_out->deforms.back();
        d.kind = Deform::Kind::None;  // until its parameters are all there, as the engine's memset leaves it
        auto numbers = [&](int n, float* out) {
            for (int i = 0; i < n; ++i) {
                const std::string& t = token(false);
                if (t.empty()) {
                    warn("deformVertexes " + kind + " stops short of its parameters");
                    return false;
                }
                out[i] = float(number(t));
            }
            return true;
        };
        if (same(kind, "projectionShadow")) {
            d.kind = Deform::Kind::ProjectionShadow;
        } else if (same(kind, "autosprite")) {
            d.kind = Deform::Kind::Autosprite;
        } else if (same(kind, "autosprite2")) {
            d.kind = Deform::Kind::Autosprite2;
        } else if (startsWith(kind, "text")) {
            const int n = kind.size() > 4 ? kind[4] - '0' : -1;
            d.text = n < 0 || n > 7 ? 0 : n;
            d.kind = Deform::Kind::Text;
        } else if (same(kind, "bulge")) {
            float v[3];
            if (!numbers(3, v)) return;
            d.bulgeWidth = v[0];
            d.bulgeHeight = v[1];
            d.bulgeSpeed = v[2];
            d.kind = Deform::Kind::Bulge;
        } else if (same(kind, "wave")) {
            float spread;
            if (!numbers(1, &spread)) return;
            if (double(spread) != 0) {
                d.spread = 1.0f / spread;
            } else {
                d.spread = 100.0f;
                warn("deformVertexes wave with a spread of 0, taken as 100");
            }
            waveForm(&d.wave);
            d.kind = Deform::Kind::Wave;
        } else if (same(kind, "normal")) {
            if (!numbers(1, &d.wave.amplitude) || !numbers(1, &d.wave.frequency)) return;
            d.kind = Deform::Kind::Normals;
        } else if (same(kind, "move")) {
            if (!numbers(3, d.move)) return;
            waveForm(&d.wave);
            d.kind = Deform::Kind::Move;
        } else {
            warn("unknown deformVertexes kind '" + kind + "'");
        }
    }

    void skyParms() {
        const std::string outer = token(false);
        if (outer.empty()) return warn("skyParms stops short of its parameters");
        m_out->skyOuterBox = outer;
        const std::string height = token(false);
        if (height.empty()) return warn("skyParms stops short of its parameters");
        m_out->cloudHeight = float(number(height));
        if (m_out->cloudHeight == 0) m_out->cloudHeight = 512;
        const std::string inner = token(false);
        if (inner.empty()) return warn("skyParms stops short of its parameters");
        m_out->skyInnerBox = inner;
        m_out->sky = true;
    }

    void sort() {
        const std::string t = token(false);
        if (t.empty()) return warn("sort names no key");
        static const struct {
            const char* name;
            float key;
        } keys[] = {{"portal", SortKey::Portal},       {"sky", SortKey::Environment}, {"opaque", SortKey::Opaque},
                    {"decal", SortKey::Decal},         {"seeThrough", SortKey::SeeThrough},
                    {"banner", SortKey::Banner},       {"additive", SortKey::Blend1},
                    {"nearest", SortKey::Nearest},     {"underwater", SortKey::Underwater}};
        for (const auto& k : keys)
            if (same(t, k.name)) {
                m_sort = k.key;
                return;
            }
        m_sort = float(number(t));
    }

    void surfaceParm() {
        const std::string t = token(false);
        for (const char* name : kSurfaceParms) {
            if (!same(t, name)) continue;
            if (std::find(m_out->surfaceParms.begin(), m_out->surfaceParms.end(), name) == m_out->surfaceParms.end())
                m_out->surfaceParms.push_back(name);
            return;
        }
    }

    Image fileImage(const std::string& name, bool clamp) const {
        Image image;
        image.kind = Image::Kind::File;
        image.name = name;
        image.clamp = clamp;
        image.mipmap = !m_out->noMipMaps;
        image.picmip = !m_out->noPicMip;
        return image;
    }

    BlendFactor srcFactor(const std::string& name) {
        static const std::pair<const char*, BlendFactor> names[] = {
            {"GL_ONE", BlendFactor::One},
            {"GL_ZERO", BlendFactor::Zero},
            {"GL_DST_COLOR", BlendFactor::DstColor},
            {"GL_ONE_MINUS_DST_COLOR", BlendFactor::OneMinusDstColor},
            {"GL_SRC_ALPHA", BlendFactor::SrcAlpha},
            {"GL_ONE_MINUS_SRC_ALPHA", BlendFactor::OneMinusSrcAlpha},
            {"GL_DST_ALPHA", BlendFactor::DstAlpha},
            {"GL_ONE_MINUS_DST_ALPHA", BlendFactor::OneMinusDstAlpha},
            {"GL_SRC_ALPHA_SATURATE", BlendFactor::SrcAlphaSaturate}};
        for (const auto& [n, f] : names)
            if (same(name, n)) return f;
        warn("unknown source blend factor '" + name + "', taken as GL_ONE");
        return BlendFactor::One;
    }

    BlendFactor dstFactor(const std::string& name) {
        static const std::pair<const char*, BlendFactor> names[] = {
            {"GL_ONE", BlendFactor::One},
            {"GL_ZERO", BlendFactor::Zero},
            {"GL_SRC_ALPHA", BlendFactor::SrcAlpha},
            {"GL_ONE_MINUS_SRC_ALPHA", BlendFactor::OneMinusSrcAlpha},
            {"GL_DST_ALPHA", BlendFactor::DstAlpha},
            {"GL_ONE_MINUS_DST_ALPHA", BlendFactor::OneMinusDstAlpha},
            {"GL_SRC_COLOR", BlendFactor::SrcColor},
            {"GL_ONE_MINUS_SRC_COLOR", BlendFactor::OneMinusSrcColor}};
        for (const auto& [n, f] : names)
            if (same(name, n)) return f;
        warn("unknown destination blend factor '" + name + "', taken as GL_ONE");
        return BlendFactor::One;
    }

    // ParseTexMod, on the line's tokens joined with spaces in a buffer of 1024 bytes, as the engine
    // joins them (a longer line is cut, a quoted token with a blank falls apart), read again.
    void texMod(const std::string& line, TexMod* m) {
        Cursor cursor(line.c_str());
        auto next = [&cursor] { return cursor.parse(false); };
        const std::string kind = next();
        auto numbers = [&](int n, float* const* out) {
            for (int i = 0; i < n; ++i) {
                const std::string t = next();
                if (t.empty()) {
                    warn("tcMod " + kind + " stops short of its parameters: the chain ends there");
                    return false;
                }
                *out[i] = float(number(t));
            }
            return true;
        };
        if (same(kind, "turb")) {
            float* f[] = {&m->wave.base, &m->wave.amplitude, &m->wave.phase, &m->wave.frequency};
            if (numbers(4, f)) m->kind = TexMod::Kind::Turbulent;
        } else if (same(kind, "scale")) {
            float* f[] = {&m->scale[0], &m->scale[1]};
            if (numbers(2, f)) m->kind = TexMod::Kind::Scale;
        } else if (same(kind, "scroll")) {
            float* f[] = {&m->scroll[0], &m->scroll[1]};
            if (numbers(2, f)) m->kind = TexMod::Kind::Scroll;
        } else if (same(kind, "stretch")) {
            const std::string func = next();
            if (func.empty()) return warn("tcMod stretch stops short of its parameters: the chain ends there");
            m->wave.func = genFunc(func);
            float* f[] = {&m->wave.base, &m->wave.amplitude, &m->wave.phase, &m->wave.frequency};
            if (numbers(4, f)) m->kind = TexMod::Kind::Stretch;
        } else if (same(kind, "transform")) {
            float* f[] = {&m->matrix[0][0], &m->matrix[0][1], &m->matrix[1][0],
                          &m->matrix[1][1], &m->translate[0], &m->translate[1]};
            if (numbers(6, f)) m->kind = TexMod::Kind::Transform;
        } else if (same(kind, "rotate")) {
            float* f[] = {&m->rotateSpeed};
            if (numbers(1, f)) m->kind = TexMod::Kind::Rotate;
        } else if (same(kind, "entityTranslate")) {
            m->kind = TexMod::Kind::EntityTranslate;
        } else {
            warn("unknown tcMod '" + kind + "': the chain ends there");
        }
    }

    bool parseStage(int index, Stage* stage) {
        const std::string which = "stage " + std::to_string(index);
        m_where = which + ": ";
        Image slots[kMaxImageAnimations];
        int animations = 0;
        bool rgbGiven = false, tcGenGiven = false;
        bool depthMask = true;
        for (;;) {
            const std::string keyword = token(true);
            if (keyword.empty()) return fail(which + " has no closing '}'");
            if (keyword[0] == '}') break;
            if (same(keyword, "map") || same(keyword, "clampmap")) {
                const std::string image = token(false);
                if (image.empty()) return fail(which + ": '" + keyword + "' names no image on its line");
                const bool map = same(keyword, "map");
                if (map && same(image, "$whiteimage")) {
                    slots[0] = Image();
                    slots[0].kind = Image::Kind::White;
                } else if (map && same(image, "$lightmap")) {
                    stage->lightmap = true;
                    slots[0] = Image();
                    slots[0].kind = Image::Kind::White;  // a model has no lightmap: the white image
                } else {
                    m_out->images.push_back(image);
                    slots[0] = fileImage(image, !map);
                }
            } else if (same(keyword, "animMap")) {
                const std::string speed = token(false);
                if (speed.empty()) return fail(which + ": 'animMap' has no frequency on its line");
                stage->animationSpeed = float(number(speed));
                for (;;) {
                    const std::string image = token(false);
                    if (image.empty()) break;
                    if (animations < kMaxImageAnimations) {
                        m_out->images.push_back(image);
                        slots[animations++] = fileImage(image, false);
                    }
                }
            } else if (same(keyword, "videoMap")) {
                const std::string video = token(false);
                if (video.empty()) return fail(which + ": 'videoMap' names no video on its line");
                slots[0] = Image();
                slots[0].kind = Image::Kind::Video;
                slots[0].name = video;
            } else if (same(keyword, "alphaFunc")) {
                const std::string func = token(false);
                if (func.empty()) return fail(which + ": '" + keyword + "' has no parameter on its line");
                if (same(func, "GT0")) {
                    stage->alphaFunc = AlphaFunc::Gt0;
                } else if (same(func, "LT128")) {
                    stage->alphaFunc = AlphaFunc::Lt128;
                } else if (same(func, "GE128")) {
                    stage->alphaFunc = AlphaFunc::Ge128;
                } else {
                    stage->alphaFunc = AlphaFunc::None;
                    warn("invalid alphaFunc '" + func + "': no alpha test");
                }
            } else if (same(keyword, "depthfunc")) {
                const std::string func = token(false);
                if (func.empty()) return fail(which + ": '" + keyword + "' has no parameter on its line");
                if (same(func, "lequal"))
                    stage->depthFunc = DepthFunc::LessEqual;
                else if (same(func, "equal"))
                    stage->depthFunc = DepthFunc::Equal;
                else
                    warn("unknown depthFunc '" + func + "': left as it was");
            } else if (same(keyword, "detail")) {
                stage->detail = true;
            } else if (same(keyword, "blendfunc")) {
                const std::string first = token(false);
                if (first.empty()) {
                    warn("blendFunc names no factor");
                    continue;
                }
                if (same(first, "add")) {
                    stage->src = BlendFactor::One;
                    stage->dst = BlendFactor::One;
                } else if (same(first, "filter")) {
                    stage->src = BlendFactor::DstColor;
                    stage->dst = BlendFactor::Zero;
                } else if (same(first, "blend")) {
                    stage->src = BlendFactor::SrcAlpha;
                    stage->dst = BlendFactor::OneMinusSrcAlpha;
                } else {
                    stage->src = srcFactor(first);
                    const std::string second = token(false);
                    if (second.empty()) {
                        warn("blendFunc names one factor of two");
                        continue;  // and the stage goes on writing depth
                    }
                    stage->dst = dstFactor(second);
                }
                if (!stage->depthWriteExplicit) depthMask = false;
            } else if (same(keyword, "rgbGen")) {
                const std::string kind = token(false);
                if (kind.empty()) {
                    warn("rgbGen names no kind");
                    continue;
                }
                static const std::pair<const char*, RgbGen> plain[] = {
                    {"identity", RgbGen::Identity},           {"identityLighting", RgbGen::IdentityLighting},
                    {"entity", RgbGen::Entity},               {"oneMinusEntity", RgbGen::OneMinusEntity},
                    {"vertex", RgbGen::Vertex},               {"exactVertex", RgbGen::ExactVertex},
                    {"lightingDiffuse", RgbGen::LightingDiffuse}, {"oneMinusVertex", RgbGen::OneMinusVertex}};
                if (same(kind, "wave")) {
                    waveForm(&stage->rgbWave);
                    stage->rgbGen = RgbGen::Wave;
                } else if (same(kind, "const")) {
                    float color[3] = {0, 0, 0};
                    vector(3, color);
                    for (int i = 0; i < 3; ++i) stage->constant[i] = engineByte(255 * color[i]);
                    stage->rgbGen = RgbGen::Const;
                } else {
                    auto found = std::find_if(std::begin(plain), std::end(plain),
                                              [&](const auto& p) { return same(kind, p.first); });
                    if (found == std::end(plain)) {
                        warn("unknown rgbGen '" + kind + "'");
                        continue;
                    }
                    stage->rgbGen = found->second;
                    if (stage->rgbGen == RgbGen::Vertex && stage->alphaGen == AlphaGen::Identity)
                        stage->alphaGen = AlphaGen::Vertex;
                }
                rgbGiven = true;
            } else if (same(keyword, "alphaGen")) {
                const std::string kind = token(false);
                if (kind.empty()) {
                    warn("alphaGen names no kind");
                    continue;
                }
                static const std::pair<const char*, AlphaGen> plain[] = {
                    {"identity", AlphaGen::Identity},         {"entity", AlphaGen::Entity},
                    {"oneMinusEntity", AlphaGen::OneMinusEntity}, {"vertex", AlphaGen::Vertex},
                    {"lightingSpecular", AlphaGen::LightingSpecular}, {"oneMinusVertex", AlphaGen::OneMinusVertex}};
                if (same(kind, "wave")) {
                    waveForm(&stage->alphaWave);
                    stage->alphaGen = AlphaGen::Wave;
                } else if (same(kind, "const")) {
                    stage->constant[3] = engineByte(255 * number(token(false)));
                    stage->alphaGen = AlphaGen::Const;
                } else if (same(kind, "portal")) {
                    stage->alphaGen = AlphaGen::Portal;
                    const std::string range = token(false);
                    if (range.empty()) {
                        m_out->portalRange = 256;
                        warn("alphaGen portal names no range, taken as 256");
                    } else {
                        m_out->portalRange = float(number(range));
                    }
                } else {
                    auto found = std::find_if(std::begin(plain), std::end(plain),
                                              [&](const auto& p) { return same(kind, p.first); });
                    if (found == std::end(plain)) {
                        warn("unknown alphaGen '" + kind + "'");
                        continue;
                    }
                    stage->alphaGen = found->second;
                }
            } else if (same(keyword, "texgen") || same(keyword, "tcGen")) {
                const std::string kind = token(false);
                if (kind.empty()) {
                    warn("tcGen names no kind");
                    continue;
                }
                if (same(kind, "environment")) {
                    stage->tcGen = TcGen::Environment;
                } else if (same(kind, "lightmap")) {
                    stage->tcGen = TcGen::Lightmap;
                } else if (same(kind, "texture") || same(kind, "base")) {
                    stage->tcGen = TcGen::Texture;
                } else if (same(kind, "vector")) {
                    vector(3, stage->tcGenVectors[0]);
                    vector(3, stage->tcGenVectors[1]);
                    stage->tcGen = TcGen::Vector;
                } else {
                    warn("unknown tcGen '" + kind + "'");
                    continue;
                }
                tcGenGiven = true;
            } else if (same(keyword, "tcMod")) {
                std::string line;
                for (;;) {
                    const std::string& t = token(false);
                    if (t.empty()) break;
                    for (const std::string_view part : {std::string_view(t), std::string_view(" ")})
                        line.append(part.substr(0, std::min(part.size(), kTexModLine - 1 - line.size())));
                }
                // ParseTexMod raises ERR_DROP on one too many: the game leaves the map with an error.
                if (stage->texMods.size() == size_t(kMaxTexMods))
                    return fail(which + " has more than " + std::to_string(kMaxTexMods) +
                                " tcMod lines, which stops the game with an error");
                stage->texMods.emplace_back();
                texMod(line, &stage->texMods.back());
            } else if (same(keyword, "depthwrite")) {
                depthMask = true;
                stage->depthWriteExplicit = true;
            } else {
                return fail(which + ": unknown keyword " + quoted(keyword));
            }
        }

        stage->frames.assign(slots, slots + std::max(animations, 1));
        // Without an rgbGen: identityLighting for what draws over (or without) the frame, else identity.
        if (!rgbGiven)
            stage->rgbGen = stage->src == BlendFactor::None || stage->src == BlendFactor::One ||
                                    stage->src == BlendFactor::SrcAlpha
                                ? RgbGen::IdentityLighting
                                : RgbGen::Identity;
        // GL_ONE GL_ZERO is no blend at all.
        if (stage->src == BlendFactor::One && stage->dst == BlendFactor::Zero) {
            stage->src = stage->dst = BlendFactor::None;
            depthMask = true;
        }
        if (stage->alphaGen == AlphaGen::Identity &&
            (stage->rgbGen == RgbGen::Identity || stage->rgbGen == RgbGen::LightingDiffuse))
            stage->alphaGen = AlphaGen::Skip;
        stage->depthWrite = depthMask;
        if (!tcGenGiven) stage->tcGen = stage->lightmap ? TcGen::Lightmap : TcGen::Texture;
        return true;
    }

    // CollapseMultitexture: whether stages 0 and 1 are drawn as one pass, and how.
    bool collapse(Pass* pass) const {
        const std::vector<Stage>& s = m_out->stages;
        if (s.size() < 2 || !s[0].hasImage() || !s[1].hasImage()) return false;
        const Stage &a = s[0], &b = s[1];
        if (a.alphaFunc != b.alphaFunc || a.depthFunc != b.depthFunc) return false;
        using F = BlendFactor;
        struct Rule {
            F aSrc, aDst, bSrc, bDst;
            Pass::Env env;
            F src, dst;
        };
        static const Rule rules[] = {
            {F::None, F::None, F::Zero, F::SrcColor, Pass::Env::Modulate, F::None, F::None},
            {F::None, F::None, F::DstColor, F::Zero, Pass::Env::Modulate, F::None, F::None},
            {F::DstColor, F::Zero, F::DstColor, F::Zero, Pass::Env::Modulate, F::DstColor, F::Zero},
            {F::Zero, F::SrcColor, F::DstColor, F::Zero, Pass::Env::Modulate, F::DstColor, F::Zero},
            {F::DstColor, F::Zero, F::Zero, F::SrcColor, Pass::Env::Modulate, F::DstColor, F::Zero},
            {F::Zero, F::SrcColor, F::Zero, F::SrcColor, Pass::Env::Modulate, F::DstColor, F::Zero},
            {F::None, F::None, F::One, F::One, Pass::Env::Add, F::None, F::None},
            {F::One, F::One, F::One, F::One, Pass::Env::Add, F::One, F::One},
        };
        const Rule* rule = nullptr;
        for (const Rule& r : rules)
            if (a.src == r.aSrc && a.dst == r.aDst && b.src == r.bSrc && b.dst == r.bDst) rule = &r;
        if (!rule) return false;
        if (a.rgbGen != b.rgbGen || a.alphaGen != b.alphaGen) return false;
        if (rule->env == Pass::Env::Add && a.rgbGen != RgbGen::Identity) return false;
        if (a.rgbGen == RgbGen::Wave && !sameWave(a.rgbWave, b.rgbWave)) return false;
        if (a.alphaGen == AlphaGen::Wave && !sameWave(a.alphaWave, b.alphaWave)) return false;
        pass->stage = 0;
        // The lightmap goes to the second texture unit.
        pass->textures[0] = a.lightmap ? 1 : 0;
        pass->textures[1] = a.lightmap ? 0 : 1;
        pass->env = rule->env;
        pass->src = rule->src;
        pass->dst = rule->dst;
        pass->depthWrite = a.depthWrite;
        return true;
    }

    // What the engine stops the game for when it draws `stage`, or empty.
    static std::string drawDrop(const Stage& stage) {
        auto tableless = [](WaveFunc f) { return f == WaveFunc::None || f == WaveFunc::Noise; };
        if (stage.rgbGen == RgbGen::Wave && stage.rgbWave.func == WaveFunc::None)
            return "rgbGen wave names no waveform";
        if (stage.alphaGen == AlphaGen::Wave && tableless(stage.alphaWave.func))
            return "alphaGen wave has no waveform table (none named, or noise)";
        for (const TexMod& m : stage.texMods) {
            if (m.kind == TexMod::Kind::None) break;
            if (m.kind == TexMod::Kind::Stretch && tableless(m.wave.func))
                return "tcMod stretch has no waveform table (noise)";
        }
        if (stage.blends() && (stage.src == BlendFactor::None || stage.dst == BlendFactor::None))
            return "blendFunc names one factor of two, which GL_State refuses";
        return {};
    }

    // FinishShader, for a model's surface.
    void finish() {
        Definition& d = *m_out;
        if (d.sky) m_sort = SortKey::Environment;
        if (d.polygonOffset && !m_sort) m_sort = SortKey::Decal;
        for (const Stage& stage : d.stages) {
            if (!stage.hasImage()) continue;  // left inactive
            if (stage.blends() && d.stages.front().blends() && !m_sort)
                m_sort = stage.depthWrite ? SortKey::SeeThrough : SortKey::Blend0;
        }
        if (!m_sort) m_sort = SortKey::Opaque;
        d.drawnStages = 0;
        while (d.drawnStages < int(d.stages.size()) && d.stages[size_t(d.drawnStages)].hasImage()) ++d.drawnStages;
        Pass collapsed;
        int next = 0;
        if (collapse(&collapsed)) {
            d.passes.push_back(collapsed);
            next = 2;
        }
        for (int i = next; i < d.drawnStages; ++i) {
            Pass pass;
            pass.stage = pass.textures[0] = i;
            pass.src = d.stages[size_t(i)].src;
            pass.dst = d.stages[size_t(i)].dst;
            pass.depthWrite = d.stages[size_t(i)].depthWrite;
            d.passes.push_back(pass);
        }
        if (d.stages.empty() && !d.sky) m_sort = SortKey::Fog;
        d.sort = m_sort;

        for (const Deform& deform : d.deforms)
            if ((deform.kind == Deform::Kind::Wave || deform.kind == Deform::Kind::Move) &&
                (deform.wave.func == WaveFunc::None || deform.wave.func == WaveFunc::Noise)) {
                d.dropsWhenDrawn = "deformVertexes has no waveform table (none named, or noise)";
                return;
            }
        for (const Pass& pass : d.passes)
            for (int t : {pass.stage, pass.textures[1]}) {
                if (t < 0) continue;
                const std::string why = drawDrop(d.stages[size_t(t)]);
                if (!why.empty()) {
                    d.dropsWhenDrawn = "stage " + std::to_string(t + 1) + ": " + why;
                    return;
                }
            }
    }

    bool parseShader() {
        const std::string open = token(true);
        if (open.empty() || open[0] != '{')
            return fail("the definition does not begin with '{' (found " + quoted(open) + ")");
        bool fog = false;
        for (;;) {
            m_where.clear();
            const std::string keyword = token(true);
            if (keyword.empty()) return fail("the definition has no closing '}'");
            if (keyword[0] == '}') break;
            if (keyword[0] == '{') {
                if (m_out->stages.size() >= size_t(kMaxShaderStages))
                    return fail("the definition has more than " + std::to_string(kMaxShaderStages) + " stages");
                m_out->stages.emplace_back();
                if (!parseStage(int(m_out->stages.size()), &m_out->stages.back())) return false;
                // The first stage that draws an image file gives the map.
                const Image& image = m_out->stages.back().frames.front();
                if (image.kind == Image::Kind::File && m_out->map.empty()) m_out->map = image.name;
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
                const std::string t = token(false);
                if (!t.empty()) m_out->clampTime = float(number(t));
            } else if (startsWith(keyword, "q3map")) {
                m_cursor.skipRestOfLine();
            } else if (same(keyword, "surfaceParm")) {
                surfaceParm();
            } else if (same(keyword, "nomipmaps")) {
                m_out->noMipMaps = m_out->noPicMip = true;
            } else if (same(keyword, "nopicmip")) {
                m_out->noPicMip = true;
            } else if (same(keyword, "polygonOffset")) {
                m_out->polygonOffset = true;
            } else if (same(keyword, "entityMergable")) {
                m_out->entityMergable = true;
            } else if (same(keyword, "fogParms")) {
                if (!vector(3, m_out->fogColor)) return fail("'fogParms' has no colour ( r g b ) on its line");
                const std::string depth = token(false);
                if (depth.empty()) {
                    warn("fogParms has no depth");
                    continue;
                }
                m_out->fogDepthForOpaque = float(number(depth));
                m_cursor.skipRestOfLine();
            } else if (same(keyword, "portal")) {
                m_sort = SortKey::Portal;
            } else if (same(keyword, "skyparms")) {
                skyParms();
            } else if (same(keyword, "light")) {
                token(false);
            } else if (same(keyword, "cull")) {
                const std::string face = token(false);
                if (face.empty()) {
                    warn("cull names no face");
                } else if (same(face, "none") || same(face, "twosided") || same(face, "disable")) {
                    m_out->cull = Cull::TwoSided;
                } else if (same(face, "back") || same(face, "backside") || same(face, "backsided")) {
                    m_out->cull = Cull::Back;
                } else {
                    warn("invalid cull '" + face + "': left as it was");
                }
            } else if (same(keyword, "sort")) {
                sort();
            } else {
                return fail("unknown keyword " + quoted(keyword));
            }
        }
        fog = std::find(m_out->surfaceParms.begin(), m_out->surfaceParms.end(), "fog") != m_out->surfaceParms.end();
        // A definition without stages is dropped, unless it is a sky or a fog.
        if (m_out->stages.empty() && !m_out->sky && !fog) return fail("the definition has no stage");
        finish();
        return true;
    }

    Cursor m_cursor;
    size_t m_budget;
    bool m_spent = false;
    Definition* m_out;
    float m_sort = 0;  // SS_BAD until something sets it
    std::string m_where;
    size_t m_warnings = 0;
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
    std::string joined = own + "\n";
    compressInPlace(joined);
    std::vector<Library::Entry> order;
    std::unordered_map<std::string, size_t> first;
    index(joined, &order, &first);
    std::vector<Definition> out;
    out.reserve(order.size());
    for (const Library::Entry& entry : order) out.push_back(parseDefinition(joined, entry));
    return out;
}

Library::Library(std::vector<File> files, size_t maxIndexBytes) {
    if (files.size() > kMaxFiles) files.resize(kMaxFiles);
    // Each file on its own, a few at once: the text as the engine holds it (up to its first NUL), why
    // the engine ignores it, and whether it ends inside a comment or a quote.
    std::vector<std::string> why(files.size());
    std::vector<char> open(files.size(), 0);
    forEachInParallel(files.size(), [&](size_t i) {
        cutAtNul(files[i].text);
        // The engine checks the file as it was read, and adds the line end only when it joins them: a
        // quote left open at the very end takes that line end into its token.
        why[i] = braceProblem(files[i].text);
        files[i].text += '\n';
        if (why[i].empty()) open[i] = endsOpen(files[i].text);
    });
    std::vector<size_t> order;  // the files kept, in the reverse of the listing's order
    for (size_t i = files.size(); i-- > 0;) {
        if (!why[i].empty()) continue;
        order.push_back(i);
        m_fileNames.push_back(files[i].name);
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (!why[i].empty()) {
            m_ignored.push_back(files[i].name + ": " + why[i]);
            std::string().swap(files[i].text);
        }
    IndexBudget budget(maxIndexBytes);
    // A file that ends inside a comment or a quote runs on into the next: then the whole is joined,
    // compressed and indexed at once, as the engine does. Else each file is compressed and indexed on
    // its own, a few at once, and the pieces make the same text. Either way the text is held twice at
    // most: the files' and the joined one.
    if (std::none_of(order.begin(), order.end(), [&](size_t i) { return open[i]; })) {
        std::vector<Piece> pieces(files.size());
        forEachInParallel(order.size(), [&](size_t k) {
            Piece& p = pieces[order[k]];
            p.text = std::move(files[order[k]].text);
            compressInPlace(p.text);
            std::unordered_map<std::string, size_t> first;
            if (!budget.spent()) index(p.text, &p.names, &first, &budget);
        });
        join(pieces, order);
    } else {
        size_t size = 0;
        for (size_t i : order) size += files[i].text.size();
        m_text.reserve(size);
        std::vector<size_t> starts;
        for (size_t i : order) {
            starts.push_back(m_text.size());
            m_text += files[i].text;
            std::string().swap(files[i].text);
        }
        compressInPlace(m_text, starts, &m_fileStarts);
        index(m_text, &m_names, &m_first, &budget);
    }
    m_indexed = !budget.spent();
    m_indexBytes = budget.used();
    if (!m_indexed) {
        // Past its budget the index is let go whole: a name found in a part of it would be a guess.
        std::vector<Entry>().swap(m_names);
        std::unordered_map<std::string, size_t>().swap(m_first);
    }
}

void Library::join(std::vector<Piece>& pieces, const std::vector<size_t>& order) {
    // The joined text compressed, from the pieces: after the first file, each file's first token comes
    // after one line end (the one that ended the file before), where the piece alone has the blank its
    // own first blanks gave it, or none. A piece without tokens is empty, and adds nothing. Each piece
    // is let go once it is joined.
    size_t total = 0;
    for (size_t i : order) total += pieces[i].text.size() + 1;
    m_text.reserve(total);
    for (size_t k = 0; k < order.size(); ++k) {
        Piece& p = pieces[order[k]];
        size_t skip = 0;
        if (k > 0 && !p.text.empty()) {
            skip = p.text[0] == '\n' || p.text[0] == ' ' ? 1 : 0;
            m_text += '\n';
        }
        m_fileStarts.push_back(m_text.size());
        const size_t shift = m_text.size() - skip;
        m_text.append(p.text, skip, std::string::npos);
        for (Entry& e : p.names) {
            if (e.body != std::string::npos) e.body += shift;
            if (m_first.emplace(lowered(e.name), m_names.size()).second) m_names.push_back(std::move(e));
        }
        std::string().swap(p.text);
        std::vector<Entry>().swap(p.names);
    }
}

std::string Library::fileOf(std::string_view shaderName) const {
    const auto at = m_first.find(lookupKey(shaderName));
    if (at == m_first.end()) return std::string();
    // The file whose text the definition's name lies in, in the joined text.
    const size_t body = m_names[at->second].body;
    if (body == std::string::npos || m_fileStarts.empty()) return std::string();
    const auto next = std::upper_bound(m_fileStarts.begin(), m_fileStarts.end(), body - 1);
    if (next == m_fileStarts.begin()) return std::string();
    return m_fileNames[size_t(next - m_fileStarts.begin()) - 1];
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

namespace ShaderScript {

const char* glName(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::None: return "";
        case BlendFactor::Zero: return "GL_ZERO";
        case BlendFactor::One: return "GL_ONE";
        case BlendFactor::DstColor: return "GL_DST_COLOR";
        case BlendFactor::OneMinusDstColor: return "GL_ONE_MINUS_DST_COLOR";
        case BlendFactor::SrcColor: return "GL_SRC_COLOR";
        case BlendFactor::OneMinusSrcColor: return "GL_ONE_MINUS_SRC_COLOR";
        case BlendFactor::SrcAlpha: return "GL_SRC_ALPHA";
        case BlendFactor::OneMinusSrcAlpha: return "GL_ONE_MINUS_SRC_ALPHA";
        case BlendFactor::DstAlpha: return "GL_DST_ALPHA";
        case BlendFactor::OneMinusDstAlpha: return "GL_ONE_MINUS_DST_ALPHA";
        case BlendFactor::SrcAlphaSaturate: return "GL_SRC_ALPHA_SATURATE";
    }
    return "";
}

unsigned glEnum(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::None: return ~0u;
        case BlendFactor::Zero: return 0;
        case BlendFactor::One: return 1;
        case BlendFactor::SrcColor: return 0x0300;
        case BlendFactor::OneMinusSrcColor: return 0x0301;
        case BlendFactor::SrcAlpha: return 0x0302;
        case BlendFactor::OneMinusSrcAlpha: return 0x0303;
        case BlendFactor::DstAlpha: return 0x0304;
        case BlendFactor::OneMinusDstAlpha: return 0x0305;
        case BlendFactor::DstColor: return 0x0306;
        case BlendFactor::OneMinusDstColor: return 0x0307;
        case BlendFactor::SrcAlphaSaturate: return 0x0308;
    }
    return ~0u;
}

}  // namespace ShaderScript
