// The rotation of text records. The arithmetic follows the record format's
// own order of operations so that every digit is reproducible; sqrt is exact
// everywhere, the trigonometry is the program's own (trig/).
#include "rotation.h"

#include "exchange/exchange.h"
#include "platform/compat.h"
#include "state/state.h"
#include "trig/trig.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

void trace_text()
{
    put(stdout, "\n#----- KOVRAN()  command /P(%.2f)\n", run.ANGLE);
    put(stdout, "# Point ---- KOVRAN() --- iPOINTcnt<%d>----- \n", run.iPOINTcnt);
    put(stdout, "#     PX[0]=%.1f PY[0]=%.1f \n", run.PX[0], run.PY[0]);
    put(stdout, "#     PX[1]=%.1f PY[1]=%.1f \n", run.PX[1], run.PY[1]);
    put(stdout, "#     PX[2]=%.1f PY[2]=%.1f \n", run.PX[2], run.PY[2]);
    put(stdout, "#     PX[3]=%.1f PY[3]=%.1f \n", run.PX[3], run.PY[3]);
    put(stdout, "#   (%d) (HPOINTx, HPOINTy)  (%.1f , %.1f)\n", run.iPOINT, run.HPOINTx,
        run.HPOINTy);
    put(stdout, "#----- CpBACK01() ---------- start\n");
    put(stdout, "#        input(ChSTR) = Head(%s)  (%s)\n", run.MOJI_head, run.ChSTR);
    put(stdout, "#        input(ChX,ChY)=(%.1f, %.1f) (ChDX,ChDY)=(%.1f, %.1f)\n", run.ChX, run.ChY,
        run.ChDX, run.ChDY);
    put(stdout, "#         Free cn0 size: W(%.1lf) H(%.1lf) D(%.1lf) Pen(%d)\n", run.MOJI_W[0],
        run.MOJI_H[0], run.MOJI_D[0], run.MOJI_C[0]);
}

bool ends_text(unsigned char c)
{
    return c == 0 || c == '\n' || c == '\r';
}

// A Shift-JIS lead byte: it and the byte after it are one character.
// Everything else, half-width katakana among it, is a character of its own.
bool is_lead_byte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// True when the first n bytes of s end with the first half of a character:
// a cut there would hand the host half a character that nothing can show.
bool splits_last_character(const unsigned char* s, std::size_t n)
{
    std::size_t i = 0;
    while (i < n)
        i += is_lead_byte(s[i]) ? 2 : 1;
    return i > n;
}

enum Anchor { Start, Middle, End };

// The new start point and vector of the run's text, turned about `anchor`
// to the angle whose cosine and sine are given: the length kept, the anchor
// in its place, each operation in the record format's order. An invalid
// operation on infinities would leave the sign of its NaN to the CPU, so
// each is x86-64's (platform/compat.h) and a NaN prints alike everywhere.
void turn(Anchor anchor, double cos_phi, double sin_phi, double& x, double& y, double& nx,
          double& ny)
{
    using compat::x86_add, compat::x86_sub, compat::x86_mul;
    const double e =
        compat::x86_sqrt(x86_add(x86_mul(run.ChDX, run.ChDX), x86_mul(run.ChDY, run.ChDY)));
    nx = x86_mul(e, cos_phi);
    ny = x86_mul(e, sin_phi);
    x = run.ChX;
    y = run.ChY;
    if (anchor == Middle) {
        x = x86_sub(x86_add(run.ChX, x86_mul(0.5, run.ChDX)), x86_mul(0.5, nx));
        y = x86_sub(x86_add(run.ChY, x86_mul(0.5, run.ChDY)), x86_mul(0.5, ny));
    } else if (anchor == End) {
        x = x86_sub(x86_add(run.ChX, run.ChDX), nx);
        y = x86_sub(x86_add(run.ChY, run.ChDY), ny);
    }
}

} // namespace

int CHR_PRO(unsigned int jd_x)
{
    // A text cut at the limit is cut before a character that the limit
    // would split.
    const char* text = reinterpret_cast<const char*>(run.ChSTR0);
    std::size_t i = std::strcspn(text, "\n\r");
    if (i > kTextMax)
        i = kTextMax;
    std::memcpy(run.ChSTR, run.ChSTR0, i);
    if (i == kTextMax && !ends_text(run.ChSTR0[i]) && splits_last_character(run.ChSTR, i))
        --i;
    run.ChSTR[i] = 0;
    return KOVRAN(jd_x);
}

int KOVRAN(unsigned int)
{
    if (run.isTest == 2)
        trace_text();
    if (run.iPOINTcnt > 1)
        return 1;
    if (run.iPOINT > 1)
        return 2;

    const double theta = trig::atan2(run.ChDY, run.ChDX);

    const double sx = run.ChX - run.HPOINTx;
    const double sy = run.ChY - run.HPOINTy;
    const double ex = (run.ChX + run.ChDX) - run.HPOINTx;
    const double ey = (run.ChY + run.ChDY) - run.HPOINTy;
    const double mx = (run.ChX + 0.5 * run.ChDX) - run.HPOINTx;
    const double my = (run.ChY + 0.5 * run.ChDY) - run.HPOINTy;
    const double dS = std::sqrt(sx * sx + sy * sy);
    const double dE = std::sqrt(ex * ex + ey * ey);
    const double dM = std::sqrt(mx * mx + my * my);

    Anchor anchor;
    if (dE >= dS)
        anchor = dM >= dS ? Start : Middle;
    else
        anchor = dM < dE ? Middle : End;

    const double u = run.ANGLE * run.PAI / 180.0;
    // Turned about its end, a text turns the other way.
    const double phi = anchor == End ? theta - u : theta + u;
    double sin_phi, cos_phi;
    trig::sin_cos(phi, sin_phi, cos_phi);
    double x, y, nx, ny;
    turn(anchor, cos_phi, sin_phi, x, y, nx, ny);
    MojiOutSS(run.MOJI_head, x, y, nx, ny, run.ChSTR);
    return 0;
}

void MojiOutSS(const char* head, double x, double y, double dx, double dy,
               const unsigned char* text)
{
    text_record(head, x, y, dx, dy, text);
}
