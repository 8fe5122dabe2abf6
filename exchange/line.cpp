// The output line builder: the one place where record text is formatted.
#include "exchange.h"

#include "platform/platform.h"

#include <cstring>

Line& Line::u(unsigned v)
{
    char tmp[10];
    int n = 0;
    do {
        tmp[sizeof tmp - 1 - n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    return bytes(tmp + sizeof tmp - n, n);
}

Line& Line::d(int v)
{
    if (v < 0) {
        c('-');
        return u(0u - static_cast<unsigned>(v));
    }
    return u(static_cast<unsigned>(v));
}

Line& Line::x(unsigned v, int width)
{
    char tmp[8];
    int n = 0;
    do {
        tmp[sizeof tmp - 1 - n++] = "0123456789abcdef"[v & 15];
        v >>= 4;
    } while (v != 0);
    for (; n < width; --width)
        c('0');
    return bytes(tmp + sizeof tmp - n, n);
}

Line::Line(TextOut* out) : b_(out->line_room(kMax)), in_(out) {}

Line& Line::f_near_end(double v, int decimals)
{
    char tmp[kFixedMax];
    return bytes(tmp, format_fixed(tmp, v, decimals));
}

void Line::to(TextOut* out) const
{
    if (out == in_)
        out->take_line(n_);
    else
        out->write(b_, n_);
}

void Line::to(std::FILE* out) const
{
    std::fwrite(b_, 1, n_, out);
}
