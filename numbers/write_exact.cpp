// Writing numbers, the exact path: "%.Nf" of any double with 1 to 12
// decimals, rounded half to even as printf rounds, digit for digit.
#include "numbers.h"

#include "digits.h"

#include <charconv>
#include <cstdint>
#include <cstring>

using namespace digits;

namespace {

// The n lowest decimal digits of v, leading zeros included, ending at `end`.
void put_digits(char* end, std::uint64_t v, int n)
{
    for (; n >= 2; n -= 2) {
        end -= 2;
        std::memcpy(end, kPairs.d + 2 * (v % 100), 2);
        v /= 100;
    }
    if (n == 1)
        end[-1] = static_cast<char>('0' + v % 10);
}

// The same for q below 10^16, counting the leading zeros.
char* put_nine_counted(char* o, std::uint64_t q)
{
    unsigned z = 0;
    while (z < 6 && q < kPow10[15 - z])
        ++z;
    return put_nine(o, q / kPow10[8], q % kPow10[8], z);
}

char* put_u64(char* o, std::uint64_t v)
{
    int n = 1;
    while (n < 20 && v >= kPow10[n])
        ++n;
    put_digits(o + n, v, n);
    return o + n;
}

char* put_u128(char* o, u128 v)
{
    char tmp[40];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    } while (v != 0);
    while (n > 0)
        *o++ = tmp[--n];
    return o;
}

// Exact decimal expansion of a double with `decimals` (1 to 12) places,
// rounded half to even as printf rounds. The double is m * 2^e, so the
// scaled value m * 10^decimals * 2^e is an integer shift away in 128 bits.
// Out of line, so that the short path of format_fixed needs no registers
// saved.
TT_NOINLINE std::size_t any_fixed(char* out, double v, int decimals)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    char* o = out;
    if (bits >> 63)
        *o++ = '-';
    int be = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t frac = bits & ((std::uint64_t{1} << 52) - 1);
    if (be == 0x7ff) {
        std::memcpy(o, frac != 0 ? "nan" : "inf", 3);
        return static_cast<std::size_t>(o + 3 - out);
    }
    std::uint64_t m = be == 0 ? frac : frac | std::uint64_t{1} << 52;
    int e = be == 0 ? -1074 : be - 1075;
    if (e > 34) {
        auto r = std::to_chars(out, out + kFixedMax, v, std::chars_format::fixed, decimals);
        return static_cast<std::size_t>(r.ptr - out);
    }
    u128 n = static_cast<u128>(m) * kPow10[decimals];
    u128 q;
    if (e >= 0) {
        q = n << e;
    } else if (-e >= 128) {
        q = 0;
    } else {
        int k = -e;
        q = n >> k;
        bool up;
        if (k < 64) {
            // The bits shifted out all lie in the low word.
            std::uint64_t rest = static_cast<std::uint64_t>(n) & ((std::uint64_t{1} << k) - 1);
            std::uint64_t half = std::uint64_t{1} << (k - 1);
            up = rest > half || (rest == half && (q & 1) != 0);
        } else {
            u128 rest = n - (q << k);
            u128 half = u128{1} << (k - 1);
            up = rest > half || (rest == half && (q & 1) != 0);
        }
        if (up)
            ++q;
    }
    if (decimals >= 8 && q < kPow10[16]) {
        char* end = put_short(o, static_cast<std::uint64_t>(q), decimals);
        return static_cast<std::size_t>(end - out);
    }
    std::uint64_t scale = kPow10[decimals];
    std::uint64_t part;
    if (q >> 64 == 0) {
        // Below 2^64, as drawing numbers are: one 64-bit division.
        auto q64 = static_cast<std::uint64_t>(q);
        o = put_u64(o, q64 / scale);
        part = q64 % scale;
    } else {
        u128 whole = q / scale;
        part = static_cast<std::uint64_t>(q - whole * scale);
        o = put_u128(o, whole);
    }
    *o++ = '.';
    put_digits(o + decimals, part, decimals);
    return static_cast<std::size_t>(o + decimals - out);
}

} // namespace

// The numbers with 8 decimals or more but those of fixed_nine. From 2^-11
// up, v = m / 2^k; the scaled value and what is shifted out of it each fit
// in 64 bits, and below 10^16 it is written in two words.
TT_NOINLINE std::size_t digits::long_fixed(char* out, double v, int decimals)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    int k = 1075 - static_cast<int>((bits >> 52) & 0x7ff);
    if (k >= 1 && k <= 63 && decimals >= 8) {
        std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
        u128 n = static_cast<u128>(m) * kPow10[decimals];
        auto lo = static_cast<std::uint64_t>(n);
        auto hi = static_cast<std::uint64_t>(n >> 64);
        if (hi >> k == 0) {
            std::uint64_t q = lo >> k | hi << (64 - k);
            std::uint64_t rest = lo << (64 - k);
            const std::uint64_t half = std::uint64_t{1} << 63;
            q += rest > half || (rest == half && (q & 1) != 0);
            if (q < kPow10[16]) {
                *out = '-';
                char* o = out + (bits >> 63);
                char* end = decimals == 9 ? put_nine_counted(o, q) : put_short(o, q, decimals);
                return static_cast<std::size_t>(end - out);
            }
        }
    }
    return any_fixed(out, v, decimals);
}

// The nine decimals that fixed_nine leaves, out of line so that its own
// path saves no registers for a call.
TT_NOINLINE char* digits::far_nine(char* out, double v)
{
    return out + long_fixed(out, v, 9);
}

std::size_t format_fixed(char* out, double v, int decimals)
{
    if (decimals == 9)
        return static_cast<std::size_t>(fixed_nine(out, v) - out);
    return long_fixed(out, v, decimals);
}
