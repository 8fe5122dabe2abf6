// The run from the take-over of the exchange file to its hand-back. The
// exchange file is never written: the finished output replaces it in one
// step, so the host finds either its own file or the whole result.
#include "run.h"

#include "exchange/exchange.h"
#include "platform/platform.h"
#include "rotation/rotation.h"

#include <cstdio>

namespace {

constexpr char kExchange[] = "JWC_TEMP.TXT";
constexpr char kHostName[] = "jwc_temp.txt";
constexpr char kScratch[] = "JWC_TEMP.$$$";

// The messages of a run that fails, each naming the file.
int cannot_open(const char* path, int status)
{
    put(stderr, "Cannot open file: %s \n", path);
    return status;
}

int cannot_read(const char* path)
{
    put(stderr, "Cannot read file: %s \n", path);
    return 1;
}

int cannot_write(const char* path)
{
    put(stderr, "Cannot write file: %s \n", path);
    return 1;
}

// Records in the file, counted up to one past the limit.
unsigned int count_records(TextIn& in)
{
    unsigned int n = 0;
    const char* rec;
    std::size_t len;
    while (n <= kLineLimit && in.next(rec, len))
        ++n;
    return n;
}

// A file over the limit gets only the over-limit line for its output.
int over_limit(TextOut& out)
{
    // "he  要素数オーバー    MAX=%u\n", the Japanese in Shift-JIS.
    put(&out, "he  \x97\x76\x91\x66\x90\x94\x83\x49\x81\x5B\x83\x6F\x81\x5B    MAX=%u\n",
        kLineLimit);
    if (!out.close())
        return cannot_write(kScratch);
    return 1;
}

void end_of_run_trace(unsigned int jd_xmax)
{
    if (run.isTest == 3) {
        put(stdout, "# ------------------ main() Pattern1 end file closing ------------------ \n");
        put(stdout, "# jd_xmax= %d stepcnt= %d Error(%d)\n", static_cast<int>(jd_xmax), run.stepcnt,
            0);
    }
    if (run.isTest == 1) {
        put(run.fpw, "# ------------------ main() Pattern1 end file closing ------------------ \n");
        put(run.fpw, "#    jd_xmax= %d stepcnt= %d \n", static_cast<int>(jd_xmax), run.stepcnt);
    }
}

// Standard output and error, checked once the run is over: a trace line or
// a message that went nowhere is a failed write, and a run that lost one
// never ends with 0. The files are left as the run left them; the other
// stream says so where it still takes a line.
int checked_streams(int status)
{
    const bool out_lost = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    const bool err_lost = std::fflush(stderr) != 0 || std::ferror(stderr) != 0;
    if (out_lost && !err_lost)
        put(stderr, "Cannot write to standard output \n");
    if (err_lost && !out_lost) {
        put(stdout, "Cannot write to standard error \n");
        std::fflush(stdout);
    }
    return (out_lost || err_lost) && status == 0 ? 1 : status;
}

// The run from the take-over to the hand-back, reading `in` and writing
// `out`; every file step draws on the one `wait`. The exit status.
int turn_files(TextIn& in, TextOut& out, PlatWait& wait)
{
    // One rename takes the host's file over under the upper-case name; when
    // it fails the file keeps its name and is found by its spelling.
    char spelt[256];
    plat_replace(plat_find(kHostName, spelt), kExchange, wait);
    const char* exchange = plat_find(kExchange, spelt);

    if (!in.open(exchange, wait))
        return cannot_open(kExchange, -1);
    if (!out.open(kScratch, wait))
        return cannot_open(kScratch, -1);
    run.fp = &in;
    run.fpw = &out;

    // Only the traces show the count, so at trace level 0 the records are
    // counted as they are processed, in one read of the file; the output
    // then made of a file over the limit is thrown away.
    unsigned int jd_xmax = 0;
    if (run.isTest != 0) {
        jd_xmax = count_records(in);
        if (in.failed() || !in.rewind())
            return cannot_read(kExchange);
        if (run.isTest == 2)
            put(stdout, "#  copyed to JWC_TEMP.$$$ \n");
        if (jd_xmax > kLineLimit)
            return over_limit(out);
    }

    JW_PATTERN(jd_xmax, kLineLimit, CHR_PRO);
    const char* rec;
    std::size_t len;
    if (run.isTest == 0 && in.next(rec, len)) {
        if (!out.open(kScratch, wait))
            return cannot_open(kScratch, -1);
        return over_limit(out);
    }
    if (in.failed()) {
        out.open(kScratch, wait); // as empty as a counting read would have left it
        return cannot_read(kExchange);
    }
    // A last line without a line feed must not run into what follows.
    if (out.line_open())
        put(&out, "\n");
    end_of_run_trace(jd_xmax);
    IniZokusei();
    in.close();
    if (!out.close())
        return cannot_write(kScratch);

    if (run.isTest == 0 && !plat_replace(kScratch, exchange, wait))
        return cannot_open(kExchange, -1);
    return 0;
}

} // namespace

int filter_main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-' || argv[i][0] == '/')
            opt(argv[i]);
    if (run.isTest == 2)
        put(stdout, "\n\n#### debug #### Cmd-Option read\n");

    // The files last as long as this run; the run state points at them only
    // while they do.
    TextIn in;
    TextOut out;
    PlatWait wait;
    const int status = turn_files(in, out, wait);
    run.fp = nullptr;
    run.fpw = nullptr;
    return checked_streams(status);
}
