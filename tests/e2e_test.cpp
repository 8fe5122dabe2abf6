// End to end: the built program run in a fresh directory per case, with
// every byte it leaves compared: files, standard output and error, status.
//
// The cases are the folders of tests/cases (CONTRIBUTING.md says what a folder
// holds), and those built below where their files are too large to keep,
// each read or built only when it runs. TEXTTURN_PROGRAM and TEXTTURN_RUNNER (for example
// "wine") choose the program, so the same cases check every build.
// TEXTTURN_TARGET=windows applies the host platform's own rules to a Windows
// build: its console writes each LF as CR LF, and its file names compare
// without regard to case (the bytes of every file must still be equal).
#include "state/state.h"
#include "tests/bytes.h"
#include "tests/folder.h"
#include "tests/run_files.h"
#include "tests/worked_examples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sched.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using bytes::crlf;
using bytes::kExchangeName;
using bytes::kHostName;
using bytes::kScratchName;
using bytes::repeat;
using bytes::slurp;
using bytes::spill;

namespace {

using run_files::Entry;
using run_files::file;
using run_files::read_tree;
using run_files::Tree;

struct Case {
    std::string name;
    // Where the expected bytes were typed or made, for a failure to name.
    std::string truth;
    fs::path folder; // a case folder's own, empty for a built case
    bool fixed = false;
    fs::path remake; // a built case's output file that refresh_cases makes anew
    std::vector<std::string> args;
    Tree in;
    // The kind of run (tests/run_files.txt) and what the case pins: the
    // output, or the part. The list says which other files there are and
    // what they hold. Without a kind, `out` is every entry afterwards.
    std::string kind;
    run_files::Holds pinned;
    Tree out;
    std::string out_stdout;
    std::string out_stderr;
    int status = 0;
    // Standard output or error on a device that takes no byte (/dev/full).
    bool stdout_full = false;
    bool stderr_full = false;
};

// A case by its name, read or built when its test runs, so that listing
// and starting the tests costs nothing.
struct CaseRef {
    std::string name;
    std::function<Case()> make;
};

void PrintTo(const CaseRef& c, std::ostream* os)
{
    *os << c.name;
}

void write_tree(const fs::path& root, const Tree& t)
{
    for (const auto& [rel, e] : t) {
        fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        if (e.type == Entry::Dir)
            fs::create_directories(p);
        else if (e.type == Entry::Link)
            fs::create_symlink(e.data, p);
        else
            spill(p, e.data);
    }
}

std::vector<std::string> lines_of(const std::string& s)
{
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);)
        if (!l.empty())
            v.push_back(l);
    return v;
}

Case load(const fs::path& dir)
{
    Case c;
    c.name = dir.filename().string();
    if (fs::exists(dir / "args"))
        c.args = lines_of(slurp(dir / "args"));
    c.in = read_tree(dir / "in");
    c.out = read_tree(dir / "out");
    // The links that a case needs are made when it runs, so that none in
    // the tree points out of it: "in/NAME TARGET" or "out/NAME TARGET".
    if (fs::exists(dir / "links")) {
        for (const std::string& line : lines_of(slurp(dir / "links"))) {
            std::istringstream words(line);
            std::string path;
            std::string target;
            words >> path >> target;
            const std::size_t slash = path.find('/');
            const std::string side = path.substr(0, slash);
            if (slash == std::string::npos || target.empty() || (side != "in" && side != "out")) {
                ADD_FAILURE() << dir / "links"
                              << ": not \"in/NAME TARGET\" or \"out/NAME TARGET\": " << line;
                continue;
            }
            (side == "in" ? c.in : c.out)[path.substr(slash + 1)] = {Entry::Link, target};
        }
    }
    c.folder = dir;
    c.fixed = fs::exists(dir / "fixed");
    c.truth = c.fixed ? "typed by hand from the record format in " + dir.string() +
                            " (see its file `fixed`); refresh_cases leaves it alone"
                      : "written by refresh_cases in " + dir.string() +
                            "; where the change is meant, run it and review git diff";
    if (fs::exists(dir / "kind")) {
        c.kind = lines_of(slurp(dir / "kind")).at(0);
        for (const char* role : {"output", "part"})
            if (fs::exists(dir / role))
                c.pinned[role] = file(slurp(dir / role));
            else if (!run_files::name_of(c.kind, role).empty())
                c.pinned[role] = std::nullopt;
    }
    if (fs::exists(dir / "stdout"))
        c.out_stdout = slurp(dir / "stdout");
    if (fs::exists(dir / "stderr"))
        c.out_stderr = slurp(dir / "stderr");
    if (fs::exists(dir / "status"))
        c.status = std::atoi(slurp(dir / "status").c_str());
    return c;
}

// ---- Cases too large to keep as files ---------------------------------------

const char kText[] = "ch 0 0 30 0 \"ABC\n";
const std::string kOverLimit =
    "he  \x97\x76\x91\x66\x90\x94\x83\x49\x81\x5B\x83\x6F\x81\x5B    MAX=" +
    std::to_string(kLineLimit) + "\n";

// A built case: its name, where it is typed, and its one host file.
Case built(const std::string& name, const std::string& host, const char* kind)
{
    Case c;
    c.name = name;
    c.truth = "built in tests/e2e_test.cpp";
    c.in[kHostName] = file(host);
    c.kind = kind;
    return c;
}

std::vector<CaseRef> built_cases()
{
    using worked::kMarksBlock;
    std::vector<CaseRef> v;
    // The limit itself still runs: the last record read is copied.
    const std::string at_limit = "lines_" + std::to_string(kLineLimit);
    v.push_back({at_limit, [at_limit] {
                     Case c = built(at_limit,
                                    crlf(repeat(" 1 2 3 4\n", kLineLimit - 1) + "# the last\n"),
                                    "handed_back");
                     c.pinned["output"] = file(crlf(std::string("# the last\n") + kMarksBlock));
                     return c;
                 }});
    auto over_limit = [](const std::string& name, const std::string& host) {
        Case c = built(name, host, "stopped");
        c.pinned["part"] = file(crlf(kOverLimit));
        c.status = 1;
        return c;
    };
    const std::string over = "lines_" + std::to_string(kLineLimit + 1);
    v.push_back({over, [over, over_limit] {
                     return over_limit(over, crlf(repeat(" 1 2 3 4\n", kLineLimit) + kText));
                 }});
    // At trace level 0 the records are counted while they are copied:
    // megabytes of output already on disk must still give way to the
    // over-limit line. At other levels a count comes first.
    for (const char* level : {"", "/t1"}) {
        std::string name = *level ? "over_limit_counted_first" : "over_limit_after_much_output";
        v.push_back({name, [name, level, over_limit] {
                         Case c = over_limit(name, crlf(repeat("# copied\n", kLineLimit + 1)));
                         if (*level)
                             c.args.push_back(level);
                         return c;
                     }});
    }
    // Long lines count by records: half the limit of lines of 254 bytes,
    // each with its line feed just past the record, are the limit.
    static_assert(kLineLimit % 2 == 0, "the long lines fill the limit in pairs of records");
    auto long_lines = [] { return repeat(std::string(254, 'z') + "\n", kLineLimit / 2); };
    v.push_back({"long_lines_at_limit", [long_lines] {
                     Case c = built("long_lines_at_limit", long_lines(), "handed_back");
                     c.pinned["output"] = file(crlf(kMarksBlock));
                     return c;
                 }});
    v.push_back({"long_lines_over_limit", [long_lines, over_limit] {
                     return over_limit("long_lines_over_limit", long_lines() + "z\r\n");
                 }});
    // An earlier run's scratch file, longer than this run's output, must
    // not show through at its end.
    v.push_back({"stale_scratch_longer_than_the_output", [] {
                     Case c = built("stale_scratch_longer_than_the_output", crlf("# kept\n"),
                                    "handed_back");
                     c.in[kScratchName] = file(crlf(repeat("# an earlier run's output\n", 3000)));
                     c.pinned["output"] = file(crlf(std::string("# kept\n") + kMarksBlock));
                     return c;
                 }});
    // A trace line or a message that went nowhere fails the run, at its end,
    // the files left as the run would leave them: a dry run keeps the
    // output, a run at level 0 hands it back. The other stream says so.
    // (A trace on a full device ended with 0.)
    struct Lost {
        const char* name;
        std::vector<std::string> args;
        int lines;
        bool out, err;
        const char* kind;
        const char* message_out;
        const char* message_err;
        int status;
    };
    const Lost lost[] = {
        // The option echo and the end-of-run lines, lost at the last flush.
        {"trace_to_a_full_device",
         {"/t3"},
         1,
         true,
         false,
         "kept",
         "",
         "Cannot write to standard output \n",
         1},
        // Every record traced: the trace fills the stream's buffer and a write
        // fails while the records are read.
        {"long_trace_to_a_full_device",
         {"/t5"},
         300,
         true,
         false,
         "kept",
         "",
         "Cannot write to standard output \n",
         1},
        {"message_to_a_full_device",
         {"/q"},
         1,
         false,
         true,
         "handed_back",
         "Cannot write to standard error \n",
         "",
         1},
        {"both_streams_to_a_full_device", {"/t3", "/q"}, 1, true, true, "kept", "", "", 1},
        // At level 0 nothing is written there, and nothing is lost.
        {"nothing_to_a_full_device", {}, 1, true, false, "handed_back", "", "", 0},
    };
    for (const Lost& l : lost)
        v.push_back({l.name, [l] {
                         const std::string kept = repeat("# kept\n", l.lines);
                         Case c = built(l.name, crlf(kept), l.kind);
                         c.args = l.args;
                         c.stdout_full = l.out;
                         c.stderr_full = l.err;
                         c.pinned["output"] = file(crlf(kept + kMarksBlock));
                         c.out_stdout = l.message_out;
                         c.out_stderr = l.message_err;
                         c.status = l.status;
                         return c;
                     }});
    // The Windows package's trial folder: its selection comes back as its
    // expected file, which refresh_cases makes anew.
    v.push_back({"trial_folder", [] {
                     const fs::path trial = fs::path(TEXTTURN_CASES) / "../../samples/trial";
                     Case c = built("trial_folder", slurp(trial / "selection.txt"), "handed_back");
                     c.truth = "in samples/trial/expected.txt, made by refresh_cases";
                     c.remake = trial / "expected.txt";
                     c.pinned["output"] = file(slurp(c.remake));
                     return c;
                 }});
    // The worked examples, each through the whole program.
    for (const worked::Turn& t : worked::kTurns) {
        const std::string name = std::string("worked_") + t.name;
        v.push_back({name, [name, t] {
                         const std::string pick = *t.pick != 0 ? std::string(t.pick) + "\n" : "";
                         Case c = built(name, crlf(pick + t.text + "\n"), "handed_back");
                         c.truth =
                             "typed by hand from the record format in tests/worked_examples.h";
                         c.pinned["output"] =
                             file(crlf(std::string(t.turned) + "\n" + kMarksBlock));
                         return c;
                     }});
    }
    return v;
}

// The case folders, read when the tests run: CTest runs each folder's case
// by name (tests/CMakeLists.txt), so that a new folder needs no rebuild.
std::vector<CaseRef> folder_cases()
{
    std::vector<CaseRef> v;
    std::vector<fs::path> dirs;
    for (const auto& e : fs::directory_iterator(TEXTTURN_CASES))
        if (e.is_directory())
            dirs.push_back(e.path());
    std::sort(dirs.begin(), dirs.end());
    for (const auto& d : dirs)
        v.push_back({d.filename().string(), [d] { return load(d); }});
    return v;
}

// ---- Running the program -----------------------------------------------------

struct Result {
    int status;
    std::string out;
    std::string err;
};

std::string env_or(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v != nullptr && *v != 0 ? v : fallback;
}

// The runner's words, the program and its arguments.
std::vector<std::string> command_line(const std::vector<std::string>& args)
{
    std::vector<std::string> argv_s;
    for (const auto& w : lines_of([] {
             std::string r = env_or("TEXTTURN_RUNNER", "");
             std::replace(r.begin(), r.end(), ' ', '\n');
             return r;
         }()))
        argv_s.push_back(w);
    argv_s.push_back(env_or("TEXTTURN_PROGRAM", TEXTTURN_PROGRAM));
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    return argv_s;
}

// Runs the program in dir; standard output or error, when asked, on a
// device that takes no byte.
Result run_in(const fs::path& dir, const std::vector<std::string>& args, bool out_full = false,
              bool err_full = false)
{
    std::vector<std::string> argv_s = command_line(args);
    std::vector<char*> argv;
    for (auto& s : argv_s)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    fs::path out = dir.parent_path() / "stdout";
    fs::path err = dir.parent_path() / "stderr";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(120);
        FILE* o = std::freopen(out_full ? "/dev/full" : out.c_str(), "wb", stdout);
        FILE* e = std::freopen(err_full ? "/dev/full" : err.c_str(), "wb", stderr);
        FILE* i = std::freopen("/dev/null", "rb", stdin);
        if (o == nullptr || e == nullptr || i == nullptr)
            _exit(121);
        execvp(argv[0], argv.data());
        _exit(122);
    }
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    return {WIFEXITED(ws) ? WEXITSTATUS(ws) : 1000 + WTERMSIG(ws), out_full ? "" : slurp(out),
            err_full ? "" : slurp(err)};
}

// Shows bytes so that a CR, a NUL or a Shift-JIS byte can be seen.
std::string shown(const std::string& s, std::size_t limit = 2000)
{
    std::string r;
    for (std::size_t i = 0; i < s.size() && i < limit; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\n') {
            r += "\\n\n";
        } else if (c == '\r') {
            r += "\\r";
        } else if (c < 32 || c > 126) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02x", c);
            r += b;
        } else {
            r += static_cast<char>(c);
        }
    }
    if (s.size() > limit)
        r += "... (" + std::to_string(s.size()) + " bytes)";
    return r;
}

std::string difference(const std::string& want, const std::string& got)
{
    std::size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    std::size_t from = i > 60 ? i - 60 : 0;
    return "first difference at byte " + std::to_string(i) + "\n--- expected:\n" +
           shown(want.substr(from, 400)) + "\n--- got:\n" + shown(got.substr(from, 400));
}

bool windows_target()
{
    return env_or("TEXTTURN_TARGET", "") == std::string("windows");
}

// The tree as a case-blind file system sees it; names it cannot tell apart
// are a failure there. (Wine, for one, keeps a file's old spelling when a
// rename changes only its case.)
Tree case_blind(const Tree& t)
{
    Tree r;
    for (const auto& [name, e] : t) {
        const std::string key = run_files::folded(name);
        if (!r.emplace(key, e).second)
            ADD_FAILURE() << "two names that differ only in case: " << key;
    }
    return r;
}

class EndToEnd : public ::testing::TestWithParam<CaseRef> {};

// The host's file among what a case starts with, as the program takes it
// over: the one named as the host names it, else one in another case.
std::optional<Entry> host_of(const Tree& in)
{
    if (in.count(kHostName) != 0)
        return in.at(kHostName);
    for (const auto& [name, e] : in)
        if (run_files::folded(name) == kHostName)
            return e;
    return std::nullopt;
}

// The entry named `name` in got, compared as the target's file system does.
const Entry* entry(const Tree& got, const std::string& name)
{
    for (const auto& [n, e] : got)
        if (n == name || (windows_target() && run_files::folded(n) == run_files::folded(name)))
            return &e;
    return nullptr;
}

// Why got is not what the case expects of its files; empty when it is.
std::string files_differ(const Case& c, const Tree& got)
{
    if (c.kind.empty()) {
        std::string why;
        const Tree want = windows_target() ? case_blind(c.out) : c.out;
        const Tree have = windows_target() ? case_blind(got) : got;
        for (const auto& [name, e] : want) {
            auto it = have.find(name);
            if (it == have.end())
                why += "missing afterwards: " + name + "\n";
            else if (!(it->second == e))
                why += "differs: " + name + "\n" + difference(e.data, it->second.data) + "\n";
        }
        for (const auto& [name, e] : have)
            if (want.count(name) == 0)
                why += "left behind unexpectedly: " + name + "\n";
        return why;
    }
    run_files::Holds holds = c.pinned;
    holds["host"] = host_of(c.in);
    std::string why = run_files::mismatch(got, c.kind, holds, windows_target());
    // What the case pins is there, whatever the list allows.
    for (const auto& [role, want] : c.pinned) {
        const std::string name = run_files::name_of(c.kind, role);
        const Entry* e = entry(got, name);
        if (name.empty())
            why += "tests/run_files.txt names no file of the " + role + " for " + c.kind + "\n";
        else if (want.has_value() && e == nullptr)
            why += "missing: " + name + ", the " + role + " this case pins\n";
        else if (want.has_value() && !(*e == *want))
            why += difference(want->data, e->data) + "\n";
    }
    return why;
}

// Writes what the run left back into the case folder, in the form that
// load() reads: the kind of run it was and the bytes it is about where one
// fits, else every entry.
void refresh(const Case& c, const Result& r, const Tree& got)
{
    const fs::path& dir = c.folder;
    auto keep = [&](const char* name, const std::string& data) {
        if (data.empty())
            fs::remove(dir / name);
        else
            spill(dir / name, data);
    };
    keep("stdout", r.out);
    keep("stderr", r.err);
    keep("status", r.status == 0 ? "" : std::to_string(r.status == 255 ? -1 : r.status) + "\n");
    std::string links;
    if (fs::exists(dir / "links"))
        for (const std::string& line : lines_of(slurp(dir / "links")))
            if (line.rfind("in/", 0) == 0)
                links += line + "\n";
    bool linked = false;
    for (const auto& [name, e] : got)
        if (e.type == Entry::Link) {
            links += "out/" + name + " " + e.data + "\n";
            linked = true;
        }
    keep("links", links);
    for (const char* name : {"kind", "output", "part"})
        fs::remove(dir / name);
    fs::remove_all(dir / "out");
    const std::vector<const char*> kinds =
        r.status == 0 ? std::vector<const char*>{"handed_back", "kept"}
                      : std::vector<const char*>{"stopped", "untaken", "kept"};
    for (const char* kind : linked ? std::vector<const char*>{} : kinds) {
        Case k = c;
        k.kind = kind;
        k.pinned.clear();
        bool files = true; // a pinned role is a file's bytes
        for (const char* role : {"output", "part"}) {
            const std::string name = run_files::name_of(kind, role);
            if (name.empty())
                continue;
            k.pinned[role] =
                got.count(name) != 0 ? std::optional<Entry>(got.at(name)) : std::nullopt;
            files = files && (got.count(name) == 0 || got.at(name).type == Entry::File);
        }
        if (!files || !files_differ(k, got).empty())
            continue;
        keep("kind", std::string(kind) + "\n");
        for (const auto& [role, e] : k.pinned)
            if (e.has_value())
                spill(dir / role, e->data);
        return;
    }
    for (const auto& [name, e] : got) {
        const fs::path p = dir / "out" / name;
        fs::create_directories(e.type == Entry::Dir ? p : p.parent_path());
        if (e.type == Entry::File)
            spill(p, e.data);
        else if (e.type == Entry::Dir && got.lower_bound(name + "/") == got.lower_bound(name + "0"))
            spill(p / ".keep", ""); // git keeps no empty folder
    }
}

TEST_P(EndToEnd, LeavesExactlyTheExpectedBytes)
{
    const Case c = GetParam().make();
    TestFolder root;
    fs::path work = root / "work";
    fs::create_directories(work);
    write_tree(work, c.in);

    Result r = run_in(work, c.args, c.stdout_full, c.stderr_full);
    Tree got = read_tree(work);
    if (!env_or("TEXTTURN_REFRESH", "").empty() && !c.remake.empty()) {
        const std::string name = run_files::name_of(c.kind, "output");
        ASSERT_EQ(got.count(name), 1u) << "the run handed nothing back";
        spill(c.remake, got.at(name).data);
        return;
    }
    if (!env_or("TEXTTURN_REFRESH", "").empty() && !c.folder.empty()) {
        if (c.fixed)
            std::printf("left alone, typed by hand: %s\n", c.name.c_str());
        else
            refresh(c, r, got);
        return;
    }
    std::string want_out = c.out_stdout;
    std::string want_err = c.out_stderr;
    if (windows_target()) {
        want_out = crlf(want_out);
        want_err = crlf(want_err);
    }
    SCOPED_TRACE("the expected bytes are " + c.truth);
    EXPECT_EQ(r.status, c.status & 0xff) << "exit status";
    EXPECT_TRUE(r.out == want_out) << "standard output\n" << difference(want_out, r.out);
    EXPECT_TRUE(r.err == want_err) << "standard error\n" << difference(want_err, r.err);
    const std::string why = files_differ(c, got);
    EXPECT_TRUE(why.empty()) << why;
}

std::string case_name(const ::testing::TestParamInfo<CaseRef>& i)
{
    return i.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(folder_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(Built, EndToEnd, ::testing::ValuesIn(built_cases()), case_name);

// Each trace level and the first values beside them: only level 0 hands the
// output back, every other level is a dry run that keeps it beside the
// host's file, and a value out of range is level 0. (Levels taken up to 5
// only made /t6 a run that replaced the drawing.)
struct Level {
    const char* name;
    const char* option;
    const char* kind; // tests/run_files.txt
};

const Level kLevels[] = {
    {"t0", "/t0", "handed_back"}, {"t1", "/t1", "kept"},
    {"t2", "/t2", "kept"},        {"t3", "/t3", "kept"},
    {"t4", "/t4", "kept"},        {"t5", "/t5", "kept"},
    {"t6", "/t6", "kept"},        {"t_minus_1", "/t-1", "handed_back"},
    {"t7", "/t7", "handed_back"},
};

class TraceLevel : public ::testing::TestWithParam<Level> {};

TEST_P(TraceLevel, LeavesWhatItsKindSays)
{
    const Level& l = GetParam();
    const worked::Turn& t =
        *std::find_if(std::begin(worked::kTurns), std::end(worked::kTurns),
                      [](const worked::Turn& w) { return std::string(w.name) == "no_pick_start"; });
    const std::string host = crlf(std::string(t.text) + "\n");
    TestFolder root;
    const fs::path work = root / "work";
    fs::create_directories(work);
    spill(work / kHostName, host);
    const Result r = run_in(work, {l.option});
    EXPECT_EQ(r.status, 0);
    // The traces are the cases' to pin; the output's bytes are pinned where
    // it is handed back.
    const Entry output = std::string(l.kind) == "handed_back"
                             ? file(crlf(std::string(t.turned) + "\n" + worked::kMarksBlock))
                             : run_files::anything();
    EXPECT_EQ(run_files::mismatch(read_tree(work), l.kind,
                                  {{"host", file(host)}, {"output", output}}, windows_target()),
              "")
        << l.option;
}

INSTANTIATE_TEST_SUITE_P(Table, TraceLevel, ::testing::ValuesIn(kLevels),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace

// ---- Faults ------------------------------------------------------------------
// Whatever goes wrong, the host's drawing survives: afterwards the exchange
// file holds exactly what the host wrote or exactly the complete output, and
// the status and the message say which. Mounts are made in a mount namespace
// of the test process alone, so none of them outlives it or reaches the
// machine; where no such namespace can be had the test says so and skips.

namespace {

// Texts among dropped segments and copied comments: an output that passes
// through the writer's buffer many times.
std::string large_selection(int lines)
{
    std::string s;
    for (int i = 0; i < lines; ++i) {
        std::string n = std::to_string(i);
        if (i % 3 == 0)
            s += "ch " + n + " 0 30 0 \"T" + n + "\n";
        else if (i % 3 == 1)
            s += " 1 2 3 4\n";
        else
            s += "# note " + n + "\n";
    }
    return crlf(s);
}

// Writes a line to one of the files that set up a user namespace.
bool put_line(const char* path, const std::string& line)
{
    std::ofstream f(path);
    f << line << '\n';
    f.close();
    return static_cast<bool>(f);
}

// A mount namespace of the test process alone. Root, or whoever may, makes
// one at once; an ordinary user first makes a user namespace in which it is
// root (as `unshare -Urm` does), where its mounts reach no one else and its
// files keep their owner.
bool private_mounts(std::string& why)
{
    if (unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            why = std::string("the kernel gives this user no mount namespace of its own (") +
                  std::strerror(errno) + ")";
            return false;
        }
        if (!put_line("/proc/self/setgroups", "deny") ||
            !put_line("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !put_line("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            why = "a user namespace whose ids can't be mapped";
            return false;
        }
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("mounts that can't be made private (") + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

// The flags of the mount that holds path, which a remount made in a user
// namespace must keep.
unsigned long mount_flags(const fs::path& path)
{
    struct statvfs v {};
    if (statvfs(path.c_str(), &v) != 0)
        return 0;
    unsigned long flags = 0;
    const std::pair<unsigned long, unsigned long> kept[] = {
        {ST_NOSUID, MS_NOSUID},   {ST_NODEV, MS_NODEV},           {ST_NOEXEC, MS_NOEXEC},
        {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME},
    };
    for (const auto& [st, ms] : kept)
        if ((v.f_flag & st) != 0)
            flags |= ms;
    return flags;
}

class Fault : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(work_); }

    void TearDown() override
    {
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it)
            umount2(it->c_str(), MNT_DETACH);
    }

    bool mounted(const char* source, const fs::path& target, const char* type, unsigned long flags,
                 const char* data = nullptr)
    {
        if (mount(source, target.c_str(), type, flags, data) != 0) {
            ADD_FAILURE() << "mount on " << target << ": " << std::strerror(errno);
            return false;
        }
        mounts_.push_back(target);
        return true;
    }

    // What a run without a fault hands back.
    std::string complete_output(const std::string& host)
    {
        fs::path clean = root_ / "clean";
        fs::create_directories(clean);
        spill(clean / kHostName, host);
        Result r = run_in(clean, {});
        EXPECT_EQ(r.status, 0) << r.err;
        std::string out = slurp(clean / kExchangeName);
        fs::remove_all(clean);
        return out;
    }

    TestFolder root_;
    fs::path work_ = root_ / "work";
    std::vector<fs::path> mounts_;
};

using run_files::anything;
using run_files::mismatch;
using run_files::name_of;

// Whether `got` is what a run of `kind` may leave (tests/run_files.txt).
bool left_as(const Tree& got, const std::string& kind, const run_files::Holds& holds)
{
    return run_files::mismatch(got, kind, holds).empty();
}

// The names and sizes in a directory, for a failure message.
std::string listing(const Tree& t)
{
    std::string s;
    for (const auto& [name, e] : t) {
        s += "  " + name;
        if (e.type == Entry::File)
            s += " (" + std::to_string(e.data.size()) + " bytes)\n";
        else if (e.type == Entry::Dir)
            s += "/\n";
        else
            s += " -> " + e.data + "\n";
    }
    return s;
}

TEST_F(Fault, ReadOnlyWorkingDirectoryKeepsTheDrawing)
{
    std::string why;
    if (!private_mounts(why))
        GTEST_SKIP() << why;
    const std::string host = large_selection(30);
    spill(work_ / kHostName, host);
    // As root, file modes stop nothing; a read-only mount does.
    ASSERT_TRUE(mounted(work_.c_str(), work_, nullptr, MS_BIND));
    ASSERT_TRUE(
        mounted(nullptr, work_, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | mount_flags(work_)));

    Result r = run_in(work_, {});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "Cannot open file: JWC_TEMP.$$$ \n");
    EXPECT_EQ(mismatch(read_tree(work_), "untaken", {{"host", file(host)}, {"part", std::nullopt}}),
              "");
}

// The upper-case name taken by a folder beside the host's lower-case file, as
// only a case-sensitive file system can hold them: the take-over fails and
// the folder is found first; both stay as they were.
TEST_F(Fault, ExchangeNameTakenByADirectoryKeepsTheDrawing)
{
    const std::string host = large_selection(30);
    spill(work_ / kHostName, host);
    fs::create_directories(work_ / kExchangeName);

    Result r = run_in(work_, {});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "Cannot open file: JWC_TEMP.TXT \n");
    Tree want{{kHostName, {Entry::File, host}}, {kExchangeName, {Entry::Dir, ""}}};
    EXPECT_TRUE(read_tree(work_) == want) << listing(read_tree(work_));
}

// A mount point can't be renamed over (EBUSY): the replacement itself fails.
// Whether the host wrote the name in upper or lower case, the host's file
// stays, and the scratch file keeps the whole output for the user. (The
// lower-case row guards the message, which named the host's spelling.)
TEST_F(Fault, FailedReplacementKeepsTheDrawingAndTheOutput)
{
    std::string why;
    if (!private_mounts(why))
        GTEST_SKIP() << why;
    const std::string host = large_selection(3000);
    const std::string output = complete_output(host);
    // The kept output stands beside the host's file under either name.
    for (const char* kind : {"kept", "untaken"}) {
        SCOPED_TRACE(kind);
        const std::string name = name_of(kind, "host");
        ASSERT_FALSE(name.empty()) << "tests/run_files.txt names no file of the host for " << kind;
        fs::path dir = root_ / kind;
        fs::create_directories(dir);
        spill(dir / name, host);
        ASSERT_TRUE(mounted((dir / name).c_str(), dir / name, nullptr, MS_BIND));

        Result r = run_in(dir, {});
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.err, "Cannot open file: JWC_TEMP.TXT \n");
        EXPECT_EQ(
            mismatch(read_tree(dir), kind,
                     {{"host", file(host)}, {"output", file(output)}, {"part", file(output)}}),
            "");
    }
}

// A small file system, not a device that refuses every byte: the output
// starts to reach the disk and runs out of room part way.
TEST_F(Fault, FileSystemFullPartWayKeepsTheDrawing)
{
    std::string why;
    if (!private_mounts(why))
        GTEST_SKIP() << why;
    const std::string host = large_selection(30000);
    const std::string output = complete_output(host);
    const std::size_t room = (host.size() / 4096 + 1) * 4096 + (256 << 10);
    ASSERT_LT(room, host.size() + output.size());
    std::string size = "size=" + std::to_string(room);
    ASSERT_TRUE(mounted("tmpfs", work_, "tmpfs", 0, size.c_str()));
    spill(work_ / kHostName, host);

    Result r = run_in(work_, {});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot write file: JWC_TEMP.$$$ \n");
    Tree got = read_tree(work_);
    EXPECT_EQ(mismatch(got, "stopped", {{"host", file(host)}, {"part", anything()}}), "")
        << listing(got);
    const std::string part = got[name_of("stopped", "part")].data;
    EXPECT_GT(part.size(), 0u) << "the output never reached the disk";
    EXPECT_LT(part.size(), output.size());
}

// A file system full before the run starts: no byte of the output fits,
// whether the writer's one write comes at the close (a small output) or
// its buffer fills many times first, in the middle of the run.
TEST_F(Fault, FullFileSystemKeepsTheDrawing)
{
    std::string why;
    if (!private_mounts(why))
        GTEST_SKIP() << why;
    for (int lines : {0, 5000}) {
        SCOPED_TRACE(std::to_string(lines) + " comments");
        const std::string host = crlf(repeat("# a comment the output keeps\n", lines) + kText);
        const fs::path dir = root_ / ("comments" + std::to_string(lines));
        fs::create_directories(dir);
        // Room for the host's file, to the page, and not a byte more.
        const std::string size = "size=" + std::to_string((host.size() + 4095) / 4096 * 4096);
        ASSERT_TRUE(mounted("tmpfs", dir, "tmpfs", 0, size.c_str()));
        spill(dir / kHostName, host);

        Result r = run_in(dir, {});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Cannot write file: JWC_TEMP.$$$ \n");
        Tree got = read_tree(dir);
        EXPECT_EQ(mismatch(got, "stopped", {{"host", file(host)}, {"part", file("")}}), "")
            << listing(got);
    }
}

// ---- Stale names ---------------------------------------------------------------
// A name that a run writes may stand already, left by an earlier run or by
// someone else: a link to another file, one to no file, or a second name of
// another file. The run makes each of its files anew and never writes
// through such a name: the other file stays as it was, none is made where a
// link pointed, and every file the run leaves is a plain one. (A stale
// scratch file linked to ../victim.txt took the output into it, and the
// exchange file was handed back as the link.)

struct Stale {
    const char* row;
    const char* name; // the name that stands before the run
    enum { Link, Dangling, Hard } how;
    const char* option; // "" or a trace level
    const char* kind;
};

void PrintTo(const Stale& s, std::ostream* os)
{
    *os << s.row;
}

class StaleName : public Fault, public ::testing::WithParamInterface<Stale> {};

TEST_P(StaleName, IsNeverWrittenThrough)
{
    const Stale s = GetParam();
    const std::vector<std::string> args =
        *s.option != 0 ? std::vector<std::string>{s.option} : std::vector<std::string>{};
    const std::string host = large_selection(30);
    const std::string victim = crlf("# another file, not the filter's\n");

    // What the run leaves without the stale name.
    const fs::path clean = root_ / "clean";
    fs::create_directories(clean);
    spill(clean / kHostName, host);
    ASSERT_EQ(run_in(clean, args).status, 0);
    const Tree made = read_tree(clean);
    const Entry* output = entry(made, name_of(s.kind, "output"));
    ASSERT_NE(output, nullptr) << listing(made);

    spill(root_ / "victim.txt", victim);
    spill(work_ / kHostName, host);
    if (s.how == Stale::Hard)
        fs::create_hard_link(root_ / "victim.txt", work_ / s.name);
    else
        fs::create_symlink(s.how == Stale::Link ? "../victim.txt" : "../nowhere.txt",
                           work_ / s.name);

    Result r = run_in(work_, args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(root_ / "victim.txt"), victim) << "written through " << s.name;
    EXPECT_FALSE(fs::exists(root_ / "nowhere.txt")) << "made through " << s.name;
    const Tree got = read_tree(work_);
    EXPECT_EQ(mismatch(got, s.kind, {{"host", file(host)}, {"output", *output}}, windows_target()),
              "")
        << listing(got);
}

const Stale kStale[] = {
    {"scratch_link", kScratchName, Stale::Link, "", "handed_back"},
    {"scratch_link_to_no_file", kScratchName, Stale::Dangling, "", "handed_back"},
    {"scratch_second_name", kScratchName, Stale::Hard, "", "handed_back"},
    {"scratch_link_dry_run", kScratchName, Stale::Link, "/t1", "kept"},
    {"scratch_second_name_dry_run", kScratchName, Stale::Hard, "/t1", "kept"},
    {"exchange_link", kExchangeName, Stale::Link, "", "handed_back"},
    {"exchange_link_to_no_file", kExchangeName, Stale::Dangling, "", "handed_back"},
    {"exchange_second_name", kExchangeName, Stale::Hard, "", "handed_back"},
    {"exchange_link_dry_run", kExchangeName, Stale::Link, "/t1", "kept"},
};

INSTANTIATE_TEST_SUITE_P(Links, StaleName, ::testing::ValuesIn(kStale),
                         [](const auto& i) { return std::string(i.param.row); });

// ---- Killed -------------------------------------------------------------------

// Every system call that the program, its loader and the sanitizers'
// runtime make, by what it can do to the files of a directory. Between two
// that can change them the files stand still, so a kill at the entry of
// each such call, and a run to the end, show every state that a kill at any
// moment can leave. A call in neither list is killed at as one that changes
// files, and named in the output so that it can be listed.
// By name, so that one list holds on every CPU: a name that a CPU lacks
// never matches there.
const char* const kChangesNoFile[] = {
    "access",
    "arch_prctl",
    "brk",
    "clock_gettime",
    "clock_nanosleep",
    "clone",
    "clone3",
    "close",
    "execve",
    "exit",
    "exit_group",
    "faccessat",
    "faccessat2",
    "fcntl",
    "fdatasync",
    "fstat",
    "fsync",
    "futex",
    "getcwd",
    "getdents64",
    "getegid",
    "geteuid",
    "getgid",
    "getpid",
    "getppid",
    "getrandom",
    "getrlimit",
    "gettid",
    "getuid",
    "ioctl",
    "lseek",
    "lstat",
    "madvise",
    "mmap",
    "mprotect",
    "mremap",
    "munmap",
    "nanosleep",
    "newfstatat",
    "personality",
    "prctl",
    "pread64",
    "prlimit64",
    "read",
    "readlink",
    "readlinkat",
    "readv",
    "rseq",
    "rt_sigaction",
    "rt_sigprocmask",
    "sched_getaffinity",
    "sched_yield",
    "set_robust_list",
    "set_tid_address",
    "setrlimit",
    "sigaltstack",
    "stat",
    "statx",
    "sysinfo",
    "uname",
    "wait4",
};

// These change files; an open only when it may write.
const char* const kChangesFiles[] = {
    "chmod",   "chown",    "copy_file_range", "creat",    "fallocate", "fchmod",   "fchmodat",
    "fchown",  "fchownat", "ftruncate",       "link",     "linkat",    "mkdir",    "mkdirat",
    "mknod",   "mknodat",  "msync",           "open",     "openat",    "openat2",  "pwrite64",
    "pwritev", "pwritev2", "rename",          "renameat", "renameat2", "rmdir",    "sendfile",
    "splice",  "symlink",  "symlinkat",       "truncate", "unlink",    "unlinkat", "utimensat",
    "write",   "writev",
};

struct SyscallName {
    long nr;
    const char* name;
};
const SyscallName kSyscallNames[] = {
#include "syscall_names.inc"
};

std::string syscall_name(unsigned long long nr)
{
    for (const SyscallName& n : kSyscallNames)
        if (static_cast<unsigned long long>(n.nr) == nr)
            return n.name;
    return "number " + std::to_string(nr);
}

bool listed(const char* const* list, std::size_t n, const std::string& name)
{
    return std::find_if(list, list + n, [&](const char* l) { return name == l; }) != list + n;
}

// One system call of a traced run: its name, its arguments, the paths it
// names (read from the program), and at its exit what it returned.
struct Call {
    std::string name;
    std::array<unsigned long long, 6> args{};
    std::string path;
    std::string path2;
    long long result = 0;
};

bool changes_files(const Call& c)
{
    const std::string& name = c.name;
    const auto writes = static_cast<unsigned long long>(O_WRONLY | O_RDWR | O_CREAT | O_TRUNC);
    if (name == "openat")
        return (c.args[2] & writes) != 0;
    if (name == "open")
        return (c.args[1] & writes) != 0;
    if (listed(kChangesFiles, std::size(kChangesFiles), name))
        return true;
    if (listed(kChangesNoFile, std::size(kChangesNoFile), name))
        return false;
    // A call of a newer C library, say: it may change files, so it is
    // killed at as one that does. Named once, to be listed.
    static std::set<std::string> named;
    if (named.insert(name).second)
        std::printf("a system call that the kill test does not know, killed at as a change: %s\n",
                    name.c_str());
    return true;
}

// What a traced run does with a call at its entry.
enum class Act { Go, Kill, Fail };

// A string in the traced program's memory.
std::string read_string(pid_t pid, unsigned long long at)
{
    std::string s;
    for (;;) {
        errno = 0;
        const long word =
            ptrace(PTRACE_PEEKDATA, pid, reinterpret_cast<void*>(at + s.size()), nullptr);
        if (errno != 0)
            return s;
        for (std::size_t i = 0; i < sizeof word; ++i) {
            const char c = reinterpret_cast<const char*>(&word)[i];
            if (c == 0 || s.size() >= 4096)
                return s;
            s += c;
        }
    }
}

void name_paths(pid_t pid, Call& c)
{
    if (c.name == "open" || c.name == "rename")
        c.path = read_string(pid, c.args[0]);
    if (c.name == "openat" || c.name == "renameat" || c.name == "renameat2")
        c.path = read_string(pid, c.args[1]);
    if (c.name == "rename")
        c.path2 = read_string(pid, c.args[1]);
    if (c.name == "renameat" || c.name == "renameat2")
        c.path2 = read_string(pid, c.args[3]);
}

// The call that is stopped at its exit returns -error instead.
bool fail_with(pid_t pid, int error)
{
    user_regs_struct regs{};
    iovec io{&regs, sizeof regs};
    if (ptrace(PTRACE_GETREGSET, pid, reinterpret_cast<void*>(NT_PRSTATUS), &io) != 0)
        return false;
#if defined(__x86_64__)
    regs.rax = static_cast<unsigned long long>(-error);
#elif defined(__aarch64__)
    regs.regs[0] = static_cast<unsigned long long>(-error);
#else
    return false;
#endif
    return ptrace(PTRACE_SETREGSET, pid, reinterpret_cast<void*>(NT_PRSTATUS), &io) == 0;
}

struct Traced {
    bool traced = false; // false: no ptrace here
    std::vector<Call> calls;
    int status = 0;
};

// Runs the program in `dir` under ptrace, asking `at_entry` what to do with
// each system call, given the calls before it; a killed run ends there, a
// failed call returns `error`.
using AtEntry = std::function<Act(const Call&, const std::vector<Call>&)>;
Traced run_traced(const fs::path& dir, const AtEntry& at_entry, int error = EIO)
{
    std::vector<std::string> argv_s = command_line({});
    std::vector<char*> argv;
    for (auto& s : argv_s)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    fs::path log = dir.parent_path() / "stderr";

    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0 || std::freopen("/dev/null", "wb", stdout) == nullptr ||
            std::freopen(log.c_str(), "wb", stderr) == nullptr ||
            std::freopen("/dev/null", "rb", stdin) == nullptr)
            _exit(120);
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(123);
        // The sanitizers' leak check can't run under ptrace; it runs in
        // every other test.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        raise(SIGSTOP);
        execvp(argv[0], argv.data());
        _exit(122);
    }
    Traced t;
    int ws = 0;
    waitpid(pid, &ws, 0);
    if (!WIFSTOPPED(ws))
        return t;
    t.traced = true;
    ptrace(PTRACE_SETOPTIONS, pid, nullptr,
           PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
    bool fail_at_exit = false;
    int signal = 0;
    for (;;) {
        ptrace(PTRACE_SYSCALL, pid, nullptr, signal);
        while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
        }
        if (!WIFSTOPPED(ws)) {
            t.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 1000 + WTERMSIG(ws);
            return t;
        }
        signal = 0;
        if (WSTOPSIG(ws) != (SIGTRAP | 0x80)) {
            if (WSTOPSIG(ws) != SIGTRAP)
                signal = WSTOPSIG(ws); // not ours: deliver it
            continue;
        }
        __ptrace_syscall_info info{};
        ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*>(sizeof info), &info);
        if (info.op == PTRACE_SYSCALL_INFO_EXIT && !t.calls.empty()) {
            t.calls.back().result = info.exit.rval;
            if (fail_at_exit) {
                fail_at_exit = false;
                if (fail_with(pid, error))
                    t.calls.back().result = -error;
                else
                    ADD_FAILURE() << "the call's result could not be changed";
            }
        } else if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
            Call c;
            c.name = syscall_name(info.entry.nr);
            std::copy(std::begin(info.entry.args), std::end(info.entry.args), c.args.begin());
            name_paths(pid, c);
            const Act act = at_entry(c, t.calls);
            t.calls.push_back(c);
            if (act == Act::Kill) {
                kill(pid, SIGKILL);
                while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
                }
                t.status = 1000 + SIGKILL;
                return t;
            }
            fail_at_exit = act == Act::Fail;
        }
    }
}

// Runs the program in `dir` and kills it at the entry of its `stop`-th call
// that changes files; returns how many such calls it reached, fewer than
// `stop` when it ended first, or -1 without ptrace.
int run_killed_at(const fs::path& dir, int stop)
{
    int seen = 0;
    Traced t = run_traced(dir, [&](const Call& c, const std::vector<Call>&) {
        return changes_files(c) && ++seen == stop ? Act::Kill : Act::Go;
    });
    return t.traced ? seen : -1;
}

TEST_F(Fault, KilledAnywhereLeavesTheDrawingOrTheWholeOutput)
{
    const std::string host = large_selection(kLineLimit);
    const std::string output = complete_output(host);
    spill(work_ / kHostName, host);
    const int calls = run_killed_at(work_, 0);
    if (calls < 0)
        GTEST_SKIP() << "no ptrace here (qemu-user has none): the program can't be stopped at "
                        "its system calls";
    ASSERT_GT(calls, 3) << "the traced run made no changes";
    fs::remove_all(work_);

    int drawing = 0;
    int whole_output = 0;
    for (int stop = 1; stop <= calls + 1; ++stop) {
        fs::create_directories(work_);
        spill(work_ / kHostName, host);
        run_killed_at(work_, stop);
        Tree got = read_tree(work_);
        const run_files::Holds holds{
            {"host", file(host)}, {"output", file(output)}, {"part", anything()}};
        if (left_as(got, "handed_back", holds))
            ++whole_output;
        else if (left_as(got, "stopped", holds) || left_as(got, "untaken", holds))
            ++drawing;
        else
            ADD_FAILURE() << "killed at change " << stop << " of " << calls << ", left:\n"
                          << listing(got);
        fs::remove_all(work_);
    }
    // Both ends were reached: kills before the hand-back and a run past it.
    EXPECT_GT(drawing, 0);
    EXPECT_GT(whole_output, 0);
    std::printf("%d kill points: %d left the drawing, %d the whole output\n", calls + 1, drawing,
                whole_output);
}

// ---- Synced --------------------------------------------------------------------
// The output reaches the disk before it replaces the host's file: a rename
// that outlives the data would hand back an empty drawing after a power cut.

bool is_sync(const std::string& name)
{
    return name == "fsync" || name == "fdatasync";
}

bool opens_scratch_for_writing(const Call& c)
{
    return (c.name == "openat" || c.name == "open") && c.path == kScratchName && changes_files(c);
}

// Whether c acts on the scratch file as the first n calls left it open.
bool on_scratch(const Call& c, const std::vector<Call>& calls, std::size_t n)
{
    for (std::size_t i = n; i-- > 0;)
        if (opens_scratch_for_writing(calls[i]))
            return calls[i].result >= 0 &&
                   c.args[0] == static_cast<unsigned long long>(calls[i].result);
    return false;
}

TEST_F(Fault, OutputReachesTheDiskBeforeItReplacesTheDrawing)
{
    spill(work_ / kHostName, large_selection(3000));
    Traced t = run_traced(work_, [](const Call&, const std::vector<Call>&) { return Act::Go; });
    if (!t.traced)
        GTEST_SKIP() << "no ptrace here (qemu-user has none): the program's calls can't be seen";
    ASSERT_EQ(t.status, 0);

    // The scratch file's last write, its sync, the rename.
    std::ptrdiff_t last_write = -1;
    std::ptrdiff_t synced = -1;
    std::ptrdiff_t replaced = -1;
    for (std::size_t i = 0; i < t.calls.size() && replaced < 0; ++i) {
        const Call& c = t.calls[i];
        const auto at = static_cast<std::ptrdiff_t>(i);
        if (opens_scratch_for_writing(c))
            last_write = synced = -1;
        else if (on_scratch(c, t.calls, i) && (c.name == "write" || c.name == "writev"))
            last_write = at;
        else if (on_scratch(c, t.calls, i) && is_sync(c.name) && c.result == 0)
            synced = at;
        else if (c.name.rfind("rename", 0) == 0 && c.path == kScratchName &&
                 c.path2 == kExchangeName)
            replaced = at;
    }
    ASSERT_GE(replaced, 0) << "the scratch file never replaced the exchange file";
    ASSERT_GE(last_write, 0) << "nothing was written to the scratch file";
    EXPECT_GT(synced, last_write) << "the scratch file was not synced after its last write, "
                                     "before it replaced the exchange file";
}

// Every error that a write, a sync or a close of the scratch file can
// return is a failed write, a full disk or a quota as much as a failed
// device: the run says so, and the host's file stays as it was. (A sync
// that took ENOSPC for success handed the output back with 0.)
struct Failure {
    const char* call; // write, sync or close
    int error;
};

void PrintTo(const Failure& f, std::ostream* os)
{
    *os << f.call << " " << strerrorname_np(f.error);
}

class FailedCall : public Fault, public ::testing::WithParamInterface<Failure> {};

bool is_call(const std::string& which, const std::string& name)
{
    if (which == "sync")
        return is_sync(name);
    if (which == "write")
        return name == "write" || name == "writev";
    return name == which;
}

TEST_P(FailedCall, KeepsTheDrawing)
{
    const Failure f = GetParam();
    const std::string host = large_selection(3000);
    spill(work_ / kHostName, host);
    bool failed = false;
    Traced t = run_traced(
        work_,
        [&](const Call& c, const std::vector<Call>& before) {
            if (!failed && is_call(f.call, c.name) && on_scratch(c, before, before.size())) {
                failed = true;
                return Act::Fail;
            }
            return Act::Go;
        },
        f.error);
    if (!t.traced)
        GTEST_SKIP() << "no ptrace here (qemu-user has none): the program's calls can't be failed";
    ASSERT_TRUE(failed) << "the scratch file's " << f.call << " was never called";
    EXPECT_EQ(t.status, 1);
    EXPECT_EQ(slurp(root_ / "stderr"), "Cannot write file: JWC_TEMP.$$$ \n");
    Tree got = read_tree(work_);
    EXPECT_TRUE(left_as(got, "stopped", {{"host", file(host)}, {"part", anything()}}))
        << listing(got);
}

const Failure kFailures[] = {
    {"write", EIO},   {"write", ENOSPC}, {"write", EDQUOT}, {"sync", EIO},     {"sync", ENOSPC},
    {"sync", EDQUOT}, {"close", EIO},    {"close", ENOSPC}, {"close", EDQUOT},
};

INSTANTIATE_TEST_SUITE_P(OfTheScratchFile, FailedCall, ::testing::ValuesIn(kFailures),
                         [](const auto& i) {
                             return std::string(i.param.call) + "_" +
                                    strerrorname_np(i.param.error);
                         });

} // namespace
