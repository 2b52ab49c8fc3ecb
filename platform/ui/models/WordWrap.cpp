#include "platform/ui/models/WordWrap.h"

#include "platform/rtl/Unicode.h"

namespace {

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

Integer NextChar(std::u16string_view Text, Integer Pos)
{
    return Pos + static_cast<Integer>(ReadUnicodeChar(Text, static_cast<size_t>(Pos)).Length);
}

// The end of the row from Start: behind the last blank that lets the words before it fit; Start if not even
// the first word fits.
Integer WordCut(std::u16string_view Line, Integer Start, Integer Width, const TSpanWidthFunc& SpanWidth)
{
    const auto end = static_cast<Integer>(Line.size());
    Integer cut = Start;
    while (cut < end) {
        Integer wordEnd = cut;
        while (wordEnd < end && !IsBlank(Line[wordEnd])) ++wordEnd;
        if (SpanWidth(Start, wordEnd) > Width) break;
        while (wordEnd < end && IsBlank(Line[wordEnd])) ++wordEnd;
        cut = wordEnd;
    }
    return cut;
}

// The end of the row from Start when its first word alone is too wide: as many characters as fit, at least one.
Integer CharCut(std::u16string_view Line, Integer Start, Integer Width, const TSpanWidthFunc& SpanWidth)
{
    const auto end = static_cast<Integer>(Line.size());
    Integer cut = NextChar(Line, Start);
    while (cut < end && SpanWidth(Start, NextChar(Line, cut)) <= Width) cut = NextChar(Line, cut);
    return cut;
}

}  // namespace

std::vector<Integer> WrapBreaks(std::u16string_view Line, Integer Width, const TSpanWidthFunc& SpanWidth)
{
    const auto end = static_cast<Integer>(Line.size());
    std::vector<Integer> breaks;
    // Most lines fit: one measure settles them.
    if (end == 0 || SpanWidth(0, end) <= Width) return breaks;
    Integer start = 0;
    // Each row is measured from its own start only, so a long line costs no more per row than a short one.
    while (start < end) {
        Integer cut = WordCut(Line, start, Width, SpanWidth);
        if (cut == start) cut = CharCut(Line, start, Width, SpanWidth);
        if (cut >= end) break;
        breaks.push_back(cut);
        start = cut;
    }
    return breaks;
}

Integer RowCaretEnd(std::u16string_view Text, Integer Start, Integer Length, bool Wrapped)
{
    const Integer end = Start + Length;
    return Wrapped && Length > 0 && IsBlank(Text[end - 1]) ? end - 1 : end;
}
