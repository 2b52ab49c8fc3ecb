#pragma once
// The command lines the console composes. Numbers in them always have a decimal point, whatever the user
// interface's separator.

#include "app/console/StatusReport.h"

#include <optional>
#include <string_view>

// The controller's line buffer: a longer line, once blanks and comments are dropped, is cut by it.
inline constexpr Integer ControllerLineLimit = 79;
// The bytes of a line, comments included, that the controller's receive buffer (128 bytes, one kept free)
// holds with its CR while the controller is busy and reads nothing; a longer line can lose its rest there.
inline constexpr Integer ControllerReceiveLimit = 126;

// A number in its shortest general form with a decimal point: 2.5, 10, 0.01.
AnsiString GCodeNumber(double Value);
// A number typed in the user interface, with its decimal separator (and any ",") made a point.
AnsiString GCodeDecimal(const AnsiString& Shown, const TFormatSettings& Settings);

// "G91 G1 X2.5", "G91 G1 Z-10": a relative move of Distance along Axis ('X', 'Y' or 'Z').
AnsiString JogLine(char Axis, bool Negative, double Distance);

// The line that puts the work zero back after a reset: machine position minus the machine position at the
// stored zero, per axis, with three decimals. Nothing when a text is missing or not a number.
std::optional<AnsiString> RestoreLine(const AnsiString& LastStatusLine, const TAxisTexts& ZeroMPos,
                                      const TFormatSettings& Settings);

// The characters the controller keeps of a line: without blanks, control characters, "(...)" comments and
// the ";" comment to the end; letters upper-cased.
AnsiString BoardText(std::string_view Line);
Integer ControllerLineLength(const AnsiString& Line);

// The part of a grid row that goes to the controller: the text before a ";" comment (outside "(...)"),
// without the blanks before it.
AnsiString CommandPart(std::string_view Row);

bool IsProgramEnd(const AnsiString& Row);   // "M30..."
bool IsToolChange(const AnsiString& Row);   // "T..."
