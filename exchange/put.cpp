// The one writer of output lines. A line is built in a chunk of its own and
// handed on whole; a piece that does not fit the chunk is never cut: what is
// built goes out first, then the piece.
#include "put.h"

#include "numbers/numbers.h"
#include "platform/platform.h"

#include <cstdarg>
#include <cstring>

namespace {

// One conversion of a format, one of those the program's formats use:
// %d, %u, %x, %0Nx, %s, %.*s, %.Nf, %.*f and %.Nlf, %.*lf.
struct Conversion {
    int width = 0;      // x's, padded with zeros
    int precision = -1; // f's and s's; -1 none
    char letter = 0;    // d, u, x, s or f
};

constexpr int kFromArgument = -2; // a precision of "*"
// Eight digits of a width or precision at most: more is refused.
constexpr int kDigitsMax = 8;

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A width or precision: one digit or more, at most kDigitsMax of them.
TT_INLINE bool read_number(const char*& f, int& v)
{
    int n = 0;
    for (v = 0; is_digit(*f); ++f, ++n) {
        if (n == kDigitsMax)
            return false;
        v = v * 10 + (*f - '0');
    }
    return n != 0;
}

// Reads what follows a '%' other than "%%" into s; false where it is no
// conversion that put takes, so that put never writes other bytes than
// printf's.
TT_INLINE bool read_conversion(const char*& f, Conversion& s)
{
    if (*f == '0') {
        ++f;
        if (*f == '0' || !read_number(f, s.width))
            return false;
    }
    if (*f == '.') {
        ++f;
        if (*f == '*') {
            ++f;
            s.precision = kFromArgument;
        } else if (!read_number(f, s.precision)) {
            return false;
        }
    }
    const bool l = *f == 'l';
    f += l;
    s.letter = *f;
    if (*f != 0)
        ++f;
    switch (s.letter) {
    case 'd':
    case 'u':
        return !l && s.width == 0 && s.precision == -1;
    case 'x':
        return !l && s.precision == -1;
    case 's':
        return !l && s.width == 0 && (s.precision == -1 || s.precision == kFromArgument);
    case 'f':
        return s.width == 0 && s.precision != -1;
    default:
        return false;
    }
}

struct Sink {
    TextOut* out;
    std::FILE* file;

    void send(const char* p, std::size_t n) const
    {
        if (out != nullptr)
            out->write(p, n);
        else if (n != 0)
            std::fwrite(p, 1, n, file);
    }
};

// The line being built, sent on in chunks.
class Line {
  public:
    explicit Line(Sink sink) : sink_(sink) {}

    TT_INLINE void bytes(const char* p, std::size_t n)
    {
        if (sizeof b_ - used_ < n) {
            flush();
            if (n > sizeof b_) {
                sink_.send(p, n);
                return;
            }
        }
        std::memcpy(b_ + used_, p, n);
        used_ += n;
    }

    // Room for n bytes at the end, which commit() then takes.
    char* tail(std::size_t n)
    {
        if (sizeof b_ - used_ < n)
            flush();
        return b_ + used_;
    }
    void commit(std::size_t n) { used_ += n; }

    TT_INLINE void repeat(char c, std::size_t n)
    {
        for (; n != 0; --n) {
            if (used_ == sizeof b_)
                flush();
            b_[used_++] = c;
        }
    }

    void flush()
    {
        sink_.send(b_, used_);
        used_ = 0;
    }

  private:
    Sink sink_;
    std::size_t used_ = 0;
    char b_[kPutChunk];
};

// "-" for a negative d, then zeros up to x's width, then the digits.
void put_whole(Line& line, unsigned v, bool negative, int base, int width)
{
    char digits[kWholeMax];
    const std::size_t n = format_unsigned(digits, v, base);
    if (negative)
        line.bytes("-", 1);
    const auto w = static_cast<std::size_t>(width);
    line.repeat('0', w > n ? w - n : 0);
    line.bytes(digits, n);
}

// The number is written in place at the line's end; a precision past the
// last decimal a double has is zeros.
void put_fixed(Line& line, int precision, double v)
{
    char* at = line.tail(kFixedMax);
    const std::size_t n = format_fixed(at, v, precision < kFixedDigits ? precision : kFixedDigits);
    line.commit(n);
    const bool finite = is_digit(at[at[0] == '-']);
    if (finite && precision > kFixedDigits)
        line.repeat('0', static_cast<std::size_t>(precision - kFixedDigits));
}

void vput(Sink sink, const char* f, va_list args)
{
    Line line(sink);
    while (*f != 0) {
        // The text between conversions is short: a byte at a time.
        for (; *f != 0 && *f != '%'; ++f)
            line.repeat(*f, 1);
        if (*f == 0)
            break;
        if (*++f == '%') {
            ++f;
            line.bytes("%", 1);
            continue;
        }
        Conversion s;
        // put_takes() refuses such a format before it ships; should one run,
        // its line ends there, for its arguments can no longer be told apart.
        if (!read_conversion(f, s))
            break;
        if (s.precision == kFromArgument) {
            s.precision = va_arg(args, int);
            if (s.precision < 0)
                s.precision = -1;
        }
        switch (s.letter) {
        case 'd': {
            const int v = va_arg(args, int);
            const unsigned magnitude =
                v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
            put_whole(line, magnitude, v < 0, 10, 0);
            break;
        }
        case 'u':
            put_whole(line, va_arg(args, unsigned), false, 10, 0);
            break;
        case 'x':
            put_whole(line, va_arg(args, unsigned), false, 16, s.width);
            break;
        case 'f':
            // A negative precision from the argument is taken as none: six.
            put_fixed(line, s.precision < 0 ? 6 : s.precision, va_arg(args, double));
            break;
        case 's': {
            const char* t = va_arg(args, const char*);
            const std::size_t n = s.precision < 0
                                      ? std::strlen(t)
                                      : strnlen(t, static_cast<std::size_t>(s.precision));
            line.bytes(t, n);
            break;
        }
        }
    }
    line.flush();
}

} // namespace

bool put_takes(const char* f)
{
    while (*f != 0) {
        if (*f++ != '%')
            continue;
        if (*f == '%') {
            ++f;
            continue;
        }
        Conversion s;
        if (!read_conversion(f, s))
            return false;
    }
    return true;
}

void put(TextOut* out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vput({out, nullptr}, format, args);
    va_end(args);
}

void put(std::FILE* out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vput({nullptr, out}, format, args);
    va_end(args);
}
