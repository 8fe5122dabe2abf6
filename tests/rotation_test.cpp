// The rotation: the anchor nearest the pick, the turn, and the guards.
#include "rotation/rotation.h"
#include "support.h"
#include "tests/worked_examples.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The worked examples through the reader: the record each is turned to.
class Turn : public ::testing::TestWithParam<worked::Turn> {};

TEST_P(Turn, KeepsTheNearestAnchorInPlace)
{
    const worked::Turn& t = GetParam();
    support::Output out;
    const std::string pick = *t.pick != 0 ? std::string(t.pick) + "\n" : "";
    EXPECT_EQ(support::read_records(pick + t.text + "\n", out), std::string(t.turned) + "\r\n")
        << "typed by hand from the record format in tests/worked_examples.h";
}

INSTANTIATE_TEST_SUITE_P(Table, Turn, ::testing::ValuesIn(worked::kTurns),
                         [](const auto& i) { return std::string(i.param.name); });

// The sine and cosine of the last angles are kept from text to text: in one
// run, in any order, each text still turns as it does alone.
TEST(Turn, KeepsNoAngleOfAnEarlierText)
{
    // The examples forwards, backwards and forwards again in one run, each
    // with its own pick, give what each gives in a run of its own.
    const std::size_t n = std::size(worked::kTurns);
    auto input = [](const worked::Turn& t) {
        return (*t.pick != 0 ? std::string(t.pick) : "hp0ch 0 0") + "\n" + t.text + "\n";
    };
    std::string alone;
    for (int pass = 0; pass < 3; ++pass)
        for (std::size_t k = 0; k < n; ++k) {
            support::Output one;
            alone += support::read_records(input(worked::kTurns[pass == 1 ? n - 1 - k : k]), one);
        }
    support::Output out;
    for (int pass = 0; pass < 3; ++pass)
        for (std::size_t k = 0; k < n; ++k) {
            run.iPOINTcnt = 0; // as in a selection of its own
            support::feed(input(worked::kTurns[pass == 1 ? n - 1 - k : k]));
        }
    EXPECT_EQ(out.output(), alone);
}

// Without a turn, a vector of -0 keeps its sign and one of +0 its own, one
// after the other.
TEST(Turn, TellsMinusZeroFromZero)
{
    support::Output out;
    run.ANGLE = 0;
    run.ChDX = 30;
    run.HPOINTx = 30; // about the end
    for (double dy : {-0.0, 0.0, -0.0}) {
        run.ChDY = dy;
        std::strcpy(reinterpret_cast<char*>(run.ChSTR0), "A\n");
        CHR_PRO(0);
    }
    const std::vector<support::Record> r = support::records(out.output());
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].numbers[3][0], '-');
    EXPECT_NE(r[1].numbers[3][0], '-');
    EXPECT_EQ(r[2].numbers[3][0], '-');
    for (const support::Record& each : r)
        EXPECT_EQ(each.dy, 0.0);
}

TEST(Turn, HoldsBackAfterTwoPicksOrAPickNumberAboveOne)
{
    struct {
        int count, number, result;
    } rows[] = {{2, 0, 1}, {3, 2, 1}, {1, 2, 2}, {1, -1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}};
    for (const auto& r : rows) {
        support::Output out;
        run.iPOINTcnt = r.count;
        run.iPOINT = r.number;
        run.ChDX = 30;
        EXPECT_EQ(KOVRAN(0), r.result) << r.count << " picks, number " << r.number;
        EXPECT_EQ(out.output().empty(), r.result != 0);
    }
}

TEST(Turn, UsesTheHeadAndTheAngleGiven)
{
    support::Output out;
    run.ANGLE = -90;
    run.ChDX = 30;
    std::strcpy(run.MOJI_head, "cq");
    std::strcpy(reinterpret_cast<char*>(run.ChSTR0), "x");
    CHR_PRO(0);
    const std::vector<support::Record> r = support::records(out.output());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].head, "cq");
    EXPECT_EQ(r[0].x, 0.0);
    EXPECT_EQ(r[0].y, 0.0);
    EXPECT_NEAR(r[0].dx, 0.0, 1e-9);
    EXPECT_EQ(r[0].dy, -30.0);
    EXPECT_EQ(r[0].text, "x");
}

using bytes::repeat;

// n double-byte characters, hiragana A.
std::string kanji(int n)
{
    return repeat("\x82\xa0", n);
}

struct ExtractCase {
    const char* name;
    std::string raw;
    std::string text;
};

const ExtractCase kExtracts[] = {
    {"line_end", "ABC\r\n", "ABC"},
    {"cr_alone", "AB\rC\n", "AB"},
    {"empty", "\n", ""},
    {"cut_at_231_bytes", std::string(235, 'T') + "\n", std::string(231, 'T')},
    {"shift_jis_bytes_pass", "\x93\xfa\x96\x7b\n", "\x93\xfa\x96\x7b"},
    // A text runs to its first LF, CR or NUL, wherever that stands; every
    // other byte below a blank, a tab among them, is text.
    {"tab_and_other_controls_pass",
     "A\tB\x01\x0b\x0c"
     "CDEFGHIJ\tK\x1f\n",
     "A\tB\x01\x0b\x0c"
     "CDEFGHIJ\tK\x1f"},
    {"nul_ends_it", std::string("ABCDEFGHIJ\0KL\n", 14), "ABCDEFGHIJ"},
    {"cr_as_the_ninth_byte", "ABCDEFGH\rIJ\n", "ABCDEFGH"},
    {"lf_as_the_eighth_byte", "ABCDEFG\n", "ABCDEFG"},
    {"exactly_231_bytes", std::string(231, 'T') + "\n", std::string(231, 'T')},
    {"cr_at_230", std::string(230, 'T') + "\r\n", std::string(230, 'T')},
    // A cut text keeps whole Shift-JIS characters: half of one was handed
    // back when the limit fell between its two bytes.
    {"cut_between_the_bytes_of_a_character", kanji(120) + "\n", kanji(115)},
    {"cut_after_a_whole_character", "A" + kanji(120) + "\n", "A" + kanji(115)},
    {"cut_after_a_character_at_the_limit", std::string(229, 'A') + kanji(2) + "\n",
     std::string(229, 'A') + kanji(1)},
    {"cut_before_a_character_at_the_limit", std::string(230, 'A') + kanji(2) + "\n",
     std::string(230, 'A')},
    {"half_width_kana_are_single_bytes", std::string(235, '\xb1') + "\n", std::string(231, '\xb1')},
    {"kana_then_a_character_at_the_limit", std::string(230, '\xb1') + kanji(1) + "\n",
     std::string(230, '\xb1')},
    {"second_bytes_in_the_lead_range", "A" + repeat("\x81\x81", 120) + "\n",
     "A" + repeat("\x81\x81", 115)},
    {"ends_by_itself_on_a_lead_byte", std::string(230, 'A') + "\x82\r\n",
     std::string(230, 'A') + "\x82"},
    {"short_text_ends_on_a_lead_byte", "AB\x82\n", "AB\x82"},
    // Each edge of the lead-byte ranges 0x81-0x9F and 0xE0-0xFC as the
    // 231st byte, a second byte after it: a lead byte is cut off with it, any
    // other byte stays. (0x9F taken for a single byte passed every test.)
    {"byte_80_at_231_stays", std::string(230, 'A') + "\x80\x40\n", std::string(230, 'A') + "\x80"},
    {"lead_81_at_231_is_cut_off", std::string(230, 'A') + "\x81\x40\n", std::string(230, 'A')},
    {"lead_9f_at_231_is_cut_off", std::string(230, 'A') + "\x9f\x40\n", std::string(230, 'A')},
    {"byte_a0_at_231_stays", std::string(230, 'A') + "\xa0\x40\n", std::string(230, 'A') + "\xa0"},
    {"kana_df_at_231_stays", std::string(230, 'A') + "\xdf\x40\n", std::string(230, 'A') + "\xdf"},
    {"lead_e0_at_231_is_cut_off", std::string(230, 'A') + "\xe0\x40\n", std::string(230, 'A')},
    {"lead_fc_at_231_is_cut_off", std::string(230, 'A') + "\xfc\x40\n", std::string(230, 'A')},
    {"byte_fd_at_231_stays", std::string(230, 'A') + "\xfd\x40\n", std::string(230, 'A') + "\xfd"},
};

class Extract : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(Extract, TakesTheTextUpToItsLineEnd)
{
    support::Output out;
    std::memcpy(run.ChSTR0, GetParam().raw.c_str(), GetParam().raw.size() + 1);
    run.ChDX = 30;
    CHR_PRO(0);
    EXPECT_EQ(reinterpret_cast<const char*>(run.ChSTR), GetParam().text);
    const std::vector<support::Record> r = support::records(out.output());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, Extract, ::testing::ValuesIn(kExtracts),
                         [](const ::testing::TestParamInfo<ExtractCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(Turn, TracesEveryTextAtLevel2EvenWhenHeldBack)
{
    support::Output out(2);
    run.iPOINTcnt = 2;
    run.iPOINT = 1;
    run.PX[1] = 1.25;
    run.MOJI_W[0] = 2.5;
    run.MOJI_C[0] = 3;
    run.ChX = 1;
    run.ChDX = 30;
    std::strcpy(reinterpret_cast<char*>(run.ChSTR0), "AB\n");
    support::Captured trace(stdout);
    EXPECT_EQ(CHR_PRO(0), 1);
    EXPECT_EQ(trace.text(), "\n#----- KOVRAN()  command /P(10.00)\n"
                            "# Point ---- KOVRAN() --- iPOINTcnt<2>----- \n"
                            "#     PX[0]=0.0 PY[0]=0.0 \n"
                            "#     PX[1]=1.2 PY[1]=0.0 \n"
                            "#     PX[2]=0.0 PY[2]=0.0 \n"
                            "#     PX[3]=0.0 PY[3]=0.0 \n"
                            "#   (1) (HPOINTx, HPOINTy)  (0.0 , 0.0)\n"
                            "#----- CpBACK01() ---------- start\n"
                            "#        input(ChSTR) = Head(ch)  (AB)\n"
                            "#        input(ChX,ChY)=(1.0, 0.0) (ChDX,ChDY)=(30.0, 0.0)\n"
                            "#         Free cn0 size: W(2.5) H(0.0) D(0.0) Pen(3)\n");
    EXPECT_EQ(out.output(), "");
}

// A text record of the numbers 1.5, -2, 0.25 and 0 from after its head up
// to its quote, as the record format writes them: for the tests whose point
// is the head or the text.
std::string numbers_of_a_text()
{
    support::Output out;
    MojiOutSS("", 1.5, -2, 0.25, 0, reinterpret_cast<const unsigned char*>(""));
    const std::string line = out.output();
    return line.substr(0, line.size() - 2);
}

// A text record carries at most kTextMax bytes of a text, whether or not a
// NUL ends it within them: a text held in exactly kTextMax bytes with no NUL
// is read no further (the sanitizers' builds see any byte read past it).
// A LF in the head goes to disk as CR LF.
TEST(Turn, WritesAtMostTheRecordsTextAndLineFeedsInTheHead)
{
    const std::string numbers = "c\n" + numbers_of_a_text();
    for (std::size_t n : {kTextMax - 1, kTextMax, kTextMax + 1, std::size_t{5000}}) {
        support::Output out;
        std::string text(n, 'x');
        MojiOutSS("c\n", 1.5, -2, 0.25, 0, reinterpret_cast<const unsigned char*>(text.c_str()));
        EXPECT_EQ(out.output(), support::crlf(numbers + text.substr(0, kTextMax) + "\n")) << n;
    }
    support::Output out;
    const std::unique_ptr<unsigned char[]> unended(new unsigned char[kTextMax]);
    std::memset(unended.get(), 'u', kTextMax);
    MojiOutSS("ch", 0, 0, 0, 0, unended.get());
    const std::vector<support::Record> r = support::records(out.output());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].text, std::string(kTextMax, 'u'));
}

// The run's own text with any head: a LF in it or in the head goes to disk
// as CR LF, a head may be shorter than two bytes.
TEST(Turn, WritesTheRunsOwnTextWithAnyHead)
{
    struct Case {
        const char* head;
        std::string text;
        std::string written;
    };
    const std::string numbers = numbers_of_a_text();
    const Case cases[] = {
        {"ch", "AB", "ch" + numbers + "AB\r\n"},
        {"c", "AB", "c" + numbers + "AB\r\n"},
        {"", "AB", numbers + "AB\r\n"},
        {"c\n", "AB", "c\r\n" + numbers + "AB\r\n"},
        {"\n", "AB", "\r\n" + numbers + "AB\r\n"},
        {"ch", "A\nB", "ch" + numbers + "A\r\nB\r\n"},
        {"ch", "ABCDEFGH\n", "ch" + numbers + "ABCDEFGH\r\n\r\n"},
        {"ch", "A\rB", "ch" + numbers + "A\rB\r\n"},
        {"ch", std::string(231, 'y'), "ch" + numbers + std::string(231, 'y') + "\r\n"},
    };
    for (const Case& c : cases) {
        support::Output out;
        std::strcpy(run.MOJI_head, c.head);
        std::memcpy(run.ChSTR, c.text.c_str(), c.text.size() + 1);
        MojiOutSS(run.MOJI_head, 1.5, -2, 0.25, 0, run.ChSTR);
        EXPECT_EQ(out.output(), c.written) << c.head << "|" << c.text;
    }
}

} // namespace
