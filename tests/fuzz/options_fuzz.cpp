// Arbitrary arguments, separated by NUL bytes, through the option parser as
// the driver hands them over. Whatever they hold, every setting must end
// inside its range or at its default.
#include "run/run.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void finding(const char* what)
{
    std::fprintf(stderr, "options fuzz: %s\n", what);
    std::abort();
}

bool kept_or_within(int v, int fallback, int lo, int hi)
{
    return v == fallback || (v >= lo && v <= hi);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The echo from trace level 3 on goes to standard output.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        finding("no /dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each argument in its own allocation, so that a read past its end shows.
    std::vector<std::vector<char>> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        args.back().push_back(static_cast<char>(data[i]));
        if (data[i] == 0)
            args.emplace_back();
    }
    args.back().push_back(0);

    run = RunState{};
    for (const auto& a : args)
        if (a[0] == '-' || a[0] == '/')
            opt(a.data());

    const RunState fresh;
    if (run.isTest < 0 || run.isTest > 6)
        finding("trace level out of range");
    // NaN fails both tests.
    if (!(run.ANGLE == fresh.ANGLE || std::fabs(run.ANGLE) < 360.0))
        finding("angle out of range");
    if (!(run.Amp == fresh.Amp || run.Amp >= 0.5))
        finding("Amp out of range");
    if (!kept_or_within(run.iBOKE, fresh.iBOKE, 1, 6) ||
        !kept_or_within(run.iGRAY, fresh.iGRAY, 0, 5) ||
        !kept_or_within(run.iDivN, fresh.iDivN, 1, 500) ||
        !kept_or_within(run.iPEN1, fresh.iPEN1, 0, 10) ||
        !kept_or_within(run.iPEN2, fresh.iPEN2, 0, 10) ||
        !kept_or_within(run.iMode, fresh.iMode, 0, 9) ||
        !kept_or_within(run.isNUM, fresh.isNUM, 0, 1) ||
        !kept_or_within(run.iOFFSET, fresh.iOFFSET, 0, 5))
        finding("a ranged option out of range");
    if (run.iMOJI_w > 30)
        finding("/w above 30");
    if (run.exsyu < -9 || run.exsyu > 9 || run.exiro < -214748364 || run.exiro > 214748364)
        finding("/e split wrongly");
    if (run.isSunpo != 0 && run.isSunpo != 1)
        finding("/s not a switch");
    return 0;
}
