// Writing numbers: "%.Nf" of any double with 1 to 12 decimals, rounded half
// to even as glibc's printf rounds, digit for digit. A double is m * 2^e, so
// its scaled value m * 10^N * 2^e is a shift of a 128-bit product away, and
// below 2^64 for the numbers of a drawing and every smaller one. Every
// larger double goes to libstdc++'s std::to_chars, which is exact and linked
// into every build, so the same everywhere.
#include "numbers.h"

#include "platform/compat.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

using compat::u128;
using u64 = std::uint64_t;

constexpr u64 kPow10[] = {1,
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
constexpr DigitPairs kPairs;

// The eight digits of v < 10^8, leading zeros included, from o on.
TT_INLINE void put_eight(char* o, std::uint32_t v)
{
    const std::uint32_t a = v / 10000, b = v % 10000;
    std::memcpy(o, kPairs.d + 2 * (a / 100), 2);
    std::memcpy(o + 2, kPairs.d + 2 * (a % 100), 2);
    std::memcpy(o + 4, kPairs.d + 2 * (b / 100), 2);
    std::memcpy(o + 6, kPairs.d + 2 * (b % 100), 2);
}

// The n lowest decimal digits of v, leading zeros included, ending at `end`:
// eight at a time, then two at a time.
TT_INLINE void put_digits(char* end, u64 v, int n)
{
    for (; n >= 8; n -= 8) {
        end -= 8;
        put_eight(end, static_cast<std::uint32_t>(v % kPow10[8]));
        v /= kPow10[8];
    }
    auto w = static_cast<std::uint32_t>(v);
    for (; n >= 2; n -= 2) {
        end -= 2;
        std::memcpy(end, kPairs.d + 2 * (w % 100), 2);
        w /= 100;
    }
    if (n == 1)
        end[-1] = static_cast<char>('0' + w % 10);
}

TT_INLINE char* put_whole(char* o, u64 v)
{
    // Its count of digits, 1 for 0: one for each log10(2) = 1233/4096 of its
    // bits, and one more where it reaches the next power of ten.
    int n = (static_cast<int>(std::bit_width(v | 1)) * 1233) >> 12;
    n += (v | 1) >= kPow10[n];
    put_digits(o + n, v, n);
    return o + n;
}

// q below 10^16 with 8 to 12 decimals, as drawing numbers come: the digits
// above the last eight make one word, the last eight another; the whole
// part, the first decimals and the last eight go out in stores of eight
// bytes, each overwriting the spare end of the one before. o needs room for
// 26.
TT_INLINE char* put_short(char* o, u64 q, int decimals)
{
    char top[8];
    put_eight(top, static_cast<std::uint32_t>(q / kPow10[8]));
    const u64 a = compat::load_le64(top);
    // The first places of the top word are the whole part's, the rest
    // decimals. Its leading zeros are the low bytes that are '0', counted up
    // to its last place, which stays.
    const int places = 16 - decimals;
    const int zeros = std::countr_zero((a - 0x3030303030303030) | u64{1} << (8 * places - 8)) / 8;
    compat::store_le64(o, a >> (8 * zeros));
    o += places - zeros;
    // The decimals of the top word go after the point, which takes the
    // place of the last whole digit shifted down with them.
    compat::store_le64(o, a >> (8 * places - 8));
    *o = '.';
    o += 1 + (8 - places);
    put_eight(o, static_cast<std::uint32_t>(q % kPow10[8]));
    return o + 8;
}

// The scaled value q = m * 10^decimals * 2^e rounded half to even, where it
// is below 2^64 and e from -63 to -1, as for the numbers of a drawing; false
// elsewhere.
TT_INLINE bool scaled64(u64 m, int e, int decimals, u64& q)
{
    const int k = -e;
    if (k < 1 || k > 63)
        return false;
    const u128 n = static_cast<u128>(m) * kPow10[decimals];
    const auto lo = static_cast<u64>(n);
    const auto hi = static_cast<u64>(n >> 64);
    if (hi >> k != 0)
        return false;
    q = lo >> k | hi << (64 - k);
    const u64 rest = lo << (64 - k);
    const u64 half = u64{1} << 63;
    q += rest > half || (rest == half && (q & 1) != 0);
    return true;
}

// The scaled value q as "%.Nf" writes it, after the sign (out to o).
TT_INLINE std::size_t put_scaled(char* out, char* o, u64 q, int decimals)
{
    if (decimals >= 8 && q < kPow10[16])
        return static_cast<std::size_t>(put_short(o, q, decimals) - out);
    const u64 scale = kPow10[decimals];
    o = put_whole(o, q / scale);
    *o++ = '.';
    put_digits(o + decimals, q % scale, decimals);
    return static_cast<std::size_t>(o + decimals - out);
}

// The other doubles, out of line, for they are few: below 2^-11, zeros and
// subnormals among them, in 128 bits; those whose scaled value passes 2^64,
// NaNs and infinities by std::to_chars, whose "%.Nf" is exact.
TT_NOINLINE std::size_t any_fixed(char* out, double v, int decimals)
{
    u64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int be = static_cast<int>((bits >> 52) & 0x7ff);
    const int k = 1075 - be;
    if (k < 64) {
        auto r = std::to_chars(out, out + kFixedMax, v, std::chars_format::fixed, decimals);
        return static_cast<std::size_t>(r.ptr - out);
    }
    // Below 2^53 * 10^12 * 2^-64 < 2^29; from 2^-75 down it rounds to 0.
    const u64 m = (bits & ((u64{1} << 52) - 1)) | (be == 0 ? 0 : u64{1} << 52);
    const u128 n = static_cast<u128>(m) * kPow10[decimals];
    u64 q = 0;
    if (k < 128) {
        const u128 t = n >> k;
        const u128 rest = n - (t << k);
        const u128 half = u128{1} << (k - 1);
        q = static_cast<u64>(t) + (rest > half || (rest == half && (t & 1) != 0));
    }
    *out = '-';
    return put_scaled(out, out + (bits >> 63), q, decimals);
}

// The divisions by 10^decimals are by a constant in each of the twelve.
template <int decimals> std::size_t fixed(char* out, double v)
{
    u64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    const u64 m = (bits & ((u64{1} << 52) - 1)) | u64{1} << 52;
    const int e = static_cast<int>((bits >> 52) & 0x7ff) - 1075;
    u64 q;
    if (!scaled64(m, e, decimals, q))
        return any_fixed(out, v, decimals);
    *out = '-';
    return put_scaled(out, out + (bits >> 63), q, decimals);
}

template <int... d> constexpr auto fixed_table(std::integer_sequence<int, d...>)
{
    return std::array<std::size_t (*)(char*, double), sizeof...(d)>{fixed<d + 1>...};
}
constexpr auto kFixed = fixed_table(std::make_integer_sequence<int, 12>{});

} // namespace

std::size_t format_fixed(char* out, double v, int decimals)
{
    return kFixed[static_cast<std::size_t>(decimals - 1)](out, v);
}

std::size_t format_unsigned(char* out, unsigned v)
{
    return static_cast<std::size_t>(put_whole(out, v) - out);
}

std::size_t format_int(char* out, int v)
{
    if (v >= 0)
        return format_unsigned(out, static_cast<unsigned>(v));
    *out = '-';
    return 1 + format_unsigned(out + 1, 0u - static_cast<unsigned>(v));
}

std::size_t format_hex(char* out, unsigned v, int width)
{
    int n = 1;
    while (n < 8 && v >> (4 * n) != 0)
        ++n;
    if (width > n)
        n = width < kHexWidthMax ? width : kHexWidthMax;
    for (int i = n - 1; i >= 0; --i, v >>= 4)
        out[i] = "0123456789abcdef"[v & 15];
    return static_cast<std::size_t>(n);
}
