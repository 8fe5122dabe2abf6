// The host's exchange file: its reader and the writers of its records, the
// one place that knows their bytes.
#pragma once

#include "exchange/put.h"

#include <cstddef>

// ---- Text records -------------------------------------------------------------
// The decimals of a text's position and vector, in every text record.
constexpr int kTextDecimals = 9;
// The longest text a record carries, in bytes.
constexpr std::size_t kTextMax = 231;

// Writes a text record to run.fpw: its head, the start point and the vector
// along the baseline, and the text up to its NUL or its kTextMax-th byte,
// opened by a quote that is never closed.
void text_record(const char* head, double x, double y, double dx, double dy,
                 const unsigned char* text);

// ---- The reader ------------------------------------------------------------
// What becomes of a text record: called with the record's index once its
// head, numbers and text are stored in the run state; 0 when it wrote the
// turned record, anything else when it wrote nothing, and the reader then
// copies the record as it came.
using TextHandler = int (*)(unsigned int jd_x);
// One pass over run.fp, writing to run.fpw; takes at most jd_limit records
// and hands each text record to on_text.
int JW_PATTERN(unsigned int jd_xmax, unsigned int jd_limit, TextHandler on_text);

// ---- The record writers ----------------------------------------------------
// Each writes one record as one line to run.fpw. The filter itself writes only
// the rotated texts (rotation/) and the restore block (run/); these complete
// the set for the other record kinds. A blank before the line end, where a
// format shows one, belongs to the record.

// Line segments and points, 12 decimals: " x1 y1 x2 y2 ", "pt x y "
void Sen(double x1, double y1, double x2, double y2);
void Ten(double x, double y);

// Colours and types: "lcN ", "ltN ", and colour 10 by value, "lc10 #rrggbb"
void Lcout(int color);
void Ltout(int type);
// Packs (r << 16) + (g << 8) + b unmasked: a part above 255 carries over.
void SRGBout(int r, int g, int b);
// The packed value as it is: six hex digits at least, eight when negative.
void S16RGBout(int rgb);

// "sl" with 12 decimals, except SL4out at trace level 1 with 2;
// "sc", "se", "so": seven numbers with 10 decimals, the eighth with 2
void SL2out(double v1, double v2, double v3, double v4);
void SL3out(double v1, double v2, double v3, double v4, double v5, double v6);
void SL4out(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8);
void SCout(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8);
void SEout(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8);
void SOout(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8);

// Character sizes: "cnN "
void Cnout(int size);

// Texts: "ch x y 3 0 \"" and the text to the line end, never closed. The
// vector (3, 0) to the text's end makes each of them run along +x.
void MojiOutS(double x, double y, const char* text);
// The text, a blank and the value with 2 decimals.
void MojiOutSD(double x, double y, double value, const char* text);
void MojiOutD1(double x, double y, int v);
// "v1,v2"
void MojiOutD2(double x, double y, int v1, int v2);

// Circles, 12 decimals: "ci" with the seven numbers of the full form, or
// with only the first three of them
void Kci(double v1, double v2, double v3);
void Kdci(double v1, double v2, double v3, double v4, double v5, double v6, double v7);

// ---- Distance and the per-record hook --------------------------------------
double LengSen(double x1, double y1, double x2, double y2);
// Shaped like CHR_PRO for a line record; does nothing, and nothing calls it.
void LINE_PRO(unsigned int jd_x);
