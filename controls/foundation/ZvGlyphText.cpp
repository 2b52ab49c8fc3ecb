/*
 * Lays out a caption, a glyph and an optional arrow as one block, then draws them or just reports
 * their rectangles. DrawGlyphText measures the text, widens the text or the glyph by the room the
 * arrow needs, lets Arrange build the block at 0, 0 and moves it into Area. The drawing helpers
 * work from the resulting rectangles, which go back in Result, while Area receives the one the
 * flags select. DrawGlyphTextBitmap feeds the same path from whole bitmaps.
 */
#include "controls/foundation/ZvGlyphText.h"

#include "controls/foundation/ZvBitmapPaint.h"
#include "controls/foundation/ZvDrawPrimitives.h"
#include "controls/foundation/ZvEffectText.h"

#include <algorithm>
#include <cstdlib>

namespace {

TRect SizedAt(Integer x, Integer y, Integer width, Integer height)
{
    return TRect{x, y, x + width, y + height};
}

Integer Centred(Integer part, Integer whole)
{
    // Arrange passes the larger of two sizes as whole, so the result is not negative there; an odd
    // rest rounds down, as 10 in 21 gives 5.
    return (whole - part) / 2;
}

// The text and glyph rectangles of a block at 0, 0, arranged as the layout says; returns the block.
TRect Arrange(TZvTextArrange arrange, TSize t, TSize g, Integer s, TRect& text, TRect& glyph)
{
    // Relies on the order of the enum: values up to taRightTop stand side by side, the later ones
    // are stacked. For taLeft with text 40 x 12, glyph 16 x 16 and spacing 4, the block is 60 x
    // 16, the text 0, 2, 40, 14 and the glyph 44, 0, 60, 16.
    const bool horizontal = arrange <= taRightTop;
    const Integer w = horizontal ? t.cx + s + g.cx : std::max(t.cx, g.cx);
    const Integer h = horizontal ? std::max(t.cy, g.cy) : t.cy + s + g.cy;
    switch (arrange) {
    case taLeft:
    case taLeftTop:
        text = SizedAt(0, Centred(t.cy, h), t.cx, t.cy);
        glyph = SizedAt(t.cx + s, arrange == taLeft ? Centred(g.cy, h) : 0, g.cx, g.cy);
        break;
    case taRight:
    case taRightTop:
        glyph = SizedAt(0, arrange == taRight ? Centred(g.cy, h) : 1, g.cx, g.cy);
        text = SizedAt(g.cx + s, Centred(t.cy, h), t.cx, t.cy);
        break;
    case taTop:
    case taTopLeft:
        text = SizedAt(Centred(t.cx, w), 0, t.cx, t.cy);
        glyph = SizedAt(arrange == taTop ? Centred(g.cx, w) : 0, t.cy + s, g.cx, g.cy);
        break;
    default:
        glyph = SizedAt(arrange == taBottom ? Centred(g.cx, w) : 0, 0, g.cx, g.cy);
        text = SizedAt(Centred(t.cx, w), g.cy + s, t.cx, t.cy);
    }
    return TRect{0, 0, w, h};
}

struct TArrow {
    bool Shown = false;
    TZvArrowPosition Position = apRightText;
    Integer Size = 0, Width = 0, Indent = 0;
    TColor Color = clBlack;
    bool AtGlyph() const { return Shown && (Position == apRightGlyph || Position == apLeftGlyph); }
};

TArrow ArrowOf(TZvGlyphTextLayout* layout)
{
    TArrow arrow;
    auto* button = dynamic_cast<TZvButtonLayout*>(layout);
    if (!button || !button->Arrow()) return arrow;
    arrow.Shown = true;
    arrow.Position = button->ArrowPosition();
    arrow.Size = button->ArrowSize();
    // The width is odd, so the arrow has a middle column: Size 4 gives 7.
    arrow.Width = 2 * arrow.Size - 1;
    arrow.Indent = button->ArrowIndent();
    arrow.Color = button->ArrowColor();
    return arrow;
}

void DrawArrow(TCanvas* canvas, const TArrow& arrow, const TZvGlyphTextRects& rects, bool enabled, bool wordWrap)
{
    const TRect& neighbour = arrow.AtGlyph() ? rects.Glyph : rects.Text;
    const Integer y = (neighbour.Top + neighbour.Bottom) / 2 - arrow.Size / 2;
    Integer x = 0;
    // The neighbour's rectangle already includes the arrow's room. On the right the arrow lies
    // inside its end; on the left the neighbour has been moved aside by Width + Indent, and x goes
    // back by the same amount.
    switch (arrow.Position) {
    case apRightText:
        x = rects.Text.Right - (wordWrap ? arrow.Size : arrow.Width) - 1;
        break;
    case apLeftText:
        x = rects.Text.Left - arrow.Indent - arrow.Width;
        break;
    case apRightGlyph:
        x = rects.Glyph.Right - arrow.Width;
        break;
    default:
        x = rects.Glyph.Left - arrow.Indent - arrow.Width;
    }
    DrawArrowLines(canvas, x, y, enabled, true, arrow.Color, arrow.Size);
}

void DrawGlyph(TCanvas* canvas, const TRect& at, TCanvas* glyph, const TRect& source, bool transparent, TCanvas* mask,
               TColor transparentColor)
{
    // The size comes from source, not from at, because at may have been widened for the arrow and
    // the glyph must not be stretched.
    const TRect box = Bounds(at.Left, at.Top, source.Width(), source.Height());
    if (transparent && mask) {
        PaintMasked(canvas, box, glyph, mask, source);
        return;
    }
    TRect painted;
    PaintBitmap(canvas, box, glyph, painted, nullptr, 0, transparentColor, transparent ? pbTransparent : 0, source);
}

TRect Grown(TRect r, Integer by)
{
    InflateRect(r, by, by);
    return r;
}

}  // namespace

void DrawGlyphText(TCanvas* Canvas, const WideString& Text, TZv3DCaption* Caption, TZvGlyphTextRects& Result,
                   Cardinal Format, Integer Flags, bool Transparent, bool ShowAccel, bool WordWrap,
                   TZvGlyphTextLayout* Layout, TColor TransparentColor, TCanvas* MaskCanvas, const TRect& GlyphRect,
                   TCanvas* GlyphCanvas, TRect& Area)
{
    if (Flags & GTF_MEASURE) Flags |= GTF_UNIONRECT;
    const bool hasGlyph = !IsRectEmpty(GlyphRect) && (GlyphCanvas || (Flags & GTF_GLYPH));
    const bool hasText = !Text.empty();
    const Integer spacing = hasGlyph && hasText ? Layout->Spacing() : 0;
    TSize g{hasGlyph ? GlyphRect.Width() : 0, hasGlyph ? GlyphRect.Height() : 0};
    TSize t{0, 0};
    if (hasText) {
        // The text gets what the glyph and spacing leave of the width, at least 1: an Area 100
        // wide with a glyph of 16 and spacing 4 leaves 80.
        TRect measured{0, 0, std::max(1, std::abs(Area.Width()) - spacing - g.cx), 0};
        CalcEffectText(Canvas, Text, Caption, Format, -1, ShowAccel, WordWrap, nullptr, measured);
        t = {measured.Width(), measured.Height()};
    }
    const TArrow arrow = ArrowOf(Layout);
    // Must come before Arrange, so that the block and its alignment count the arrow as part of its
    // neighbour.
    if (arrow.Shown) (arrow.AtGlyph() ? g.cx : t.cx) += arrow.Width + arrow.Indent;

    TZvGlyphTextRects rects;
    const TRect block = Arrange(Layout->AlignText2Glyph(), t, g, spacing, rects.Text, rects.Glyph);
    TRect placed = block;
    if (Flags & GTF_TOPLEFT)
        OffsetRect(placed, Area.Left, Area.Top);
    else
        AlignRect(Layout->Alignment(), block, Area, placed);
    // The text sits one pixel further in than the glyph; growing its rectangle by 1 for
    // GTF_TEXTRECT takes that margin back in.
    OffsetRect(rects.Text, placed.Left + 1 + Layout->OffsetX(), placed.Top + 1 + Layout->OffsetY());
    OffsetRect(rects.Glyph, placed.Left + Layout->OffsetX(), placed.Top + Layout->OffsetY());
    if (arrow.Shown && arrow.Position == apLeftText) OffsetRect(rects.Text, arrow.Width + arrow.Indent, 0);
    if (Flags & GTF_CLIPTEXT) {
        rects.Text.Right = std::min(rects.Text.Right, Area.Right);
        rects.Text.Bottom = std::min(rects.Text.Bottom, Area.Bottom);
    }
    Format |= DT_EXPANDTABS;
    // The block is already placed; this flag aligns the wrapped lines within the text rectangle.
    if (WordWrap) Format |= DT_WORDBREAK | AlignmentToDrawTextFlags[Layout->Alignment()];

    if (!(Flags & GTF_MEASURE)) {
        const bool enabled = (Flags & GTF_ENABLED) != 0;
        DrawEffectText(Canvas, Text, Caption, nullptr, enabled ? ETF_ENABLED : 0, Format, rects.Text);
        // The glyph has to move before DrawArrow runs, since the arrow's place is counted back
        // from the glyph's left edge.
        if (arrow.Position == apLeftGlyph && arrow.Shown) OffsetRect(rects.Glyph, arrow.Width + arrow.Indent, 0);
        if (arrow.Shown) DrawArrow(Canvas, arrow, rects, enabled, WordWrap);
        if (hasGlyph && GlyphCanvas)
            DrawGlyph(Canvas, rects.Glyph, GlyphCanvas, GlyphRect, Transparent, MaskCanvas, TransparentColor);
    }
    // UnionRect ignores an empty rectangle, so a missing glyph does not stretch the union.
    UnionRect(rects.Union, rects.Text, rects.Glyph);
    Result = rects;
    // If several of these flags are set, the text rectangle wins over the glyph's, and the glyph's
    // over the union.
    if (Flags & GTF_TEXTRECT)
        Area = Grown(rects.Text, 1);
    else if (Flags & GTF_GLYPHRECT)
        Area = rects.Glyph;
    else if (Flags & GTF_UNIONRECT)
        Area = Grown(rects.Union, 1);
    else
        Area = Grown(Area, -1);
    // Measuring adds a second pixel on each side: a union of 1, 1, 61, 17 becomes 0, 0, 62, 18
    // above and -1, -1, 63, 19 here.
    if (Flags & GTF_MEASURE) Area = Grown(Area, 1);
}

void DrawGlyphTextBitmap(TCanvas* Canvas, const WideString& Text, TZv3DCaption* Caption, Cardinal Format, Integer Flags,
                         bool Transparent, bool ShowAccel, bool WordWrap, TZvGlyphTextLayout* Layout, TBitmap* Mask,
                         TBitmap* Glyph, TRect& Area)
{
    TZvGlyphTextRects rects;
    // An empty mask is passed on as none, so a transparent glyph then falls back to its
    // transparent colour.
    const bool hasGlyph = Glyph && !Glyph->Empty();
    const TRect source = hasGlyph ? TRect{0, 0, Glyph->Width(), Glyph->Height()} : TRect{};
    DrawGlyphText(Canvas, Text, Caption, rects, Format, Flags, Transparent, ShowAccel, WordWrap, Layout,
                  hasGlyph ? Glyph->TransparentColor() : clNone, Mask && !Mask->Empty() ? Mask->Canvas() : nullptr,
                  source, hasGlyph ? Glyph->Canvas() : nullptr, Area);
}
