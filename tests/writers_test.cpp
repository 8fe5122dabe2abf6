/*
 * Checks the record writers byte for byte against text typed by hand. Each row pairs a callable
 * with the bytes it should leave on disk; the parameterised test runs the callable while a
 * support::Output is in place, fetches what was written and compares the two. Rows that depend on
 * the trace level set run.isTest inside their callable, before the writer is called. A separate
 * test covers LengSen, which returns a distance and needs no output.
 */
#include "exchange/exchange.h"
#include "platform/platform.h"
#include "run/run.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using support::crlf;

struct WriterCase {
    const char* name;
    // A callable without arguments lets a row hold several statements, so it can set run.isTest
    // first or call two writers in turn.
    std::function<void()> call;
    std::string expected; // as on disk, CR LF included
};

// GoogleTest uses this operator to print a row; without it the row would appear as a dump of the
// struct's bytes. It has to stay in the namespace of WriterCase to be found.
std::ostream& operator<<(std::ostream& os, const WriterCase& c)
{
    return os << c.name;
}

// What `call` writes to run.fpw, as it reaches the disk.
std::string written_by(const std::function<void()>& call)
{
    // Has to exist before the call and still be alive when output() is read, so these three steps
    // keep their order.
    support::Output out;
    call();
    return out.output();
}

// Returns the length of the common start: "lc5" against "lc-1" gives 2. If one string is the start
// of the other, the result is the shorter length.
std::size_t first_difference(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    // The bounds are tested before the characters, so neither string is read past its end, even if
    // one is empty.
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

const std::string kOne12 = "1.000000000000";
// The callable of the long row takes c_str() of this string when it runs, so the string has to
// outlive the table; at namespace scope it does.
const std::string kLongText(5000, 'a');

// n fields, each after a blank.
std::string fields(const std::string& field, int n)
{
    // fields("1.00", 2) gives " 1.00 1.00": a leading blank but none at the end, so it can follow
    // "sl" directly and be followed by CR LF.
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " " + field;
    return s;
}

// Builds the table, and in doing so already runs one writer to obtain the prefix of a text record.
std::vector<WriterCase> writer_cases()
{
    // A text at the origin, up to its opening quote: for the rows whose
    // point is the text, not the numbers before it.
    std::string origin = written_by([] { MojiOutS(0, 0, ""); });
    // Cuts off CR LF and leaves the opening quote as the last byte. The prefix comes from the
    // writer itself, but the row MojiOutS_empty_ends_with_quote spells out the same record in full
    // and so checks it.
    origin.resize(origin.size() - 2);
    // The colour rows fix the arithmetic as well as the layout: SRGBout(1, 256, 0) is 1 * 65536 +
    // 256 * 256 = 0x20000, written as 020000. Six digits are a minimum width, so -1 comes out as
    // all eight digits, ffffffff.
    return {
        // Line segments and points
        {"Sen", [] { Sen(1, -2.5, 0.25, 4); },
         " 1.000000000000 -2.500000000000 0.250000000000 4.000000000000 \r\n"},
        {"Ten", [] { Ten(-0.5, 2); }, "pt -0.500000000000 2.000000000000 \r\n"},

        // Colours and types
        {"Lcout", [] { Lcout(5); }, "lc5 \r\n"},
        {"Lcout_negative", [] { Lcout(-1); }, "lc-1 \r\n"},
        {"Ltout", [] { Ltout(12); }, "lt12 \r\n"},
        {"SRGBout_orange", [] { SRGBout(255, 128, 0); }, "lc10 #ff8000\r\n"},
        {"SRGBout_black_zero_filled", [] { SRGBout(0, 0, 0); }, "lc10 #000000\r\n"},
        {"SRGBout_green_carries", [] { SRGBout(1, 256, 0); }, "lc10 #020000\r\n"},
        {"SRGBout_negative_blue_borrows", [] { SRGBout(0, 0, -1); }, "lc10 #ffffffff\r\n"},
        {"S16RGBout_small_zero_filled", [] { S16RGBout(0xff); }, "lc10 #0000ff\r\n"},
        {"S16RGBout_seven_digits", [] { S16RGBout(0x1234567); }, "lc10 #1234567\r\n"},
        {"S16RGBout_negative", [] { S16RGBout(-2); }, "lc10 #fffffffe\r\n"},

        // "sl", "sc", "se", "so"
        {"SL2out", [] { SL2out(1, 2, 3, 4); },
         "sl 1.000000000000 2.000000000000 3.000000000000 4.000000000000\r\n"},
        {"SL2out_keeps_12_at_trace_1",
         [] {
             // The level that shortens SL4out must leave SL2out at twelve decimals.
             run.isTest = 1;
             SL2out(1, 1, 1, 1);
         },
         "sl" + fields(kOne12, 4) + "\r\n"},
        {"SL3out", [] { SL3out(1, 2, 3, 4, 5, -6); },
         "sl 1.000000000000 2.000000000000 3.000000000000 4.000000000000 5.000000000000 "
         "-6.000000000000\r\n"},
        {"SL4out_trace_0", [] { SL4out(1, 1, 1, 1, 1, 1, 1, 1); },
         "sl" + fields(kOne12, 8) + "\r\n"},
        {"SL4out_trace_1",
         [] {
             // Level 1 is the case that cuts SL4out to two decimals; the rows for 0 and 2 expect
             // twelve.
             run.isTest = 1;
             SL4out(1, 1, 1, 1, 1, 1, 1, 1);
         },
         "sl" + fields("1.00", 8) + "\r\n"},
        {"SL4out_trace_2",
         [] {
             run.isTest = 2;
             SL4out(1, 1, 1, 1, 1, 1, 1, 1);
         },
         "sl" + fields(kOne12, 8) + "\r\n"},
        {"SL4out_order_at_trace_1",
         [] {
             // Eight different values show an exchange of arguments, which the rows with eight
             // ones cannot.
             run.isTest = 1;
             SL4out(1, 2, 3, 4, 5, 6, 7, 8);
         },
         "sl 1.00 2.00 3.00 4.00 5.00 6.00 7.00 8.00\r\n"},
        {"SCout", [] { SCout(1, 2, 3, 4, 5, 6, 7, 8.5); },
         "sc 1.0000000000 2.0000000000 3.0000000000 4.0000000000 5.0000000000 6.0000000000 "
         "7.0000000000 8.50\r\n"},
        {"SEout", [] { SEout(-1, 0, 0, 0, 0, 0, 0.5, -8); },
         "se -1.0000000000 0.0000000000 0.0000000000 0.0000000000 0.0000000000 0.0000000000 "
         "0.5000000000 -8.00\r\n"},
        {"SOout", [] { SOout(0, 0, 0, 0, 0, 0, 0, 0.25); },
         "so 0.0000000000 0.0000000000 0.0000000000 0.0000000000 0.0000000000 0.0000000000 "
         "0.0000000000 0.25\r\n"},

        // Character sizes
        {"Cnout", [] { Cnout(0); }, "cn0 \r\n"},

        // Texts
        {"MojiOutS", [] { MojiOutS(1.5, -2, "ABC"); }, "ch 1.500000000 -2.000000000 3 0 \"ABC\r\n"},
        {"MojiOutS_empty_ends_with_quote", [] { MojiOutS(0, 0, ""); },
         "ch 0.000000000 0.000000000 3 0 \"\r\n"},
        {"MojiOutS_bytes_unchanged", [] { MojiOutS(0, 0, "\x83\x65\x83\x4c \"q\" \\"); },
         origin + "\x83\x65\x83\x4c \"q\" \\\r\n"},
        // Longer than the writer's chunk: the text must still go out whole.
        {"MojiOutS_long_text_whole", [] { MojiOutS(0, 0, kLongText.c_str()); },
         origin + kLongText + "\r\n"},
        {"MojiOutSD_value_after_text", [] { MojiOutSD(1, 2, 1.5, "L="); },
         "ch 1.000000000 2.000000000 3 0 \"L= 1.50\r\n"},
        {"MojiOutSD_empty_text", [] { MojiOutSD(0, 0, -0.125, ""); },
         "ch 0.000000000 0.000000000 3 0 \" -0.12\r\n"},
        {"MojiOutD1", [] { MojiOutD1(0.5, 0, -7); }, "ch 0.500000000 0.000000000 3 0 \"-7\r\n"},
        {"MojiOutD2", [] { MojiOutD2(0, 1, 3, -4); }, "ch 0.000000000 1.000000000 3 0 \"3,-4\r\n"},

        // Circles
        {"Kci_short", [] { Kci(1, 2, 3); }, "ci 1.000000000000 2.000000000000 3.000000000000 \r\n"},
        {"Kdci_full", [] { Kdci(1, 2, 3, 4, 5, 6, 7); },
         "ci 1.000000000000 2.000000000000 3.000000000000 4.000000000000 5.000000000000 "
         "6.000000000000 7.000000000000 \r\n"},

        // Records in the order of the calls
        {"two_calls_two_lines",
         [] {
             // Both calls write to the same output, so this also shows that the first record ends
             // its own line and is not overwritten by the second.
             Lcout(2);
             SRGBout(0, 0, 255);
         },
         "lc2 \r\nlc10 #0000ff\r\n"},
    };
}

class Writers : public ::testing::TestWithParam<WriterCase> {};

TEST_P(Writers, WritesItsRecord)
{
    const WriterCase& c = GetParam();
    const std::string got = written_by(c.call);
    // The offset helps most with the 5000-byte text, where the two printed strings are hard to
    // compare by eye.
    EXPECT_EQ(got, c.expected) << "first difference at byte " << first_difference(got, c.expected)
                               << "; typed by hand from the record format in writer_cases(), "
                                  "tests/writers_test.cpp";
}

INSTANTIATE_TEST_SUITE_P(Records, Writers, ::testing::ValuesIn(writer_cases()),
                         [](const ::testing::TestParamInfo<WriterCase>& row) {
                             return std::string(row.param.name);
                         });

// Exact comparison works because the differences are 3 and 4 or zero, and 9 + 16 = 25 and its root
// 5 are exact in a double. Points with an inexact distance would need a tolerance.
TEST(LengSen, Distance)
{
    EXPECT_EQ(LengSen(0, 0, 3, 4), 5.0);
    EXPECT_EQ(LengSen(3, 4, 0, 0), 5.0);
    EXPECT_EQ(LengSen(-1, 7, 2, 3), 5.0);
    EXPECT_EQ(LengSen(2.5, -1, 2.5, -1), 0.0);
}

} // namespace
