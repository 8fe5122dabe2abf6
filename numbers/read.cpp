// Reading numbers: every form that glibc's "%d", "%x" and "%lf" take, and
// atof and atoi, to the same value and the same bytes consumed. This front
// end decides how far a number runs, as the C library does; the value comes
// from libstdc++'s std::from_chars, which is exact (linked into every build,
// so the same everywhere), or, for the plain decimals that drawings hold, from
// one correctly rounded division that gives the same value.
#include "numbers.h"

#include "platform/compat.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using u64 = std::uint64_t;

bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int hex_value(char c)
{
    const char l = lower(c);
    return is_digit(c) ? c - '0' : l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}

// True when [p, end) begins with `word`, ignoring case.
bool starts_with(const char* p, const char* end, const char* word)
{
    for (; *word != 0; ++p, ++word)
        if (p == end || lower(*p) != *word)
            return false;
    return true;
}

// Moves q past white space and a sign; true when the sign is a minus.
bool skip_sign(const char*& q, const char* end)
{
    while (q != end && is_space(*q))
        ++q;
    return q != end && (*q == '+' || *q == '-') && *q++ == '-';
}

// Whole numbers are converted as a 64-bit long and then kept in 32 bits, the
// way "%d" and "%x" store them on the host's compilers for this system.
bool scan_whole(const char*& p, const char* end, int base, int& v)
{
    const char* q = p;
    const bool neg = skip_sign(q, end);
    bool any = false;
    if (base == 16 && q != end && *q == '0' && end - q >= 2 && lower(q[1]) == 'x') {
        q += 2;
        any = true;
    }
    u64 acc = 0;
    bool over = false;
    for (; q != end; ++q) {
        int d = base == 16 ? hex_value(*q) : (is_digit(*q) ? *q - '0' : -1);
        if (d < 0)
            break;
        any = true;
        if (acc > (std::numeric_limits<u64>::max() - d) / base)
            over = true;
        else
            acc = acc * base + d;
    }
    if (!any)
        return false;
    u64 bits;
    if (base == 16) {
        // strtoul: saturates, then a minus sign negates modulo 2^64.
        bits = over ? ~u64{0} : (neg ? 0 - acc : acc);
    } else {
        // strtol: saturates at the ends of the signed range.
        const u64 top = u64{1} << 63;
        if (neg)
            bits = over || acc >= top ? top : 0 - acc;
        else
            bits = over || acc >= top ? top - 1 : acc;
    }
    v = static_cast<int>(static_cast<std::uint32_t>(bits));
    p = q;
    return true;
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

// The value of [m, stop), digits as strtod reads them.
double exact_value(const char* m, const char* stop, bool hex)
{
    double x = 0.0;
    auto res =
        std::from_chars(m, stop, x, hex ? std::chars_format::hex : std::chars_format::general);
    return res.ec == std::errc::result_out_of_range ? out_of_range(m, stop, hex) : x;
}

// The end of an exponent that starts at r (after the digits), or `stop`
// where it has no digits: "%lf" takes "1e+" whole, strtod only the "1".
const char* exponent_end(const char* r, const char* end, char letter, const char* stop, bool atof)
{
    if (r == end || lower(*r) != letter)
        return stop;
    ++r;
    if (r != end && (*r == '+' || *r == '-'))
        ++r;
    bool digits = false;
    for (; r != end && is_digit(*r); ++r)
        digits = true;
    return digits || !atof ? r : stop;
}

// The longest prefix that glibc's "%lf" takes, which is not always one that
// strtod takes: "1e+" is consumed whole, "infinit" is refused. With `atof`
// set, the rules are strtod's.
TT_NOINLINE bool scan_real(const char*& p, const char* end, double& v, bool atof)
{
    const char* q = p;
    const bool neg = skip_sign(q, end);
    if (q == end)
        return false;

    double x;
    if (lower(*q) == 'n') {
        if (!starts_with(q, end, "nan"))
            return false;
        x = std::numeric_limits<double>::quiet_NaN();
        q += 3;
    } else if (lower(*q) == 'i') {
        if (!starts_with(q, end, "inf"))
            return false;
        q += 3;
        if (q != end && lower(*q) == 'i') {
            if (starts_with(q, end, "inity"))
                q += 5;
            else if (!atof)
                return false;
        }
        x = std::numeric_limits<double>::infinity();
    } else {
        const bool hex = *q == '0' && end - q >= 2 && lower(q[1]) == 'x';
        const char* m = hex ? q + 2 : q;
        const char* r = m;
        bool digits = false;
        auto is_digit_of = [hex](char c) { return hex ? hex_value(c) >= 0 : is_digit(c); };
        for (; r != end && is_digit_of(*r); ++r)
            digits = true;
        if (r != end && *r == '.')
            for (++r; r != end && is_digit_of(*r); ++r)
                digits = true;
        if (hex && r == m) {
            // "0x" and nothing hexadecimal: strtod reads the 0, "%lf" fails.
            if (!atof)
                return false;
            x = 0.0;
            q += 1;
        } else if (!digits && !hex) {
            return false;
        } else {
            q = digits ? exponent_end(r, end, hex ? 'p' : 'e', r, atof) : r;
            x = digits ? exact_value(m, q, hex) : 0.0;
        }
    }
    v = neg ? -x : x;
    p = q;
    return true;
}

// Whole numbers up to 2^53 and powers of ten up to 10^22 are exact doubles.
constexpr u64 kExactWhole = u64{1} << 53;
constexpr double kPow10Real[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr u64 kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Eight bytes less '0' each, lowest first: the index of the first that is
// not a digit's value, 0 to 8. A byte below '0' borrows from the bytes after
// it, and a byte of 138 or more carries into them, which spoils only the
// bytes after a non-digit.
int digit_count(u64 t)
{
    const u64 odd = (t | (t + 0x7676767676767676)) & 0x8080808080808080;
    return odd == 0 ? 8 : std::countr_zero(odd) / 8;
}

// The number that eight digit values (0 to 9, one a byte, the first lowest)
// spell: pairs, then fours, then all eight, each step one multiplication for
// all of them.
std::uint32_t eight_value(u64 w)
{
    w = w * 10 + (w >> 8);
    const u64 lanes = 0x000000FF000000FF;
    w = ((w & lanes) * (100 + (u64{1000000} << 32)) +
         ((w >> 16) & lanes) * (1 + (u64{10000} << 32))) >>
        32;
    return static_cast<std::uint32_t>(w);
}

// Appends the digits at q to sum, eight at a time while the record has room
// for eight bytes, and returns their end. Past 19 digits the sum wraps.
TT_INLINE const char* add_digits(const char* q, const char* end, u64& sum)
{
    for (; end - q >= 8; q += 8) {
        const u64 t = compat::load_le64(q) - 0x3030303030303030;
        const int k = digit_count(t);
        if (k < 8) {
            // The first k move to the top, and the bytes below become zeros.
            if (k > 0)
                sum = sum * kPow10[k] + eight_value(t << (8 * (8 - k)));
            return q + k;
        }
        sum = sum * kPow10[8] + eight_value(t);
    }
    for (; q != end && is_digit(*q); ++q)
        sum = sum * 10 + static_cast<u64>(*q - '0');
    return q;
}

// A plain decimal, as drawing coordinates are written: blanks, a minus
// sign, digits, a point and digits, no exponent, at most 19 digits and a
// value of them up to 2^53. Its value is then the quotient of two exact
// doubles, rounded once, as from_chars gives it. False leaves the number,
// whatever it is, to scan_real.
TT_INLINE bool scan_plain(const char*& p, const char* end, double& v)
{
    const char* q = p;
    while (q != end && *q == ' ')
        ++q;
    const bool neg = q != end && *q == '-';
    q += neg;
    u64 sum = 0;
    const char* m = q;
    // Whole parts are short, decimals long: those go eight at a time.
    for (; q != end && is_digit(*q); ++q)
        sum = sum * 10 + static_cast<u64>(*q - '0');
    std::ptrdiff_t count = q - m;
    std::ptrdiff_t decimals = 0;
    if (q != end && *q == '.') {
        const char* f = ++q;
        q = add_digits(q, end, sum);
        decimals = q - f;
        count += decimals;
    }
    // An exponent, or the x of "0x": the letters are the same with bit 5 set.
    if (count == 0 || count > 19 || sum > kExactWhole ||
        (q != end && ((*q | 0x20) == 'e' || (*q | 0x20) == 'x')))
        return false;
    const double x = static_cast<double>(sum) / kPow10Real[decimals];
    v = neg ? -x : x;
    p = q;
    return true;
}

TT_INLINE bool scan_one(const char*& p, const char* end, double& v)
{
    return scan_plain(p, end, v) || scan_real(p, end, v, false);
}

} // namespace

bool scan_double(const char*& p, const char* end, double& v)
{
    return scan_one(p, end, v);
}

int scan_doubles(const char*& p, const char* end, double* const* v, int n)
{
    // A copy of p, which no store of a value can alias.
    const char* q = p;
    int i = 0;
    while (i < n && scan_one(q, end, *v[i]))
        ++i;
    p = q;
    return i;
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
