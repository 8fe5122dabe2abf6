// In-process runs of the reader and the writers over small fixtures.
#pragma once

#include "exchange/exchange.h"
#include "platform/platform.h"
#include "rotation/rotation.h"
#include "run/run.h"
#include "tests/bytes.h"
#include "tests/folder.h"

#include <gtest/gtest.h>

#include <string>

namespace support {

using bytes::crlf;
using bytes::slurp;
using bytes::spill;

// A fresh run state with run.fpw open on a scratch file; output() closes it
// and returns what reached the disk.
class Output {
  public:
    explicit Output(int trace = 0) : path_((folder_ / "out.txt").string())
    {
        run = RunState{};
        run.isTest = trace;
        EXPECT_TRUE(out_.open(path_.c_str()));
        run.fpw = &out_;
    }
    std::string output()
    {
        EXPECT_TRUE(out_.close());
        return slurp(path_);
    }

  private:
    TestFolder folder_;
    std::string path_;
    TextOut out_;
};

// Runs the reader over host text (LF, stored as CR LF) and returns the
// output on disk, the attribute-restore block included when asked.
inline std::string read_records(const std::string& lf, Output& out, bool with_block = false)
{
    TestFolder folder;
    const std::string path = (folder / "in.txt").string();
    spill(path, crlf(lf));
    TextIn in;
    EXPECT_TRUE(in.open(path.c_str()));
    run.fp = &in;
    JW_PATTERN(0, kLineLimit, CHR_PRO);
    if (with_block)
        IniZokusei();
    run.fp = nullptr;
    in.close();
    return out.output();
}

} // namespace support
