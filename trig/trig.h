// The program's own sine, cosine and arctangent, correctly rounded to
// nearest: the same bits on every system, whose C libraries differ, and
// glibc's wherever glibc is correctly rounded. atan2 takes every double;
// sin_cos (both at once, for little more than one) takes |x| < 12, every
// turn's angle being below 3 pi, and beyond that, as for an infinity, gives
// the NaN of an invalid operation. Zeros, infinities and NaNs come out as
// glibc gives them on x86-64.
#pragma once

namespace trig {

double atan2(double y, double x);
void sin_cos(double x, double& s, double& c);

} // namespace trig
