// The block at the end of the output that gives the host its attributes back
// as they stood when the selection was written.
#include "run.h"

#include "exchange/exchange.h"

void IniZokusei()
{
    if (run.MOJIWi > 0) {
        Line()
            .s("cn0 ")
            .f(run.MOJIWi, 2)
            .c(' ')
            .f(run.MOJIHi, 2)
            .c(' ')
            .f(run.MOJIDi, 2)
            .c(' ')
            .d(run.MOJICi)
            .c('\n')
            .to(run.fpw);
    }
    if (run.MOJISi != 0 && run.MOJISi <= 10)
        Line().s("cn").d(run.MOJISi).c('\n').to(run.fpw);
    Line()
        .s("lg")
        .x(static_cast<unsigned>(run.GROUPi))
        .s("\nly")
        .x(static_cast<unsigned>(run.LAYERi))
        .s("\nlt")
        .d(run.TYPEi)
        .s("\nlc")
        .d(run.COLORi)
        .c('\n')
        .to(run.fpw);
    if (run.TENSi <= 9)
        Line().s("pn").d(run.TENSi).c('\n').to(run.fpw);
}
