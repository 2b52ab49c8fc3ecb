/*
 * Compares the emulated text drawing with plain output and with fixed measurements. Drawing cases
 * paint one bitmap through DrawTextWCompat and a second one through the canvas's own text output,
 * then compare the pixels. Measuring cases look at the rectangle, the returned height or the
 * rewritten text instead. The numbers rest on the test bitmaps' font, whose characters are 8
 * pixels wide and whose lines are 13 high; with another font they would all have to be worked out
 * again.
 */
#include "controls/foundation/ZvApplication.h"
#include "controls/foundation/ZvTextDraw.h"
#include "tests/platform/graphics/TextProbe.h"

#include <gtest/gtest.h>

namespace {

// Added to the format flags of each DrawTextWCompat call here, to ask for the emulated drawing.
constexpr Cardinal Emulate = DT_ZV_EMULATE;

// Emulated drawing of Text next to the plain output of Shown at (X, Y), on bitmaps of the same size.
struct TDrawPair {
    std::unique_ptr<TBitmap> Emulated = MakeTextBitmap(80, 40);
    std::unique_ptr<TBitmap> Expected = MakeTextBitmap(80, 40);
};

// Distance from the top of a line to its baseline, used to place the expected underline.
Integer Ascent(TCanvas* canvas)
{
    TTextMetric tm;
    canvas->GetTextMetrics(tm);
    return tm.tmAscent;
}

}  // namespace

TEST(ZvTextEmulation, PrefixesDrawAsThePlainTextWithAnUnderline)
{
    // Underline positions are whole characters: the l in "Fi&le" follows two characters, 2 * 8 =
    // 16. A doubled ampersand shows one and underlines nothing.
    struct TCase {
        const char16_t* Text;
        const char16_t* Shown;
        Integer UnderlineLeft;  // -1: none
    } cases[] = {{u"a&&b", u"a&b", -1}, {u"&File", u"File", 0}, {u"Fi&le", u"File", 16}};
    for (const TCase& c : cases) {
        TDrawPair pair;
        WideString text = c.Text;
        TRect rect = Rect(0, 0, 80, 40);
        EXPECT_EQ(DrawTextWCompat(pair.Emulated->Canvas(), text, -1, rect, Emulate), 13);
        TCanvas* expected = pair.Expected->Canvas();
        expected->ExtTextOut(0, 0, 0, nullptr, std::u16string_view(c.Shown));
        if (c.UnderlineLeft >= 0) {
            // The line is one pixel high and one character wide, and lies one row below the
            // baseline row given by the ascent.
            const Integer y = Ascent(expected) + 1;
            expected->Brush()->SetStyle(bsSolid);
            expected->Brush()->SetColor(clBlack);
            expected->FillRect(Rect(c.UnderlineLeft, y, c.UnderlineLeft + 8, y + 1));
        }
        // c is a reference into the array, so the pointer difference is the index of the failing
        // case.
        EXPECT_TRUE(SamePixels(*pair.Emulated, *pair.Expected)) << &c - cases;
    }
}

TEST(ZvTextEmulation, MeasuresLinesBreaksAndTabs)
{
    auto bitmap = MakeTextBitmap(10, 10);
    struct TCase {
        const char16_t* Text;
        Cardinal Format;
        TRect In;
        TRect Out;
    } cases[] = {
        {u"ab\r\ncdef", DT_CALCRECT, Rect(0, 0, 0, 0), Rect(0, 0, 32, 26)},
        {u"aa bb cc", DT_CALCRECT | DT_WORDBREAK, Rect(0, 0, 48, 0), Rect(0, 0, 40, 26)},
        {u"abcdefgh", DT_CALCRECT | DT_WORDBREAK, Rect(0, 0, 24, 0), Rect(0, 0, 24, 39)},
        {u"a\tb", DT_CALCRECT | DT_EXPANDTABS, Rect(0, 0, 0, 0), Rect(0, 0, 72, 13)},
        {u"ab\r\ncd", DT_CALCRECT | DT_SINGLELINE, Rect(5, 5, 0, 0), Rect(5, 5, 5 + 48, 18)},
        {u"", DT_CALCRECT, Rect(3, 4, 50, 60), Rect(3, 4, 3, 4)},
    };
    for (const TCase& c : cases) {
        WideString text = c.Text;
        TRect rect = c.In;
        const Integer height = DrawTextWCompat(bitmap->Canvas(), text, -1, rect, c.Format | Emulate);
        EXPECT_EQ(rect, c.Out) << &c - cases;
        EXPECT_EQ(height, c.Out.Bottom - c.Out.Top) << &c - cases;
    }
}

TEST(ZvTextEmulation, EllipsesShortenAndCanRewriteTheText)
{
    auto bitmap = MakeTextBitmap(100, 20);
    // In 40 pixels there are 5 cells, two letters and three dots. The path needs 88 pixels and has
    // 80, so the directory gives way and the last component stays whole. Text that fits exactly,
    // 64 for 8 letters, is untouched, and so is text in a width too small even for the dots.
    struct TCase {
        const char16_t* Text;
        Cardinal Format;
        Integer Width;
        const char16_t* Shown;
    } cases[] = {
        {u"abcdefgh", DT_END_ELLIPSIS, 40, u"ab..."},
        {u"c:\\dir\\file", DT_PATH_ELLIPSIS, 80, u"c:...\\file"},
        {u"abcdefgh", DT_END_ELLIPSIS, 64, u"abcdefgh"},
        {u"abc", DT_END_ELLIPSIS, 8, u"abc"},
    };
    for (const TCase& c : cases) {
        // A fresh copy per case, because DT_MODIFYSTRING writes the shortened text back into it.
        WideString text = c.Text;
        TRect rect = Rect(0, 0, c.Width, 20);
        DrawTextWCompat(bitmap->Canvas(), text, -1, rect, DT_SINGLELINE | DT_MODIFYSTRING | c.Format | Emulate);
        EXPECT_EQ(text, WideString(c.Shown));
    }
}

TEST(ZvTextEmulation, PlacesLinesAndTabStops)
{
    // "ab" measures 16 by 13 in a rectangle of 40 by 33: centred at (40 - 16) / 2 = 12 and (33 -
    // 13) / 2 = 10, right and bottom aligned at 24 and 20. DT_TABSTOP takes the tab width from the
    // second byte of the format, so 0x0200 puts b at 16, just where "a b" has it.
    struct TCase {
        const char16_t* Text;
        Cardinal Format;
        TPoint At;
        const char16_t* Shown;
    } cases[] = {
        {u"ab", DT_SINGLELINE | DT_CENTER | DT_VCENTER, {12, 10}, u"ab"},
        {u"ab", DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, {24, 20}, u"ab"},
        {u"a\tb", DT_EXPANDTABS | DT_TABSTOP | 0x0200, {0, 0}, u"a b"},  // tabs every 2 characters
    };
    for (const TCase& c : cases) {
        TDrawPair pair;
        WideString text = c.Text;
        TRect rect = Rect(0, 0, 40, 33);
        DrawTextWCompat(pair.Emulated->Canvas(), text, -1, rect, c.Format | Emulate);
        pair.Expected->Canvas()->ExtTextOut(c.At.X, c.At.Y, 0, nullptr, std::u16string_view(c.Shown));
        EXPECT_TRUE(SamePixels(*pair.Emulated, *pair.Expected)) << &c - cases;
    }
}

TEST(ZvTextDraw, ForcedAnsiOutputGoesThroughTheCodePage)
{
    TDrawPair pair;
    // An application-wide switch, so it is turned off again right after the one call that needs it
    // and before the expected text is drawn.
    ZvApplication()->ForceAnsi = true;
    TRect rect = Rect(0, 0, 80, 40);
    DrawTextWide(pair.Emulated->Canvas(), u"\u03A9\u20AC", -1, rect, DT_NOPREFIX);
    ZvApplication()->ForceAnsi = false;
    TRect same = Rect(0, 0, 80, 40);
    // The omega has no place in the code page and becomes a question mark; the euro sign has one
    // and survives.
    pair.Expected->Canvas()->DrawText(std::u16string_view(u"?\u20AC"), same, DT_NOPREFIX);
    EXPECT_TRUE(SamePixels(*pair.Emulated, *pair.Expected));
    EXPECT_EQ(TextWidthWide(pair.Expected->Canvas(), u"abc"), 24);
    EXPECT_EQ(TextHeightWide(pair.Expected->Canvas(), u"abc"), 13);
}
