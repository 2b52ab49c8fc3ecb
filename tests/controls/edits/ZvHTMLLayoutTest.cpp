/*
 * Checks how parsed HTML is laid out, found under a point and painted. Parse fills the renderer's
 * own data, a flat vector in which a break item opens each line and carries its height and
 * alignment. Layout tests read these items, hit tests pass a point with an origin and a rectangle,
 * and painting tests draw on a small white bitmap and count pixels of one colour. Colours are
 * counted on the whole bitmap, so it has to be cleared between two drawings.
 */
#include "controls/edits/ZvHTMLRender.h"
#include "controls/foundation/ZvColors.h"
#include "platform/ui/Messages.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

namespace {

class HTMLLayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the glyph sizes: a character is 8 pixels wide, and a run of text measures one
        // pixel more. The switch reaches beyond the fixture, so TearDown turns it off again.
        UseBuiltinFontOnly(true);
        canvas.SetSize(120, 60);
        Clear();
    }
    void TearDown() override { UseBuiltinFontOnly(false); }

    TZvHTMLData& Parse(const char* Text, Integer Width = 0, bool Wrap = false)
    {
        render.Parse(UTF8Decode(Text), Width, Wrap);
        return *render.OwnData();
    }
    TZvHTMLItem* Item(size_t N) { return render.OwnData()->ItemVector().at(N); }
    // The cast is unchecked: N must be the index of a break item, such as 0 for the first line.
    TZvHTMLBreakItem* Line(size_t N) { return static_cast<TZvHTMLBreakItem*>(Item(N)); }
    Integer CellHeight(Integer FontHeight)
    {
        // Measures through an item of its own, so the expected heights come from the font in use
        // and not from fixed numbers.
        TZvHTMLItem probe(render.OwnData());
        probe.FaceName = u"MS Sans Serif";
        probe.FontSize = FontHeight;
        return std::abs(render.FontMetrics(probe).tmHeight);
    }
    void Clear()
    {
        canvas.Canvas()->Brush()->SetColor(clWhite);
        canvas.Canvas()->FillRect(TRect{0, 0, 120, 60});
    }
    void Draw(TColor Contrast = clNone)
    {
        render.Draw(canvas.Canvas(), TPoint{0, 0}, Contrast, TRect{0, 0, 120, 60});
    }
    // Pixels of Color in the rows Top..Bottom - 1 and the columns Left..Right - 1.
    Integer Count(TColor Color, Integer Left = 0, Integer Top = 0, Integer Right = 120, Integer Bottom = 60)
    {
        Integer n = 0;
        for (Integer y = Top; y < Bottom; ++y)
            for (Integer x = Left; x < Right; ++x) n += canvas.Canvas()->Pixels(x, y) == Color;
        return n;
    }

    TZvHTMLRender render;
    TBitmap canvas;
};

}  // namespace

TEST_F(HTMLLayoutTest, LineHeightsAndTextSize)
{
    const Integer h = CellHeight(-11);
    const Integer hs = CellHeight(-9);  // sub- and superscripts measure 2 pixels smaller

    // The items are break, "ab", break, break, "cde", so index 2 is the line that holds no text.
    TZvHTMLData& data = Parse("ab<br><br>cde");
    EXPECT_EQ(Line(0)->ItemHeight, h);
    EXPECT_EQ(Line(2)->ItemHeight, h);  // the empty line between two breaks
    EXPECT_EQ(data.TextHeight, 3 * h);
    EXPECT_EQ(data.TextWidth, 3 * 8 + 1);

    Parse("a<sup>b</sup>");
    // The raised text needs its own height plus two thirds of it. With hs = 12 that would be 12 +
    // 8 = 20, and the line takes this or h, whichever is larger.
    EXPECT_EQ(Line(0)->ItemHeight, std::max(h, hs + 2 * hs / 3));
    Parse("a<sub>b</sub>");
    EXPECT_EQ(Line(0)->ItemHeight, std::max(h, hs + hs / 4));

    // The data object stays the same between parses, so these values apply to the next one. The
    // line gets 40 + 2 = 42, and the whole text one more gap, 44.
    data.LineSpacing = 40;
    data.LineGap = 2;
    Parse("a");
    EXPECT_EQ(Line(0)->ItemHeight, 42);
    EXPECT_EQ(data.TextHeight, 44);
    EXPECT_EQ(Parse("").TextHeight, 0);
}

TEST_F(HTMLLayoutTest, AlignedLinesStartInsideOrAtTheEdge)
{
    // The free space is cut at 0 and then reduced by 1: 101 - 49 - 1 = 51, which gives 51 for
    // right and 25 for centred. For a width of 20 it is -1.
    Parse("<p align=center>abcdef<p align=right>abcdef");  // 49 pixels wide
    EXPECT_EQ(TZvHTMLRender::LineStart(*Line(0), 101), 25);
    EXPECT_EQ(TZvHTMLRender::LineStart(*Line(0), 20), 0);  // -1 div 2 rounds towards zero
    EXPECT_EQ(TZvHTMLRender::LineStart(*Line(2), 101), 51);
    EXPECT_EQ(TZvHTMLRender::LineStart(*Line(2), 20), -1);
}

TEST_F(HTMLLayoutTest, ItemsAndLinksUnderPoints)
{
    const Integer h = CellHeight(-11);
    Parse("ab<a href=\"go\">link</a><br>second");  // 'ab' 0..17, 'link' 17..50
    const TRect rect{0, 0, 100, 100};
    struct Case {
        Integer X, Y;
        // Right edges belong to an item and the earlier item wins: x = 17 lies on both runs and
        // gives "ab", 50 is still the link, 51 is nothing. Index 0 is the break that opens the
        // line.
        Integer Item;  // -1: none
    } cases[] = {{0, 0, 1}, {17, 1, 1}, {18, 1, 2}, {50, h - 1, 2}, {51, 1, -1}, {2, h, 4}, {2, 2 * h, -1}, {-1, 1, -1}};
    for (const Case& c : cases) {
        TZvHTMLItem* expected = c.Item < 0 ? nullptr : Item(c.Item);
        EXPECT_EQ(render.ItemAt(TPoint{c.X, c.Y}, TPoint{0, 0}, rect), expected) << c.X << "," << c.Y;
    }
    WideString link;
    EXPECT_TRUE(render.LinkAt(TPoint{30, 2}, TPoint{0, 0}, link, rect));
    EXPECT_EQ(link, u"go");
    EXPECT_FALSE(render.LinkAt(TPoint{60, 2}, TPoint{0, 0}, link, rect));  // beside the link's text
    EXPECT_FALSE(render.LinkAt(TPoint{5, 2}, TPoint{0, 0}, link, rect));
    // The offset of 10 is added to the point, so 20 is looked up as 30, inside the link.
    EXPECT_TRUE(render.LinkAt(TPoint{20, 2}, TPoint{10, 0}, link, rect));  // scrolled
}

TEST_F(HTMLLayoutTest, TabMovesThroughTheFocusablesAndWraps)
{
    TZvHTMLData& data = Parse("<a href=1>one</a> <a href=2>two</a>");
    ASSERT_EQ(data.Focusables.size(), 2u);
    // Nothing is selected yet, so going back starts from the last link.
    render.FocusPrevious();
    EXPECT_EQ(data.SelectedItem, data.Focusables[1]);
    render.FocusNext();
    EXPECT_EQ(data.SelectedItem, data.Focusables[0]);
    render.FocusPrevious();
    EXPECT_EQ(data.SelectedItem, data.Focusables[1]);

    TWinControl host(nullptr);
    Integer changes = 0;
    render.OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    render.Attach(&host);
    EXPECT_EQ(render.AttachedControl(), &host);
    host.Perform(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(data.SelectedItem, data.Focusables[0]);  // Tab on the last selects the first
    EXPECT_EQ(changes, 1);
    // Drops the links, so the Tab below has nothing to select and must not report a change.
    Parse("");
    host.Perform(WM_KEYDOWN, VK_TAB, 0);  // no data: nothing happens
    EXPECT_EQ(changes, 1);
    // The host is a local, while the renderer belongs to the fixture and lives longer.
    render.Attach(nullptr);
}

TEST_F(HTMLLayoutTest, RunsLinksAndContrast)
{
    Parse("<font color=#ff0000>ab</font>");
    Draw();
    EXPECT_GT(Count(clRed), 0);
    Clear();
    Draw(clBlack);  // a dark contrast lightens the text
    EXPECT_EQ(Count(clRed), 0);
    EXPECT_GT(Count(LightenColor(clRed, 50)), 0);

    Clear();
    Parse("<a href=x>ll</a>");
    Draw();
    bool underline = false;
    // "ll" is 17 pixels wide and its strokes are thin, so only an underline can fill 15 pixels of
    // one row.
    for (Integer y = 0; y < 60; ++y) underline = underline || Count(clBlue, 0, y, 17, y + 1) >= 15;
    EXPECT_TRUE(underline);
}

TEST_F(HTMLLayoutTest, BulletsNumbersRulesAndImages)
{
    Parse("<ul><li>a</ul>");
    // Kept for the numbered list below, which is measured against the same indent.
    const Integer indent = Item(2)->IndentX;
    Draw();
    EXPECT_GT(Count(clBlack, 0, 0, indent - 5, 60), 0);  // the bullet stands in the indent
    Clear();
    Parse("<ol><li>a</ol>");
    Draw();
    EXPECT_EQ(Count(clBlack, 0, 0, indent - 1, 60), 0);
    EXPECT_GT(Count(clBlack, indent, 0, indent + 16, 60), 0);  // "1." inline at the start of the line

    Clear();
    Parse("x<hr width=40>");
    Draw();
    // The rule has a line of its own below "x" and is drawn in its middle as two rows, a
    // face-coloured one above a shadow. It is 40 wide, so x = 45 is still white.
    const Integer y = Line(0)->ItemHeight + Line(2)->ItemHeight / 2;  // the rule's line
    EXPECT_EQ(canvas.Canvas()->Pixels(5, y), ColorToRGB(clBtnFace));
    EXPECT_EQ(canvas.Canvas()->Pixels(5, y + 1), ColorToRGB(clBtnShadow));
    EXPECT_EQ(canvas.Canvas()->Pixels(45, y), clWhite);

    Clear();
    TBitmap picture;
    picture.SetSize(4, 4);
    picture.Canvas()->Brush()->SetColor(clLime);
    picture.Canvas()->FillRect(TRect{0, 0, 4, 4});
    // One red pixel in a lime picture: lime is the colour of the bottom-left corner and is left
    // out, so the count of 1 also shows that the picture is not scaled.
    picture.Canvas()->SetPixels(1, 1, clRed);
    render.OnPictureRequest = TZvHTMLPictureEvent::Bind(
        [&](TObject*, const WideString&, TPicture* Picture) { Picture->Assign(&picture); });
    Parse("<img src=p>");
    Draw();
    EXPECT_EQ(Count(clLime), 0);  // the bottom-left colour is transparent
    EXPECT_EQ(Count(clRed), 1);
}
