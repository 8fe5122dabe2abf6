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

Line& Line::f(double v, int decimals)
{
    if (sizeof b_ - n_ >= kFixedMax) {
        n_ += format_fixed(b_ + n_, v, decimals);
        return *this;
    }
    char tmp[kFixedMax];
    return bytes(tmp, format_fixed(tmp, v, decimals));
}

void Line::to(TextOut* out) const
{
    out->write(b_, n_);
}

void Line::to(std::FILE* out) const
{
    std::fwrite(b_, 1, n_, out);
}
