// The trigonometry taken apart, for the tests and the measuring tools: each
// function alone, the exact path alone, and the fast paths' own results.
#pragma once

#include "trig.h"

namespace trig {

double sin(double x);
double cos(double x);

// The same functions through the slow exact path alone.
double sin_exact(double x);
double cos_exact(double x);
double atan2_exact(double y, double x);

// A fast path's unrounded result hi + lo, the bound on its error that its
// rounding test takes, and whether the test settled: for measuring the fast
// paths against the truth. Each function is false where its fast path does
// not run (sin_cos below 2^-27 and from 2^19 up; atan2 where no arithmetic
// is needed).
struct Fast {
    double hi, lo, err;
    bool settled;
};
bool sin_cos_fast(double x, Fast& s, Fast& c);
bool atan2_fast(double y, double x, Fast& f);

} // namespace trig
