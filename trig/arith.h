// Bits of doubles and double-double arithmetic, for both paths of the
// trigonometry. Only IEEE additions and multiplications in the written
// order: the same bits on every system.
#pragma once

#include "platform/compat.h"

#include <cstdint>
#include <cstring>

namespace trig_detail {

using u64 = std::uint64_t;
using compat::u128;

inline constexpr u64 kSign = 0x8000000000000000;
inline constexpr u64 kInf = 0x7ff0000000000000;
inline constexpr u64 kQuiet = 0x0008000000000000;
// What x86-64 gives for an invalid operation such as sin(inf).
inline constexpr u64 kDefaultNan = compat::kX86InvalidNan;

inline u64 bits_of(double d)
{
    u64 u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

inline double from_bits(u64 u)
{
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

inline double with_sign(double d, bool negative)
{
    return negative ? -d : d;
}

// ---- Double-double arithmetic ----------------------------------------------

inline void two_sum(double a, double b, double& s, double& e)
{
    s = a + b;
    double bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// As two_sum, for |a| >= |b| or a == 0.
inline void fast_two_sum(double a, double b, double& s, double& e)
{
    s = a + b;
    e = b - (s - a);
}

// a = h + l with h of 26 bits and l of 26 bits and a sign; |a| < 2^995.
inline void split(double a, double& h, double& l)
{
    double c = 134217729.0 * a; // 2^27 + 1
    h = c - (c - a);
    l = a - h;
}

// a = h + l with h of 45 bits and l of 8 and a sign, for |a| < 2^1000, so
// that the products of h and l with a number of 8 bits are exact.
inline void split45(double a, double& h, double& l)
{
    double c = 257.0 * a; // 2^8 + 1
    h = c - (c - a);
    l = a - h;
}

// a * b = p + e exactly.
inline void two_prod(double a, double b, double& p, double& e)
{
    p = a * b;
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// The double nearest to hi + lo, when every value within err of it rounds to
// that same double. lo +- err are rounded on the way, by up to
// 2^-53 (|lo| + err): the callers' bounds allow for that.
inline bool settle(double hi, double lo, double err, double& out)
{
    double below = hi + (lo - err);
    double above = hi + (lo + err);
    out = below;
    return below == above;
}

} // namespace trig_detail
