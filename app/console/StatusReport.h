#pragma once
// The controller's lines as the console reads them: status reports cut into state and positions, and the
// kind of every other line.

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

#include <array>
#include <optional>
#include <string_view>

// The three texts of a position field as received (decimal point), X, Y, Z.
using TAxisTexts = std::array<AnsiString, 3>;

enum class TLineKind {
    Report,  // "<...>"
    Reply,   // "ok" or "error...": the answer to one line
    Banner,  // "Grbl ...", after every reset
    Alarm,   // "ALARM..."
    Other    // messages in brackets, setting lines, anything else
};

TLineKind KindOfLine(const AnsiString& Line);
// A line the board could have sent (its CR dropped): printable text of a kind its protocol knows, a report, "ok",
// an "error" or "ALARM" line, the banner, a message in brackets, a setting or startup-block line ("$130=200.000",
// "$N0=G20") or a startup block's echo (">G20:ok"). Noise, or bytes read at a wrong speed, rarely make one.
bool IsBoardLine(std::string_view Line);
// A reply that took its line: "ok", not "error...".
inline bool IsAccepted(const AnsiString& Reply)
{
    return Reply.starts_with("ok");
}

// The work position of a report: the texts after the first "W" and its label, X and Y up to the next ",",
// Z up to the next "," or ">" (fields such as Buf: may follow). Nothing when the line has no such field.
std::optional<TAxisTexts> WorkPositionTexts(const AnsiString& Line);
// The machine position of a report: the texts after the first "M" and its label, Z up to the "," before the
// first "W". Nothing when the line has no such field.
std::optional<TAxisTexts> MachinePositionTexts(const AnsiString& Line);

// A received number text as the user interface shows it: "." becomes the decimal separator, and a zero loses
// its minus sign.
AnsiString ShownNumber(const AnsiString& Received, const TFormatSettings& Settings);
// The shown text as a number; raises EConvertError for a text that is not a finite number.
double ShownNumberValue(const AnsiString& Shown, const TFormatSettings& Settings);
