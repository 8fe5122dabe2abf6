// The rotation's own sine, cosine and arctangent, private to rotation/.
// The C libraries of the two systems round these differently in places, so
// the program brings its own: correctly rounded to nearest, hence the same
// bits everywhere, and equal to glibc's wherever glibc is correctly rounded.
// Special values (zeros, infinities, NaN and its sign) come out as glibc
// gives them on x86-64.
#pragma once

namespace trig {

double sin(double x);
double cos(double x);
double atan2(double y, double x);
// sin x and cos x at once, for the cost of little more than one of them.
void sin_cos(double x, double& s, double& c);

// The same functions through the slow exact path alone, so that tests can
// check it on its own.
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
