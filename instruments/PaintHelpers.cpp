/*
 * Works out blended colours, text positions and rectangle geometry for the controls' painting;
 * multi-line text is drawn line by line through the single-line function.
 */
#include "instruments/PaintHelpers.h"

#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

TColor BlendColor(TColor ColorFrom, TColor ColorTo, Integer Steps, Integer Step)
{
    const TColor from = ColorToRGB(ColorFrom);
    const TColor to = ColorToRGB(ColorTo);
    // Compared after ColorToRGB, so a system colour and a plain colour of the same value count as
    // equal.
    if (from == to) return ColorFrom;
    return InterpolateColor(from, to, Step, Steps == 0 ? 1 : Steps, TColorRounding::HalfEven);
}

TTextExtent TextExtent(TCanvas* Canvas, const AnsiString& Text)
{
    const TSize size = Canvas->TextExtent(Text);
    return {size.cx, size.cy, size.cx / 2, size.cy / 2};
}

void DrawAlignedText(TCanvas* Canvas, Integer X, Integer Y, Integer Alignment, const AnsiString& Text)
{
    const TTextExtent extent = TextExtent(Canvas, Text);
    // Alignment 4 picks index 1 in both tables, so the text is centred on (X, Y).
    const Integer dx[] = {0, extent.HalfWidth, extent.Width};
    const Integer dy[] = {0, extent.HalfHeight, extent.Height};
    Canvas->TextOut(X - dx[Alignment % 3], Y - dy[(Alignment / 3) % 3], Text);
}

void DrawMultiLineText(TCanvas* Canvas, Integer X, Integer Y, Integer Alignment, const AnsiString& Text,
                       Integer LineSpacing)
{
    const Integer step = Canvas->TextHeight("X") + LineSpacing;
    // Counts the bars, not the lines, because the first line already stands at Y. Three lines with
    // step 16 give 32; alignment 4 then starts 16 higher and draws at Y - 16, Y and Y + 16.
    const Integer block = static_cast<Integer>(std::count(Text.begin(), Text.end(), '|')) * step;
    if (Alignment >= 3 && Alignment <= 5) {
        Y -= block / 2;
    } else if (Alignment >= 6 && Alignment <= 8) {
        Y -= block;
    }
    size_t start = 0;
    while (true) {
        const size_t bar = Text.find('|', start);
        // After the last bar the length runs past the end, and substr stops at the end of the
        // text.
        DrawAlignedText(Canvas, X, Y, Alignment, Text.substr(start, bar - start));
        if (bar == AnsiString::npos) break;
        start = bar + 1;
        Y += step;
    }
}

TRect ShrinkRect(const TRect& Rect, Integer N)
{
    return {Rect.Left + N, Rect.Top + N, Rect.Right - N, Rect.Bottom - N};
}

TPoint RectCentre(const TRect& Rect)
{
    return {Rect.Left + Rect.Width() / 2, Rect.Top + Rect.Height() / 2};
}
