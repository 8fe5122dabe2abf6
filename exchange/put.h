// Every output line, trace and message, written from a printf format:
// put(run.fpw, "lc%d \n", colour). The compiler checks each call's format
// against its arguments, and a wrong one does not build. The numbers come
// from numbers/, the same digits on every system: the C library's printf,
// whose digits differ between systems, never runs.
//
// Conversions: %d (int), %u (unsigned), %x and %0Nx (int or unsigned, as its
// 32 bits, N up to 16), %s and %.*s (bytes up to a NUL, or up to the
// precision), %c (char), %.Nf, %.Nlf and %.*f (double, 1 to 12 decimals),
// and %% for the percent sign. Text bytes go out as they are.
#pragma once

#include "platform/compat.h"

#include <cstddef>
#include <cstdio>

class TextOut;

// A line is built in chunks of this many bytes; a longer piece goes out
// whole, after what was built before it.
constexpr std::size_t kPutChunk = 1024;

// To an output file, as its lines go to disk.
void put(TextOut* out, const char* format, ...) TT_PRINTF(2, 3);
// To standard output or error.
void put(std::FILE* out, const char* format, ...) TT_PRINTF(2, 3);
