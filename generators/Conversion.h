#pragma once
// What the converters share: the result of a conversion, the reading of the window's number fields and the
// number texts of composed G-code lines.

#include "controls/foundation/ZvLineSplit.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

#include <string_view>
#include <vector>

// The program, or the reason why none was made (then Lines is empty).
struct TConversion {
    std::vector<AnsiString> Lines;
    AnsiString Refusal;
    bool Refused() const { return !Refusal.empty(); }
};

// A field of the window as the user left it: its label and its text.
struct TNumberField {
    AnsiString Label;
    AnsiString Text;
};

// Raised inside a conversion; the converter returns its message as the refusal.
struct TRefusal {
    AnsiString Message;
};

// The field's number, read with the user's settings; a text that is not a finite number is refused naming
// the field's label.
[[nodiscard]] Double ReadField(const TNumberField& Field, const TFormatSettings& Settings);

// The invariant settings: a decimal point.
const TFormatSettings& PointSettings();

// Fixed notation with Decimals decimals and a decimal point, whatever the user's settings.
AnsiString FixedPoint(Double Value, Integer Decimals);

// Refuses text holding a NUL byte, naming its line (splitting would end the text there).
void CheckNoNul(std::string_view Text);

// Calls Visit(line) for each line of Text: lines end at CR LF, a lone CR or a lone LF; a final line break
// adds no empty line.
template <class Visit>
void ForEachInputLine(std::string_view Text, Visit VisitLine)
{
    CheckNoNul(Text);
    ZvSplitLines(Text, VisitLine);
}

// How many lines ForEachInputLine visits at most.
inline size_t InputLineCount(std::string_view Text)
{
    return ZvCountLines(Text);
}

// Refuses a line copied into the program unless each byte is printable ASCII other than the controller's
// real-time commands "?", "!" and "~"; Number counts from 1.
void CheckCopiedLine(std::string_view Line, Integer Number);

// Runs Convert, which adds to the result's lines or raises TRefusal.
template <class Body>
TConversion Converted(Body Convert)
{
    TConversion result;
    try {
        Convert(result.Lines);
    } catch (const TRefusal& refusal) {
        result.Lines.clear();
        result.Refusal = refusal.Message;
    }
    return result;
}
