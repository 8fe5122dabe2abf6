// The records a text-mode file is read as: at most 254 bytes, ending in the
// line feed that ends them unless the line was longer or the file ends
// first; CR LF on disk is one line feed.
#include "platform/platform.h"
#include "tests/bytes.h"
#include "tests/folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::string>;

// Every record that TextIn makes of these bytes on disk.
Records records_of(const std::string& disk)
{
    TestFolder folder;
    const std::string path = (folder / "in.txt").string();
    EXPECT_TRUE(bytes::spill(path, disk));
    TextIn in;
    PlatWait wait;
    EXPECT_TRUE(in.open(path.c_str(), wait));
    Records r;
    const char* rec;
    std::size_t len;
    while (in.next(rec, len))
        r.emplace_back(rec, len);
    EXPECT_FALSE(in.failed());
    return r;
}

// The same, read another way: CR LF made LF first, as a text-mode stream
// does, then cut as a read of at most 254 bytes up to a line feed cuts.
Records model_of(const std::string& disk)
{
    std::string text;
    for (std::size_t i = 0; i < disk.size(); ++i)
        if (!(disk[i] == '\r' && i + 1 < disk.size() && disk[i + 1] == '\n'))
            text += disk[i];
    Records r;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t n = 0;
        while (n < kRecordMax && at + n < text.size() && text[at + n++] != '\n') {
        }
        r.push_back(text.substr(at, n));
        at += n;
    }
    return r;
}

std::string z(std::size_t n)
{
    return std::string(n, 'z');
}

struct Row {
    const char* name;
    std::string disk;
    Records records;
};

const Row kRows[] = {
    {"Nothing", "", {}},
    {"EmptyLine", "\r\n", {"\n"}},
    {"OneByte", "a\r\n", {"a\n"}},
    {"Bytes253WithLf", z(253) + "\n", {z(253) + "\n"}},
    {"Bytes254WithLf", z(254) + "\n", {z(254), "\n"}},
    {"Bytes255WithLf", z(255) + "\n", {z(254), "z\n"}},
    {"Bytes508WithLf", z(508) + "\n", {z(254), z(254), "\n"}},
    {"Bytes509WithLf", z(509) + "\n", {z(254), z(254), "z\n"}},
    {"Bytes253WithCrLf", z(253) + "\r\n", {z(253) + "\n"}},
    // The CR is the 255th byte on disk and the LF beyond it: the line feed
    // is a record of its own.
    {"Bytes254WithCrLfJustPast", z(254) + "\r\n", {z(254), "\n"}},
    {"Bytes255WithCrLf", z(255) + "\r\n", {z(254), "z\n"}},
    {"Bytes508WithCrLf", z(508) + "\r\n", {z(254), z(254), "\n"}},
    {"Bytes509WithCrLf", z(509) + "\r\n", {z(254), z(254), "z\n"}},
    {"LoneCrIsAByte", "a\rb\r\n", {"a\rb\n"}},
    {"CrBeforeCrLf", "a\r\r\n", {"a\r\n"}},
    {"LoneCrAsThe254thByte", z(253) + "\rb\r\n", {z(253) + "\r", "b\n"}},
    {"CrAtTheEnd", "a\r", {"a\r"}},
    {"LastLineWithoutLineEnd", "ab\r\ncd", {"ab\n", "cd"}},
    {"LongLastLineWithoutLineEnd", z(300), {z(254), z(46)}},
    {"NulBytesAreBytes", std::string("a\0b\r\n\0", 6), {std::string("a\0b\n", 4), {"\0", 1}}},
};

class Splitter : public ::testing::TestWithParam<Row> {};

TEST_P(Splitter, MakesTheRecords)
{
    const Row& row = GetParam();
    EXPECT_EQ(records_of(row.disk), row.records);
    EXPECT_EQ(model_of(row.disk), row.records) << "the row itself is not what a text read makes";
}

INSTANTIATE_TEST_SUITE_P(Table, Splitter, ::testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// Lines of every length about one and two records, ended by LF, CR LF, a
// lone CR or nothing, over more than one buffer of the reader.
TEST(Splitter, MakesWhatATextReadMakesOfRandomLines)
{
    std::mt19937 random(20261225);
    const char* const ends[] = {"\n", "\r\n", "\r", ""};
    for (int file = 0; file < 40; ++file) {
        std::string disk;
        while (disk.size() < (1u << 17)) {
            // 0, 254 or 508 bytes, give or take two.
            const long n = static_cast<long>(random() % 3 * kRecordMax + random() % 5) - 2;
            disk += z(n < 0 ? 0 : static_cast<std::size_t>(n)) + ends[random() % 4];
        }
        ASSERT_EQ(records_of(disk), model_of(disk)) << "file " << file;
    }
}

// A line that starts a few bytes before the end of what one read takes:
// the reader must read on before it cuts the line.
TEST(Splitter, ReadsOnWhereALineMeetsTheEndOfARead)
{
    for (std::size_t before_end = kRecordMax - 4; before_end <= kRecordMax + 4; ++before_end)
        for (std::size_t n : {kRecordMax - 1, kRecordMax})
            for (const char* end : {"\n", "\r\n"}) {
                // Lines of one line feed each put the long line's start anywhere.
                const std::string disk =
                    std::string(TextIn::kBuffer - before_end, '\n') + z(n) + end + "tail\r\n";
                ASSERT_EQ(records_of(disk), model_of(disk))
                    << n << " bytes " << before_end << " before the end of the first read";
            }
}

// Of several spellings of a name, the one taken is the smallest by byte
// value, in whichever order the directory lists them. (The header said the
// first entry.)
TEST(PlatFind, TakesTheSmallestOfSeveralSpellings)
{
    const std::vector<std::string> spellings = {"jWC_temp.TXT", "jwc_TEMP.txt", "Jwc_Temp.txt",
                                                "JWc_temp.txt", "jwC_Temp.Txt", "jwc_temP.TXT"};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "made last to first" : "made first to last");
        TestFolder folder;
        std::vector<std::string> made = spellings;
        if (reversed)
            std::reverse(made.begin(), made.end());
        for (const std::string& name : made)
            ASSERT_TRUE(bytes::spill(folder / name, name));
        const std::filesystem::path back = std::filesystem::current_path();
        std::filesystem::current_path(folder.path());
        char out[256];
        const std::string found = plat_find("jwc_temp.txt", out);
        std::filesystem::current_path(back);
        EXPECT_EQ(found, "JWc_temp.txt");
    }
}

} // namespace
