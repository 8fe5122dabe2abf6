// The bits of doubles, for the tests and for the tools that share their
// inputs (tests/trig_inputs.h), on every system they build for.
#pragma once

#include <cstdint>
#include <cstring>

namespace bytes {

// A double's bits, and the double of some bits.
inline std::uint64_t bits_of(double d)
{
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

inline double from_bits(std::uint64_t u)
{
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

} // namespace bytes
