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

namespace {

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

std::uint64_t load8(const char* p)
{
    return byte(p, 0) | byte(p, 1) | byte(p, 2) | byte(p, 3) | byte(p, 4) | byte(p, 5) |
           byte(p, 6) | byte(p, 7);
}

// True when every byte is '0' to '9': its high half is 3, and still 3
// after adding 6.
bool eight_digits(std::uint64_t w)
{
    const std::uint64_t high = 0xF0F0F0F0F0F0F0F0;
    return ((w & high) | (((w + 0x0606060606060606) & high) >> 4)) == 0x3333333333333333;
}

// The number that eight digits spell: pairs, then fours, then all eight,
// each step one multiplication for all lanes.
std::uint32_t eight_value(std::uint64_t w)
{
    w -= 0x3030303030303030;
    w = w * 10 + (w >> 8);
    const std::uint64_t lanes = 0x000000FF000000FF;
    w = ((w & lanes) * (100 + (std::uint64_t{1000000} << 32)) +
         ((w >> 16) & lanes) * (1 + (std::uint64_t{10000} << 32))) >>
        32;
    return static_cast<std::uint32_t>(w);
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

// A plain decimal, as drawing coordinates are written: blanks, a minus
// sign, digits, a point and digits, no exponent, and few enough digits that
// they make a whole number up to 2^53 and the power of ten is exact. Its
// value is then one correctly rounded division, the double from_chars
// finds. False leaves everything else to scan_real.
bool scan_plain(const char*& p, const char* end, double& v)
{
    const char* q = p;
    while (q != end && *q == ' ')
        ++q;
    bool neg = q != end && *q == '-';
    if (neg)
        ++q;
    const char* m = q;
    std::uint64_t sum = 0;
    for (; q != end && is_digit(*q); ++q)
        sum = sum * 10 + static_cast<unsigned>(*q - '0');
    std::ptrdiff_t count = q - m;
    std::ptrdiff_t decimals = 0;
    if (q != end && *q == '.') {
        const char* f = ++q;
        // Wrapped past 19 digits, the sum is not used.
        while (end - q >= 8 && eight_digits(load8(q))) {
            sum = sum * 100000000 + eight_value(load8(q));
            q += 8;
        }
        for (; q != end && is_digit(*q); ++q)
            sum = sum * 10 + static_cast<unsigned>(*q - '0');
        decimals = q - f;
        count += decimals;
    }
    if (count == 0 || count > 19 || sum > kExactWhole || decimals > kExactPower)
        return false;
    if (q != end && (lower(*q) == 'e' || lower(*q) == 'x'))
        return false; // an exponent, or the x of "0x"
    double x = static_cast<double>(sum) / kPow10Real[decimals];
    v = neg ? -x : x;
    p = q;
    return true;
}

} // namespace

bool scan_int(const char*& p, const char* end, int& v)
{
    return scan_whole(p, end, 10, v);
}

bool scan_hex(const char*& p, const char* end, int& v)
{
    return scan_whole(p, end, 16, v);
}

bool scan_double(const char*& p, const char* end, double& v)
{
    return scan_plain(p, end, v) || scan_real(p, end, v, false);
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

// Wide enough for m * 10^12 * 2^34, exactly.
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

// The eight decimal digits of v < 10^8 as ASCII in a little-endian word,
// the first digit lowest: the halves, then their pairs, then their digits,
// each step one multiplication for all lanes. (x * 10486) >> 20 is x / 100
// below 10^4, (x * 103) >> 10 is x / 10 below 100.
std::uint64_t eight_ascii(std::uint32_t v)
{
    std::uint64_t x = v / 10000 | std::uint64_t{v % 10000} << 32;
    std::uint64_t hi = (x * 10486 >> 20) & 0x0000007F0000007F;
    x = (x - hi * 100) << 16 | hi;
    hi = (x * 103 >> 10) & 0x000F000F000F000F;
    x = (x - hi * 10) << 8 | hi;
    return x + 0x3030303030303030;
}

// Stores the word's bytes lowest first on any machine; compilers make a
// single store of it.
void store8(char* o, std::uint64_t w)
{
    o[0] = static_cast<char>(w);
    o[1] = static_cast<char>(w >> 8);
    o[2] = static_cast<char>(w >> 16);
    o[3] = static_cast<char>(w >> 24);
    o[4] = static_cast<char>(w >> 32);
    o[5] = static_cast<char>(w >> 40);
    o[6] = static_cast<char>(w >> 48);
    o[7] = static_cast<char>(w >> 56);
}

// q below 10^16 with 8 to 12 decimals, as drawing numbers come: the digits
// above the last eight make one word, the last eight another; the whole
// part, the first decimals and the last eight go out in stores of eight
// bytes, each overwriting the spare end of the one before. o needs room
// for 26.
char* put_short(char* o, std::uint64_t q, int decimals)
{
    auto top = static_cast<std::uint32_t>(q / kPow10[8]);
    std::uint64_t top_ascii = eight_ascii(top);
    int first = decimals - 8;
    // Leading zeros are the low bytes that are '0'; one whole digit stays.
    int zeros = top == 0 ? 8 : __builtin_ctzll(top_ascii - 0x3030303030303030) / 8;
    int whole = 8 - zeros - first > 1 ? 8 - zeros - first : 1;
    store8(o, top_ascii >> (8 * (8 - whole - first)));
    o += whole;
    *o++ = '.';
    if (first > 0) {
        store8(o, top_ascii >> (8 * (8 - first)));
        o += first;
    }
    store8(o, eight_ascii(static_cast<std::uint32_t>(q % kPow10[8])));
    return o + 8;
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

} // namespace

// Exact decimal expansion of a double with `decimals` (1 to 12) places,
// rounded half to even as printf rounds. The double is m * 2^e, so the
// scaled value m * 10^decimals * 2^e is an integer shift away in 128 bits.
std::size_t format_fixed(char* out, double v, int decimals)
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
