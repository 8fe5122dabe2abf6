// The host's platform on a POSIX system: its file names compare without
// regard to case, ours do not, so the exchange file is looked up here.
#include "platform.h"

#include "os.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* os_open(const char* name, const char* mode, PlatWait&)
{
    const bool reading = mode[0] == 'r';
    // A file to write is made anew, never opened through a name that is
    // there: a stale link, or a second name of another file, would take the
    // output into that file and leave the link to be handed back.
    if (!reading && unlink(name) != 0 && errno != ENOENT)
        return nullptr;
    const int fd = reading ? open(name, O_RDONLY | O_CLOEXEC)
                           : open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    std::FILE* f = nullptr;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (f = fdopen(fd, mode)) == nullptr) {
        close(fd);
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
