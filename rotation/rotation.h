// Turning one text record about the anchor on its baseline nearest the pick.
#pragma once

// Takes the text out of the stored record and turns it; returns KOVRAN's result.
int CHR_PRO(unsigned int jd_x);

// Turns the stored text and writes it: 0 written, 1 held back because more
// than one pick was read, 2 held back because the pick number is above 1.
int KOVRAN(unsigned int jd_x);

// Writes a text record with the given head, position, vector and text.
void MojiOutSS(const char* head, double x, double y, double dx, double dy,
               const unsigned char* text);
