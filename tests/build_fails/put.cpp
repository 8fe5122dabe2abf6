// Calls of the writer that must not build, one a case, chosen by the macro
// CASE; with no CASE it builds, which shows that the cases fail for their own
// reason: the compiler's format check.
#include "exchange/put.h"

void lines(std::FILE* out)
{
#if CASE == 1 // a conversion that does not fit its argument
    put(out, "lc%d \n", 1.5);
#elif CASE == 2 // an argument missing
    put(out, "cn%d %d\n", 1);
#elif CASE == 3 // a wrong type for a text
    put(out, "ch \"%s\n", 42);
#elif CASE == 4 // a format that is not a literal, so cannot be checked
    const char* format = "lc%d \n";
    put(out, format, 1);
#else
    put(out, "lc%d %.9f %.*f %s %.*s %u %x %06x %.1lf %%\n", 1, 1.5, 9, 2.5, "ab", 1, "cd", 3u, 4u,
        255, 0.5);
#endif
}
