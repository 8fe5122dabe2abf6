// The record writers, each one line from its own format: the text record,
// which the rotation writes, and those of the records that the filter itself
// never writes.
#include "exchange.h"

#include "platform/platform.h"
#include "state/state.h"

#include <cmath>

// The leading blank is part of the record: a line whose first byte is a blank is what kind_of
// takes for a segment.
void Sen(double x1, double y1, double x2, double y2)
{
    put(run.fpw, " %.12f %.12f %.12f %.12f \n", x1, y1, x2, y2);
}

void Ten(double x, double y)
{
    put(run.fpw, "pt %.12f %.12f \n", x, y);
}

// The number goes out in decimal, the base in which read_attribute reads "lc" back; "lg", "ly" and
// "pn" are hexadecimal.
void Lcout(int color)
{
    put(run.fpw, "lc%d \n", color);
}

void Ltout(int type)
{
    put(run.fpw, "lt%d \n", type);
}

// Packs the parts as r * 65536 + g * 256 + b, so 255, 128, 0 gives "lc10 #ff8000". No part is
// masked: one above 255 carries into the next, and g = 256 counts as one more in r.
void SRGBout(int r, int g, int b)
{
    // Unsigned, so that a negative part shifts without undefined behaviour;
    // the bits are those of the int sum.
    const unsigned rgb = (static_cast<unsigned>(r) << 16) + (static_cast<unsigned>(g) << 8) +
                         static_cast<unsigned>(b);
    S16RGBout(static_cast<int>(rgb));
}

// Six digits is the least width, not a limit: 255 goes out as "#0000ff", while a negative value
// shows all its 32 bits in eight digits.
void S16RGBout(int rgb)
{
    put(run.fpw, "lc10 #%06x\n", static_cast<unsigned>(rgb));
}

void SL2out(double v1, double v2, double v3, double v4)
{
    put(run.fpw, "sl %.12f %.12f %.12f %.12f\n", v1, v2, v3, v4);
}

void SL3out(double v1, double v2, double v3, double v4, double v5, double v6)
{
    put(run.fpw, "sl %.12f %.12f %.12f %.12f %.12f %.12f\n", v1, v2, v3, v4, v5, v6);
}

// With isTest at 1 the record itself, not a trace beside it, is rounded to two decimals, so the
// output file differs from that of a normal run.
void SL4out(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8)
{
    if (run.isTest == 1)
        put(run.fpw, "sl %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f\n", v1, v2, v3, v4, v5, v6, v7,
            v8);
    else
        put(run.fpw, "sl %.12f %.12f %.12f %.12f %.12f %.12f %.12f %.12f\n", v1, v2, v3, v4, v5, v6,
            v7, v8);
}

// The eighth value keeps only two decimals where the others keep ten, as in the "se" and "so"
// records.
void SCout(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8)
{
    put(run.fpw, "sc %.10f %.10f %.10f %.10f %.10f %.10f %.10f %.2f\n", v1, v2, v3, v4, v5, v6, v7,
        v8);
}

void SEout(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8)
{
    put(run.fpw, "se %.10f %.10f %.10f %.10f %.10f %.10f %.10f %.2f\n", v1, v2, v3, v4, v5, v6, v7,
        v8);
}

void SOout(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8)
{
    put(run.fpw, "so %.10f %.10f %.10f %.10f %.10f %.10f %.10f %.2f\n", v1, v2, v3, v4, v5, v6, v7,
        v8);
}

void Cnout(int size)
{
    put(run.fpw, "cn%d \n", size);
}

void text_record(const char* head, double x, double y, double dx, double dy,
                 const unsigned char* text)
{
    const int d = kTextDecimals;
    // The precision bounds the read: copying stops at a NUL or after kTextMax bytes, whichever
    // comes first. The head has no such bound and must end in a NUL.
    put(run.fpw, "%s %.*f %.*f %.*f %.*f \"%.*s\n", head, d, x, d, y, d, dx, d, dy,
        static_cast<int>(kTextMax), reinterpret_cast<const char*>(text));
}

// The direction is fixed at 3 0, along the x axis. No quote closes the text; the line end does.
void MojiOutS(double x, double y, const char* text)
{
    put(run.fpw, "ch %.*f %.*f 3 0 \"%s\n", kTextDecimals, x, kTextDecimals, y, text);
}

void MojiOutSD(double x, double y, double value, const char* text)
{
    put(run.fpw, "ch %.*f %.*f 3 0 \"%s %.2f\n", kTextDecimals, x, kTextDecimals, y, text, value);
}

void MojiOutD1(double x, double y, int v)
{
    put(run.fpw, "ch %.*f %.*f 3 0 \"%d\n", kTextDecimals, x, kTextDecimals, y, v);
}

void MojiOutD2(double x, double y, int v1, int v2)
{
    put(run.fpw, "ch %.*f %.*f 3 0 \"%d,%d\n", kTextDecimals, x, kTextDecimals, y, v1, v2);
}

void Kci(double v1, double v2, double v3)
{
    put(run.fpw, "ci %.12f %.12f %.12f \n", v1, v2, v3);
}

void Kdci(double v1, double v2, double v3, double v4, double v5, double v6, double v7)
{
    put(run.fpw, "ci %.12f %.12f %.12f %.12f %.12f %.12f %.12f \n", v1, v2, v3, v4, v5, v6, v7);
}

// The differences are squared, so the order of the end points does not matter: (0, 0) and (3, 4)
// give 5 either way.
double LengSen(double x1, double y1, double x2, double y2)
{
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

// The body is empty: a call writes nothing and leaves the run state alone, whatever its argument.
void LINE_PRO(unsigned int) {}
