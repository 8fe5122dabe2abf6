// Makes exchange files for the benchmark as a host writes them: CR LF lines,
// a header block, one pick, then the selected entities. The same arguments
// give the same bytes on every system (own generator, integers only).
//
//   textturn_gen [--texts] [N] FILE
//
// N is the number of lines (default the filter's limit). With --texts every entity is a
// text record, the filter's most expensive record.
#include "state/state.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::uint64_t state = 0x2545F4914F6CDD1DULL;

// splitmix64: tiny, and the same on every system, unlike <random>'s
// distributions.
std::uint64_t next()
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// 0 to n - 1
int below(int n)
{
    return static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

// A coordinate of a drawing in millimetres: up to four whole digits, 9 to 12
// decimals, as the host writes its doubles.
void coordinate(std::string& s, int whole_max)
{
    if (below(4) == 0)
        s += '-';
    s += std::to_string(below(whole_max));
    s += '.';
    int decimals = 9 + below(4);
    for (int i = 0; i < decimals; ++i)
        s += static_cast<char>('0' + below(10));
}

void numbers(std::string& s, int count, int whole_max)
{
    for (int i = 0; i < count; ++i) {
        s += ' ';
        coordinate(s, whole_max);
    }
}

const char* const kWords[] = {"A",  "B-B", "PLAN", "W=1200",  "FL+3500", "No.12",
                              "GL", "EV",  "2F",   "S=1/100", "D13@200", "CH-2400"};

// Shift-JIS: hiragana (lead 0x82) and kanji of the first level (0x88 to
// 0x9f), trail bytes 0x40 to 0xfc without 0x7f.
void shift_jis(std::string& s)
{
    if (below(2) == 0) {
        s += '\x82';
        s += static_cast<char>(0x9f + below(0xf1 - 0x9f + 1));
        return;
    }
    s += static_cast<char>(0x88 + below(0x9f - 0x88 + 1));
    int trail = 0x40 + below(0xfc - 0x40);
    if (trail >= 0x7f)
        ++trail;
    s += static_cast<char>(trail);
}

void text_record(std::string& s)
{
    s += "ch";
    numbers(s, 2, 5000);
    // Most texts run along x; some at an angle, given by both components.
    int chars = 1 + below(12);
    if (below(10) < 7) {
        s += ' ';
        s += std::to_string(chars * 3);
        s += ".5 0";
    } else {
        numbers(s, 2, chars * 3);
    }
    s += " \"";
    int kind = below(3);
    for (int i = 0; i < chars; ++i) {
        if (kind == 0)
            shift_jis(s);
        else if (kind == 1)
            s += kWords[below(sizeof kWords / sizeof kWords[0])];
        else
            s += static_cast<char>('0' + below(10));
    }
    s += '\n';
}

void attribute(std::string& s)
{
    switch (below(3)) {
    case 0:
        s += "lc" + std::to_string(1 + below(9)) + "\n";
        break;
    case 1:
        s += "lt" + std::to_string(1 + below(9)) + "\n";
        break;
    default:
        s += "ly";
        s += "0123456789abcdef"[below(16)];
        s += '\n';
        break;
    }
}

// One entity of a realistic selection: mostly line segments, one in ten a
// text, some circles and points, and now and then a change of attribute.
void entity(std::string& s)
{
    int r = below(100);
    if (r < 5) {
        attribute(s);
    } else if (r < 15) {
        text_record(s);
    } else if (r < 20) {
        s += "ci";
        numbers(s, 3, 5000);
        s += '\n';
    } else if (r < 23) {
        s += "pt";
        numbers(s, 2, 5000);
        s += '\n';
    } else {
        numbers(s, 4, 5000);
        s += '\n';
    }
}

} // namespace

int main(int argc, char** argv)
{
    bool texts = false;
    long lines = kLineLimit;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--texts") == 0)
            texts = true;
        else if (i + 1 < argc)
            lines = std::strtol(argv[i], nullptr, 10);
        else
            path = argv[i];
    }
    if (path == nullptr || lines < 10) {
        std::fputs("usage: textturn_gen [--texts] [N >= 10] FILE\n", stderr);
        return 2;
    }

    std::string lf = "# selection\nlg0\nly3\nlt1\nlc2\npn1\ncn3\nhq\nhp1ch";
    numbers(lf, 2, 5000);
    lf += '\n';
    long written = 9;
    std::string rec;
    for (; written < lines; ++written) {
        rec.clear();
        if (texts)
            text_record(rec);
        else
            entity(rec);
        lf += rec;
    }

    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) {
        std::perror(path);
        return 1;
    }
    for (char c : lf) {
        if (c == '\n')
            std::fputc('\r', f);
        std::fputc(c, f);
    }
    if (std::fclose(f) != 0) {
        std::perror(path);
        return 1;
    }
    return 0;
}
