#pragma once
// Word wrapping of one line of text to a width in pixels, for the memo and the rich edit. A row ends behind the
// last blank that lets the words before it fit; a word wider than the whole width is cut behind as many characters
// as fit (at least one); blanks that pass the width stay on their row.

#include "platform/rtl/Types.h"

#include <functional>
#include <string_view>
#include <vector>

// The width in pixels of the characters From .. To - 1 of the line being wrapped.
using TSpanWidthFunc = std::function<Integer(Integer From, Integer To)>;

// The offsets in Line at which its second and later rows start; none when the line fits.
std::vector<Integer> WrapBreaks(std::u16string_view Line, Integer Width, const TSpanWidthFunc& SpanWidth);

// Where End puts the caret on the row Start .. Start + Length of Text: behind the row's text; on a row that a
// break follows, before the blank it was cut after.
Integer RowCaretEnd(std::u16string_view Text, Integer Start, Integer Length, bool Wrapped);
