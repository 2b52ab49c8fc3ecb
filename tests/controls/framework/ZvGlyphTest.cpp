/*
 * Loads small bitmaps into glyphs and checks how many cells they split into, which cell a state
 * shows, and how prepared images are kept in shared strips. GetImageIndex prepares an image on
 * first use and returns its slot, or -1 when there is none. Glyphs with cells of one size take
 * slots in the same strip, which leaves the cache when its last slot is given back.
 */
#include "controls/framework/ZvGlyph.h"
#include "tests/controls/framework/FrameworkTest.h"

#include <gtest/gtest.h>

namespace {

TBrush SolidBrush(TColor Color)
{
    TBrush brush;
    brush.SetColor(Color);
    return brush;
}

class ZvGlyphTest : public FrameworkTest {
protected:
    static void Load(TZvGlyph& Glyph, Integer Width, Integer Height)
    {
        TBitmap bitmap;
        bitmap.SetSize(Width, Height);
        bitmap.Canvas()->FillRect({0, 0, Width, Height}, SolidBrush(clWhite));
        // Right and bottom are exclusive, so this marks the single pixel (1, 1), which the drawing
        // test looks for later.
        if (Width > 2) bitmap.Canvas()->FillRect({1, 1, 2, 2}, SolidBrush(clRed));
        Glyph.SetBitmap(&bitmap);
    }
};

TEST_F(ZvGlyphTest, CellCountFollowsTheBitmapShape)
{
    struct Case {
        Integer Width, Height, Before, Expected;
    };
    const Case cases[] = {
        {64, 16, 1, 4}, // four square cells
        {96, 16, 3, 1}, // six cells are more than a glyph holds
        {40, 16, 3, 3}, // no whole number of cells: kept
        {0, 16, 3, 1},  // an empty strip never gives 0 cells
    };
    for (const Case& c : cases) {
        TZvGlyph glyph;
        // The count goes in before loading, so the result shows whether the bitmap's shape
        // overrides it: 96 / 16 gives six cells and 3 becomes 1, while 40 / 16 is no whole number
        // and leaves 3.
        glyph.SetNumGlyphs(c.Before);
        Load(glyph, c.Width, c.Height);
        EXPECT_EQ(glyph.NumGlyphs(), c.Expected) << c.Width << "x" << c.Height;
    }
    TZvGlyph glyph;
    glyph.SetNumGlyphs(3);
    glyph.SetNumGlyphs(0);
    EXPECT_EQ(glyph.NumGlyphs(), 3);
    glyph.SetNumGlyphs(9);
    EXPECT_EQ(glyph.NumGlyphs(), 5);
}

TEST_F(ZvGlyphTest, GlyphsOfOneSizeShareAStripThatGoesWithItsLastUser)
{
    auto* first = new TZvGlyph;
    auto* second = new TZvGlyph;
    Load(*first, 32, 16);
    Load(*second, 16, 16);
    const Integer a = first->GetImageIndex(gsUp);
    const Integer b = second->GetImageIndex(gsUp);
    ASSERT_GE(a, 0);
    ASSERT_NE(first->List(), nullptr);
    EXPECT_EQ(first->List(), second->List());
    EXPECT_NE(a, b);
    EXPECT_EQ(first->GetImageIndex(gsUp), a); // prepared once
    EXPECT_EQ(ZvGlyphCache()->ListCount(), 1);

    TZvXGlyphList* strip = first->List();
    // The disabled look takes a slot of its own, so first holds two and second one, which makes
    // three uses.
    const Integer disabled = first->GetImageIndex(gsDisabled);
    EXPECT_EQ(strip->UseCount(), 3);
    delete first;
    EXPECT_EQ(strip->UseCount(), 1);
    TZvGlyph third;
    Load(third, 16, 16);
    EXPECT_EQ(third.GetImageIndex(gsUp), std::min(a, disabled)); // a freed slot is reused
    delete second;
    // The third glyph still holds a slot after second is gone, so the strip lives on until
    // Invalidate gives that slot back.
    EXPECT_EQ(ZvGlyphCache()->ListCount(), 1);
    third.Invalidate();
    EXPECT_TRUE(ZvGlyphCache()->IsEmpty());
}

TEST_F(ZvGlyphTest, StatesPickTheirCells)
{
    struct Case {
        Integer NumGlyphs;
        Byte Style;
        Integer State;
        Integer Cell; // the cell whose pixel (1, 1) the image shows, or -1 for a derived look
    };
    TZvGlyph glyph;
    TBitmap bitmap;
    bitmap.SetSize(64, 16);
    bitmap.Canvas()->FillRect({0, 0, 64, 16}, SolidBrush(clWhite));
    const TColor marks[] = {clRed, clLime, clBlue, clYellow};
    for (Integer i = 0; i < 4; ++i) bitmap.Canvas()->FillRect({i * 16 + 1, 1, i * 16 + 8, 8}, SolidBrush(marks[i]));
    glyph.SetBitmap(&bitmap);
    const Case cases[] = {
        {4, 0, gsUp, 0}, {4, 0, gsDisabled, 1}, {4, 0, gsHot, 2}, {4, 0, gsLatched, 3},
        {4, 0, gsDown, 0}, {4, 0, gsDisabledLatched, 1}, {2, 0, gsHot, 0}, {2, 1, gsHot, 0},
    };
    for (const Case& c : cases) {
        // Loading the bitmap set the count itself, so each case sets its own afterwards. With two
        // cells there is no separate hot cell, and gsHot falls back to cell 0.
        glyph.SetNumGlyphs(c.NumGlyphs);
        glyph.SetStyle(c.Style);
        const Integer slot = glyph.GetImageIndex(c.State);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(glyph.List()->Pixel({2, 2}, slot), marks[c.Cell]) << c.NumGlyphs << "/" << int(c.Style) << "/" << c.State;
    }
    glyph.SetNumGlyphs(1);
    glyph.SetStyle(1);
    const Integer rest = glyph.GetImageIndex(gsUp);
    ASSERT_GE(rest, 0);
    EXPECT_NE(glyph.List()->Pixel({2, 2}, rest), clRed); // greyed at rest
    EXPECT_EQ(glyph.List()->Pixel({2, 2}, glyph.GetImageIndex(gsHot)), clRed);
}

TEST_F(ZvGlyphTest, CellsUnderAPixelAndFullStripsStillDraw)
{
    TBitmap target;
    target.SetSize(40, 40);
    TZvGlyph narrow;
    Load(narrow, 3, 16);
    // Three pixels over five cells leave a width of 0, so no image can be made, and Draw has to
    // return without one.
    narrow.SetNumGlyphs(5);
    EXPECT_EQ(narrow.GetImageIndex(gsUp), -1);
    narrow.Draw(target.Canvas(), u"", nullptr, 0, GTF_ENABLED, nullptr, gsUp, {0, 0, 40, 40});
    EXPECT_TRUE(narrow.List() == nullptr);

    TZvGlyph filler;
    Load(filler, 16, 16);
    ASSERT_GE(filler.GetImageIndex(gsUp), 0);
    TZvXGlyphList* strip = filler.List();
    // Takes slots until AllocSlot returns a negative value, so that late finds the strip full.
    while (strip->AllocSlot() >= 0) {
    }
    TZvGlyph late;
    Load(late, 16, 16);
    target.Canvas()->FillRect({0, 0, 40, 40}, SolidBrush(clBlack));
    late.Draw(target.Canvas(), u"", nullptr, 0, GTF_ENABLED | GTF_TOPLEFT, nullptr, gsUp, {0, 0, 40, 40});
    EXPECT_EQ(late.GetImageIndex(gsUp), -1);
    // No slot was left for late, so red on the black ground shows that Draw painted the glyph
    // without the strip.
    EXPECT_EQ(target.Canvas()->Pixels(late.GlyphRect().Left + 1, late.GlyphRect().Top + 1), clRed);
}

} // namespace
