// The writers of the records that the filter itself never writes, each one
// line from its own format.
#include "exchange.h"

#include "platform/platform.h"
#include "state/state.h"

#include <cmath>

void Sen(double x1, double y1, double x2, double y2)
{
    put<" %.12f %.12f %.12f %.12f \n">(run.fpw, x1, y1, x2, y2);
}

void Ten(double x, double y)
{
    put<"pt %.12f %.12f \n">(run.fpw, x, y);
}

void Lcout(int color)
{
    put<"lc%d \n">(run.fpw, color);
}

void Ltout(int type)
{
    put<"lt%d \n">(run.fpw, type);
}

namespace {

// Colour 10 by its value, shared by both RGB writers.
inline constexpr format::Text kRgbColour = "lc10 #%06x\n";

} // namespace

void SRGBout(int r, int g, int b)
{
    // Unsigned, so that a negative part shifts without undefined behaviour;
    // the bits are those of the int sum.
    const unsigned rgb = (static_cast<unsigned>(r) << 16) + (static_cast<unsigned>(g) << 8) +
                         static_cast<unsigned>(b);
    put<kRgbColour>(run.fpw, rgb);
}

void S16RGBout(int rgb)
{
    put<kRgbColour>(run.fpw, rgb);
}

void SL2out(double v1, double v2, double v3, double v4)
{
    put<"sl %.12f %.12f %.12f %.12f\n">(run.fpw, v1, v2, v3, v4);
}

void SL3out(double v1, double v2, double v3, double v4, double v5, double v6)
{
    put<"sl %.12f %.12f %.12f %.12f %.12f %.12f\n">(run.fpw, v1, v2, v3, v4, v5, v6);
}

void SL4out(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8)
{
    if (run.isTest == 1)
        put<"sl %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f\n">(run.fpw, v1, v2, v3, v4, v5, v6, v7,
                                                            v8);
    else
        put<"sl %.12f %.12f %.12f %.12f %.12f %.12f %.12f %.12f\n">(run.fpw, v1, v2, v3, v4, v5, v6,
                                                                    v7, v8);
}

void SCout(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8)
{
    put<"sc %.10f %.10f %.10f %.10f %.10f %.10f %.10f %.2f\n">(run.fpw, v1, v2, v3, v4, v5, v6, v7,
                                                               v8);
}

void SEout(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8)
{
    put<"se %.10f %.10f %.10f %.10f %.10f %.10f %.10f %.2f\n">(run.fpw, v1, v2, v3, v4, v5, v6, v7,
                                                               v8);
}

void SOout(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8)
{
    put<"so %.10f %.10f %.10f %.10f %.10f %.10f %.10f %.2f\n">(run.fpw, v1, v2, v3, v4, v5, v6, v7,
                                                               v8);
}

void Cnout(int size)
{
    put<"cn%d \n">(run.fpw, size);
}

void MojiOutS(double x, double y, const char* text)
{
    put<"ch %.9f %.9f 3 0 \"%s\n">(run.fpw, x, y, text);
}

void MojiOutSD(double x, double y, double value, const char* text)
{
    put<"ch %.9f %.9f 3 0 \"%s %.2f\n">(run.fpw, x, y, text, value);
}

void MojiOutD1(double x, double y, int v)
{
    put<"ch %.9f %.9f 3 0 \"%d\n">(run.fpw, x, y, v);
}

void MojiOutD2(double x, double y, int v1, int v2)
{
    put<"ch %.9f %.9f 3 0 \"%d,%d\n">(run.fpw, x, y, v1, v2);
}

void Kci(double v1, double v2, double v3)
{
    put<"ci %.12f %.12f %.12f \n">(run.fpw, v1, v2, v3);
}

void Kdci(double v1, double v2, double v3, double v4, double v5, double v6, double v7)
{
    put<"ci %.12f %.12f %.12f %.12f %.12f %.12f %.12f \n">(run.fpw, v1, v2, v3, v4, v5, v6, v7);
}

double LengSen(double x1, double y1, double x2, double y2)
{
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

void LINE_PRO(unsigned int) {}
