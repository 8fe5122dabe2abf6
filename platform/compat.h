// What the compilers and CPUs differ in, each said once: bit counts, the
// 128-bit unsigned integer, little-endian words, inline and branch hints,
// and whether SSE2 code may run. Every item has a GCC/Clang branch and a
// portable one; TEXTTURN_PORTABLE selects the portable ones everywhere, so
// that a build on any machine runs and tests them.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if (defined(__GNUC__) || defined(__clang__)) && !defined(TEXTTURN_PORTABLE)
#define TT_GNU 1
#else
#define TT_GNU 0
#endif

#if defined(__SSE2__) && !defined(TEXTTURN_PORTABLE)
#define TT_SSE2 1
#else
#define TT_SSE2 0
#endif

// ---- Hints -------------------------------------------------------------------
#if TT_GNU
#define TT_INLINE __attribute__((always_inline)) inline
#define TT_NOINLINE __attribute__((noinline))
#define TT_UNLIKELY(x) __builtin_expect(!!(x), 0)
#define TT_UNROLL4 _Pragma("GCC unroll 4")
#else
#define TT_INLINE inline
#define TT_NOINLINE
#define TT_UNLIKELY(x) (x)
#define TT_UNROLL4
#endif

namespace compat {

// ---- Bit counts, for x != 0 ---------------------------------------------------
inline int ctz64(std::uint64_t x)
{
#if TT_GNU
    return __builtin_ctzll(x);
#else
    int n = 0;
    for (; (x & 1) == 0; x >>= 1)
        ++n;
    return n;
#endif
}

inline int clz64(std::uint64_t x)
{
#if TT_GNU
    return __builtin_clzll(x);
#else
    int n = 0;
    for (; (x >> 63) == 0; x <<= 1)
        ++n;
    return n;
#endif
}

// ---- Little-endian words, on any byte order --------------------------------------
inline std::uint64_t load_le64(const void* p)
{
#if TT_GNU
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    return w;
#else
    const auto* b = static_cast<const unsigned char*>(p);
    std::uint64_t w = 0;
    for (int i = 7; i >= 0; --i)
        w = w << 8 | b[i];
    return w;
#endif
}

inline std::uint32_t load_le32(const void* p)
{
#if TT_GNU
    std::uint32_t w;
    std::memcpy(&w, p, sizeof w);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap32(w);
#endif
    return w;
#else
    const auto* b = static_cast<const unsigned char*>(p);
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
           std::uint32_t{b[3]} << 24;
#endif
}

inline void store_le64(void* p, std::uint64_t w)
{
#if TT_GNU
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    std::memcpy(p, &w, sizeof w);
#else
    auto* b = static_cast<unsigned char*>(p);
    for (int i = 0; i < 8; ++i, w >>= 8)
        b[i] = static_cast<unsigned char>(w);
#endif
}

// ---- NaNs as x86-64 makes them ----------------------------------------------------
// An invalid operation (inf - inf, 0 * inf, the root of a negative number)
// gives x86-64 the NaN with its sign bit set, 64-bit ARM the one without;
// a NaN operand passes through on both. These operations give x86-64's NaN
// on every CPU, the first NaN operand winning, for the paths whose NaNs are
// printed.
inline constexpr std::uint64_t kX86InvalidNan = 0xfff8000000000000;

inline double x86_invalid(double r, double a, double b)
{
    if (a != a)
        return a + 0.0;
    if (b != b)
        return b + 0.0;
    if (r != r)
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

// ---- The 128-bit unsigned integer ----------------------------------------------
#if TT_GNU
__extension__ typedef unsigned __int128 u128;
#else
// Two 64-bit halves with what the number conversions use of them: sums,
// differences, products, shifts, comparisons, quotients and remainders.
class u128 {
  public:
    constexpr u128() = default;
    constexpr u128(std::uint64_t v) : lo_(v) {}
    constexpr u128(int v) : lo_(static_cast<std::uint64_t>(v)), hi_(v < 0 ? ~0ull : 0) {}
    constexpr explicit operator std::uint64_t() const { return lo_; }
    constexpr explicit operator int() const { return static_cast<int>(lo_); }

    friend constexpr u128 operator+(u128 a, u128 b)
    {
        u128 r;
        r.lo_ = a.lo_ + b.lo_;
        r.hi_ = a.hi_ + b.hi_ + (r.lo_ < a.lo_);
        return r;
    }
    friend constexpr u128 operator-(u128 a, u128 b)
    {
        u128 r;
        r.lo_ = a.lo_ - b.lo_;
        r.hi_ = a.hi_ - b.hi_ - (a.lo_ < b.lo_);
        return r;
    }
    friend constexpr u128 operator~(u128 a)
    {
        u128 r;
        r.lo_ = ~a.lo_;
        r.hi_ = ~a.hi_;
        return r;
    }
    friend constexpr u128 operator<<(u128 a, int k)
    {
        if (k == 0)
            return a;
        u128 r;
        if (k >= 64) {
            r.hi_ = a.lo_ << (k - 64);
        } else {
            r.hi_ = a.hi_ << k | a.lo_ >> (64 - k);
            r.lo_ = a.lo_ << k;
        }
        return r;
    }
    friend constexpr u128 operator>>(u128 a, int k)
    {
        if (k == 0)
            return a;
        u128 r;
        if (k >= 64) {
            r.lo_ = a.hi_ >> (k - 64);
        } else {
            r.lo_ = a.lo_ >> k | a.hi_ << (64 - k);
            r.hi_ = a.hi_ >> k;
        }
        return r;
    }
    friend constexpr u128 operator&(u128 a, u128 b)
    {
        u128 r;
        r.lo_ = a.lo_ & b.lo_;
        r.hi_ = a.hi_ & b.hi_;
        return r;
    }
    friend constexpr u128 operator|(u128 a, u128 b)
    {
        u128 r;
        r.lo_ = a.lo_ | b.lo_;
        r.hi_ = a.hi_ | b.hi_;
        return r;
    }
    friend constexpr u128 operator*(u128 a, u128 b)
    {
        u128 r = product(a.lo_, b.lo_);
        r.hi_ += a.hi_ * b.lo_ + a.lo_ * b.hi_;
        return r;
    }
    friend constexpr bool operator==(u128 a, u128 b) { return a.lo_ == b.lo_ && a.hi_ == b.hi_; }
    friend constexpr bool operator!=(u128 a, u128 b) { return !(a == b); }
    friend constexpr bool operator<(u128 a, u128 b)
    {
        return a.hi_ != b.hi_ ? a.hi_ < b.hi_ : a.lo_ < b.lo_;
    }
    friend constexpr bool operator>(u128 a, u128 b) { return b < a; }
    friend constexpr bool operator<=(u128 a, u128 b) { return !(b < a); }
    friend constexpr bool operator>=(u128 a, u128 b) { return !(a < b); }
    // Bit by bit: the portable paths are for proving, not for speed.
    friend constexpr u128 operator/(u128 a, u128 b)
    {
        u128 q, r;
        divide(a, b, q, r);
        return q;
    }
    friend constexpr u128 operator%(u128 a, u128 b)
    {
        u128 q, r;
        divide(a, b, q, r);
        return r;
    }
    constexpr u128& operator+=(u128 b) { return *this = *this + b; }
    constexpr u128& operator++() { return *this = *this + u128{1}; }
    constexpr u128& operator/=(u128 b) { return *this = *this / b; }

  private:
    // The full product of two 64-bit words, from 32-bit halves.
    static constexpr u128 product(std::uint64_t a, std::uint64_t b)
    {
        std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32, b0 = b & 0xFFFFFFFF, b1 = b >> 32;
        std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        std::uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
        u128 r;
        r.lo_ = (mid << 32) | (p00 & 0xFFFFFFFF);
        r.hi_ = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
        return r;
    }
    static constexpr void divide(u128 a, u128 b, u128& q, u128& r)
    {
        q = u128{};
        r = u128{};
        for (int i = 127; i >= 0; --i) {
            r = r << 1 | ((a >> i) & u128{1});
            if (r >= b) {
                r = r - b;
                q = q | (u128{1} << i);
            }
        }
    }

    std::uint64_t lo_ = 0;
    std::uint64_t hi_ = 0;
};
#endif

} // namespace compat
