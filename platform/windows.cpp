// The host's own platform. Its file names compare without regard to case, so
// the exchange file is found under any spelling by the system itself; a
// rename onto an existing name fails there, so the replacement asks for it.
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
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

std::FILE* os_open(const char* name, const char* mode)
{
    std::FILE* f = std::fopen(name, mode);
    if (f == nullptr)
        return nullptr;
    struct _stat64 st {};
    if (_fstat64(_fileno(f), &st) != 0 || (st.st_mode & _S_IFMT) == _S_IFDIR) {
        std::fclose(f);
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

bool plat_replace(const char* from, const char* to)
{
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
