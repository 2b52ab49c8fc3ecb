#pragma once
// Cutting text into lines: a line ends at CR LF, a lone CR or a lone LF (LF CR is two breaks); a final break
// adds no empty line.

#include <cstddef>
#include <string_view>

// Calls VisitLine(line, lineBreak) for each line; lineBreak is the break that ended it, empty for a last line
// without one.
template <class Char, class Visit>
void ForEachTextLineWithBreak(std::basic_string_view<Char> Text, Visit&& VisitLine)
{
    std::size_t start = 0;
    while (start < Text.size()) {
        std::size_t end = start;
        while (end < Text.size() && Text[end] != Char('\r') && Text[end] != Char('\n')) ++end;
        std::size_t next = end < Text.size() ? end + 1 : end;
        if (next < Text.size() && Text[end] == Char('\r') && Text[next] == Char('\n')) ++next;
        VisitLine(Text.substr(start, end - start), Text.substr(end, next - end));
        start = next;
    }
}

// Calls VisitLine(line) for each line.
template <class Char, class Visit>
void ForEachTextLine(std::basic_string_view<Char> Text, Visit&& VisitLine)
{
    ForEachTextLineWithBreak(Text,
                             [&](std::basic_string_view<Char> line, std::basic_string_view<Char>) { VisitLine(line); });
}

// The number of lines ForEachTextLine gives.
template <class Char>
std::size_t CountTextLines(std::basic_string_view<Char> Text)
{
    std::size_t lines = 0;
    ForEachTextLine(Text, [&](std::basic_string_view<Char>) { ++lines; });
    return lines;
}
