// The one reader of tests/run_files.txt, on lists of its own: each word read
// as the list's head says, and every list it must refuse. The tests that
// catch a run which loses the host's file see only what this reader lets
// through. (With "must" read as "may", every one of them passed a run that
// left no exchange file.)
#include "tests/folder.h"
#include "tests/run_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using run_files::anything;
using run_files::Entry;
using run_files::file;
using run_files::Holds;
using run_files::Tree;

// Every kind, every role and both of must and may.
const char kList[] = "# a comment, and an empty line\n"
                     "\n"
                     "handed_back  OUT    output  must\n"
                     "kept         HOST   host    must\n"
                     "kept         KEPT   output  may\n"
                     "stopped      HOST   host    must\n"
                     "stopped      PART   part    may\n"
                     "untaken      HOST   host    must\n";

// A list of the test's own, in its folder.
class List {
  public:
    explicit List(const std::string& text) { bytes::spill(path(), text); }
    std::string path() const { return (dir_ / "run_files.txt").string(); }

  private:
    TestFolder dir_;
};

const Entry kHost = file("the host's\n");
const Entry kOutput = file("the output\n");
const Entry kOther = file("another\n");

struct Read {
    const char* name;
    const char* kind;
    Tree got;
    Holds holds;
    const char* why; // the reason given, or "" when the files are as the list says
};

void PrintTo(const Read& r, std::ostream* os)
{
    *os << r.name;
}

class RunFilesReads : public ::testing::TestWithParam<Read> {};

TEST_P(RunFilesReads, EachWordAsTheListsHeadSays)
{
    const Read& r = GetParam();
    const List list(kList);
    const std::string why = run_files::mismatch(r.got, r.kind, r.holds, false, list.path());
    EXPECT_EQ(why, r.why);
}

const Read kReads[] = {
    {"must_there", "handed_back", {{"OUT", kOutput}}, {{"output", kOutput}}, ""},
    {"must_missing", "handed_back", {}, {{"output", kOutput}}, "missing: OUT\n"},
    {"must_missing_whatever_it_holds", "untaken", {}, {{"host", anything()}}, "missing: HOST\n"},
    {"may_missing", "kept", {{"HOST", kHost}}, {{"host", kHost}, {"output", kOutput}}, ""},
    {"may_there",
     "kept",
     {{"HOST", kHost}, {"KEPT", kOutput}},
     {{"host", kHost}, {"output", kOutput}},
     ""},
    {"may_there_and_wrong",
     "kept",
     {{"HOST", kHost}, {"KEPT", kOther}},
     {{"host", kHost}, {"output", kOutput}},
     "differs from the output: KEPT\n"},
    {"a_link_is_not_the_file",
     "handed_back",
     {{"OUT", {Entry::Link, kOutput.data}}},
     {{"output", kOutput}},
     "differs from the output: OUT\n"},
    {"anything",
     "stopped",
     {{"HOST", kHost}, {"PART", kOther}},
     {{"host", kHost}, {"part", anything()}},
     ""},
    {"none_and_there",
     "stopped",
     {{"HOST", kHost}, {"PART", kOther}},
     {{"host", kHost}, {"part", std::nullopt}},
     "there, and must not be: PART\n"},
    {"none_and_missing",
     "stopped",
     {{"HOST", kHost}},
     {{"host", kHost}, {"part", std::nullopt}},
     ""},
    {"left_behind",
     "untaken",
     {{"HOST", kHost}, {"OTHER", kOther}},
     {{"host", kHost}},
     "left behind unexpectedly: OTHER\n"},
};

INSTANTIATE_TEST_SUITE_P(Lists, RunFilesReads, ::testing::ValuesIn(kReads),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(RunFiles, NamesARoleThatNoTestGave)
{
    const List list(kList);
    EXPECT_EQ(
        run_files::mismatch({{"HOST", kHost}}, "kept", {{"output", kOutput}}, false, list.path()),
        list.path() + ":4: HOST holds the host, and nothing says what that is\n");
}

// A new file that holds a role some file holds already is one line more.
TEST(RunFiles, TakesSeveralFilesOfOneRole)
{
    const List list(std::string(kList) + "kept BACKUP host must\n");
    const Holds holds{{"host", kHost}, {"output", kOutput}};
    EXPECT_EQ(run_files::mismatch({{"HOST", kHost}, {"BACKUP", kHost}}, "kept", holds, false,
                                  list.path()),
              "");
    EXPECT_EQ(run_files::mismatch({{"HOST", kHost}, {"BACKUP", kOther}}, "kept", holds, false,
                                  list.path()),
              "differs from the host: BACKUP\n");
    EXPECT_EQ(run_files::name_of("kept", "host", list.path()), "HOST");
}

// A list that can't be read as its head says fails every test that reads
// it, whatever the files: one reason a line.
struct Refused {
    const char* name;
    std::string list;
    std::string why; // after the list's path
};

void PrintTo(const Refused& r, std::ostream* os)
{
    *os << r.name;
}

class RunFilesRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(RunFilesRefuses, AListNotInItsOwnWords)
{
    const Refused& r = GetParam();
    const List list(r.list);
    const std::string why = run_files::mismatch(
        {{"HOST", kHost}}, "kept", {{"host", kHost}, {"output", kOutput}}, false, list.path());
    EXPECT_NE(why.find(list.path() + r.why), std::string::npos) << why;
}

const std::string kNotInWords = ": not KIND NAME HOLDS WHEN in the words of the list's head: ";

const Refused kRefused[] = {
    {"unknown_kind", std::string(kList) + "handed_bak X output must\n",
     ":9" + kNotInWords + "handed_bak X output must\n"},
    {"unknown_role", std::string(kList) + "kept X hots must\n",
     ":9" + kNotInWords + "kept X hots must\n"},
    {"unknown_when", std::string(kList) + "kept X host might\n",
     ":9" + kNotInWords + "kept X host might\n"},
    {"a_word_short", std::string(kList) + "kept X host\n", ":9" + kNotInWords + "kept X host\n"},
    {"a_word_over", std::string(kList) + "kept X host must now\n",
     ":9" + kNotInWords + "kept X host must now\n"},
    // A list that contradicts itself: one name, two roles.
    {"a_name_twice", std::string(kList) + "kept HOST output may\n",
     ":9: HOST is named for kept on line 4 too\n"},
    {"a_name_twice_in_another_case", std::string(kList) + "kept host output may\n",
     ":9: host is named for kept on line 4 too\n"},
    {"a_kind_without_a_file", std::string(kList).substr(0, std::string(kList).find("untaken")),
     ": no files of the kind untaken\n"},
    {"no_list", "", ": no files of the kind handed_back\n"},
};

INSTANTIATE_TEST_SUITE_P(Lists, RunFilesRefuses, ::testing::ValuesIn(kRefused),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(RunFiles, RefusesAKindItDoesNotKnow)
{
    const List list(kList);
    EXPECT_EQ(run_files::mismatch({}, "handed", {}, false, list.path()),
              list.path() + ": no kind handed\n");
}

// The list the tests use reads without a reason, every kind with a file.
TEST(RunFiles, ReadsTheProjectsList)
{
    for (const std::string& kind : run_files::kKinds) {
        std::string why;
        EXPECT_FALSE(run_files::of(kind, why).empty()) << kind;
        EXPECT_EQ(why, "") << kind;
    }
}

} // namespace
