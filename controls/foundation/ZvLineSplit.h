#pragma once
// Cutting text into lines as the wide string lists do: the run-time library's line rule on the text up to
// its first null character.

#include "platform/rtl/LineSplit.h"

#include <cstddef>
#include <string_view>

template <class Char, class AddLine>
void ZvSplitLines(std::basic_string_view<Char> text, AddLine&& addLine)
{
    ForEachTextLine(text.substr(0, text.find(Char(0))), addLine);
}

// The number of lines ZvSplitLines gives.
template <class Char>
size_t ZvCountLines(std::basic_string_view<Char> text)
{
    return CountTextLines(text.substr(0, text.find(Char(0))));
}
