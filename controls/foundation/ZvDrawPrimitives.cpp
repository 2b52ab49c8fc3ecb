/*
 * Computes where a rectangle lands inside another and draws arrows row by row with the canvas's
 * pen. Neither job keeps state between calls.
 */
#include "controls/foundation/ZvDrawPrimitives.h"

#include "platform/graphics/GraphicsObjects.h"

namespace {

// Offset of the inner extent in the outer one for the first, middle and last third of the alignments.
Integer AlignOffset(Integer position, Integer inner, Integer outer)
{
    switch (position) {
    case 0:
        return 0;
    case 1:
        // An inner width of 30 in 100 gives 35; an inner extent larger than the outer one gives a
        // negative offset.
        return (outer - inner) / 2;
    default:
        return outer - inner;
    }
}

void ArrowLines(TCanvas* canvas, Integer x, Integer y, bool down, Integer size)
{
    const auto line = [canvas](Integer x1, Integer x2, Integer row) {
        canvas->MoveTo(x1, row);
        canvas->LineTo(x2, row);
    };
    // LineTo leaves out its end point, so size 4 gives rows of 7, 5 and 3 pixels, and the single
    // pixel of the tip is drawn after the loop.
    if (down) {
        for (Integer r = 0; r <= size - 2; ++r) line(x + r, x + 2 * size - r - 1, y + r);
        line(x + size - 1, x + size, y + size - 1);
        return;
    }
    for (Integer r = 0; r <= size - 1; ++r) line(x + size / 2 - r, x + size / 2 + r + 1, y + r);
}

}  // namespace

void AlignRect(TZvAlignment Alignment, const TRect& Inner, const TRect& Outer, TRect& Result)
{
    const Integer w = Inner.Width(), h = Inner.Height();
    // The alignment's value is read as row times 3 plus column: 5 gives column 2 (right) and row 1
    // (middle).
    const Integer x = Outer.Left + AlignOffset(Alignment % 3, w, Outer.Width());
    const Integer y = Outer.Top + AlignOffset(Alignment / 3, h, Outer.Height());
    Result = TRect{x, y, x + w, y + h};
}

void DrawArrowLines(TCanvas* Canvas, Integer X, Integer Y, bool Enabled, bool Down, TColor Color, Integer Size)
{
    if (Size < 2 || Size > 15) return;
    TPen saved;
    // The pen belongs to the caller's canvas, so its settings are put back at the end.
    saved.Assign(Canvas->Pen());
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    if (Enabled) {
        Canvas->Pen()->SetColor(Color);
        ArrowLines(Canvas, X, Y, Down, Size);
    } else {
        // The highlight copy goes first, one pixel down and right, so that the grey arrow covers
        // all but its edge.
        Canvas->Pen()->SetColor(clHighlightText);
        ArrowLines(Canvas, X + 1, Y + 1, Down, Size);
        Canvas->Pen()->SetColor(clGrayText);
        ArrowLines(Canvas, X, Y, Down, Size);
    }
    Canvas->Pen()->Assign(&saved);
}
