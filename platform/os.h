// What each operating system's file provides to the text-file layer.
#pragma once

#include "platform.h"

#include <cstdio>

// Opens a file in binary mode ("rb", or "wb", which makes it anew and never
// writes through what stood under the name); null when it can't be opened or
// names a directory.
std::FILE* os_open(const char* name, const char* mode, PlatWait& wait);

// Waits until what was written to `f` is on the disk.
bool os_sync(std::FILE* f);
