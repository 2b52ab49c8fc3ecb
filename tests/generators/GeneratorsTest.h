#pragma once
// Shared by the generator tests: the two number conventions every conversion runs under, and field texts
// written in either.

#include "platform/rtl/FormatSettings.h"

#include "tests/support/DecimalComma.h"

#include <algorithm>
#include <string>
#include <vector>

inline std::vector<TFormatSettings> BothConventions()
{
    return {TFormatSettings::Invariant(), DecimalComma()};
}

// A number text written with "," as the decimal separator, in the settings' convention.
inline AnsiString Local(AnsiString Text, const TFormatSettings& Settings)
{
    std::replace(Text.begin(), Text.end(), ',', Settings.DecimalSeparator);
    return Text;
}

using TLines = std::vector<AnsiString>;

// Lines joined with LF ends.
inline std::string Joined(const TLines& Lines, const char* End = "\n")
{
    std::string text;
    for (const AnsiString& line : Lines) text += line + End;
    return text;
}
