// The block at the end of the output that gives the host its attributes back
// as they stood when the selection was written.
#include "run.h"

#include "exchange/exchange.h"

void IniZokusei()
{
    if (run.MOJIWi > 0)
        put(run.fpw, "cn0 %.2f %.2f %.2f %d\n", run.MOJIWi, run.MOJIHi, run.MOJIDi, run.MOJICi);
    if (run.MOJISi != 0 && run.MOJISi <= 10)
        put(run.fpw, "cn%d\n", run.MOJISi);
    put(run.fpw, "lg%x\nly%x\nlt%d\nlc%d\n", run.GROUPi, run.LAYERi, run.TYPEi, run.COLORi);
    if (run.TENSi <= 9)
        put(run.fpw, "pn%d\n", run.TENSi);
}
