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
    int line = 0; // in the list
    std::string name;
    std::string holds; // host, output or part
    bool must = true;  // false: the file may be missing
};

// The words of the list, as its head explains them.
inline const std::vector<std::string> kKinds = {"handed_back", "kept", "stopped", "untaken"};
inline const std::vector<std::string> kRoles = {"host", "output", "part"};

inline bool one_of(const std::vector<std::string>& words, const std::string& w)
{
    for (const std::string& x : words)
        if (x == w)
            return true;
    return false;
}

inline std::string folded(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The files of a kind, in the list's order. The whole list is read each
// time: `why` says, line by line, where it can't be read as its head says
// (an unknown word, a line not of four words, a name twice in one kind, a
// kind without a file), so that a slip in any line fails every test.
inline std::vector<File> of(const std::string& kind, std::string& why,
                            const std::string& list = TEXTTURN_RUN_FILES)
{
    std::vector<File> files;
    std::map<std::string, int> seen; // kind and folded name -> line
    std::map<std::string, int> per_kind;
    std::ifstream in(list);
    if (!in)
        why += list + ": can't be read\n";
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        std::istringstream words(line);
        std::string k;
        std::string when;
        std::string more;
        File f;
        f.line = n;
        if (!(words >> k) || k[0] == '#')
            continue;
        const std::string at = list + ":" + std::to_string(n) + ": ";
        if (!(words >> f.name >> f.holds >> when) || (words >> more) || !one_of(kKinds, k) ||
            !one_of(kRoles, f.holds) || (when != "must" && when != "may")) {
            why += at + "not KIND NAME HOLDS WHEN in the words of the list's head: " + line + "\n";
            continue;
        }
        // Compared without regard to case, as the host's file system does.
        auto [it, fresh] = seen.emplace(k + " " + folded(f.name), n);
        if (!fresh) {
            why += at + f.name + " is named for " + k + " on line " + std::to_string(it->second) +
                   " too\n";
            continue;
        }
        ++per_kind[k];
        f.must = when == "must";
        if (k == kind)
            files.push_back(f);
    }
    for (const std::string& k : kKinds)
        if (per_kind[k] == 0)
            why += list + ": no files of the kind " + k + "\n";
    if (!one_of(kKinds, kind))
        why += list + ": no kind " + kind + "\n";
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

// Why `got` is not what a run of `kind` may leave, one line a reason, or
// nothing when it is. With case_blind, names compare as on Windows. A file
// that is there, or must be, and whose role no test gave is a reason too,
// naming its line of the list.
inline std::string mismatch(const Tree& got, const std::string& kind, const Holds& holds,
                            bool case_blind = false, const std::string& list = TEXTTURN_RUN_FILES)
{
    auto key = [&](const std::string& n) { return case_blind ? folded(n) : n; };
    std::map<std::string, std::string> names; // key -> the name in got
    std::string why;
    for (const auto& [name, e] : got)
        if (!names.emplace(key(name), name).second)
            why += "two names that differ only in case: " + name + "\n";
    for (const File& f : of(kind, why, list)) {
        auto it = names.find(key(f.name));
        auto role = holds.find(f.holds);
        const bool there = it != names.end();
        if (role == holds.end()) {
            if (there || f.must)
                why += list + ":" + std::to_string(f.line) + ": " + f.name + " holds the " +
                       f.holds + ", and nothing says what that is\n";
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

// The name of the first file that holds `role` after a run of `kind`, by
// which a test makes or reads that role's file; empty when none does.
inline std::string name_of(const std::string& kind, const std::string& role,
                           const std::string& list = TEXTTURN_RUN_FILES)
{
    std::string why;
    for (const File& f : of(kind, why, list))
        if (f.holds == role)
            return f.name;
    return "";
}

} // namespace run_files
