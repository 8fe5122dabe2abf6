// A folder of one test's own under TMPDIR: removed when the test passes,
// kept and named in the failure when it fails, so that runs at once never
// meet and a failure can be looked at.
#pragma once

#include "tests/bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class TestFolder {
  public:
    TestFolder() : path_(bytes::temp_folder("textturn-" + test_name()))
    {
        if (path_.empty())
            ADD_FAILURE() << "no folder could be made under TMPDIR";
    }
    ~TestFolder()
    {
        if (path_.empty())
            return;
        if (::testing::Test::HasFailure())
            ADD_FAILURE() << "its files are kept in " << path_.string();
        else
            std::filesystem::remove_all(path_);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    static std::string test_name()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info != nullptr ? info->name() : "test";
        for (char& c : name)
            if (c == '/')
                c = '_';
        return name;
    }

    std::filesystem::path path_;
};
