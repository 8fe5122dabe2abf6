// The host's exchange file: its reader, the writers of its records, and the
// number conversions that both share.
#pragma once

#include <cstddef>
#include <cstdio>

class TextOut;

// ---- Numbers, read as "%d", "%x" and "%lf" read them -----------------------
// Each skips leading white space, reads from p up to end and, on success,
// stores the value and moves p past what it took. On failure nothing changes.
bool scan_int(const char*& p, const char* end, int& v);
bool scan_hex(const char*& p, const char* end, int& v);
bool scan_double(const char*& p, const char* end, double& v);
// atof and atoi: the value of the longest number at the start, else 0.
double read_real(const char* s);
int read_whole(const char* s);

// Longest "%.Nf" of a double: 309 digits, a point, 12 decimals and a sign.
constexpr std::size_t kFixedMax = 330;
// Writes v as "%.*f" with 1 to 12 decimals; returns the length.
std::size_t format_fixed(char* out, double v, int decimals);

// ---- One formatted output line ---------------------------------------------
// Built piece by piece as a printf format would build it, then written whole.
class Line {
public:
    Line& s(const char* str);                 // %s
    Line& bytes(const char* p, std::size_t n);
    Line& c(char ch);
    Line& d(int v);                           // %d
    Line& u(unsigned v);                      // %u
    Line& x(unsigned v, int width = 0);       // %x, %06x with width 6
    Line& f(double v, int decimals);          // %.Nf
    void to(TextOut* out) const;
    void to(std::FILE* out) const;
    const char* data() const { return b_; }
    std::size_t size() const { return n_; }

private:
    // Room for the longest record: eight numbers of kFixedMax.
    char b_[4096];
    std::size_t n_ = 0;
};

// ---- The reader ------------------------------------------------------------
// One pass over run.fp, writing to run.fpw; takes at most jd_limit records.
int JW_PATTERN(unsigned int jd_xmax, unsigned int jd_limit);
