// The numbers' private parts, shared by their reading and writing: the
// tables built at compile time and the digit helpers that more than one
// path takes.
#pragma once

#include "platform/compat.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if TT_SSE2
#include <emmintrin.h>
#endif

namespace digits {

using compat::u128;

inline constexpr std::uint64_t kPow10[] = {1,
                                           10,
                                           100,
                                           1000,
                                           10000,
                                           100000,
                                           1000000,
                                           10000000,
                                           100000000,
                                           1000000000,
                                           10000000000,
                                           100000000000,
                                           1000000000000,
                                           10000000000000,
                                           100000000000000,
                                           1000000000000000,
                                           10000000000000000,
                                           100000000000000000,
                                           1000000000000000000,
                                           10000000000000000000u};

// Whole numbers up to 2^53 and powers of ten up to 10^22 are exact doubles.
inline constexpr std::uint64_t kExactWhole = std::uint64_t{1} << 53;
inline constexpr int kExactPower = 22;
inline constexpr double kPow10Real[kExactPower + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

inline int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

inline char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline constexpr std::uint64_t kZeros = 0x3030303030303030;

// ---- The tables ----------------------------------------------------------------

// 10^k shifted up to a top bit of 1, with the reciprocal that divides by it
// in one multiplication: floor((2^128 - 1) / d) - 2^64 (Moller and
// Granlund's division by invariant integers).
struct Divisor {
    std::uint64_t d;
    std::uint64_t inverse;
    int shift;
};

struct Divisors {
    Divisor at[20];
    constexpr Divisors() : at()
    {
        for (int k = 0; k < 20; ++k) {
            std::uint64_t d = kPow10[k];
            int shift = 0;
            for (; (d >> 63) == 0; ++shift)
                d <<= 1;
            at[k].d = d;
            at[k].inverse = static_cast<std::uint64_t>(~u128{0} / d - (u128{1} << 64));
            at[k].shift = shift;
        }
    }
};
inline constexpr Divisors kDivisors;

#if TT_SSE2
// The tables of quick_plain, together, so that one register finds them all.
struct alignas(16) QuickTables {
    // Lanes 0 to k - 1 of sixteen set, for k from 0 to 16.
    unsigned char below[17][16];
    // A word of two digit values a and b (a the first) is a + 256 b; times
    // 0x0A01 its high byte is 10 a + b, and times 0x0A00 it is 10 a
    // whatever b is. For n digits, the words of the lanes from n on are
    // taken times 0 or 0x0A00: what lies there counts for nothing.
    std::uint16_t pairs[17][8];
    // 10^(16 - k) and its negative: sixteen lanes that hold k whole digits
    // and then decimals are the number times this, and the sign comes with
    // the division.
    double scale[17][2];
    // The bytes after which a number ends (kEndsDecimals): no digit, and
    // neither the e of an exponent nor the x of "0x"; after whole digits
    // (kEndsWhole) not the point either.
    unsigned char ends[256];
    constexpr QuickTables() : below(), pairs(), scale(), ends()
    {
        double ten = 1;
        for (int k = 16; k >= 0; --k, ten *= 10) {
            for (int i = 0; i < k; ++i)
                below[k][i] = 0xFF;
            for (int j = 0; j < 8; ++j)
                pairs[k][j] = 2 * j + 1 < k ? 0x0A01 : 2 * j < k ? 0x0A00 : 0;
            scale[k][0] = ten;
            scale[k][1] = -ten;
        }
        for (int c = 0; c < 256; ++c)
            if (!(c >= '0' && c <= '9') && (c | 0x20) != 'e' && (c | 0x20) != 'x')
                ends[c] = c == '.' ? kEndsDecimals : kEndsDecimals | kEndsWhole;
    }
    static constexpr unsigned char kEndsDecimals = 1;
    static constexpr unsigned char kEndsWhole = 2;
};
inline constexpr QuickTables kQuick;
#endif

// 5^-k modulo 2^64 (5^k is odd; Newton's steps double the bits that are
// right): a quotient by 10^k that is known to be exact is then a shift and
// one multiplication.
struct FiveInverses {
    std::uint64_t at[17];
    constexpr FiveInverses() : at()
    {
        std::uint64_t five = 1;
        for (int k = 0; k <= 16; ++k, five *= 5) {
            std::uint64_t inverse = five;
            for (int step = 0; step < 5; ++step)
                inverse *= 2 - five * inverse;
            at[k] = inverse;
        }
    }
};
inline constexpr FiveInverses kFiveInverses;

// "00" to "99": digits go out two at a time.
struct DigitPairs {
    char d[200];
    constexpr DigitPairs() : d()
    {
        for (int i = 0; i < 100; ++i) {
            d[2 * i] = static_cast<char>('0' + i / 10);
            d[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
inline constexpr DigitPairs kPairs;

// "0000" to "9999", so that the digits of a number go out four at a time.
struct DigitQuads {
    char d[40000];
    constexpr DigitQuads() : d()
    {
        for (int i = 0; i < 10000; ++i)
            for (int k = 3, v = i; k >= 0; --k, v /= 10)
                d[4 * i + k] = static_cast<char>('0' + v % 10);
    }
};
inline constexpr DigitQuads kQuads;

// For the doubles from 2^-12 to below 2^23, m * 2^(s - 64) with s up to 34,
// as "%.9f" writes them. m * tens[s], tens[s] = 10 * 2^s, is ten times the
// value: its high word the first eight of the sixteen digits, its low word
// the fraction that 10^8 times gives the other eight. The whole part has
// lead[s] leading zeros out of seven, one less when the eight reach next[s]:
// the range of s spans a factor of two, which passes at most one power of
// ten.
struct NineScales {
    std::uint64_t tens[35];
    std::uint64_t next[35];
    unsigned char lead[35];
    constexpr NineScales() : tens(), next(), lead()
    {
        for (int s = 0; s < 35; ++s) {
            tens[s] = std::uint64_t{10} << s;
            std::uint64_t least = s >= 12 ? std::uint64_t{1} << (s - 12) : 0;
            int digits = 1;
            while (digits < 7 && least >= kPow10[digits])
                ++digits;
            next[s] = kPow10[digits + 1];
            lead[s] = static_cast<unsigned char>(7 - digits);
        }
    }
};
inline constexpr NineScales kNineScales;

// ---- Writing digits --------------------------------------------------------------

// The four digits of v < 10^4 as ASCII in a little-endian word, the first
// digit lowest.
inline std::uint64_t four_ascii(std::uint32_t v)
{
    return compat::load_le32(kQuads.d + 4 * v);
}

// The eight decimal digits of v < 10^8 in the same way.
inline std::uint64_t eight_ascii(std::uint32_t v)
{
    return four_ascii(v / 10000) | four_ascii(v % 10000) << 32;
}

// q below 10^16 with 8 to 12 decimals, as drawing numbers come: the digits
// above the last eight make one word, the last eight another; the whole
// part, the first decimals and the last eight go out in stores of eight
// bytes, each overwriting the spare end of the one before. o needs room
// for 26. Inlined into format_fixed; a text's numbers, with nine decimals,
// go through fixed_nine and put_nine instead.
TT_INLINE char* put_short(char* o, std::uint64_t q, int decimals)
{
    auto top = static_cast<std::uint32_t>(q / kPow10[8]);
    auto low = static_cast<std::uint32_t>(q - top * kPow10[8]);
    std::uint64_t a = eight_ascii(top);
    // The first places of the top word are the whole part's, the rest
    // decimals. Its leading zeros are the low bytes that are '0', counted up
    // to its last place, which stays.
    int places = 16 - decimals;
    int zeros = compat::ctz64((a - kZeros) | std::uint64_t{1} << (8 * places - 8)) / 8;
    compat::store_le64(o, a >> (8 * zeros));
    o += places - zeros;
    // The decimals of the top word go after the point, which takes the
    // place of the last whole digit shifted down with them.
    compat::store_le64(o, a >> (8 * places - 8));
    *o = '.';
    o += 1 + (8 - places);
    compat::store_le64(o, eight_ascii(low));
    return o + 8;
}

#if TT_SSE2
// The digits of top and low, each below 10^8, in ASCII, the first in lane 0:
// fours, pairs and single digits, each step one split for all lanes.
TT_INLINE __m128i sixteen_ascii(std::uint64_t top, std::uint64_t low)
{
    __m128i eights = _mm_unpacklo_epi64(_mm_cvtsi64_si128(static_cast<long long>(top)),
                                        _mm_cvtsi64_si128(static_cast<long long>(low)));
    // x / 10^4 = x * ceil(2^45 / 10^4) >> 45 for x < 10^8. Each quotient
    // goes below its remainder as x * 2^32 + quotient * (1 - 10^4 * 2^32),
    // x * 2^32 a shuffle of the zero high halves.
    __m128i up = _mm_shuffle_epi32(eights, _MM_SHUFFLE(2, 1, 0, 1));
    __m128i q4 = _mm_srli_epi64(_mm_mul_epu32(eights, _mm_set1_epi64x(3518437209)), 45);
    __m128i fours =
        _mm_add_epi32(up, _mm_madd_epi16(_mm_shuffle_epi32(q4, _MM_SHUFFLE(2, 2, 0, 0)),
                                         _mm_set_epi16(0, -10000, 0, 1, 0, -10000, 0, 1)));
    // x / 100 = x * 5243 >> 19 for x < 10^4, from x in both halves of its
    // lane; the quotient into the low half, the remainder into the high.
    __m128i high = _mm_slli_epi32(fours, 16);
    __m128i hundreds =
        _mm_srli_epi16(_mm_mulhi_epu16(_mm_or_si128(fours, high), _mm_set1_epi16(5243)), 3);
    __m128i pairs = _mm_add_epi16(
        high, _mm_mullo_epi16(hundreds, _mm_set_epi16(-100, 1, -100, 1, -100, 1, -100, 1)));
    // x * 6554 >> 16 = x / 10 for x < 100, and the low 16 bits of x * 6555
    // are a fraction that ten times makes x % 10 (as for every factor up to
    // 6619). x - 10 * (x / 10) would be more: GCC turns a product by one
    // constant in every lane into shifts and adds. The factors differ so
    // that each is read from memory.
    __m128i tens = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));
    __m128i ones =
        _mm_mulhi_epu16(_mm_mullo_epi16(pairs, _mm_set1_epi16(6555)), _mm_set1_epi16(10));
    return _mm_add_epi8(_mm_or_si128(tens, _mm_slli_epi16(ones, 8)), _mm_set1_epi8('0'));
}
#endif

// top * 10^8 + low, below 10^16, as "%.9f" writes it divided by 10^9, with
// z of its seven whole places leading zeros (at most six): the whole part
// without them, the point and nine decimals. Two stores: the whole part in
// a word, then the point and the decimals over its spare end. o needs room
// for 23.
TT_INLINE char* put_nine(char* o, std::uint64_t top, std::uint64_t low, unsigned z)
{
#if TT_SSE2
    __m128i d = sixteen_ascii(top, low);
    auto whole = static_cast<std::uint64_t>(_mm_cvtsi128_si64(d)) >> (8 * z);
    std::memcpy(o, &whole, sizeof whole);
    // The units digit, moved into the first lane, gives way to the point:
    // '.' is below every digit.
    char* point = o + 7 - z;
    const __m128i dot =
        _mm_set_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, '.');
    _mm_storeu_si128(reinterpret_cast<__m128i*>(point), _mm_min_epu8(_mm_srli_si128(d, 6), dot));
    return point + 10;
#else
    (void)z;
    return put_short(o, top * kPow10[8] + low, 9);
#endif
}

// ---- What one file of the folder calls in another ----------------------------

// One number as "%lf" takes it: the exact path of reading (read_exact.cpp).
bool scan_any(const char*& p, const char* end, double& v);
// "%.Nf" with 8 decimals or more, where fixed_nine's fast path does not
// reach (write_exact.cpp).
std::size_t long_fixed(char* out, double v, int decimals);
char* far_nine(char* out, double v);

} // namespace digits
