// Inputs for the checks of rotation/trig: the values a drawing gives the
// rotation, and the harder corners of each function's domain. The same seed
// gives the same inputs on every system.
#pragma once

#include "numbers/numbers.h"
#include "tests/bits.h"
#include "trig/probe.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace trig_inputs {

struct Rng {
    std::uint64_t s;
    std::uint64_t next()
    {
        std::uint64_t z = (s += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }
    std::uint64_t below(std::uint64_t n) { return next() % n; }
    double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }
    bool coin() { return (next() & 1) != 0; }
};

using bytes::bits_of;
using bytes::from_bits;

// A decimal as the exchange file writes it: whole part below `whole`, up to
// `decimals` digits after the point, either sign; read as the reader reads it.
// No C library conversion, so that every system draws the same values.
inline double decimal(Rng& r, std::uint64_t whole, int decimals)
{
    char s[64];
    int n = 0;
    if (r.coin())
        s[n++] = '-';
    char digits[24];
    int k = 0;
    for (std::uint64_t w = r.below(whole); k == 0 || w != 0; w /= 10)
        digits[k++] = static_cast<char>('0' + w % 10);
    while (k > 0)
        s[n++] = digits[--k];
    s[n++] = '.';
    int d = static_cast<int>(r.below(static_cast<std::uint64_t>(decimals) + 1));
    for (int i = 0; i < d; ++i)
        s[n++] = static_cast<char>('0' + r.below(10));
    const char* p = s;
    double v = 0;
    scan_double(p, s + n, v);
    return v;
}

// 2^e for e uniform in [lo, hi], times a random significand and sign.
inline double log_uniform(Rng& r, int lo, int hi)
{
    int e = lo + static_cast<int>(r.below(static_cast<std::uint64_t>(hi - lo + 1)));
    double m = 1.0 + r.unit();
    return (r.coin() ? -1.0 : 1.0) * std::ldexp(m, e);
}

inline double any_finite(Rng& r)
{
    for (;;) {
        double d = from_bits(r.next());
        if (std::isfinite(d))
            return d;
    }
}

enum AtanDomain {
    Drawing,   // coordinates up to 1e6 with up to 12 decimals
    Small,     // vectors of text sizes: up to 100, up to 6 decimals
    Whole,     // integers, many of them small
    Axis,      // one component zero (of either sign) or nearly so
    Tiny,      // tiny components, alone or beside large ones
    AnyFinite, // any finite bit patterns
    Edges,     // the edges of the arithmetic: quotients at the ends of the
               // table's intervals and of the tiny range, the largest and
               // the subnormal components
    kAtanDomains
};

inline const char* atan_domain_name(int d)
{
    static const char* const names[] = {"drawing", "small",      "whole", "axis",
                                        "tiny",    "any-finite", "edges"};
    return names[d];
}

inline void atan2_input(Rng& r, int domain, double& y, double& x)
{
    switch (domain) {
    case Drawing:
        y = decimal(r, 1000000, 12);
        x = decimal(r, 1000000, 12);
        break;
    case Small:
        y = decimal(r, 100, 6);
        x = decimal(r, 100, 6);
        break;
    case Whole: {
        std::uint64_t span = r.coin() ? 21 : 2000001;
        y = static_cast<double>(static_cast<std::int64_t>(r.below(span)) -
                                static_cast<std::int64_t>(span / 2));
        x = static_cast<double>(static_cast<std::int64_t>(r.below(span)) -
                                static_cast<std::int64_t>(span / 2));
        break;
    }
    case Axis: {
        double v = decimal(r, 1000000, 12);
        double w =
            r.below(4) == 0 ? log_uniform(r, -1074, -20) * std::fabs(v) : (r.coin() ? 0.0 : -0.0);
        if (r.coin()) {
            y = w;
            x = v;
        } else {
            y = v;
            x = w;
        }
        break;
    }
    case Tiny:
        y = log_uniform(r, -1074, -900);
        x = r.coin() ? log_uniform(r, -1074, -900) : log_uniform(r, -1100, 100);
        if (r.coin()) {
            double t = x;
            x = y;
            y = t;
        }
        break;
    case AnyFinite:
        y = any_finite(r);
        x = any_finite(r);
        break;
    default: {
        // b at any scale, a = b * q for a q at an edge, each nudged by ulps.
        double b = std::fabs(r.below(4) == 0 ? any_finite(r) : log_uniform(r, -1074, 1023));
        double q;
        switch (r.below(4)) {
        case 0: // where the table's interval i/256 ends
            q = (static_cast<double>(r.below(256)) + (r.coin() ? 0.51 : 0.49)) / 256;
            break;
        case 1: // where the tiny quotients begin
            q = std::ldexp(1.0 + 0x1p-20 * static_cast<double>(r.below(3)), -61) *
                (r.coin() ? 1.0 : 0.5);
            break;
        case 2: // on a table point
            q = static_cast<double>(r.below(257)) / 256;
            break;
        default:
            q = r.unit();
            break;
        }
        double a = b * q;
        std::uint64_t ua = bits_of(a) + r.below(9) - 4;
        a = std::isfinite(from_bits(ua)) ? from_bits(ua) : a;
        if (a == 0)
            a = from_bits(1);
        y = r.coin() ? -a : a;
        x = r.coin() ? -b : b;
        if (r.coin()) {
            double t = x;
            x = y;
            y = t;
        }
        break;
    }
    }
}

// The domain of sin and cos is |x| < 12 (trig/trig.h), which holds the
// turn's angles, below 3 pi.
enum SinDomain {
    Turned,   // theta +- u as the rotation forms them
    ThreePi,  // uniform in [-3 pi, 3 pi]
    NearAxis, // near the multiples of pi/2 below 12, down to one ulp
    SmallArg, // 2^-30 to 1
    Between,  // halfway between the fast path's table points j pi/1024,
              // where its error bound is reached, most often by the ends of
              // the quarters
    kSinDomains
};

inline const char* sin_domain_name(int d)
{
    static const char* const names[] = {"turned", "three-pi", "near-axis", "small", "between"};
    return names[d];
}

inline double sin_input(Rng& r, int domain)
{
    const double pai = 3.141592653589793;
    switch (domain) {
    case Turned: {
        double y, x;
        atan2_input(r, static_cast<int>(r.below(4)), y, x);
        double angle = r.below(8) == 0 ? static_cast<double>(static_cast<int>(r.below(719)) - 359)
                                       : decimal(r, 360, 6);
        double u = angle * pai / 180.0;
        return r.coin() ? trig::atan2(y, x) + u : trig::atan2(y, x) - u;
    }
    case ThreePi:
        return (2.0 * r.unit() - 1.0) * 3.0 * pai;
    case NearAxis: {
        double base = static_cast<double>(static_cast<int>(r.below(15)) - 7) * (pai / 2);
        if (r.coin()) {
            std::uint64_t b = bits_of(base) + r.below(64) - 32;
            return base == 0 ? log_uniform(r, -60, -20) : from_bits(b);
        }
        return base + log_uniform(r, -60, -2);
    }
    case SmallArg:
        return log_uniform(r, -30, 0);
    default: {
        static const double ends[] = {0.5, 1.5, 2.5, 509.5, 510.5, 511.5};
        double step = r.below(4) == 0 ? static_cast<double>(r.below(512)) + 0.5
                                      : ends[r.below(sizeof ends / sizeof ends[0])];
        double quarter = static_cast<double>(r.below(7));
        double x = (quarter * 512 + step) * (pai / 1024);
        std::uint64_t b = bits_of(x) + r.below(16) - 8;
        return r.coin() ? -from_bits(b) : from_bits(b);
    }
    }
}

// Known hard cases in the domains: inputs where glibc 2.36 is not correctly
// rounded, the hardest of the samples to round. Each is checked by
// tools/trig_check and stored with its correctly rounded result in
// tests/trig_sample.inc.
struct Hard {
    int fn; // 0 sin, 1 cos, 2 atan2
    std::uint64_t y, x;
};
inline constexpr Hard kHardCases[] = {
    {0, 0x3fe7e7a21039f610, 0},
    {0, 0xc006febcffa225ce, 0},
    {0, 0x402063074302e7e9, 0},
    {0, 0x40188121d88f4591, 0},
    {0, 0x3ff458193d4c7b8c, 0},
    {0, 0xc00a6a4a94227378, 0},
    {0, 0xc007c9974777134b, 0},
    {0, 0x4001f39e5be002fa, 0},
    {0, 0x4023142862008154, 0},
    {0, 0xc007b71ea612801a, 0},
    {0, 0xc00bcf3095879937, 0},
    {0, 0x401746f3e5773928, 0},
    {0, 0xbfcad1e7c2c0a5fc, 0},
    {1, 0xbff3160c4e94831c, 0},
    {1, 0x3ffaa40549f658c2, 0},
    {1, 0x4014d75ba9e50354, 0},
    {1, 0xbfe9594fa6bf0088, 0},
    {1, 0x3feb3981571d7a7a, 0},
    {1, 0x3ff44c95687ddc24, 0},
    {1, 0x4011d9178af87a48, 0},
    {1, 0xbfa9547573a3f600, 0},
    {1, 0xbff5b863d7ac3df4, 0},
    {1, 0x4011dbece375c042, 0},
    {1, 0xbfeae61b5da306ac, 0},
    {1, 0x4013559d9975e328, 0},
    {1, 0x4026a31d6056ada0, 0},
    {1, 0xc023d84511b3b29a, 0},
    {1, 0xc01d7eb600d62f9e, 0},
    {1, 0x3ff921fb54442d19, 0},
    {1, 0xbff921fb54442d19, 0},
    {1, 0x3fe4a4c3eeb205bf, 0},
    {2, 0xc113633b0a57a787, 0xc10115bd73f16e4a},
    {2, 0x403f19999999999a, 0xc031ef5c28f5c28f},
    {2, 0xc02c0ccccccccccd, 0x404b000000000000},
    {2, 0x404f19f505d0fa59, 0x404aa7ae147ae148},
    {2, 0xc0e1c04000000000, 0x411dd01800000000},
    {2, 0xc1098b9800000000, 0x4123925600000000},
    {2, 0x6a5420790d5fc1d2, 0x6a4009e076a84e76},
    {2, 0x0e26920f4ae8e28e, 0x8e46a12022fee377},
};

} // namespace trig_inputs
