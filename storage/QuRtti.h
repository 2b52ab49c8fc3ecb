#pragma once
// Sets as text: elements by name (enumerations) or number, runs of elements optionally as ranges.

#include "platform/classes/TypeInfo.h"

// "[a .. c, e]" with brackets and ranges, "a, b, c, e" without; an empty set gives "" or "[]".
AnsiString SetToText(PTypeInfo SetType, const TSetValue& Value, bool WithBrackets, bool WithRanges);
// Reads elements and "first .. last" ranges separated by ","; brackets and blanks around elements are
// allowed, names in any case. Raises EQuRTTIError "Unknown identifier '%s'." for an unknown name, and
// EConvertError for a number that is none.
TSetValue TextToSet(PTypeInfo SetType, const AnsiString& Text);
