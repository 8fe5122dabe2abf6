// The output line builder under every format string.
#include "format.h"

#include "platform/platform.h"

#include <cstring>

// Digits come lowest first and fill tmp from its end: 507 puts 7, 0 and 5 into tmp[9], tmp[8] and
// tmp[7]. Ten places hold 4294967295, and 0 still gives one digit.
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
        // Negated as unsigned, since -v would overflow for the smallest int: -2147483648 gives
        // 2147483648.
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
    // For 0x1f and width 6, n is 2 and four zeros go out; a width below n cuts nothing.
    for (; n < width; --width)
        c('0');
    return bytes(tmp + sizeof tmp - n, n);
}

Line::Line(TextOut* out) : b_(out->line_room(kMax)), out_(out) {}

void Line::spill()
{
    end();
    // Only after end(), which takes the length from n_; without the reset the next piece would
    // land behind bytes already handed over.
    n_ = 0;
    if (out_ != nullptr)
        b_ = out_->line_room(kMax);
}

Line& Line::long_bytes(const char* p, std::size_t n)
{
    spill();
    // Written past the room that b_ points into, so the room is taken anew.
    if (out_ != nullptr) {
        out_->write(p, n);
        b_ = out_->line_room(kMax);
    } else {
        std::fwrite(p, 1, n, file_);
    }
    return *this;
}

void Line::end()
{
    if (out_ != nullptr)
        out_->take_line(n_);
    else
        std::fwrite(b_, 1, n_, file_);
}
