/*
 * Checks text layout in DrawText to the pixel: alignment, wrapping, measuring, accelerator marks,
 * ellipses, clipping and limits. Because the built-in font has a fixed cell, positions can be
 * worked out by hand as multiples of 8 and 13. Tests either compare the bounds of the ink with
 * such numbers or draw the expected picture with TextOut, TextRect and FillRect on a second bitmap
 * and compare pixels. Table cases that draw get a fresh bitmap each, since ink left by one case
 * would spoil the next.
 */
#include "platform/graphics/Bitmap.h"
#include "tests/platform/graphics/TextProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The built-in font: every character 8 x 13; the ink of "ab" lies in {1, 4, 14, 11} of its cell.
class DrawTextTest : public TextCanvasTest {};

TEST_F(DrawTextTest, SingleLineAlignment)
{
    // "ab" is 16 wide, so centring in 100 gives (100 - 16) / 2 = 42 and right alignment gives 84.
    // Vertically the two halves are cut to whole numbers separately: 25 - 6 = 19, where (50 - 13)
    // / 2 would give 18.
    struct TCase {
        Cardinal Format;
        TPoint Cell;
    };
    const TCase cases[] = {
        {DT_SINGLELINE, {0, 0}},
        {DT_SINGLELINE | DT_CENTER, {42, 0}},
        {DT_SINGLELINE | DT_RIGHT, {84, 0}},
        {DT_SINGLELINE | DT_VCENTER, {0, 19}},  // 50 / 2 - 13 / 2
        {DT_SINGLELINE | DT_BOTTOM, {0, 37}},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, {42, 19}},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, {84, 37}},
        {DT_VCENTER | DT_BOTTOM | DT_RIGHT, {84, 0}},  // only a single line moves vertically
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Format);
        auto fresh = MakeTextBitmap(120, 60);
        TRect rect{0, 0, 100, 50};
        const Integer height = fresh->Canvas()->DrawText("ab", rect, c.Format);
        EXPECT_EQ(height, c.Cell.Y + 13) << "the foot of the text below the rectangle's top";
        EXPECT_EQ(rect, (TRect{0, 0, 100, 50}));
        EXPECT_EQ(InkBounds(fresh->Canvas(), {0, 0, 120, 60}),
                  (TRect{c.Cell.X + 1, c.Cell.Y + 4, c.Cell.X + 14, c.Cell.Y + 11}));
    }
}

TEST_F(DrawTextTest, CalcRectMeasuresLinesWithoutDrawing)
{
    // Right is a coordinate, not a width: 50 leaves 40 pixels, or five characters. "aaa bbb" needs
    // 56 and wraps, and the blanks at the break are not measured. A word longer than the line is
    // split, a final line break adds no line, and with Right at 0 the width is negative and
    // nothing wraps.
    struct TCase {
        const char* Text;
        Cardinal Format;
        Integer Right;
        Integer Width, Height;
    };
    // The rectangle starts at (10, 20).
    const TCase cases[] = {
        {"ab\ncd\r\nef", 0, 100, 16, 39},
        {"ab\r\n", 0, 100, 16, 13},
        {"a\n\nb", 0, 100, 8, 39},
        {"a\nb", DT_SINGLELINE, 100, 24, 13},
        {"aaa bbb ccc", DT_WORDBREAK, 50, 24, 39},
        {"aaa    bbb", DT_WORDBREAK, 50, 24, 26},
        {"abcdefghij", DT_WORDBREAK, 50, 40, 26},
        {"aaa bbb ccc", DT_WORDBREAK, 0, 88, 13},
        {"aaa bbb ccc", DT_WORDBREAK | DT_SINGLELINE, 18, 88, 13},
        {"a\tb", DT_EXPANDTABS, 100, 72, 13},
        {"a\tb", 0, 100, 24, 13},
        {"&File", 0, 100, 32, 13},
        {"&File", DT_NOPREFIX, 100, 40, 13},
        {"a&&b", 0, 100, 24, 13},
        {"ab&", 0, 100, 16, 13},
        {"abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS, 60, 48, 13},
        {"", 0, 100, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        SCOPED_TRACE(c.Format);
        // The bottom of 25 is less than one line below the top, which shows that measuring is not
        // limited by the height passed in.
        TRect rect{10, 20, c.Right, 25};
        EXPECT_EQ(canvas->DrawText(c.Text, rect, c.Format | DT_CALCRECT), c.Height);
        // Left and top stay where they were; right and bottom are replaced by the measured size.
        EXPECT_EQ(rect, (TRect{10, 20, 10 + c.Width, 20 + c.Height}));
    }
    EXPECT_TRUE(IsRectEmpty(Ink()));
}

TEST_F(DrawTextTest, WrappedLinesAreAlignedEachOnItsOwn)
{
    // Five characters fit into 40 pixels, so each word gets its own line. The left edges are (40 -
    // 16) / 2 = 12, (40 - 32) / 2 = 4 and (40 - 8) / 2 = 16.
    TRect rect{0, 0, 40, 60};
    EXPECT_EQ(canvas->DrawText("aa bbbb c", rect, DT_WORDBREAK | DT_CENTER), 39);
    auto expected = MakeTextBitmap(120, 60);
    expected->Canvas()->TextOut(12, 0, "aa");
    expected->Canvas()->TextOut(4, 13, "bbbb");
    expected->Canvas()->TextOut(16, 26, "c");
    EXPECT_TRUE(SamePixels(*bitmap, *expected));

    auto right = MakeTextBitmap(120, 60);
    rect = {0, 0, 40, 60};
    right->Canvas()->DrawText("aa bbbb", rect, DT_WORDBREAK | DT_RIGHT);
    // Just the first 13 rows are probed, because the wider second line would otherwise hide where
    // "aa" ends.
    EXPECT_EQ(InkBounds(right->Canvas(), {0, 0, 120, 13}).Right, 38) << "the last glyph's ink ends 2 before its cell";
}

TEST_F(DrawTextTest, PrefixUnderlinesTheAccelerator)
{
    // MarkLeft is counted in the shown text, after the ampersands are resolved. In "&&&x" the
    // first pair becomes one "&" and the third marks the x, which is the second character and
    // starts at 8.
    struct TCase {
        const char* Text;
        Cardinal Format;
        const char* Shown;
        Integer MarkLeft;  // -1: no mark
    };
    for (const TCase& c : {TCase{"&File", 0, "File", 0}, TCase{"Fi&le", 0, "File", 16}, TCase{"a&&b", 0, "a&b", -1},
                           TCase{"&File", DT_NOPREFIX, "&File", -1}, TCase{"&&&x", 0, "&x", 8}}) {
        SCOPED_TRACE(c.Text);
        auto drawn = MakeTextBitmap(60, 20);
        TRect rect{0, 0, 60, 20};
        drawn->Canvas()->DrawText(c.Text, rect, c.Format);
        auto expected = MakeTextBitmap(60, 20);
        expected->Canvas()->TextOut(0, 0, c.Shown);
        // The mark is the bottom row of the 13-high cell and as wide as the character. The brush
        // turns black after the text is out, since the brush colour also fills the text
        // background.
        if (c.MarkLeft >= 0) {
            expected->Canvas()->Brush()->SetColor(clBlack);
            expected->Canvas()->FillRect({c.MarkLeft, 12, c.MarkLeft + 8, 13});
        }
        EXPECT_TRUE(SamePixels(*drawn, *expected));
    }
}

TEST_F(DrawTextTest, EllipsesShortenLinesThatDoNotFit)
{
    // Width divided by 8 gives the characters that fit: 50 holds six, so three letters and three
    // dots remain. A path keeps its last part as long as possible and loses directories first.
    // DT_END_ELLIPSIS shortens the last line alone, while DT_WORD_ELLIPSIS shortens each line that
    // is too long.
    struct TCase {
        const char* Text;
        Cardinal Format;
        Integer Width;
        std::vector<const char*> Lines;
    };
    const TCase cases[] = {
        {"abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS, 50, {"abc..."}},
        {"abc", DT_SINGLELINE | DT_END_ELLIPSIS, 50, {"abc"}},
        {"abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS, 10, {"..."}},
        {"C:\\dir\\sub\\file.txt", DT_SINGLELINE | DT_PATH_ELLIPSIS, 120, {"C:\\...\\file.txt"}},
        {"/usr/share/zentavor/Langs/German.lng", DT_SINGLELINE | DT_PATH_ELLIPSIS, 160, {"/usr/s.../German.lng"}},
        {"C:\\averyveryverylongname.txt", DT_SINGLELINE | DT_PATH_ELLIPSIS, 80, {"...\\ave..."}},
        {"nodirectory.txt", DT_SINGLELINE | DT_PATH_ELLIPSIS, 80, {"nodirec..."}},
        {"abcdefghij\nabcdefghij", DT_END_ELLIPSIS, 50, {"abcdefghij", "abc..."}},
        {"abcdefghij\nabcdefghij", DT_WORD_ELLIPSIS, 50, {"abc...", "abc..."}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        auto drawn = MakeTextBitmap(200, 30);
        TRect rect{0, 0, c.Width, 30};
        drawn->Canvas()->DrawText(c.Text, rect, c.Format);
        auto expected = MakeTextBitmap(200, 30);
        // TextRect cuts at the same rectangle as DrawText. That matters for rows whose text is
        // still too wide, such as the three dots (24 pixels) in a width of 10.
        for (size_t i = 0; i < c.Lines.size(); ++i)
            expected->Canvas()->TextRect({0, 0, c.Width, 30}, 0, static_cast<Integer>(i) * 13, c.Lines[i]);
        EXPECT_TRUE(SamePixels(*drawn, *expected));
    }
}

TEST_F(DrawTextTest, ClipsToTheRectangleUnlessNoClip)
{
    // Two cells fit between 4 and 20, and the second one's ink ends 2 before its cell, at 18.
    // Without clipping six cells reach 52 and the ink 50. The second call may draw over the first
    // because it starts at the same place.
    TRect rect{4, 4, 20, 30};
    canvas->DrawText("HHHHHH", rect, 0);
    EXPECT_EQ(Ink(), (TRect{5, 8, 18, 15}));
    canvas->DrawText("HHHHHH", rect, DT_NOCLIP);
    EXPECT_EQ(Ink(), (TRect{5, 8, 50, 15}));
}

TEST_F(DrawTextTest, LinesBelowTheRectangleAreLeftOut)
{
    // The line at 13 is cut by the edge at 20. By default it is drawn and counted, with
    // DT_EDITCONTROL it is dropped, and with DT_NOCLIP even the line at 26 is drawn.
    struct TCase {
        Cardinal Format;
        Integer Height;
    };
    // Lines start at 0, 13 and 26 in a rectangle 20 high.
    for (const TCase& c : {TCase{0, 26}, TCase{DT_EDITCONTROL, 13}, TCase{DT_NOCLIP, 39}}) {
        SCOPED_TRACE(c.Format);
        auto fresh = MakeTextBitmap(60, 60);
        TRect rect{0, 0, 50, 20};
        EXPECT_EQ(fresh->Canvas()->DrawText("a\nb\nc", rect, c.Format), c.Height);
        // Probing starts at row 26, so this sees the third line alone: its ink ends at 26 + 11 =
        // 37, and an area without ink reports 0.
        EXPECT_EQ(InkBounds(fresh->Canvas(), {0, 26, 60, 60}).Bottom, c.Format == DT_NOCLIP ? 37 : 0);
    }
}

TEST_F(DrawTextTest, OpaqueBackgroundFillsEachLinesCell)
{
    canvas->Brush()->SetColor(clYellow);
    TRect rect{0, 0, 100, 50};
    canvas->DrawText("ab\nc", rect, 0);
    // Yellow and black together must fill the cell of "ab" completely, so no pixel of the old
    // white may remain in it.
    EXPECT_EQ(CountPixels(canvas, {0, 0, 16, 13}, clYellow) + CountPixels(canvas, {0, 0, 16, 13}, clBlack), 16 * 13);
    EXPECT_EQ(canvas->Pixels(7, 20), clYellow);
    EXPECT_EQ(canvas->Pixels(8, 20), clWhite) << "the second line is one character wide";
    EXPECT_EQ(canvas->Pixels(16, 0), clWhite);
}

TEST_F(DrawTextTest, ExtremeRectanglesKeepToTheIntegerRange)
{
    // The height of this rectangle does not fit into 32 bits. The foot would be 2147483647 - 6 +
    // 13 below the top, 7 more than an Integer holds, so the result stops at INT32_MAX.
    TRect whole{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_EQ(canvas->DrawText("ab", whole, DT_SINGLELINE | DT_CENTER | DT_VCENTER), INT32_MAX)
        << "the foot lies beyond the range";
    whole = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_EQ(canvas->DrawText("ab\ncd", whole, DT_RIGHT | DT_WORDBREAK | DT_END_ELLIPSIS), 26);

    // The text needs 24 by 26 pixels but 8 are left before the limit. The corner stops at
    // INT32_MAX instead of wrapping round to negative, while the returned height stays the true
    // 26.
    TRect edge{INT32_MAX - 8, INT32_MAX - 8, 0, 0};
    EXPECT_EQ(canvas->DrawText("abc\ndef", edge, DT_CALCRECT), 26);
    EXPECT_EQ(edge, (TRect{INT32_MAX - 8, INT32_MAX - 8, INT32_MAX, INT32_MAX}));
}

TEST_F(DrawTextTest, WideAndUtf8TextDrawAlike)
{
    TRect rect{0, 0, 100, 20};
    canvas->DrawText(u"Gr\u00FC\u00DFe &x", rect, DT_SINGLELINE);
    auto utf8 = MakeTextBitmap(120, 60);
    // The literal is split after \x9F because the following e is a hex digit and would be read as
    // part of the escape.
    utf8->Canvas()->DrawText(
        "Gr\xC3\xBC\xC3\x9F"
        "e &x",
        rect, DT_SINGLELINE);
    EXPECT_TRUE(SamePixels(*bitmap, *utf8));
    // The underline spans the full cell, so the ink reaches 56 and not 54 as it would for a bare
    // glyph.
    EXPECT_EQ(InkBounds(canvas, {0, 0, 120, 60}).Right, 8 * 7) << "seven characters, the last underlined";
}

}  // namespace
