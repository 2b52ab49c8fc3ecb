/*
 * Turns drill file lines into a G-code program in one pass. The number fields are read first, so a
 * bad one is refused before any line is. Each line then passes the inch check, the header switch
 * and the choice between tool line, hole and dropped line; a TRefusal from any step discards the
 * whole program.
 */
#include "generators/DrillConverter.h"

#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <cctype>

namespace {

bool StartsWith(std::string_view Line, std::string_view Prefix)
{
    // A line shorter than the prefix simply compares unequal.
    return Line.substr(0, Prefix.size()) == Prefix;
}

// "INCH" (of a header) or "M72" switch the file to inches.
void CheckMillimetres(std::string_view Line, Integer Number)
{
    // The length test comes first, as the comparison reads four characters.
    const bool inch = Line.size() >= 4 && std::equal(Line.begin(), Line.begin() + 4, "INCH", [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == b;
    });
    if (inch || StartsWith(Line, "M72"))
        throw TRefusal{"Line " + IntToStr(Number) + ": the drill file is in inches; only millimetres can be converted."};
}

// Without a decimal point the digits of a coordinate are scaled by the file's number format, which the
// controller does not know.
void CheckDecimalPoints(std::string_view Line, Integer Number)
{
    for (size_t i = 0; i < Line.size(); ++i) {
        if (std::string_view("XYxy").find(Line[i]) == std::string_view::npos) continue;
        // The number ends at the first character that is no sign, digit or point: "X12.5Y3" gives
        // "12.5" for X, which passes, and "3" for Y, which is refused.
        std::string_view number = Line.substr(i + 1);
        number = number.substr(0, number.find_first_not_of("+-0123456789."));
        if (number.find('.') == std::string_view::npos)
            throw TRefusal{"Line " + IntToStr(Number) +
                           ": a coordinate without a decimal point; only millimetres written with one can be "
                           "converted."};
    }
}

}  // namespace

TConversion ConvertDrillFile(std::string_view Text, const TDrillSettings& Settings)
{
    return Converted([&](std::vector<AnsiString>& out) {
        const AnsiString depth = FixedPoint(ReadField(Settings.Depth, Settings.Format), 2);
        const AnsiString secure = "G00 Z" + FixedPoint(ReadField(Settings.SecureHeight, Settings.Format), 2);
        const AnsiString feed = FixedPoint(ReadField(Settings.Feed, Settings.Format), 0);
        out.reserve(3 * InputLineCount(Text) + 6);  // at most three lines per hole
        out.insert(out.end(), {"G90", "F" + feed, "M3"});
        bool header = false;
        Integer number = 0;
        ForEachInputLine(Text, [&](std::string_view line) {
            ++number;
            // Runs before the header is skipped, since "INCH" stands there.
            CheckMillimetres(line, number);
            // The line that ends a header is not part of it, but a "%" or "M95" line matches no
            // case below and is dropped.
            header = !StartsWith(line, "%") && !StartsWith(line, "M95") && (header || StartsWith(line, "M48"));
            if (header) return;
            if (StartsWith(line, "T") && Settings.UseToolChange) {
                CheckCopiedLine(line, number);
                out.emplace_back(line);
            } else if (StartsWith(line, "X") || StartsWith(line, "x")) {
                CheckCopiedLine(line, number);
                CheckDecimalPoints(line, number);
                // With depth -3 and height 4, "X1.5Y2.0" becomes "G00 Z4.00", "X1.5Y2.0", "G01
                // Z-3.00": the tool rises before it travels.
                out.insert(out.end(), {secure, AnsiString(line), "G01 Z" + depth});
            }
        });
        // The tool leaves the last hole before the spindle stops.
        out.insert(out.end(), {secure, "M5", "M30"});
    });
}
