// Instructions per call of the rotation's trigonometry, beside the C
// library's, on the arguments a drawing gives them. Counted, not timed:
//   valgrind --tool=callgrind --callgrind-out-file=trig.out build/bench/trig_bench
//   callgrind_annotate --inclusive=yes trig.out | grep loop_
// Each loop_ function's inclusive count divided by its calls (printed) is
// the cost of one call.
#include "platform/compat.h"
#include "tests/trig_inputs.h"
#include "trig/probe.h"

#include <cmath>
#include <cstdio>
#include <vector>

using namespace trig_inputs;

namespace {

using Unary = double (*)(double);
using Binary = double (*)(double, double);

double std_sin(double x)
{
    return std::sin(x);
}
double std_cos(double x)
{
    return std::cos(x);
}
double std_atan2(double y, double x)
{
    return std::atan2(y, x);
}
// Both values, as the rotation asks for them.
double trig_sin_cos(double x)
{
    double s, c;
    trig::sin_cos(x, s, c);
    // Adding the two uses both results, so neither can be dropped as unused work, and gives the
    // single double that LOOP1 sums.
    return s + c;
}
double exact_sin_cos(double x)
{
    double s, c;
    trig::sin_cos_exact(x, s, c);
    return s + c;
}

// Callgrind counts by function, so each loop has to stay one of its own: inlined into main it
// would have no loop_ line to find. The returned sum keeps the calls from being removed. Loading
// and adding are counted too, for whichever fn is measured.
#define LOOP1(name, fn)                                                                            \
    TT_NOINLINE double name(const std::vector<double>& v)                                          \
    {                                                                                              \
        double s = 0;                                                                              \
        for (double x : v)                                                                         \
            s += fn(x);                                                                            \
        return s;                                                                                  \
    }
// The index runs to y's size and reads x at the same place, so x must be at least as long.
#define LOOP2(name, fn)                                                                            \
    TT_NOINLINE double name(const std::vector<double>& y, const std::vector<double>& x)            \
    {                                                                                              \
        double s = 0;                                                                              \
        for (std::size_t i = 0; i < y.size(); ++i)                                                 \
            s += fn(y[i], x[i]);                                                                   \
        return s;                                                                                  \
    }

LOOP1(loop_trig_sin_cos, trig_sin_cos)
LOOP1(loop_std_sin, std_sin)
LOOP1(loop_std_cos, std_cos)
LOOP1(loop_exact_sin_cos, exact_sin_cos)
LOOP2(loop_trig_atan2, trig::atan2)
LOOP2(loop_std_atan2, std_atan2)
LOOP2(loop_exact_atan2, trig::atan2_exact)

} // namespace

int main()
{
    const int n = 200000;
    // The exact loops get a hundredth of the calls, and their counts are divided by this instead
    // of n: 8000000 instructions are 4000 a call there, but 40 a call in the other loops. It must
    // not exceed n, since the copies below take this many elements.
    const int slow = 2000;
    Rng r{2024};
    std::vector<double> phi, ys, xs;
    for (int i = 0; i < n; ++i) {
        double y, x;
        // Both kinds of input are drawn from the one generator, so swapping the two calls or
        // adding a draw changes the arguments and with them the counts.
        atan2_input(r, Drawing, y, x);
        ys.push_back(y);
        xs.push_back(x);
        phi.push_back(sin_input(r, Turned));
    }
    std::vector<double> phi_slow(phi.begin(), phi.begin() + slow);
    std::vector<double> ys_slow(ys.begin(), ys.begin() + slow);
    std::vector<double> xs_slow(xs.begin(), xs.begin() + slow);
    // One call of trig_sin_cos yields both values, so its cost compares with loop_std_sin and
    // loop_std_cos together. Printing the total makes the results needed.
    double s = loop_trig_sin_cos(phi) + loop_std_sin(phi) + loop_std_cos(phi) +
               loop_trig_atan2(ys, xs) + loop_std_atan2(ys, xs) + loop_exact_sin_cos(phi_slow) +
               loop_exact_atan2(ys_slow, xs_slow);
    std::printf("calls: %d per loop, %d per loop_exact_ (checksum %g)\n", n, slow, s);
    return 0;
}
