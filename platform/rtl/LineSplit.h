#pragma once
// Cutting text into lines: a line ends at CR LF, a lone CR or a lone LF (LF CR is two breaks); a final break
// adds no empty line.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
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

// The length of the part of Data that holds whole lines only: up to its last line break, except that a CR
// ending Data may be the first half of a CR LF and waits for more.
inline std::size_t WholeLinesLength(std::string_view Data)
{
    std::size_t end = Data.size();
    if (end > 0 && Data[end - 1] == '\r') --end;
    while (end > 0 && Data[end - 1] != '\r' && Data[end - 1] != '\n') --end;
    return end;
}

// Calls Emit with the text from Stream's position to its end (Stream.Read(buffer, count) gives the bytes read,
// 0 at the end) in pieces that end with whole lines (the last piece with what follows the last line break),
// holding only one chunk (or the longest line) at a time. Once a line has grown past MaxLine bytes without its
// end, Overlong is called instead of reading on; it raises.
template <class Source, class Emit, class Overlong>
void ForEachStreamPiece(Source& Stream, std::size_t MaxLine, Emit emit, Overlong overlong)
{
    constexpr std::size_t chunk = 256 * 1024;
    std::string buffer(chunk, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (buffer.size() - filled < chunk / 2) buffer.resize(buffer.size() * 2);
        const std::int64_t n = Stream.Read(buffer.data() + filled, static_cast<std::int64_t>(buffer.size() - filled));
        if (n <= 0) break;
        filled += static_cast<std::size_t>(n);
        const std::size_t whole = WholeLinesLength(std::string_view(buffer.data(), filled));
        emit(std::string_view(buffer.data(), whole));
        filled -= whole;
        std::memmove(buffer.data(), buffer.data() + whole, filled);
        // The line waiting for its end, without a CR that may be the first half of a CR LF.
        if (filled > MaxLine && filled - (buffer[filled - 1] == '\r' ? 1 : 0) > MaxLine) overlong();
    }
    emit(std::string_view(buffer.data(), filled));
}

template <class Source, class Emit>
void ForEachStreamPiece(Source& Stream, Emit emit)
{
    ForEachStreamPiece(Stream, SIZE_MAX, emit, [] {});
}
