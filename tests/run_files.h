// What a run leaves in its working directory, by the kind of run, as
// tests/run_files.txt lists it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace run_files {

struct File {
    std::string name;
    std::string holds; // host, output or part
};

// The files of a kind, in the list's order. A kind that the list lacks is
// a fault of the test that asks.
inline std::vector<File> of(const std::string& kind)
{
    std::vector<File> files;
    std::ifstream in(TEXTTURN_RUN_FILES);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string k;
        File f;
        if (words >> k >> f.name >> f.holds && k[0] != '#' && k == kind)
            files.push_back(f);
    }
    if (files.empty()) {
        std::fprintf(stderr, "%s: no files of the kind %s\n", TEXTTURN_RUN_FILES, kind.c_str());
        std::abort();
    }
    return files;
}

} // namespace run_files
