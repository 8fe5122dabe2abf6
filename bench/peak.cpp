// Preloaded into the filter by bench/run.sh: at exit it writes the peak
// resident memory (VmHWM, kB) to the file that TEXTTURN_PEAK names. The
// ru_maxrss that time(1) reports moved by up to 128 KiB between runs of the
// same file, more than the difference being measured; this figure is steady.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

__attribute__((destructor)) void write_peak()
{
    const char* to = std::getenv("TEXTTURN_PEAK");
    if (to == nullptr)
        return;
    std::FILE* in = std::fopen("/proc/self/status", "r");
    if (in == nullptr)
        return;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, in) != nullptr)
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(in);
    if (std::FILE* out = std::fopen(to, "w")) {
        std::fprintf(out, "%ld\n", kb);
        std::fclose(out);
    }
}

} // namespace
