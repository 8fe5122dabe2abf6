// Inputs for the checks of rotation/trig: the values a drawing gives the
// rotation, and the harder corners of each function's domain. The same seed
// gives the same inputs on every system.
#pragma once

#include "numbers/numbers.h"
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

inline double from_bits(std::uint64_t u)
{
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

inline std::uint64_t bits_of(double d)
{
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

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

enum SinDomain {
    Turned,   // theta +- u as the rotation forms them
    FourPi,   // uniform in [-4 pi, 4 pi]
    NearAxis, // near multiples of pi/2 up to 8 pi/2, down to one ulp
    SmallArg, // 2^-30 to 1
    Large,    // beyond the fast range, up to the largest double
    Middle,   // 4 to 2^19, the rest of the fast range
    FarAxis,  // near multiples of pi/2 in all of the fast range
    Between,  // halfway between the fast path's table points j pi/1024,
              // where its error bound is reached, most often by the ends of
              // the quarters
    kSinDomains
};

inline const char* sin_domain_name(int d)
{
    static const char* const names[] = {"turned", "four-pi", "near-axis", "small",
                                        "large",  "middle",  "far-axis",  "between"};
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
    case FourPi:
        return (2.0 * r.unit() - 1.0) * 4.0 * pai;
    case NearAxis: {
        double base = static_cast<double>(static_cast<int>(r.below(17)) - 8) * (pai / 2);
        if (r.coin()) {
            std::uint64_t b = bits_of(base) + r.below(64) - 32;
            return base == 0 ? log_uniform(r, -60, -20) : from_bits(b);
        }
        return base + log_uniform(r, -60, -2);
    }
    case SmallArg:
        return log_uniform(r, -30, 0);
    case Large:
        return log_uniform(r, 4, 1023);
    case Middle:
        return log_uniform(r, 2, 18);
    case FarAxis: {
        double k = static_cast<double>(1 + r.below(1u << 19));
        std::uint64_t b = bits_of(k * (pai / 2)) + r.below(16) - 8;
        return r.coin() ? -from_bits(b) : from_bits(b);
    }
    default: {
        static const double ends[] = {0.5, 1.5, 2.5, 509.5, 510.5, 511.5};
        double step = r.below(4) == 0 ? static_cast<double>(r.below(512)) + 0.5
                                      : ends[r.below(sizeof ends / sizeof ends[0])];
        double quarter = static_cast<double>(r.below(r.below(4) == 0 ? 333000 : 8));
        double x = (quarter * 512 + step) * (pai / 1024);
        std::uint64_t b = bits_of(x) + r.below(16) - 8;
        return r.coin() ? -from_bits(b) : from_bits(b);
    }
    }
}

} // namespace trig_inputs
