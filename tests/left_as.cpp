// Whether a folder holds what a run of a kind leaves, by tests/run_files.h,
// for the scripts that run the program where the C++ tests can't follow,
// as tests/windows.sh does under Wine. Names compare without regard to
// case, as on Windows.
//   left_as KIND DIR [ROLE=FILE | ROLE=- | ROLE=*]...
// ROLE=FILE: that role's file holds the bytes of FILE; ROLE=-: it is not
// there; ROLE=*: it may hold anything. A file whose role is not named is
// a failure. Prints why not, and exits 1.
#include "tests/run_files.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: left_as KIND DIR [ROLE=FILE | ROLE=- | ROLE=*]...\n");
        return 2;
    }
    run_files::Holds holds;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "left_as: not ROLE=FILE: %s\n", argv[i]);
            return 2;
        }
        const std::string path = arg.substr(eq + 1);
        if (path == "-")
            holds[arg.substr(0, eq)] = std::nullopt;
        else if (path == "*")
            holds[arg.substr(0, eq)] = run_files::anything();
        else
            holds[arg.substr(0, eq)] = run_files::file(bytes::slurp(path));
    }
    const std::string why =
        run_files::mismatch(run_files::read_tree(argv[2]), argv[1], holds, true);
    if (!why.empty()) {
        std::fprintf(stderr, "%s: not as a run of the kind %s leaves it:\n%s", argv[2], argv[1],
                     why.c_str());
        return 1;
    }
    return 0;
}
