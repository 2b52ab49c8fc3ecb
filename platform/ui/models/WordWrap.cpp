#include "platform/ui/models/WordWrap.h"

#include "platform/rtl/Unicode.h"

#include <algorithm>

namespace {

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

Integer NextChar(std::u16string_view Text, Integer Pos)
{
    return Pos + static_cast<Integer>(ReadUnicodeChar(Text, static_cast<size_t>(Pos)).Length);
}

bool InsidePair(std::u16string_view Text, Integer Pos)
{
    return Pos > 0 && Pos < static_cast<Integer>(Text.size()) && Text[Pos] >= 0xDC00 && Text[Pos] <= 0xDFFF &&
           Text[Pos - 1] >= 0xD800 && Text[Pos - 1] <= 0xDBFF;
}

// The furthest character boundary after Start, up to End, whose span from Start fits the width; Start when not
// even one character fits. A span grows with its end, so the search gallops from the first guess (the length
// of the row before, which the next row is mostly close to) up or down, and then halves: a row costs a few
// measures of about its own length, however long the word or line behind it.
Integer FitEnd(std::u16string_view Line, Integer Start, Integer End, Integer Guess, Integer Width,
               const TSpanWidthFunc& SpanWidth)
{
    const auto fitsTo = [&](Integer To) { return SpanWidth(Start, To) <= Width; };
    Integer fits = Start;
    Integer over = std::min(End, Start + std::max(Guess, 1));
    if (InsidePair(Line, over)) ++over;
    if (fitsTo(over)) {
        fits = over;
        for (Integer step = 1;; step = std::min(step, End) * 2) {
            if (fits == End) return End;
            Integer probe = End - fits <= step ? End : fits + step;
            if (InsidePair(Line, probe)) ++probe;
            if (!fitsTo(probe)) {
                over = probe;
                break;
            }
            fits = probe;
        }
    } else {
        for (Integer step = 1;; step *= 2) {
            Integer probe = over - step;
            if (InsidePair(Line, probe)) --probe;
            if (probe <= Start) break;
            if (fitsTo(probe)) {
                fits = probe;
                break;
            }
            over = probe;
        }
    }
    for (;;) {
        Integer middle = fits + (over - fits) / 2;
        if (InsidePair(Line, middle)) --middle;
        if (middle <= fits) middle = NextChar(Line, fits);
        if (middle >= over) return fits;
        (fitsTo(middle) ? fits : over) = middle;
    }
}

// The end of the row from Start that fits up to Fit: behind the last blank that ends a word before Fit; Start
// if the first word does not end there.
Integer WordCut(std::u16string_view Line, Integer Start, Integer Fit)
{
    const auto end = static_cast<Integer>(Line.size());
    Integer cut = Start;
    while (cut < end) {
        Integer wordEnd = cut;
        while (wordEnd < end && wordEnd <= Fit && !IsBlank(Line[wordEnd])) ++wordEnd;
        if (wordEnd > Fit) break;
        while (wordEnd < end && IsBlank(Line[wordEnd])) ++wordEnd;
        cut = wordEnd;
    }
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
    Integer guess = 0;
    while (start < end) {
        const Integer fit = FitEnd(Line, start, end, guess, Width, SpanWidth);
        guess = fit - start;
        if (fit >= end) break;
        Integer cut = WordCut(Line, start, fit);
        // A word wider than the row is cut behind as many characters as fit, at least one.
        if (cut == start) cut = std::max(fit, NextChar(Line, start));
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
