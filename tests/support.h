// In-process runs of the reader and the writers over small fixtures.
#pragma once

#include "exchange/exchange.h"
#include "platform/platform.h"
#include "rotation/rotation.h"
#include "run/run.h"
#include "tests/bytes.h"
#include "tests/folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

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
        EXPECT_TRUE(out_.open(path_.c_str(), wait_));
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
    PlatWait wait_;
    TextOut out_;
};

// Runs the reader over host text (LF, stored as CR LF), in the run state
// as it stands.
inline void feed(const std::string& lf)
{
    TestFolder folder;
    const std::string path = (folder / "in.txt").string();
    spill(path, crlf(lf));
    TextIn in;
    PlatWait wait;
    EXPECT_TRUE(in.open(path.c_str(), wait));
    run.fp = &in;
    JW_PATTERN(0, kLineLimit, CHR_PRO);
    run.fp = nullptr;
}

// Runs the reader over host text and returns the output on disk, the
// attribute-restore block included when asked.
inline std::string read_records(const std::string& lf, Output& out, bool with_block = false)
{
    feed(lf);
    if (with_block)
        IniZokusei();
    return out.output();
}

// A text record as written, taken apart: its head, its four numbers and its
// text, for the tests whose point is one of them rather than the format.
struct Record {
    std::string head;
    double x = 0, y = 0, dx = 0, dy = 0;
    std::string numbers[4];
    std::string text;
};

// The records of the output, each line ending in CR LF as on disk.
inline std::vector<Record> records(const std::string& disk)
{
    std::vector<Record> v;
    for (std::size_t at = 0; at < disk.size();) {
        std::size_t end = disk.find("\r\n", at);
        if (end == std::string::npos)
            end = disk.size();
        const std::string line = disk.substr(at, end - at);
        at = end + 2;
        Record r;
        const std::size_t quote = line.find('"');
        std::istringstream words(line.substr(0, quote));
        words >> r.head >> r.numbers[0] >> r.numbers[1] >> r.numbers[2] >> r.numbers[3];
        double* values[] = {&r.x, &r.y, &r.dx, &r.dy};
        for (int i = 0; i < 4; ++i)
            *values[i] = std::strtod(r.numbers[i].c_str(), nullptr);
        r.text = quote == std::string::npos ? "" : line.substr(quote + 1);
        v.push_back(r);
    }
    return v;
}

// What a stream (stdout or stderr) is written while it lives, in a file of
// the test's own folder under TMPDIR; text() ends the capture.
class Captured {
  public:
    explicit Captured(std::FILE* stream) : stream_(stream), path_((folder_ / "captured").string())
    {
        std::fflush(stream_);
        saved_ = dup(fileno(stream_));
        const int f = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_TRUE(saved_ >= 0 && f >= 0 && dup2(f, fileno(stream_)) >= 0) << path_;
        if (f >= 0)
            close(f);
    }
    Captured(const Captured&) = delete;
    Captured& operator=(const Captured&) = delete;
    ~Captured() { end(); }

    std::string text()
    {
        end();
        return slurp(path_);
    }

  private:
    void end()
    {
        if (saved_ < 0)
            return;
        std::fflush(stream_);
        dup2(saved_, fileno(stream_));
        close(saved_);
        saved_ = -1;
    }

    TestFolder folder_;
    std::FILE* stream_;
    std::string path_;
    int saved_ = -1;
};

} // namespace support
