/*
 * Builds command lines for the controller and reduces given lines to what counts for it. Numbers
 * are written with invariant settings, while texts from the user interface are read with the
 * caller's. CommandPart cuts the ";" comment, BoardText strips the rest on top of that, and
 * ControllerLineLength measures the result.
 */
#include "app/console/CommandTexts.h"

#include "app/console/WireText.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

#include <cctype>
#include <cmath>
#include <limits>

AnsiString GCodeNumber(double Value)
{
    return FloatToStr(Value, TFormatSettings::Invariant());
}

AnsiString GCodeDecimal(const AnsiString& Shown, const TFormatSettings& Settings)
{
    return DecimalPoints(Shown, Settings.DecimalSeparator);
}

AnsiString JogLine(char Axis, bool Negative, double Distance)
{
    // The sign comes from Negative alone, so Distance must not be below zero: a negative one would
    // put two minus signs in the line.
    return AnsiString("G91 G1 ") + Axis + (Negative ? "-" : "") + GCodeNumber(Distance);
}

std::optional<AnsiString> RestoreLine(const AnsiString& LastStatusLine, const TAxisTexts& ZeroMPos,
                                      const TFormatSettings& Settings)
{
    const auto machine = MachinePositionTexts(LastStatusLine);
    if (!machine) return std::nullopt;
    static constexpr const char* Words[] = {"G92 X", " Y", " Z"};
    AnsiString line;
    try {
        for (size_t axis = 0; axis < 3; ++axis) {
            const double now = ShownNumberValue(ShownNumber((*machine)[axis], Settings), Settings);
            const double zero = ShownNumberValue(ShownNumber(ZeroMPos[axis], Settings), Settings);
            // Converting a double beyond float's range is undefined, so such a difference gives no
            // line.
            if (std::fabs(now - zero) > std::numeric_limits<float>::max()) return std::nullopt;
            const auto difference = static_cast<float>(now - zero);
            line += Words[axis];
            // Machine 12.5 with a stored zero of 10 gives "G92 X2.500".
            line += FloatToStrF(difference, ffFixed, 10, 3, TFormatSettings::Invariant());
        }
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    return line;
}

AnsiString BoardText(std::string_view Line)
{
    const AnsiString command = CommandPart(Line);
    AnsiString text;
    for (size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == '(') {
            // The loop's increment then lands on the index CommentEnd gave.
            i = CommentEnd(command, i) - 1;
        } else if (static_cast<unsigned char>(c) > ' ') {
            // The cast matters: toupper is undefined for negative char values.
            text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return text;
}

// "g1 x2 (a) ; b" becomes "G1X2" and counts as 4.
Integer ControllerLineLength(const AnsiString& Line)
{
    return static_cast<Integer>(BoardText(Line).size());
}

// A ";" inside a "(...)" comment ends nothing, as in the controller.
AnsiString CommandPart(std::string_view Row)
{
    for (size_t i = 0; i < Row.size(); ++i) {
        if (Row[i] == '(') {
            i = CommentEnd(Row, i) - 1;
        } else if (Row[i] == ';') {
            // The blanks before the comment go with it.
            const std::string_view command = Row.substr(0, i);
            // A row with only blanks before the ";" finds nothing here and gives an empty command.
            const size_t end = command.find_last_not_of(" \t");
            return AnsiString(command.substr(0, end == std::string_view::npos ? 0 : end + 1));
        }
    }
    return AnsiString(Row);
}

bool IsProgramEnd(const AnsiString& Row)
{
    return Row.starts_with("M30");
}

bool IsToolChange(const AnsiString& Row)
{
    return Row.starts_with('T');
}
