// Numbers as the exchange format reads and writes them. The C library's
// scanf and printf differ between systems in rounding and in what they
// accept, so both directions are done here, the same everywhere: input as
// glibc's "%d", "%x" and "%lf" take it, output as an exact "%.Nf".
#include "exchange.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Wide enough for m * 10^12 * 2^34 and for 64-bit products, exactly.
__extension__ typedef unsigned __int128 u128;

constexpr std::uint64_t kPow10[] = {1,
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

bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when [p, end) begins with `word`, ignoring case.
bool starts_with(const char* p, const char* end, const char* word)
{
    for (; *word != 0; ++p, ++word)
        if (p == end || lower(*p) != *word)
            return false;
    return true;
}

// Whole numbers are converted as a 64-bit long and then kept in 32 bits, the
// way "%d" and "%x" store them on the host's compilers for this system.
bool scan_whole(const char*& p, const char* end, int base, int& v)
{
    const char* q = p;
    while (q != end && is_space(*q))
        ++q;
    bool neg = false;
    if (q != end && (*q == '+' || *q == '-'))
        neg = *q++ == '-';
    bool any = false;
    if (base == 16 && q != end && *q == '0' && end - q >= 2 && lower(q[1]) == 'x') {
        q += 2;
        any = true;
    }
    std::uint64_t acc = 0;
    bool over = false;
    for (; q != end; ++q) {
        int d = base == 16 ? hex_value(*q) : (is_digit(*q) ? *q - '0' : -1);
        if (d < 0)
            break;
        any = true;
        if (acc > (std::numeric_limits<std::uint64_t>::max() - d) / base)
            over = true;
        else
            acc = acc * base + d;
    }
    if (!any)
        return false;
    std::uint64_t bits;
    if (base == 16) {
        // strtoul: saturates, then a minus sign negates modulo 2^64.
        bits = over ? ~std::uint64_t{0} : (neg ? 0 - acc : acc);
    } else {
        // strtol: saturates at the ends of the signed range.
        const std::uint64_t top = std::uint64_t{1} << 63;
        if (neg)
            bits = over || acc >= top ? top : 0 - acc;
        else
            bits = over || acc >= top ? top - 1 : acc;
    }
    v = static_cast<int>(static_cast<std::uint32_t>(bits));
    p = q;
    return true;
}

// Whole numbers up to 2^53 and powers of ten up to 10^22 are exact doubles.
constexpr std::uint64_t kExactWhole = std::uint64_t{1} << 53;
constexpr int kExactPower = 22;
constexpr double kPow10Real[kExactPower + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Eight bytes as one little-endian word on any machine; compilers make a
// single load of it.
std::uint64_t byte(const char* p, int i)
{
    return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
}

// Inline, or GCC at -O2 calls it rather than making it one load.
inline std::uint64_t load8(const char* p)
{
    return byte(p, 0) | byte(p, 1) | byte(p, 2) | byte(p, 3) | byte(p, 4) | byte(p, 5) |
           byte(p, 6) | byte(p, 7);
}

constexpr std::uint64_t kZeros = 0x3030303030303030;

// Eight bytes less '0' each, lowest first: the index of the first that is
// not a digit's value, 0 to 9; 8 when all are. A byte below '0' borrows
// from the bytes after it, and a byte of 138 or more carries into them,
// which spoils only the bytes after a non-digit.
int digit_count(std::uint64_t t)
{
    std::uint64_t odd = (t | (t + 0x7676767676767676)) & 0x8080808080808080;
    return odd == 0 ? 8 : __builtin_ctzll(odd) / 8;
}

// The number that eight digit values (0 to 9, one a byte, the first
// lowest) spell: pairs, then fours, then all eight, each step one
// multiplication for all lanes.
std::uint32_t eight_value(std::uint64_t w)
{
    w = w * 10 + (w >> 8);
    const std::uint64_t lanes = 0x000000FF000000FF;
    w = ((w & lanes) * (100 + (std::uint64_t{1000000} << 32)) +
         ((w >> 16) & lanes) * (1 + (std::uint64_t{10000} << 32))) >>
        32;
    return static_cast<std::uint32_t>(w);
}

// The number that the first n (0 to 8) digit values of t spell: they move
// to the top lanes, and the lanes below become leading zeros.
std::uint32_t lead_value(std::uint64_t t, int n)
{
    return n == 0 ? 0 : eight_value(t << (8 * (8 - n)));
}

// Appends the digits at q to sum, one at a time; returns the end of them.
const char* add_digits(const char* q, const char* end, std::uint64_t& sum)
{
    for (; q != end; ++q) {
        unsigned d = static_cast<unsigned char>(*q) - unsigned{'0'};
        if (d > 9)
            break;
        sum = sum * 10 + d;
    }
    return q;
}

// As add_digits, for the long runs of decimals: eight at a time while there
// is room for two words, then one at a time. Past 19 digits the sum wraps.
const char* add_decimals(const char* q, const char* end, std::uint64_t& sum)
{
    if (end - q >= 16) {
        std::uint64_t a = load8(q) - kZeros;
        if (digit_count(a) == 8) {
            std::uint64_t b = load8(q + 8) - kZeros;
            int k = digit_count(b);
            sum = (sum * kPow10[8] + eight_value(a)) * kPow10[k] + lead_value(b, k);
            q += 8 + k;
        }
    }
    return add_digits(q, end, sum);
}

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
constexpr Divisors kDivisors;

// (hi * 2^64 + lo) / v.d and its remainder, for hi < v.d.
std::uint64_t divide(std::uint64_t hi, std::uint64_t lo, const Divisor& v, std::uint64_t& rem)
{
    u128 q = static_cast<u128>(v.inverse) * hi + (static_cast<u128>(hi) << 64 | lo);
    std::uint64_t q1 = static_cast<std::uint64_t>(q >> 64) + 1;
    std::uint64_t r = lo - q1 * v.d;
    if (r > static_cast<std::uint64_t>(q)) {
        --q1;
        r += v.d;
    }
    if (r >= v.d) {
        ++q1;
        r -= v.d;
    }
    rem = r;
    return q1;
}

// The double nearest to m / 10^k, ties to even, for m from 1 to 2^64 - 1
// and k up to 19: the quotient to 64 bits and the remainder round it
// exactly. The result lies between 10^-19 and 2^64, always a normal double.
double nearest_quotient(std::uint64_t m, int k)
{
    const Divisor& v = kDivisors.at[k];
    int lead = __builtin_clzll(m);
    std::uint64_t a = m << lead;
    // a / d is below 2 and at least 1/2: the quotient of a * 2^63 or of
    // a * 2^64 has its top bit at bit 63.
    int above = a >= v.d;
    std::uint64_t rem;
    std::uint64_t q = above ? divide(a >> 1, a << 63, v, rem) : divide(a, 0, v, rem);
    std::uint64_t mant = q >> 11;
    std::uint64_t rest = q & 0x7FF;
    if (rest > 0x400 || (rest == 0x400 && (rem != 0 || (mant & 1) != 0)))
        ++mant; // 2^53 carries into the exponent as it should
    // m / 10^k = q * 2^(shift - lead - 64 + above), mant = q / 2^11.
    auto biased = static_cast<std::uint64_t>(v.shift - lead + above + 1022);
    std::uint64_t bits = ((biased - 1) << 52) + mant;
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// The value of an overflow or underflow that from_chars refuses to give: the
// place of the first significant digit and the exponent tell which it is.
double out_of_range(const char* digits, const char* end, bool hex)
{
    long place = 0; // of the first significant digit, as a power of the base
    bool seen = false;
    bool point = false;
    const char* q = digits;
    for (; q != end && (*q == '.' || (hex ? hex_value(*q) >= 0 : is_digit(*q))); ++q) {
        if (*q == '.') {
            point = true;
        } else if (*q != '0' || seen) {
            seen = true;
            if (!point)
                ++place;
        } else if (point) {
            --place;
        }
    }
    long exp = 0;
    if (q != end && lower(*q) == (hex ? 'p' : 'e')) {
        bool eneg = false;
        ++q;
        if (q != end && (*q == '+' || *q == '-'))
            eneg = *q++ == '-';
        for (; q != end && is_digit(*q); ++q)
            if (exp < 100000)
                exp = exp * 10 + (*q - '0');
        if (eneg)
            exp = -exp;
    }
    // A hexadecimal digit is four bits; its exponent counts bits.
    long scale = hex ? 4 * place + exp : place + exp;
    return scale > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// The longest prefix that glibc's "%lf" takes, which is not always one that
// strtod takes: "1e+" is consumed whole, "infinit" is refused. With `atof`
// set, the rules are strtod's.
bool scan_real(const char*& p, const char* end, double& v, bool atof)
{
    const char* q = p;
    while (q != end && is_space(*q))
        ++q;
    bool neg = false;
    if (q != end && (*q == '+' || *q == '-'))
        neg = *q++ == '-';
    if (q == end)
        return false;

    if (lower(*q) == 'n') {
        if (!starts_with(q, end, "nan"))
            return false;
        v = neg ? -std::numeric_limits<double>::quiet_NaN()
                : std::numeric_limits<double>::quiet_NaN();
        p = q + 3;
        return true;
    }
    if (lower(*q) == 'i') {
        if (!starts_with(q, end, "inf"))
            return false;
        q += 3;
        if (q != end && lower(*q) == 'i') {
            if (starts_with(q, end, "inity"))
                q += 5;
            else if (!atof)
                return false;
        }
        v = neg ? -std::numeric_limits<double>::infinity()
                : std::numeric_limits<double>::infinity();
        p = q;
        return true;
    }

    if (*q == '0' && end - q >= 2 && lower(q[1]) == 'x') {
        const char* m = q + 2;
        const char* r = m;
        bool digits = false;
        for (; r != end && hex_value(*r) >= 0; ++r)
            digits = true;
        if (r != end && *r == '.')
            for (++r; r != end && hex_value(*r) >= 0; ++r)
                digits = true;
        if (r == m) {
            // "0x" and nothing hexadecimal: strtod reads the 0, "%lf" fails.
            if (!atof)
                return false;
            v = neg ? -0.0 : 0.0;
            p = q + 1;
            return true;
        }
        const char* stop = r;
        if (digits && r != end && lower(*r) == 'p') {
            ++r;
            if (r != end && (*r == '+' || *r == '-'))
                ++r;
            bool exp_digits = false;
            for (; r != end && is_digit(*r); ++r)
                exp_digits = true;
            if (exp_digits || !atof)
                stop = r;
        }
        double x = 0.0;
        if (digits) {
            auto res = std::from_chars(m, stop, x, std::chars_format::hex);
            if (res.ec == std::errc::result_out_of_range)
                x = out_of_range(m, stop, true);
        }
        v = neg ? -x : x;
        p = stop;
        return true;
    }

    const char* m = q;
    const char* r = m;
    bool digits = false;
    for (; r != end && is_digit(*r); ++r)
        digits = true;
    if (r != end && *r == '.')
        for (++r; r != end && is_digit(*r); ++r)
            digits = true;
    if (!digits)
        return false;
    const char* stop = r;
    if (r != end && lower(*r) == 'e') {
        ++r;
        if (r != end && (*r == '+' || *r == '-'))
            ++r;
        bool exp_digits = false;
        for (; r != end && is_digit(*r); ++r)
            exp_digits = true;
        if (exp_digits || !atof)
            stop = r;
    }
    double x = 0.0;
    auto res = std::from_chars(m, stop, x);
    if (res.ec == std::errc::result_out_of_range)
        x = out_of_range(m, stop, false);
    v = neg ? -x : x;
    p = stop;
    return true;
}

#if defined(__SSE2__)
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
constexpr QuickTables kQuick;

bool ends_number(char c, unsigned char after = QuickTables::kEndsDecimals)
{
    return (kQuick.ends[static_cast<unsigned char>(c)] & after) != 0;
}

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
constexpr FiveInverses kFiveInverses;

// What quick_plain may read from where it starts: a blank, a minus, 16
// digits and the point, and the byte after them.
constexpr std::ptrdiff_t kQuickRoom = 20;

// A plain decimal at p as scan_plain takes it, when it has one blank at
// most, some whole digits and 16 digits at most, kQuickRoom bytes readable:
// the digits in one vector, the decimals moved down a lane over the point
// by a second load from the byte after the first. Returns the end, nullptr
// for anything else.
__attribute__((always_inline)) inline const char* quick_plain(const char* p, double& v)
{
    // A lone 0, as a direction along an axis has one: the blank and the 0
    // in one compare (the first byte is the low one).
    std::uint16_t head;
    std::memcpy(&head, p, sizeof head);
    if (head == (' ' | '0' << 8) && ends_number(p[2], QuickTables::kEndsWhole)) {
        v = 0.0;
        return p + 2;
    }
    const char* q = p + (*p == ' ');
    std::size_t neg = *q == '-';
    q += neg;
    const __m128i zeros = _mm_set1_epi8('0');
    __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), zeros);
    // A bit for each byte that is no digit, the bytes past the vector too.
    std::uint64_t other = ~static_cast<std::uint64_t>(static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d))));
    auto whole = static_cast<std::size_t>(__builtin_ctzll(other));
    std::size_t n;
    const char* stop;
    __m128i lanes;
    if (q[whole] == '.') {
        // ".5" and 16 whole digits are left to scan_plain.
        if ((whole & 15) == 0)
            return nullptr;
        // The first byte after the point that is no digit, if the vector
        // holds it; else the byte after the last lane may be the 16th digit.
        auto after = static_cast<std::size_t>(__builtin_ctzll(other ^ (std::uint64_t{1} << whole)));
        n = after - 1;
        stop = q + after;
        if (!ends_number(*stop)) {
            if (!is_digit(*stop) || !ends_number(stop[1]))
                return nullptr;
            ++n;
            ++stop;
        }
        __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 1));
        __m128i moved = _mm_sub_epi8(next, zeros);
        __m128i kept = _mm_load_si128(reinterpret_cast<const __m128i*>(kQuick.below[whole]));
        lanes = _mm_add_epi8(moved, _mm_and_si128(_mm_sub_epi8(d, moved), kept));
    } else {
        if (whole == 0 || !ends_number(q[whole]))
            return nullptr;
        n = whole;
        stop = q + whole;
        lanes = d;
    }
    // Pairs, fours and eights of digits by multiplications of neighbouring
    // lanes; the value of the lanes is the number times 10^(16 - whole).
    __m128i weights = _mm_load_si128(reinterpret_cast<const __m128i*>(kQuick.pairs[n]));
    __m128i pairs = _mm_srli_epi16(_mm_mullo_epi16(lanes, weights), 8);
    __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));
    __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x00012710));
    // The two eights add up exactly in a double while the sum is below
    // 2^53, and then the number is one correctly rounded division.
    __m128d halves = _mm_cvtepi32_pd(eights);
    double scaled = _mm_cvtsd_f64(halves) * 1e8 + _mm_cvtsd_f64(_mm_unpackhi_pd(halves, halves));
    if (scaled < 0x1p53) {
        v = scaled / kQuick.scale[whole][neg];
        return stop;
    }
    auto first = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
    auto second = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
    std::uint64_t all = first * std::uint64_t{100000000} + second;
    std::uint64_t sum = (all >> (16 - n)) * kFiveInverses.at[16 - n];
    if (sum > kExactWhole)
        return nullptr;
    double x = static_cast<double>(sum) / kPow10Real[n - whole];
    v = neg ? -x : x;
    return stop;
}
#endif

// The digits of a plain decimal from q, the point left out: the sum of up
// to 19 of them (wrapped past that), their count and the count after the
// point. Returns the end of the number.
const char* plain_digits(const char* q, const char* end, std::uint64_t& sum,
                         std::ptrdiff_t& count, std::ptrdiff_t& decimals)
{
    const char* m = q;
    sum = 0;
    q = add_digits(q, end, sum);
    count = q - m;
    decimals = 0;
    if (q != end && *q == '.') {
        const char* f = ++q;
        q = add_decimals(q, end, sum);
        decimals = q - f;
        count += decimals;
    }
    return q;
}

// A plain decimal, as drawing coordinates are written: blanks, a minus
// sign, digits, a point and digits, no exponent, at most 19 digits. Up to
// 2^53 with an exact power of ten its value is one correctly rounded
// division; above, an exact integer quotient. False leaves everything else
// to scan_real.
bool scan_plain(const char*& p, const char* end, double& v)
{
    const char* q = p;
    while (q != end && *q == ' ')
        ++q;
    bool neg = q != end && *q == '-';
    if (neg)
        ++q;
    std::uint64_t sum;
    std::ptrdiff_t count;
    std::ptrdiff_t decimals;
    q = plain_digits(q, end, sum, count, decimals);
    if (count == 0 || count > 19)
        return false;
    // An exponent, or the x of "0x": the letters are the same with bit 5 set.
    if (q != end && ((*q | 0x20) == 'e' || (*q | 0x20) == 'x'))
        return false;
    double x = sum <= kExactWhole ? static_cast<double>(sum) / kPow10Real[decimals]
                                  : nearest_quotient(sum, static_cast<int>(decimals));
    v = neg ? -x : x;
    p = q;
    return true;
}

// One number, as "%lf" takes it.
bool scan_any(const char*& p, const char* end, double& v)
{
    return scan_plain(p, end, v) || scan_real(p, end, v, false);
}

// The numbers from v[i] on, from q, by scan_plain or scan_real: where
// scan_doubles has no room for the quick path. Out of line, so that its
// loop keeps to the registers that need no saving.
__attribute__((noinline)) int scan_rest(const char*& p, const char* q, const char* end,
                                        double* const* v, int i, int n)
{
    while (i < n && scan_any(q, end, *v[i]))
        ++i;
    p = q;
    return i;
}

#if defined(__SSE2__)
// scan_doubles for `count` numbers, which a loop of a known length reads
// without counting: the four of a text record, or one. A number that
// quick_plain leaves goes to scan_plain and scan_real.
template <int count>
__attribute__((always_inline)) inline int scan_quick(const char*& p, const char* end,
                                                     double* const* v)
{
    if (end - p < kQuickRoom)
        return scan_rest(p, p, end, v, 0, count);
    // Near the end of the record, quick_plain reads from a copy of its last
    // 32 bytes with NULs after them, for a NUL ends a number as the end
    // does. Then q and last point into the copy, `moved` bytes from where
    // they are in the record.
    alignas(16) char tail[64];
    std::uintptr_t moved = 0;
    const char* q = p;
    const char* last = end - kQuickRoom; // where quick_plain may start
#pragma GCC unroll 4
    for (int i = 0; i < count; ++i) {
        if (__builtin_expect(q > last, 0)) {
            if (end - p < 32)
                return scan_rest(p, q, end, v, i, count);
            const __m128i none = _mm_setzero_si128();
            auto* t = reinterpret_cast<__m128i*>(tail);
            _mm_store_si128(t, _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 32)));
            _mm_store_si128(t + 1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16)));
            _mm_store_si128(t + 2, none);
            _mm_store_si128(t + 3, none);
            moved =
                reinterpret_cast<std::uintptr_t>(tail + 32) - reinterpret_cast<std::uintptr_t>(end);
            q = tail + 32 - (end - q);
            last = tail + sizeof tail - kQuickRoom;
        }
        double x;
        const char* stop = quick_plain(q, x);
        if (__builtin_expect(stop == nullptr, 0)) {
            // The one number by scan_plain or scan_real, in the record.
            const char* r =
                reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(q) - moved);
            if (!scan_any(r, end, *v[i])) {
                p = r;
                return i;
            }
            stop = reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(r) + moved);
        } else {
            *v[i] = x;
        }
        q = stop;
    }
    p = reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(q) - moved);
    return count;
}
#endif

} // namespace

bool scan_int(const char*& p, const char* end, int& v)
{
    return scan_whole(p, end, 10, v);
}

bool scan_hex(const char*& p, const char* end, int& v)
{
    return scan_whole(p, end, 16, v);
}

int scan_doubles(const char*& p, const char* end, double* const* v, int n)
{
#if defined(__SSE2__)
    if (n == 4)
        return scan_quick<4>(p, end, v);
    int i = 0;
    while (i < n && scan_quick<1>(p, end, v + i) == 1)
        ++i;
    return i;
#else
    return scan_rest(p, p, end, v, 0, n);
#endif
}

bool scan_double(const char*& p, const char* end, double& v)
{
    double* one = &v;
    return scan_doubles(p, end, &one, 1) == 1;
}

double read_real(const char* s)
{
    double v = 0.0;
    const char* p = s;
    return scan_real(p, s + std::strlen(s), v, true) ? v : 0.0;
}

int read_whole(const char* s)
{
    int v = 0;
    const char* p = s;
    return scan_int(p, s + std::strlen(s), v) ? v : 0;
}

namespace {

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
constexpr DigitQuads kQuads;

// The four digits of v < 10^4 as ASCII in a little-endian word, the first
// digit lowest.
std::uint64_t four_ascii(std::uint32_t v)
{
    const char* d = kQuads.d + 4 * v;
    return byte(d, 0) | byte(d, 1) | byte(d, 2) | byte(d, 3);
}

// The eight decimal digits of v < 10^8 in the same way.
inline std::uint64_t eight_ascii(std::uint32_t v)
{
    return four_ascii(v / 10000) | four_ascii(v % 10000) << 32;
}

// Stores the word's bytes lowest first on any machine: one store, which
// byte by byte the compiler does not always make of it.
void store8(char* o, std::uint64_t w)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    std::memcpy(o, &w, sizeof w);
}

// q below 10^16 with 8 to 12 decimals, as drawing numbers come: the digits
// above the last eight make one word, the last eight another; the whole
// part, the first decimals and the last eight go out in stores of eight
// bytes, each overwriting the spare end of the one before. o needs room
// for 26. Inlined into format_fixed, where every text's numbers go through.
__attribute__((always_inline)) inline char* put_short(char* o, std::uint64_t q, int decimals)
{
    auto top = static_cast<std::uint32_t>(q / kPow10[8]);
    auto low = static_cast<std::uint32_t>(q - top * kPow10[8]);
    std::uint64_t a = eight_ascii(top);
    // The first places of the top word are the whole part's, the rest
    // decimals. Its leading zeros are the low bytes that are '0', counted up
    // to its last place, which stays.
    int places = 16 - decimals;
    int zeros = __builtin_ctzll((a - kZeros) | std::uint64_t{1} << (8 * places - 8)) / 8;
    store8(o, a >> (8 * zeros));
    o += places - zeros;
    // The decimals of the top word go after the point, which takes the
    // place of the last whole digit shifted down with them.
    store8(o, a >> (8 * places - 8));
    *o = '.';
    o += 1 + (8 - places);
    store8(o, eight_ascii(low));
    return o + 8;
}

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
constexpr NineScales kNineScales;

#if defined(__SSE2__)
// The digits of top and low, each below 10^8, in ASCII, the first in lane 0:
// fours, pairs and single digits, each step one split for all lanes.
__attribute__((always_inline)) inline __m128i sixteen_ascii(std::uint64_t top, std::uint64_t low)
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
__attribute__((always_inline)) inline char* put_nine(char* o, std::uint64_t top,
                                                     std::uint64_t low, unsigned z)
{
#if defined(__SSE2__)
    __m128i d = sixteen_ascii(top, low);
    auto whole = static_cast<std::uint64_t>(_mm_cvtsi128_si64(d)) >> (8 * z);
    std::memcpy(o, &whole, sizeof whole);
    // The units digit, moved into the first lane, gives way to the point:
    // '.' is below every digit.
    char* point = o + 7 - z;
    const __m128i dot = _mm_set_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                     '.');
    _mm_storeu_si128(reinterpret_cast<__m128i*>(point), _mm_min_epu8(_mm_srli_si128(d, 6), dot));
    return point + 10;
#else
    (void)z;
    return put_short(o, top * kPow10[8] + low, 9);
#endif
}

// The same for q below 10^16, counting the leading zeros.
char* put_nine(char* o, std::uint64_t q)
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
__attribute__((noinline)) std::size_t any_fixed(char* out, double v, int decimals)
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

// The numbers with 8 decimals or more but those of fixed_nine. From 2^-11
// up, v = m / 2^k; the scaled value and what is shifted out of it each fit
// in 64 bits, and below 10^16 it is written in two words.
__attribute__((noinline)) std::size_t long_fixed(char* out, double v, int decimals)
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
                char* end = decimals == 9 ? put_nine(o, q) : put_short(o, q, decimals);
                return static_cast<std::size_t>(end - out);
            }
        }
    }
    return any_fixed(out, v, decimals);
}

// The nine decimals that fixed_nine leaves, out of line so that its own
// path saves no registers for a call.
__attribute__((noinline)) char* far_nine(char* out, double v)
{
    return out + long_fixed(out, v, 9);
}

} // namespace

char* fixed_nine(char* out, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // From 2^-12 to below 2^23, v = m * 2^(s - 64) with s up to 34.
    std::uint64_t s = ((bits << 1) >> 53) - 1011;
    if (s > 34)
        return far_nine(out, v);
    *out = '-';
    char* o = out + (bits >> 63);
    std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
    u128 ten = static_cast<u128>(m) * kNineScales.tens[s];
    auto top = static_cast<std::uint64_t>(ten >> 64);
    u128 rest = static_cast<u128>(static_cast<std::uint64_t>(ten)) * kPow10[8];
    auto low = static_cast<std::uint64_t>(rest >> 64);
    auto below = static_cast<std::uint64_t>(rest);
    // Half to even: an odd value adds one to the bits below it, which then
    // pass the half at the half already. They are even (so are 10 and 10^8)
    // and take the one without overflow.
    low += below + (low & 1) > std::uint64_t{1} << 63;
    if (low == kPow10[8]) {
        ++top;
        low = 0;
    }
    unsigned z = kNineScales.lead[s] - (top >= kNineScales.next[s]);
    return put_nine(o, top, low, z);
}

std::size_t format_fixed(char* out, double v, int decimals)
{
    if (decimals == 9)
        return static_cast<std::size_t>(fixed_nine(out, v) - out);
    return long_fixed(out, v, decimals);
}
