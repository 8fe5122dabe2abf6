// The one pass over the host's records: each record is told apart by its
// first bytes and updates the run state, is copied, is turned, or is dropped.
#include "exchange.h"

#include "numbers/numbers.h"
#include "platform/platform.h"
#include "state/state.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// Not constexpr, and defined nowhere: reaching it while the kinds' table is
// made stops the build.
void form_listed_twice();

namespace {

enum class Kind {
    Comment,   // "#": copied whatever isHD holds
    Segment,   // " x1 y1 x2 y2"
    Bz,        // "bz": copied whatever isHD holds
    Attribute, // "cc", "l" with any other byte: copied while isHD is 1
    CharSize,  // "cnN", "cn0 W H D pen", "cn\""
    Text,      // "c" with any byte but c, n, i: "ch x y dx dy \"text"
    Hq,        // answered with "hd"
    Pick,      // "hpN x y", "hpN+x y", "hpN/x y", "hpN-x y", "hpNch x y", "hpNln x y"
    Group,     // "lg" hexadecimal
    Layer,     // "ly" hexadecimal
    LineType,  // "lt" decimal
    Colour,    // "lc" decimal
    Pen,       // "pn" hexadecimal
    Dropped,   // everything else: circles, points, polylines, the host's tables
};

struct Form {
    char first[3]; // one or two bytes
    Kind kind;
};

// In any order: a two-byte form wins over the one-byte form of its first
// byte, and a form listed twice does not build.
constexpr Form kForms[] = {
    {" ", Kind::Segment},   {"#", Kind::Comment},   {"bz", Kind::Bz},    {"cc", Kind::Attribute},
    {"cn", Kind::CharSize}, {"ci", Kind::Dropped},  {"c", Kind::Text},   {"hq", Kind::Hq},
    {"hp", Kind::Pick},     {"lg", Kind::Group},    {"ly", Kind::Layer}, {"lt", Kind::LineType},
    {"lc", Kind::Colour},   {"l", Kind::Attribute}, {"pn", Kind::Pen},
};
constexpr std::size_t kFormCount = sizeof kForms / sizeof kForms[0];

// How many first bytes the forms begin with: the rows the table needs.
constexpr std::size_t first_bytes()
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < kFormCount; ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < i; ++j)
            seen = seen || kForms[j].first[0] == kForms[i].first[0];
        n += !seen;
    }
    return n;
}

// The kind of every pair of first bytes, made from the forms: a row of 256
// second bytes for each first byte that has forms, row 0 for the rest.
struct Kinds {
    unsigned char row[256];
    Kind kind[1 + first_bytes()][256];
    constexpr Kinds() : row(), kind()
    {
        for (auto& r : kind)
            for (Kind& k : r)
                k = Kind::Dropped;
        int rows = 1;
        for (std::size_t i = 0; i < kFormCount; ++i) {
            auto b0 = static_cast<unsigned char>(kForms[i].first[0]);
            if (row[b0] == 0)
                row[b0] = static_cast<unsigned char>(rows++);
            for (std::size_t j = 0; j < i; ++j)
                if (kForms[j].first[0] == kForms[i].first[0] &&
                    kForms[j].first[1] == kForms[i].first[1])
                    form_listed_twice();
        }
        // The one-byte forms fill their rows; the two-byte forms then take
        // their places in them.
        for (bool two : {false, true})
            for (const Form& f : kForms) {
                if ((f.first[1] != 0) != two)
                    continue;
                Kind* r = kind[row[static_cast<unsigned char>(f.first[0])]];
                if (!two)
                    for (int b1 = 0; b1 < 256; ++b1)
                        r[b1] = f.kind;
                else
                    r[static_cast<unsigned char>(f.first[1])] = f.kind;
            }
    }
};
constexpr Kinds kKinds;

Kind kind_of(char b0, char b1)
{
    return kKinds.kind[kKinds.row[static_cast<unsigned char>(b0)]][static_cast<unsigned char>(b1)];
}

// An attribute record: its number, its base, and the first-seen copy.
struct Attribute {
    Kind kind;
    bool hex;
    int RunState::*current;
    int RunState::*first;
};

constexpr Attribute kAttributes[] = {
    {Kind::Group, true, &RunState::GROUP, &RunState::GROUPi},
    {Kind::Layer, true, &RunState::LAYER, &RunState::LAYERi},
    {Kind::LineType, false, &RunState::TYPE, &RunState::TYPEi},
    {Kind::Colour, false, &RunState::COLOR, &RunState::COLORi},
    {Kind::Pen, true, &RunState::TENS, &RunState::TENSi},
};

constexpr int kNotSeen = 20;

// A record as its fields see it: the bytes before any NUL, as a C string
// would end there, with nothing read past its end.
struct Fields {
    Fields(const char* rec, std::size_t len) : s(rec), end(rec + len)
    {
        if (const void* nul = std::memchr(rec, 0, len))
            end = static_cast<const char*>(nul);
    }

    const char* s;
    const char* end;

    char at(std::size_t i) const { return i < static_cast<std::size_t>(end - s) ? s[i] : 0; }
    const char* from(std::size_t i) const
    {
        return i < static_cast<std::size_t>(end - s) ? s + i : end;
    }
};

// Whether a record of this kind goes out as it came (a "cn" record before its
// numbers are read).
bool copied(Kind kind)
{
    switch (kind) {
    case Kind::Comment:
    case Kind::Bz:
        return true;
    case Kind::Attribute:
    case Kind::CharSize:
    case Kind::Group:
    case Kind::Layer:
    case Kind::LineType:
    case Kind::Colour:
    case Kind::Pen:
        return run.isHD == 1;
    default:
        return false;
    }
}

void read_attribute(const Attribute& a, const Fields& f)
{
    const char* p = f.from(2);
    if (a.hex)
        scan_hex(p, f.end, run.*a.current);
    else
        scan_int(p, f.end, run.*a.current);
    if (run.*a.first == kNotSeen)
        run.*a.first = run.*a.current;
}

void read_char_size(const Fields& f)
{
    char form = f.at(2);
    if (form == '"')
        return;
    if (form == '0') {
        run.MOJIS = 0;
        const char* p = f.from(3);
        scan_double(p, f.end, run.MOJI_W[0]) && scan_double(p, f.end, run.MOJI_H[0]) &&
            scan_double(p, f.end, run.MOJI_D[0]) && scan_int(p, f.end, run.MOJI_C[0]);
        if (run.MOJISi == kNotSeen) {
            run.MOJISi = 0;
            run.MOJIWi = run.MOJI_W[0];
            run.MOJIHi = run.MOJI_H[0];
            run.MOJIDi = run.MOJI_D[0];
            run.MOJICi = run.MOJI_C[0];
        }
        return;
    }
    const char* p = f.from(2);
    scan_int(p, f.end, run.MOJIS);
    if (run.MOJISi == kNotSeen)
        run.MOJISi = run.MOJIS;
}

// Out of line, so that the traces' formats stay out of the record loop.
TT_NOINLINE void trace_pick(char form, double px, double py)
{
    if (form == ' ')
        put(stdout, "##  hp%d   %.2f %.2f \n", run.iPOINT, px, py);
    else if (form == '/')
        put(stdout, "##  hp%d/  %.2f %.2f \n", run.iPOINT, px, py);
    else if (form == '-')
        put(stdout, "##  hp%d-  %.2f %.2f \n", run.iPOINT, px, py);
}

void read_pick(const Fields& f)
{
    char form = f.at(3);
    std::size_t at;
    bool on_entity = false;
    if (form == ' ') {
        at = 3;
    } else if (form == '+' || form == '/' || form == '-') {
        at = 4;
    } else if ((form == 'c' && f.at(4) == 'h') || (form == 'l' && f.at(4) == 'n')) {
        at = 5;
        on_entity = true;
    } else {
        return; // not a pick: a two-digit number or an unknown form
    }

    const char* p = f.from(2);
    scan_int(p, f.end, run.iPOINT);
    ++run.iPOINTcnt;
    p = f.from(at);
    if (on_entity) {
        scan_double(p, f.end, run.HPOINTx) && scan_double(p, f.end, run.HPOINTy);
        run.stepcnt = 2;
        return;
    }

    // Only numbers 0 to HPmax have a place; any other shows what it read.
    double x = 0.0;
    double y = 0.0;
    bool stored = run.iPOINT >= 0 && run.iPOINT <= run.HPmax;
    double& px = stored ? run.PX[run.iPOINT] : x;
    double& py = stored ? run.PY[run.iPOINT] : y;
    scan_double(p, f.end, px) && scan_double(p, f.end, py);
    if (run.isTest == 3)
        trace_pick(form, px, py);
}

// Unlike the other kinds, a text takes the whole record: a NUL stops every
// number and the quote as the end of the record would, and the handler ends the
// text at it, so what follows a NUL is never seen and need not be looked for.
void read_text(const char* rec, std::size_t len, unsigned int jd_x, TextHandler on_text)
{
    // A lone "c", at the end of the file or on a line of its own, has not
    // even a head: no text (a head "c\n" would write a line segment).
    if (len < 2 || rec[1] == 0 || rec[1] == '\n')
        return;
    const char* end = rec + len;
    std::memcpy(run.MOJI_head, rec, 2);
    const char* p = rec + 2;
    // Made once, not at every record.
    static constexpr double* kFields[] = {&run.ChX, &run.ChY, &run.ChDX, &run.ChDY};
    if (scan_doubles(p, end, kFields, 4) == 4) {
        while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
            ++p;
        if (p != end && *p == '"') {
            ++p;
            std::size_t n = static_cast<std::size_t>(end - p);
            if (n > sizeof run.ChSTR0 - 1)
                n = sizeof run.ChSTR0 - 1;
            std::memcpy(run.ChSTR0, p, n);
            run.ChSTR0[n] = 0;
        }
    }
    // A text that is not turned goes back as it came: the host removes
    // every entity it handed over, and a text with no record would be lost.
    if (on_text(jd_x) != 0)
        run.fpw->write(rec, len);
}

void read_segment(const Fields& f)
{
    const char* p = f.from(1);
    scan_double(p, f.end, run.ILINEx1) && scan_double(p, f.end, run.ILINEy1) &&
        scan_double(p, f.end, run.ILINEx2) && scan_double(p, f.end, run.ILINEy2);
    if (run.ILINEx1 != run.ILINEx2 || run.ILINEy1 != run.ILINEy2)
        run.stepcnt = 3;
}

TT_NOINLINE void trace_record(const Fields& f, unsigned int jd_x, unsigned int jd_xmax,
                              unsigned int jd_limit)
{
    put(stdout, "## ---- JW_PATTERN()  jwc_temp.txt processing --------\n");
    put(stdout, "##  jd_x=%u/%u : jd_x/jd_xmax  jd_limit=%u\n", jd_x, jd_xmax, jd_limit);
    // The record as read, up to a NUL in it.
    put(stdout, "##  buf=(%.*s)\n", static_cast<int>(f.end - f.s), f.s);
}

} // namespace

int JW_PATTERN(unsigned int jd_xmax, unsigned int jd_limit, TextHandler on_text)
{
    const char* rec;
    std::size_t len;
    for (unsigned int jd_x = 0; jd_x != jd_limit && run.fp->next(rec, len); ++jd_x) {
        if (run.isTest == 5)
            trace_record(Fields(rec, len), jd_x, jd_xmax, jd_limit);

        // A record has at least one byte. A NUL first byte is no kind; a
        // NUL second byte is the 0 that ends a shorter record.
        Kind kind = kind_of(rec[0], len > 1 ? rec[1] : 0);
        // A copy cut from a longer line left its line open: the rest of that
        // line, copied too, gives it back whole; anything else ends it first,
        // or it would run into the copy's line and the host would lose it.
        const bool copy = copied(kind);
        if (run.fpw->line_open() && !copy)
            put(run.fpw, "\n");
        if (copy)
            run.fpw->write(rec, len);
        switch (kind) {
        case Kind::Comment:
        case Kind::Bz:
        case Kind::Attribute:
            break;
        case Kind::Segment:
            // Only the end-of-run traces show what a segment does.
            if (run.isTest == 1 || run.isTest == 3)
                read_segment(Fields(rec, len));
            break;
        case Kind::CharSize:
            read_char_size(Fields(rec, len));
            break;
        case Kind::Text:
            read_text(rec, len, jd_x, on_text);
            break;
        case Kind::Hq:
            run.stepcnt = 1;
            if (run.isHD == 1)
                put(run.fpw, "hd\n");
            break;
        case Kind::Pick:
            read_pick(Fields(rec, len));
            break;
        case Kind::Group:
        case Kind::Layer:
        case Kind::LineType:
        case Kind::Colour:
        case Kind::Pen:
            for (const Attribute& a : kAttributes)
                if (a.kind == kind)
                    read_attribute(a, Fields(rec, len));
            break;
        case Kind::Dropped:
            break;
        }
    }
    return 0;
}
