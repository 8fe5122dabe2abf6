// The host's platform on a POSIX system: its file names compare without
// regard to case, ours do not, so the exchange file is looked up here.
#include "platform.h"

#include "os.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* os_open(const char* name, const char* mode, PlatWait&)
{
    std::FILE* f = std::fopen(name, mode);
    if (f == nullptr)
        return nullptr;
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

bool os_sync(std::FILE* f)
{
    // A file that cannot be synced (a device, some network mounts) has
    // nothing more to wait for.
    return fsync(fileno(f)) == 0 || errno == EINVAL || errno == ENOTSUP;
}

namespace {

bool same_ignoring_case(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a);
        unsigned char y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
        if (x == 0)
            return true;
    }
}

} // namespace

const char* plat_find(const char* name, char* out)
{
    struct stat st {};
    if (lstat(name, &st) == 0)
        return name;
    DIR* dir = opendir(".");
    if (dir == nullptr)
        return name;
    // Of several spellings, take the smallest so that the choice never
    // depends on the order of the directory.
    bool found = false;
    while (const dirent* e = readdir(dir)) {
        if (std::strlen(e->d_name) < 256 && same_ignoring_case(e->d_name, name) &&
            (!found || std::strcmp(e->d_name, out) < 0)) {
            std::strcpy(out, e->d_name);
            found = true;
        }
    }
    closedir(dir);
    return found ? out : name;
}

bool plat_replace(const char* from, const char* to, PlatWait&)
{
    return std::rename(from, to) == 0;
}
