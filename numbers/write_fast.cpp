// Writing numbers, the fast path: "%.9f", the nine decimals of a text's
// numbers, for the doubles that drawings hold, from two 64-bit products.
#include "numbers.h"

#include "digits.h"

#include <cstdint>
#include <cstring>

using namespace digits;

char* fixed_nine(char* out, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // From 2^-12 to below 2^23, v = m * 2^(s - 64) with s up to 34.
    std::uint64_t s = ((bits << 1) >> 53) - 1011;
    if (s > 34)
        return far_nine(out, v);
    *out = '-';
    char* o = out + (bits >> 63);
    std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
    u128 ten = static_cast<u128>(m) * kNineScales.tens[s];
    auto top = static_cast<std::uint64_t>(ten >> 64);
    u128 rest = static_cast<u128>(static_cast<std::uint64_t>(ten)) * kPow10[8];
    auto low = static_cast<std::uint64_t>(rest >> 64);
    auto below = static_cast<std::uint64_t>(rest);
    // Half to even: an odd value adds one to the bits below it, which then
    // pass the half at the half already. They are even (so are 10 and 10^8)
    // and take the one without overflow.
    low += below + (low & 1) > std::uint64_t{1} << 63;
    if (low == kPow10[8]) {
        ++top;
        low = 0;
    }
    unsigned z = kNineScales.lead[s] - (top >= kNineScales.next[s]);
    return put_nine(o, top, low, z);
}
