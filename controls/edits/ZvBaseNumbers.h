#pragma once
// Whole and real numbers written in any base from 2 to 36: the digits "0".."9" followed by "A".."Z", cut to
// the base's first characters. A value that does not fit its type raises EConvertError.

#include "platform/rtl/Types.h"

enum TZvRealStyle { rsTrimmed, rsFixed, rsGrouped };

// The base taken into 2..36.
Integer ZvValidBase(Integer Base);
// The value of a character in the 36-letter alphabet after upper-casing, -1 outside it.
Integer ZvDigitValue(WideChar C);
bool ZvIsBaseDigit(WideChar C, Integer Base);

// Base 10: "" and "-" give 0, other text must be a whole number. Other bases: digits from the right, a
// character outside the alphabet counts 0, a remaining "-" negates.
Int64 ParseInBase(Integer Base, const WideString& Text);
WideString FormatInBase(Integer Base, Int64 N);
// The integer part before Separator by ParseInBase, the fraction folded from its last digit.
Double ParseRealInBase(Integer Base, const WideString& Text, WideChar Separator);
// Digits fraction digits behind Separator.
WideString FormatRealInBase(Integer Base, Integer Digits, Double Value, WideChar Separator);
// Trimmed drops trailing fraction zeros, fixed shows exactly Decimals of them, grouped also puts
// Thousand between groups of three (a Thousand of 0 groups nothing).
WideString FormatReal(TZvRealStyle Style, Integer Base, Integer Decimals, Double Value, WideChar Separator,
                      WideChar Thousand);
