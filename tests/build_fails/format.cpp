// Formats that must not build, one a case, chosen by the macro CASE; with no
// CASE it builds, which shows that the cases fail for their own reason.
#include "exchange/format.h"

void lines(Line& line)
{
#if CASE == 1 // a double for %d
    append<"lc%d \n">(line, 1.5);
#elif CASE == 2 // one argument for two conversions
    append<"cn%d %d\n">(line, 1);
#elif CASE == 3 // a conversion that the formatter does not take
    append<"x%q\n">(line, 1);
#elif CASE == 4 // an int for %.9f
    append<"%.9f\n">(line, 1);
#else
    append<"lc%d %.9f %s\n">(line, 1, 1.5, "ab");
#endif
}
