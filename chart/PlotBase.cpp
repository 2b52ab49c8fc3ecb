/*
 * Draws point marks and bevelled frames, and rounds real numbers to device integers. DrawMark
 * looks for its type in the tables of glyphs, polygons and crosses, then among plain squares and
 * ellipses, and leaves the rest to DrawCompound. Marks use the pen and brush the canvas already
 * has, so the caller sets these first. DrawFrame builds a style from one or two bevels, one inside
 * the other.
 */
#include "chart/PlotBase.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// 7-by-7 glyphs, one byte per row from the top; bit 6 is the leftmost pixel, bit 0 the rightmost.
struct TGlyph {
    Byte Type;
    std::array<Byte, 7> Rows;
};
constexpr std::array<TGlyph, 8> Glyphs{{
    {1, {0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08}},   // plus
    {2, {0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41}},   // cross
    {3, {0x49, 0x2A, 0x1C, 0x7F, 0x1C, 0x2A, 0x49}},   // star
    {4, {0x1C, 0x22, 0x41, 0x41, 0x41, 0x22, 0x1C}},   // circle
    {5, {0x7F, 0x41, 0x41, 0x41, 0x41, 0x41, 0x7F}},   // square
    {6, {0x08, 0x14, 0x22, 0x41, 0x22, 0x14, 0x08}},   // diamond
    {18, {0x08, 0x08, 0x14, 0x14, 0x22, 0x22, 0x7F}},  // triangle up
    {25, {0x7F, 0x22, 0x22, 0x14, 0x14, 0x08, 0x08}},  // triangle down
}};

void DrawGlyph(TCanvas* canvas, const TGlyph& glyph, Integer x, Integer y)
{
    const TColor color = canvas->Pen()->Color();
    for (Integer row = 0; row < 7; ++row)
        for (Integer bit = 0; bit < 7; ++bit)
            if (glyph.Rows[row] & (1 << bit)) canvas->SetPixels(x + 3 - bit, y - 3 + row, color);
}

void Line(TCanvas* canvas, Integer x1, Integer y1, Integer x2, Integer y2)
{
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
    // LineTo leaves out its end pixel; without this the arms of a mark would be one pixel short on
    // one side.
    canvas->SetPixels(x2, y2, canvas->Pen()->Color());
}

void Square(TCanvas* canvas, Integer x, Integer y, Integer half)
{
    // Half 3 gives a square 7 pixels wide with x, y in the middle, as Rectangle leaves out its
    // right and bottom edges.
    canvas->Rectangle(x - half, y - half, x + half + 1, y + half + 1);
}

void PlusAndCross(TCanvas* canvas, Integer x, Integer y, Integer plus, Integer cross)
{
    if (plus > 0) {
        Line(canvas, x - plus, y, x + plus, y);
        Line(canvas, x, y - plus, x, y + plus);
    }
    if (cross > 0) {
        Line(canvas, x - cross, y - cross, x + cross, y + cross);
        Line(canvas, x - cross, y + cross, x + cross, y - cross);
    }
}

enum TPointing { pUp, pDown, pLeft, pRight, pDiamond };

// The distance s runs from the centre to the tip and also to the base, so a triangle of size 3
// spans 7 pixels each way. Triangles pass three points and leave the fourth unused.
void Shape(TCanvas* canvas, Integer x, Integer y, TPointing pointing, Integer s, bool filled)
{
    std::array<TPoint, 4> p;
    Integer n = 3;
    switch (pointing) {
        case pUp: p = {TPoint{x, y - s}, TPoint{x + s, y + s}, TPoint{x - s, y + s}, TPoint{}}; break;
        case pDown: p = {TPoint{x, y + s}, TPoint{x + s, y - s}, TPoint{x - s, y - s}, TPoint{}}; break;
        case pLeft: p = {TPoint{x - s, y}, TPoint{x + s, y - s}, TPoint{x + s, y + s}, TPoint{}}; break;
        case pRight: p = {TPoint{x + s, y}, TPoint{x - s, y - s}, TPoint{x - s, y + s}, TPoint{}}; break;
        case pDiamond:
            p = {TPoint{x, y - s}, TPoint{x + s, y}, TPoint{x, y + s}, TPoint{x - s, y}};
            n = 4;
            break;
    }
    // The caller's brush style is put back at the end, since later drawing may count on it.
    const TBrushStyle style = canvas->Brush()->Style();
    if (!filled) canvas->Brush()->SetStyle(bsClear);
    canvas->Polygon(std::span<const TPoint>(p.data(), n));
    canvas->Brush()->SetStyle(style);
}

struct TShapeMark {
    Byte Type;
    TPointing Pointing;
    Integer Size;
    bool Filled;
};
constexpr std::array<TShapeMark, 18> ShapeMarks{{
    {14, pUp, 3, true},      {15, pDown, 3, true},     {29, pUp, 2, true},       {30, pDown, 2, true},
    {34, pDiamond, 3, true}, {36, pDiamond, 2, true},  {41, pLeft, 3, true},     {43, pRight, 3, true},
    {45, pLeft, 2, true},    {47, pRight, 2, true},    {31, pUp, 3, false},      {32, pDown, 3, false},
    {33, pDiamond, 3, false}, {35, pDiamond, 2, false}, {40, pLeft, 3, false},   {42, pRight, 3, false},
    {44, pLeft, 2, false},   {46, pRight, 2, false},
}};

struct TCrossMark {
    Byte Type;
    Integer Plus;
    Integer Cross;
};
// The last entry only fills the table: DrawMark skips type 0 here, so that type ends up as the
// single pixel of DrawCompound.
constexpr std::array<TCrossMark, 14> CrossMarks{{
    {10, 3, 0}, {11, 0, 3}, {12, 2, 0}, {13, 0, 2}, {16, 3, 3}, {17, 2, 2}, {19, 3, 2},
    {20, 2, 3}, {21, 1, 0}, {22, 0, 1}, {23, 1, 1}, {27, 3, 1}, {39, 1, 3}, {0, 0, 0},
}};

void DrawCompound(TCanvas* canvas, Byte type, Integer x, Integer y)
{
    const TColor color = canvas->Pen()->Color();
    switch (type) {
        case 37:
            Line(canvas, x - 3, y + 4, x + 3, y + 4);
            Line(canvas, x, y - 3, x, y + 4);
            break;
        case 38:
            Line(canvas, x - 3, y - 2, x + 3, y - 2);
            Line(canvas, x - 3, y + 2, x + 3, y + 2);
            Line(canvas, x, y - 2, x, y + 2);
            break;
        case 48:
        case 49: {
            // Type 48 has an empty square of half 3 around one of half 1, and type 49 one of half
            // 2 around a single pixel. The inner square uses the caller's brush.
            const Integer half = type == 48 ? 3 : 2;
            const TBrushStyle style = canvas->Brush()->Style();
            canvas->Brush()->SetStyle(bsClear);
            Square(canvas, x, y, half);
            canvas->Brush()->SetStyle(style);
            Square(canvas, x, y, half - 2);
            break;
        }
        case 50:
            Square(canvas, x, y, 3);
            // The cross comes after the square, whose filling would otherwise cover it.
            PlusAndCross(canvas, x, y, 0, 3);
            break;
        case 51:
            Square(canvas, x, y, 2);
            PlusAndCross(canvas, x, y, 4, 0);
            break;
        // Types that no table or case knows still show as one pixel in the pen colour.
        default:
            canvas->SetPixels(x, y, color);
            break;
    }
}

}  // namespace

void DrawMark(TCanvas* Canvas, Byte MarkType, Integer X, Integer Y)
{
    for (const TGlyph& glyph : Glyphs)
        if (glyph.Type == MarkType) return DrawGlyph(Canvas, glyph, X, Y);
    for (const TShapeMark& mark : ShapeMarks)
        if (mark.Type == MarkType) return Shape(Canvas, X, Y, mark.Pointing, mark.Size, mark.Filled);
    for (const TCrossMark& mark : CrossMarks)
        if (mark.Type == MarkType && MarkType != 0) return PlusAndCross(Canvas, X, Y, mark.Plus, mark.Cross);
    switch (MarkType) {
        case 7: return Square(Canvas, X, Y, 1);
        case 8: return Square(Canvas, X, Y, 2);
        case 9: return Square(Canvas, X, Y, 3);
        case 24: return Canvas->Ellipse(X - 3, Y - 3, X + 4, Y + 4);
        case 26: return Canvas->Ellipse(X - 2, Y - 2, X + 3, Y + 3);
        // This ellipse covers X - 2 to X + 1, an even width, and so is not centred on the point
        // like the two above.
        case 28: return Canvas->Ellipse(X - 2, Y - 2, X + 2, Y + 2);
        default: return DrawCompound(Canvas, MarkType, X, Y);
    }
}

namespace {

// One bevel line: top and left edges in TopLeft, bottom and right edges in BottomRight.
void Bevel(TCanvas* canvas, const TRect& r, TColor topLeft, TColor bottomRight)
{
    canvas->Pen()->SetColor(topLeft);
    canvas->MoveTo(r.Left, r.Bottom - 1);
    canvas->LineTo(r.Left, r.Top);
    canvas->LineTo(r.Right - 1, r.Top);
    canvas->Pen()->SetColor(bottomRight);
    canvas->LineTo(r.Right - 1, r.Bottom - 1);
    // The line aims one pixel past the left edge because LineTo omits its end, so the bottom left
    // corner is painted too. Both corners where the colours meet end up in bottomRight, and the
    // pen keeps that colour.
    canvas->LineTo(r.Left - 1, r.Bottom - 1);
}

}  // namespace

void DrawFrame(TCanvas* Canvas, TFrameStyle Style, TColor Color1, TColor Color2, TColor Color3, TColor Color4,
               const TRect& Rect)
{
    // The second bevel lies one pixel inside the first, so neither paints over the other.
    const TRect inner{Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1};
    switch (Style) {
        case fsNone: break;
        case fsSimple: Bevel(Canvas, Rect, Color1, Color1); break;
        case fsLowered:
            Bevel(Canvas, Rect, Color2, Color3);
            Bevel(Canvas, inner, Color1, Color4);
            break;
        case fsRaised:
            Bevel(Canvas, Rect, Color4, Color1);
            Bevel(Canvas, inner, Color3, Color2);
            break;
        // Embossed and engraved use the same two colours and differ in which bevel gets which
        // order.
        case fsEmbossed:
            Bevel(Canvas, Rect, Color3, Color2);
            Bevel(Canvas, inner, Color2, Color3);
            break;
        case fsEngraved:
            Bevel(Canvas, Rect, Color2, Color3);
            Bevel(Canvas, inner, Color3, Color2);
            break;
    }
}

Integer CeilInt(double X)
{
    const Integer n = RoundClamped(X);
    // Rounding 2.3 gives 2, which is below it, so the result is 3; 2.7 already rounds to 3. The
    // second test keeps the largest Integer from overflowing.
    return n < X && n < std::numeric_limits<Integer>::max() ? n + 1 : n;
}

Integer FloorInt(double X)
{
    const Integer n = RoundClamped(X);
    // Rounding -2.3 gives -2, which is above it, so the result is -3. The bound is -max because
    // RoundClamped goes no lower.
    return n > X && n > -std::numeric_limits<Integer>::max() ? n - 1 : n;
}

// Each coordinate is clamped by itself, which would change the slope of a line; that is why
// segments go through ClipSegment first. The result tells whether either one moved.
bool ClipToGdiRange(Integer& PixX, Integer& PixY)
{
    bool changed = false;
    for (Integer* v : {&PixX, &PixY}) {
        if (*v < -GdiRangeLimit) {
            *v = -GdiRangeLimit;
            changed = true;
        } else if (*v > GdiRangeLimit) {
            *v = GdiRangeLimit;
            changed = true;
        }
    }
    return changed;
}

Integer RoundClamped(long double Value)
{
    constexpr long double limit = std::numeric_limits<Integer>::max();
    // NaN fails both comparisons below and would reach the cast, which is undefined for it as for
    // values out of range. Halves such as 2.5 and 3.5 become 2 and 4.
    if (std::isnan(Value)) return 0;
    if (Value > limit) Value = limit;
    if (Value < -limit) Value = -limit;
    return static_cast<Integer>(std::nearbyint(static_cast<double>(Value)));  // halves to even
}
