#!/bin/sh
# Writes the system calls of the target as C++ table rows, {SYS_x, "x"},
# from the compiler's own <sys/syscall.h>: the kill test names by them a
# call that it does not know.
#   tests/syscall_names.sh COMPILER OUTPUT
set -eu
echo '#include <sys/syscall.h>' | "$1" -dM -E -x c++ - |
    sed -n 's/^#define SYS_\([a-z0-9_]*\) .*/{SYS_\1, "\1"},/p' | sort >"$2.tmp"
mv "$2.tmp" "$2"
