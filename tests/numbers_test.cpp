// The number conversions against what glibc's scanf and printf do.
#include "exchange/exchange.h"
#include "numbers/numbers.h"
#include "tests/bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using bytes::bits_of;

struct RealCase {
    const char* in;
    bool ok;
    double value;
    int used;
};

// Observed from glibc: its "%lf" takes some prefixes strtod does not.
const RealCase kReals[] = {
    {"12.5 x", true, 12.5, 4},
    {" \n\t-7", true, -7.0, 5},
    {"+.5", true, 0.5, 3},
    {"1.", true, 1.0, 2},
    {"1e", true, 1.0, 2},
    {"1e+", true, 1.0, 3},
    {"1e-x", true, 1.0, 3},
    {"5.e", true, 5.0, 3},
    {"1.5e3x", true, 1500.0, 5},
    {"1,5", true, 1.0, 1},
    {"00x1", true, 0.0, 2},
    {"0x1.8p1", true, 3.0, 7},
    {"0X1P-2", true, 0.25, 6},
    {"0x1p", true, 1.0, 4},
    {"0x.", true, 0.0, 3},
    {"0x.p1", true, 0.0, 3},
    {"1e400", true, HUGE_VAL, 5},
    {"-1e400", true, -HUGE_VAL, 6},
    {"1e-400", true, 0.0, 6},
    {"4.9e-324", true, 4.9406564584124654e-324, 8},
    {"inf", true, HUGE_VAL, 3},
    {"-Infinity!", true, -HUGE_VAL, 9},
    {"infx", true, HUGE_VAL, 3},
    {"123456789.12345678", true, 123456789.12345678, 18},
    {"0.1000000000000000055511151231257827", true, 0.1, 36},
    // Around the ends of what a double holds exactly: 2^53, 2^64, small powers of ten.
    {"-0.000", true, -0.0, 6},
    {"9007199254740992.5", true, 9007199254740992.0, 18},
    {"9007199254740993", true, 9007199254740992.0, 16},
    {"18446744073709551616", true, 18446744073709551616.0, 20},
    {"0.0000000000000000000001", true, 1e-22, 24},
    {"0.00000000000000000000001", true, 1e-23, 25},
    {"2126.554782253150", true, 2126.55478225315, 17},
    // Above 2^53 a decimal halfway between two doubles goes to the even one; a
    // digit past halfway, to the one above.
    {"9007199254740993.0", true, 9007199254740992.0, 18},
    {"9007199254740995.0", true, 9007199254740996.0, 18},
    {"9007199254740993.001", true, 9007199254740994.0, 20},
    {"1.000000000000000000", true, 1.0, 20},
    {"0.9999999999999999999", true, 0.9999999999999999999, 21},
    {"9999999999999999999", true, 9999999999999999999.0, 19},
    {"-2256.068887586912", true, -2256.068887586912, 18},
    {"", false, 0, 0},
    {"-", false, 0, 0},
    {".", false, 0, 0},
    {"-.e1", false, 0, 0},
    {"+-1", false, 0, 0},
    {"e5", false, 0, 0},
    {"0x", false, 0, 0},
    {"0xg", false, 0, 0},
    {"in", false, 0, 0},
    {"infinit", false, 0, 0},
    {"- 5", false, 0, 0},
};

class ScanDouble : public ::testing::TestWithParam<RealCase> {};

TEST_P(ScanDouble, TakesWhatScanfTakes)
{
    const RealCase& c = GetParam();
    const char* p = c.in;
    double v = -99.0;
    ASSERT_EQ(scan_double(p, c.in + std::strlen(c.in), v), c.ok) << c.in;
    if (c.ok) {
        EXPECT_EQ(bits_of(v), bits_of(c.value)) << c.in;
        EXPECT_EQ(p - c.in, c.used) << c.in;
    } else {
        EXPECT_EQ(v, -99.0);
        EXPECT_EQ(p, c.in);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScanDouble, ::testing::ValuesIn(kReals));

TEST(ScanDouble, NanKeepsItsSignAndLeavesTheParentheses)
{
    const char* s = "-nan(12)";
    const char* p = s;
    double v = 0;
    ASSERT_TRUE(scan_double(p, s + 8, v));
    EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(std::signbit(v));
    EXPECT_EQ(p - s, 4);
}

// Regression: a hexadecimal mantissa too long for a double overflowed to 0
// whenever a minus followed its "p", even with no exponent digits after it.
// Regression: a hexadecimal exponent of two signs, "p+-5", was read as -5.
TEST(ScanDouble, HexExponentOfTwoSignsIsNoExponent)
{
    const char* s = "0x1.8P+-5";
    const char* p = s;
    double v = 0;
    ASSERT_TRUE(scan_double(p, s + std::strlen(s), v));
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(p - s, 7);
}

TEST(ScanDouble, LongHexMantissaDecidesTheOverflow)
{
    const std::string big = "0x" + std::string(300, 'f');
    const std::string tiny = "0x0." + std::string(300, '0') + "1";
    const struct {
        std::string in;
        double value;
    } cases[] = {
        {big + "P-", HUGE_VAL}, {big + "p-4", HUGE_VAL},   {big + "p-1100", 0x1p+100},
        {tiny + "p+4", 0.0},    {"-" + tiny + "p-", -0.0},
    };
    for (const auto& c : cases) {
        const char* p = c.in.c_str();
        double v = -99;
        ASSERT_TRUE(scan_double(p, c.in.c_str() + c.in.size(), v)) << c.in;
        EXPECT_EQ(bits_of(v), bits_of(c.value)) << c.in;
        EXPECT_EQ(p - c.in.c_str(), static_cast<long>(c.in.size())) << c.in;
    }
}

// Records as the reader hands them to scan_doubles: the buffer ends where the
// record does, so that a sanitizer sees any byte read past it.
struct RecordScan {
    int count;
    double values[4];
    std::string rest;
};

RecordScan scan_record(const std::string& record)
{
    std::vector<char> bytes(record.begin(), record.end());
    RecordScan got{0, {-99, -99, -99, -99}, ""};
    double* const fields[] = {&got.values[0], &got.values[1], &got.values[2], &got.values[3]};
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    got.count = scan_doubles(p, end, fields, 4);
    got.rest.assign(p, end);
    return got;
}

struct RecordCase {
    std::string in;
    int count;
    double values[4];
    std::string rest;
};

using namespace std::string_literals;
const std::string kText = " \"abcdefghijklmnopqrstuvwxyz";

// Four numbers and what follows them: far from the end and near it, around
// 2^53 and 16 to 19 digits, more than a double holds, and the forms that
// only scanf's other rules take.
const RecordCase kRecords[] = {
    {" 3148.2814990359 4959.3617117487 20.907448925 17.99880666266 \"GL",
     4,
     {3148.2814990359, 4959.3617117487, 20.907448925, 17.99880666266},
     " \"GL"},
    {" 1652.07022802634 -3224.194429480730 36.5 0 \"A",
     4,
     {1652.07022802634, -3224.194429480730, 36.5, 0.0},
     " \"A"},
    {" 1.0 2.0 3.0 -2126.554782253150 \"", 4, {1.0, 2.0, 3.0, -2126.55478225315}, " \""},
    {" 12.5 -7.25 0.5 123456.789", 4, {12.5, -7.25, 0.5, 123456.789}, ""},
    {" 1234.5678 -0.000001 99.25 7", 4, {1234.5678, -0.000001, 99.25, 7.0}, ""},
    {" 123.25 -4.5 6.75 8.125", 4, {123.25, -4.5, 6.75, 8.125}, ""},
    {" 1 2 3 4", 4, {1.0, 2.0, 3.0, 4.0}, ""},
    {" -0 0 -0.0 0.000" + kText, 4, {-0.0, 0.0, -0.0, 0.0}, kText},
    {" 0.5 0x10 0. 0" + kText, 4, {0.5, 16.0, 0.0, 0.0}, kText},
    {" 1234.567890123456 -9007199254740993 1234.5678901234567 9007199254740992.5" + kText,
     4,
     {1234.567890123456, -9007199254740992.0, 1234.5678901234567, 9007199254740992.0},
     kText},
    {" 1234567890123456 123456789012345.6 1.234567890123456e3 0.1234567890123456" + kText,
     4,
     {1234567890123456.0, 123456789012345.6, 1234.567890123456, 0.1234567890123456},
     kText},
    // The digits of 2^53 + 1, whose sum as a double rounds to 2^53.
    {" 9007.199254740993 -90071992.54740993 -9999999999999999 9007199254740991.0" + kText,
     4,
     {9007.199254740993, -90071992.54740993, -9999999999999999.0, 9007199254740991.0},
     kText},
    {" 1652.07022802634 -3224.19442948073 1.5 2.5e1",
     4,
     {1652.07022802634, -3224.19442948073, 1.5, 25.0},
     ""},
    {" 1652.07022802634 -3224.19442948073 1.5e1 2.5",
     4,
     {1652.07022802634, -3224.19442948073, 15.0, 2.5},
     ""},
    {" 1.5e3 0x1p3 inf 2.5" + kText, 4, {1500.0, 8.0, HUGE_VAL, 2.5}, kText},
    {" +1.5 .5 -.5 5." + kText, 4, {1.5, 0.5, -0.5, 5.0}, kText},
    {"\t1.25  2.5\t\t-3.75 \n4" + kText, 4, {1.25, 2.5, -3.75, 4.0}, kText},
    {" 12.5\0 3 4 5"s + kText, 1, {12.5, -99, -99, -99}, "\0 3 4 5"s + kText},
    {" 12.5x 3 4 5" + kText, 1, {12.5, -99, -99, -99}, "x 3 4 5" + kText},
    {" 1.5 - 2 3" + kText, 1, {1.5, -99, -99, -99}, " - 2 3" + kText},
    {" 1.5 2.5 . 3" + kText, 2, {1.5, 2.5, -99, -99}, " . 3" + kText},
};

void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << '"' << c.in << '"';
}

class ScanDoubles : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ScanDoubles, ReadsARecordsNumbers)
{
    const RecordCase& c = GetParam();
    RecordScan got = scan_record(c.in);
    ASSERT_EQ(got.count, c.count) << c.in;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bits_of(got.values[i]), bits_of(c.values[i])) << c.in << " #" << i;
    EXPECT_EQ(got.rest, c.rest) << c.in;
}

INSTANTIATE_TEST_SUITE_P(Table, ScanDoubles, ::testing::ValuesIn(kRecords));

// One number at a time takes the same as four at once.
TEST(ScanDoubles, OneAtATimeAsFourAtOnce)
{
    for (const RecordCase& c : kRecords) {
        std::vector<char> bytes(c.in.begin(), c.in.end());
        const char* p = bytes.data();
        const char* end = p + bytes.size();
        int count = 0;
        double v = -99;
        while (count < 4 && scan_double(p, end, v)) {
            EXPECT_EQ(bits_of(v), bits_of(c.values[count])) << c.in << " #" << count;
            ++count;
        }
        EXPECT_EQ(count, c.count) << c.in;
        EXPECT_EQ(std::string(p, end), c.rest) << c.in;
    }
}

struct WholeCase {
    const char* in;
    bool ok_d;
    int d;
    int used_d;
    bool ok_x;
    int x;
    int used_x;
};

// 64-bit conversion, then the low 32 bits, as glibc stores them.
const WholeCase kWholes[] = {
    {"5", true, 5, 1, true, 5, 1},
    {"-5", true, -5, 2, true, -5, 2},
    {"+5", true, 5, 2, true, 5, 2},
    {" 0X1A", true, 0, 2, true, 26, 5},
    {"0x", true, 0, 1, true, 0, 2},
    {"0xg", true, 0, 1, true, 0, 2},
    {"12abc", true, 12, 2, true, 0x12abc, 5},
    {"ffffffff", false, 0, 0, true, -1, 8},
    {"2147483648", true, -2147483647 - 1, 10, true, 0x47483648, 10},
    {"-2147483649", true, 2147483647, 11, true, -1195914825, 11},
    {"4294967296", true, 0, 10, true, -1802079594, 10},
    {"99999999999999999999", true, -1, 20, true, -1, 20},
    {"fffffffffffffffff", false, 0, 0, true, -1, 17},
    {"x1", false, 0, 0, false, 0, 0},
    {"- 5", false, 0, 0, false, 0, 0},
    {"", false, 0, 0, false, 0, 0},
};

class ScanWhole : public ::testing::TestWithParam<WholeCase> {};

TEST_P(ScanWhole, TakesWhatScanfTakes)
{
    const WholeCase& c = GetParam();
    const char* end = c.in + std::strlen(c.in);
    const char* p = c.in;
    int v = -99;
    ASSERT_EQ(scan_int(p, end, v), c.ok_d) << c.in;
    EXPECT_EQ(v, c.ok_d ? c.d : -99) << c.in;
    EXPECT_EQ(p - c.in, c.used_d) << c.in;
    p = c.in;
    v = -99;
    ASSERT_EQ(scan_hex(p, end, v), c.ok_x) << c.in;
    EXPECT_EQ(v, c.ok_x ? c.x : -99) << c.in;
    EXPECT_EQ(p - c.in, c.used_x) << c.in;
}

INSTANTIATE_TEST_SUITE_P(Table, ScanWhole, ::testing::ValuesIn(kWholes));

TEST(ReadReal, FollowsStrtodWhereScanfWouldRefuse)
{
    EXPECT_EQ(read_real("45"), 45.0);
    EXPECT_EQ(read_real("-359.5deg"), -359.5);
    EXPECT_EQ(read_real("abc"), 0.0);
    EXPECT_EQ(read_real("0x"), 0.0);
    EXPECT_EQ(read_real("1e"), 1.0);
    EXPECT_TRUE(std::isinf(read_real("infinit")));
    EXPECT_TRUE(std::isnan(read_real("nan")));
    // glibc's atof puts "(1)" into the NaN's payload and ours does not; no
    // caller can tell, since a NaN fails every range test. The sign is kept.
    EXPECT_TRUE(std::isnan(read_real("nan(1)")));
    EXPECT_TRUE(std::signbit(read_real("-nan(0x5)")));
    EXPECT_EQ(read_whole(" 12x"), 12);
    EXPECT_EQ(read_whole("x"), 0);
}

std::string fixed(double v, int decimals)
{
    char b[kFixedMax];
    return std::string(b, format_fixed(b, v, decimals));
}

TEST(FormatFixed, RoundsLikePrintf)
{
    EXPECT_EQ(fixed(0.455767410, 9), "0.455767410");
    EXPECT_EQ(fixed(-0.0, 9), "-0.000000000");
    EXPECT_EQ(fixed(-1e-12, 9), "-0.000000000");
    EXPECT_EQ(fixed(0.125, 2), "0.12"); // a tie goes to even
    EXPECT_EQ(fixed(0.375, 2), "0.38");
    EXPECT_EQ(fixed(2.5, 1), "2.5");
    EXPECT_EQ(fixed(0.05, 1), "0.1"); // 0.05 is a little above
    EXPECT_EQ(fixed(1e300, 2).size(), 304u);
    EXPECT_EQ(fixed(4.9406564584124654e-324, 12), "0.000000000000");
    EXPECT_EQ(fixed(HUGE_VAL, 9), "inf");
    EXPECT_EQ(fixed(-HUGE_VAL, 9), "-inf");
    EXPECT_EQ(fixed(std::nan(""), 9), "nan");
    EXPECT_EQ(fixed(-std::nan(""), 2), "-nan");
}

struct NineCase {
    double v;
    const char* out;
};

// Nine decimals, a text's: ties, carries into a new whole digit, and the
// neighbours of powers of two and of ten.
const NineCase kNines[] = {
    {0.0, "0.000000000"},
    {-0.0, "-0.000000000"},
    {-4.99e-10, "-0.000000000"},
    // Ties, k / 1024 for an odd k: to the even neighbour.
    {0.0009765625, "0.000976562"},
    {0.0029296875, "0.002929688"},
    {-1.0009765625, "-1.000976562"},
    {4999.9990234375, "4999.999023438"},
    // Either side of 5e-10.
    {0x1.12e0be826d695p-31, "0.000000001"},
    {0x1.12e0be826d694p-31, "0.000000000"},
    // The rounding carries into the first eight digits, and into a new
    // whole digit.
    {0.19999999996, "0.200000000"},
    {0.99999999951, "1.000000000"},
    {0.9999999994, "0.999999999"},
    {9.9999999996, "10.000000000"},
    {999.99999999950001, "1000.000000000"},
    {-9999.9999999995, "-9999.999999999"},
    {999999.9999999996, "1000000.000000000"},
    // Powers of two and their neighbours, and on to 10^7, where the scaled
    // value has seventeen digits.
    {0x1p-12, "0.000244141"},
    {0x1.fffffffffffffp-13, "0.000244141"},
    {0x1.fffffffffffffp+22, "8388607.999999999"},
    {8388607.5, "8388607.500000000"},
    {0x1p23, "8388608.000000000"},
    {0x1.312cfffffffffp+23, "9999999.999999998"},
    {1e7, "10000000.000000000"},
    {2.5, "2.500000000"},
    {123.456, "123.456000000"},
    {-4321.000000001, "-4321.000000001"},
    {1234567.8901234567, "1234567.890123457"},
};

TEST(FormatFixed, NineDecimalsAsATextsPosition)
{
    for (const NineCase& c : kNines)
        EXPECT_EQ(fixed(c.v, 9), c.out) << c.v;
}

#ifdef __GLIBC__
// Random bytes from the characters numbers are made of, against sscanf.
TEST(AgainstTheCLibrary, ScanMatchesScanfOnRandomText)
{
    std::mt19937_64 rng(20261222);
    const char alphabet[] = "0123456789+-.eExXpPaAfFinINtyY \t\n";
    for (int i = 0; i < 200000; ++i) {
        char s[16];
        int n = static_cast<int>(rng() % 15);
        for (int k = 0; k < n; ++k)
            s[k] = alphabet[rng() % (sizeof alphabet - 1)];
        s[n] = 0;
        double want = -99, got = -99;
        int used = -1;
        bool ok = std::sscanf(s, "%lf%n", &want, &used) == 1;
        const char* p = s;
        ASSERT_EQ(scan_double(p, s + n, got), ok) << '"' << s << '"';
        if (ok) {
            ASSERT_EQ(bits_of(got), bits_of(want)) << '"' << s << '"';
            ASSERT_EQ(p - s, used) << '"' << s << '"';
        }
        int wi = -99, gi = -99;
        ok = std::sscanf(s, "%d%n", &wi, &used) == 1;
        p = s;
        ASSERT_EQ(scan_int(p, s + n, gi), ok) << '"' << s << '"';
        if (ok) {
            ASSERT_TRUE(gi == wi && p - s == used) << '"' << s << '"';
        }
        ok = std::sscanf(s, "%x%n", reinterpret_cast<unsigned*>(&wi), &used) == 1;
        p = s;
        ASSERT_EQ(scan_hex(p, s + n, gi), ok) << '"' << s << '"';
        if (ok) {
            ASSERT_TRUE(gi == wi && p - s == used) << '"' << s << '"';
        }
    }
}

// Plain decimals as a drawing holds them, from short to longer than a
// double can tell apart, against sscanf.
TEST(AgainstTheCLibrary, ScanMatchesScanfOnDecimals)
{
    std::mt19937_64 rng(1222);
    for (int i = 0; i < 300000; ++i) {
        std::string s = rng() % 4 == 0 ? "-" : "";
        int whole = static_cast<int>(rng() % 21);
        int decimals = static_cast<int>(rng() % 26);
        for (int k = 0; k < whole; ++k)
            s += static_cast<char>('0' + rng() % 10);
        if (decimals > 0 || rng() % 2 == 0)
            s += '.';
        for (int k = 0; k < decimals; ++k)
            s += static_cast<char>('0' + rng() % 10);
        s += " 1";
        double want = -99, got = -99;
        int used = -1;
        bool ok = std::sscanf(s.c_str(), "%lf%n", &want, &used) == 1;
        const char* p = s.c_str();
        ASSERT_EQ(scan_double(p, p + s.size(), got), ok) << '"' << s << '"';
        if (ok) {
            ASSERT_EQ(bits_of(got), bits_of(want)) << '"' << s << '"';
            ASSERT_EQ(p - s.c_str(), used) << '"' << s << '"';
        }
    }
}

// 16 to 19 significant digits, more than a double holds, with
// the point anywhere, leading zeros and exponents, against sscanf.
TEST(AgainstTheCLibrary, ScanMatchesScanfOnLongDecimals)
{
    std::mt19937_64 rng(2256);
    for (int i = 0; i < 300000; ++i) {
        std::string digits;
        int count = 16 + static_cast<int>(rng() % 4);
        for (int k = 0; k < count; ++k)
            digits += static_cast<char>('0' + rng() % 10);
        if (rng() % 8 == 0)
            digits[0] = '9'; // near the top of 64 bits
        std::string s = rng() % 2 == 0 ? "-" : "";
        if (rng() % 6 == 0)
            s += "0.000";
        int point = static_cast<int>(rng() % (count + 1));
        s += digits.substr(0, point) + "." + digits.substr(point);
        if (rng() % 4 == 0)
            s += "e" + std::to_string(static_cast<int>(rng() % 61) - 30);
        s += rng() % 2 == 0 ? " 1" : "\"";
        double want = -99, got = -99;
        int used = -1;
        ASSERT_EQ(std::sscanf(s.c_str(), "%lf%n", &want, &used), 1) << s;
        const char* p = s.c_str();
        ASSERT_TRUE(scan_double(p, p + s.size(), got)) << s;
        ASSERT_EQ(bits_of(got), bits_of(want)) << s;
        ASSERT_EQ(p - s.c_str(), used) << s;
    }
}

// A number as a record may hold one: mostly plain decimals of every length
// up to past what a double tells apart, lone zeros and the neighbours of
// 2^53, and now and then a form that only scanf's other rules take.
std::string record_number(std::mt19937_64& rng)
{
    static const char* const odd[] = {".5",
                                      "-.5",
                                      "5.",
                                      "-5.",
                                      ".",
                                      "-",
                                      "+",
                                      "+1.5",
                                      "1e5",
                                      "1.5e-3",
                                      "1.5E",
                                      "2.e1",
                                      "0x1p3",
                                      "0X1.8P1",
                                      "0x",
                                      "0xg",
                                      "inf",
                                      "-inf",
                                      "infinity",
                                      "infinit",
                                      "nan",
                                      "-NaN",
                                      "12x",
                                      "1.5x",
                                      "00.5",
                                      "007",
                                      "0.",
                                      "-0",
                                      "9007199254740993",
                                      "9007199254740992.5",
                                      "-9007199254740995.0",
                                      "18446744073709551616",
                                      "0.9999999999999999999"};
    std::string s;
    switch (rng() % 8) {
    case 0:
        return "0";
    case 1:
        return odd[rng() % (sizeof odd / sizeof odd[0])];
    case 2: {
        // Random bytes of the characters numbers are made of.
        const char alphabet[] = "0123456789+-.eExXpPiInN";
        int n = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < n; ++k)
            s += alphabet[rng() % (sizeof alphabet - 1)];
        return s;
    }
    default: {
        if (rng() % 4 == 0)
            s += '-';
        int whole = static_cast<int>(rng() % 3 == 0 ? rng() % 18 : rng() % 5);
        int decimals = static_cast<int>(rng() % 3 == 0 ? rng() % 21 : 9 + rng() % 4);
        for (int k = 0; k < whole; ++k)
            s += static_cast<char>('0' + (k == 0 && rng() % 8 == 0 ? 9 : rng() % 10));
        if (decimals > 0 || rng() % 4 == 0)
            s += '.';
        for (int k = 0; k < decimals; ++k)
            s += static_cast<char>('0' + rng() % 10);
        return s;
    }
    }
}

// Records of up to five numbers with blanks between them and a text or
// nothing after them, read by scan_doubles from a buffer that ends with the
// record, against a chain of sscanf.
TEST(AgainstTheCLibrary, ScanDoublesMatchesAChainOfScanf)
{
    std::mt19937_64 rng(3148);
    const char* const gaps[] = {" ", " ", " ", " ", "", "  ", "\t", " \n", "\r "};
    for (int i = 0; i < 300000; ++i) {
        std::string record;
        int n = 1 + static_cast<int>(rng() % 5);
        for (int k = 0; k < n; ++k)
            record += gaps[rng() % (sizeof gaps / sizeof gaps[0])] + record_number(rng);
        switch (rng() % 4) {
        case 0:
            break; // the record ends with the last number
        case 1:
            record += rng() % 2 == 0 ? std::string(1, '\0') + "5" : "e";
            break;
        default:
            record += " \"" + std::string(rng() % 30, 'A');
        }
        std::vector<char> bytes(record.begin(), record.end());
        double got[5] = {-99, -99, -99, -99, -99};
        double* const fields[] = {&got[0], &got[1], &got[2], &got[3], &got[4]};
        const char* p = bytes.data();
        int count = scan_doubles(p, p + bytes.size(), fields, n);

        const char* s = record.c_str();
        int want_count = 0;
        int at = 0;
        for (; want_count < n; ++want_count) {
            double want = -99;
            int used = -1;
            if (std::sscanf(s + at, "%lf%n", &want, &used) != 1)
                break;
            ASSERT_LT(want_count, count) << '"' << record << '"';
            ASSERT_EQ(bits_of(got[want_count]), bits_of(want))
                << '"' << record << "\" #" << want_count;
            at += used;
        }
        ASSERT_EQ(count, want_count) << '"' << record << '"';
        ASSERT_EQ(p - bytes.data(), at) << '"' << record << '"';
        for (int k = count; k < 5; ++k)
            ASSERT_EQ(got[k], -99) << '"' << record << '"';
    }
}

TEST(AgainstTheCLibrary, FormatMatchesPrintfOnRandomDoubles)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> drawing(-1e6, 1e6);
    for (int i = 0; i < 300000; ++i) {
        double v;
        if (i % 3 == 0) {
            std::uint64_t b = rng();
            std::memcpy(&v, &b, sizeof v);
        } else if (i % 3 == 1) {
            v = drawing(rng);
        } else {
            v = std::ldexp(static_cast<double>(rng() % 100000), -static_cast<int>(rng() % 40));
        }
        int decimals = 1 + static_cast<int>(rng() % 12);
        char want[400];
        int n = std::snprintf(want, sizeof want, "%.*f", decimals, v);
        ASSERT_EQ(fixed(v, decimals), std::string(want, n)) << decimals;
    }
}
// Nine decimals in each range from a power of two to the next, 2^-14 up to
// 2^26: where a power of ten falls inside one, the whole part has either
// count of digits. Random mantissas in each, the first and the last, and the
// ties and exact values of k / 1024.
TEST(AgainstTheCLibrary, NineDecimalsMatchPrintfInEveryPowerOfTwo)
{
    std::mt19937_64 rng(2023);
    auto same = [](double v) {
        char want[400];
        int n = std::snprintf(want, sizeof want, "%.9f", v);
        return fixed(v, 9) == std::string(want, n);
    };
    for (int e = -14; e <= 25; ++e) {
        double low = std::ldexp(1.0, e);
        double high = std::ldexp(1.0, e + 1);
        std::vector<double> values = {low, std::nextafter(high, 0.0)};
        for (int i = 0; i < 4000; ++i) {
            std::uint64_t b = (static_cast<std::uint64_t>(1023 + e) << 52) | (rng() >> 12);
            double v;
            std::memcpy(&v, &b, sizeof v);
            values.push_back(v);
        }
        for (int i = 0; e >= -10 && i < 2000; ++i)
            values.push_back(low +
                             static_cast<double>(rng() % (std::uint64_t{1} << (e + 10))) / 1024);
        for (double v : values) {
            ASSERT_TRUE(same(v)) << std::hexfloat << v;
            ASSERT_TRUE(same(-v)) << std::hexfloat << -v;
        }
    }
}

// Where the scaled value leaves 16 digits, where the whole part gains a
// digit, around zero, and where the scaled value or what is shifted out of
// it leaves 64 bits, for every count of decimals.
TEST(AgainstTheCLibrary, FormatMatchesPrintfAtDigitBoundaries)
{
    std::vector<double> values = {0.0, -0.0, 5e-13, 4.9e-13, 1e-9, 0.5e-9, 0.999999999995};
    for (int p = 0; p <= 17; ++p) {
        double t = std::pow(10.0, p);
        for (double v : {t, std::nextafter(t, 0.0), std::nextafter(t, 1e300), t - 5e-10, t - 5e-13})
            values.insert(values.end(), {v, -v});
    }
    for (int p : {-12, -11, -10, 10, 11, 20, 21, 24, 25, 34, 35, 52, 53}) {
        double t = std::ldexp(1.0, p);
        for (double v : {t, std::nextafter(t, 0.0), std::nextafter(t, 1e300), t * 1.7})
            values.insert(values.end(), {v, -v});
    }
    for (double v : values)
        for (int decimals = 1; decimals <= 12; ++decimals) {
            char want[400];
            int n = std::snprintf(want, sizeof want, "%.*f", decimals, v);
            ASSERT_EQ(fixed(v, decimals), std::string(want, n)) << v << " " << decimals;
        }
}
#endif

} // namespace
