// Plays the other program on a Windows desktop, a virus scanner or an indexer:
// holds a file open for a while, and runs the filter meanwhile.
//
//   hold_file FILE MS SHARE WHEN PROGRAM [ARG...]
//
// SHARE is what the holder lets others do: "read" (as a scanner opens a file,
// which still blocks renames and replacements) or "none" (which also blocks
// every open). WHEN is "before" (the file is held from before PROGRAM starts)
// or "after-close" (the file is taken the moment PROGRAM closes it after
// writing). The file is let go after MS milliseconds or when PROGRAM ends,
// whichever comes first. Reports on standard output, each line led by
// "hold:", whether the file was held and PROGRAM's status and time; the exit
// status is PROGRAM's.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

HANDLE take(const char* name, DWORD share)
{
    return CreateFileA(name, GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

double now_ms()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// Waits for PROGRAM to hold the file (the system refuses our open) and takes
// it as soon as PROGRAM lets it go. INVALID_HANDLE_VALUE when the file went
// away first.
HANDLE take_after_close(const char* name, DWORD share, HANDLE child)
{
    bool busy = false;
    for (;;) {
        HANDLE h = take(name, share);
        if (h != INVALID_HANDLE_VALUE) {
            if (busy)
                return h;
            CloseHandle(h);
        } else if (GetLastError() == ERROR_SHARING_VIOLATION) {
            busy = true;
        } else if (busy) {
            return INVALID_HANDLE_VALUE;
        }
        if (WaitForSingleObject(child, 0) == WAIT_OBJECT_0)
            return INVALID_HANDLE_VALUE;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr,
                     "usage: hold_file FILE MS read|none before|after-close PROGRAM [ARG...]\n");
        return 2;
    }
    const char* file = argv[1];
    const DWORD ms = static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10));
    const DWORD share = std::strcmp(argv[3], "read") == 0 ? FILE_SHARE_READ : 0;
    const bool before = std::strcmp(argv[4], "before") == 0;

    HANDLE held = INVALID_HANDLE_VALUE;
    if (before) {
        held = take(file, share);
        if (held == INVALID_HANDLE_VALUE) {
            std::printf("hold: cannot open %s (error %lu)\n", file, GetLastError());
            return 2;
        }
    }

    std::string cmd;
    for (int i = 5; i < argc; ++i)
        cmd += (i > 5 ? " \"" : "\"") + std::string(argv[i]) + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::fflush(stdout);
    const double start = now_ms();
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        std::printf("hold: cannot start %s (error %lu)\n", argv[5], GetLastError());
        return 2;
    }

    if (!before)
        held = take_after_close(file, share, pi.hProcess);
    if (held != INVALID_HANDLE_VALUE) {
        std::printf("hold: held %s\n", file);
        WaitForSingleObject(pi.hProcess, ms);
        CloseHandle(held);
    } else {
        std::printf("hold: missed %s\n", file);
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    const double took = now_ms() - start;
    DWORD status = 0;
    GetExitCodeProcess(pi.hProcess, &status);
    std::printf("hold: status %d after %.0f ms\n", static_cast<int>(status), took);
    return static_cast<int>(status);
}
