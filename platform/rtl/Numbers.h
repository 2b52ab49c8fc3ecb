#pragma once
// Conversions between numbers and text, and the run-time library's rounding helpers.

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

AnsiString IntToStr(Integer value);
AnsiString IntToStr(Int64 value);
// Upper-case hexadecimal, at least `digits` digits; a negative value shows its two's complement.
AnsiString IntToHex(Integer value, Integer digits);
AnsiString IntToHex(Int64 value, Integer digits);

// Decimal with an optional sign, or hexadecimal after "$" or "0x"; leading blanks are skipped.
// Raises EConvertError "'%s' is not a valid integer value" for other text and for overflow.
Integer StrToInt(const AnsiString& text);
Integer StrToIntDef(const AnsiString& text, Integer defaultValue);
bool TryStrToInt(const AnsiString& text, Integer& value);
Int64 StrToInt64(const AnsiString& text);
Int64 StrToInt64Def(const AnsiString& text, Int64 defaultValue);
bool TryStrToInt64(const AnsiString& text, Int64& value);

// `precision` counts significant digits (at most 18); `digits` is the count of decimals for the fixed
// forms and the least count of exponent digits (at most 4) for the general and exponent forms.
AnsiString FloatToStrF(Extended value, TFloatFormat format, Integer precision, Integer digits,
                       const TFormatSettings& settings);
AnsiString FloatToStrF(Extended value, TFloatFormat format, Integer precision, Integer digits);
// The shortest general form with 15 significant digits: "0.5", "1E20", "1E-5".
AnsiString FloatToStr(Extended value, const TFormatSettings& settings);
AnsiString FloatToStr(Extended value);

// Accepts blanks around, a sign, the settings' decimal separator, an exponent, "INF" and "NAN".
// Raises EConvertError "'%s' is not a valid floating point value".
Extended StrToFloat(const AnsiString& text, const TFormatSettings& settings);
Extended StrToFloat(const AnsiString& text);
Extended StrToFloatDef(const AnsiString& text, Extended defaultValue, const TFormatSettings& settings);
Extended StrToFloatDef(const AnsiString& text, Extended defaultValue);
bool TryStrToFloat(const AnsiString& text, Extended& value, const TFormatSettings& settings);
bool TryStrToFloat(const AnsiString& text, Extended& value);
bool TryStrToFloat(const AnsiString& text, Double& value, const TFormatSettings& settings);
bool TryStrToFloat(const AnsiString& text, Double& value);
// The text with every "," and every `separator` made ".": a number typed with a decimal comma in the form
// that machine texts such as G-code take.
AnsiString DecimalPoints(AnsiString text, char separator = ',');

// Rounds halves to the even neighbour. Round and Trunc raise EInvalidOp when the result does not fit.
Int64 Round(Extended value);
Int64 Trunc(Extended value);
Extended Frac(Extended value);
Extended Int(Extended value);
// As Round and Trunc, but the result is held within least..most (least <= most) instead of raising;
// NaN gives the value of that range nearest 0.
Int64 RoundWithin(Extended value, Int64 least, Int64 most);
Int64 TruncWithin(Extended value, Int64 least, Int64 most);
// The value as a finite Double: NaN gives 0, a value beyond Double the greatest Double of its sign.
Double FiniteDouble(Extended value);

// a * b / c with a 64-bit intermediate, halves rounded away from zero; -1 when c is 0 or the
// result does not fit an Integer.
Integer MulDiv(Integer a, Integer b, Integer c);

// The run-time library's pseudo-random generator: one seed for the process (set it for a repeatable run),
// a linear congruential step per number, on the user-interface thread only. Random(range) gives 0 to
// range - 1 (0 for a range of 0 or less).
extern Integer RandSeed;
Integer Random(Integer range);
