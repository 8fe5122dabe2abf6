// The writers of the records that the filter itself never writes. Each owns
// its format; Line does the formatting.
#include "exchange.h"

#include "platform/platform.h"
#include "state/state.h"

#include <cmath>
#include <initializer_list>

namespace {

Line& numbers(Line& line, std::initializer_list<double> v, int decimals)
{
    for (double n : v)
        line.c(' ').f(n, decimals);
    return line;
}

void fixed_record(const char* code, std::initializer_list<double> v, int decimals, const char* end)
{
    Line line;
    numbers(line.s(code), v, decimals).s(end).to(run.fpw);
}

void eight_record(const char* code, double v1, double v2, double v3, double v4, double v5,
                  double v6, double v7, double v8)
{
    Line line;
    numbers(line.s(code), {v1, v2, v3, v4, v5, v6, v7}, 10).c(' ').f(v8, 2).c('\n').to(run.fpw);
}

} // namespace

void Sen(double x1, double y1, double x2, double y2)
{
    fixed_record("", {x1, y1, x2, y2}, 12, " \n");
}

void Ten(double x, double y)
{
    fixed_record("pt", {x, y}, 12, " \n");
}

void Lcout(int color)
{
    Line().s("lc").d(color).s(" \n").to(run.fpw);
}

void Ltout(int type)
{
    Line().s("lt").d(type).s(" \n").to(run.fpw);
}

void SRGBout(int r, int g, int b)
{
    // Unsigned, so that a negative part shifts without undefined behaviour;
    // the bits are those of the int sum.
    const unsigned rgb = (static_cast<unsigned>(r) << 16) + (static_cast<unsigned>(g) << 8) +
                         static_cast<unsigned>(b);
    Line().s("lc10 #").x(rgb, 6).c('\n').to(run.fpw);
}

void S16RGBout(int rgb)
{
    Line().s("lc10 #").x(static_cast<unsigned>(rgb), 6).c('\n').to(run.fpw);
}

void SL2out(double v1, double v2, double v3, double v4)
{
    fixed_record("sl", {v1, v2, v3, v4}, 12, "\n");
}

void SL3out(double v1, double v2, double v3, double v4, double v5, double v6)
{
    fixed_record("sl", {v1, v2, v3, v4, v5, v6}, 12, "\n");
}

void SL4out(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8)
{
    fixed_record("sl", {v1, v2, v3, v4, v5, v6, v7, v8}, run.isTest == 1 ? 2 : 12, "\n");
}

void SCout(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8)
{
    eight_record("sc", v1, v2, v3, v4, v5, v6, v7, v8);
}

void SEout(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8)
{
    eight_record("se", v1, v2, v3, v4, v5, v6, v7, v8);
}

void SOout(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8)
{
    eight_record("so", v1, v2, v3, v4, v5, v6, v7, v8);
}

void Cnout(int size)
{
    Line().s("cn").d(size).s(" \n").to(run.fpw);
}

void MojiOutS(double x, double y, const char* text)
{
    text_record("ch", x, y, " 3 0", text, "");
}

void MojiOutSD(double x, double y, double value, const char* text)
{
    char tail[1 + kFixedMax + 1] = {' '};
    tail[1 + format_fixed(tail + 1, value, 2)] = 0;
    text_record("ch", x, y, " 3 0", text, tail);
}

void MojiOutD1(double x, double y, int v)
{
    Line number;
    number.d(v).c(0);
    text_record("ch", x, y, " 3 0", number.data(), "");
}

void MojiOutD2(double x, double y, int v1, int v2)
{
    Line numbers;
    numbers.d(v1).c(',').d(v2).c(0);
    text_record("ch", x, y, " 3 0", numbers.data(), "");
}

void Kci(double v1, double v2, double v3)
{
    fixed_record("ci", {v1, v2, v3}, 12, " \n");
}

void Kdci(double v1, double v2, double v3, double v4, double v5, double v6, double v7)
{
    fixed_record("ci", {v1, v2, v3, v4, v5, v6, v7}, 12, " \n");
}

double LengSen(double x1, double y1, double x2, double y2)
{
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

void LINE_PRO(unsigned int) {}
