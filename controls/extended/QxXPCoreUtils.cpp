/*
 * Builds gradient bitmaps, recolours bitmaps pixel by pixel, and draws lines and text on a canvas.
 * A gradient takes three steps: the two end colours become a ramp of band colours, PaintBands
 * writes the ramp into a strip at most 16 pixels across, and canvas copies of that strip fill the
 * rest. Text is placed in two passes through the same drawing function, first to measure and then
 * to draw. The pen and font settings made here stay on the canvas, so a caller that needs the old
 * ones must keep them.
 */
#include "controls/extended/QxXPCoreUtils.h"

#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Numbers.h"
#include "storage/QuDrawText.h"

#include <algorithm>
#include <vector>

namespace {

constexpr Integer Tile = 16;

// Writes straight into the row's memory, blue byte first, with no range check: the bitmap must
// already be pf24bit and X and Y inside it. Color must be a plain RGB value, since a system colour
// index would be split into meaningless bytes.
void SetPixel24(TBitmap* Bitmap, Integer X, Integer Y, TColor Color)
{
    Byte* p = Bitmap->ScanLine(Y) + 3 * X;
    p[0] = GetBValue(Color);
    p[1] = GetGValue(Color);
    p[2] = GetRValue(Color);
}

std::vector<TColor> ColorRamp(TColor From, TColor To, Integer Count)
{
    std::vector<TColor> ramp;
    // The divisor is Count - 1, so that the last entry asks for To itself: with 5 bands the
    // positions are 0/4 to 4/4.
    for (Integer i = 0; i < Count; ++i)
        ramp.push_back(InterpolateColor(From, To, i, Count - 1, TColorRounding::HalfEven));
    return ramp;
}

// Paints the bands along one axis over Across pixels of the other axis and gives each pixel (along, across)
// through Put. Dithered, each band's edge takes pixels of the band before it at random distances: one
// distance for all Across pixels, or (EachLine) one for each.
template <class Put>
void PaintBands(const std::vector<TColor>& Ramp, Integer Length, Integer Across, bool Dithered, bool EachLine,
                Put PutPixel)
{
    const auto count = static_cast<Integer>(Ramp.size());
    for (Integer i = 0; i < count; ++i) {
        const Integer start = MulDiv(i, Length, count);
        // The end reaches past the band, and the next bands paint over the excess, so the bands
        // must be painted in ascending order. With Length 100 and 4 bands, band 1 covers 25 to 74
        // and band 2 then takes over from 50.
        const Integer end = std::min(start + MulDiv(i + 1, Length, count), Length);
        for (Integer a = start; a < end; ++a) {
            for (Integer c = 0; c < Across; ++c) PutPixel(a, c, Ramp[i]);
        }
    }
    if (!Dithered || count < 2) return;
    // The return above for fewer than two bands also keeps this divisor from being zero.
    const Integer reach = Length / (count - 1);
    for (Integer i = 1; i < count; ++i) {
        const Integer start = MulDiv(i, Length, count);
        if (EachLine) {
            for (Integer c = 0; c < Across; ++c) {
                for (Integer k = 0; k <= reach; ++k) {
                    // Random(k) stays below k while k grows, so short distances come up more often
                    // and the scatter thins out away from the edge. The last band can be overrun,
                    // hence the test: with Length 100 and 4 bands, it starts at 75 and the
                    // distance can reach 32.
                    const Integer a = start + Random(k);
                    if (a < Length) PutPixel(a, c, Ramp[i - 1]);
                }
            }
            continue;
        }
        for (Integer k = 0; k <= reach; ++k) {
            const Integer a = start + Random(k);
            for (Integer c = 0; c < Across && a < Length; ++c) PutPixel(a, c, Ramp[i - 1]);
        }
    }
}

}  // namespace

void CreateGradientBitmap(Integer Width, Integer Height, TColor Color1, TColor Color2, Integer ColorCount,
                          Integer Style, bool Dithered, TBitmap* Bitmap)
{
    if (Width <= 0 || Height <= 0) return;
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetSize(Width, Height);
    const TColor c1 = ColorToRGB(Color1);
    const TColor c2 = ColorToRGB(Color2);
    const bool forward = Style == 0 || Style == 1;
    const std::vector<TColor> ramp = ColorRamp(forward ? c1 : c2, forward ? c2 : c1, std::clamp(ColorCount, 1, 255));
    TCanvas* canvas = Bitmap->Canvas();
    if (Style == 1 || Style == 3) {
        const Integer across = std::min(Width, Tile);
        PaintBands(ramp, Height, across, Dithered, false, [&](Integer y, Integer x, TColor c) { SetPixel24(Bitmap, x, y, c); });
        // The last copy may run past the right edge, where the canvas clips it: a Width of 40 gets
        // copies at 16 and 32, the second ending at 48.
        for (Integer x = Tile; x < Width; x += Tile)
            canvas->CopyRect(Rect(x, 0, x + Tile, Height), canvas, Rect(0, 0, Tile, Height));
    } else {
        // Here every row of the strip gets its own scatter, so the dither pattern repeats every 16
        // rows.
        const Integer across = std::min(Height, Tile);
        PaintBands(ramp, Width, across, Dithered, true, [&](Integer x, Integer y, TColor c) { SetPixel24(Bitmap, x, y, c); });
        for (Integer y = Tile; y < Height; y += Tile)
            canvas->CopyRect(Rect(0, y, Width, y + Tile), canvas, Rect(0, 0, Width, Tile));
    }
}

void DrawLine(TCanvas* Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    Canvas->MoveTo(X1, Y1);
    Canvas->LineTo(X2, Y2);
}

void DrawBoundLines(TCanvas* Canvas, TQxXPBoundLines Lines, TColor Color, const TRect& Rect)
{
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetColor(Color);
    // LineTo leaves out its end pixel. In a 10 by 10 rectangle at 0, 0 the left line covers rows 0
    // to 8, and row 9 belongs to the bottom line.
    if (Lines.Contains(blLeft)) DrawLine(Canvas, Rect.Left, Rect.Top, Rect.Left, Rect.Bottom - 1);
    if (Lines.Contains(blTop)) DrawLine(Canvas, Rect.Left, Rect.Top, Rect.Right, Rect.Top);
    if (Lines.Contains(blRight)) DrawLine(Canvas, Rect.Right - 1, Rect.Top, Rect.Right - 1, Rect.Bottom - 1);
    if (Lines.Contains(blBottom)) DrawLine(Canvas, Rect.Left, Rect.Bottom - 1, Rect.Right, Rect.Bottom - 1);
}

namespace {

template <class Map>
void MapPixels(TBitmap* Bitmap, Map MapColor)
{
    TCanvas* canvas = Bitmap->Canvas();
    for (Integer y = 0; y < Bitmap->Height(); ++y) {
        for (Integer x = 0; x < Bitmap->Width(); ++x) {
            const TColor old = canvas->Pixels(x, y);
            const TColor now = MapColor(old);
            if (now != old) canvas->SetPixels(x, y, now);
        }
    }
}

}  // namespace

void ConvertToGray(TBitmap* Bitmap)
{
    MapPixels(Bitmap, [](TColor c) {
        const Integer m = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
        const auto grey = static_cast<Byte>(m < 156 ? m + 100 : 255);
        return static_cast<TColor>(RGB(grey, grey, grey));
    });
}

void ColorizeBitmap(TBitmap* Bitmap, TColor Color)
{
    // Resolved once before the loop, because a system colour has to become RGB before it can be
    // stored in pixels.
    const TColor target = ColorToRGB(Color);
    MapPixels(Bitmap, [&](TColor c) { return c == 0 ? target : c; });
}

void DrawXPText(TControl* Control, TCanvas* Canvas, const AnsiString& Text, Cardinal Flags, TRect& Rect,
                bool ShowAccelChar, bool Enabled, TFont* Font)
{
    AnsiString text = Text;
    // Text that shows nothing would measure as empty; the added space gives it the height of a
    // line.
    if ((Flags & DT_CALCRECT) && (text.empty() || (ShowAccelChar && text == "&"))) text += ' ';
    if (!ShowAccelChar) Flags |= DT_NOPREFIX;
    if (Control && Control->UseRightToLeftReading()) Flags |= DT_RTLREADING;
    Canvas->Font()->Assign(Font);
    if (Enabled) {
        DrawCanvasText(Canvas, text, -1, Flags, Rect);
        return;
    }
    // The highlight copy goes down first, one pixel right and below, and the shadow copy covers
    // it. Rect is moved back in between, so measuring disabled text also ends at the original
    // position.
    OffsetRect(Rect, 1, 1);
    Canvas->Font()->SetColor(clBtnHighlight);
    DrawCanvasText(Canvas, text, -1, Flags, Rect);
    OffsetRect(Rect, -1, -1);
    Canvas->Font()->SetColor(clBtnShadow);
    DrawCanvasText(Canvas, text, -1, Flags, Rect);
}

Cardinal TextAlignmentFlags(TAlignment Alignment, bool WordWrap)
{
    return DT_END_ELLIPSIS | AlignmentFlags(Alignment) | (WordWrap ? DT_WORDBREAK : DT_SINGLELINE);
}

void PlaceXPText(TControl* Control, TCanvas* Canvas, const AnsiString& Text, TRect Rect, bool WordWrap,
                 TAlignment Alignment, bool ShowAccelChar, bool Enabled, TFont* Font)
{
    // Taken before measuring, because DT_CALCRECT replaces Rect with the text's own extent. For a
    // Rect of 0, 0, 100, 20 and text of 40 by 14, dx is 60 right-justified or 30 centred, and the
    // text moves down by 3.
    const Integer width = Rect.Width();
    const Integer height = Rect.Height();
    const Cardinal flags = TextAlignmentFlags(Alignment, WordWrap);
    DrawXPText(Control, Canvas, Text, flags | DT_CALCRECT, Rect, ShowAccelChar, Enabled, Font);
    Integer dx = 0;
    if (Alignment == taRightJustify) dx = width - (Rect.Right + Rect.Left);
    if (Alignment == taCenter) dx = (width - Rect.Right) / 2;
    OffsetRect(Rect, dx, (height - Rect.Bottom) / 2);
    DrawXPText(Control, Canvas, Text, flags, Rect, ShowAccelChar, Enabled, Font);
}
