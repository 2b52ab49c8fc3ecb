/*
 * Runs a masked edit on a shown form with injected characters and keys, and checks what the user
 * sees against what the program reads. The fixture builds the form, attaches the mask and moves
 * the caret to the first position, so each test starts from that state. The tests then cover
 * typing, editing keys, the check made on leaving, and changes from code.
 */
#include "platform/classes/TypeInfo.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/MaskEdit.h"
#include "tests/platform/ui/stdctrls/TextControlTest.h"

namespace {

class MaskEditTest : public TextControlTest {
protected:
    TMaskEdit* NewMaskEdit(const AnsiString& Mask)
    {
        form = NewForm();
        other = Child<TEdit>(form, 10, 40, 50, 21);
        edit = Child<TMaskEdit>(form, 10, 10, 120, 21);
        edit->SetEditMask(Mask);
        // Bound after the mask is set, so a change event from setting the mask is not counted.
        edit->OnChange = TNotifyEvent::Bind([this](TObject*) { ++changes; });
        form->Show();
        Pump();
        edit->SetFocus();
        Pump();
        Key(VK_HOME);
        return edit;
    }
    void Type(const AnsiString& Text)
    {
        Headless().InjectText(Text);
        Pump();
    }
    TForm* form = nullptr;
    TEdit* other = nullptr;
    TMaskEdit* edit = nullptr;
    int changes = 0;
};

TEST_F(MaskEditTest, TypingFillsThePositionsAndTextFollowsTheMask)
{
    // The second mask field decides whether Text keeps the literals: with 1 it is "123-45", with 0
    // "12345". Unfilled positions show the third field's character in EditText but are blanks in
    // Text.
    const struct {
        const char* Mask;
        const char* Typed;
        const char* EditText;
        const char* Text;
    } cases[] = {
        {"000-00;1;_", "12345", "123-45", "123-45"}, {"000-00;0;_", "12345", "123-45", "12345"},
        {"000-00;1;_", "12a", "12_-__", "12 -  "},                                  // a letter is refused
        {">LLL;1;*", "abc", "ABC", "ABC"},           {"", "free", "free", "free"},  // no mask: a plain edit
    };
    for (const auto& c : cases) {
        NewMaskEdit(c.Mask);
        Type(c.Typed);
        EXPECT_EQ(edit->EditText(), c.EditText) << c.Mask;
        EXPECT_EQ(edit->Text(), c.Text) << c.Mask;
        EXPECT_GT(changes, 0) << c.Mask;
    }
}

TEST_F(MaskEditTest, KeysAndClipboardWorkOnThePositions)
{
    NewMaskEdit("00/00;1;_");
    Type("1234");
    // From the end of "12/34", Left puts the caret before the 4, so Backspace empties the 3.
    Key(VK_LEFT);
    Key(VK_BACK);  // empties the position before the caret, the others stay
    EXPECT_EQ(edit->EditText(), "12/_4");
    Key(VK_HOME);
    Key(VK_RIGHT, bmShift);
    Key(VK_RIGHT, bmShift);
    Key('C', bmCtrl);
    EXPECT_EQ(Backend().ClipboardText(), "12");
    EXPECT_EQ(edit->SelText(), "12");  // the edit shows the mask model's selection

    edit->SetReadOnly(true);
    Type("9");
    EXPECT_EQ(edit->EditText(), "12/_4");
}

TEST_F(MaskEditTest, LeavingWithAnEmptyRequiredPositionRaisesAndSelectsIt)
{
    NewMaskEdit("000;1;_");
    Type("1");
    std::vector<AnsiString> errors;
    Application->OnException = TExceptionEvent::Bind([&](TObject*, Exception* E) { errors.push_back(E->Message()); });
    Key(VK_TAB);
    // The handler refers to the local vector, so it must be gone before the test returns.
    Application->OnException = nullptr;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Invalid input value.  Use escape key to abandon changes");
    EXPECT_EQ(edit->SelStart(), 1);
    EXPECT_TRUE(edit->Focused());

    // A complete value leaves quietly.
    edit->SetFocus();
    Pump();
    edit->SetText("123");
    Key(VK_TAB);
    EXPECT_TRUE(other->Focused());
}

TEST_F(MaskEditTest, SettingTextAndMaskFromCode)
{
    NewMaskEdit("");
    edit->SetText("12");
    // The new mask takes over the text already there, and padding it to "12_" does not count as a
    // modification.
    edit->SetEditMask("000;1;_");
    EXPECT_EQ(edit->EditText(), "12_");
    EXPECT_FALSE(edit->Modified());
    SetPropValue(edit, "EditMask", "00;1;#");
    EXPECT_EQ(edit->EditMask(), "00;1;#");
    EXPECT_EQ(edit->EditText(), "12");
}

}  // namespace
