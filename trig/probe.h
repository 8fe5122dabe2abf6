// The trigonometry taken apart, for the tests and the measuring tools: the
// exact path alone, and the fast paths' own results.
#pragma once

#include "trig.h"

namespace trig {

// The same functions through the slow exact path alone.
void sin_cos_exact(double x, double& s, double& c);
double atan2_exact(double y, double x);

// A fast path's unrounded result hi + lo, the bound on its error that its
// rounding test takes, and whether the test settled: for measuring the fast
// paths against the truth. Each function is false where its fast path does
// not run (sin_cos below 2^-27 and from 12 up; atan2 where no arithmetic
// is needed).
struct Fast {
    double hi, lo, err;
    bool settled;
};
bool sin_cos_fast(double x, Fast& s, Fast& c);
bool atan2_fast(double y, double x, Fast& f);

} // namespace trig
