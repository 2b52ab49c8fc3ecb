#pragma once
// What of a command line may reach the controller. The board acts on "?", "!", "~" and 0x18 wherever they
// stand, comments included; a control byte (CR and LF end its line) or a byte above 0x7E is not G-code. Tab,
// vertical tab and form feed it drops as blanks: they go out as blanks, and the limits count them so.
// A comment ("(...)", or ";" to the end of the line) that holds such a byte is left out of what is sent (the
// board ignores comments anyway); such a byte outside a comment makes the line unsendable. Every path that
// sends a line the operator wrote (grid rows, the manual input, macros, the clipboard import) asks here.

#include "platform/rtl/Types.h"

#include <optional>
#include <string_view>

// The end of the comment that starts at Begin ("(" or ";"): past its ")", or the end of the line.
size_t CommentEnd(std::string_view Line, size_t Begin);

// The line as it goes to the board: tab, vertical tab and form feed as blanks, comments holding an unsendable
// byte left out, with the blanks that then end the line. Nothing when an unsendable byte stands outside a comment.
std::optional<AnsiString> WireText(std::string_view Line);

// What keeps the controller from taking a line whole: an unsendable byte outside a comment, more characters
// than its line buffer takes once blanks and comments are dropped (it would cut the line and run the rest as
// a line of its own), or more bytes as sent than its receive buffer holds.
enum class TLineFault { None, Unsendable, TooLong };
TLineFault LineFault(std::string_view Line);
