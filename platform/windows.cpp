// The host's own platform. Its file names compare without regard to case, so
// the exchange file is found under any spelling by the system itself; a
// rename onto an existing name fails there, so the replacement asks for it.
//
// Other programs on a desktop (virus scanners, indexers, sync clients) open
// a file for a moment as soon as it is written or touched. While they hold
// it, the system refuses to rename, replace or share it. Every file step here
// waits such a refusal out, a bounded time, before it reports the failure.
//
// Standard output and error stay in the C runtime's text mode, LF written as
// CR LF, as every console program's output is there: a trace redirected to a
// file reads as the host's own text files do. (The exchange files are binary
// streams with the translation of platform/textfile.cpp, the same on every
// system.) The end-to-end runner expects this console's CR LF when told
// TEXTTURN_TARGET=windows.
#include "platform.h"

#include "os.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// About two seconds in all for the whole run, shared by its steps through
// the run's PlatWait, in pauses that grow from 10 ms to 250 ms within a
// step: a scanner's look at a file ends within the first few, and a lock
// that outlasts them all is not brief. A file held for good costs the user
// the two seconds once, however many steps it stops.
constexpr DWORD kFirstPauseMs = 10;
constexpr DWORD kLongestPauseMs = 250;
constexpr DWORD kWaitMs = 2000;

// A folder, and a file with the read-only attribute, are refused with the
// same "access denied" as a file that another program holds, but no wait
// clears them: the filter changes no file's attributes.
constexpr DWORD kNeverWritten = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY;

bool always_denied(const char* name)
{
    DWORD a = GetFileAttributesA(name);
    return a != INVALID_FILE_ATTRIBUTES && (a & kNeverWritten) != 0;
}

// True when the step's failure may clear by itself: another program holds
// the file.
bool may_clear(DWORD error, const char* a, const char* b)
{
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return true;
    case ERROR_ACCESS_DENIED:
        return !always_denied(a) && (b == nullptr || !always_denied(b));
    default:
        return false;
    }
}

// Runs `step` until it succeeds, fails for good, or the run's wait is spent.
template <class Step> bool with_wait(Step step, const char* a, const char* b, PlatWait& wait)
{
    DWORD pause = kFirstPauseMs;
    for (;;) {
        if (step())
            return true;
        DWORD error = GetLastError();
        if (!may_clear(error, a, b) || wait.waited_ms >= kWaitMs)
            break;
        if (pause > kWaitMs - wait.waited_ms)
            pause = kWaitMs - wait.waited_ms;
        Sleep(pause);
        wait.waited_ms += pause;
        pause = pause * 2 < kLongestPauseMs ? pause * 2 : kLongestPauseMs;
    }
    return false;
}

// Makes `name` anew for writing, a plain file. Whatever stood under the
// name is removed first and never written through: an old scratch file,
// hidden or a system file as it may have become; a link or another reparse
// point; a second name of another file. A read-only file or a folder stays,
// and the step fails. A file that another program holds, sharing its
// deletion, goes only when that program lets it go; until then the new one
// is refused as access denied, which the wait takes for a brief lock.
// Returns INVALID_HANDLE_VALUE with the error set when it can't.
HANDLE create_new(const char* name, DWORD share)
{
    if (!DeleteFileA(name) && GetLastError() != ERROR_FILE_NOT_FOUND)
        return INVALID_HANDLE_VALUE;
    return CreateFileA(name, GENERIC_WRITE, share, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

} // namespace

std::FILE* os_open(const char* name, const char* mode, PlatWait& wait)
{
    const bool reading = mode[0] == 'r';
    HANDLE h = INVALID_HANDLE_VALUE;
    auto open = [&] {
        // Others may read, write and rename the exchange file while it is
        // read, as the C runtime's own open lets them; the scratch file the
        // same.
        const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        h = reading ? CreateFileA(name, GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr)
                    : create_new(name, share);
        return h != INVALID_HANDLE_VALUE;
    };
    if (!with_wait(open, name, nullptr, wait))
        return nullptr;
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h),
                             (reading ? _O_RDONLY : _O_WRONLY) | _O_BINARY);
    if (fd == -1) {
        CloseHandle(h);
        return nullptr;
    }
    std::FILE* f = _fdopen(fd, reading ? "rb" : "wb");
    if (f == nullptr) {
        _close(fd);
        return nullptr;
    }
    // The text-file layer keeps its own buffer of whole records. Without a
    // second one here each of its writes reaches the system at once, so a
    // full disk fails that write itself and cannot hide behind a close:
    // not every runtime's fclose reports a failed flush (Wine's does not).
    std::setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

bool os_sync(std::FILE* f)
{
    return _commit(_fileno(f)) == 0;
}

const char* plat_find(const char* name, char*)
{
    return name;
}

bool plat_replace(const char* from, const char* to, PlatWait& wait)
{
    auto move = [&] {
        return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    };
    return with_wait(move, from, to, wait);
}
