// The command-line options: a letter after "-" or "/", and its value.
#include "run.h"

#include "exchange/exchange.h"
#include "numbers/numbers.h"

#include <cmath>
#include <cstdio>

namespace {

// A whole-number option stored only inside its range.
struct Ranged {
    char letter;
    int RunState::*field;
    int lo;
    int hi;
};

constexpr Ranged kRanged[] = {
    {'b', &RunState::iBOKE, 1, 6},   {'c', &RunState::iGRAY, 0, 5},
    {'d', &RunState::iDivN, 1, 500}, {'g', &RunState::iPEN1, 0, 10},
    {'h', &RunState::iPEN2, 0, 10},  {'m', &RunState::iMode, 0, 9},
    {'n', &RunState::isNUM, 0, 1},   {'o', &RunState::iOFFSET, 0, 5},
};

// Applies the option; false when the letter is not one of ours.
bool apply(char letter, const char* value)
{
    for (const Ranged& r : kRanged) {
        if (r.letter == letter) {
            if (*value != 0) {
                int v = read_whole(value);
                if (v >= r.lo && v <= r.hi)
                    run.*r.field = v;
            }
            return true;
        }
    }
    switch (letter) {
    case 'a':
        if (*value != 0) {
            double v = read_real(value);
            if (v >= 0.5)
                run.Amp = v;
        }
        return true;
    case 'e':
        run.exiro = 0;
        run.exsyu = 0;
        if (*value != 0) {
            int v = read_whole(value);
            run.exiro = v / 10;
            run.exsyu = v % 10;
        }
        return true;
    case 'p':
        if (*value != 0) {
            double v = read_real(value);
            // NaN fails the test and is dropped.
            if (std::fabs(v) < 360.0)
                run.ANGLE = v;
        }
        return true;
    case 's':
        run.isSunpo = 1;
        return true;
    case 't':
        run.isTest = *value >= '1' && *value <= '6' ? *value - '0' : 0;
        return true;
    case 'u':
        return true;
    case 'w':
        if (*value != 0) {
            int v = read_whole(value);
            run.iMOJI_w = v > 30 ? 30 : v;
        }
        return true;
    default:
        return false;
    }
}

} // namespace

void opt(const char* arg)
{
    char letter = arg[1];
    if (letter >= 'A' && letter <= 'Z')
        letter = static_cast<char>(letter - 'A' + 'a');
    const char* value = letter != 0 ? arg + 2 : arg + 1;
    bool legal = letter != 0 && apply(letter, value);
    if (!legal)
        put(stderr, "\n illegal Option.\n");
    if (run.isTest > 2) {
        // Letters without a value echo themselves.
        const char* echo = !legal || letter == 's' || letter == 'u' ? arg + 1 : value;
        put(stdout, "# --- command line option ---------------\n");
        put(stdout, "# --- (/%s)\n", echo);
    }
}
