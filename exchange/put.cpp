// The one writer of output lines. A line is built in a chunk of its own and
// handed on whole; a piece that does not fit the chunk is never cut: what is
// built goes out first, then the piece.
#include "put.h"

#include "numbers/numbers.h"
#include "platform/platform.h"

#include <cstdarg>
#include <cstring>

namespace {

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

int number(const char*& f)
{
    int v = 0;
    for (; *f >= '0' && *f <= '9'; ++f)
        v = v < 1000 ? v * 10 + (*f - '0') : v;
    return v;
}

int decimals(int precision)
{
    return precision < 0 ? 6 : precision < 1 ? 1 : precision > 12 ? 12 : precision;
}

void vput(Sink sink, const char* f, va_list args)
{
    char b[kPutChunk];
    char* o = b;
    // Room for n more bytes: what is built goes out first where it lacks.
    auto room = [&](std::size_t n) {
        if (static_cast<std::size_t>(b + sizeof b - o) < n) {
            sink.send(b, static_cast<std::size_t>(o - b));
            o = b;
        }
    };
    auto fixed = [&](double v, int precision) {
        room(kFixedMax);
        o += format_fixed(o, v, decimals(precision));
    };
    for (char c; (c = *f++) != 0;) {
        if (c != '%') {
            room(1);
            *o++ = c;
            continue;
        }
        // "%.*f", the numbers of every text record, at a glance.
        if (f[0] == '.' && f[1] == '*' && f[2] == 'f') {
            const int precision = va_arg(args, int);
            fixed(va_arg(args, double), precision);
            f += 3;
            continue;
        }
        const int width = number(f);
        int precision = -1;
        if (*f == '.') {
            precision = *++f == '*' ? (++f, va_arg(args, int)) : number(f);
        }
        f += *f == 'l';
        const char conversion = *f;
        f += conversion != 0;
        switch (conversion) {
        case 'f':
            fixed(va_arg(args, double), precision);
            break;
        case 's': {
            const char* s = va_arg(args, const char*);
            const std::size_t n =
                precision < 0 ? std::strlen(s) : strnlen(s, static_cast<std::size_t>(precision));
            room(n);
            if (n > sizeof b) {
                sink.send(s, n);
                break;
            }
            std::memcpy(o, s, n);
            o += n;
            break;
        }
        case 'd':
            room(kWholeMax);
            o += format_int(o, va_arg(args, int));
            break;
        case 'u':
            room(kWholeMax);
            o += format_unsigned(o, va_arg(args, unsigned));
            break;
        case 'x':
            room(kHexWidthMax);
            o += format_hex(o, va_arg(args, unsigned), width);
            break;
        case 'c':
            room(1);
            *o++ = static_cast<char>(va_arg(args, int));
            break;
        case '%':
            room(1);
            *o++ = '%';
            break;
        default:
            // The compiler has refused every other conversion.
            break;
        }
    }
    sink.send(b, static_cast<std::size_t>(o - b));
}

} // namespace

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
