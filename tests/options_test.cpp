// The command-line options: each letter, its range, dropped values, echoes.
#include "run/run.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct OptionCase {
    const char* name;
    std::vector<const char*> args;
    std::function<bool(const RunState&)> holds;
    const char* err = "";
    const char* out = "";
};

const OptionCase kOptions[] = {
    {"p_slash", {"/p45"}, [](const RunState& r) { return r.ANGLE == 45.0; }},
    {"p_dash", {"-p45"}, [](const RunState& r) { return r.ANGLE == 45.0; }},
    {"p_upper", {"/P45"}, [](const RunState& r) { return r.ANGLE == 45.0; }},
    {"p_360_dropped", {"/p360"}, [](const RunState& r) { return r.ANGLE == 10.0; }},
    {"p_minus_360_dropped", {"/p-360"}, [](const RunState& r) { return r.ANGLE == 10.0; }},
    {"p_minus_359_5", {"/p-359.5"}, [](const RunState& r) { return r.ANGLE == -359.5; }},
    // What textturn.bat's angle prompt hands over: nothing typed gives no
    // argument or a bare /p, a value /p and the value.
    {"p_none_default", {}, [](const RunState& r) { return r.ANGLE == 10.0; }},
    {"p_empty_unchanged", {"/p"}, [](const RunState& r) { return r.ANGLE == 10.0; }},
    {"p_30", {"/p30"}, [](const RunState& r) { return r.ANGLE == 30.0; }},
    {"p_letters_zero", {"/pabc"}, [](const RunState& r) { return r.ANGLE == 0.0; }},
    {"p_nan_dropped", {"/pnan"}, [](const RunState& r) { return r.ANGLE == 10.0; }},
    {"nan_payload_dropped",
     {"/pnan(1)", "/anan(2)"},
     [](const RunState& r) { return r.ANGLE == 10.0 && r.Amp == 1.0; }},
    {"p_later_wins", {"/p20", "/p30"}, [](const RunState& r) { return r.ANGLE == 30.0; }},
    {"t_empty",
     {"/t3", "/t"},
     [](const RunState& r) { return r.isTest == 0; },
     "",
     "# --- command line option ---------------\n# --- (/3)\n"},
    {"t_7", {"/t7"}, [](const RunState& r) { return r.isTest == 0; }},
    {"t_first_digit", {"/t12"}, [](const RunState& r) { return r.isTest == 1; }},
    {"a_half", {"/a0.5"}, [](const RunState& r) { return r.Amp == 0.5; }},
    {"a_below", {"/a0.4"}, [](const RunState& r) { return r.Amp == 1.0; }},
    {"b_range", {"/b0", "/b7"}, [](const RunState& r) { return r.iBOKE == 3; }},
    {"b_in", {"/b6"}, [](const RunState& r) { return r.iBOKE == 6; }},
    {"c_d_g_h",
     {"/c5", "/d500", "/g0", "/h10"},
     [](const RunState& r) {
         return r.iGRAY == 5 && r.iDivN == 500 && r.iPEN1 == 0 && r.iPEN2 == 10;
     }},
    {"m_n_o_out",
     {"/m10", "/n2", "/o6", "/d0"},
     [](const RunState& r) {
         return r.iMode == 1 && r.isNUM == 0 && r.iOFFSET == 2 && r.iDivN == 2;
     }},
    {"e_split", {"/e57"}, [](const RunState& r) { return r.exiro == 5 && r.exsyu == 7; }},
    {"e_negative", {"/e-57"}, [](const RunState& r) { return r.exiro == -5 && r.exsyu == -7; }},
    {"e_empty_clears",
     {"/e57", "/e"},
     [](const RunState& r) { return r.exiro == 0 && r.exsyu == 0; }},
    {"w_capped", {"/w99"}, [](const RunState& r) { return r.iMOJI_w == 30; }},
    {"w_negative", {"/w-4"}, [](const RunState& r) { return r.iMOJI_w == -4; }},
    {"s_and_u", {"/sxyz", "/u"}, [](const RunState& r) { return r.isSunpo == 1; }},
    {"illegal_letter",
     {"/x1", "/f", "/1"},
     [](const RunState& r) { return r.ANGLE == 10.0; },
     "\n illegal Option.\n\n illegal Option.\n\n illegal Option.\n"},
    {"lead_only", {"-"}, [](const RunState&) { return true; }, "\n illegal Option.\n"},
    {"high_byte",
     {"/\xe9"
      "5"},
     [](const RunState&) { return true; },
     "\n illegal Option.\n"},
    {"echo_after_trace",
     {"/t3", "/p20"},
     [](const RunState& r) { return r.ANGLE == 20.0; },
     "",
     "# --- command line option ---------------\n# --- (/3)\n"
     "# --- command line option ---------------\n# --- (/20)\n"},
    {"echo_only_from_trace_on",
     {"/p20", "/t3"},
     [](const RunState&) { return true; },
     "",
     "# --- command line option ---------------\n# --- (/3)\n"},
    {"echo_of_letter_only_options",
     {"/t4", "/S1", "/u", "/q9", "-"},
     [](const RunState& r) { return r.isTest == 4; },
     "\n illegal Option.\n\n illegal Option.\n",
     "# --- command line option ---------------\n# --- (/4)\n"
     "# --- command line option ---------------\n# --- (/S1)\n"
     "# --- command line option ---------------\n# --- (/u)\n"
     "# --- command line option ---------------\n# --- (/q9)\n"
     "# --- command line option ---------------\n# --- (/)\n"},
};

class Options : public ::testing::TestWithParam<OptionCase> {};

TEST_P(Options, StoreTheirValuesAndSayWhatTheyMust)
{
    const OptionCase& c = GetParam();
    run = RunState{};
    support::Captured out(stdout);
    support::Captured err(stderr);
    for (const char* a : c.args)
        opt(a);
    EXPECT_EQ(err.text(), c.err);
    EXPECT_EQ(out.text(), c.out);
    EXPECT_TRUE(c.holds(run));
}

INSTANTIATE_TEST_SUITE_P(Table, Options, ::testing::ValuesIn(kOptions),
                         [](const ::testing::TestParamInfo<OptionCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
