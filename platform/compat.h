// What the language cannot say portably, said once for GCC and Clang, the
// program's compilers: inline hints, printf format checks, the 128-bit
// unsigned integer, and x86-64's NaNs on every CPU.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#define TT_INLINE __attribute__((always_inline)) inline
#define TT_NOINLINE __attribute__((noinline))
// A function that takes a printf format and its arguments, checked by the
// compiler; on MinGW-w64 against the GNU conversions, not the Microsoft ones.
#if defined(__MINGW32__) && !defined(__clang__)
#define TT_PRINTF(f, a) __attribute__((format(gnu_printf, f, a)))
#else
#define TT_PRINTF(f, a) __attribute__((format(printf, f, a)))
#endif

namespace compat {

__extension__ typedef unsigned __int128 u128;

// ---- NaNs as x86-64 makes them ----------------------------------------------------
// An invalid operation (inf - inf, 0 * inf, the root of a negative number)
// gives x86-64 the NaN with its sign bit set, 64-bit ARM the one without;
// a NaN operand passes through on both. These operations give x86-64's NaN
// on every CPU, the first NaN operand winning, for the paths whose NaNs are
// printed.
inline constexpr std::uint64_t kX86InvalidNan = 0xfff8000000000000;

inline double x86_invalid(double r, double a, double b)
{
    // A NaN operand makes a NaN result, so a number has no NaN to choose.
    if (r == r)
        return r;
    if (a != a)
        return a + 0.0;
    if (b != b)
        return b + 0.0;
    std::memcpy(&r, &kX86InvalidNan, sizeof r);
    return r;
}
inline double x86_add(double a, double b)
{
    return x86_invalid(a + b, a, b);
}
inline double x86_sub(double a, double b)
{
    return x86_invalid(a - b, a, b);
}
inline double x86_mul(double a, double b)
{
    return x86_invalid(a * b, a, b);
}
inline double x86_sqrt(double a)
{
    return x86_invalid(std::sqrt(a), a, 0.0);
}

} // namespace compat
