#pragma once
// Fuzzy intervals as the studio edits them: four whole bounds a <= b <= c <= d of a trapezoid
// rating, INT_MIN below and INT_MAX above meaning unbounded, with their text form, the slope
// read-outs of the editor and the number texts of its graph. The engine keeps the bounds as
// doubles; the studio reads them through FuzzyBound so that every bound is a whole int.
#include <cstdint>

#include "MorvathStudio/LayoutRecords.h"
#include "teppaobj/CUnicodeString.h"

// A bound as the studio holds it: rounded to the nearest, limited to the int range (NaN is 0).
int FuzzyBound(double value);
CFuzzyInterval MakeFuzzyInterval(int a, int b, int c, int d);
// The four bounds through FuzzyBound, in order.
void GetFuzzyBounds(const CFuzzyInterval& interval, int bounds[4]);
// a <= b <= c <= d.
bool IsValidFuzzyInterval(const CFuzzyInterval& interval);

// "{ a, b, c, d }"; readable: the unbounded ends as the "MSG_SH_INT_MAX" word ("-" before it
// below).
TObj::CUnicodeString FormatFuzzyInterval(const CFuzzyInterval& interval, bool readable);
// Reads the form FormatFuzzyInterval writes (either form): "{", then four signed decimal
// numbers separated by commas, blanks anywhere between; whatever follows the fourth number is
// ignored. A number that does not fit an int is refused, never wrapped. `interval` receives the
// numbers that were read even when the result is false; true only for four numbers forming a
// valid interval.
bool ParseFuzzyInterval(const TObj::CUnicodeString& text, CFuzzyInterval& interval);

// One slope of the editor as a pair: the distance from the plateau and the quality there.
struct CFuzzySlope {
    int Distance = 1;
    double Quality = 0;
    friend bool operator==(const CFuzzySlope&, const CFuzzySlope&) = default;
};
// The left slope's width is b - a, the right one's d - c (64 bits: an unbounded end is wide).
int64_t FuzzySlopeWidth(const CFuzzyInterval& interval, bool left);
// Distance 1 and the quality there; a distance beyond the width is cut to it (quality 0), and
// a width of 0 gives distance 0 and quality 0.
CFuzzySlope ResetFuzzySlope(int64_t width);
// Keeps the distance (0 becomes 1, a negative one is negated) and derives the quality as above.
CFuzzySlope RecomputeFuzzySlope(int distance, int64_t width);
// The outer bound (a on the left, d on the right) that a distance and quality give beside the
// inner bound: the inner bound itself for distance 0, unbounded when the width would not fit
// 32 bits, else inner -/+ distance / (1 - quality) truncated and kept in the int range.
int FuzzyOuterBound(int inner, int distance, double quality, bool left);

// An int as the editors show it: the "MSG_SH_INT_MAX" word for INT_MAX, "-" and the word for
// INT_MIN; reading takes either word or a decimal int that fits (blanks around are ignored).
TObj::CUnicodeString FormatIntOrUnlimited(int value);
bool ParseIntOrUnlimited(const TObj::CUnicodeString& text, int& value);

// Decimal text with at most three decimals: 0.5, 2.05, -2.25, 3.
TObj::CUnicodeString FormatThreeDecimals(double value);
// a / b rounded to the nearest, halves upward; b > 0 (an internal error otherwise).
int64_t RoundedDiv(int64_t a, int64_t b);
