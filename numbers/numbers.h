// Numbers as the exchange format reads and writes them. The C library's
// scanf and printf differ between systems in rounding and in what they
// accept, so both directions are done here, the same everywhere: input as
// glibc's "%d", "%x" and "%lf" take it, output as an exact "%.Nf".
#pragma once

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

// ---- Writing (write.cpp) ---------------------------------------------------------
// Longest "%.Nf" of a double: 309 digits, a point, 12 decimals and a sign.
constexpr std::size_t kFixedMax = 330;
// Writes v as "%.*f" with 1 to 12 decimals; returns the length.
std::size_t format_fixed(char* out, double v, int decimals);
// Longest "%d" or "%u" of 32 bits: a sign and ten digits.
constexpr std::size_t kWholeMax = 11;
// The widest "%0Nx" written: N up to 16.
constexpr int kHexWidthMax = 16;
// "%d", "%u", and "%0Nx" of v's 32 bits (width 0: no zeros before it);
// each returns the length.
std::size_t format_int(char* out, int v);
std::size_t format_unsigned(char* out, unsigned v);
std::size_t format_hex(char* out, unsigned v, int width);
