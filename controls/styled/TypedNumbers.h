#pragma once
// The number rules of the typed edits, free of any display: sorting a text into integer, float, hex or
// other, reading it as a number, and the re-casing of mixed-case names.

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

enum TNumberClass { ncInteger, ncFloat, ncHex, ncOther };

// One pass over the text. A thousand separator counts only between groups of three digits before the
// decimal separator; more than one "-" or decimal separator, or an empty text, is "other".
TNumberClass ClassifyNumberText(const AnsiString& Text, const TFormatSettings& Settings);
// True when every thousand separator of the text stands between groups of three digits.
bool ThousandsGrouped(const AnsiString& Text, const TFormatSettings& Settings);
// The thousand separators removed and the rest read with the decimal separator; 0 when that fails or
// the separators are not grouped by three.
Extended TextToFloat(const AnsiString& Text, const TFormatSettings& Settings);
// The value of a float edit's text: a lone "." or "," is the decimal mark under either separator, never
// thousands grouping ("2.500" is two and a half); other texts as TextToFloat.
Extended FloatFieldToFloat(const AnsiString& Text, const TFormatSettings& Settings);
// Hexadecimal digits from the right, each place 16 times the previous; other characters count as 0.
Int64 HexTextToInt(const AnsiString& Text);
// Every letter after a word boundary upper-case, the others lower-case, with the "Mc"/"Mac" and
// closing "II"/"III" rules of names.
AnsiString MixedCase(const AnsiString& Text);
// The text of a form description ("3.175") with the user's decimal separator; texts that are not a
// plain decimal number stay as they are.
AnsiString LocalizedNumberText(const AnsiString& Text, const TFormatSettings& Settings);

// An edit that takes no decimals refuses a decimal mark ("," "." or the decimal separator) and the digits
// typed straight after it, so "150,5" stays 150 instead of running together into 1505. Asked for every
// character typed into such an edit, with the text and caret before it; true when the character is refused.
class TRefusedDecimals {
public:
    bool Refuses(WideChar Ch, const AnsiString& Text, Integer Caret, char DecimalSeparator);

private:
    bool active_ = false;
    AnsiString text_;  // and caret_: where the refused mark was typed
    Integer caret_ = 0;
};
