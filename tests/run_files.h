// What a run leaves in its working directory: the one reader of
// tests/run_files.txt, and the directory trees it is applied to. The
// end-to-end and fault tests, the fuzz target and, through left_as.cpp,
// tests/windows.sh all judge a run's files here.
#pragma once

#include "tests/bytes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace run_files {

namespace fs = std::filesystem;

// An entry of a directory tree: a file's bytes, a link's target, or a folder.
struct Entry {
    enum Type { File, Link, Dir } type = File;
    std::string data;
    bool operator==(const Entry& o) const { return type == o.type && data == o.data; }
};
using Tree = std::map<std::string, Entry>;

inline Entry file(const std::string& bytes)
{
    return {Entry::File, bytes};
}

// Everything under root by its relative name; links are not followed. A
// `.keep` file, which stands for an empty folder in git, is not an entry.
inline Tree read_tree(const fs::path& root)
{
    Tree t;
    if (!fs::exists(root))
        return t;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        std::string rel = it->path().lexically_relative(root).generic_string();
        if (it->path().filename() == ".keep")
            continue;
        if (it->is_symlink()) {
            t[rel] = {Entry::Link, fs::read_symlink(it->path()).string()};
            it.disable_recursion_pending();
        } else if (it->is_directory()) {
            t[rel] = {Entry::Dir, ""};
        } else {
            t[rel] = {Entry::File, bytes::slurp(it->path())};
        }
    }
    return t;
}

struct File {
    std::string name;
    std::string holds; // host, output or part
    bool must = true;  // false: the file may be missing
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
        std::string when;
        File f;
        if (!(words >> k) || k[0] == '#' || k != kind)
            continue;
        if (!(words >> f.name >> f.holds >> when) || (when != "must" && when != "may")) {
            std::fprintf(stderr, "%s: not KIND NAME HOLDS must|may: %s\n", TEXTTURN_RUN_FILES,
                         line.c_str());
            std::abort();
        }
        f.must = when == "must";
        files.push_back(f);
    }
    if (files.empty()) {
        std::fprintf(stderr, "%s: no files of the kind %s\n", TEXTTURN_RUN_FILES, kind.c_str());
        std::abort();
    }
    return files;
}

// What a test knows of each role: the entry that holds it, or nullopt for
// a file that must be missing. A role left out may hold anything.
using Holds = std::map<std::string, std::optional<Entry>>;

inline std::string folded(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Why `got` is not what a run of `kind` may leave, one line a reason, or
// nothing when it is. With case_blind, names compare as on Windows.
inline std::string mismatch(const Tree& got, const std::string& kind, const Holds& holds,
                            bool case_blind = false)
{
    auto key = [&](const std::string& n) { return case_blind ? folded(n) : n; };
    std::map<std::string, std::string> names; // key -> the name in got
    std::string why;
    for (const auto& [name, e] : got)
        if (!names.emplace(key(name), name).second)
            why += "two names that differ only in case: " + name + "\n";
    for (const File& f : of(kind)) {
        auto it = names.find(key(f.name));
        auto role = holds.find(f.holds);
        const bool there = it != names.end();
        if (role != holds.end() && !role->second.has_value()) {
            if (there)
                why += "there, and must not be: " + it->second + "\n";
        } else if (!there) {
            if (f.must)
                why += "missing: " + f.name + "\n";
        } else if (role != holds.end() && !(got.at(it->second) == *role->second)) {
            why += "differs from the " + f.holds + ": " + it->second + "\n";
        }
        if (there)
            names.erase(it);
    }
    for (const auto& [k, name] : names)
        why += "left behind unexpectedly: " + name + "\n";
    return why;
}

// The tree that a run of `kind` leaves, from what each role holds: for the
// expectations of a case. Every file that must be there needs its role.
inline Tree expected(const std::string& kind, const Holds& holds)
{
    Tree t;
    for (const File& f : of(kind)) {
        auto role = holds.find(f.holds);
        if (role != holds.end() && role->second.has_value()) {
            t[f.name] = *role->second;
        } else if (f.must) {
            std::fprintf(stderr, "%s: nothing given for %s (%s)\n", TEXTTURN_RUN_FILES,
                         f.name.c_str(), f.holds.c_str());
            std::abort();
        }
    }
    return t;
}

// The name of the file that holds `role` after a run of `kind`; empty when
// none does.
inline std::string name_of(const std::string& kind, const std::string& role)
{
    for (const File& f : of(kind))
        if (f.holds == role)
            return f.name;
    return "";
}

} // namespace run_files
