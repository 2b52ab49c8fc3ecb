/*
 * Feeds short pieces of markup to an HTML renderer and checks the items its parser produces. The
 * table tests compare one line of text: the fixture's Parse fills the renderer's own data, and
 * Describe writes the items in order as short tokens. What that line leaves out, such as styles,
 * colours, link targets and sizes, is read from single items by index. One renderer serves a whole
 * test, so the expectations also rely on a new parse replacing the items of the one before.
 */
#include "controls/edits/ZvHTMLRender.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

namespace {

// The items in a line: text runs quoted, variables as var(...), breaks by letter (P paragraph, L line,
// S soft, UL and OL list starts, li with the list number), then img, hr and ind.
std::string Describe(TZvHTMLData& Data)
{
    std::string out;
    for (TZvHTMLItem* item : Data.ItemVector()) {
        if (!out.empty()) out += ' ';
        switch (item->Kind) {
        case hkText: out += "'" + UTF8Encode(item->RunText) + "'"; break;
        case hkVariable: out += "var(" + UTF8Encode(item->RunText) + ")"; break;
        case hkParagraph: out += "P"; break;
        case hkLineBreak: out += "L"; break;
        case hkSoftBreak: out += "S"; break;
        case hkBulletList: out += "UL"; break;
        case hkNumberList: out += "OL"; break;
        // The cast is unchecked and relies on list items being TZvHTMLBreakItem objects. Bullets
        // carry the number -1 and print as li-1, numbered items count from 1.
        case hkListItem: out += "li" + std::to_string(static_cast<TZvHTMLBreakItem*>(item)->ListNumber); break;
        case hkImage: out += "img"; break;
        case hkRule: out += "hr"; break;
        case hkIndent: out += "ind"; break;
        default: out += "?"; break;
        }
    }
    return out;
}

class HTMLParserTest : public testing::Test {
protected:
    // The switch is not tied to the render object, so TearDown has to turn it off again for tests
    // that run later.
    void SetUp() override { UseBuiltinFontOnly(true); }
    void TearDown() override { UseBuiltinFontOnly(false); }

    std::string Parse(const char* Text, Integer Width = 0, bool Wrap = false)
    {
        render.Parse(UTF8Decode(Text), Width, Wrap);
        return Describe(*render.OwnData());
    }
    // The n-th item (from 0).
    TZvHTMLItem* Item(size_t N) { return render.OwnData()->ItemVector().at(N); }

    TZvHTMLRender render;
};

}  // namespace

TEST_F(HTMLParserTest, TextToItems)
{
    // A numeric reference that cannot be read, &#; or the hexadecimal &#x41;, gives a space. A
    // number that is no character gives nothing: 55296 is half of a surrogate pair and 1114112 is
    // one past the last code point. An unknown name with its semicolon vanishes, while &amp
    // without one stays as typed. Spaces are joined after decoding, so two &#32; leave one.
    struct Case {
        const char* Text;
        const char* Items;
    } cases[] = {
        {"", ""},
        {"a  b", "P 'a b'"},
        {"a&#32;&#32;b", "P 'a b'"},
        {"a&#;b&#x41;", "P 'a b '"},
        {"x&amp", "P 'x&amp'"},
        {"x & y", "P 'x & y'"},
        {"x&foo;y", "P 'xy'"},
        {"&Eacute;&eacute;&nbsp;&times;&euro;", "P '\u00E9\u00E9 \u00D7\u20AC'"},
        {"&Ucirc;", ""},
        {"&#128512;|&#55296;|&#1114112;|&#99999999999;|&#-65;|&#0;", "P '\U0001F600|||||'"},
        {"a\r\nb\rc\nd\te", "P 'abc\nd\te'"},
        {"a<!-- <b>hidden</b> -->b", "P 'ab'"},
        {"a<!-- open <b>", "P 'a'"},
        {"a<b", "P 'a'"},
        {"a</font>b", "P 'a' 'b'"},
        {"<html>a<blink>b</html>", "P 'ab'"},
        {"<~~who>", "P var(~~) ' '"},
        {"<~~ name=who>", ""},
        {"<input type=foo>x<control vclclass=TNothing>", "P 'x'"},
        {"a<br>b", "P 'a' L 'b'"},
        {"<p align=center>x</p>y", "P 'x' P 'y'"},
        {"<ul><li>a<li>b</ul>c", "P UL li-1 'a' li-1 'b' L 'c'"},
        {"<ol><li>a<li>b</ol><ol><li>c</ol>", "P OL li1 'a' li2 'b' OL li1 'c' L"},  // no blank line between the lists
        {"a<br><ul><li>b</ul>", "P 'a' UL li-1 'b' L"},
        {"a<br>x<ul><li>b</ul>", "P 'a' L 'x' UL li-1 'b' L"},
        {"<a href=x>link</a>after", "P '' 'link' 'after'"},
        {"<a>not a link</a>", "P 'not a link'"},
        {"<hr width=50>", "P L hr L"},
        {"<img src=pic width=20 height=10><img>", "P img"},
        {"<ind width=30 pos=ABS>x<ind>", "P ind 'x'"},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.Text), c.Items) << c.Text;
}

TEST_F(HTMLParserTest, StylesFlagsAndAttributes)
{
    // Item 0 is the paragraph, so the runs start at 1. The tags overlap on purpose: </b> ends bold
    // while <i> is still open, and the third run stays italic.
    Parse("<b>bold<i>both</b>italic</i><sub>sub</sub><s><u>x</u></s>");
    EXPECT_EQ(Item(1)->Style, TFontStyles({fsBold}));
    EXPECT_EQ(Item(2)->Style, TFontStyles({fsBold, fsItalic}));
    EXPECT_EQ(Item(3)->Style, TFontStyles({fsItalic}));
    EXPECT_EQ(Item(4)->ItemFlags, hfSubscript);
    EXPECT_EQ(Item(5)->Style, TFontStyles({fsStrikeOut, fsUnderline}));

    // The items are P, x, P, y, L, z. Alignment 2 is right, matched in capitals too, and the
    // unknown word middle falls back to 0.
    Parse("<p align=RIGHT indent=12>x<p align=middle>y<br>z");
    EXPECT_EQ(static_cast<TZvHTMLBreakItem*>(Item(0))->Alignment(), 2);
    EXPECT_EQ(Item(0)->IndentX, 12);
    EXPECT_EQ(Item(1)->IndentX, 12);  // the run copies its paragraph
    EXPECT_EQ(static_cast<TZvHTMLBreakItem*>(Item(2))->Alignment(), 0);
    EXPECT_EQ(static_cast<TZvHTMLBreakItem*>(Item(4))->Alignment(), 0);  // a line break takes the last alignment

    // The link is item 2 because an empty run stands before it. Runs of spaces shrink to one even
    // inside a quoted value, and the bare attributes x and y do not disturb the href.
    Parse("<a href=\"two  words\" x y>l</a><img src='pic' transparent=solid width=7>");
    EXPECT_EQ(UTF8Encode(Item(2)->LinkTarget), "two words");
    EXPECT_EQ(Item(2)->ItemFlags, hfLink);
    EXPECT_EQ(render.OwnData()->Focusables, std::vector<TZvHTMLItem*>{Item(2)});
    EXPECT_FALSE(Item(3)->ImageTransparent);
    EXPECT_EQ(Item(3)->ItemWidth, 7);
    EXPECT_EQ(Item(3)->ItemHeight, 0);

    Parse("<ind width=30 pos=abs><ind width=x>");
    EXPECT_EQ(Item(1)->ItemFlags, hfAbsoluteIndent);
    EXPECT_EQ(Item(2)->ItemWidth, 0);
    EXPECT_EQ(Item(2)->ItemFlags, 0u);
}

TEST_F(HTMLParserTest, FontSizesAndColours)
{
    // Signed sizes are relative: +2 gives -14 and -1 gives -10, while a size that cannot be read
    // gives -11. A px suffix may follow a space and yields the number itself as a positive height.
    struct SizeCase {
        const char* Size;
        Integer Height;
    } sizes[] = {{"+2", -14}, {"-1", -10}, {"12px", 12}, {" 9 px", 9}, {"3", -26}, {"x", -11}, {"20", 20}};
    for (const SizeCase& c : sizes) {
        Parse((std::string("<font size=\"") + c.Size + "\">x").c_str());
        EXPECT_EQ(Item(1)->FontSize, c.Height) << c.Size;
    }
    struct ColorCase {
        const char* Color;
        TColor Expected;
    } colors[] = {{"#ff0000", clRed}, {"red", clRed}, {"clRed", clRed}, {"#zz", clWindowText}, {"nosuch", clWindowText}};
    for (const ColorCase& c : colors) {
        // The run after </font> must be back at the default colours and at nesting 0, also when
        // the colour given was not understood.
        Parse((std::string("<font color=") + c.Color + " bgcolor=#00ff00>x</font>y").c_str());
        EXPECT_EQ(Item(1)->ForeColor, c.Expected) << c.Color;
        EXPECT_EQ(Item(1)->BackColor, clLime);
        EXPECT_EQ(Item(1)->ColorNesting, 1);
        EXPECT_EQ(Item(2)->ForeColor, clWindowText);
        EXPECT_EQ(Item(2)->BackColor, clNone);
        EXPECT_EQ(Item(2)->ColorNesting, 0);
    }
    // With both face and name present, the value of name is the one kept.
    Parse("<font face=Arial name=Courier background=#zz>x");
    EXPECT_EQ(UTF8Encode(Item(1)->FaceName), "Courier");
    EXPECT_EQ(Item(1)->BackColor, clNone);
}

TEST_F(HTMLParserTest, LinkColours)
{
    // The second and third links each have an empty run ahead of them, which makes m item 5 and n
    // item 7.
    Parse("<font color=red>a<a href=x>l</a>b</font><a href=y color=#00ff00>m</a><a href=z color=bogus>n</a>");
    EXPECT_EQ(Item(2)->ForeColor, clBlue);
    EXPECT_EQ(Item(2)->Style, TFontStyles({fsUnderline}));
    EXPECT_EQ(Item(3)->ForeColor, clRed);  // after the link: the colour of the text before it
    EXPECT_EQ(Item(3)->Style, TFontStyles());
    EXPECT_EQ(Item(5)->ForeColor, clLime);
    // A link colour that cannot be read ends as clNone and not as the usual link blue.
    EXPECT_EQ(Item(7)->ForeColor, clNone);
    EXPECT_EQ(render.OwnData()->Focusables.size(), 3u);

    Parse("<a href=x></a>");  // an empty link leaves no focusable item behind
    EXPECT_TRUE(render.OwnData()->Focusables.empty());
}

TEST_F(HTMLParserTest, VariablesAskTheHost)
{
    std::vector<std::string> asked;
    // The handler receives the value preset to ~~, which is the text shown when no handler changes
    // it.
    render.OnVariableRequest = TZvHTMLVariableEvent::Bind([&](TObject*, const WideString& name, WideString& value) {
        asked.push_back(UTF8Encode(name) + "=" + UTF8Encode(value));
        value = u"42";
    });
    EXPECT_EQ(Parse("n: <~~count>"), "P 'n: ' var(42) ' '");
    EXPECT_EQ(asked, std::vector<std::string>{"count=~~"});
}

TEST_F(HTMLParserTest, WrapModeBreaksLines)
{
    // The built-in font: 8 pixels a character, a run measures 8 n + 1.
    struct Case {
        // At 30 pixels three characters fit (8 * 3 + 1 = 25) and four do not (33), so abcdef
        // splits after c. Widths of 0 and 1 are too small for one character, yet one is still
        // placed on each line. In the bold rows x takes 9 and ab& takes 25, together 34, so the
        // break goes back to before ab.
        const char* Text;
        Integer Width;
        const char* Items;
    } cases[] = {
        {"abc de", 0, "P 'a' S 'b' S 'c' S ' ' S 'd' S 'e'"},
        {"abc de", 1, "P 'a' S 'b' S 'c' S ' ' S 'd' S 'e'"},
        {"ab cd", 30, "P 'ab ' S 'cd'"},
        {"ab cd ef", 50, "P 'ab cd ' S 'ef'"},
        {"abcdef", 30, "P 'abc' S 'def'"},
        {"<b>x</b>ab&amp;c", 30, "P 'x' S 'ab&' S 'c'"},        // the entity is read again whole
        {"<b>x</b>ab&#128512;c", 30, "P 'x' S 'ab\U0001F600' S 'c'"},  // a surrogate pair moves as one
        {"abc", 300, "P 'abc'"},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.Text, c.Width, true), c.Items) << c.Text << " at " << c.Width;
    // MaxWidth keeps the width passed in, not the 25 pixels that abc measures. It comes from the
    // last row, so a row added below with another width changes this value.
    EXPECT_EQ(render.OwnData()->MaxWidth, 300);
}

TEST_F(HTMLParserTest, ParsingIntoAnotherDataLeavesTheOwnOne)
{
    Parse("own");
    TZvHTMLData other;
    render.Parse(u"<b>other", 0, &other, false);
    EXPECT_EQ(Describe(other), "P 'other'");
    EXPECT_EQ(Describe(*render.OwnData()), "P 'own'");
    // The other data is a target for one call; afterwards Data() is the own one again.
    EXPECT_EQ(render.Data(), render.OwnData());
    EXPECT_EQ(other.Render, &render);
}
