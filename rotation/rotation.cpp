// The rotation of text records. The arithmetic follows the record format's
// own order of operations so that every digit is reproducible; sqrt is exact
// everywhere, the trigonometry is the program's own (trig/).
#include "rotation.h"

#include "exchange/exchange.h"
#include "platform/compat.h"
#include "state/state.h"
#include "trig/trig.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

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

bool same_bits(double a, double b)
{
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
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

// Copies src to dst eight bytes at a time while no byte is below 14 (NUL,
// LF and CR, which end a text, among them). Returns the place of the first
// such byte, or the first word's start at or past `limit`: every word that
// starts below it is read and written whole.
TT_INLINE std::size_t copy_text_words(unsigned char* dst, const unsigned char* src,
                                      std::size_t limit)
{
    std::size_t i = 0;
    for (; i < limit; i += 8) {
        std::uint64_t w = compat::load_le64(src + i);
        compat::store_le64(dst + i, w);
        // The lowest flag is exact; those above it may be false.
        std::uint64_t low = (w - 0x0E0E0E0E0E0E0E0E) & ~w & 0x8080808080808080;
        if (low != 0)
            return i + static_cast<std::size_t>(std::countr_zero(low)) / 8;
    }
    return i;
}

enum Anchor { Start, Middle, End };

// The CPU's own operations, and the same with the NaNs that x86-64 gives
// (platform/compat.h), for the turn's one formula.
struct CpuNans {
    static double add(double a, double b) { return a + b; }
    static double sub(double a, double b) { return a - b; }
    static double mul(double a, double b) { return a * b; }
    static double sqrt(double a) { return std::sqrt(a); }
};
struct X86Nans {
    static double add(double a, double b) { return compat::x86_add(a, b); }
    static double sub(double a, double b) { return compat::x86_sub(a, b); }
    static double mul(double a, double b) { return compat::x86_mul(a, b); }
    static double sqrt(double a) { return compat::x86_sqrt(a); }
};

// The new start point and vector of the run's text, turned about `anchor`
// to the angle whose cosine and sine are given: the length kept, the anchor
// in its place, each operation in the record format's order.
template <class Op>
TT_INLINE void turn(Anchor anchor, double cos_phi, double sin_phi, double& x, double& y, double& nx,
                    double& ny)
{
    const double e = Op::sqrt(Op::add(Op::mul(run.ChDX, run.ChDX), Op::mul(run.ChDY, run.ChDY)));
    nx = Op::mul(e, cos_phi);
    ny = Op::mul(e, sin_phi);
    x = run.ChX;
    y = run.ChY;
    if (anchor == Middle) {
        x = Op::sub(Op::add(run.ChX, Op::mul(0.5, run.ChDX)), Op::mul(0.5, nx));
        y = Op::sub(Op::add(run.ChY, Op::mul(0.5, run.ChDY)), Op::mul(0.5, ny));
    } else if (anchor == End) {
        x = Op::sub(Op::add(run.ChX, run.ChDX), nx);
        y = Op::sub(Op::add(run.ChY, run.ChDY), ny);
    }
}

// Out of line: it runs only where a NaN shows.
TT_NOINLINE void turn_with_x86_nans(Anchor anchor, double cos_phi, double sin_phi, double& x,
                                    double& y, double& nx, double& ny)
{
    turn<X86Nans>(anchor, cos_phi, sin_phi, x, y, nx, ny);
}

} // namespace

int CHR_PRO(unsigned int jd_x)
{
    // The bytes that end a text, NUL, LF and CR, are all below 14: words go
    // whole up to the first of those, then bytes one by one. The last word
    // may copy one byte past the limit, which the NUL then takes. A text
    // cut at the limit is cut before a character that the limit would split.
    std::size_t i = copy_text_words(run.ChSTR, run.ChSTR0, kTextMax);
    if (i > kTextMax)
        i = kTextMax;
    for (; i < kTextMax; ++i) {
        unsigned char c = run.ChSTR0[i];
        if (ends_text(c))
            break;
        run.ChSTR[i] = c;
    }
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
    // The same angle, to the bit, has the same sine and cosine.
    Turn* last = run.TURNlast[anchor == End ? 1 : 0];
    if (!same_bits(phi, last[0].phi)) {
        if (same_bits(phi, last[1].phi)) {
            std::swap(last[0], last[1]);
        } else {
            last[1] = last[0];
            last[0].phi = phi;
            trig::sin_cos(phi, last[0].sin, last[0].cos);
        }
    }
    double x, y, nx, ny;
    turn<CpuNans>(anchor, last[0].cos, last[0].sin, x, y, nx, ny);
    // An invalid operation on infinities leaves the sign of its NaN to the
    // CPU: where one shows, the record is made again with x86-64's NaNs.
    if (TT_UNLIKELY(std::isnan(x + y + nx + ny)))
        turn_with_x86_nans(anchor, last[0].cos, last[0].sin, x, y, nx, ny);
    MojiOutSS(run.MOJI_head, x, y, nx, ny, run.ChSTR);
    return 0;
}

void MojiOutSS(const char* head, double x, double y, double dx, double dy,
               const unsigned char* text)
{
    text_record(head, x, y, dx, dy, text);
}
