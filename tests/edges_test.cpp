// The end-to-end cases built on edges still sit on them: each record's text
// names the edge it is built on, and a case whose numbers have drifted off
// their edges (new decimals, a new turn) fails here instead of passing on
// bytes that no longer show anything.
#include "exchange/exchange.h"
#include "numbers/numbers.h"
#include "state/state.h"
#include "trig/probe.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string case_file(const std::string& name, const std::string& file)
{
    return std::string(TEXTTURN_SOURCE_DIR) + "/tests/cases/" + name + "/" + file;
}

// A record's numbers as typed, and its text.
struct Record {
    std::string head;
    std::vector<std::string> numbers;
    std::string text;
};

// The records of a case's file with the given head, "ch" or "cn0".
std::vector<Record> records(const std::string& path, const std::string& head)
{
    std::vector<Record> found;
    for (const std::string& line : lines_of(path)) {
        if (line.rfind(head + " ", 0) != 0)
            continue;
        const std::size_t quote = line.find('"');
        Record r{head, {}, quote == std::string::npos ? "" : line.substr(quote + 1)};
        std::istringstream fields(line.substr(head.size(), quote - head.size()));
        for (std::string n; fields >> n;)
            r.numbers.push_back(n);
        found.push_back(r);
    }
    return found;
}

double value(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

std::string fixed(double v, int decimals)
{
    char b[kFixedMax];
    return std::string(b, format_fixed(b, v, decimals));
}

// Within an ulp of an edge of the decimals written: a neighbour writes
// other digits.
bool on_edge(double v, int decimals)
{
    return fixed(v, decimals) != fixed(std::nextafter(v, HUGE_VAL), decimals) ||
           fixed(v, decimals) != fixed(std::nextafter(v, -HUGE_VAL), decimals);
}

// No text of fewer than 17 significant digits reads as v.
bool needs_17_digits(double v)
{
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, v);
    int digits = 0;
    bool leading = true;
    for (const char* p = b; p != r.ptr && *p != 'e'; ++p) {
        leading = leading && (*p == '0' || *p == '-' || *p == '.');
        digits += !leading && *p >= '0' && *p <= '9';
    }
    return digits == 17;
}

// ---- Turned vectors: a trigonometric result one ulp off ------------------------

enum Fn { None, Sin, Cos, Atan2 };

// r moved one ulp towards the exact value hi + lo, which the fast path
// tells within err: the result of a library that rounds the wrong way.
double wrong_way(double r, const trig::Fast& f)
{
    const double side = (f.hi - r) + f.lo;
    EXPECT_GT(std::abs(side), f.err) << "the exact value's side of " << r << " is not known";
    return std::nextafter(r, side > 0 ? HUGE_VAL : -HUGE_VAL);
}

// The vector (dx, dy) turned by the default angle about its start, as the
// filter turns it, written with the text's decimals; `off` one ulp off.
std::string turned(double dx, double dy, Fn off)
{
    const RunState fresh;
    double theta = trig::atan2(dy, dx);
    trig::Fast f;
    if (off == Atan2 && trig::atan2_fast(dy, dx, f))
        theta = wrong_way(theta, f);
    const double phi = theta + fresh.ANGLE * fresh.PAI / 180.0;
    double s, c;
    trig::sin_cos(phi, s, c);
    trig::Fast fs, fc;
    if (off != None && off != Atan2 && trig::sin_cos_fast(phi, fs, fc)) {
        if (off == Sin)
            s = wrong_way(s, fs);
        else
            c = wrong_way(c, fc);
    }
    const double e = std::sqrt(dx * dx + dy * dy);
    return fixed(e * c, kTextDecimals) + " " + fixed(e * s, kTextDecimals);
}

// Each text names the functions whose result one ulp off changes the
// written vector, and the components it changes: "cos+atan2 dx". The case
// holds every function named once at least.
TEST(Edges, LongVectorsSitOnTheirEdges)
{
    const std::string name = "long_vectors_on_rounding_edges";
    const std::vector<Record> in = records(case_file(name, "in/jwc_temp.txt"), "ch");
    const std::vector<Record> out = records(case_file(name, "output"), "ch");
    ASSERT_EQ(in.size(), out.size());
    bool named[4] = {};
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Record& r = in[i];
        ASSERT_EQ(r.numbers.size(), 4u) << r.text;
        ASSERT_EQ(value(r.numbers[0]), 0.0) << "a vector about the origin: " << r.text;
        ASSERT_EQ(value(r.numbers[1]), 0.0) << "a vector about the origin: " << r.text;
        const double dx = value(r.numbers[2]), dy = value(r.numbers[3]);
        const std::string right = turned(dx, dy, None);
        // The turn here is the filter's own.
        ASSERT_EQ(right, out[i].numbers[2] + " " + out[i].numbers[3]) << r.text;
        std::istringstream words(r.text);
        std::string functions, components;
        words >> functions >> components;
        for (Fn fn : {Sin, Cos, Atan2}) {
            const char* fn_name = fn == Sin ? "sin" : fn == Cos ? "cos" : "atan2";
            const bool claimed =
                ("+" + functions + "+").find("+" + std::string(fn_name) + "+") != std::string::npos;
            named[fn] = named[fn] || claimed;
            const std::string wrong = turned(dx, dy, fn);
            std::string moved;
            if (wrong.substr(0, wrong.find(' ')) != right.substr(0, right.find(' ')))
                moved = "dx";
            if (wrong.substr(wrong.find(' ')) != right.substr(right.find(' ')))
                moved += moved.empty() ? "dy" : "+dy";
            EXPECT_EQ(moved, claimed ? components : "")
                << '"' << r.text << "\": " << fn_name << " one ulp off writes " << wrong << " for "
                << right;
        }
    }
    EXPECT_TRUE(named[Sin] && named[Cos] && named[Atan2]);
}

// ---- Numbers read and written: the edges named by the texts ---------------------

// The position (x, y) and the vector (dx, dy) of a text record.
struct Numbers {
    double x, y, dx, dy;
};

// Each edge a text names, and what makes it one.
struct Edge {
    const char* text;
    bool (*holds)(const Record& r, const Numbers& n);
};

bool all_four(const Numbers& n, bool (*each)(double))
{
    return each(n.x) && each(n.y) && each(n.dx) && each(n.dy);
}

const Edge kEdges[] = {
    {"seventeen digits",
     [](const Record&, const Numbers& n) { return all_four(n, needs_17_digits); }},
    // One ulp beside the double of a number of one significant digit.
    {"an ulp beside round numbers",
     [](const Record&, const Numbers& n) {
         return all_four(n, [](double v) {
             char round[32];
             std::snprintf(round, sizeof round, "%.0e", v);
             const double r = value(round);
             return v != r && std::nextafter(v, r) == r;
         });
     }},
    {"a position on the edges of its decimals",
     [](const Record&, const Numbers& n) {
         return on_edge(n.x, kTextDecimals) && on_edge(n.y, kTextDecimals);
     }},
    // x's decimal lies halfway between two doubles, which reading decides
    // to the even one.
    {"x halfway between two doubles",
     [](const Record& r, const Numbers& n) {
         const long double exact = std::strtold(r.numbers[0].c_str(), nullptr);
         const double other = std::nextafter(n.x, exact > n.x ? HUGE_VAL : -HUGE_VAL);
         return static_cast<long double>(n.x) + (static_cast<long double>(other) - n.x) / 2 ==
                exact;
     }},
    // The least normal and the least subnormal, whose squares vanish.
    {"the least numbers, squares that vanish",
     [](const Record&, const Numbers& n) {
         return std::abs(n.dx) == DBL_MIN && std::abs(n.dy) == DBL_TRUE_MIN &&
                n.dx * n.dx + n.dy * n.dy == 0;
     }},
};

TEST(Edges, SeventeenDigitNumbersSitOnTheirEdges)
{
    const std::string name = "seventeen_digit_numbers";
    const std::string in = case_file(name, "in/jwc_temp.txt");
    // The angle needs all its digits.
    const std::vector<std::string> args = lines_of(case_file(name, "args"));
    ASSERT_EQ(args.size(), 1u);
    ASSERT_EQ(args[0].rfind("/p", 0), 0u);
    EXPECT_TRUE(needs_17_digits(value(args[0].substr(2)))) << args[0];
    // Each size of the first cn0 sits on an edge of the decimals its copy in
    // the restore block, the last cn0 of the output, has.
    const std::vector<Record> sizes = records(in, "cn0");
    const std::vector<Record> restored = records(case_file(name, "output"), "cn0");
    ASSERT_FALSE(sizes.empty());
    ASSERT_FALSE(restored.empty());
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& written = restored.back().numbers.at(i);
        const int decimals = static_cast<int>(written.size() - written.find('.') - 1);
        EXPECT_TRUE(on_edge(value(sizes[0].numbers.at(i)), decimals))
            << sizes[0].numbers[i] << " written as " << written;
    }
    const std::vector<Record> texts = records(in, "ch");
    EXPECT_EQ(texts.size(), std::size(kEdges));
    for (const Record& r : texts) {
        ASSERT_EQ(r.numbers.size(), 4u) << r.text;
        const Numbers n{value(r.numbers[0]), value(r.numbers[1]), value(r.numbers[2]),
                        value(r.numbers[3])};
        const Edge* edge = nullptr;
        for (const Edge& e : kEdges)
            if (r.text == e.text)
                edge = &e;
        ASSERT_NE(edge, nullptr) << "no such edge: \"" << r.text << '"';
        EXPECT_TRUE(edge->holds(r, n)) << '"' << r.text << "\": no longer on its edge";
    }
}

} // namespace
