/*
 * Draws short captions and glyphs with real drawing calls on small bitmaps, then reads the pixels
 * back to check styles, clipping, measuring and layout. Most drawing tests take a fresh
 * TCaptionDrawing, whose black text, red light and blue shadow let ColorBounds find each pass by
 * its colour. PlainI supplies the reference position from which offsets are counted. The measuring
 * tests compare rectangles instead and rest on the built-in font, where a character takes 8 x 13
 * pixels. In the glyph tests, LayOut returns the text and glyph rectangles for a layout object the
 * test has set up beforehand.
 */
#include "controls/foundation/ZvEffectText.h"
#include "controls/foundation/ZvGlyphText.h"
#include "controls/foundation/ZvProcs.h"
#include "controls/foundation/ZvTextDraw.h"
#include "tests/platform/graphics/TextProbe.h"

#include <gtest/gtest.h>

namespace {

// The smallest rectangle holding every pixel of colour ink; empty when none.
TRect ColorBounds(TCanvas* canvas, const TRect& area, TColor ink)
{
    // The box starts inside out, so the first match sets all four sides through min and max: a
    // lone pixel at (12, 15) gives (12, 15, 13, 16). With no match it stays inverted, counts as
    // empty and is returned as a zero rectangle.
    TRect box{area.Right, area.Bottom, area.Left, area.Top};
    for (Integer y = area.Top; y < area.Bottom; ++y)
        for (Integer x = area.Left; x < area.Right; ++x)
            if (canvas->Pixels(x, y) == ink)
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
    return IsRectEmpty(box) ? TRect{} : box;
}

// Takes the rectangle by value, so the caller's reference box keeps its place while the shifted
// copy is returned.
TRect Moved(TRect r, Integer dx, Integer dy)
{
    OffsetRect(r, dx, dy);
    return r;
}

constexpr TRect TextArea{10, 10, 70, 50};

// "I" drawn with the caption at TextArea on a white bitmap: text black, light red, shadow blue.
struct TCaptionDrawing {
    std::unique_ptr<TBitmap> Bitmap = MakeTextBitmap(80, 60);
    TZvFxCaption Caption{nullptr};

    TCaptionDrawing()
    {
        // Index 0 holds the colour and depth of the light, index 1 those of the shadow. The depths
        // differ so that a sum tells which passes took part: an offset of 5 can only be 2 + 3.
        Caption.SetEffectColor(0, clRed);
        Caption.SetEffectColor(1, clBlue);
        Caption.SetDepth(0, 2);
        Caption.SetDepth(1, 3);
    }
    TCanvas* Canvas() { return Bitmap->Canvas(); }
    void Draw(const WideString& text, Integer flags = ETF_ENABLED)
    {
        // The text is placed in TextArea without clipping, so passes moved right and down are not
        // cut off at its edge. The flags replace ETF_ENABLED entirely, and a caller passing 0 gets
        // a disabled caption.
        DrawEffectText(Canvas(), text, &Caption, nullptr, flags, DT_NOCLIP, TextArea);
    }
};

// Measures the enabled "I" in the caption's default style, where the black pass is unshifted.
// Every call draws on a new bitmap, so no earlier ink can enter the box.
TRect PlainI()
{
    TCaptionDrawing plain;
    plain.Draw(u"I");
    return ColorBounds(plain.Canvas(), Rect(0, 0, 80, 60), clBlack);
}

}  // namespace

TEST(ZvEffectText, EachStyleDrawsTheTextLastAtItsOffset)
{
    const TRect base = PlainI();
    ASSERT_FALSE(IsRectEmpty(base));
    // With light depth 2 and shadow depth 3, tdRaisedShadow puts the text at 2 and the shadow at 2
    // + 3 = 5, while tdSunkenShadow puts the text at 3 and the light at 3 + 2 = 5. tdExtrude moves
    // the text by 4, one more than the shadow depth, on the axes where the orientation asks for
    // it, and by 0 on the others, where the copies reach 3 beyond it.
    struct TCase {
        TZvThreeDStyle Style;
        TZvThreeDOrientation Orientation;
        TPoint Text;   // where the black pass lies
        TPoint Reach;  // how far right and down the passes together reach
        bool Light, Shadow;
    } cases[] = {
        {tdNone, toTopLeft, {0, 0}, {0, 0}, false, false},
        {tdSunken, toTopLeft, {0, 0}, {2, 2}, true, false},
        {tdRaised, toTopLeft, {2, 2}, {2, 2}, true, false},
        {tdSunkenShadow, toTopLeft, {3, 3}, {5, 5}, true, true},
        {tdRaisedShadow, toTopLeft, {2, 2}, {5, 5}, true, true},
        {tdShadow, toTopLeft, {0, 0}, {3, 3}, false, true},
        {tdExtrude, toTopLeft, {4, 4}, {4, 4}, false, true},
        {tdExtrude, toBottomRight, {0, 0}, {3, 3}, false, true},
        {tdExtrude, toBottomLeft, {4, 0}, {4, 3}, false, true},
        {tdExtrude, toTopRight, {0, 4}, {3, 4}, false, true},
    };
    for (const TCase& c : cases) {
        TCaptionDrawing d;
        d.Caption.SetStyle(c.Style);
        d.Caption.SetOrientation(c.Orientation);
        d.Draw(u"I");
        const TRect all = Rect(0, 0, 80, 60);
        // The black box must keep the full size of the plain one, which fails if a coloured pass
        // painted later covers an edge of the text. The streamed value is a pointer difference,
        // the index of the failing row.
        EXPECT_EQ(ColorBounds(d.Canvas(), all, clBlack), Moved(base, c.Text.X, c.Text.Y)) << &c - cases;
        const TRect ink = InkBounds(d.Canvas(), all);
        // The ink of all passes together is compared with the plain text's right and bottom edges,
        // which gives the farthest offset of any pass.
        EXPECT_EQ(ink.Right - base.Right, c.Reach.X) << &c - cases;
        EXPECT_EQ(ink.Bottom - base.Bottom, c.Reach.Y) << &c - cases;
        EXPECT_EQ(!IsRectEmpty(ColorBounds(d.Canvas(), all, clRed)), c.Light) << &c - cases;
        EXPECT_EQ(!IsRectEmpty(ColorBounds(d.Canvas(), all, clBlue)), c.Shadow) << &c - cases;
    }
}

TEST(ZvEffectText, OutlineIsABandAroundTheGlyphsInTheTextColour)
{
    const TRect base = PlainI();
    TCaptionDrawing d;
    d.Caption.SetStyle(tdOutline);
    // For tdOutline, depth 1 sets the width of the band. Width 2 shifts the outline by 1, which is
    // why the comparisons below add 1 to the plain box before asking for growth.
    d.Caption.SetDepth(1, 2);
    d.Draw(u"I");
    const TRect outline = ColorBounds(d.Canvas(), Rect(0, 0, 80, 60), clBlack);
    // Shifted by half the width and grown outwards on every side.
    EXPECT_LT(outline.Left, base.Left + 1);
    EXPECT_LT(outline.Top, base.Top + 1);
    EXPECT_GT(outline.Right, base.Right + 1);
    EXPECT_GT(outline.Bottom, base.Bottom + 1);

    // A rectangle far larger than the canvas works on the visible part only.
    TCaptionDrawing large;
    // The huge rectangle has the same top-left corner as TextArea, so the outline must land on
    // exactly the same pixels as before.
    large.Caption.SetStyle(tdOutline);
    large.Caption.SetDepth(1, 2);
    DrawEffectText(large.Canvas(), u"I", &large.Caption, nullptr, ETF_ENABLED, DT_NOCLIP, Rect(10, 10, 40000, 40000));
    EXPECT_EQ(ColorBounds(large.Canvas(), Rect(0, 0, 80, 60), clBlack), outline);
}

TEST(ZvEffectText, DisabledCaptionsAreGreyAndMaySink)
{
    // Flags without ETF_ENABLED disable the caption. dsAuto sinks only when ETF_SUNKEN_DISABLED is
    // given, ds3d sinks without it, and dsStandard stays flat.
    struct TCase {
        TZvDisabledStyle Disabled;
        Integer Flags;
        bool Sunken;  // the light pass shows
    } cases[] = {{dsAuto, 0, false}, {dsAuto, ETF_SUNKEN_DISABLED, true}, {ds3d, 0, true}, {dsStandard, 0, false}};
    for (const TCase& c : cases) {
        TCaptionDrawing d;
        d.Caption.SetDisabledStyle(c.Disabled);
        d.Draw(u"I", c.Flags);
        const TRect all = Rect(0, 0, 80, 60);
        EXPECT_TRUE(IsRectEmpty(ColorBounds(d.Canvas(), all, clBlack))) << &c - cases;
        // clGrayText is a system colour, so it has to be resolved to RGB before it can equal a
        // pixel.
        EXPECT_FALSE(IsRectEmpty(ColorBounds(d.Canvas(), all, ColorToRGB(clGrayText)))) << &c - cases;
        EXPECT_EQ(!IsRectEmpty(ColorBounds(d.Canvas(), all, clRed)), c.Sunken) << &c - cases;
    }
    // dsNone draws as enabled.
    TCaptionDrawing d;
    d.Caption.SetDisabledStyle(dsNone);
    d.Draw(u"I", 0);
    EXPECT_EQ(ColorBounds(d.Canvas(), Rect(0, 0, 80, 60), clBlack), PlainI());
}

TEST(ZvEffectText, ClippingFlagKeepsTheTextInsideAndRestoresTheClip)
{
    TCaptionDrawing d;
    // The text starts at x 10 and is 3 x 8 = 24 wide, so unclipped it would run to about 34. Ink
    // ending exactly at 14 shows that the clip cut it, and not that the text was short.
    const TRect clip = Rect(0, 0, 14, 60);
    DrawEffectText(d.Canvas(), u"WWW", &d.Caption, &clip, ETF_ENABLED | ETF_CLIP, 0, TextArea);
    EXPECT_EQ(InkBounds(d.Canvas(), Rect(0, 0, 80, 60)).Right, 14);
    // The clip must be the whole bitmap again, otherwise later drawing on the same canvas would
    // stay confined to the 14 columns.
    EXPECT_EQ(d.Canvas()->ClipRect(), Rect(0, 0, 80, 60));
}

TEST(ZvEffectText, MeasuresCaptionsWithDepthMarginAndEmptyText)
{
    auto bitmap = MakeTextBitmap(10, 10);
    TZv3DCaption caption(nullptr);
    // Each size is the text cell, plus the depths of the style, plus twice (margin + 1). "AB" with
    // tdRaisedShadow and margin 0 is 16 + 1 + 1 + 2 = 20 wide, and margin -1 removes the border
    // altogether. Empty text and a lone "&" still measure one character, so such a caption keeps a
    // usable height.
    struct TCase {
        const char16_t* Text;
        TZvThreeDStyle Style;
        Integer Margin;
        bool ShowAccel;
        TSize Size;
    } cases[] = {
        {u"", tdNone, 0, true, {8 + 2, 13 + 2}},
        {u"&", tdNone, 0, true, {8 + 2, 13 + 2}},
        {u"&", tdNone, 0, false, {8 + 2, 13 + 2}},
        {u"AB", tdNone, 1, true, {16 + 4, 13 + 4}},
        {u"AB", tdSunken, 0, true, {16 + 1 + 2, 13 + 1 + 2}},
        {u"AB", tdRaisedShadow, 0, true, {16 + 2 + 2, 13 + 2 + 2}},
        {u"AB", tdExtrude, -1, true, {16 + 1, 13 + 1}},
    };
    for (const TCase& c : cases) {
        caption.SetStyle(c.Style);
        // Only the left and top serve as input here: the width of 95 and the negative height must
        // be replaced by the measured size.
        TRect rect = Rect(5, 5, 100, 0);
        CalcEffectText(bitmap->Canvas(), c.Text, &caption, 0, c.Margin, c.ShowAccel, false, nullptr, rect);
        EXPECT_EQ(rect.Left, 5) << &c - cases;
        EXPECT_EQ(rect.Width(), c.Size.cx) << &c - cases;
        EXPECT_EQ(rect.Height(), c.Size.cy) << &c - cases;
    }
}

TEST(ZvEffectText, TurnedCaptionMeasuresItsBoxAndPlacesTheText)
{
    TZvFxCaption caption(nullptr);
    // The angle has to be set before measuring, because the measuring call also stores the start
    // position of the turned text in the caption.
    caption.SetAngle(90);
    TFont font;
    font.SetName(BuiltinFontName);
    TRect rect = Rect(10, 10, 10, 10);
    CalcEffectTextRect(u"AB", &caption, 0, 0, true, false, &font, rect);
    // "AB " is 24 x 13; turned it is 13 x 24, and the text starts at its bottom-left corner.
    EXPECT_EQ(rect, Rect(10, 10, 10 + 13 + 2, 10 + 24 + 2));
    EXPECT_EQ(caption.PosX(), 0);
    EXPECT_EQ(caption.PosY(), 24);

    auto bitmap = MakeTextBitmap(60, 60);
    // Draws with the caption and rectangle just measured, so size and start position have to agree
    // for the ink to stay inside.
    DrawEffectText(bitmap->Canvas(), u"AB", &caption, nullptr, ETF_ENABLED, 0, rect);
    const TRect ink = InkBounds(bitmap->Canvas(), Rect(0, 0, 60, 60));
    EXPECT_TRUE(RectInRect(ink, rect)) << ink.Left << "," << ink.Top << "," << ink.Right << "," << ink.Bottom;
    // Unturned, two characters are wider than they are high, so taller ink proves the rotation.
    EXPECT_GT(ink.Height(), ink.Width());
}

TEST(ZvEffectText, HeightsAndAlignment)
{
    TFont font;
    font.SetName(BuiltinFontName);
    EXPECT_EQ(GetFontHeight(&font), 13);
    TZv3DCaption caption(nullptr);
    caption.SetDepth(0, 2);
    caption.SetDepth(1, 3);
    // The font's 13 pixels grow by the depths the style uses: 13 + 2 for tdRaised, 13 + 3 for
    // tdShadow, 13 + 2 + 3 for tdPColorSunken. tdExtrude adds nothing here, unlike in
    // CalcEffectText.
    struct TCase {
        TZvThreeDStyle Style;
        Integer Height;
    } cases[] = {{tdNone, 13}, {tdRaised, 15}, {tdPColorSunken, 18}, {tdShadow, 16}, {tdExtrude, 13}};
    for (const TCase& c : cases) {
        caption.SetStyle(c.Style);
        EXPECT_EQ(GetCaptionHeight(&caption, &font), c.Height) << &c - cases;
    }

    TRect placed;
    AlignCaption(agBottomRight, u"AB", nullptr, placed, 0, true, false, &font, Rect(0, 0, 100, 50));
    EXPECT_EQ(placed, Rect(100 - 18, 50 - 15, 100, 50));
    // "AB" with its border is 18 x 15, so centring gives (100 - 18) / 2 = 41 and (50 - 15) / 2 =
    // 17, the half pixel being dropped.
    AlignCaption(agCenter, u"AB", nullptr, placed, 0, true, false, &font, Rect(0, 0, 100, 50));
    EXPECT_EQ(placed, Rect(41, 17, 59, 32));
}

TEST(ZvEffectText, TextMetricsAndTrueType)
{
    auto bitmap = MakeTextBitmap(10, 10);
    TTextMetric tm;
    ASSERT_TRUE(GetTextMetricsWide(bitmap->Canvas(), tm));
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(IsTrueTypeFont(bitmap->Canvas()), (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0);
}

namespace {

// "AB" (16 x 13 in the built-in font) and a 16 x 16 glyph laid out in (0, 0, 100, 50), top-left.
TZvGlyphTextRects LayOut(TZvGlyphTextLayout& layout, Integer flags = GTF_MEASURE | GTF_GLYPH)
{
    // The bitmap only lends a canvas for the call. The result comes back in rects, and the area is
    // a local copy whose final value is ignored.
    auto bitmap = MakeTextBitmap(100, 50);
    TZvGlyphTextRects rects;
    TRect area = Rect(0, 0, 100, 50);
    DrawGlyphText(bitmap->Canvas(), u"AB", nullptr, rects, 0, flags, true, true, false, &layout, clNone, nullptr,
                  Rect(0, 0, 16, 16), nullptr, area);
    return rects;
}

}  // namespace

TEST(ZvGlyphText, ArrangementsPlaceTextAndGlyph)
{
    // The text rectangle excludes its border of 1 pixel. Text before the glyph ends 1 pixel from
    // it (17 to 18, or 14 to 15), text after it starts 3 pixels on (16 to 19). taRightTop is the
    // one case that lowers the glyph, to y 1.
    struct TCase {
        TZvTextArrange Arrange;
        TRect Text, Glyph;
    } cases[] = {
        {taLeft, Rect(1, 2, 17, 15), Rect(18, 0, 34, 16)},   {taLeftTop, Rect(1, 2, 17, 15), Rect(18, 0, 34, 16)},
        {taRight, Rect(19, 2, 35, 15), Rect(0, 0, 16, 16)},  {taRightTop, Rect(19, 2, 35, 15), Rect(0, 1, 16, 17)},
        {taTop, Rect(1, 1, 17, 14), Rect(0, 15, 16, 31)},    {taTopLeft, Rect(1, 1, 17, 14), Rect(0, 15, 16, 31)},
        {taBottom, Rect(1, 19, 17, 32), Rect(0, 0, 16, 16)}, {taBottomLeft, Rect(1, 19, 17, 32), Rect(0, 0, 16, 16)},
    };
    for (const TCase& c : cases) {
        TZvGlyphTextLayout layout(nullptr);
        layout.SetAlignText2Glyph(c.Arrange);
        const TZvGlyphTextRects rects = LayOut(layout);
        EXPECT_EQ(rects.Text, c.Text) << &c - cases;
        EXPECT_EQ(rects.Glyph, c.Glyph) << &c - cases;
    }
}

TEST(ZvGlyphText, ArrowWidensItsNeighbourAndAlignmentMovesTheBlock)
{
    // The arrow takes 8 pixels. At the text it widens 16 to 24, and apLeftText also moves the text
    // from 19 to 27; at the glyph it widens the glyph to 24 and pushes the text right by the same
    // 8.
    struct TCase {
        TZvArrowPosition Position;
        TRect Text, Glyph;
    } cases[] = {
        {apRightText, Rect(19, 2, 43, 15), Rect(0, 0, 16, 16)},
        {apLeftText, Rect(27, 2, 51, 15), Rect(0, 0, 16, 16)},
        {apRightGlyph, Rect(27, 2, 43, 15), Rect(0, 0, 24, 16)},
        {apLeftGlyph, Rect(27, 2, 43, 15), Rect(0, 0, 24, 16)},
    };
    for (const TCase& c : cases) {
        TZvButtonLayout layout(nullptr);
        layout.SetAlignment(agTopLeft);
        layout.SetArrow(true);
        layout.SetArrowPosition(c.Position);
        const TZvGlyphTextRects rects = LayOut(layout);
        EXPECT_EQ(rects.Text, c.Text) << &c - cases;
        EXPECT_EQ(rects.Glyph, c.Glyph) << &c - cases;
    }
    TZvGlyphTextLayout layout(nullptr);
    layout.SetAlignment(agBottomRight);
    const TZvGlyphTextRects rects = LayOut(layout);
    // The block is 34 wide, 16 for the glyph and 18 for the bordered text, so against the right
    // edge the glyph starts at 66 and the text keeps the last 18 pixels.
    EXPECT_EQ(rects.Glyph, Rect(100 - 34, 50 - 16, 100 - 18, 50));
}

TEST(ZvGlyphText, DrawsGlyphTransparentTextAndArrowAndReturnsTheChosenRectangle)
{
    auto glyph = MakeBitmap(16, 16);
    glyph->Canvas()->Brush()->SetColor(clLime);
    glyph->Canvas()->FillRect(Rect(4, 4, 12, 12));  // white around it is transparent
    auto bitmap = MakeTextBitmap(100, 50);
    bitmap->Canvas()->Brush()->SetStyle(bsSolid);
    bitmap->Canvas()->Brush()->SetColor(clYellow);
    bitmap->Canvas()->FillRect(Rect(0, 0, 100, 50));
    // The solid brush was needed for the yellow ground. Clearing it keeps the text from painting a
    // background of its own.
    bitmap->Canvas()->Brush()->SetStyle(bsClear);
    TZvButtonLayout layout(nullptr);
    layout.SetAlignment(agTopLeft);
    layout.SetArrow(true);
    TRect area = Rect(0, 0, 100, 50);
    DrawGlyphTextBitmap(bitmap->Canvas(), u"AB", nullptr, 0, GTF_ENABLED | GTF_TEXTRECT, true, true, false, &layout,
                        nullptr, glyph.get(), area);
    TCanvas* canvas = bitmap->Canvas();
    EXPECT_EQ(canvas->Pixels(8, 8), clLime);
    EXPECT_EQ(canvas->Pixels(1, 1), clYellow);
    EXPECT_FALSE(IsRectEmpty(ColorBounds(canvas, Rect(19, 2, 35, 15), clBlack)));
    // The arrow of size 3 right in the text rectangle: its top row 5 wide at x 37, y 7.
    EXPECT_EQ(Row(canvas, 7, 36, 43, clBlack), ".#####.");
    // GTF_TEXTRECT selects the text rectangle for the area argument: (19, 2, 43, 15), arrow
    // included, plus the border of 1 pixel on each side.
    EXPECT_EQ(area, Rect(18, 1, 44, 16));
}
