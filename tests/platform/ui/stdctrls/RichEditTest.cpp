/*
 * Tests the rich edit through what it paints, the positions it reports and the edit messages it
 * answers. The fixture's NewRichEdit has to run first, because the other helpers work on the rich
 * edit it stores. Append adds coloured text at the end, WrapAt fixes the width in characters, and
 * LineRect and DisplayLines turn display line numbers into rectangles and text for the checks.
 * Line numbers in the edit messages count display lines, so they differ from the lines of the text
 * as soon as something wraps.
 */
#include "platform/rtl/Strings.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/RichEdit.h"
#include "tests/platform/ui/stdctrls/TextControlTest.h"

namespace {

constexpr TColor green = 0x008000;

class RichEditTest : public TextControlTest {
protected:
    // Creates a second rich edit below the first, so that a test can move the focus away from the
    // one under test. Its top at 120 is clear of the default bottom edge at 10 + 80 = 90.
    TRichEdit* NewRichEdit(Integer Width = 200, Integer Height = 80)
    {
        form = NewForm();
        other = Child<TRichEdit>(form, 10, 120, 50, 40);
        rich = Child<TRichEdit>(form, 10, 10, Width, Height);
        form->Show();
        Pump();
        return rich;
    }
    // Appends text at the end in a colour, as the monitor does.
    void Append(const AnsiString& Text, TColor Color, Integer Size = 8)
    {
        // The order matters: the caret goes to the end first, then the attributes are set for the
        // insertion point, and the text inserted last takes them on. Setting the attributes before
        // moving would apply them at the old selection.
        rich->SetSelStart(rich->RichText().TextLength());
        rich->SelAttributes()->SetColor(Color);
        rich->SelAttributes()->SetSize(Size);
        rich->SelAttributes()->SetName("Arial");
        rich->SetSelText(Text);
    }
    // The client rectangle of a line that is in view.
    TRect LineRect(Integer Line)
    {
        const Integer start = static_cast<Integer>(rich->Perform(EM_LINEINDEX, Line));
        const Integer next = static_cast<Integer>(rich->Perform(EM_LINEINDEX, Line + 1));
        const TPoint top = PosOf(rich, start);
        // EM_LINEINDEX gives a negative index when there is no following line. The last line then
        // has no next top to measure against and is taken to be 10 pixels high.
        const Integer bottom = next >= 0 ? PosOf(rich, next).Y : top.Y + 10;
        return Rect(top.X, top.Y, rich->ClientWidth() - 2, bottom);
    }
    // Sizes the rich edit so that its text area holds Chars characters of the text Append adds; the first call
    // measures them in the empty rich edit.
    void WrapAt(Integer Chars)
    {
        // Zero means not measured yet. The first call empties the rich edit, so it has to come
        // before a test adds its text; later calls reuse the width and leave the text alone.
        if (charWidth == 0) {
            Append("0123456789", clBlack);
            charWidth = (PosOf(rich, 10).X - PosOf(rich, 0).X) / 10;
            rich->Clear();
        }
        // The part of the width that text cannot use: the border around the client area plus 2
        // pixels inside it.
        const Integer frame = rich->Width() - rich->ClientWidth() + 2;
        rich->SetBounds(rich->Left(), rich->Top(), Chars * charWidth + frame, rich->Height());
    }
    // The text of each display line, without line breaks.
    std::vector<AnsiString> DisplayLines()
    {
        // Line indexes count UTF-16 units, so the UTF-8 text is widened before it is cut and each
        // piece is converted back.
        const WideString text = UTF8Decode(rich->Text());
        std::vector<AnsiString> lines;
        const auto count = static_cast<Integer>(rich->Perform(EM_GETLINECOUNT));
        for (Integer line = 0; line < count; ++line) {
            const auto start = static_cast<size_t>(rich->Perform(EM_LINEINDEX, line));
            const size_t end =
                line + 1 < count ? static_cast<size_t>(rich->Perform(EM_LINEINDEX, line + 1)) : text.size();
            WideString shown = text.substr(start, end - start);
            // A line that ends in a break holds it as its last unit, while a line that ends by
            // wrapping has none and keeps its trailing blank.
            if (!shown.empty() && shown.back() == u'\n') shown.pop_back();
            lines.push_back(UTF8Encode(shown));
        }
        return lines;
    }
    TForm* form = nullptr;
    TRichEdit* other = nullptr;
    TRichEdit* rich = nullptr;
    Integer charWidth = 0;
};

TEST_F(RichEditTest, AppendedLinesKeepTheirOwnColours)
{
    NewRichEdit();
    Append("sent\r\n", green);
    Append("received\r\n", clBlack);
    Append("more sent\r\n", green);
    // The break after the last line does not count as a fourth line here, whereas EM_GETLINECOUNT
    // does count the empty line after it.
    EXPECT_EQ(rich->Lines()->Count(), 3);
    EXPECT_EQ(rich->Lines()->Strings(1), "received");
    const struct {
        Integer Line;
        TColor Ink;
        TColor Absent;
    } cases[] = {{0, green, clBlack}, {1, clBlack, green}, {2, green, clBlack}};
    for (const auto& c : cases) {
        EXPECT_GT(InkIn(rich, LineRect(c.Line), c.Ink), 0) << c.Line;
        EXPECT_EQ(InkIn(rich, LineRect(c.Line), c.Absent), 0) << c.Line;
    }
    // The attributes of the selection read back.
    rich->SetSelStart(0);
    rich->SetSelLength(2);
    EXPECT_EQ(rich->SelAttributes()->Color(), green);
    EXPECT_EQ(rich->SelAttributes()->Name(), "Arial");
}

TEST_F(RichEditTest, ALargerRunMakesItsLineTaller)
{
    NewRichEdit();
    Append("small\r\n", clBlack);
    Append("big", clBlack, 16);
    // The break arrives with this run at size 8, so "big" is the only text of size 16 and sets the
    // height of its line alone.
    Append("\r\nafter", clBlack);
    const Integer small = LineRect(0).Height();
    EXPECT_GT(LineRect(1).Height(), small);
    EXPECT_EQ(LineRect(2).Top - LineRect(1).Top, LineRect(1).Height());
}

TEST_F(RichEditTest, AppendingKeepsTheCaretInViewAndClearEmpties)
{
    NewRichEdit();
    for (int i = 0; i < 500; ++i) Append("line " + std::to_string(i) + "\r\n", i % 2 ? clBlack : green);
    rich->Perform(EM_SCROLLCARET);
    // 500 lines plus the empty one after the last break.
    EXPECT_EQ(rich->Perform(EM_GETLINECOUNT), 501);
    const auto top = rich->Perform(EM_GETFIRSTVISIBLELINE);
    EXPECT_GT(top, 490);
    const TPoint caret = PosOf(rich, rich->SelStart());
    EXPECT_GE(caret.Y, 0);
    EXPECT_LT(caret.Y, rich->ClientHeight());
    // No line wraps here, so the display line number equals i, and its parity tells which colour
    // the line was given.
    EXPECT_GT(InkIn(rich, LineRect(top), top % 2 ? clBlack : green), 0);

    rich->Clear();
    EXPECT_EQ(rich->Text(), "");
    EXPECT_EQ(rich->Perform(EM_GETFIRSTVISIBLELINE), 0);
    rich->Lines()->Add("plain");
    EXPECT_EQ(rich->Lines()->Count(), 1);
}

TEST_F(RichEditTest, ReadOnlyRefusesTypingButSelectsAndCopies)
{
    NewRichEdit();
    rich->Lines()->Add("keep this");
    rich->SetReadOnly(true);
    rich->SetFocus();
    Pump();
    // Typed characters and editing keys reach the control by different ways, so the read-only
    // state is tried with both.
    Headless().InjectText("x");
    Pump();
    Key(VK_DELETE);
    Key(VK_BACK);
    EXPECT_EQ(rich->Lines()->Strings(0), "keep this");
    Key(VK_HOME, bmCtrl);
    Key(VK_RIGHT, bmShift);
    Key(VK_RIGHT, bmShift);
    Key('C', bmCtrl);
    EXPECT_EQ(Backend().ClipboardText(), "ke");

    rich->SetReadOnly(false);
    // End drops the selection of "ke" and moves behind the text; typing over the selection would
    // have replaced it.
    Key(VK_END);
    Headless().InjectText("!");
    Pump();
    EXPECT_EQ(rich->Lines()->Strings(0), "keep this!");
}

TEST_F(RichEditTest, MouseDragSelectsAndTheSelectionIsHighlighted)
{
    NewRichEdit();
    Append("abcdefgh", clBlack);
    const TPoint from = PosOf(rich, 1);
    const TPoint to = PosOf(rich, 5);
    Press(rich, {from.X, from.Y + 3});
    MoveTo(rich, {to.X, to.Y + 3});
    Release(rich, {to.X, to.Y + 3});
    EXPECT_TRUE(rich->Focused());
    // The drag runs from before index 1 to before index 5, so it takes the characters 1 to 4.
    EXPECT_EQ(rich->SelText(), "bcde");
    EXPECT_EQ(ColorToRGB(Pixel(rich, {PosOf(rich, 3).X, from.Y + 1})), ColorToRGB(clHighlight));
    // The focus leaves: the selection is hidden.
    other->SetFocus();
    EXPECT_NE(ColorToRGB(Pixel(rich, {PosOf(rich, 3).X, from.Y + 1})), ColorToRGB(clHighlight));
}

TEST_F(RichEditTest, VerticalBarScrollsTheLines)
{
    NewRichEdit();
    rich->SetScrollBars(ssVertical);
    for (int i = 0; i < 40; ++i) rich->Lines()->Add("l");
    const TRect client = rich->ClientRect();
    Click(rich, {client.Right - 8, client.Bottom - 4});
    EXPECT_EQ(rich->Perform(EM_GETFIRSTVISIBLELINE), 1);
    // This point lies in the trough above the down arrow. One more line would give 2, so a result
    // above 2 shows that a whole page was scrolled.
    Click(rich, {client.Right - 8, client.Bottom - 24});
    EXPECT_GT(rich->Perform(EM_GETFIRSTVISIBLELINE), 2);
}

TEST_F(RichEditTest, LongLinesWrapToTheWidthAtBlanksOrInsideLongWords)
{
    const struct {
        AnsiString text;
        std::vector<AnsiString> lines;
    } cases[] = {
        {"hello world again", {"hello ", "world ", "again"}},
        {"abcdefghijklmnop", {"abcdefghij", "klmnop"}},
        {"G1 X10 Y20 F800\r\nok\r\n", {"G1 X10 Y20 ", "F800", "ok", ""}},
        {"exactly 10", {"exactly 10"}},
    };
    NewRichEdit();
    WrapAt(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        rich->Clear();
        Append(c.text, clBlack);
        EXPECT_EQ(DisplayLines(), c.lines);
    }
    rich->SetWordWrap(false);
    EXPECT_EQ(rich->Perform(EM_GETLINECOUNT), 1);
}

TEST_F(RichEditTest, CaretKeysAndClicksActOnDisplayLines)
{
    NewRichEdit();
    WrapAt(10);
    Append("hello world again", clBlack);  // "hello ", "world ", "again"
    rich->SetFocus();
    Key(VK_HOME, bmCtrl);
    // The display lines start at 0, 6 and 12, and the text ends at 17. The steps build on each
    // other: End stops at 5, before the wrap blank, and Down keeps that column, giving 6 + 5 = 11
    // and then 12 + 5 = 17.
    const struct {
        Word key;
        Cardinal modifiers;
        Integer caret;
    } steps[] = {
        {VK_END, 0, 5}, {VK_DOWN, 0, 11}, {VK_DOWN, 0, 17},     {VK_HOME, 0, 12},
        {VK_UP, 0, 6},  {VK_UP, 0, 0},    {VK_END, bmCtrl, 17},
    };
    for (const auto& s : steps) {
        Key(s.key, s.modifiers);
        EXPECT_EQ(rich->SelStart(), s.caret) << "key " << s.key;
    }
    // A click right of the second display line's text, where no scroll bar is, puts the caret before its wrap
    // blank.
    const TPoint second = PosOf(rich, 6);
    EXPECT_EQ(ColorToRGB(Pixel(rich, {rich->ClientWidth() - 3, 3})), ColorToRGB(clWindow));
    Click(rich, {rich->ClientWidth() - 3, second.Y + 2});
    EXPECT_EQ(rich->SelStart(), 11);
    Key(VK_HOME);
    Key(VK_END, bmShift);
    // Home goes to 6 and Shift+End to 11, so the wrap blank at 11 is not part of the selection.
    EXPECT_EQ(rich->SelText(), "world");
}

TEST_F(RichEditTest, WrappedTextIsDrawnOnTheNextLine)
{
    NewRichEdit();
    WrapAt(10);
    Append("aaaa bbbbbbbbbb", clBlack);
    // Taken while the text is wrapped, because without word wrap there is no second line to ask
    // for; the same area is then checked to be empty.
    const TRect second = LineRect(1);
    EXPECT_GT(PosOf(rich, 5).Y, PosOf(rich, 0).Y);
    EXPECT_GT(InkIn(rich, second, clBlack), 0);
    rich->SetWordWrap(false);
    EXPECT_EQ(InkIn(rich, second, clBlack), 0);
}

TEST_F(RichEditTest, ResizingWrapsAgainAndKeepsTheTopText)
{
    NewRichEdit(200, 40);
    WrapAt(10);
    for (int i = 0; i < 20; ++i) Append("aaaa bbbb cccc\r\n", clBlack);  // two display lines each
    // Each text wraps into "aaaa bbbb " and "cccc", which makes 40 display lines, and the empty
    // line after the last break is the 41st.
    EXPECT_EQ(rich->Perform(EM_GETLINECOUNT), 41);
    rich->SetTopLine(1000);  // the scroll range counts display lines
    // The request for 1000 is limited to the last display line, number 40.
    EXPECT_EQ(rich->Perform(EM_GETFIRSTVISIBLELINE), 40);
    rich->SetTopLine(10);  // line 5
    WrapAt(20);
    EXPECT_EQ(rich->Perform(EM_GETLINECOUNT), 21);
    EXPECT_EQ(rich->Perform(EM_GETFIRSTVISIBLELINE), 5);
    EXPECT_EQ(rich->Perform(EM_LINEINDEX, 5), rich->RichText().LineStart(5));
    // Appending keeps the caret's display line, not its line, in view.
    WrapAt(10);
    Append("aaaa bbbb cccc dddd", clBlack);
    rich->Perform(EM_SCROLLCARET);
    EXPECT_EQ(rich->Perform(EM_LINEFROMCHAR, rich->SelStart()), 41);
    const TPoint caret = PosOf(rich, rich->SelStart());
    EXPECT_GE(caret.Y, 0);
    EXPECT_LT(caret.Y + 8, rich->ClientHeight());
}

}  // namespace

TEST_F(RichEditTest, HorizontalBarScrollsOverTheWidestLineWithoutWordWrap)
{
    NewRichEdit();
    rich->SetScrollBars(ssBoth);
    Append("short\r\n", clBlack);
    Append(AnsiString(60, 'a'), clBlack);
    // The green letters mark the far end of the widest line, so their ink tells whether the end is
    // in view.
    Append("ZZ", green);
    const TRect client = rich->ClientRect();
    const TPoint inBar{client.Left + 40, client.Bottom - 8};
    EXPECT_EQ(ColorToRGB(Pixel(rich, inBar)), ColorToRGB(clWindow)) << "no bar while lines wrap";

    rich->SetWordWrap(false);
    ASSERT_EQ(rich->Perform(EM_GETLINECOUNT), 2);
    EXPECT_NE(ColorToRGB(Pixel(rich, inBar)), ColorToRGB(clWindow));
    const Integer start = PosOf(rich, 0).X;
    // Kept from before any scrolling, since PosOf moves with the horizontal scroll and a later
    // rectangle would start at another place.
    const TRect secondLine = LineRect(1);
    EXPECT_EQ(InkIn(rich, secondLine, green), 0);
    Click(rich, {client.Right - TextScrollBarSize - 8, client.Bottom - 8});  // the right arrow
    const Integer stepped = PosOf(rich, 0).X;
    EXPECT_LT(stepped, start);
    // More clicks than the line needs, so the position has to stop at the end of its range; the
    // two checks below pin the line's end to within 10 pixels of the vertical bar.
    for (int i = 0; i < 20; ++i) Click(rich, {client.Right - TextScrollBarSize - 24, client.Bottom - 8});
    const Integer end = rich->RichText().TextLength();
    EXPECT_LT(PosOf(rich, end).X, client.Right - TextScrollBarSize) << "the trough stops at the line's end";
    EXPECT_GT(PosOf(rich, end).X, client.Right - TextScrollBarSize - 10);
    EXPECT_GT(InkIn(rich, secondLine, green), 0);
    Click(rich, {client.Left + 8, client.Bottom - 8});  // the left arrow
    EXPECT_GT(PosOf(rich, end).X, client.Right - TextScrollBarSize);

    // The caret brings the text it goes to into view; word wrap takes the bar away and scrolls back.
    rich->SetFocus();
    Key(VK_HOME, bmCtrl);
    EXPECT_EQ(PosOf(rich, 0).X, start);
    Key(VK_END, bmCtrl);
    EXPECT_LT(PosOf(rich, end).X, client.Right - TextScrollBarSize);
    rich->SetWordWrap(true);
    EXPECT_EQ(PosOf(rich, 0).X, start);
}
