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
#include "probe.h"

#include <cstdint>
#include <cstring>

using namespace trig_detail;

namespace {

#include "tables.inc"

// ---- The fast paths --------------------------------------------------------

// sin(a + t) for a = j pi/1024, and sin(b - t) for b = pi/2 - a, which is
// cos(a + t), as hi + lo, from x = n pi/1024 + th + tl, |th| <= pi/2048 + a
// little, |tl| <= 2^-52 |th| + 2^-82. The table's row holds, for the sine
// (k = 0) and the cosine (k = 1) in turn, the parts of sin a and sin b for
// the first term and of cos a and -cos b for the second of
//   sin(a + t) = sin a + cos a th + sin a (cos t - 1) + cos a (sin t - th),
// so that both work on the same t. In an odd quarter they trade places: row
// 512 - j with -t. sign holds the quarter's signs of sin x and cos x, to be
// applied to the results.
// th = t1 + t2 with t1 of 26 bits, so that sin a + cos a t1 (hi26 of cos a
// times t1) is summed exactly: the product is smaller than sin a unless
// sin a = 0. sin a ch follows with the one rounding of the product, ch being
// the exact -t1^2/2 of cos t - 1 = ch + cl; lo gathers the rest, below
// 2^-21 |hi|.
// The series' coefficients: cos t - 1 + t^2/2 from t^4/24 - t^6/720, sin t -
// t from kSin3 t^3 + kSin5 t^5.
constexpr double kCos4 = 0x1.5555555555555p-5;
constexpr double kCos6 = -0x1.6c16c16c16c17p-10;
constexpr double kQuarterSign[4][2] = {{1.0, 1.0}, {1.0, -1.0}, {-1.0, -1.0}, {-1.0, 1.0}};

struct SinCos {
    double hi[2], lo[2], sign[2]; // [0] the sine, [1] the cosine
};

TT_INLINE SinCos sin_cos_parts(int n, double th, double tl)
{
    const unsigned m = static_cast<unsigned>(n) & 1023;
    const double* row = kSinCosRows[m <= 512 ? m : 1024 - m];
    const double turn = m >> 9 ? -1.0 : 1.0;
    const double t = th * turn;
    const double tls = tl * turn;
    double t1, t2;
    split(t, t1, t2);
    const double p = t * t;
    const double ch = -0.5 * (t1 * t1);
    // (t + tl)^2 = t1^2 + t2 (t + t1) + 2 t tl + tl^2
    const double cl = p * p * (kCos4 + p * kCos6) + -0.5 * (t2 * (t + t1)) - t * tls;
    // sin t - th, odd in t
    const double ps = tls + t * (p * (kSin3 + p * kSin5));
    SinCos r;
    for (int k = 0; k < 2; ++k) {
        const double s0 = row[k], s1 = row[2 + k], c2 = row[4 + k], c3 = row[6 + k];
        double h, e0, e1;
        fast_two_sum(s0, c2 * t1, h, e0);
        fast_two_sum(h, s0 * ch, r.hi[k], e1);
        r.lo[k] = ((e0 + e1) + (s1 + s0 * cl) + (c2 * t2 + c3 * t)) + (c2 + c3) * ps;
        r.sign[k] = kQuarterSign[(static_cast<unsigned>(n) >> 9) & 3][k];
    }
    return r;
}

// x = n pi/1024 + th + tl for 2^-27 <= |x| < 12: |n| < 2^12, so n kP1 and
// n kP2 are exact, and so is x - n kP1, both being multiples of 2^-62 and
// below 2^-9 apart.
inline void reduce(double x, int& n, double& th, double& tl)
{
    double nd = (x * k1024OverPi + 0x1.8p52) - 0x1.8p52;
    n = static_cast<int>(nd);
    two_sum(x - nd * kP1, -(nd * kP2), th, tl);
    tl -= nd * kP3;
}

// The error of the results relative to the result R, in units of u tau^2 =
// 2^-71.7 (u = 2^-53; tau = pi/2048, and 2^-40 of it, bounds |t|):
// - the rounding of sin a ch, and the lo of sin a left out of it: 1 each,
//   as sin a t^2/2 is at most tau^2 R (R >= sin a / 2 at j = 1, t = -tau);
// - ps and its product, some 7.75u of cos a |t|^3/6 <= tau^2 R/6: 1.3;
// - the series of sin t, short by t^7 (tables.inc): 0.46;
// - tl (cos th - 1), left out: 0.5;
// - lo's last sum and settle's rounding of lo +- err, |lo| < 2^-21.2 R:
//   0.18 each;
// - the rest of lo, the series' tails, the tables and the reduction (2^-131
//   absolutely, and below 12 a double stays 2^-53.8 away from the nonzero
//   multiples of pi/2): below 0.2.
// In all 4.81 (2^-69.44); the bound taken is 5.68 of it.
constexpr double kSinError = 0x1.cp-70;

// The domain's bits of |x|: 2^-27 (below, sin x is x and cos x 1) to 12 (above 3 pi).
constexpr u64 kDomainFrom = 0x3e40000000000000, kDomainTo = 0x4028000000000000;
inline bool in_domain(u64 ax)
{
    return ax - kDomainFrom < kDomainTo - kDomainFrom;
}

// The fast path's sin x and cos x, as trig::Fast, for x in the domain.
void fast_parts(double x, trig::Fast& s, trig::Fast& c)
{
    int n;
    double th, tl;
    reduce(x, n, th, tl);
    const SinCos r = sin_cos_parts(n, th, tl);
    trig::Fast* f[2] = {&s, &c};
    for (int k = 0; k < 2; ++k) {
        double out;
        f[k]->err = (r.hi[k] < 0 ? -r.hi[k] : r.hi[k]) * kSinError;
        f[k]->settled = settle(r.hi[k], r.lo[k], f[k]->err, out);
        f[k]->hi = r.hi[k] * r.sign[k];
        f[k]->lo = r.lo[k] * r.sign[k];
    }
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
// `place` = 2 nx + swap (kAtanPlaced: 0, 1, 2, 3 for atan(a/b), pi/2 - it,
// pi - it, pi/2 + it), as hi + lo, |lo| < 2^-19.4 |hi|. With c = i/256 near a/b,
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
    double bh, bl, ah, al;
    split45(b, bh, bl);
    split45(a, ah, al);
    // a - c b = n1 - c bl exactly, a - c bh being exact by Sterbenz (or
    // c = 0); b + c a = dh + dl to 2^-100.
    double n1 = a - bh * c;
    double dh, dl;
    fast_two_sum(b, ah * c, dh, dl);
    dl += al * c;
    // t = th + dt: th1 + th2 = th and dh1 + dh2 = dh split in halves, so the
    // products are exact, and th1 dh1 is within 2^-25 of n1 so that their
    // difference is exact. The rest r/dh then has about 51 good bits, and
    // |dt| <= 2^-52 |t| + 2^-45 c.
    double th = n1 / dh;
    double th1, th2, dh1, dh2;
    split(th, th1, th2);
    split(dh, dh1, dh2);
    double r = ((n1 - th1 * dh1) - th1 * dh2) - (bl * c + th1 * dl);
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

// sin x and cos x, each by the fast path where `fast` allows it and it
// settles, else by the exact path.
TT_NOINLINE void sin_cos_any(double x, bool fast, double& s, double& c)
{
    u64 ax = bits_of(x) & ~kSign;
    // A NaN passes through, quiet; an infinity and an x beyond the domain
    // give the NaN of an invalid operation.
    if (ax >= kDomainTo) {
        s = c = ax > kInf ? from_bits(bits_of(x) | kQuiet) : from_bits(kDefaultNan);
        return;
    }
    if (ax < kDomainFrom) {
        s = x;
        c = 1.0;
        return;
    }
    trig::Fast fs{}, fc{};
    if (fast)
        fast_parts(x, fs, fc);
    bool negative;
    s = fs.hi + fs.lo;
    if (!fs.settled) {
        const double v = sin_cos_exact_part(from_bits(ax), false, negative);
        s = with_sign(v, negative != (x < 0));
    }
    c = fc.hi + fc.lo;
    if (!fc.settled) {
        const double v = sin_cos_exact_part(from_bits(ax), true, negative);
        c = with_sign(v, negative);
    }
}

// b in [2^-500, 2^500] and a/b >= 2^-61, both as bits: the common sizes,
// which need neither scaling nor a special case.
inline bool plain_sizes(u64 ua, u64 ub)
{
    return ub - 0x20b0000000000000 < 0x5f30000000000000 - 0x20b0000000000000 &&
           ua >= ub - (u64{61} << 52);
}

TT_NOINLINE double atan2_any(double y, double x, bool fast)
{
    double out, a, b;
    bool swap, nx, ny;
    if (atan2_front(y, x, out, a, b, swap, nx, ny))
        return out;
    double hi, lo;
    atan_fast(a, b, 2 * nx + swap, hi, lo);
    if (fast && settle(hi, lo, hi * kAtanError, out))
        return with_sign(out, ny);
    double gh, gl;
    atan_fast(a, b, 0, gh, gl);
    return atan2_exact_part(a, b, gh, gl, swap, nx, ny);
}

} // namespace

namespace trig {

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
        atan_fast(from_bits(ua), from_bits(ub), 2 * ((ux >> 63) != 0) + swap, hi, lo);
        if (settle(hi, lo, hi * kAtanError, out))
            return with_sign(out, (uy >> 63) != 0);
    }
    return atan2_any(y, x, true);
}

void sin_cos(double x, double& s, double& c)
{
    // The common case inline: both settle at once.
    if (in_domain(bits_of(x) & ~kSign)) {
        int n;
        double th, tl;
        reduce(x, n, th, tl);
        const SinCos r = sin_cos_parts(n, th, tl);
        double so, co;
        if (settle(r.hi[0], r.lo[0], r.hi[0] * kSinError, so) &&
            settle(r.hi[1], r.lo[1], r.hi[1] * kSinError, co)) {
            s = so * r.sign[0];
            c = co * r.sign[1];
            return;
        }
    }
    sin_cos_any(x, true, s, c);
}

void sin_cos_exact(double x, double& s, double& c)
{
    sin_cos_any(x, false, s, c);
}

double atan2_exact(double y, double x)
{
    return atan2_any(y, x, false);
}

bool sin_cos_fast(double x, Fast& s, Fast& c)
{
    if (!in_domain(bits_of(x) & ~kSign))
        return false;
    fast_parts(x, s, c);
    return true;
}

// The scaling of atan2_front leaves the fast path's bits as they are.
bool atan2_fast(double y, double x, Fast& f)
{
    double out, a, b;
    bool swap, nx, ny;
    if (atan2_front(y, x, out, a, b, swap, nx, ny))
        return false;
    atan_fast(a, b, 2 * nx + swap, f.hi, f.lo);
    f.err = (f.hi < 0 ? -f.hi : f.hi) * kAtanError;
    f.settled = settle(f.hi, f.lo, f.err, out);
    f.hi = with_sign(f.hi, ny);
    f.lo = with_sign(f.lo, ny);
    return true;
}

} // namespace trig
