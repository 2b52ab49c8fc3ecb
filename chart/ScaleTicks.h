#pragma once
// The arithmetic of axis ticks and their labels, free of any drawing.

#include "platform/rtl/Types.h"

#include <vector>

// The most ticks a scale records, and the most values any tick loop visits.
inline constexpr Integer MaxScaleTicks = 250;
inline constexpr Integer MaxTickLoop = 2500;

struct TNiceStep {
    double First = 0;
    double Step = 0;  // signed: it follows the direction of the range; 0 when there are no ticks
    Integer SubTicks = 1;
};

// The first tick, the step (1, 2 or 5 times a power of ten, at most the span divided by MinTicks) and the
// number of sub-intervals for the range A..B. MinTicks 0 steps by 1, or as MinTicks 10 over wide spans.
TNiceStep NiceStep(Integer MinTicks, double A, double B);

// The decimals of linear tick labels for DecPlaces -2 and -3 (automatic): -1 for scientific text.
Integer AutoDecimals(double Span);
// The decimals of logarithmic tick labels for DecPlaces -2.
Integer AutoLogDecimals(double Low, double High);

// Fixed-point text with a decimal point, or scientific text for Decimals -1 ("5.0E-05").
AnsiString FormatTickValue(Integer Width, Integer Decimals, double Value);

// The number text of a long tick: a value close to zero is written as zero, the text is cut to 14
// characters, and with ExactDecPlaces 0 a value that is not an integer gets no text.
AnsiString TickNumberText(double Value, double Low, double High, Integer Decimals, bool ExactDecPlacesZero);

// Item Index (from 1) of the "|"-separated UserText; empty when it has no such item.
AnsiString UserTickItem(const AnsiString& UserText, Integer Index);
// The number put into the inscript at its first "&" (without one, the inscript goes in front).
AnsiString ApplyInscript(const AnsiString& Inscript, const AnsiString& Number);

struct TTickMark {
    double Value;
    bool Long;
    Integer Index;  // counts long ticks from 0; -1 for short ones
};

// The short and long ticks of a linear scale, short ones first, as the scale draws them.
std::vector<TTickMark> LinearTicks(Integer MinTicks, double Low, double High, bool ShortTicks);
// The ticks of a logarithmic scale: long ones at each power of ten, and 2..9 times it when MinTicks
// exceeds the decades; Labelled tells which carry a label. Empty when the range spans less than a decade.
struct TLogTick {
    double Value;
    bool Labelled;
};
std::vector<TLogTick> LogTicks(Integer MinTicks, double Low, double High);
