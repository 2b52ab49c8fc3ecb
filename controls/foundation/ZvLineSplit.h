#pragma once
// Cutting text into lines as the wide string lists do: at CR, LF and the pair CR LF (LF CR is two breaks);
// a final break adds no line; the text ends at its first null character.

#include <cstddef>
#include <string_view>

template <class Char, class AddLine>
void ZvSplitLines(std::basic_string_view<Char> text, AddLine&& addLine)
{
    text = text.substr(0, text.find(Char(0)));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != Char('\r') && text[end] != Char('\n')) ++end;
        addLine(text.substr(start, end - start));
        start = end + 1;
        if (end < text.size() && text[end] == Char('\r') && start < text.size() && text[start] == Char('\n')) ++start;
    }
}

// The number of lines ZvSplitLines gives.
template <class Char>
size_t ZvCountLines(std::basic_string_view<Char> text)
{
    size_t lines = 0;
    ZvSplitLines(text, [&](std::basic_string_view<Char>) { ++lines; });
    return lines;
}
