// The trigonometry's exact path: fixed point with 320 fraction bits, sin
// and cos to about 2^-310 and the arctangent to 2^-248 relative (see
// atan_exact). The hardest known cases of sin and cos need about 2^-120;
// for atan2, a function of two arguments, no worst case is known, and the
// 2^110 or so pairs in atan_exact's domain would by chance come within
// 2^-163 of a rounding boundary: 2^-248 leaves 85 bits to spare. The fast
// path (fast.cpp) comes here for the few arguments it cannot settle.
#include "exact.h"

#include "arith.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

using namespace trig_detail;

namespace {

#include "tables.inc"

// ---- Fixed point, 320 fraction bits ----------------------------------------
// Limbs least significant first; limb 5 is the integer part. Values are never
// negative: signs are kept apart.

constexpr int kLimbs = 6;
constexpr int kFrac = 320;

struct Fix {
    u64 w[kLimbs];
};

Fix fix_of(const u64 (&l)[kLimbs])
{
    return Fix{{l[0], l[1], l[2], l[3], l[4], l[5]}};
}

constexpr Fix kOne = {{0, 0, 0, 0, 0, 1}};

bool is_zero(const Fix& a)
{
    return std::all_of(std::begin(a.w), std::end(a.w), [](u64 w) { return w == 0; });
}

bool less(const Fix& a, const Fix& b)
{
    for (int i = kLimbs - 1; i >= 0; --i)
        if (a.w[i] != b.w[i])
            return a.w[i] < b.w[i];
    return false;
}

Fix add(const Fix& a, const Fix& b)
{
    Fix r;
    u64 carry = 0;
    for (int i = 0; i < kLimbs; ++i) {
        u128 t = static_cast<u128>(a.w[i]) + b.w[i] + carry;
        r.w[i] = static_cast<u64>(t);
        carry = static_cast<u64>(t >> 64);
    }
    return r;
}

// a - b for a >= b.
Fix sub(const Fix& a, const Fix& b)
{
    Fix r;
    u64 borrow = 0;
    for (int i = 0; i < kLimbs; ++i) {
        u64 d = a.w[i] - b.w[i];
        u64 b1 = a.w[i] < b.w[i];
        r.w[i] = d - borrow;
        borrow = b1 | (d < borrow);
    }
    return r;
}

// |a - b|, and whether a < b.
Fix diff(const Fix& a, const Fix& b, bool& negative)
{
    negative = less(a, b);
    return negative ? sub(b, a) : sub(a, b);
}

// The product, truncated to 320 fraction bits; the operands are below 2^63.
Fix mul(const Fix& a, const Fix& b)
{
    u64 r[2 * kLimbs] = {};
    for (int i = 0; i < kLimbs; ++i) {
        u64 carry = 0;
        for (int j = 0; j < kLimbs; ++j) {
            u128 t = static_cast<u128>(a.w[i]) * b.w[j] + r[i + j] + carry;
            r[i + j] = static_cast<u64>(t);
            carry = static_cast<u64>(t >> 64);
        }
        r[i + kLimbs] = carry;
    }
    Fix p;
    std::memcpy(p.w, r + kFrac / 64, sizeof p.w);
    return p;
}

// a / d for d < 2^32, in halves of limbs so that each step is one machine
// division.
Fix div_small(const Fix& a, u64 d)
{
    Fix q;
    u64 rem = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        u64 hi = (rem << 32) | (a.w[i] >> 32);
        rem = hi % d;
        u64 lo = (rem << 32) | (a.w[i] & 0xffffffff);
        rem = lo % d;
        q.w[i] = (hi / d) << 32 | lo / d;
    }
    return q;
}

// Sets the integer m * 2^shift (bits below 2^-320 dropped), m < 2^64.
Fix fix_shifted(u64 m, int shift)
{
    Fix f{};
    if (shift < 0) {
        if (shift > -64)
            f.w[0] = m >> -shift;
        return f;
    }
    int li = shift / 64;
    int off = shift % 64;
    if (li < kLimbs)
        f.w[li] = m << off;
    if (off != 0 && li + 1 < kLimbs)
        f.w[li + 1] = m >> (64 - off);
    return f;
}

// A finite double 0 <= d < 2^63; exact when d is at least 2^-268.
Fix fix_from(double d)
{
    u64 u = bits_of(d);
    int e = static_cast<int>(u >> 52);
    if (e == 0)
        return Fix{};
    u64 m = (u & 0x000fffffffffffff) | 0x0010000000000000;
    return fix_shifted(m, e - 1075 + kFrac);
}

// a + d or a - |d| for a double d; the result stays positive.
Fix add_double(const Fix& a, double d)
{
    return d < 0 ? sub(a, fix_from(-d)) : add(a, fix_from(d));
}

int top_bit(const Fix& a)
{
    for (int i = kLimbs - 1; i >= 0; --i)
        if (a.w[i] != 0)
            return i * 64 + 63 - std::countl_zero(a.w[i]);
    return -1;
}

bool bit_at(const Fix& a, int pos)
{
    return pos >= 0 && ((a.w[pos / 64] >> (pos % 64)) & 1) != 0;
}

// 64 bits of a from bit position pos up.
u64 bits_from(const u64* limbs, int count, int pos)
{
    int li = pos / 64;
    int off = pos % 64;
    u64 v = li < count ? limbs[li] >> off : 0;
    if (off != 0 && li + 1 < count)
        v |= limbs[li + 1] << (64 - off);
    return v;
}

// The double nearest to a (ties to even; the exact value is never one).
double to_double(const Fix& a)
{
    int top = top_bit(a);
    if (top < 0)
        return 0.0;
    int low = top - 52;
    u64 m;
    bool half = false, sticky = false;
    if (low <= 0) {
        m = a.w[0] << -low;
    } else {
        m = bits_from(a.w, kLimbs, low) & 0x001fffffffffffff;
        half = bit_at(a, low - 1);
        for (int p = 0; p < low - 1 && !sticky; ++p)
            sticky = bit_at(a, p);
    }
    if (half && (sticky || (m & 1) != 0))
        ++m;
    // m < 2^54 converts exactly; 2^(low - 320) is a normal double.
    return static_cast<double>(m) * from_bits(static_cast<u64>(1023 + low - kFrac) << 52);
}

// a as hi + lo, good to about 2^-106 relative.
void to_dd(const Fix& a, double& hi, double& lo)
{
    hi = to_double(a);
    lo = 0.0;
    if (hi < 0x1p-260)
        return;
    bool negative;
    Fix rest = diff(a, fix_from(hi), negative);
    lo = with_sign(to_double(rest), negative);
}

// sin r (odd) or cos r for 0 <= r < 1, by its series: the terms
// r^k / k! alternate in sign and fall fast.
Fix fix_series(const Fix& r, bool odd)
{
    Fix r2 = mul(r, r);
    Fix term = odd ? r : kOne;
    Fix plus = term, minus{};
    for (u64 k = odd ? 1 : 0, n = 1; !is_zero(term); k += 2, ++n) {
        term = div_small(mul(term, r2), (k + 1) * (k + 2));
        Fix& to = n % 2 == 1 ? minus : plus;
        to = add(to, term);
    }
    return sub(plus, minus);
}

// ax = q pi/2 + r for 2^-27 <= ax < 12: q from the nearest multiple (off
// by one at most, so |r| < 1, where the series converge), r exact to 2^-316
// with pi/2 to 320 bits; negative when ax < q pi/2.
void reduce_exact(double ax, Fix& r, int& q, bool& negative)
{
    q = static_cast<int>((ax * kTwoOverPi + 0x1.8p52) - 0x1.8p52);
    r = diff(fix_from(ax), mul(fix_of(kPi2Fix), fix_shifted(static_cast<u64>(q), kFrac)), negative);
    q &= 3;
}

// sin or cos of 2^-27 <= |x| < 12: its magnitude and whether it is negative.
double sin_cos_exact(double ax, bool cosine, bool& negative)
{
    Fix r;
    int q;
    bool fneg;
    reduce_exact(ax, r, q, fneg);
    // sin((q + f) pi/2) and cos((q + f) pi/2) from sin(f pi/2) and cos(f pi/2).
    if (cosine)
        q = (q + 1) & 3;
    negative = q % 2 == 0 ? fneg != (q == 2) : q == 3;
    return to_double(fix_series(r, q % 2 == 0));
}

// atan(a/b) for 2^-61 <= a/b <= 1, b in [1, 2), from the guess gh + gl, by
// Newton steps on f(t) = sin t - (a/b) cos t. As f/f' = tan(t - atan(a/b)),
// a step from a relative error e leaves e^3/3 plus the error of the
// correction, which is computed in double-double to 2^-100 of itself, so
// about 2^-100 e. Steps go on until one corrects by at most 2^-50, which
// leaves at most 2^-150; one more step then leaves 2^-250 (from the fast
// path's 2^-69 guess: 2^-169, then 2^-269). Below that stands the fixed
// point: s, c and a/b to about 2^-313 absolute, 2^-252 relative for the
// smallest t, 2^-61. In all, t is within 2^-248 of atan(a/b), relative.
Fix atan_exact(double a, double b, double gh, double gl)
{
    u64 ua = bits_of(a), ub = bits_of(b);
    u64 ma = (ua & 0x000fffffffffffff) | 0x0010000000000000;
    u64 mb = (ub & 0x000fffffffffffff) | 0x0010000000000000;
    int ea = static_cast<int>(ua >> 52) - 1075;
    int eb = static_cast<int>(ub >> 52) - 1075;
    // z = a/b by long division; mb has 53 bits.
    Fix num = fix_shifted(ma, ea - eb + kFrac), z;
    u64 rem = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        u128 cur = (static_cast<u128>(rem) << 64) | num.w[i];
        z.w[i] = static_cast<u64>(cur / mb);
        rem = static_cast<u64>(cur % mb);
    }
    Fix t = add_double(fix_from(gh), gl);
    bool settled = false;
    for (int step = 0; step < 5; ++step) {
        Fix s = fix_series(t, true);
        Fix c = fix_series(t, false);
        bool negative;
        Fix f = diff(s, mul(z, c), negative);
        Fix d = add(c, mul(z, s));
        double fh, fl, dh, dl;
        to_dd(f, fh, fl);
        to_dd(d, dh, dl);
        double qh = fh / dh;
        double m, me;
        two_prod(qh, dh, m, me);
        double ql = (((fh - m) - me) + fl - qh * dl) / dh;
        t = negative ? add_double(add_double(t, qh), ql) : add_double(add_double(t, -qh), -ql);
        if (settled)
            break;
        settled = qh <= gh * 0x1p-50;
    }
    return t;
}

} // namespace

double trig_detail::sin_cos_exact_part(double ax, bool cosine, bool& negative)
{
    return sin_cos_exact(ax, cosine, negative);
}

double trig_detail::atan2_exact_part(double a, double b, double gh, double gl, bool swap, bool nx,
                                     bool ny)
{
    Fix t = atan_exact(a, b, gh, gl);
    Fix r = t;
    if (!nx && swap)
        r = sub(fix_of(kPi2Fix), t);
    else if (nx && !swap)
        r = sub(fix_of(kPiFix), t);
    else if (nx && swap)
        r = add(fix_of(kPi2Fix), t);
    return with_sign(to_double(r), ny);
}
