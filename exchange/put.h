// Every output line, trace and message, written from a printf format:
// put(run.fpw, "lc%d \n", colour). It writes what C's printf writes in the
// "C" locale, but its digits come from numbers/, the same on every system:
// the C library's printf, whose digits differ between systems, never runs.
//
// Conversions: d and i (int), u, x and X (unsigned, or int as its 32 bits),
// c (char), s (bytes up to a NUL or the precision), f and F (double; lf is
// f), and %%; with the flags - + space # 0, a width and a precision, either
// of them * for an int argument. The compiler checks each call's arguments
// against its format (format warnings are errors), and put_takes() refuses
// the rest: other conversions (e, g, a, o, p, n, ...), other length
// modifiers, positions ("%1$d"), and the flags that C leaves undefined on a
// conversion. A test holds every format in the tree to put_takes().
#pragma once

#include "platform/compat.h"

#include <cstddef>
#include <cstdio>

class TextOut;

// A line is built in chunks of this many bytes, room for the longest number;
// a longer piece goes out whole, after what was built before it.
constexpr std::size_t kPutChunk = 2048;

// To an output file, as its lines go to disk.
void put(TextOut* out, const char* format, ...) TT_PRINTF(2, 3);
// To standard output or error.
void put(std::FILE* out, const char* format, ...) TT_PRINTF(2, 3);

// True when put writes every conversion of `format` as printf does.
bool put_takes(const char* format);
