/*
 * Draws text on small white bitmaps and compares single pixels, rows and ink bounds with positions
 * worked out from the built-in font's cell of 8 x 13 pixels. The fixture's canvas starts with
 * black text and a clear brush, so whatever is not white was put there by the call under test.
 * Tests that go through several settings take a fresh bitmap for each, as brush, font and
 * alignment stay on the canvas. The cases run from plain placement through background, clipping,
 * alignment and rotation to coordinates near the integer limits.
 */
#include "platform/graphics/Bitmap.h"
#include "tests/platform/graphics/TextProbe.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// In the built-in font "H" has ink in cell columns 1 and 5 of rows 4 to 10, and in columns 1..5 of row 7.

class TextOutTest : public TextCanvasTest {};

TEST_F(TextOutTest, WritesTheGlyphsFromTheCellsTopLeftAndMovesThePen)
{
    canvas->TextOut(10, 5, "H");
    // Cell row 4 lies at y 5 + 4 = 9 and the crossbar, row 7, at y 12. The pen moves by the cell
    // width of 8, not by the ink width.
    EXPECT_EQ(Row(canvas, 9, 10, 18, clBlack), ".#...#..");
    EXPECT_EQ(Row(canvas, 12, 10, 18, clBlack), ".#####..");
    EXPECT_EQ(Ink(), (TRect{11, 9, 16, 16}));
    EXPECT_EQ(canvas->PenPos(), (TPoint{18, 5}));

    // With the origin at -20, logical x 10 is device x 30. Pixels reads in logical coordinates
    // too, so the same crossbar is found at 10 now and at 30 once the origin is back at 0.
    canvas->SetWindowOrgEx(-20, 0);
    canvas->TextOut(10, 25, "H");
    EXPECT_EQ(Row(canvas, 32, 10, 18, clBlack), ".#####..") << "logical coordinates";
    canvas->SetWindowOrgEx(0, 0);
    EXPECT_EQ(Row(canvas, 32, 30, 38, clBlack), ".#####..");
}

TEST_F(TextOutTest, BackgroundModeDecidesWhetherTheCellIsFilled)
{
    struct TCase {
        const char* Name;
        std::function<void(TCanvas*)> Set;
        TColor Cell;
    };
    const TCase cases[] = {
        {"solid brush", [](TCanvas* c) { c->Brush()->SetColor(clYellow); }, clYellow},
        {"clear brush", [](TCanvas* c) { c->Brush()->SetStyle(bsClear); }, clWhite},
        {"hatched brush", [](TCanvas* c) { c->Brush()->SetStyle(bsCross); }, clWhite},
        {"transparent mode",
         [](TCanvas* c) {
             c->Brush()->SetColor(clYellow);
             // The transparent mode must win over the solid brush, which alone would fill the cell
             // as in the first case.
             c->SetBkMode(TRANSPARENT);
         },
         clWhite},
        {"background colour",
         [](TCanvas* c) {
             c->Brush()->SetColor(clYellow);
             // Set after the brush colour, so that the background colour is the one that counts.
             c->SetBkColor(clAqua);
         },
         clAqua},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto fresh = MakeTextBitmap(40, 30);
        TCanvas* target = fresh->Canvas();
        c.Set(target);
        // Two cells cover x 10 to 25 and y 5 to 17. The last three checks read the pixels just
        // right of, below and left of that block.
        target->TextOut(10, 5, "HH");
        EXPECT_EQ(target->Pixels(10, 5), c.Cell);
        EXPECT_EQ(target->Pixels(25, 17), c.Cell) << "the cell's last pixel";
        EXPECT_EQ(target->Pixels(11, 9), clBlack);
        EXPECT_EQ(target->Pixels(26, 5), clWhite);
        EXPECT_EQ(target->Pixels(10, 18), clWhite);
        EXPECT_EQ(target->Pixels(9, 5), clWhite);
    }
}

TEST_F(TextOutTest, TextRectClipsToItsRectangleAndFillsItUnlessTheBrushIsClear)
{
    const TRect rect{5, 8, 25, 15};
    canvas->Brush()->SetColor(clYellow);
    // The text begins at x 3, outside the rectangle, so its first crossbar, x 4 to 8, loses one
    // pixel and shows as four. The third one, x 20 to 24, just fits.
    canvas->TextRect(rect, 3, 4, "HHHHHH");
    EXPECT_EQ(Ink(), rect);
    EXPECT_EQ(canvas->Pixels(5, 8), clYellow);
    EXPECT_EQ(Row(canvas, 11, 0, 30, clBlack), ".....####...#####...#####.....")
        << "row 7 of the cell, cut at 5 and 25";

    auto clear = MakeTextBitmap(60, 60);
    clear->Canvas()->TextRect(rect, 3, 4, "HHHHHH");
    // The glyphs alone also reach all four edges: their ink rows 4 to 10 lie at y 8 to 14, and the
    // crossbars touch x 5 and x 24.
    EXPECT_EQ(InkBounds(clear->Canvas(), {0, 0, 60, 60}), rect);
    EXPECT_EQ(clear->Canvas()->Pixels(6, 8), clWhite) << "only the glyphs";
}

TEST_F(TextOutTest, OpaqueExtTextOutWithoutTextFillsWithTheBackgroundColour)
{
    // ETO_OPAQUE fills the rectangle even in transparent mode and without text: 10 x 6 = 60
    // pixels.
    canvas->SetBkMode(TRANSPARENT);
    canvas->SetBkColor(clLime);
    const TRect rect{2, 3, 12, 9};
    EXPECT_TRUE(canvas->ExtTextOut(2, 3, ETO_OPAQUE, &rect, ""));
    EXPECT_EQ(CountPixels(canvas, {0, 0, 60, 60}, clLime), 60);
    EXPECT_EQ(Ink(), rect);
}

TEST_F(TextOutTest, TextAlignmentNamesThePointOnTheCell)
{
    // Cell is the top left corner that the alignment should give. TA_RIGHT moves it 16 left to 24,
    // TA_CENTER 8 left to 32, TA_BOTTOM 13 up to 17 and TA_BASELINE 11 up to 19.
    struct TCase {
        Cardinal Align;
        TPoint Cell;
    };
    // "HH" is 16 x 13; the reference point is (40, 30).
    for (const TCase& c : {TCase{TA_LEFT | TA_TOP, {40, 30}}, TCase{TA_RIGHT, {24, 30}}, TCase{TA_CENTER, {32, 30}},
                           TCase{TA_BASELINE, {40, 19}}, TCase{TA_BOTTOM | TA_RIGHT, {24, 17}},
                           TCase{TA_BASELINE | TA_CENTER, {32, 19}}}) {
        SCOPED_TRACE(c.Align);
        auto fresh = MakeTextBitmap(60, 60);
        // The call returns the alignment it replaces, which shows the default of a new canvas.
        EXPECT_EQ(fresh->Canvas()->SetTextAlign(c.Align), TA_LEFT | TA_TOP);
        fresh->Canvas()->TextOut(40, 30, "HH");
        // The ink begins in column 1 of the first cell and ends in column 5 of the second, 8 + 5 =
        // 13, so the exclusive right edge is 14.
        EXPECT_EQ(InkBounds(fresh->Canvas(), {0, 0, 60, 60}),
                  (TRect{c.Cell.X + 1, c.Cell.Y + 4, c.Cell.X + 14, c.Cell.Y + 11}));
    }
}

TEST_F(TextOutTest, UpdateCpWritesAtThePenPositionAndMovesIt)
{
    canvas->SetTextAlign(TA_UPDATECP);
    canvas->MoveTo(5, 7);
    // The coordinates 0, 0 are ignored under TA_UPDATECP. The first call moves the pen from 5 to
    // 21 and the second, with UTF-16 text, to 37.
    canvas->ExtTextOut(0, 0, 0, nullptr, "ab");
    canvas->ExtTextOut(0, 0, 0, nullptr, u"cd");
    EXPECT_EQ(canvas->PenPos(), (TPoint{37, 7}));
    auto expected = MakeTextBitmap(120, 60);
    expected->Canvas()->TextOut(5, 7, "abcd");
    EXPECT_TRUE(SamePixels(*bitmap, *expected));

    canvas->SetTextAlign(TA_UPDATECP | TA_RIGHT);
    // The text ends at the pen, filling x 29 to 36, and the pen goes to its left end.
    canvas->ExtTextOut(0, 0, 0, nullptr, "x");
    EXPECT_EQ(canvas->PenPos(), (TPoint{29, 7})) << "right-aligned text moves the position back";

    canvas->SaveDC();
    canvas->SetTextAlign(TA_BASELINE);
    canvas->SetTextCharacterExtra(3);
    // -1 goes back to the state saved last, undoing both the alignment and the character spacing.
    canvas->RestoreDC(-1);
    EXPECT_EQ(canvas->GetTextAlign(), TA_UPDATECP | TA_RIGHT);
    EXPECT_EQ(canvas->GetTextCharacterExtra(), 0);
}

TEST_F(TextOutTest, QuarterTurnsMoveEveryPixelExactly)
{
    auto upright = MakeTextBitmap(60, 60);
    upright->Canvas()->TextOut(30, 30, "Fj");
    struct TCase {
        Integer Orientation;
        std::function<TPoint(Integer u, Integer v)> Where;  // the pixel u along and v below the baseline start
    };
    // Orientation counts tenths of a degree, anticlockwise. The turn is about the corner point
    // (30, 30), so pixels that end up left of it or above it start at 29: at 900, the pixel 5
    // along moves from (35, 30) to (30, 24). Angles below 0 or above 3600 wrap round, so -900
    // equals 2700 and 4500 equals 900.
    const TCase cases[] = {
        {900,
         [](Integer u, Integer v) {
             return TPoint{30 + v, 29 - u};
         }},
        {1800,
         [](Integer u, Integer v) {
             return TPoint{29 - u, 29 - v};
         }},
        {2700,
         [](Integer u, Integer v) {
             return TPoint{29 - v, 30 + u};
         }},
        {-900,
         [](Integer u, Integer v) {
             return TPoint{29 - v, 30 + u};
         }},
        {3600 + 900,
         [](Integer u, Integer v) {
             return TPoint{30 + v, 29 - u};
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Orientation);
        auto turned = MakeTextBitmap(60, 60);
        turned->Canvas()->Font()->SetOrientation(c.Orientation);
        turned->Canvas()->TextOut(30, 30, "Fj");
        int mismatches = 0;
        for (Integer v = 0; v < 13; ++v) {
            for (Integer u = 0; u < 16; ++u) {
                const TPoint p = c.Where(u, v);
                mismatches += upright->Canvas()->Pixels(30 + u, 30 + v) != turned->Canvas()->Pixels(p.X, p.Y);
            }
        }
        EXPECT_EQ(mismatches, 0);
        // The loop looks only inside the turned cell. Equal totals show that no ink fell outside
        // it.
        EXPECT_EQ(CountPixels(turned->Canvas(), {0, 0, 60, 60}, clBlack),
                  CountPixels(upright->Canvas(), {0, 0, 60, 60}, clBlack));
    }
}

TEST_F(TextOutTest, TurnedTextStaysWithinItsTurnedCell)
{
    canvas->Font()->SetOrientation(450);
    canvas->Brush()->SetColor(clYellow);
    canvas->TextOut(20, 40, "HHH");
    // The cell (24 x 13) turned by 45 degrees about (20, 40).
    const TRect ink = Ink();
    // At 45 degrees the length of 24 goes 17 right and 17 up, and the height of 13 goes 9.2 right
    // and 9.2 down. That bounds the cell by 26.2 to the right, 17 up and 9.2 down, each rounded up
    // here.
    EXPECT_GE(ink.Left, 20);
    EXPECT_LE(ink.Right, 20 + 27);
    EXPECT_GE(ink.Top, 40 - 18);
    EXPECT_LE(ink.Bottom, 40 + 10);
    EXPECT_GT(CountPixels(canvas, ink, clYellow), 150) << "the turned cell is filled";
}

TEST_F(TextOutTest, StylesOfTheBuiltinFont)
{
    struct TCase {
        TFontStyles Style;
        Integer Row;
        const char* Ink;  // of "HH" written at x 4
    };
    // Upright, the strokes of the first "H" stand at x 5 and 9. Bold adds a pixel to the right of
    // each without widening the cell, and italic moves the top row to 6 and 10.
    const TCase cases[] = {
        {{fsUnderline}, 12, "....################...."}, {{}, 12, "........................"},
        {{fsStrikeOut}, 8, "....################...."},  {{fsBold}, 4, ".....##..##..##..##....."},
        {{fsItalic}, 4, "......#...#...#...#....."},   // the top leans right
        {{fsItalic}, 10, ".....#...#...#...#......"},  // the baseline stays
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row);
        auto fresh = MakeTextBitmap(30, 20);
        fresh->Canvas()->Font()->SetStyle(c.Style);
        fresh->Canvas()->TextOut(4, 0, "HH");
        EXPECT_EQ(Row(fresh->Canvas(), c.Row, 0, 24, clBlack), c.Ink);
    }
}

TEST_F(TextOutTest, ClipRegionLimitsTheText)
{
    // Two strips with a gap from x 14 to 21. The third crossbar, x 17 to 21, falls wholly into it.
    TRegion region = TRegion::Combine(TRegion({0, 0, 14, 60}), TRegion({22, 0, 30, 60}), RGN_OR);
    canvas->SelectClipRgn(&region);
    canvas->Brush()->SetColor(clYellow);
    canvas->TextOut(0, 0, "HHHH");
    EXPECT_EQ(Row(canvas, 7, 0, 34, clBlack), ".#####...#####...........#####....");
    // Pixels outside the clip region can't be read either, so the row above would show dots there
    // whatever was drawn. Only after the region is taken away can the gap be checked.
    EXPECT_EQ(canvas->Pixels(16, 2), CLR_INVALID);
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), clYellow);
    canvas->SelectClipRgn(nullptr);
    EXPECT_EQ(canvas->Pixels(16, 2), clWhite) << "nothing drawn outside the region";
}

TEST_F(TextOutTest, TextOnEveryPixelFormat)
{
    struct TCase {
        TPixelFormat Format;
        TColor Ink;
    };
    // One bit per pixel can't hold red, so the ink comes out black there.
    for (const TCase& c :
         {TCase{pf1bit, clBlack}, TCase{pf4bit, clRed}, TCase{pf8bit, clRed}, TCase{pf15bit, clRed},
          TCase{pf16bit, clRed}, TCase{pf24bit, clRed}, TCase{pf32bit, clRed}, TCase{pfDevice, clRed}}) {
        SCOPED_TRACE(c.Format);
        auto fresh = MakeTextBitmap(20, 16, c.Format);
        TCanvas* target = fresh->Canvas();
        target->Font()->SetColor(clRed);
        target->TextOut(0, 0, "H");
        EXPECT_EQ(target->Pixels(1, 4), c.Ink);
        EXPECT_EQ(target->Pixels(5, 10), c.Ink);
        EXPECT_EQ(target->Pixels(2, 4), clWhite);
        // Six rows with two pixels and the crossbar with five make 17.
        EXPECT_EQ(CountPixels(target, {0, 0, 20, 16}, c.Ink), 17);
    }
}

TEST_F(TextOutTest, TextFarOutsideOrHugeDrawsOnlyWhatIsVisible)
{
    canvas->TextOut(-100000, -100000, "HHHH");
    canvas->TextOut(2000000000, 5, "HHHH");
    EXPECT_TRUE(IsRectEmpty(Ink()));
    // Four characters with this spacing go far beyond 32 bits in either direction, and right and
    // centre alignment subtract that width from the start.
    for (const Integer extra : {INT32_MAX, INT32_MIN}) {
        canvas->SetTextCharacterExtra(extra);
        for (const Cardinal align : {TA_LEFT, TA_RIGHT, TA_CENTER}) {
            canvas->SetTextAlign(align);
            canvas->TextOut(2000000000, 5, "HHHH");
        }
    }
    EXPECT_TRUE(IsRectEmpty(Ink()));
    // Without these resets the huge text would be placed with the last alignment and spacing of
    // the loop.
    canvas->SetTextAlign(TA_LEFT);
    canvas->SetTextCharacterExtra(0);

    canvas->Font()->SetHeight(-100000);
    canvas->Font()->SetOrientation(450);
    canvas->Brush()->SetColor(clYellow);
    // The cell's top edge runs up at 45 degrees through (-500, 500) and (0, 0), so the whole
    // bitmap lies below it, inside the cell. The glyphs' ink begins much deeper, which leaves only
    // background in view.
    canvas->TextOut(-500, 500, std::string(20000, 'H'));
    EXPECT_EQ(CountPixels(canvas, {0, 0, 60, 60}, clYellow), 60 * 60) << "the visible part of a huge cell";
}

}  // namespace
