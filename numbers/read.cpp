// Reading numbers: every form that glibc's "%d", "%x" and "%lf" take, and
// atof and atoi, to the same value and the same bytes consumed. This front
// end decides how far a number runs, as the C library does; the value comes
// from std::from_chars, which is exact.
#include "numbers.h"

#include "platform/compat.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using u64 = std::uint64_t;

// Blank, tab, LF, VT, FF and CR, as isspace takes them in the "C" locale:
// the bits of a mask by code.
bool is_space(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' && ((std::uint64_t{0x100003E00} >> u) & 1) != 0;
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
TT_INLINE bool skip_sign(const char*& q, const char* end)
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
    const auto r = std::from_chars(q, end, acc, base);
    const bool over = r.ec == std::errc::result_out_of_range;
    any = any || r.ptr != q;
    q = r.ptr;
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

// True when [m, stop), a number as from_chars took it, has an exponent.
bool has_exponent(const char* m, const char* stop, char letter)
{
    while (stop != m && is_digit(stop[-1]))
        --stop;
    if (stop != m && (stop[-1] == '+' || stop[-1] == '-'))
        --stop;
    return stop != m && lower(stop[-1]) == letter;
}

// "nan", "inf" and "infinity" in any case, to x; moves q past the word.
// "%lf" refuses "infinit", strtod takes its "inf".
bool scan_word(const char*& q, const char* end, double& x, bool atof)
{
    if (starts_with(q, end, "nan")) {
        x = std::numeric_limits<double>::quiet_NaN();
        q += 3;
        return true;
    }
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
    return true;
}

// The end of a hexadecimal number's digits and exponent: libstdc++'s
// from_chars would read "p+-5" as an exponent.
const char* hex_end(const char* r, const char* end)
{
    while (r != end && hex_value(*r) >= 0)
        ++r;
    if (r != end && *r == '.')
        for (++r; r != end && hex_value(*r) >= 0;)
            ++r;
    if (r != end && (*r | 0x20) == 'p') {
        const char* e = r + 1 + (r + 1 != end && (r[1] == '+' || r[1] == '-'));
        if (e != end && is_digit(*e)) {
            while (e != end && is_digit(*e))
                ++e;
            r = e;
        }
    }
    return r;
}

// Past q, the end of a number [m, q) that from_chars took: "%lf" also takes
// an exponent's letter (either case: bit 5) and sign without digits.
const char* scanf_exponent(const char* m, const char* q, const char* end, char letter)
{
    if (q != end && (*q | 0x20) == letter && !has_exponent(m, q, letter)) {
        ++q;
        if (q != end && (*q == '+' || *q == '-'))
            ++q;
    }
    return q;
}

// A hexadecimal real at q, which starts with "0x", to x; moves q past it.
TT_NOINLINE bool scan_hex_real(const char*& q, const char* end, double& x, bool atof)
{
    const char* m = q + 2;
    const bool point = m != end && *m == '.';
    // After "0x", from_chars would take a sign of its own.
    const bool digits = point || (m != end && hex_value(*m) >= 0);
    const auto r = std::from_chars(m, digits ? hex_end(m, end) : m, x, std::chars_format::hex);
    if (r.ec == std::errc::invalid_argument) {
        // "0x." is 0 for both; "0x" and nothing hexadecimal: strtod reads
        // the 0, "%lf" fails.
        if (!point && !atof)
            return false;
        x = 0.0;
        q += point ? 3 : 1;
        return true;
    }
    q = r.ptr;
    if (r.ec == std::errc::result_out_of_range)
        x = out_of_range(m, q, true);
    if (!atof)
        q = scanf_exponent(m, q, end, 'p');
    return true;
}

// The longest prefix that glibc's "%lf" takes, which is not always one that
// strtod takes: "1e+" is consumed whole, "infinit" is refused. With `atof`
// set, the rules are strtod's.
TT_INLINE bool scan_real(const char*& p, const char* end, double& v, bool atof)
{
    const char* q = p;
    const bool neg = skip_sign(q, end);
    if (q == end)
        return false;

    double x;
    if (!is_digit(*q) && *q != '.') {
        if (!scan_word(q, end, x, atof))
            return false;
    } else if (*q == '0' && end - q >= 2 && (q[1] | 0x20) == 'x') {
        if (!scan_hex_real(q, end, x, atof))
            return false;
    } else {
        // A digit or a point: from_chars takes no sign of its own here.
        const auto r = std::from_chars(q, end, x, std::chars_format::general);
        if (r.ec == std::errc::invalid_argument)
            return false;
        const char* m = q;
        q = r.ptr;
        if (r.ec == std::errc::result_out_of_range)
            x = out_of_range(m, q, false);
        if (!atof)
            q = scanf_exponent(m, q, end, 'e');
    }
    v = neg ? -x : x;
    p = q;
    return true;
}

} // namespace

bool scan_double(const char*& p, const char* end, double& v)
{
    return scan_real(p, end, v, false);
}

int scan_doubles(const char*& p, const char* end, double* const* v, int n)
{
    int i = 0;
    while (i < n && scan_real(p, end, *v[i], false))
        ++i;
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
