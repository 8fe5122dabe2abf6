// The program's own sine, cosine and arctangent. The C libraries of the
// systems round these differently in places, so the program brings its own:
// correctly rounded to nearest, hence the same bits everywhere, and equal to
// glibc's wherever glibc is correctly rounded. Special values (zeros,
// infinities, NaN and its sign) come out as glibc gives them on x86-64.
#pragma once

namespace trig {

double atan2(double y, double x);
// sin x and cos x at once, for the cost of little more than one of them.
void sin_cos(double x, double& s, double& c);

} // namespace trig
