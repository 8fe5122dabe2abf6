// The one writer of output lines. A line is built in a chunk of its own and
// handed on whole; a piece that does not fit the chunk is never cut: what is
// built goes out first, then the piece.
#include "put.h"

#include "numbers/numbers.h"
#include "platform/platform.h"

#include <cstdarg>
#include <cstring>

namespace {

class Builder {
  public:
    Builder(TextOut* out, std::FILE* file) : out_(out), file_(file) {}
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    ~Builder() { send(b_, n_); }

    void bytes(const char* p, std::size_t n)
    {
        if (n > sizeof b_ - n_) {
            send(b_, n_);
            n_ = 0;
            if (n > sizeof b_)
                return send(p, n);
        }
        std::memcpy(b_ + n_, p, n);
        n_ += n;
    }
    // Room for n bytes at the end, of which take() keeps what was written.
    char* room(std::size_t n)
    {
        if (n > sizeof b_ - n_) {
            send(b_, n_);
            n_ = 0;
        }
        return b_ + n_;
    }
    void take(std::size_t n) { n_ += n; }

  private:
    void send(const char* p, std::size_t n)
    {
        if (out_ != nullptr)
            out_->write(p, n);
        else if (n != 0)
            std::fwrite(p, 1, n, file_);
    }

    TextOut* out_;
    std::FILE* file_;
    std::size_t n_ = 0;
    char b_[kPutChunk];
};

void vput(Builder& b, const char* f, va_list args)
{
    while (*f != 0) {
        const char* literal = f;
        while (*f != 0 && *f != '%')
            ++f;
        b.bytes(literal, static_cast<std::size_t>(f - literal));
        if (*f == 0)
            break;
        ++f;
        int width = 0;
        for (; *f >= '0' && *f <= '9'; ++f)
            width = width * 10 + (*f - '0');
        int precision = -1;
        if (*f == '.') {
            ++f;
            precision = 0;
            if (*f == '*') {
                precision = va_arg(args, int);
                ++f;
            }
            for (; *f >= '0' && *f <= '9'; ++f)
                precision = precision * 10 + (*f - '0');
        }
        if (*f == 'l')
            ++f;
        switch (*f++) {
        case 'd':
            b.take(format_int(b.room(kWholeMax), va_arg(args, int)));
            break;
        case 'u':
            b.take(format_unsigned(b.room(kWholeMax), va_arg(args, unsigned)));
            break;
        case 'x':
            b.take(format_hex(b.room(kHexWidthMax), va_arg(args, unsigned), width));
            break;
        case 'f':
            b.take(format_fixed(b.room(kFixedMax), va_arg(args, double),
                                precision < 0    ? 6
                                : precision < 1  ? 1
                                : precision > 12 ? 12
                                                 : precision));
            break;
        case 's': {
            const char* s = va_arg(args, const char*);
            b.bytes(s, precision < 0 ? std::strlen(s)
                                     : strnlen(s, static_cast<std::size_t>(precision)));
            break;
        }
        case 'c': {
            const char c = static_cast<char>(va_arg(args, int));
            b.bytes(&c, 1);
            break;
        }
        case '%':
            b.bytes("%", 1);
            break;
        default:
            // The compiler has refused every other conversion.
            return;
        }
    }
}

} // namespace

void put(TextOut* out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Builder b(out, nullptr);
    vput(b, format, args);
    va_end(args);
}

void put(std::FILE* out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Builder b(nullptr, out);
    vput(b, format, args);
    va_end(args);
}
