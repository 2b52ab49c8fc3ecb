#include "generators/PlotterConverter.h"

#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// FixedPoint(Value, 3), made faster for the many coordinates of a plotter file: a single times 1000 is exact
// in double precision, and is never so near a half that rounding through decimal digits would differ.
AnsiString SingleFixed3(Single Value)
{
    const Double thousandths = std::round(static_cast<Double>(Value) * 1000.0);
    if (!(std::fabs(thousandths) < 1e15)) return FixedPoint(Value, 3);
    const auto n = static_cast<Int64>(std::fabs(thousandths));
    const auto m = static_cast<int>(n % 1000);
    const char fraction[] = {'.', static_cast<char>('0' + m / 100), static_cast<char>('0' + m / 10 % 10),
                             static_cast<char>('0' + m % 10), '\0'};
    return (thousandths < 0 ? "-" : "") + std::to_string(n / 1000) + fraction;
}

enum TPlotCommand { pcNone, pcAbsolute, pcRelative, pcPenUp, pcPenDown };
enum TDistanceMode { dmUnknown, dmAbsolute, dmRelative };

TPlotCommand CommandOf(std::string_view Line)
{
    const std::string_view c = Line.substr(0, 2);
    if (c == "PA" || c == "pa") return pcAbsolute;
    if (c == "PR" || c == "pr") return pcRelative;
    if (c == "PU" || c == "pu") return pcPenUp;
    if (c == "PD" || c == "pd") return pcPenDown;
    return pcNone;
}

// The texts of a composed program and the distance mode the controller may be in.
class TPlotterProgram {
public:
    TPlotterProgram(const TPlotterSettings& Settings, std::vector<AnsiString>& Lines);

    void Start();
    void Line(std::string_view Text, Integer Number);
    void Finish();

private:
    void Command(std::string_view Text, Integer Number);
    // A Z line; "G90 " in front unless the controller is known to be in G90.
    void AddZ(const AnsiString& Text);
    AnsiString Coordinate(std::string_view Text, Integer Number) const;

    const TPlotterSettings& settings_;
    std::vector<AnsiString>& out_;
    AnsiString depth_, secure_, feed_, feedDown_;
    Single scale_ = 0;
    TDistanceMode mode_ = dmUnknown;
    bool relative_ = false;  // plot coordinates relative (PR) rather than absolute (PA)
};

TPlotterProgram::TPlotterProgram(const TPlotterSettings& Settings, std::vector<AnsiString>& Lines)
    : settings_(Settings), out_(Lines)
{
    const TFormatSettings& format = Settings.Format;
    depth_ = FixedPoint(std::fabs(ReadField(Settings.Depth, format)), 2);
    secure_ = FixedPoint(ReadField(Settings.SecureHeight, format), 2);
    feed_ = FixedPoint(ReadField(Settings.Feed, format), 0);
    feedDown_ = FixedPoint(ReadField(Settings.FeedDown, format), 0);
    scale_ = static_cast<Single>(ReadField(Settings.Scale, format));
}

void TPlotterProgram::AddZ(const AnsiString& Text)
{
    out_.push_back(mode_ == dmAbsolute ? Text : "G90 " + Text);
    mode_ = dmAbsolute;
}

// The plotter value times the scale, in single precision.
AnsiString TPlotterProgram::Coordinate(std::string_view Text, Integer Number) const
{
    Extended value = 0;
    if (TryStrToFloat(AnsiString(Text), value, PointSettings())) {
        const Single scaled = static_cast<Single>(value) * scale_;
        if (std::isfinite(scaled)) return SingleFixed3(scaled);
    }
    throw TRefusal{"Line " + IntToStr(Number) + ": the coordinates cannot be read."};
}

void TPlotterProgram::Start()
{
    if (settings_.LaserCut) {
        out_.insert(out_.end(), {"F" + feed_, "M3 G1"});
    } else {
        out_.emplace_back("M3");
    }
}

// The commands of a line end at ";" or at the line's end; blanks around them do not count.
void TPlotterProgram::Line(std::string_view Text, Integer Number)
{
    size_t start = 0;
    while (start <= Text.size()) {
        const size_t end = std::min(Text.find(';', start), Text.size());
        std::string_view command = Text.substr(start, end - start);
        const size_t first = command.find_first_not_of(" \t");
        command = first == std::string_view::npos ? std::string_view() : command.substr(first);
        command = command.substr(0, command.find_last_not_of(" \t") + 1);
        if (!command.empty()) Command(command, Number);
        start = end + 1;
    }
}

// A pen command with coordinates moves to them after the pen's line, as the last plot command reads them.
void TPlotterProgram::Command(std::string_view Text, Integer Number)
{
    const TPlotCommand command = CommandOf(Text);
    if (command == pcNone) return;
    AnsiString x, y;
    if (Text.size() > 2) {
        const size_t comma = Text.find(',');
        x = Coordinate(comma == std::string_view::npos ? std::string_view() : Text.substr(2, comma - 2), Number);
        y = Coordinate(comma == std::string_view::npos ? std::string_view() : Text.substr(comma + 1), Number);
    }
    const bool laser = settings_.LaserCut;
    switch (command) {
        case pcPenUp:
            if (laser) {
                out_.emplace_back("M5 G0");
            } else {
                AddZ("G0 Z" + secure_);
            }
            break;
        case pcPenDown:
            if (laser) {
                out_.emplace_back("M3 G1");
            } else {
                AddZ("F" + feedDown_ + " G01 Z-" + depth_);
                out_.push_back("F" + feed_);
            }
            break;
        case pcAbsolute:
        case pcRelative:
            relative_ = command == pcRelative;
            break;
        case pcNone:
            break;
    }
    if (x.empty()) return;  // no coordinates: no move
    out_.push_back((relative_ ? "G91 X" : "G90 X") + x + " Y" + y);
    mode_ = relative_ ? dmRelative : dmAbsolute;
}

void TPlotterProgram::Finish()
{
    AddZ("G00 Z" + secure_);
    out_.insert(out_.end(), {"M5", "M30"});
}

}  // namespace

TConversion ConvertPlotterFile(std::string_view Text, const TPlotterSettings& Settings)
{
    return Converted([&](std::vector<AnsiString>& out) {
        TPlotterProgram program(Settings, out);
        out.reserve(2 * InputLineCount(Text) + 5);  // at most two lines per command
        program.Start();
        Integer number = 0;
        ForEachInputLine(Text, [&](std::string_view line) { program.Line(line, ++number); });
        program.Finish();
    });
}
