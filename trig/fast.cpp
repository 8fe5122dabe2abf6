// Correctly rounded sin, cos and atan2: the entry points and their fast
// paths.
//
// Each function first evaluates in double-double arithmetic (about 2^-70
// relative error) and keeps that result when every value within its error
// bound rounds to the same double, which is almost always. Otherwise it asks
// the exact path (exact.cpp). Only IEEE double additions and multiplications
// in the written order are used (no fused multiply-add), so both paths give
// the same bits on every system.
#include "trig.h"

#include "arith.h"
#include "exact.h"
#include "lanes.h"
#include "probe.h"

#include <cstdint>
#include <cstring>

using namespace trig_detail;

namespace {

#include "tables.inc"

// ---- The fast paths --------------------------------------------------------

// The error of sin_cos_lanes' results relative to the result R, in units
// of u tau^2 = 2^-71.7 (u = 2^-53; tau = pi/2048, and 2^-40 of it, bounds
// |t|):
// - the rounding of sin a ch, and the lo of sin a left out of it: 1 each,
//   as sin a t^2/2 is at most tau^2 R (R >= sin a / 2 at j = 1, t = -tau);
// - ps and its product, some 7.75u of cos a |t|^3/6 <= tau^2 R/6: 1.3;
// - the series of sin t, short by t^7 (trig_tables.inc): 0.46;
// - tl (cos th - 1), left out: 0.5 under 12, and 1.06 beyond, where tl
//   also carries the low part of the first reduction, up to 1.11u R;
// - lo's last sum and settle's rounding of lo +- err, |lo| < 2^-21.2 R:
//   0.18 each;
// - the rest of lo, the series' tails, the tables and the reduction (2^-131
//   absolutely, and under 12 a double stays 2^-53.8 away from the nonzero
//   multiples of pi/2): below 0.2.
// In all 4.81 (2^-69.44) under 12 and 5.37 beyond; the bounds taken are 5.68
// and 6.49 of it.
constexpr double kSinError = 0x1.cp-70;
constexpr double kSinFarError = 0x1p-69;

// sin(a + t) for a = j pi/1024, the lane of the sine, and sin(b - t) for
// b = pi/2 - a, that of the cosine, as hi + lo, from x = n pi/1024 + th + tl,
// |th| <= pi/2048 + a little, |tl| <= 2^-52 |th| + 2^-82 (beyond 12 plus
// the first reduction's low part). The table's
// lanes hold sin a and sin b for the first term, cos a and -cos b for the
// second of
//   sin(a + t) = sin a + cos a th + sin a (cos t - 1) + cos a (sin t - th),
// so that both lanes work on the same t. In an odd quarter the lanes trade
// places: row 512 - j with -t. sign holds the quarter's signs of sin x and
// cos x, to be applied to the results.
// th = t1 + t2 with t1 of 26 bits, so that sin a + cos a t1 (hi26 of cos a
// times t1) is summed exactly: the product is smaller than sin a unless
// sin a = 0. sin a ch follows with the one rounding of the product, ch being
// the exact -t1^2/2 of cos t - 1 = ch + cl; lo gathers the rest, below
// 2^-21 |hi|.
alignas(16) constexpr double kSplit2[2] = {134217729.0, 134217729.0}; // 2^27 + 1
alignas(16) constexpr double kHalf2[2] = {-0.5, -0.5};
// The series' coefficients and the bound, in both lanes: cos t - 1 + t^2/2
// from t^4/24 - t^6/720, sin t - t from kSin3 t^3 + kSin5 t^5.
alignas(16) constexpr double kSinCos2[5][2] = {{0x1.5555555555555p-5, 0x1.5555555555555p-5},
                                               {-0x1.6c16c16c16c17p-10, -0x1.6c16c16c16c17p-10},
                                               {kSin3, kSin3},
                                               {kSin5, kSin5},
                                               {kSinError, kSinError}};
constexpr double kTurn[2] = {1.0, -1.0};
alignas(16) constexpr double kQuarterSign[4][2] = {
    {1.0, 1.0}, {1.0, -1.0}, {-1.0, -1.0}, {-1.0, 1.0}};

TT_INLINE void sin_cos_lanes(int n, double th, double tl, D2& hi, D2& lo, D2& sign)
{
    unsigned m = static_cast<unsigned>(n) & 1023;
    const double* row = kSinCosRows[m <= 512 ? m : 1024 - m];
    double turn = kTurn[m >> 9];
    D2 t = both(th * turn);
    D2 tls = both(tl * turn);
    D2 v = t * load2(kSplit2);
    D2 t1 = v - (v - t);
    D2 t2 = t - t1;
    D2 p = t * t;
    D2 ch = load2(kHalf2) * (t1 * t1);
    // (t + tl)^2 = t1^2 + t2 (t + t1) + 2 t tl + tl^2
    D2 cl = p * p * (load2(kSinCos2[0]) + p * load2(kSinCos2[1])) +
            load2(kHalf2) * (t2 * (t + t1)) - t * tls;
    // sin t - th, odd in t
    D2 ps = tls + t * (p * (load2(kSinCos2[2]) + p * load2(kSinCos2[3])));
    D2 s0 = load2(row), s1 = load2(row + 2), c2 = load2(row + 4), c3 = load2(row + 6);
    D2 h, e0, e1;
    fast_two_sum(s0, c2 * t1, h, e0);
    fast_two_sum(h, s0 * ch, hi, e1);
    lo = ((e0 + e1) + (s1 + s0 * cl) + (c2 * t2 + c3 * t)) + (c2 + c3) * ps;
    sign = load2(kQuarterSign[(static_cast<unsigned>(n) >> 9) & 3]);
}

// x = n pi/1024 + th + tl for 2^-27 <= |x| < 12: |n| < 2^12, so n kP1 and
// n kP2 are exact, and so is x - n kP1, both being multiples of 2^-62 and
// below 2^-9 apart.
inline void reduce_near(double x, int& n, double& th, double& tl)
{
    double nd = (x * k1024OverPi + 0x1.8p52) - 0x1.8p52;
    n = static_cast<int>(nd);
    two_sum(x - nd * kP1, -(nd * kP2), th, tl);
    tl -= nd * kP3;
}

// The same for 12 <= |x| < 2^19, through x = k pi/2 + r: k * kC1 is exact
// and close to x, so the first subtraction is exact too. Good to 2^-130
// absolutely, whatever k.
void reduce_far(double x, int& n, double& th, double& tl)
{
    double kd = (x * kTwoOverPi + 0x1.8p52) - 0x1.8p52;
    double t = x - kd * kC1;
    double h, l, h2, l2;
    two_sum(t, -(kd * kC2), h, l);
    two_sum(h, -(kd * kC3), h2, l2);
    l = (l + l2) - kd * kC4;
    double rh, rl;
    fast_two_sum(h2, l, rh, rl);
    // |rh| <= pi/4 + a little, as for x under 12.
    double nd = (rh * k1024OverPi + 0x1.8p52) - 0x1.8p52;
    two_sum(rh - nd * kP1, -(nd * kP2), th, tl);
    tl = (tl + rl) - nd * kP3;
    n = 512 * static_cast<int>(kd) + static_cast<int>(nd);
}

inline bool near_range(u64 ax)
{
    // 2^-27 <= |x| < 12
    return ax - 0x3e40000000000000 < 0x4028000000000000 - 0x3e40000000000000;
}

// The fast path's sin x and cos x as trig::Fast, for 2^-27 <= |x| < 2^19.
void sin_cos_parts(double x, trig::Fast& s, trig::Fast& c)
{
    int n;
    double th, tl, abs_err = 0, rel_err = kSinError;
    if (near_range(bits_of(x) & ~kSign)) {
        reduce_near(x, n, th, tl);
    } else {
        reduce_far(x, n, th, tl);
        abs_err = 0x1p-128;
        rel_err = kSinFarError;
    }
    D2 hi, lo, sign;
    sin_cos_lanes(n, th, tl, hi, lo, sign);
    double out;
    trig::Fast* f[2] = {&s, &c};
    double h[2] = {lane0(hi), lane1(hi)}, l[2] = {lane0(lo), lane1(lo)};
    double sg[2] = {lane0(sign), lane1(sign)};
    for (int k = 0; k < 2; ++k) {
        f[k]->err = (h[k] < 0 ? -h[k] : h[k]) * rel_err + abs_err;
        f[k]->settled = settle(h[k], l[k], f[k]->err, out);
        f[k]->hi = h[k] * sg[k];
        f[k]->lo = l[k] * sg[k];
    }
}

// sin x and cos x as lanes 0 and 1 for 2^-27 <= |x| < 12: bit k of the
// result is set where lane k settles.
TT_INLINE int sin_cos_common(double x, D2& out)
{
    int n;
    double th, tl;
    reduce_near(x, n, th, tl);
    D2 hi, lo, sign;
    sin_cos_lanes(n, th, tl, hi, lo, sign);
    // settle, in both lanes
    D2 err = hi * load2(kSinCos2[4]);
    D2 below = hi + (lo - err);
    D2 above = hi + (lo + err);
    out = below * sign;
    return equal_lanes(below, above);
}

// What atan2 does before its arithmetic: NaN, zeros, infinities, and the
// quotients too small to move the result off the nearest double, all done
// when it returns true. Otherwise a <= b, both scaled so that b is in [1, 2).
bool atan2_front(double y, double x, double& out, double& a, double& b, bool& swap, bool& nx,
                 bool& ny)
{
    u64 uy = bits_of(y), ux = bits_of(x);
    u64 ay = uy & ~kSign, ax = ux & ~kSign;
    nx = (ux >> 63) != 0;
    ny = (uy >> 63) != 0;
    if (ax > kInf) {
        out = from_bits(ux | kQuiet);
        return true;
    }
    if (ay > kInf) {
        out = from_bits(uy | kQuiet);
        return true;
    }
    if (ay == kInf) {
        out = with_sign(ax == kInf ? (nx ? kPi34 : kPi4Hi) : kPi2Hi, ny);
        return true;
    }
    if (ax == kInf || ay == 0) {
        out = with_sign(nx ? kPiHi : 0.0, ny);
        return true;
    }
    if (ax == 0) {
        out = with_sign(kPi2Hi, ny);
        return true;
    }
    swap = ay > ax;
    a = from_bits(swap ? ax : ay);
    b = from_bits(swap ? ay : ax);
    if (b < 0x1p-900) {
        a *= 0x1p600;
        b *= 0x1p600;
    }
    if (a < b * 0x1p-61) {
        // atan(a/b) is a/b within 2^-120 of it, and a/b is at least 2^-107
        // of it away from the middle between two doubles; pi/2 +- a/b and
        // pi - a/b round to pi/2 and pi.
        out = with_sign(!nx && !swap ? a / b : swap ? kPi2Hi : kPiHi, ny);
        return true;
    }
    // Scale by 2^-E in two exact steps (2^-E alone may not be a double).
    int e = static_cast<int>(bits_of(b) >> 52) - 1023;
    int e1 = e / 2, e2 = e - e1;
    double s1 = from_bits(static_cast<u64>(1023 - e1) << 52);
    double s2 = from_bits(static_cast<u64>(1023 - e2) << 52);
    a = a * s1 * s2;
    b = b * s1 * s2;
    return false;
}

// atan(a/b) for 0 < a <= b, a/b >= 2^-61, placed as atan2 wants it by
// `place` (kAtanPlaced: 0, 1, 2, 3 for atan(a/b), pi/2 - it, pi - it,
// pi/2 + it), as hi + lo, |lo| < 2^-19.4 |hi|. With c = i/256 near a/b,
// atan(a/b) = atan c + atan t for t = (a - c b)/(b + c a), |t| <= 0.51/256
// (the bias keeps c within a factor of 2 of a/b). A power of 2 that scales a
// and b scales every step exactly, as long as nothing underflows or
// overflows: for b anywhere in [2^-500, 2^500] the bits are those of b
// scaled into [1, 2).
constexpr double kPlaceSign[4] = {1.0, -1.0, -1.0, 1.0};

inline void atan_fast(double a, double b, int place, double& hi, double& lo)
{
    int i = static_cast<int>(a / b * 256.0 + 0.49);
    double c = i * 0x1p-8; // at most 8 bits
    // b = bh + bl and a = ah + al, bh and ah of 45 bits, bl and al of 8, so
    // that their products with c are exact; c bh is within a factor of 2
    // of a and c ah at most b.
    D2 ba = pair(b, a);
    D2 v = ba * both(257.0);
    D2 bah = v - (v - ba);
    D2 cbah = bah * both(c);
    D2 cbal = (ba - bah) * both(c);
    // a - c b = n1 - c bl exactly, a - c bh being exact by Sterbenz (or
    // c = 0); b + c a = dh + dl to 2^-100.
    double n1 = a - lane0(cbah);
    double dh, dl;
    fast_two_sum(b, lane1(cbah), dh, dl);
    dl += lane1(cbal);
    // t = th + dt: th1 + th2 = th and dh1 + dh2 = dh split in halves, so the
    // products are exact, and th1 dh1 is within 2^-25 of n1 so that their
    // difference is exact. The rest r/dh then has about 51 good bits, and
    // |dt| <= 2^-52 |t| + 2^-45 c.
    double th = n1 / dh;
    D2 tdh = pair(th, dh);
    D2 w = tdh * both(134217729.0); // 2^27 + 1
    D2 tdh1 = w - (w - tdh);
    D2 tdh2 = tdh - tdh1;
    double th1 = lane0(tdh1), dh1 = lane1(tdh1);
    double th2 = lane0(tdh2), dh2 = lane1(tdh2);
    double r = ((n1 - th1 * dh1) - th1 * dh2) - (lane0(cbal) + th1 * dl);
    double dt = r / dh - th2;
    // atan t = t - t^3/3 + t^5/5 - t^7/7 + ..., the next term below 2^-74.9
    // of the result R, which is at least |t|. The series is taken at th,
    // with -th^2 dt for the difference. Its roundings, some 5.75u of |t|^3/3,
    // and those of lo's last sum and of settle's lo +- err (u |lo| each,
    // |lo| <= t^2/3 R) come to 7.75u t^2/3 <= 2^-69.57 R; with the tail and
    // the rest (below 2^-74.5) to 2^-69.47 R: against pi/2 - R, pi - R or
    // pi/2 + R, in atan2's other quarters, they only shrink. kAtanError is
    // 2^-69.26.
    double t2 = th * th;
    double poly =
        th * t2 *
            (-0x1.5555555555555p-2 + t2 * (0x1.999999999999ap-3 + t2 * -0x1.2492492492492p-3)) -
        t2 * dt;
    // The table's value is larger than th, or 0.
    const double* k = kAtanPlaced[place][i];
    double sign = kPlaceSign[place];
    double h, e;
    fast_two_sum(k[0], sign * th, h, e);
    hi = h;
    lo = ((e + k[1]) + sign * dt) + sign * poly;
}

constexpr double kAtanError = 0x1.ap-70;

// The dispatchers, for every argument: special values and the ranges where
// the result is the argument itself first, then the fast path where `fast`
// allows it, then the exact path where that does not settle.

// sin x and cos x; only the wanted ones are made.
TT_NOINLINE void sin_cos_any(double x, bool fast, double* s, double* c)
{
    u64 ax = bits_of(x) & ~kSign;
    if (ax >= kInf) {
        double v = ax == kInf ? from_bits(kDefaultNan) : from_bits(bits_of(x) | kQuiet);
        if (s != nullptr)
            *s = v;
        if (c != nullptr)
            *c = v;
        return;
    }
    // Below 2^-27 sin x rounds to x and cos x to 1.
    if (ax < 0x3e40000000000000) {
        if (s != nullptr)
            *s = x;
        if (c != nullptr)
            *c = 1.0;
        return;
    }
    trig::Fast fs{}, fc{};
    if (fast && ax < 0x4120000000000000)
        sin_cos_parts(x, fs, fc);
    bool negative;
    if (s != nullptr && fs.settled) {
        *s = fs.hi + fs.lo;
    } else if (s != nullptr) {
        double v = sin_cos_exact_part(from_bits(ax), false, negative);
        *s = with_sign(v, negative != (x < 0));
    }
    if (c != nullptr && fc.settled) {
        *c = fc.hi + fc.lo;
    } else if (c != nullptr) {
        double v = sin_cos_exact_part(from_bits(ax), true, negative);
        *c = with_sign(v, negative);
    }
}

double sin_or_cos_any(double x, bool cosine, bool fast)
{
    double v;
    sin_cos_any(x, fast, cosine ? nullptr : &v, cosine ? &v : nullptr);
    return v;
}

// b in [2^-500, 2^500] and a/b >= 2^-61, both as bits: the common sizes,
// which need neither scaling nor a special case.
inline bool plain_sizes(u64 ua, u64 ub)
{
    return ub - 0x20b0000000000000 < 0x5f30000000000000 - 0x20b0000000000000 &&
           ua >= ub - (u64{61} << 52);
}

// atan2's quarter, for atan_fast.
inline int place_of(bool swap, bool nx)
{
    return 2 * nx + swap;
}

TT_NOINLINE double atan2_any(double y, double x, bool fast)
{
    double out, a, b;
    bool swap, nx, ny;
    if (atan2_front(y, x, out, a, b, swap, nx, ny))
        return out;
    double hi, lo;
    atan_fast(a, b, place_of(swap, nx), hi, lo);
    if (fast && settle(hi, lo, hi * kAtanError, out))
        return with_sign(out, ny);
    double gh, gl;
    atan_fast(a, b, 0, gh, gl);
    return atan2_exact_part(a, b, gh, gl, swap, nx, ny);
}

} // namespace

namespace trig {

double sin(double x)
{
    D2 r;
    if (near_range(bits_of(x) & ~kSign) && (sin_cos_common(x, r) & 1) != 0)
        return lane0(r);
    return sin_or_cos_any(x, false, true);
}

double cos(double x)
{
    D2 r;
    if (near_range(bits_of(x) & ~kSign) && (sin_cos_common(x, r) & 2) != 0)
        return lane1(r);
    return sin_or_cos_any(x, true, true);
}

double atan2(double y, double x)
{
    u64 ux = bits_of(x), uy = bits_of(y);
    u64 ax = ux & ~kSign, ay = uy & ~kSign;
    // A text along the x axis: more common than all the others.
    if (ay == 0 && ax <= kInf)
        return with_sign((ux >> 63) != 0 ? kPiHi : 0.0, (uy >> 63) != 0);
    bool swap = ay > ax;
    u64 ua = swap ? ax : ay, ub = swap ? ay : ax;
    if (plain_sizes(ua, ub)) {
        double hi, lo, out;
        atan_fast(from_bits(ua), from_bits(ub), place_of(swap, (ux >> 63) != 0), hi, lo);
        if (settle(hi, lo, hi * kAtanError, out))
            return with_sign(out, (uy >> 63) != 0);
    }
    return atan2_any(y, x, true);
}

void sin_cos(double x, double& s, double& c)
{
    D2 r;
    if (near_range(bits_of(x) & ~kSign) && sin_cos_common(x, r) == 3) {
        s = lane0(r);
        c = lane1(r);
        return;
    }
    sin_cos_any(x, true, &s, &c);
}

double sin_exact(double x)
{
    return sin_or_cos_any(x, false, false);
}

double cos_exact(double x)
{
    return sin_or_cos_any(x, true, false);
}

double atan2_exact(double y, double x)
{
    return atan2_any(y, x, false);
}

bool sin_cos_fast(double x, Fast& s, Fast& c)
{
    u64 ax = bits_of(x) & ~kSign;
    if (ax < 0x3e40000000000000 || ax >= 0x4120000000000000)
        return false;
    sin_cos_parts(x, s, c);
    return true;
}

bool atan2_fast(double y, double x, Fast& f)
{
    u64 ux = bits_of(x), uy = bits_of(y);
    u64 ax = ux & ~kSign, ay = uy & ~kSign;
    double out, a, b;
    bool swap = ay > ax, nx = (ux >> 63) != 0, ny = (uy >> 63) != 0;
    u64 ua = swap ? ax : ay, ub = swap ? ay : ax;
    if (plain_sizes(ua, ub)) {
        a = from_bits(ua);
        b = from_bits(ub);
    } else if (atan2_front(y, x, out, a, b, swap, nx, ny)) {
        return false;
    }
    atan_fast(a, b, place_of(swap, nx), f.hi, f.lo);
    f.err = (f.hi < 0 ? -f.hi : f.hi) * kAtanError;
    f.settled = settle(f.hi, f.lo, f.err, out);
    f.hi = with_sign(f.hi, ny);
    f.lo = with_sign(f.lo, ny);
    return true;
}

} // namespace trig
