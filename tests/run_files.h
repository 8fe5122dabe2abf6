// What a run leaves in its working directory: the one reader of
// tests/run_files.txt, and the directory trees it is applied to. The
// end-to-end and fault tests, the fuzz target and, through left_as.cpp,
// tests/windows.sh all judge a run's files here.
#pragma once

#include "tests/bytes.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace run_files {

namespace fs = std::filesystem;

// An entry of a directory tree: a file's bytes, a link's target, or a
// folder; Any, only in what a test expects, stands for any of them.
struct Entry {
    enum Type { File, Link, Dir, Any } type = File;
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
    int line = 0; // in tests/run_files.txt
    std::string name;
    std::string holds; // host, output or part
    bool must = true;  // false: the file may be missing
};

// The files of a kind, in the list's order; `why` says what is wrong with
// the list where it can't be read so.
inline std::vector<File> of(const std::string& kind, std::string& why)
{
    std::vector<File> files;
    std::ifstream in(TEXTTURN_RUN_FILES);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        std::istringstream words(line);
        std::string k;
        std::string when;
        File f;
        f.line = n;
        if (!(words >> k) || k[0] == '#' || k != kind)
            continue;
        if (!(words >> f.name >> f.holds >> when) || (when != "must" && when != "may")) {
            why += std::string(TEXTTURN_RUN_FILES) + ":" + std::to_string(n) +
                   ": not KIND NAME HOLDS must|may: " + line + "\n";
            continue;
        }
        f.must = when == "must";
        files.push_back(f);
    }
    if (files.empty())
        why += std::string(TEXTTURN_RUN_FILES) + ": no files of the kind " + kind + "\n";
    return files;
}

// What a test knows of each role: the entry that holds it, anything(), or
// nullopt for a file that must be missing. What a role holds says nothing
// of whether its file is there: a file the list says "may" be there may be
// missing whatever a test gives for its role.
using Holds = std::map<std::string, std::optional<Entry>>;

inline Entry anything()
{
    return {Entry::Any, ""};
}

inline std::string folded(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Why `got` is not what a run of `kind` may leave, one line a reason, or
// nothing when it is. With case_blind, names compare as on Windows. A file
// that is there, or must be, and whose role no test gave is a reason too,
// naming its line of the list.
inline std::string mismatch(const Tree& got, const std::string& kind, const Holds& holds,
                            bool case_blind = false)
{
    auto key = [&](const std::string& n) { return case_blind ? folded(n) : n; };
    std::map<std::string, std::string> names; // key -> the name in got
    std::string why;
    for (const auto& [name, e] : got)
        if (!names.emplace(key(name), name).second)
            why += "two names that differ only in case: " + name + "\n";
    for (const File& f : of(kind, why)) {
        auto it = names.find(key(f.name));
        auto role = holds.find(f.holds);
        const bool there = it != names.end();
        if (role == holds.end()) {
            if (there || f.must)
                why += std::string(TEXTTURN_RUN_FILES) + ":" + std::to_string(f.line) + ": " +
                       f.name + " holds the " + f.holds + ", and nothing says what that is\n";
        } else if (!role->second.has_value()) {
            if (there)
                why += "there, and must not be: " + it->second + "\n";
        } else if (!there) {
            if (f.must)
                why += "missing: " + f.name + "\n";
        } else if (role->second->type != Entry::Any && !(got.at(it->second) == *role->second)) {
            why += "differs from the " + f.holds + ": " + it->second + "\n";
        }
        if (there)
            names.erase(it);
    }
    for (const auto& [k, name] : names)
        why += "left behind unexpectedly: " + name + "\n";
    return why;
}

// The name of the one file that holds `role` after a run of `kind`; empty
// when none does, or more than one.
inline std::string name_of(const std::string& kind, const std::string& role)
{
    std::string why;
    std::string name;
    for (const File& f : of(kind, why)) {
        if (f.holds == role && !name.empty())
            return "";
        if (f.holds == role)
            name = f.name;
    }
    return name;
}

} // namespace run_files
