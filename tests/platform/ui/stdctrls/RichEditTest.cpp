#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/RichEdit.h"
#include "tests/platform/ui/stdctrls/TextControlTest.h"

namespace {

constexpr TColor green = 0x008000;

class RichEditTest : public TextControlTest {
protected:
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
        const Integer bottom = next >= 0 ? PosOf(rich, next).Y : top.Y + 10;
        return Rect(top.X, top.Y, rich->ClientWidth() - 2, bottom);
    }
    TForm* form = nullptr;
    TRichEdit* other = nullptr;
    TRichEdit* rich = nullptr;
};

TEST_F(RichEditTest, AppendedLinesKeepTheirOwnColours)
{
    NewRichEdit();
    Append("sent\r\n", green);
    Append("received\r\n", clBlack);
    Append("more sent\r\n", green);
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
    EXPECT_EQ(rich->Perform(EM_GETLINECOUNT), 501);
    const auto top = rich->Perform(EM_GETFIRSTVISIBLELINE);
    EXPECT_GT(top, 490);
    const TPoint caret = PosOf(rich, rich->SelStart());
    EXPECT_GE(caret.Y, 0);
    EXPECT_LT(caret.Y, rich->ClientHeight());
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
    Click(rich, {client.Right - 8, client.Bottom - 24});
    EXPECT_GT(rich->Perform(EM_GETFIRSTVISIBLELINE), 2);
}

}  // namespace
