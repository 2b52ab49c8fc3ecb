#pragma once
// The controller's modes that the console's manual operations change and must put back: the distance mode
// (G90 absolute, G91 relative) and the spindle (M3, M4, M5). A line changes them when the controller accepts
// it; a reset and a program end (M2, M30) give the power-up modes.

#include "platform/rtl/Types.h"

#include <optional>
#include <string_view>

enum class TSpindle { Off, Clockwise, CounterClockwise };

struct TMachineModes {
    bool Relative = false;
    TSpindle Spindle = TSpindle::Off;

    bool operator==(const TMachineModes&) const = default;
};

// What one line does to the modes: the last distance and spindle words it holds.
struct TModeChange {
    std::optional<bool> Relative;
    std::optional<TSpindle> Spindle;

    void ApplyTo(TMachineModes& Modes) const;
};

// The change of a command line as the controller reads it (case, blanks and comments as it ignores them);
// none for a "$" line.
TModeChange ModeChangeOf(std::string_view Line);
// The modes the parser state line names, the answer to "$G" ("[G0 G54 G17 G21 G90 G94 M0 M5 M9 T0 F0. S0.]");
// nothing for another line.
std::optional<TModeChange> ParserStateModes(std::string_view Line);

// The line that switches the controller to this distance mode, and to this spindle (nothing for Off).
AnsiString DistanceModeLine(bool Relative);
std::optional<AnsiString> SpindleLine(TSpindle Spindle);
