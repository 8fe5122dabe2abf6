// The one writer of output lines: the bytes C's printf writes for every
// format it takes, and no format in the tree that it does not take.
#include "exchange/put.h"
#include "platform/platform.h"
#include "state/state.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using support::crlf;

// What a line written to a std::FILE gives, as standard output gets it.
template <class Write> std::string to_file(Write write)
{
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&data, &size);
    write(f);
    std::fclose(f);
    std::string s(data, size);
    std::free(data);
    return s;
}

// What a line written to an output file gives on disk.
template <class Write> std::string to_output(Write write)
{
    support::Output out;
    write(run.fpw);
    return out.output();
}

std::string c_printf(const char* format, ...) TT_PRINTF(1, 2);
std::string c_printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    std::vector<char> b(1 + static_cast<std::size_t>(std::vsnprintf(nullptr, 0, format, args)));
    va_end(args);
    const int n = std::vsnprintf(b.data(), b.size(), format, again);
    va_end(again);
    return std::string(b.data(), static_cast<std::size_t>(n));
}

struct Row {
    const char* call;
    std::function<void(std::FILE*)> put;
    std::function<void(TextOut*)> put_out;
    std::function<std::string()> printf;
};

std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << r.call;
}

// One call, made of the writer and of the C library's printf alike.
#define ROW(...)                                                                                   \
    Row                                                                                            \
    {                                                                                              \
#__VA_ARGS__, [](std::FILE* f) { put(f, __VA_ARGS__); },                                   \
            [](TextOut* f) { put(f, __VA_ARGS__); }, [] { return c_printf(__VA_ARGS__); }       \
    }

const double kNan = std::nan("");
const double kInf = HUGE_VAL;

const Row kRows[] = {
    // Whole numbers: the ends of the range; an int as x's 32 bits.
    ROW("%d|%d|%d|%d|%d", 0, INT_MIN, INT_MAX, -3, 7),
    ROW("%u|%u|%u", 0u, 1u, UINT_MAX),
    ROW("%x|%x|%x|%x", 0u, 255u, 48879u, -1),
    // Zeros to a width: shorter values, one that fills it, longer ones.
    ROW("%06x|%06x|%06x|%06x|%06x|%01x|%08x", 0u, 255u, 0xabcdefu, 0x1234567u, -1, 0u, 1u),
    // Texts, Shift-JIS bytes among them, whole or to a precision.
    ROW("%s|%s|%s", "ab", "", "\x83\x65\x83\x58"),
    ROW("%.*s|%.*s|%.*s|%.*s", 3, "\x83\x65\x83\x58\x83\x67", 0, "xyz", -1, "all", 10, "short"),
    // Reals: ties to even, none, more than twelve; the signs of zeros.
    ROW("%.0f|%.0f|%.0f|%.0f|%.0f|%.0f", 2.5, 3.5, 0.5, -0.5, 1e22, 2.0),
    ROW("%.1f|%.2f|%.9f|%.12f|%.2f|%.2f", 0.05, 0.125, 0.45576741, 1.0 / 3, 2.675, 1.005),
    ROW("%.0f|%.2f|%.9f|%.1f|%.2f", -0.0, -0.0, -1e-10, -0.04, 0.0),
    ROW("%.15f|%.17f|%.20f|%.30f", 0.1, 1.0 / 3, 0.1, 5e-324),
    ROW("%.*f|%.*f|%.*f|%.*f", 13, 2.5, -1, 3.25, 0, 0.75, 9, -0.0),
    ROW("%.1lf|%.12lf|%.*lf", 2.25, 0.1, 3, -1.0005),
    ROW("%.12f|%.2f|%.0f|%.12f", 1e300, -DBL_MAX, DBL_MIN, -5e-324),
    ROW("%.1074f", 5e-324),
    ROW("%.1100f", -5e-324),
    // Infinities and NaNs, their signs; no zeros past a double's decimals.
    ROW("%.9f|%.9f|%.9f|%.9f|%.0f|%.12f", kInf, -kInf, kNan, -kNan, -kInf, kNan),
    ROW("%.1100f|%.*f|%.*f", kInf, 1100, -kNan, -1, kNan),
    // Percent signs, and lines that reach past a chunk.
    ROW("%%|100%%|%d%%|%.2f%%", 5, 12.5),
    ROW("%.1100f|%.*f|%s", 0.5, 1100, -0.25, "end"),
};

class Put : public ::testing::TestWithParam<Row> {};

TEST_P(Put, WritesWhatPrintfWrites)
{
    const Row& r = GetParam();
    const std::string want = r.printf();
    EXPECT_EQ(to_file(r.put), want);
    EXPECT_EQ(to_output(r.put_out), crlf(want));
}

INSTANTIATE_TEST_SUITE_P(Table, Put, ::testing::ValuesIn(kRows));

// A line is built in chunks of kPutChunk: a piece that ends a chunk, one
// that crosses it and one longer than a chunk, with a LF inside or none,
// after anything already built, go out whole and in order, to either kind
// of output.
TEST(Put, PiecesAtTheChunkEdgeGoOutWhole)
{
    constexpr std::size_t k = kPutChunk;
    for (std::size_t built : {std::size_t{0}, std::size_t{1}, k - 1, k}) {
        for (std::size_t n : {k - built - (built < k), k - built, k - built + 1, 2 * k + 1}) {
            for (bool lf : {false, true}) {
                std::string head(built, 'h');
                std::string piece(n, 'p');
                if (lf && n > 0)
                    piece[n / 2] = '\n';
                auto write = [&](auto* out) {
                    put(out, "%s%s%s", head.c_str(), piece.c_str(), "e");
                };
                const std::string want = head + piece + "e";
                EXPECT_EQ(to_file(write), want) << built << " then " << n << (lf ? " with LF" : "");
                EXPECT_EQ(to_output(write), crlf(want))
                    << built << " then " << n << (lf ? " with LF" : "");
            }
        }
    }
}

// The conversions the program's formats use are taken, and nothing else:
// what printf would write otherwise is refused before it ships.
TEST(PutTakes, TakesWhatTheFormatsUseAndNothingElse)
{
    for (const char* f :
         {// Other conversions, and those the program's formats do not use.
          "%c", "%i", "%X", "%F", "%g", "%G", "%e", "%E", "%a", "%A", "%o", "%p", "%n", "%m", "%C",
          "%S", "%q", "%", "ok %d then %g",
          // Other length modifiers, positions, grouping.
          "%ld", "%lu", "%lx", "%lc", "%ls", "%lld", "%hd", "%hhx", "%zu", "%jd", "%td", "%Lf",
          "%qd", "%1$d", "%'d",
          // Flags, and zeros but to an x's width.
          "%-d", "%+d", "% d", "%#x", "%#f", "%-06x", "%+.2f", "% .2f", "%#.0f", "%06d", "%05u",
          "%0s", "%010.3f", "%0x", "%00x", "%006x",
          // Widths but x's, widths from an argument.
          "%5d", "%5u", "%6x", "%5s", "%10.3f", "%*d", "%*x", "%*s", "%*.*f", "%5%",
          // Precisions but f's and a text's from an argument; an f without one.
          "%.3d", "%.0u", "%.5x", "%06.3x", "%.*d", "%.2s", "%.0s", "%f", "%lf", "%.f", "%.lf",
          // Numbers too long to be meant.
          "%0123456789x", "%.123456789f"})
        EXPECT_FALSE(put_takes(f)) << f;
    for (const char* f : {"", "plain", "%%", "%d %u %x %06x %s %.*s %.9f %.*f %.1lf %.*lf",
                          "%01x %012345678x %.0f %.12345678f %.05f"})
        EXPECT_TRUE(put_takes(f)) << f;
}

// ---- Every format in the tree ---------------------------------------------------

struct Format {
    std::string where; // file:line
    std::string text;  // the literal's bytes, escapes read
};

// The bytes of the C++ string literal that starts at s[i] (a quote); moves i
// past it.
std::string literal(const std::string& s, std::size_t& i)
{
    std::string out;
    for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        if (c == 'x') {
            int v = 0;
            while (std::isxdigit(static_cast<unsigned char>(s[i + 1])))
                v = v * 16 + std::stoi(std::string(1, s[++i]), nullptr, 16);
            out += static_cast<char>(v);
        } else if (c >= '0' && c <= '7') {
            int v = c - '0';
            for (int k = 0; k < 2 && s[i + 1] >= '0' && s[i + 1] <= '7'; ++k)
                v = v * 8 + (s[++i] - '0');
            out += static_cast<char>(v);
        } else {
            const char* from = "ntr0abfv";
            const char* to = "\n\t\r\0\a\b\f\v";
            const char* k = std::strchr(from, c);
            out += k != nullptr && c != 0 ? to[k - from] : c;
        }
    }
    ++i;
    return out;
}

// The text with its comments and character literals made blanks, lines
// kept, so that what is left of a quote or a parenthesis is code's.
std::string code_of(const std::string& s)
{
    std::string out = s;
    for (std::size_t i = 0; i < s.size(); ++i) {
        std::size_t end = i;
        if (s.compare(i, 2, "//") == 0) {
            end = s.find('\n', i);
        } else if (s.compare(i, 2, "/*") == 0) {
            end = s.find("*/", i) + 2;
        } else if (s[i] == '\'' || s[i] == '"') {
            for (end = i + 1; end < s.size() && s[end] != s[i]; ++end)
                end += s[end] == '\\';
            if (s[i] == '"') {
                i = end;
                continue;
            }
            ++end;
        } else {
            continue;
        }
        end = std::min(end, s.size());
        for (; i < end; ++i)
            if (out[i] != '\n')
                out[i] = ' ';
        --i;
    }
    return out;
}

// The format of every call put(out, "literal" "literal"..., ...) in `text`:
// the first argument skipped to its comma, then the literals joined.
std::vector<Format> formats_in(const std::string& source, const std::string& name)
{
    const std::string text = code_of(source);
    std::vector<Format> found;
    auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (std::size_t at = text.find("put("); at != std::string::npos;
         at = text.find("put(", at + 4)) {
        if (at > 0 && ident(text[at - 1]))
            continue;
        std::size_t i = at + 4;
        for (int depth = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                literal(text, i);
                --i;
            } else if (c == '(') {
                ++depth;
            } else if ((c == ')' && depth-- == 0) || (c == ',' && depth == 0)) {
                break;
            }
        }
        if (i >= text.size() || text[i] != ',')
            continue;
        std::string format;
        bool any = false;
        for (++i;; any = true) {
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            if (i >= text.size() || text[i] != '"')
                break;
            format += literal(text, i);
        }
        // A format that is not a literal does not build.
        if (any) {
            const auto line = 1 + std::count(text.begin(), text.begin() + at, '\n');
            found.push_back({name + ":" + std::to_string(line), format});
        }
    }
    return found;
}

TEST(PutTakes, FindsTheFormatsOfACall)
{
    const std::string code = "x = output(a, \"no\"); // put(o, \"%g\")\n"
                             "put(f(a, ')'), \"a %g\\n\" \"%d\\045e\", 1.0, 2, 3.0);\n"
                             "put(out, format, 1);\n"
                             "put(out, \"q\\\"%s\\\"\", \"(,)\");\n";
    const std::vector<Format> found = formats_in(code, "snippet");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].where, "snippet:2");
    EXPECT_EQ(found[0].text, "a %g\n%d%e");
    EXPECT_FALSE(put_takes(found[0].text.c_str()));
    EXPECT_EQ(found[1].text, "q\"%s\"");
    EXPECT_TRUE(put_takes(found[1].text.c_str()));
}

// Every literal format handed to the writer anywhere in the tree is one it
// writes as printf does: the compiler checks the arguments, this the rest.
TEST(PutTakes, EveryFormatInTheTree)
{
    namespace fs = std::filesystem;
    std::vector<Format> all;
    for (const auto& e : fs::recursive_directory_iterator(TEXTTURN_SOURCE_DIR)) {
        const fs::path& p = e.path();
        const std::string rel = fs::relative(p, TEXTTURN_SOURCE_DIR).generic_string();
        if (!e.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h") ||
            rel.rfind("build", 0) == 0 || rel.rfind(".git", 0) == 0)
            continue;
        std::ifstream in(p, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (Format& f : formats_in(text.str(), rel))
            all.push_back(std::move(f));
    }
    bool text_record = false;
    for (const Format& f : all) {
        EXPECT_TRUE(put_takes(f.text.c_str())) << f.where << ": \"" << f.text << "\"";
        text_record = text_record || f.text == "%s %.*f %.*f %.*f %.*f \"%.*s\n";
    }
    // The search reaches the program's own calls.
    EXPECT_TRUE(text_record);
}

} // namespace
