// The rotation's own sin, cos and atan2: the corners of their domains,
// glibc's results on a fixed sample of the inputs a drawing gives them, and
// the fast paths against the exact one.
#include "tests/trig_inputs.h"
#include "trig/probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

using namespace trig_inputs;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

double nan_bits(std::uint64_t u)
{
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

std::string shown(double d)
{
    char b[64];
    std::snprintf(b, sizeof b, "%a (0x%016llx)", d, static_cast<unsigned long long>(bits_of(d)));
    return b;
}

// Bits, not values: the sign of a zero and of a NaN count.
#define EXPECT_BITS(got, want) EXPECT_EQ(shown(got), shown(want))

struct SinCase {
    const char* name;
    double x, sin, cos;
};

// Expected results are glibc's on x86-64, each checked correctly rounded
// against MPFR, but where said.
const SinCase kSinCases[] = {
    {"zero", 0x0p+0, 0x0p+0, 0x1p+0},
    {"minus_zero", -0x0p+0, -0x0p+0, 0x1p+0},
    {"least_subnormal", 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x1p+0},
    {"minus_least_subnormal", -0x0.0000000000001p-1022, -0x0.0000000000001p-1022, 0x1p+0},
    {"least_normal", 0x1p-1022, 0x1p-1022, 0x1p+0},
    {"below_2_to_minus_27", 0x1.fffffffffffffp-28, 0x1.fffffffffffffp-28, 0x1p+0},
    {"2_to_minus_27", 0x1p-27, 0x1p-27, 0x1p+0},
    {"2_to_minus_26", 0x1p-26, 0x1p-26, 0x1.fffffffffffffp-1},
    {"1e_minus_5", 0x1.4f8b588e368f1p-17, 0x1.4f8b588e1e8a2p-17, 0x1.ffffffff920c8p-1},
    {"half", 0x1p-1, 0x1.eaee8744b05fp-2, 0x1.c1528065b7d5p-1},
    {"pi_4", 0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1},
    {"minus_pi_4", -0x1.921fb54442d18p-1, -0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1},
    {"one", 0x1p+0, 0x1.aed548f090ceep-1, 0x1.14a280fb5068cp-1},
    {"minus_one", -0x1p+0, -0x1.aed548f090ceep-1, 0x1.14a280fb5068cp-1},
    {"pi_2", 0x1.921fb54442d18p+0, 0x1p+0, 0x1.1a62633145c07p-54},
    {"minus_pi_2", -0x1.921fb54442d18p+0, -0x1p+0, 0x1.1a62633145c07p-54},
    {"pi", 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1p+0},
    {"minus_pi", -0x1.921fb54442d18p+1, -0x1.1a62633145c07p-53, -0x1p+0},
    {"three_pi_2", 0x1.2d97c7f3321d2p+2, -0x1p+0, -0x1.a79394c9e8a0ap-53},
    {"two_pi", 0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52, 0x1p+0},
    {"four_pi", 0x1.921fb54442d18p+3, -0x1.1a62633145c07p-51, 0x1p+0},
    {"ten_degrees", 0x1.657184ae74487p-3, 0x1.63a1a7e0b7389p-3, 0x1.f838b8c811c17p-1},
    {"ninety_degrees", 0x1.921fb54442d18p+0, 0x1p+0, 0x1.1a62633145c07p-54},
    {"axis_turned_by_90", 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1p+0},
    {"axis_turned_by_minus_90", -0x1.921fb54442d18p+1, -0x1.1a62633145c07p-53, -0x1p+0},
    {"turn_359_999999", 0x1.2d97c7e9d35ap+3, 0x1.2bd86469e4e53p-26, -0x1.fffffffffffffp-1},
    {"below_2_to_19", 0x1.fffffffffffffp+18, 0x1.57481ec7171cap-3, 0x1.f8c1986cbbf43p-1},
    {"2_to_19", 0x1p+19, 0x1.57481ec90fde3p-3, 0x1.f8c1986ca67fap-1},
    {"million", 0x1.e848p+19, -0x1.6664b2568d867p-2, 0x1.df9df9906d32cp-1},
    {"1e22", 0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1},
    // glibc's cos is 8 ulps off here: -0x1.14ae72e6ba227p-61.
    {"hardest_reduction", 0x1.6ac5b262ca1ffp+849, 0x1p+0, -0x1.14ae72e6ba22fp-61},
    {"largest", 0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1},
    {"inf", kInf, nan_bits(0xfff8000000000000), nan_bits(0xfff8000000000000)},
    {"minus_inf", -kInf, nan_bits(0xfff8000000000000), nan_bits(0xfff8000000000000)},
    {"nan", nan_bits(0x7ff8000000000000), nan_bits(0x7ff8000000000000),
     nan_bits(0x7ff8000000000000)},
    {"minus_nan", nan_bits(0xfff8000000000000), nan_bits(0xfff8000000000000),
     nan_bits(0xfff8000000000000)},
    {"nan_payload", nan_bits(0x7ff8000000000001), nan_bits(0x7ff8000000000001),
     nan_bits(0x7ff8000000000001)},
};

class SinCos : public ::testing::TestWithParam<SinCase> {};

TEST_P(SinCos, GiveTheCorrectlyRoundedBits)
{
    const SinCase& c = GetParam();
    EXPECT_BITS(trig::sin(c.x), c.sin);
    EXPECT_BITS(trig::cos(c.x), c.cos);
    EXPECT_BITS(trig::sin_exact(c.x), c.sin);
    EXPECT_BITS(trig::cos_exact(c.x), c.cos);
    double s, co;
    trig::sin_cos(c.x, s, co);
    EXPECT_BITS(s, c.sin);
    EXPECT_BITS(co, c.cos);
}

INSTANTIATE_TEST_SUITE_P(Table, SinCos, ::testing::ValuesIn(kSinCases),
                         [](const ::testing::TestParamInfo<SinCase>& i) {
                             return std::string(i.param.name);
                         });

struct AtanCase {
    const char* name;
    double y, x, atan2;
};

const AtanCase kAtanCases[] = {
    {"zero_zero", 0x0p+0, 0x0p+0, 0x0p+0},
    {"minus_zero_zero", -0x0p+0, 0x0p+0, -0x0p+0},
    {"zero_minus_zero", 0x0p+0, -0x0p+0, 0x1.921fb54442d18p+1},
    {"minus_zero_minus_zero", -0x0p+0, -0x0p+0, -0x1.921fb54442d18p+1},
    {"zero_one", 0x0p+0, 0x1p+0, 0x0p+0},
    {"minus_zero_one", -0x0p+0, 0x1p+0, -0x0p+0},
    {"zero_minus_one", 0x0p+0, -0x1p+0, 0x1.921fb54442d18p+1},
    {"minus_zero_minus_one", -0x0p+0, -0x1p+0, -0x1.921fb54442d18p+1},
    {"one_zero", 0x1p+0, 0x0p+0, 0x1.921fb54442d18p+0},
    {"one_minus_zero", 0x1p+0, -0x0p+0, 0x1.921fb54442d18p+0},
    {"minus_one_zero", -0x1p+0, 0x0p+0, -0x1.921fb54442d18p+0},
    {"minus_one_minus_zero", -0x1p+0, -0x0p+0, -0x1.921fb54442d18p+0},
    {"text_along_x", 0x0p+0, 0x1.ep+4, 0x0p+0},
    {"text_along_minus_x", 0x0p+0, -0x1.ep+4, 0x1.921fb54442d18p+1},
    {"text_along_y", 0x1.ep+4, 0x0p+0, 0x1.921fb54442d18p+0},
    {"text_along_minus_y", -0x1.ep+4, 0x0p+0, -0x1.921fb54442d18p+0},
    {"inf_inf", kInf, kInf, 0x1.921fb54442d18p-1},
    {"inf_minus_inf", kInf, -kInf, 0x1.2d97c7f3321d2p+1},
    {"minus_inf_inf", -kInf, kInf, -0x1.921fb54442d18p-1},
    {"minus_inf_minus_inf", -kInf, -kInf, -0x1.2d97c7f3321d2p+1},
    {"inf_one", kInf, 0x1p+0, 0x1.921fb54442d18p+0},
    {"minus_inf_minus_one", -kInf, -0x1p+0, -0x1.921fb54442d18p+0},
    {"one_inf", 0x1p+0, kInf, 0x0p+0},
    {"minus_one_inf", -0x1p+0, kInf, -0x0p+0},
    {"one_minus_inf", 0x1p+0, -kInf, 0x1.921fb54442d18p+1},
    {"minus_one_minus_inf", -0x1p+0, -kInf, -0x1.921fb54442d18p+1},
    {"nan_one", nan_bits(0x7ff8000000000000), 0x1p+0, nan_bits(0x7ff8000000000000)},
    {"minus_nan_one", nan_bits(0xfff8000000000000), 0x1p+0, nan_bits(0xfff8000000000000)},
    {"one_nan", 0x1p+0, nan_bits(0x7ff8000000000000), nan_bits(0x7ff8000000000000)},
    {"one_minus_nan", 0x1p+0, nan_bits(0xfff8000000000000), nan_bits(0xfff8000000000000)},
    {"nan_minus_nan", nan_bits(0x7ff8000000000001), nan_bits(0xfff8000000000002),
     nan_bits(0xfff8000000000002)},
    {"minus_nan_nan", nan_bits(0xfff8000000000002), nan_bits(0x7ff8000000000001),
     nan_bits(0x7ff8000000000001)},
    {"inf_nan", kInf, nan_bits(0x7ff8000000000003), nan_bits(0x7ff8000000000003)},
    {"one_one", 0x1p+0, 0x1p+0, 0x1.921fb54442d18p-1},
    {"minus_one_minus_one", -0x1p+0, -0x1p+0, -0x1.2d97c7f3321d2p+1},
    {"one_minus_one", 0x1p+0, -0x1p+0, 0x1.2d97c7f3321d2p+1},
    {"three_four", 0x1.8p+1, 0x1p+2, 0x1.4978fa3269ee1p-1},
    {"four_three", 0x1p+2, 0x1.8p+1, 0x1.dac670561bb4fp-1},
    {"minus_four_minus_three", -0x1p+2, -0x1.8p+1, -0x1.1b6e192ebbe44p+1},
    {"turned_text", 0x1.4d678d62a9987p+2, 0x1.d8b52d3b777a6p+4, 0x1.657184ae84a56p-3},
    {"decimals", 0x1.999999999999ap-4, 0x1.3333333333334p-2, 0x1.4978fa3269ee1p-2},
    {"tiny_over_huge", 0x1.56e1fc2f8f359p-997, 0x1.7e43c8800759cp+996, 0x0p+0},
    {"minus_tiny_over_minus_huge", -0x1.56e1fc2f8f359p-997, -0x1.7e43c8800759cp+996,
     -0x1.921fb54442d18p+1},
    {"huge_over_tiny", 0x1.7e43c8800759cp+996, 0x1.56e1fc2f8f359p-997, 0x1.921fb54442d18p+0},
    {"largest_largest", 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.921fb54442d18p-1},
    {"largest_minus_largest", 0x1.fffffffffffffp+1023, -0x1.fffffffffffffp+1023,
     0x1.2d97c7f3321d2p+1},
    {"subnormal_subnormal", 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x1.921fb54442d18p-1},
    {"subnormal_one", 0x0.0000000000001p-1022, 0x1p+0, 0x0.0000000000001p-1022},
    {"least_normal_three", 0x1p-1022, 0x1.8p+1, 0x0.5555555555555p-1022},
    {"one_subnormal", 0x1p+0, 0x0.0000000000001p-1022, 0x1.921fb54442d18p+0},
    {"subnormal_minus_subnormal_pair", -0x0.0000000000018p-1022, 0x0.0000000000005p-1022,
     -0x1.5d8aea74f117ap+0},
    {"quotient_2_to_minus_61", 0x1p-61, 0x1p+0, 0x1p-61},
    {"quotient_below_2_to_minus_61", 0x1.fffffffffffffp-62, 0x1p+0, 0x1.fffffffffffffp-62},
    {"minus_one_2_to_61", -0x1p+0, -0x1p+61, -0x1.921fb54442d18p+1},
    {"table_edge", 0x1.051eb851eb852p-8, 0x1p+0, 0x1.051e5dc3b2c4fp-8},
};

class Arctangent : public ::testing::TestWithParam<AtanCase> {};

TEST_P(Arctangent, GivesTheCorrectlyRoundedBits)
{
    const AtanCase& c = GetParam();
    EXPECT_BITS(trig::atan2(c.y, c.x), c.atan2);
    EXPECT_BITS(trig::atan2_exact(c.y, c.x), c.atan2);
}

INSTANTIATE_TEST_SUITE_P(Table, Arctangent, ::testing::ValuesIn(kAtanCases),
                         [](const ::testing::TestParamInfo<AtanCase>& i) {
                             return std::string(i.param.name);
                         });

enum Fn { Sin, Cos, Atan2 };

// Where glibc is not correctly rounded in the sample below (found and
// checked with tests/trig_check.cpp --list 4000): the function, the domain,
// the input bits and the correctly rounded result, which is ours.
struct NotRounded {
    int fn, domain;
    std::uint64_t y, x, want;
};

const NotRounded kGlibcNotRounded[] = {
    {Sin, 0, 0x3fe7e7a21039f610, 0x0000000000000000, 0x3fe5be218b04662f},
    {Sin, 0, 0xc006febcffa225ce, 0x0000000000000000, 0xbfd0e6091a5a4ad1},
    {Sin, 0, 0x402063074302e7e9, 0x0000000000000000, 0x3fee2c97f566052d},
    {Sin, 0, 0x40188121d88f4591, 0x0000000000000000, 0xbfc4060b67a8537d},
    {Sin, 0, 0x3ff458193d4c7b8c, 0x0000000000000000, 0x3fee93d6a821a319},
    {Sin, 0, 0xc00a6a4a94227378, 0x0000000000000000, 0x3fc46e7bb1a8541f},
    {Sin, 0, 0xc007c9974777134b, 0x0000000000000000, 0xbfc56c52009ea225},
    {Sin, 0, 0x4001f39e5be002fa, 0x0000000000000000, 0x3fe904f83b99b065},
    {Sin, 1, 0x4023142862008154, 0x0000000000000000, 0xbfbd4584855f0dc9},
    {Sin, 1, 0xc007b71ea612801a, 0x0000000000000000, 0xbfc68f76c6f0be61},
    {Sin, 1, 0xc00bcf3095879937, 0x0000000000000000, 0x3fd503f730e0277f},
    {Sin, 1, 0x401746f3e5773928, 0x0000000000000000, 0xbfdca2c7d54e4559},
    {Sin, 1, 0xbfcad1e7c2c0a5fc, 0x0000000000000000, 0xbfca9fc6bd904a7b},
    {Sin, 4, 0x70670f6e2e2c8ec2, 0x0000000000000000, 0x3fdf58eb09446029},
    {Sin, 4, 0x5135e48bb1346aca, 0x0000000000000000, 0x3fc085eb7e2a37bb},
    {Sin, 4, 0x613366456ef541a0, 0x0000000000000000, 0x3fb8b118d8e05609},
    {Sin, 4, 0xc9f0a5181276581e, 0x0000000000000000, 0x3fd91db8887180f9},
    {Sin, 5, 0xc115853743e48bfc, 0x0000000000000000, 0xbfe0c7bc27639d0f},
    {Sin, 5, 0x403c84ee63d9d2f3, 0x0000000000000000, 0xbfcf09d15b9e2c77},
    {Sin, 5, 0x40b489f3044f8214, 0x0000000000000000, 0xbfec2cac91917b27},
    {Cos, 0, 0xbff3160c4e94831c, 0x0000000000000000, 0x3fd79d66aeeed647},
    {Cos, 0, 0x3ffaa40549f658c2, 0x0000000000000000, 0xbfb8177b7ffc17e5},
    {Cos, 0, 0x4014d75ba9e50354, 0x0000000000000000, 0x3fde9101f042d02f},
    {Cos, 0, 0xbfe9594fa6bf0088, 0x0000000000000000, 0x3fe6795cf70c480d},
    {Cos, 0, 0x3feb3981571d7a7a, 0x0000000000000000, 0x3fe519d7e47cf6fd},
    {Cos, 0, 0x3ff44c95687ddc24, 0x0000000000000000, 0x3fd30aa617b6121b},
    {Cos, 0, 0x4011d9178af87a48, 0x0000000000000000, 0xbfcfb728c6f5aeb3},
    {Cos, 0, 0xbfa9547573a3f600, 0x0000000000000000, 0x3feff5fa1ac66bbf},
    {Cos, 0, 0xbff5b863d7ac3df4, 0x0000000000000000, 0x3fcb17ded100fb45},
    {Cos, 0, 0x4011dbece375c042, 0x0000000000000000, 0xbfcf5f4993af10c3},
    {Cos, 0, 0xbfeae61b5da306ac, 0x0000000000000000, 0x3fe558429cbf9aff},
    {Cos, 0, 0x4013559d9975e328, 0x0000000000000000, 0x3fbef4d581e81673},
    {Cos, 1, 0x4026a31d6056ada0, 0x0000000000000000, 0x3fd450a29c1d9805},
    {Cos, 1, 0xc023d84511b3b29a, 0x0000000000000000, 0xbfec1e77bae83af7},
    {Cos, 1, 0xc01d7eb600d62f9e, 0x0000000000000000, 0x3fdd9148d1e6ecd3},
    {Cos, 2, 0x3ff921fb54442d19, 0x0000000000000000, 0xbca72cece675d1fd},
    {Cos, 2, 0x3ff921fb54442d19, 0x0000000000000000, 0xbca72cece675d1fd},
    {Cos, 2, 0x3ff921fb54442d19, 0x0000000000000000, 0xbca72cece675d1fd},
    {Cos, 2, 0x3ff921fb54442d19, 0x0000000000000000, 0xbca72cece675d1fd},
    {Cos, 2, 0xbff921fb54442d19, 0x0000000000000000, 0xbca72cece675d1fd},
    {Cos, 3, 0x3fe4a4c3eeb205bf, 0x0000000000000000, 0x3fe991ab3e919bb7},
    {Cos, 4, 0x44517be74e201606, 0x0000000000000000, 0x3fe9bd81d54417c9},
    {Cos, 4, 0xe0359dfbe2f42fee, 0x0000000000000000, 0x3fc4653c386dc437},
    {Cos, 4, 0x681b016e3ca321da, 0x0000000000000000, 0x3fdfe66bd31a27af},
    {Cos, 4, 0xc5a3eab7c5b350aa, 0x0000000000000000, 0x3fc432ebae5f483f},
    {Cos, 4, 0x548d42f0c37bd39e, 0x0000000000000000, 0x3fd34952e8fe1511},
    {Cos, 5, 0x402bfc2b32f57f4b, 0x0000000000000000, 0x3fc2735fe6a66995},
    {Cos, 5, 0x403dbeb10a74726d, 0x0000000000000000, 0xbfb99e6a88d442df},
    {Cos, 5, 0x40c966624372aab0, 0x0000000000000000, 0x3fc27b48eca1b8a5},
    {Atan2, 0, 0xc113633b0a57a787, 0xc10115bd73f16e4a, 0xbfffc5e8c3d42e1e},
    {Atan2, 1, 0x403f19999999999a, 0xc031ef5c28f5c28f, 0x4000c04dc5394617},
    {Atan2, 1, 0xc02c0ccccccccccd, 0x404b000000000000, 0xbfd0434d947373cb},
    {Atan2, 1, 0x404f19f505d0fa59, 0x404aa7ae147ae148, 0x3feb97676f77c87d},
    {Atan2, 2, 0xc0e1c04000000000, 0x411dd01800000000, 0xbfb304a6308cdfa9},
    {Atan2, 2, 0xc1098b9800000000, 0x4123925600000000, 0xbfd42fb57254c449},
    {Atan2, 6, 0x6a5420790d5fc1d2, 0x6a4009e076a84e76, 0x3ff310f2a60c47a1},
    {Atan2, 6, 0x0e26920f4ae8e28e, 0x8e46a12022fee377, 0x40072d84d2edbef7},
};

constexpr int kSample = 4000;

double ours(int fn, double y, double x)
{
    return fn == Sin ? trig::sin(y) : fn == Cos ? trig::cos(y) : trig::atan2(y, x);
}

double exact(int fn, double y, double x)
{
    return fn == Sin   ? trig::sin_exact(y)
           : fn == Cos ? trig::cos_exact(y)
                       : trig::atan2_exact(y, x);
}

double glibc(int fn, double y, double x)
{
    return fn == Sin ? std::sin(y) : fn == Cos ? std::cos(y) : std::atan2(y, x);
}

// Runs f(fn, domain, index, y, x) over the sample: one stream per function
// and domain, as trig_check --list draws it.
template <class F> void each_input(F f)
{
    for (int fn = Sin; fn <= Atan2; ++fn) {
        int domains = fn == Atan2 ? int{kAtanDomains} : int{kSinDomains};
        for (int d = 0; d < domains; ++d) {
            Rng r{static_cast<std::uint64_t>(1000 * (fn + 1) + d)};
            for (int i = 0; i < kSample; ++i) {
                double y, x = 0;
                if (fn == Atan2)
                    atan2_input(r, d, y, x);
                else
                    y = sin_input(r, d);
                f(fn, d, i, y, x);
            }
        }
    }
}

const char* const kFnName[] = {"sin", "cos", "atan2"};

} // namespace

// The same functions built without SSE2 (tests/CMakeLists.txt).
namespace trig_portable {
double sin(double x);
double cos(double x);
double atan2(double y, double x);
void sin_cos(double x, double& s, double& c);
} // namespace trig_portable

namespace {

TEST(TrigSample, EqualsGlibcWhereverGlibcIsCorrectlyRounded)
{
    int differ = 0;
    each_input([&](int fn, int d, int, double y, double x) {
        double mine = ours(fn, y, x);
        double theirs = glibc(fn, y, x);
        if (bits_of(mine) == bits_of(theirs))
            return;
        ++differ;
        for (const NotRounded& n : kGlibcNotRounded)
            if (n.fn == fn && n.domain == d && n.y == bits_of(y) && n.x == bits_of(x)) {
                EXPECT_BITS(mine, from_bits(n.want));
                return;
            }
        ADD_FAILURE() << kFnName[fn] << "(" << shown(y) << ", " << shown(x) << "): ours "
                      << shown(mine) << ", glibc " << shown(theirs);
    });
    // Each listed input is still one where the two differ.
    EXPECT_EQ(differ, static_cast<int>(std::size(kGlibcNotRounded)));
}

// The SSE2 lanes against their portable twin: the same bits, or the two
// systems' builds could part where one of them lacks SSE2.
TEST(TrigSample, PortableBuildGivesTheSameBits)
{
    each_input([&](int fn, int, int, double y, double x) {
        double mine = ours(fn, y, x);
        double twin = fn == Sin   ? trig_portable::sin(y)
                      : fn == Cos ? trig_portable::cos(y)
                                  : trig_portable::atan2(y, x);
        if (bits_of(mine) != bits_of(twin))
            ADD_FAILURE() << kFnName[fn] << "(" << shown(y) << ", " << shown(x)
                          << "): " << shown(mine) << ", portable " << shown(twin);
        if (fn == Atan2)
            return;
        double s, c, ps, pc;
        trig::sin_cos(y, s, c);
        trig_portable::sin_cos(y, ps, pc);
        if (bits_of(s) != bits_of(ps) || bits_of(c) != bits_of(pc))
            ADD_FAILURE() << "sin_cos(" << shown(y) << "): " << shown(s) << " " << shown(c)
                          << ", portable " << shown(ps) << " " << shown(pc);
    });
}

TEST(TrigSample, FastPathsAgreeWithTheExactPath)
{
    each_input([&](int fn, int, int i, double y, double x) {
        if (i % 8 != 0)
            return;
        double fast = ours(fn, y, x);
        double slow = exact(fn, y, x);
        if (bits_of(fast) != bits_of(slow))
            ADD_FAILURE() << kFnName[fn] << "(" << shown(y) << ", " << shown(x) << "): fast "
                          << shown(fast) << ", exact " << shown(slow);
        if (fn == Atan2)
            return;
        double s, c;
        trig::sin_cos(y, s, c);
        if (bits_of(fn == Sin ? s : c) != bits_of(slow))
            ADD_FAILURE() << kFnName[fn] << "(" << shown(y)
                          << ") by sin_cos: " << shown(fn == Sin ? s : c) << ", exact "
                          << shown(slow);
    });
}

} // namespace
