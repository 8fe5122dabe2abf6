// The exact path, as the fast path calls it.
#pragma once

namespace trig_detail {

// sin or cos of ax = |x|, 2^-27 <= ax < 12: its magnitude and whether it
// is negative.
double sin_cos_exact_part(double ax, bool cosine, bool& negative);
// atan2 for a <= b scaled as atan2's front leaves them, from the fast
// path's guess gh + gl: placed in its quarter by swap, nx and ny.
double atan2_exact_part(double a, double b, double gh, double gl, bool swap, bool nx, bool ny);

} // namespace trig_detail
