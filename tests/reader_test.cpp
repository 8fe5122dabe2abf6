// The reader: record kinds, the first-seen attributes and the pick forms.
#include "support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using support::crlf;

struct BlockCase {
    const char* name;
    const char* input;
    const char* output; // everything written, the restore block included
};

// What the host gets back as its attributes depends on the first record of
// each kind, with 20 meaning "not seen yet".
const BlockCase kBlocks[] = {
    {"no_attributes", "z1\n", "lg14\nly14\nlt20\nlc20\n"},
    // 20 (14 in hexadecimal) is the mark of a kind not seen: a first record
    // that holds it leaves the kind open for the next.
    {"lc20_leaves_it_open", "lc20\nlc5\n", "lc20\nlc5\nlg14\nly14\nlt20\nlc5\n"},
    {"lg14_leaves_it_open", "lg14\nlg3\n", "lg14\nlg3\nlg3\nly14\nlt20\nlc20\n"},
    {"ly14_lt20_leave_them_open", "ly14\nlt20\nly2\nlt3\n",
     "ly14\nlt20\nly2\nlt3\nlg14\nly2\nlt3\nlc20\n"},
    {"pn14_leaves_it_open", "pn14\npn3\n", "pn14\npn3\nlg14\nly14\nlt20\nlc20\npn3\n"},
    {"cn20_leaves_it_open", "cn20\ncn3\n", "cn20\ncn3\ncn3\nlg14\nly14\nlt20\nlc20\n"},
    {"cn20_alone_not_restored", "cn20\n", "cn20\nlg14\nly14\nlt20\nlc20\n"},
    {"first_wins", "lc7\nlc5\n", "lc7\nlc5\nlg14\nly14\nlt20\nlc7\n"},
    {"unreadable_takes_current", "lc\nlt\nly\n", "lc\nlt\nly\nlg14\nly0\nlt1\nlc1\n"},
    {"hex_attributes", "lgf\nly1a\n", "lgf\nly1a\nlgf\nly1a\nlt20\nlc20\n"},
    // The pen is restored up to 9, a negative one too.
    {"pen_9_restored", "pn9\n", "pn9\nlg14\nly14\nlt20\nlc20\npn9\n"},
    {"pen_above_9_not_restored", "pna\n", "pna\nlg14\nly14\nlt20\nlc20\n"},
    {"pen_7", "pn7\npn2\n", "pn7\npn2\nlg14\nly14\nlt20\nlc20\npn7\n"},
    {"pen_0_restored", "pn0\n", "pn0\nlg14\nly14\nlt20\nlc20\npn0\n"},
    {"negative_pen_restored", "pn-1\n", "pn-1\nlg14\nly14\nlt20\nlc20\npn-1\n"},
    // The size number is restored from 1 to 10 and below 0, not as 0.
    {"cn3_then_cn0", "cn3\ncn0 2 2 0 1\n", "cn3\ncn0 2 2 0 1\ncn3\nlg14\nly14\nlt20\nlc20\n"},
    {"size_10_restored", "cn10\n", "cn10\ncn10\nlg14\nly14\nlt20\nlc20\n"},
    {"size_above_10_not_restored", "cn11\n", "cn11\nlg14\nly14\nlt20\nlc20\n"},
    {"size_1_restored", "cn1\n", "cn1\ncn1\nlg14\nly14\nlt20\nlc20\n"},
    {"size_number_0_not_restored", "cn 0\ncn3\n", "cn 0\ncn3\nlg14\nly14\nlt20\nlc20\n"},
    {"negative_size_restored", "cn-2\n", "cn-2\ncn-2\nlg14\nly14\nlt20\nlc20\n"},
    {"cn_unreadable", "cn\n", "cn\ncn1\nlg14\nly14\nlt20\nlc20\n"},
    {"cn_quote_is_only_copied", "cn\"x\n", "cn\"x\nlg14\nly14\nlt20\nlc20\n"},
    // The free size is restored when its first width is above 0.
    {"cn0_first", "cn0 2.5 2.5 0 1\ncn3\n",
     "cn0 2.5 2.5 0 1\ncn3\ncn0 2.50 2.50 0.00 1\nlg14\nly14\nlt20\nlc20\n"},
    {"cn0_least_width_restored", "cn0 0.01 2 0 1\n",
     "cn0 0.01 2 0 1\ncn0 0.01 2.00 0.00 1\nlg14\nly14\nlt20\nlc20\n"},
    {"cn0_width_0_not_restored", "cn0 0 2 0 1\ncn0 3 3 0 1\n",
     "cn0 0 2 0 1\ncn0 3 3 0 1\nlg14\nly14\nlt20\nlc20\n"},
    {"cn0_negative_width_not_restored", "cn0 -1 2 0 1\n", "cn0 -1 2 0 1\nlg14\nly14\nlt20\nlc20\n"},
    {"cn0_unreadable", "cn0\ncn4\n", "cn0\ncn4\nlg14\nly14\nlt20\nlc20\n"},
};

class RestoreBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(RestoreBlock, GivesTheFirstSeenAttributesBack)
{
    support::Output out;
    EXPECT_EQ(support::read_records(GetParam().input, out, true), crlf(GetParam().output));
}

INSTANTIATE_TEST_SUITE_P(Table, RestoreBlock, ::testing::ValuesIn(kBlocks),
                         [](const ::testing::TestParamInfo<BlockCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(Reader, CopiesDropsAndAnswersByKind)
{
    support::Output out;
    const char* in = "# note\nhq\nHQ\nbz 1\nb 1\ncc 1\nci 1 2 3\nlw1\npt 1 2\nz1\n\n\tx\nX\nhs\n";
    EXPECT_EQ(support::read_records(in, out), crlf("# note\nhd\nbz 1\ncc 1\nlw1\n"));
    EXPECT_EQ(run.stepcnt, 1);
}

TEST(Reader, CopiesWhatIsHdAllowsOnly)
{
    support::Output out;
    run.isHD = 0;
    EXPECT_EQ(support::read_records("# c\nbz\nlc5\ncn3\nhq\n", out), crlf("# c\nbz\n"));
    EXPECT_EQ(run.COLOR, 5);
}

struct PickCase {
    const char* name;
    const char* input;
    int count;
    int number;
    double hx, hy;
    double px1, py1;
    int stepcnt;
};

const PickCase kPicks[] = {
    {"point_then_text_pick", "hp1 10 20\nhp2ch 30 40\n", 2, 2, 30, 40, 10, 20, 2},
    {"plus_slash_minus", "hp1+1 2\nhp1/3 4\nhp1-5 6\n", 3, 1, 0, 0, 5, 6, 0},
    {"line_pick", "hp0ln 7 8\n", 1, 0, 7, 8, 0, 0, 2},
    {"number_above_table", "hp5 1 2\n", 1, 5, 0, 0, 0, 0, 0},
    {"number_below_zero", "hp -1 5 6\n", 1, -1, 0, 0, 0, 0, 0},
    {"unknown_forms_do_not_count", "hp1cx 1 2\nhp12ch 1 2\nhp\nhp1\n", 0, 0, 0, 0, 0, 0, 0},
    {"unreadable_point_keeps_old", "hp1ch 3 4\nhp1ch x\n", 2, 1, 3, 4, 0, 0, 2},
};

class Picks : public ::testing::TestWithParam<PickCase> {};

TEST_P(Picks, StoreTheirNumberAndPoint)
{
    const PickCase& c = GetParam();
    support::Output out;
    EXPECT_EQ(support::read_records(c.input, out), "");
    EXPECT_EQ(run.iPOINTcnt, c.count);
    EXPECT_EQ(run.iPOINT, c.number);
    EXPECT_EQ(run.HPOINTx, c.hx);
    EXPECT_EQ(run.HPOINTy, c.hy);
    EXPECT_EQ(run.PX[1], c.px1);
    EXPECT_EQ(run.PY[1], c.py1);
    EXPECT_EQ(run.stepcnt, c.stepcnt);
    EXPECT_EQ(run.PX[0] + run.PY[0] + run.PX[2] + run.PY[2] + run.PX[3] + run.PY[3], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Table, Picks, ::testing::ValuesIn(kPicks),
                         [](const ::testing::TestParamInfo<PickCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(Reader, TracesPicksAtLevel3ExceptThePlusForm)
{
    support::Output out(3);
    support::Captured trace(stdout);
    support::read_records("hp1+1 2\nhp1/1 2\nhp2-3.125 4\nhp3 5 6\n", out);
    EXPECT_EQ(trace.text(), "##  hp1/  1.00 2.00 \n##  hp2-  3.12 4.00 \n##  hp3   5.00 6.00 \n");
}

TEST(Reader, SegmentsSetTheStepOnlyWhenTheirEndsDiffer)
{
    support::Output equal(3);
    support::read_records(" 1 2 1 2\n", equal);
    EXPECT_EQ(run.stepcnt, 0);
    support::Output differ(3);
    support::read_records(" 1 2 3 4\n 1 2 1 2\n", differ);
    EXPECT_EQ(run.stepcnt, 3);
    support::Output unreadable(1);
    support::read_records(" 1 2 x\n", unreadable);
    EXPECT_EQ(run.stepcnt, 3);
}

TEST(Reader, StoresTheTextRecordAsRead)
{
    support::Output out;
    support::read_records("cz 1.5 -2 3e1 0 \"a \"quoted\" text\n", out);
    EXPECT_STREQ(run.MOJI_head, "cz");
    EXPECT_EQ(run.ChX, 1.5);
    EXPECT_EQ(run.ChY, -2.0);
    EXPECT_EQ(run.ChDX, 30.0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(run.ChSTR0)), "a \"quoted\" text\n");
}

// Between the fourth number and the quote, white space as the C library
// skips it: blank, tab, vertical tab, form feed, carriage return; a line
// feed ends the record. Any other byte is no quote: the text keeps the text
// of the text record before. (Only a blank skipped passed every other test.)
TEST(Reader, SkipsWhiteSpaceBeforeTheQuote)
{
    const struct {
        const char* name;
        const char* between;
        const char* text;
    } kBetween[] = {
        {"blank", " ", "b"},
        {"none", "", "b"},
        {"tab", "\t", "b"},
        {"vertical_tab", "\v", "b"},
        {"form_feed", "\f", "b"},
        {"carriage_return", "\r", "b"},
        {"all_of_them", " \t\v\f\r \t", "b"},
        {"line_feed", "\n", "a"},
        {"backspace", "\b", "a"},
        {"shift_out", "\x0e", "a"},
        {"unit_separator", "\x1f", "a"},
        {"no_break_space", "\xa0", "a"},
        {"letter", "x", "a"},
        {"comma", ",", "a"},
    };
    for (const auto& c : kBetween) {
        support::Output out;
        const std::string in = std::string("ch 0 0 30 0 \"a\nch 10 0 30 0") + c.between + "\"b\n";
        const std::vector<support::Record> r = support::records(support::read_records(in, out));
        ASSERT_GE(r.size(), 2u) << c.name;
        EXPECT_EQ(r[1].x, 10.0) << c.name;
        EXPECT_EQ(r[1].text, c.text) << c.name;
    }
}

// A text held back is handed back byte for byte as it was read, for the
// host removes every entity it handed over: with no record it would be lost.
TEST(Reader, HandsAHeldBackTextBackAsItCame)
{
    using namespace std::string_literals;
    const std::string kTexts[] = {
        "ch 0 0 30 0 \"ABC\n",
        "cs  1.50\t-2 3e1 0  \"a \"quoted\" text\" \n",
        "c\x82 1 2 3 4 \"\x93\xfa\x96\x7b\n",
        "ch 1 2 3 4 \"A\rB\n",
        "ch 1 2 3 4 \"ab\0cd\n"s,
        "ch 1 2 3 4\n",
        "ch x\n",
    };
    // After two picks, and after one whose number is above 1.
    for (const char* picks : {"hp1 5 6\nhp1ch 0 0\n", "hp2 5 6\n"})
        for (const std::string& text : kTexts) {
            support::Output out;
            EXPECT_EQ(support::read_records(picks + text, out), crlf(text)) << picks << text;
        }

    // Lost the record after it when it ran into it: a line longer than a
    // record comes back cut at the record, ended, and what follows stays.
    const std::string head = "ch 1 2 3 4 \"";
    const std::string line = head + std::string(290 - head.size(), 'x') + "\n";
    support::Output out;
    EXPECT_EQ(support::read_records("hp2 5 6\n" + line + "lc5\n", out),
              crlf(line.substr(0, kRecordMax) + "\nlc5\n"));
}

// Lost the record after a copied one that a longer line had cut: it joined
// the copy's line. Every copied kind is ended where its line went on.
TEST(Reader, EndsACopyCutFromALongerLine)
{
    for (const std::string head : {"#", "bz", "lc5", "cn3", "cc", "lg1"}) {
        const std::string line = head + std::string(300 - head.size(), ';') + "\n";
        support::Output out;
        EXPECT_EQ(support::read_records(line + "lt3\n", out),
                  crlf(line.substr(0, kRecordMax) + "\nlt3\n"))
            << head;
    }
}

// Wrote a false line segment: a lone "c" on a line of its own took "c\n" for
// its head and the previous text's fields.
TEST(Reader, LoneCIsNoText)
{
    support::Output out;
    EXPECT_EQ(support::read_records("ch 0 0 30 0 \"A\nc\nlt3\n", out),
              crlf("ch 0.000000000 0.000000000 29.544232590 5.209445330 \"A\nlt3\n"));
}

// A NUL ends a record's fields as it ends a C string: the record acts as
// the bytes before it would, with a lone "c" no text at all.
TEST(Reader, NulEndsTheFields)
{
    using namespace std::string_literals;
    const std::pair<std::string, std::string> kCases[] = {
        {"c\0h 1 2 3 4 \"x\n"s, "c"},
        {"ch 1 2 3 4 \"ab\0cd\n"s, "ch 1 2 3 4 \"ab\n"},
        {"ch 1\0 2 3 4 \"x\n"s, "ch 1\n"},
        {"hp1\0ch 5 6\nch 0 0 30 0 \"t\n"s, "hp1\nch 0 0 30 0 \"t\n"},
        {"hp1ch 5\0 6\nch 0 0 30 0 \"t\n"s, "hp1ch 5\nch 0 0 30 0 \"t\n"},
    };
    for (const auto& [with_nul, cut] : kCases) {
        std::string got;
        {
            support::Output out;
            got = support::read_records(with_nul, out);
        }
        support::Output out;
        EXPECT_EQ(got, support::read_records(cut, out)) << cut;
    }
}

TEST(Reader, StopsAtItsLimit)
{
    support::Output out;
    TestFolder folder;
    const std::string path = (folder / "in.txt").string();
    support::spill(path, crlf("lc1\nlc2\nlc3\n"));
    TextIn in;
    PlatWait wait;
    ASSERT_TRUE(in.open(path.c_str(), wait));
    run.fp = &in;
    JW_PATTERN(3, 2, CHR_PRO);
    EXPECT_EQ(out.output(), crlf("lc1\nlc2\n"));
    in.close();
}

} // namespace
