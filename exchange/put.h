// Every output line, trace and message, written from a printf format:
// put(run.fpw, "lc%d \n", colour). It writes what C's printf writes in the
// "C" locale, but its digits come from numbers/, the same on every system:
// the C library's printf, whose digits differ between systems, never runs.
//
// Conversions: those the program's formats use, each as printf writes it.
// d (int), u, and x (unsigned, or int as its 32 bits), x also with zeros to
// a width (%06x); s (bytes up to a NUL), also to a precision from an int
// argument (%.*s); f (double; lf is f) with a precision, given (%.9f) or
// from an int argument (%.*f); and %%. The compiler checks each call's
// arguments against its format (format warnings are errors), and
// put_takes() refuses everything else: other conversions (c, i, X, F, e,
// g, a, o, p, n, ...), the flags - + space # (and 0 but on x), widths but
// x's, * widths, precisions on d, u and x or given on s, an f without one,
// other length modifiers, positions ("%1$d"). A test holds every format in
// the tree to put_takes().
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
