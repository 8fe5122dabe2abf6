// In-process runs of the reader and the writers over small fixtures.
#pragma once

#include "exchange/exchange.h"
#include "platform/platform.h"
#include "rotation/rotation.h"
#include "run/run.h"
#include "tests/bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace support {

using bytes::crlf;
using bytes::slurp;
using bytes::spill;

// A file name of this process alone: ctest runs each test in its own process,
// several at once.
inline std::string temp_path(const char* stem)
{
    static int serial = 0;
    return ::testing::TempDir() + stem + "-" + std::to_string(getpid()) + "-" +
           std::to_string(++serial);
}

// A fresh run state with run.fpw open on a scratch file; output() closes it
// and returns what reached the disk.
class Output {
  public:
    explicit Output(int trace = 0) : path_(temp_path("textturn-out"))
    {
        run = RunState{};
        run.isTest = trace;
        EXPECT_TRUE(out_.open(path_.c_str()));
        run.fpw = &out_;
    }
    ~Output() { std::remove(path_.c_str()); }

    std::string output()
    {
        EXPECT_TRUE(out_.close());
        return slurp(path_);
    }

  private:
    std::string path_;
    TextOut out_;
};

// Runs the reader over host text (LF, stored as CR LF) and returns the
// output on disk, the attribute-restore block included when asked.
inline std::string read_records(const std::string& lf, Output& out, bool with_block = false)
{
    std::string path = temp_path("textturn-in");
    spill(path, crlf(lf));
    TextIn in;
    EXPECT_TRUE(in.open(path.c_str()));
    run.fp = &in;
    JW_PATTERN(0, kLineLimit, CHR_PRO);
    if (with_block)
        IniZokusei();
    run.fp = nullptr;
    in.close();
    std::remove(path.c_str());
    return out.output();
}

} // namespace support
