// The text record, the one place its bytes are made. kTextRecord defines
// them; the run's own texts, which are nearly every line a run writes, are
// built straight into the output's buffer to the same bytes.
#include "exchange.h"

#include "platform/compat.h"
#include "platform/platform.h"
#include "state/state.h"

#include <cstring>
#include <initializer_list>
#include <string_view>

namespace {

// The fast path below writes kTextRecord's bytes by hand: the head, each
// number after one blank with nine decimals (fixed_nine), a blank and the
// quote, the text and the line end. A change to the format fails here.
constexpr bool fast_path_writes_the_format()
{
    constexpr auto& p = format::kPieces<kTextRecord>;
    auto literal = [&](std::size_t i, std::string_view bytes) {
        return p[i].conv == format::Conv::Literal &&
               std::string_view(kTextRecord.s + p[i].from, p[i].len) == bytes;
    };
    auto nine = [&](std::size_t i) {
        return p[i].conv == format::Conv::Fixed && p[i].decimals == 9;
    };
    return p.size() == 12 && p[0].conv == format::Conv::String && literal(1, " ") && nine(2) &&
           literal(3, " ") && nine(4) && literal(5, " ") && nine(6) && literal(7, " ") && nine(8) &&
           literal(9, " \"") && p[10].conv == format::Conv::String && literal(11, "\n");
}
static_assert(fast_path_writes_the_format(), "the fast path no longer writes kTextRecord's bytes");

// A head of two bytes, four numbers after their blanks, the blank and the
// quote.
constexpr std::size_t kNumbersRoom = 2 + 4 * (1 + kFixedMax) + 2;

// The run's own text, a word at a time up to its end: ChSTR is a whole
// number of words long, so no read leaves it. o has room for all of it.
// Returns the end of the copy, or nullptr when the text holds a LF or
// fills the buffer without a NUL, which the general path handles.
char* put_run_text(char* o)
{
    static_assert(sizeof run.ChSTR % 8 == 0, "ChSTR is read by words");
    const unsigned char* t = run.ChSTR;
    std::size_t i = copy_text_words(reinterpret_cast<unsigned char*>(o), t, sizeof run.ChSTR);
    for (; i < sizeof run.ChSTR; ++i) {
        unsigned char c = t[i];
        if (c == 0)
            return o + i;
        if (c == '\n')
            return nullptr;
        o[i] = static_cast<char>(c);
    }
    return nullptr;
}

// Out of line, so that the in-place path sets up nothing for it.
TT_NOINLINE void any_text_record(const char* head, double x, double y, double dx, double dy,
                                 const unsigned char* text)
{
    put<kTextRecord>(run.fpw, head, x, y, dx, dy, text);
}

// The run's text record from its numbers on, when its text holds a line
// feed: the n bytes built in the output's free room move out of it before
// they are written, with the text and the line end.
TT_NOINLINE void finish_text_record(const char* built, std::size_t n)
{
    char line[kNumbersRoom];
    std::memcpy(line, built, n);
    run.fpw->write(line, n);
    run.fpw->write(reinterpret_cast<const char*>(run.ChSTR));
    run.fpw->write("\n", 1);
}

} // namespace

void text_record(const char* head, double x, double y, double dx, double dy,
                 const unsigned char* text)
{
    // The general path is left for other texts, for heads longer than two
    // bytes and for line feeds, which it turns into CR LF.
    std::size_t head_n = head[0] == 0 ? 0 : head[1] == 0 ? 1 : 2;
    bool head_lf = (head_n > 0 && head[0] == '\n') || (head_n > 1 && head[1] == '\n');
    if (text == run.ChSTR && head[head_n] == 0 && !head_lf) {
        char* start = run.fpw->line_room(kNumbersRoom + sizeof run.ChSTR);
        char* o = start;
        for (std::size_t i = 0; i < head_n; ++i)
            *o++ = head[i];
        // Unrolled, the loop keeps no list of the four in memory to walk.
        TT_UNROLL4
        for (double v : {x, y, dx, dy}) {
            *o++ = ' ';
            o = fixed_nine(o, v);
        }
        *o++ = ' ';
        *o++ = '"';
        if (char* end = put_run_text(o)) {
            run.fpw->take_ended_line(static_cast<std::size_t>(end - start));
            return;
        }
        // A line feed in the text: what is built goes out as written.
        return finish_text_record(start, static_cast<std::size_t>(o - start));
    }
    any_text_record(head, x, y, dx, dy, text);
}
