// What the host's own file handling costs, without any parsing: the
// exchange file copied line by line into the scratch file and back, as a
// program built on stdio's fgets and fputs would do it. The filter's time
// is measured against this.
#include <cstdio>

namespace {

bool copy(const char* from, const char* to)
{
    std::FILE* in = std::fopen(from, "r");
    if (in == nullptr)
        return false;
    std::FILE* out = std::fopen(to, "w");
    if (out == nullptr) {
        std::fclose(in);
        return false;
    }
    char line[255];
    while (std::fgets(line, sizeof line, in) != nullptr)
        std::fputs(line, out);
    bool ok = !std::ferror(in);
    std::fclose(in);
    return std::fclose(out) == 0 && ok;
}

} // namespace

int main()
{
    if (!copy("jwc_temp.txt", "JWC_TEMP.$$$") || !copy("JWC_TEMP.$$$", "jwc_temp.txt")) {
        std::fputs("textturn_floor: copy failed\n", stderr);
        return 1;
    }
    return std::remove("JWC_TEMP.$$$") == 0 ? 0 : 1;
}
