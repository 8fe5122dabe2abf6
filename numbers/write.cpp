// Writing numbers: the digits are std::to_chars's, whose "%.Nf" is exact and
// rounds ties to even as glibc's printf does.
#include "numbers.h"

#include <charconv>

std::size_t format_fixed(char* out, double v, int precision)
{
    const auto r = std::to_chars(out, out + kFixedMax, v, std::chars_format::fixed, precision);
    return static_cast<std::size_t>(r.ptr - out);
}

std::size_t format_unsigned(char* out, unsigned v, int base)
{
    const auto r = std::to_chars(out, out + kWholeMax, v, base);
    return static_cast<std::size_t>(r.ptr - out);
}
