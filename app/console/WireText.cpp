/*
 * Turns a command line into the text the board gets, or refuses it. WireText walks the line once,
 * and keeps or drops each comment whole, up to where CommentEnd says it ends. LineFault measures
 * that result, so a dropped comment does not count towards the limits.
 */
#include "app/console/WireText.h"

#include "app/console/CommandTexts.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <string_view>

namespace {

// A byte the board would act on at once, or cannot read.
bool UnsendableByte(char Byte)
{
    // As a signed char, a byte such as 0xE4 would be negative and never exceed 0x7E.
    const auto b = static_cast<unsigned char>(Byte);
    return (b < 0x20 && !IsBlankControl(Byte)) || b > 0x7E || Byte == '?' || Byte == '!' || Byte == '~';
}

bool HoldsUnsendable(std::string_view Text)
{
    return std::any_of(Text.begin(), Text.end(), UnsendableByte);
}

// A byte as it goes out: the board takes tab, vertical tab and form feed as blanks.
char WireByte(char Byte)
{
    return IsBlankControl(Byte) ? ' ' : Byte;
}

}  // namespace

size_t CommentEnd(std::string_view Line, size_t Begin)
{
    if (Line[Begin] == ';') return Line.size();
    // In "G0 (a) X1" the comment begins at 3 and the result is 6; an unclosed "(" runs to the
    // line's end.
    const size_t close = Line.find(')', Begin + 1);
    return close == std::string_view::npos ? Line.size() : close + 1;
}

std::optional<AnsiString> WireText(std::string_view Line)
{
    AnsiString wire;
    bool dropped = false;
    for (size_t i = 0; i < Line.size();) {
        const char c = Line[i];
        if (c == '(' || c == ';') {
            const size_t end = CommentEnd(Line, i);
            const std::string_view comment = Line.substr(i, end - i);
            if (HoldsUnsendable(comment)) {
                dropped = true;
            } else {
                for (const char b : comment) wire += WireByte(b);
            }
            i = end;
            continue;
        }
        if (UnsendableByte(c)) return std::nullopt;
        wire += WireByte(c);
        ++i;
    }
    // "G0 X1 (why?)" goes out as "G0 X1". A line holding only such a comment gives an empty text,
    // not nothing.
    if (dropped) {
        while (!wire.empty() && wire.back() == ' ') wire.pop_back();
    }
    return wire;
}

TLineFault LineFault(std::string_view Line)
{
    const std::optional<AnsiString> wire = WireText(Line);
    if (!wire) return TLineFault::Unsendable;
    const bool tooLong =
        ControllerLineLength(*wire) > ControllerLineLimit || Integer(wire->size()) > ControllerReceiveLimit;
    return tooLong ? TLineFault::TooLong : TLineFault::None;
}
