// The rotation's own sin, cos and atan2: the corners of their domains, a
// sample of the inputs a drawing gives them and inputs that the fast path
// hands on to the exact path, with their correctly rounded results stored
// once (tools/trig_check --sample, --handed-on), so that no C library's
// functions are taken for the truth.
#include "tests/bytes.h"
#include "trig/probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

using bytes::bits_of;
using bytes::from_bits;

// The tables use this for infinite arguments. The results have no infinite entry, since sine and
// cosine turn an infinity into a NaN and atan2 gives a finite angle for it.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Renders a double as its hexadecimal value followed by its raw 64 bits. EXPECT_BITS compares
// these strings, so a failure prints both forms. The bits decide where the value alone cannot: two
// NaNs with different payloads may both print as "nan" but differ in the part in brackets.
std::string shown(double d)
{
    // The longest text fits: a finite double takes up to 24 characters, as in
    // -0x1.fffffffffffffp+1023, and the bits with blank, brackets and 0x take 21 more, which makes
    // 46 with the closing zero.
    char b[64];
    // The cast makes the argument match %llx on every platform, since std::uint64_t may be
    // unsigned long rather than unsigned long long.
    std::snprintf(b, sizeof b, "%a (0x%016llx)", d, static_cast<unsigned long long>(bits_of(d)));
    return b;
}

// Bits, not values: the sign of a zero and of a NaN count.
#define EXPECT_BITS(got, want) EXPECT_EQ(shown(got), shown(want))

// One row holds an argument and both of its results, because sin_cos delivers sine and cosine from
// a single call.
struct SinCase {
    const char* name;
    // Hexadecimal literals state each double exactly, so no decimal conversion can shift a last
    // bit. Worked example: for x = 2^-26 the cosine is about 1 - 2^-53, the double just below 1,
    // and the table has 0x1.fffffffffffffp-1. For x = 2^-27 it is about 1 - 2^-55, which rounds to
    // 1.
    double x, sin, cos;
};

// Correctly rounded results, each checked against MPFR. Beyond the domain
// (|x| < 12) the result is the NaN of an invalid operation, as for an
// infinity; a NaN passes through.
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
    {"ten_degrees", 0x1.657184ae74487p-3, 0x1.63a1a7e0b7389p-3, 0x1.f838b8c811c17p-1},
    {"ninety_degrees", 0x1.921fb54442d18p+0, 0x1p+0, 0x1.1a62633145c07p-54},
    {"axis_turned_by_90", 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1p+0},
    {"axis_turned_by_minus_90", -0x1.921fb54442d18p+1, -0x1.1a62633145c07p-53, -0x1p+0},
    {"turn_359_999999", 0x1.2d97c7e9d35ap+3, 0x1.2bd86469e4e53p-26, -0x1.fffffffffffffp-1},
    {"three_pi", 0x1.2d97c7f3321d2p+3, 0x1.a79394c9e8a0ap-52, -0x1p+0},
    {"below_12", 0x1.7ffffffffffffp+3, -0x1.12b9af7d765b3p-1, 0x1.b00da046b65dap-1},
    {"minus_below_12", -0x1.7ffffffffffffp+3, 0x1.12b9af7d765b3p-1, 0x1.b00da046b65dap-1},
    {"twelve", 0x1.8p+3, from_bits(0xfff8000000000000), from_bits(0xfff8000000000000)},
    {"four_pi", 0x1.921fb54442d18p+3, from_bits(0xfff8000000000000), from_bits(0xfff8000000000000)},
    {"largest", 0x1.fffffffffffffp+1023, from_bits(0xfff8000000000000),
     from_bits(0xfff8000000000000)},
    {"inf", kInf, from_bits(0xfff8000000000000), from_bits(0xfff8000000000000)},
    {"minus_inf", -kInf, from_bits(0xfff8000000000000), from_bits(0xfff8000000000000)},
    {"nan", from_bits(0x7ff8000000000000), from_bits(0x7ff8000000000000),
     from_bits(0x7ff8000000000000)},
    {"minus_nan", from_bits(0xfff8000000000000), from_bits(0xfff8000000000000),
     from_bits(0xfff8000000000000)},
    {"nan_payload", from_bits(0x7ff8000000000001), from_bits(0x7ff8000000000001),
     from_bits(0x7ff8000000000001)},
};

// The fixture holds no state of its own. It ties the SinCase parameter type to the suite, so that
// each row becomes a separate test.
class SinCos : public ::testing::TestWithParam<SinCase> {};

// Sends one row through the general entry point and then through the exact path. Both must give
// the stored bits, so the two paths also have to agree with each other on every row of the table.
TEST_P(SinCos, GiveTheCorrectlyRoundedBits)
{
    const SinCase& c = GetParam();
    // Both are output parameters and start uninitialised, so the functions have to write both for
    // every input. The rows outside the domain, such as "twelve", check this by expecting a NaN in
    // each.
    double s, co;
    trig::sin_cos(c.x, s, co);
    EXPECT_BITS(s, c.sin);
    EXPECT_BITS(co, c.cos);
    // Calling the exact path directly tests it on inputs for which sin_cos may have settled the
    // result on the fast path.
    trig::sin_cos_exact(c.x, s, co);
    EXPECT_BITS(s, c.sin);
    EXPECT_BITS(co, c.cos);
}

// The row's name becomes the end of the test's name. GoogleTest accepts only letters, digits and
// underscores there and wants each name once in the suite, which is why a negative argument is
// spelled "minus_" and not with a sign.
INSTANTIATE_TEST_SUITE_P(Table, SinCos, ::testing::ValuesIn(kSinCases),
                         [](const ::testing::TestParamInfo<SinCase>& i) {
                             return std::string(i.param.name);
                         });

// One row holds the two arguments of atan2 and the single angle expected for them.
struct AtanCase {
    const char* name;
    // The order is y before x, as in the call. {"one_zero", 1, 0, ...} is therefore the point x =
    // 0, y = 1 and expects pi/2; swapping the two would expect 0.
    double y, x, atan2;
};

// When both arguments are NaNs, the rows expect the one from x: "nan_minus_nan" has payload 1 in y
// and 2 in x and wants 2. A NaN also wins over an infinity. In "tiny_over_huge" the quotient is
// near 2^-1993, far below the least subnormal, so the result is 0; with both signs negative the
// same quotient gives -pi, because x decides the half plane.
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
    {"nan_one", from_bits(0x7ff8000000000000), 0x1p+0, from_bits(0x7ff8000000000000)},
    {"minus_nan_one", from_bits(0xfff8000000000000), 0x1p+0, from_bits(0xfff8000000000000)},
    {"one_nan", 0x1p+0, from_bits(0x7ff8000000000000), from_bits(0x7ff8000000000000)},
    {"one_minus_nan", 0x1p+0, from_bits(0xfff8000000000000), from_bits(0xfff8000000000000)},
    {"nan_minus_nan", from_bits(0x7ff8000000000001), from_bits(0xfff8000000000002),
     from_bits(0xfff8000000000002)},
    {"minus_nan_nan", from_bits(0xfff8000000000002), from_bits(0x7ff8000000000001),
     from_bits(0x7ff8000000000001)},
    {"inf_nan", kInf, from_bits(0x7ff8000000000003), from_bits(0x7ff8000000000003)},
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

// Like SinCos, this only binds the row type. A separate fixture is needed because a parameterised
// suite has one parameter type.
class Arctangent : public ::testing::TestWithParam<AtanCase> {};

// Checks the entry point and the exact path against the same stored angle. The result is a return
// value here, so the two calls share no variables.
TEST_P(Arctangent, GivesTheCorrectlyRoundedBits)
{
    const AtanCase& c = GetParam();
    EXPECT_BITS(trig::atan2(c.y, c.x), c.atan2);
    EXPECT_BITS(trig::atan2_exact(c.y, c.x), c.atan2);
}

// The same naming rule holds as for the sine table: a new row needs a name that is unique in
// kAtanCases and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Arctangent, ::testing::ValuesIn(kAtanCases),
                         [](const ::testing::TestParamInfo<AtanCase>& i) {
                             return std::string(i.param.name);
                         });

// The stored sample: inputs of every domain that tests/trig_inputs.h draws
// (the turn's angles, the edges of the fast paths' tables, drawings'
// vectors) and the known hard cases.
struct Stored {
    // The number also indexes kFnName and picks the output of sin_cos to compare, so a new
    // function needs a change in the table of names and in both loops below.
    int fn; // 0 sin, 1 cos, 2 atan2
    // Bit patterns, turned into doubles by from_bits. For sin and cos the angle is in y, and x
    // appears only in the failure message; for atan2 both are arguments.
    std::uint64_t y, x, want;
};
// The included file supplies only the rows. Each has to list fn, y, x and want in the order of the
// struct's fields.
const Stored kSample[] = {
#include "tests/trig_sample.inc"
};

// The order has to match the numbers in Stored::fn, since the loops index this array without a
// range check.
const char* const kFnName[] = {"sin", "cos", "atan2"};

// Both paths to the same bits: the fast path where it settles, and the
// exact path.
TEST(TrigSample, GivesTheStoredCorrectlyRoundedBits)
{
    // All rows run inside one test. EXPECT does not stop at a failure, so one run reports every
    // row that differs.
    for (const Stored& c : kSample) {
        const double y = from_bits(c.y), x = from_bits(c.x), want = from_bits(c.want);
        // Without the trace a failure would show two bit patterns but not the row they came from.
        // It lasts for one pass of the loop and prints x for sin and cos too, where it has no
        // effect.
        SCOPED_TRACE(std::string(kFnName[c.fn]) + "(" + shown(y) + ", " + shown(x) + ")");
        if (c.fn == 2) {
            EXPECT_BITS(trig::atan2(y, x), want);
            EXPECT_BITS(trig::atan2_exact(y, x), want);
            // atan2 has been checked in full here; going on would take y for an angle and compare
            // its cosine with want.
            continue;
        }
        double s, co;
        trig::sin_cos(y, s, co);
        // A row stores one result, so only the named function is compared; the other output of the
        // same call is left unchecked.
        EXPECT_BITS(c.fn == 0 ? s : co, want);
        trig::sin_cos_exact(y, s, co);
        EXPECT_BITS(c.fn == 0 ? s : co, want);
    }
}

// Inputs that the fast path hands on to the exact path, found in the same
// domains (tools/trig_check --handed-on): the sample above settles every
// one of its inputs on the fast path, so without these an error in the exact
// path as the entry points reach it, or in the hand-over, passed every test.
const Stored kHandedOn[] = {
#include "tests/trig_handed_on.inc"
};

// First shows that the fast path leaves the row unsettled, then compares the entry point and the
// exact path with the stored bits. The first step keeps the test meaningful: if the fast path came
// to settle a row, the bits could still match without the hand-over being used.
TEST(TrigHandedOn, ReachTheExactPathThroughTheEntryPoints)
{
    for (const Stored& c : kHandedOn) {
        const double y = from_bits(c.y), x = from_bits(c.x), want = from_bits(c.want);
        SCOPED_TRACE(std::string(kFnName[c.fn]) + "(" + shown(y) + ", " + shown(x) + ")");
        // For sin and cos, f receives the sine and g the cosine; atan2 uses f alone.
        trig::Fast f, g;
        if (c.fn == 2) {
            // Both halves count: the fast path has to return true and yet leave the result
            // unsettled. The && also means that f.settled is read only after a true return.
            EXPECT_TRUE(trig::atan2_fast(y, x, f) && !f.settled)
                << "the fast path settles it: it no longer reaches the exact path";
            EXPECT_BITS(trig::atan2(y, x), want);
            EXPECT_BITS(trig::atan2_exact(y, x), want);
            continue;
        }
        // Only the function named by the row has to be unsettled. A sine row passes even if the
        // cosine of the same angle settles on the fast path.
        EXPECT_TRUE(trig::sin_cos_fast(y, f, g) && !(c.fn == 0 ? f : g).settled)
            << "the fast path settles it: it no longer reaches the exact path";
        double s, co;
        trig::sin_cos(y, s, co);
        EXPECT_BITS(c.fn == 0 ? s : co, want);
        trig::sin_cos_exact(y, s, co);
        EXPECT_BITS(c.fn == 0 ? s : co, want);
    }
}

} // namespace
