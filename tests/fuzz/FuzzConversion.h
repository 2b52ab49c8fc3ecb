#pragma once
// Shared by the converter fuzz targets: field texts and conventions drawn from the input, and the checks
// every program line must pass.

#include "generators/Conversion.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

inline void Check(bool condition)
{
    if (!condition) std::abort();
}

inline TFormatSettings DrawConvention(FuzzedDataProvider& Input)
{
    TFormatSettings format = TFormatSettings::Invariant();
    if (Input.ConsumeBool()) format.DecimalSeparator = ',';
    return format;
}

inline void DrawField(FuzzedDataProvider& Input, TNumberField& Field)
{
    Field.Text = Input.ConsumeRandomLengthString(8);
}

// A line the controller can take as a command: not empty, printable ASCII, none of its real-time commands.
inline void CheckSendable(const AnsiString& Line)
{
    Check(!Line.empty());
    for (const char c : Line) {
        const auto byte = static_cast<unsigned char>(c);
        Check(byte >= 0x20 && byte <= 0x7E && c != '?' && c != '!' && c != '~');
    }
}

// A refusal comes without lines.
inline bool Refused(const TConversion& Result)
{
    if (!Result.Refused()) return false;
    Check(Result.Lines.empty());
    return true;
}
