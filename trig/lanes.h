// The lane type of the trigonometry's fast paths: two doubles worked on
// together, as the two lanes of an SSE2 register or as two plain doubles.
#pragma once

#include "arith.h"

#include "platform/compat.h"

#if TT_SSE2 && !defined(TRIG_PORTABLE)
#define TRIG_SSE2 1
#include <emmintrin.h>
#else
#define TRIG_SSE2 0
#endif

namespace trig_detail {
// Private to the fast paths, whose portable twin is built beside them in
// the tests: each build keeps its own.
namespace {

// ---- Two lanes at once -----------------------------------------------------
// The sine and the cosine of one angle take the same steps on different
// numbers: as the two lanes of one SSE2 register, one instruction does both.
// A lane's arithmetic is the same IEEE operation either way, so the portable
// build (TRIG_PORTABLE, or no SSE2) gives the same bits.

#if TRIG_SSE2
struct D2 {
    __m128d v;
};

D2 operator+(D2 a, D2 b)
{
    return {_mm_add_pd(a.v, b.v)};
}
D2 operator-(D2 a, D2 b)
{
    return {_mm_sub_pd(a.v, b.v)};
}
D2 operator*(D2 a, D2 b)
{
    return {_mm_mul_pd(a.v, b.v)};
}
// From a 16-byte aligned pair.
D2 load2(const double* p)
{
    return {_mm_load_pd(p)};
}
D2 both(double d)
{
    return {_mm_set1_pd(d)};
}
D2 pair(double lane0, double lane1)
{
    return {_mm_set_pd(lane1, lane0)};
}
double lane0(D2 a)
{
    return _mm_cvtsd_f64(a.v);
}
double lane1(D2 a)
{
    return _mm_cvtsd_f64(_mm_unpackhi_pd(a.v, a.v));
}
// Bit k set where lane k of a and of b are equal.
int equal_lanes(D2 a, D2 b)
{
    return _mm_movemask_pd(_mm_cmpeq_pd(a.v, b.v));
}
#else
struct D2 {
    double v0, v1;
};

D2 operator+(D2 a, D2 b)
{
    return {a.v0 + b.v0, a.v1 + b.v1};
}
D2 operator-(D2 a, D2 b)
{
    return {a.v0 - b.v0, a.v1 - b.v1};
}
D2 operator*(D2 a, D2 b)
{
    return {a.v0 * b.v0, a.v1 * b.v1};
}
D2 load2(const double* p)
{
    return {p[0], p[1]};
}
D2 both(double d)
{
    return {d, d};
}
D2 pair(double lane0, double lane1)
{
    return {lane0, lane1};
}
double lane0(D2 a)
{
    return a.v0;
}
double lane1(D2 a)
{
    return a.v1;
}
int equal_lanes(D2 a, D2 b)
{
    return (a.v0 == b.v0 ? 1 : 0) | (a.v1 == b.v1 ? 2 : 0);
}
#endif

void fast_two_sum(D2 a, D2 b, D2& s, D2& e)
{
    s = a + b;
    e = b - (s - a);
}

} // namespace
} // namespace trig_detail
