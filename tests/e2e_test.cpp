// End to end: the built program run in a fresh directory per case, with
// every byte it leaves compared: files, standard output and error, status.
//
// A case is a folder of tests/cases: `args` (one argument a line), `in/`
// (the working directory before the run), `out/` (every entry after it),
// `stdout`, `stderr` (absent means empty) and `status` (as the host sees it,
// so -1 for all bits set). Other cases are built below where their files are
// too large to keep. TEXTTURN_PROGRAM and TEXTTURN_RUNNER (for example
// "wine") choose the program, so the same cases check every build.
// TEXTTURN_TARGET=windows applies the host platform's own rules to a Windows
// build: its console writes each LF as CR LF, and its file names compare
// without regard to case (the bytes of every file must still be equal).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An entry of a directory tree: a file's bytes, a link's target, or a folder.
struct Entry {
    enum Type { File, Link, Dir } type;
    std::string data;
    bool operator==(const Entry& o) const { return type == o.type && data == o.data; }
};
using Tree = std::map<std::string, Entry>;

struct Case {
    std::string name;
    std::vector<std::string> args;
    Tree in;
    Tree out;
    std::string out_stdout;
    std::string out_stderr;
    int status = 0;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

std::string slurp(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void spill(const fs::path& p, const std::string& bytes)
{
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

Tree read_tree(const fs::path& root)
{
    Tree t;
    if (!fs::exists(root))
        return t;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        std::string rel = it->path().lexically_relative(root).generic_string();
        if (it->is_symlink()) {
            t[rel] = {Entry::Link, fs::read_symlink(it->path()).string()};
            it.disable_recursion_pending();
        } else if (it->is_directory()) {
            t[rel] = {Entry::Dir, ""};
        } else {
            t[rel] = {Entry::File, slurp(it->path())};
        }
    }
    // Git keeps no empty folder; a `.keep` file stands for one.
    for (auto it = t.begin(); it != t.end();)
        it = fs::path(it->first).filename() == ".keep" ? t.erase(it) : std::next(it);
    return t;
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
    if (fs::exists(dir / "stdout"))
        c.out_stdout = slurp(dir / "stdout");
    if (fs::exists(dir / "stderr"))
        c.out_stderr = slurp(dir / "stderr");
    if (fs::exists(dir / "status"))
        c.status = std::atoi(slurp(dir / "status").c_str());
    return c;
}

// ---- Cases too large to keep as files ---------------------------------------

std::string crlf(const std::string& lf)
{
    std::string s;
    for (char ch : lf) {
        if (ch == '\n')
            s += '\r';
        s += ch;
    }
    return s;
}

std::string repeat(const std::string& line, int n)
{
    std::string s;
    s.reserve(line.size() * n);
    for (int i = 0; i < n; ++i)
        s += line;
    return s;
}

const char kText[] = "ch 0 0 30 0 \"ABC\n";
const char kTurned[] = "ch 0.000000000 0.000000000 29.544232590 5.209445330 \"ABC\n";
const char kBlock[] = "lg14\nly14\nlt20\nlc20\n";
const char kOverLimit[] =
    "he  \x97\x76\x91\x66\x90\x94\x83\x49\x81\x5B\x83\x6F\x81\x5B    MAX=150000\n";

std::vector<Case> built_cases()
{
    std::vector<Case> v;
    {
        // The limit itself still runs; the text is the last record read.
        Case c{"lines_150000"};
        std::string in = repeat(" 1 2 3 4\n", 149999) + kText;
        c.in["jwc_temp.txt"] = {Entry::File, crlf(in)};
        c.out["JWC_TEMP.TXT"] = {Entry::File, crlf(std::string(kTurned) + kBlock)};
        v.push_back(c);
    }
    {
        Case c{"lines_150001"};
        std::string in = crlf(repeat(" 1 2 3 4\n", 150000) + kText);
        c.in["jwc_temp.txt"] = {Entry::File, in};
        c.out["JWC_TEMP.TXT"] = {Entry::File, in};
        c.out["JWC_TEMP.$$$"] = {Entry::File, crlf(kOverLimit)};
        c.status = 1;
        v.push_back(c);
    }
    {
        // At trace level 0 the records are counted while they are copied:
        // megabytes of output already on disk must still give way to the
        // over-limit line. At other levels a count comes first.
        std::string in = crlf(repeat("# copied\n", 150001));
        for (const char* level : {"", "/t1"}) {
            Case c{*level ? "over_limit_counted_first" : "over_limit_after_much_output"};
            if (*level)
                c.args.push_back(level);
            c.in["jwc_temp.txt"] = {Entry::File, in};
            c.out["JWC_TEMP.TXT"] = {Entry::File, in};
            c.out["JWC_TEMP.$$$"] = {Entry::File, crlf(kOverLimit)};
            c.status = 1;
            v.push_back(c);
        }
    }
    {
        // Long lines count by records: 75000 lines of 300 bytes are 150000.
        Case c{"long_lines_at_limit"};
        std::string in = crlf(repeat(std::string(300, 'z') + "\n", 75000));
        c.in["jwc_temp.txt"] = {Entry::File, in};
        c.out["JWC_TEMP.TXT"] = {Entry::File, crlf(kBlock)};
        v.push_back(c);
        Case d{"long_lines_over_limit"};
        d.in["jwc_temp.txt"] = {Entry::File, in + "z\r\n"};
        d.out["JWC_TEMP.TXT"] = {Entry::File, in + "z\r\n"};
        d.out["JWC_TEMP.$$$"] = {Entry::File, crlf(kOverLimit)};
        d.status = 1;
        v.push_back(d);
    }
    return v;
}

std::vector<Case> all_cases()
{
    std::vector<Case> v;
    std::vector<fs::path> dirs;
    for (const auto& e : fs::directory_iterator(TEXTTURN_CASES))
        if (e.is_directory())
            dirs.push_back(e.path());
    std::sort(dirs.begin(), dirs.end());
    for (const auto& d : dirs)
        v.push_back(load(d));
    for (auto& c : built_cases())
        v.push_back(std::move(c));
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

Result run_in(const fs::path& dir, const std::vector<std::string>& args)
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
        FILE* o = std::freopen(out.c_str(), "wb", stdout);
        FILE* e = std::freopen(err.c_str(), "wb", stderr);
        FILE* i = std::freopen("/dev/null", "rb", stdin);
        if (o == nullptr || e == nullptr || i == nullptr)
            _exit(121);
        execvp(argv[0], argv.data());
        _exit(122);
    }
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    return {WIFEXITED(ws) ? WEXITSTATUS(ws) : 1000 + WTERMSIG(ws), slurp(out), slurp(err)};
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
        std::string key = name;
        for (char& ch : key)
            if (ch >= 'A' && ch <= 'Z')
                ch = static_cast<char>(ch - 'A' + 'a');
        if (!r.emplace(key, e).second)
            ADD_FAILURE() << "two names that differ only in case: " << key;
    }
    return r;
}

class EndToEnd : public ::testing::TestWithParam<Case> {};

TEST_P(EndToEnd, LeavesExactlyTheExpectedBytes)
{
    const Case& c = GetParam();
    char tmpl[] = "/tmp/textturn-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fs::path root = tmpl;
    fs::path work = root / "work";
    fs::create_directories(work);
    write_tree(work, c.in);

    Result r = run_in(work, c.args);
    Tree got = read_tree(work);
    Tree want = c.out;
    std::string want_out = c.out_stdout;
    std::string want_err = c.out_stderr;
    if (windows_target()) {
        got = case_blind(got);
        want = case_blind(want);
        want_out = crlf(want_out);
        want_err = crlf(want_err);
    }

    EXPECT_EQ(r.status, c.status & 0xff) << "exit status";
    EXPECT_TRUE(r.out == want_out) << "standard output\n" << difference(want_out, r.out);
    EXPECT_TRUE(r.err == want_err) << "standard error\n" << difference(want_err, r.err);
    for (const auto& [name, e] : want) {
        auto it = got.find(name);
        if (it == got.end())
            ADD_FAILURE() << "missing afterwards: " << name;
        else if (!(it->second == e))
            ADD_FAILURE() << "differs: " << name << "\n" << difference(e.data, it->second.data);
    }
    for (const auto& [name, e] : got)
        if (want.count(name) == 0)
            ADD_FAILURE() << "left behind unexpectedly: " << name;
    if (!HasFailure())
        fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

} // namespace
