// The one writer of output lines. A line is built in a chunk of its own and
// handed on whole; a piece that does not fit the chunk is never cut: what is
// built goes out first, then the piece.
#include "put.h"

#include "numbers/numbers.h"
#include "platform/platform.h"

#include <cstdarg>
#include <cstring>

namespace {

// One conversion of a format: %[flags][width][.precision][l]letter.
struct Conversion {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    int width = 0;
    int precision = -1; // none
    bool l = false;     // "l" before the conversion
    char letter = 0;    // d, i, u, x, X, c, s, f or F
};

constexpr int kFromArgument = -2; // a width or precision of "*"
// Eight digits of a width or precision at most: more is refused.
constexpr int kDigitsMax = 8;

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads what follows a '%' other than "%%" into s; false where a width or
// precision is too long.
TT_INLINE bool read_conversion(const char*& f, Conversion& s)
{
    for (;; ++f) {
        switch (*f) {
        case '-':
            s.left = true;
            continue;
        case '+':
            s.plus = true;
            continue;
        case ' ':
            s.space = true;
            continue;
        case '#':
            s.alt = true;
            continue;
        case '0':
            s.zero = true;
            continue;
        }
        break;
    }
    auto number = [&f](int& v) {
        if (*f == '*') {
            ++f;
            v = kFromArgument;
            return true;
        }
        v = 0;
        for (int n = 0; is_digit(*f); ++f, ++n) {
            if (n == kDigitsMax)
                return false;
            v = v * 10 + (*f - '0');
        }
        return true;
    };
    if (!number(s.width))
        return false;
    if (*f == '.') {
        ++f;
        if (!number(s.precision))
            return false;
    }
    s.l = *f == 'l';
    f += s.l;
    s.letter = *f;
    if (*f != 0)
        ++f;
    return true;
}

// True when printf's bytes for s are defined and put writes them.
bool takes(const Conversion& s)
{
    switch (s.letter) {
    case 'f':
    case 'F':
        return true;
    case 'x':
    case 'X':
        return !s.l;
    case 'd':
    case 'i':
    case 'u':
        return !s.l && !s.alt;
    case 's':
        return !s.l && !s.alt && !s.zero;
    case 'c':
        return !s.l && !s.alt && !s.zero && s.precision == -1;
    default:
        return false;
    }
}

// A sign, or the 0x before hexadecimal digits.
struct Prefix {
    const char* p;
    std::size_t n;
};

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

    // One conversion's field: the sign or prefix, zeros, the body, then
    // zeros again, padded with blanks to the width, or with zeros after
    // the sign where `zero_pad` says.
    TT_INLINE void field(const Conversion& s, Prefix prefix, std::size_t lead, const char* body,
                         std::size_t n, std::size_t trail, bool zero_pad)
    {
        const std::size_t len = prefix.n + lead + n + trail;
        const std::size_t width = static_cast<std::size_t>(s.width);
        std::size_t pad = width > len ? width - len : 0;
        if (!s.left && zero_pad) {
            lead += pad;
            pad = 0;
        }
        if (!s.left)
            repeat(' ', pad);
        for (std::size_t i = 0; i < prefix.n; ++i)
            repeat(prefix.p[i], 1);
        repeat('0', lead);
        bytes(body, n);
        repeat('0', trail);
        if (s.left)
            repeat(' ', pad);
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

Prefix sign(bool negative, const Conversion& s)
{
    return {negative ? "-" : s.plus ? "+" : " ", negative || s.plus || s.space ? 1u : 0u};
}

void put_whole(Line& line, const Conversion& s, unsigned v, bool negative, int base)
{
    char digits[kWholeMax];
    std::size_t n = s.precision == 0 && v == 0 ? 0 : format_unsigned(digits, v, base);
    if (s.letter == 'X')
        for (std::size_t i = 0; i < n; ++i)
            digits[i] = digits[i] >= 'a' ? static_cast<char>(digits[i] - 'a' + 'A') : digits[i];
    const Prefix prefix = base != 16        ? sign(negative, s)
                          : s.alt && v != 0 ? Prefix{s.letter == 'X' ? "0X" : "0x", 2}
                                            : Prefix{"", 0};
    const auto precision = static_cast<std::size_t>(s.precision < 0 ? 0 : s.precision);
    line.field(s, prefix, precision > n ? precision - n : 0, digits, n, 0,
               s.zero && s.precision < 0);
}

// The number is written in place at the line's end, where it stays unless a
// sign or a width has to go before it.
void put_fixed(Line& line, const Conversion& s, double v)
{
    const int precision = s.precision < 0 ? 6 : s.precision;
    char* at = line.tail(kFixedMax + 1);
    std::size_t n = format_fixed(at, v, precision < kFixedDigits ? precision : kFixedDigits);
    const bool negative = at[0] == '-';
    const bool finite = is_digit(at[negative]);
    if (finite && s.alt && precision == 0)
        at[n++] = '.';
    if (!finite && s.letter == 'F')
        for (std::size_t i = negative; i < n; ++i)
            at[i] = static_cast<char>(at[i] - 'a' + 'A');
    const std::size_t trail =
        finite && precision > kFixedDigits ? static_cast<std::size_t>(precision - kFixedDigits) : 0;
    if (!s.plus && !s.space && static_cast<std::size_t>(s.width) <= n + trail) {
        line.commit(n);
        line.repeat('0', trail);
        return;
    }
    char body[kFixedMax + 1];
    std::memcpy(body, at + negative, n - negative);
    line.field(s, sign(negative, s), 0, body, n - negative, trail, finite && s.zero);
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
        // put_takes() refuses a format that put does not write as printf
        // does before it ships; where its arguments can no longer be told
        // apart, the line ends.
        if (!read_conversion(f, s))
            break;
        if (s.width == kFromArgument) {
            s.width = va_arg(args, int);
            if (s.width < 0) {
                s.left = true;
                s.width = s.width == -s.width ? 0 : -s.width;
            }
        }
        if (s.precision == kFromArgument) {
            s.precision = va_arg(args, int);
            if (s.precision < 0)
                s.precision = -1;
        }
        switch (s.letter) {
        case 'd':
        case 'i': {
            const int v = va_arg(args, int);
            const unsigned magnitude =
                v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
            put_whole(line, s, magnitude, v < 0, 10);
            break;
        }
        case 'u':
            put_whole(line, s, va_arg(args, unsigned), false, 10);
            break;
        case 'x':
        case 'X':
            put_whole(line, s, va_arg(args, unsigned), false, 16);
            break;
        case 'f':
        case 'F':
            put_fixed(line, s, va_arg(args, double));
            break;
        case 'c': {
            const auto c = static_cast<char>(va_arg(args, int));
            line.field(s, {"", 0}, 0, &c, 1, 0, false);
            break;
        }
        case 's': {
            const char* t = va_arg(args, const char*);
            const std::size_t n = s.precision < 0
                                      ? std::strlen(t)
                                      : strnlen(t, static_cast<std::size_t>(s.precision));
            line.field(s, {"", 0}, 0, t, n, 0, false);
            break;
        }
        default:
            line.flush();
            return;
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
        if (!read_conversion(f, s) || !takes(s))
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
