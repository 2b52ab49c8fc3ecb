/*
 * Reads the distance mode and spindle state out of command lines and the board's parser state
 * report, and turns them back into lines to send. ModeChangeOf scans letter and number pairs and
 * fills in only what the line names; ApplyTo then leaves the other modes as they were.
 */
#include "app/console/MachineModes.h"

#include "app/console/CommandTexts.h"

#include <cctype>
#include <cstdlib>

void TModeChange::ApplyTo(TMachineModes& Modes) const
{
    if (Relative) Modes.Relative = *Relative;
    if (Spindle) Modes.Spindle = *Spindle;
}

TModeChange ModeChangeOf(std::string_view Line)
{
    const AnsiString text = BoardText(Line);
    TModeChange change;
    // A '$' line yields no change, even if a G91 stands inside it.
    if (text.starts_with('$')) return change;
    for (size_t i = 0; i < text.size();) {
        const char letter = text[i++];
        const size_t from = i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
        if (i == from) continue;
        const double value = std::strtod(AnsiString(text.substr(from, i - from)).c_str(), nullptr);
        // Words are taken from left to right, so the last one wins. The exact comparison keeps
        // G91.1 from counting as G91.
        if (letter == 'G' && (value == 90 || value == 91)) change.Relative = value == 91;
        if (letter != 'M') continue;
        if (value == 3) change.Spindle = TSpindle::Clockwise;
        if (value == 4) change.Spindle = TSpindle::CounterClockwise;
        if (value == 5) change.Spindle = TSpindle::Off;
        // A program end changes both modes at once: absolute distances, spindle off.
        if (value == 2 || value == 30) {
            change.Relative = false;
            change.Spindle = TSpindle::Off;
        }
    }
    return change;
}

std::optional<TModeChange> ParserStateModes(std::string_view Line)
{
    if (Line.ends_with('\r')) Line.remove_suffix(1);
    // The colon test turns away bracketed lines with a label, such as "[GC:...]". "[G0 G54 G91
    // M5]" passes and gives relative distances and a stopped spindle.
    if (!Line.starts_with("[G") || !Line.ends_with(']') || Line.find(':') != std::string_view::npos) return std::nullopt;
    return ModeChangeOf(Line.substr(1, Line.size() - 2));
}

AnsiString DistanceModeLine(bool Relative)
{
    return Relative ? "G91" : "G90";
}

std::optional<AnsiString> SpindleLine(TSpindle Spindle)
{
    switch (Spindle) {
        case TSpindle::Clockwise: return AnsiString("M3");
        case TSpindle::CounterClockwise: return AnsiString("M4");
        case TSpindle::Off: break;
    }
    // Off yields no line, so the caller has to handle the empty result.
    return std::nullopt;
}
