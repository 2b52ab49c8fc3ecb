#include "generators/DrillConverter.h"

namespace {

bool StartsWith(std::string_view Line, std::string_view Prefix)
{
    return Line.substr(0, Prefix.size()) == Prefix;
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
            header = !StartsWith(line, "%") && !StartsWith(line, "M95") && (header || StartsWith(line, "M48"));
            if (header) return;
            if (StartsWith(line, "T") && Settings.UseToolChange) {
                CheckCopiedLine(line, number);
                out.emplace_back(line);
            } else if (StartsWith(line, "X") || StartsWith(line, "x")) {
                CheckCopiedLine(line, number);
                out.insert(out.end(), {secure, AnsiString(line), "G01 Z" + depth});
            }
        });
        out.insert(out.end(), {secure, "M5", "M30"});
    });
}
