// Arbitrary bytes as the host's exchange file, through the whole run in a
// directory of its own. Beyond what the sanitizers see, every run must leave
// exactly the files that tests/run_files.txt lists for its kind: the host's
// file as written beside the output (a dry run), or the output handed back,
// an output that ends in the restore block;
// and a file without a CR of its own must give the same output whether its
// lines end in CR LF or in LF.
//
// Two bytes come before the file:
//   mode bit 0     every LF stored as CR LF, as the host stores its lines
//   mode bits 1-2  filler ahead of the file so that its records cross the
//                  reader's refill: 1 dropped records, 2 comments (copied, so
//                  the output crosses the writer's buffer too)
//   mode bits 3-5  trace level, 7 standing for 0
//   mode bit 6     the host's name in upper case instead of lower
//   mode bit 7     a stale scratch file from an earlier run
//   angle          signed, times 3 degrees, some of them out of range; 0 for
//                  no /p, so the default
#include "run/run.h"
#include "tests/bytes.h"
#include "tests/run_files.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bytes::kExchangeName;
using bytes::kHostName;
using bytes::kScratchName;
using bytes::slurp;

// The run's own directory, and the fuzzer's, where its corpus and findings are.
std::string work_path;
int work_dir = -1;
int fuzzer_dir = -1;

void remove_work_dir()
{
    std::filesystem::remove_all(work_path);
}

// Just short of the reader's 64 KiB buffer, so that the refill falls inside
// the fuzzed bytes.
constexpr std::size_t kFiller = (1 << 16) - 200;

[[noreturn]] void finding(const char* what)
{
    std::fprintf(stderr, "exchange fuzz: %s\n", what);
    std::abort();
}

void spill(const char* name, const std::string& data)
{
    if (!bytes::spill(name, data))
        finding("cannot set up the working directory");
}

// The output's last lines are the restore block, "lg", "ly", "lt", "lc" and
// maybe "pn", each a line of its own.
bool ends_in_restore_block(const std::string& out)
{
    static const char* const kHeads[] = {"pn", "lc", "lt", "ly", "lg"};
    std::size_t end = out.size();
    for (const char* head : kHeads) {
        if (end < 2 || out.compare(end - 2, 2, "\r\n") != 0)
            return false;
        std::size_t begin = end >= 3 ? out.rfind('\n', end - 3) : std::string::npos;
        begin = begin == std::string::npos ? 0 : begin + 1;
        bool match = out.compare(begin, 2, head) == 0;
        if (!match && head == kHeads[0])
            continue; // no "pn" line
        if (!match)
            return false;
        end = begin;
    }
    return true;
}

// Records of 254 bytes, led by `head`, and a shorter last one.
std::string filler(char head)
{
    const std::string line = head + std::string(252, '.') + "\n";
    std::string s;
    while (s.size() + line.size() <= kFiller)
        s += line;
    return s + line.substr(0, kFiller - s.size() - 1) + "\n";
}

// Filler 1 is dropped, 2 copied; 0 and 3 are none.
std::string fillers[4];

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Traces go to standard output; they run in full but are not kept.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        finding("no /dev/null");
    work_path = bytes::temp_folder("textturn-fuzz");
    if (work_path.empty())
        finding("no working directory");
    work_dir = open(work_path.c_str(), O_RDONLY | O_DIRECTORY);
    fuzzer_dir = open(".", O_RDONLY | O_DIRECTORY);
    if (work_dir < 0 || fuzzer_dir < 0)
        finding("no working directory");
    std::atexit(remove_work_dir);
    fillers[1] = filler('z');
    fillers[2] = filler('#');
    return 0;
}

namespace {

// One whole run over `host`, with the checks every run must pass; returns
// the output, handed back or left in the scratch file.
std::string run_over(const std::string& host, unsigned mode, int angle)
{
    const int trace = (mode >> 3) & 7;
    for (const auto& e : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(e.path());
    spill((mode & 64) != 0 ? kExchangeName : kHostName, host);
    if ((mode & 128) != 0)
        spill(kScratchName, "stale\r\n");

    char t[8];
    char p[16];
    std::snprintf(t, sizeof t, "/t%d", trace == 7 ? 0 : trace);
    std::snprintf(p, sizeof p, "/p%d", angle);
    char name[] = "textturn";
    char* argv[] = {name, t, angle != 0 ? p : nullptr, nullptr};
    run = RunState{};
    const int status = filter_main(angle != 0 ? 3 : 2, argv);

    if (status != 0)
        finding("a run over a readable file in a writable directory failed");
    const char* kind = trace == 0 || trace == 7 ? "handed_back" : "kept";
    const std::string why =
        run_files::mismatch(run_files::read_tree("."), kind,
                            {{"host", run_files::file(host)}, {"output", run_files::anything()}});
    if (!why.empty()) {
        std::fprintf(stderr, "%s", why.c_str());
        finding("a run left other files than its kind's, or changed the host's");
    }
    const std::string output = slurp(run_files::name_of(kind, "output"));
    if (!ends_in_restore_block(output))
        finding("the output does not end in the restore block");
    return output;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const unsigned mode = data[0];
    const int angle = static_cast<signed char>(data[1]) * 3;
    std::string lf = fillers[(mode >> 1) & 3];
    std::string host = lf;
    bool has_cr = false;
    for (std::size_t i = 2; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == '\n' && (mode & 1) != 0)
            host += '\r';
        has_cr = has_cr || c == '\r';
        host += c;
        lf += c;
    }

    if (fchdir(work_dir) != 0)
        finding("cannot enter the working directory");
    const std::string out = run_over(host, mode, angle);
    // Without a CR of its own the file must read the same in both styles.
    if ((mode & 1) != 0 && !has_cr && run_over(lf, mode, angle) != out)
        finding("CR LF and LF lines gave different outputs");
    if (fchdir(fuzzer_dir) != 0)
        finding("cannot leave the working directory");
    return 0;
}
