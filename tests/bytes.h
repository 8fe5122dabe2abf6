// Bytes of files and of host text, for every kind of test: unit, end to end
// and fuzz; and, from bits.h, those of doubles.
#pragma once

#include "tests/bits.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace bytes {

// The files of a run: the exchange file as the host writes it and under
// the name the filter takes it over as, and the scratch file.
constexpr char kHostName[] = "jwc_temp.txt";
constexpr char kExchangeName[] = "JWC_TEMP.TXT";
constexpr char kScratchName[] = "JWC_TEMP.$$$";

// A new folder of this process alone under TMPDIR (else /tmp), named
// after stem; empty when none can be made.
inline std::string temp_folder(const std::string& stem)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path =
        std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/" + stem + "-XXXXXX";
    return mkdtemp(path.data()) != nullptr ? path : "";
}

// A file's bytes; empty when it can't be read.
inline std::string slurp(const std::string& path)
{
    std::string s;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char b[1 << 16];
        for (std::size_t n; (n = std::fread(b, 1, sizeof b, f)) != 0;)
            s.append(b, n);
        std::fclose(f);
    }
    return s;
}

// Writes a file's bytes; false when they did not all reach it.
inline bool spill(const std::string& path, const std::string& data)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

// Host text (LF) as the host stores it, CR LF.
inline std::string crlf(const std::string& lf)
{
    std::string s;
    s.reserve(lf.size() + lf.size() / 8);
    for (char c : lf) {
        if (c == '\n')
            s += '\r';
        s += c;
    }
    return s;
}

// s, n times over.
inline std::string repeat(const std::string& s, std::size_t n)
{
    std::string r;
    r.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        r += s;
    return r;
}

} // namespace bytes
