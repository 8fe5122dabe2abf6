// Numbers as the exchange format reads and writes them. The C library's
// scanf and printf differ between systems in rounding and in what they
// accept, so the digits come from libstdc++'s std::from_chars and
// std::to_chars, exact by the standard and the same code in every build;
// only the front end that decides which bytes a number takes, as glibc's
// "%d", "%x", "%lf", atof and atoi decide it, is the program's own.
#pragma once

#include <charconv>
#include <cstddef>

// ---- Reading (read.cpp) ----------------------------------------------------------
// Each skips leading white space, reads from p up to end and, on success,
// stores the value and moves p past what it took. On failure nothing changes.
bool scan_int(const char*& p, const char* end, int& v);
bool scan_hex(const char*& p, const char* end, int& v);
bool scan_double(const char*& p, const char* end, double& v);
// n numbers in a row, each into *v[i], up to the first that fails, as a
// chain of scan_double takes them; returns how many were read.
int scan_doubles(const char*& p, const char* end, double* const* v, int n);
// atof and atoi: the value of the longest number at the start, else 0.
double read_real(const char* s);
int read_whole(const char* s);

// ---- Writing ---------------------------------------------------------------------
// The digits are std::to_chars's, whose "%.Nf" is exact and rounds ties to
// even as glibc's printf does.
// A double has at most 1074 decimals (those of 2^-1074); past them "%.Nf"
// writes only zeros.
constexpr int kFixedDigits = 1074;
// Longest "%.Nf" up to that: a sign, 309 whole digits, a point, the decimals.
constexpr std::size_t kFixedMax = 1 + 309 + 1 + kFixedDigits;
// Writes v as "%.*f" does with a precision of 0 to kFixedDigits: "-" for a
// negative sign, "inf" and "nan" for those; returns the length.
inline std::size_t format_fixed(char* out, double v, int precision)
{
    const auto r = std::to_chars(out, out + kFixedMax, v, std::chars_format::fixed, precision);
    return static_cast<std::size_t>(r.ptr - out);
}
// Longest unsigned 32 bits in base 8 or more: eleven digits.
constexpr std::size_t kWholeMax = 11;
// The digits of v in base 10 or 16 (lower case); returns the length.
inline std::size_t format_unsigned(char* out, unsigned v, int base)
{
    const auto r = std::to_chars(out, out + kWholeMax, v, base);
    return static_cast<std::size_t>(r.ptr - out);
}
