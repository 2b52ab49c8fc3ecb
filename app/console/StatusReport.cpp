/*
 * Sorts the controller's lines by kind and cuts the position texts out of its reports. Both
 * position methods find their field with FieldAfter and let SplitXY take X and Y, then each looks
 * for the end of Z in its own way. The texts stay as received until ShownNumber turns them into
 * the displayed form; ShownNumberValue reads that form back, so both need the same Settings.
 */
#include "app/console/StatusReport.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// A label and its colon ("WPos:") before the numbers.
constexpr size_t LabelLength = 5;
// How much of the line after the label is looked at.
constexpr size_t FieldLength = 200;

// The field's text after the first Letter and its label; nothing when the line has no Letter.
std::optional<std::string_view> FieldAfter(std::string_view Line, char Letter)
{
    const size_t at = Line.find(Letter);
    if (at == std::string_view::npos || at + LabelLength > Line.size()) return std::nullopt;
    // A position that does not end within these 200 characters counts as absent.
    return Line.substr(at + LabelLength, FieldLength);
}

// Splits off X and Y, each up to the next ","; Rest is what follows Y's comma.
bool SplitXY(std::string_view Field, TAxisTexts& Texts, std::string_view& Rest)
{
    const size_t first = Field.find(',');
    if (first == std::string_view::npos) return false;
    const size_t second = Field.find(',', first + 1);
    if (second == std::string_view::npos) return false;
    Texts[0] = AnsiString(Field.substr(0, first));
    Texts[1] = AnsiString(Field.substr(first + 1, second - first - 1));
    Rest = Field.substr(second + 1);
    return true;
}

}  // namespace

TLineKind KindOfLine(const AnsiString& Line)
{
    if (Line.starts_with('<')) return TLineKind::Report;
    // The CR may still stand at the end here, so "ok\r" is a reply while "okay" is not.
    if (Line == "ok" || Line.starts_with("ok\r") || Line.starts_with("error")) return TLineKind::Reply;
    if (Line.starts_with("Grbl")) return TLineKind::Banner;
    if (Line.starts_with("ALARM")) return TLineKind::Alarm;
    return TLineKind::Other;
}

bool IsBoardLine(std::string_view Line)
{
    // Goes first, since a CR left in place would fail both the printable test and the comparison
    // with "ok".
    if (Line.ends_with('\r')) Line.remove_suffix(1);
    const auto printable = [](char c) { return c >= ' ' && c <= '~'; };
    if (Line.empty() || !std::all_of(Line.begin(), Line.end(), printable)) return false;
    const auto enclosed = [Line](char Open, char Close) { return Line.starts_with(Open) && Line.ends_with(Close); };
    // "$130=...", "$N0=..."
    const auto setting = [Line] {
        // Where the digits start: in "$130=200.000" positions 1 to 3 are checked, in "$N0=G20"
        // only position 2. With "=" right at that start, as in "$=5", there is no number and the
        // line is refused.
        const size_t digits = Line.starts_with("$N") ? 2 : 1;
        const size_t equals = Line.find('=');
        return Line.starts_with('$') && equals != std::string_view::npos && equals > digits &&
               std::all_of(Line.begin() + static_cast<ptrdiff_t>(digits), Line.begin() + static_cast<ptrdiff_t>(equals),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    return enclosed('<', '>') || enclosed('[', ']') || Line == "ok" || Line.starts_with("error") ||
           Line.starts_with("ALARM") || Line.starts_with("Grbl ") || setting() ||
           (Line.starts_with('>') && Line.find(':') != std::string_view::npos);
}

std::optional<TAxisTexts> WorkPositionTexts(const AnsiString& Line)
{
    const auto field = FieldAfter(Line, 'W');
    TAxisTexts texts;
    std::string_view rest;
    if (!field || !SplitXY(*field, texts, rest)) return std::nullopt;
    // A report cut off before the "," or ">" gives nothing rather than a shortened Z.
    const size_t end = rest.find_first_of(",>");
    if (end == std::string_view::npos) return std::nullopt;
    texts[2] = AnsiString(rest.substr(0, end));
    return texts;
}

std::optional<TAxisTexts> MachinePositionTexts(const AnsiString& Line)
{
    const auto field = FieldAfter(Line, 'M');
    TAxisTexts texts;
    std::string_view rest;
    if (!field || !SplitXY(*field, texts, rest)) return std::nullopt;
    // Z ends with the comma that stands before the work position's label.
    const size_t w = rest.find('W');
    // For "0.000,WPos:..." the "W" is at 6 and the comma at 5, so Z is the first five characters.
    // The test for w == 0 must precede rest[w - 1].
    if (w == std::string_view::npos || w == 0 || rest[w - 1] != ',') return std::nullopt;
    texts[2] = AnsiString(rest.substr(0, w - 1));
    return texts;
}

AnsiString ShownNumber(const AnsiString& Received, const TFormatSettings& Settings)
{
    // The controller prints a value just below zero as "-0.000".
    const bool negativeZero = Received.starts_with('-') && Received.find_first_of("123456789") == AnsiString::npos &&
                              Received.find('0') != AnsiString::npos;
    // "-0.000" becomes "0.000", while "-0.010" keeps its sign because of the 1.
    AnsiString shown = negativeZero ? Received.substr(1) : Received;
    for (char& c : shown) {
        if (c == '.') c = Settings.DecimalSeparator;
    }
    return shown;
}

double ShownNumberValue(const AnsiString& Shown, const TFormatSettings& Settings)
{
    const double value = static_cast<double>(StrToFloat(Shown, Settings));
    // Tested after the conversion to double, so a value that becomes infinite there is refused
    // too.
    if (!std::isfinite(value)) throw EConvertError("'" + Shown + "' is not a valid floating point value");
    return value;
}
