// Reading numbers, the exact path: every form that glibc's "%d", "%x" and
// "%lf" take, and atof and atoi, to the same value and the same bytes
// consumed.
#include "numbers.h"

#include "digits.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace digits;

namespace {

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

// Eight bytes less '0' each, lowest first: the index of the first that is
// not a digit's value, 0 to 9; 8 when all are. A byte below '0' borrows
// from the bytes after it, and a byte of 138 or more carries into them,
// which spoils only the bytes after a non-digit.
int digit_count(std::uint64_t t)
{
    std::uint64_t odd = (t | (t + 0x7676767676767676)) & 0x8080808080808080;
    return odd == 0 ? 8 : compat::ctz64(odd) / 8;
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
        std::uint64_t a = compat::load_le64(q) - kZeros;
        if (digit_count(a) == 8) {
            std::uint64_t b = compat::load_le64(q + 8) - kZeros;
            int k = digit_count(b);
            sum = (sum * kPow10[8] + eight_value(a)) * kPow10[k] + lead_value(b, k);
            q += 8 + k;
        }
    }
    return add_digits(q, end, sum);
}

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
    int lead = compat::clz64(m);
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

// The digits of a plain decimal from q, the point left out: the sum of up
// to 19 of them (wrapped past that), their count and the count after the
// point. Returns the end of the number.
const char* plain_digits(const char* q, const char* end, std::uint64_t& sum, std::ptrdiff_t& count,
                         std::ptrdiff_t& decimals)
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

} // namespace

// One number, as "%lf" takes it.
bool digits::scan_any(const char*& p, const char* end, double& v)
{
    return scan_plain(p, end, v) || scan_real(p, end, v, false);
}

bool scan_int(const char*& p, const char* end, int& v)
{
    return scan_whole(p, end, 10, v);
}

bool scan_hex(const char*& p, const char* end, int& v)
{
    return scan_whole(p, end, 16, v);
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
