/*
 * Drives a drop-down edit through headless clicks, keys and focus changes and checks when its
 * popup opens, where it stands and who sees its messages. The fixture builds a form with two
 * combos; the second one mostly serves to take the focus away. Each drop-down event of the first
 * appends one letter to a shared string, so a single comparison checks both which events ran and
 * their order. Input is queued, so the tests pump messages before they look at the result.
 */
#include "controls/edits/ZvCustomExtCombo.h"
#include "controls/foundation/ZvApplication.h"
#include "controls/framework/ZvCaret.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/controls/framework/FrameworkTest.h"

#include <string>

namespace {

// Counts the key-downs that get as far as the popup's own window procedure. Set against PopupKeys
// of the combo, it shows whether the combo let a message through.
class TPopupBox : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    Integer Keys = 0;

protected:
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == WM_KEYDOWN) ++Keys;
        TCustomControl::WndProc(Message);
    }
};

// A plain box as the popup; its height is set by the test. The popup's key-down messages are counted and,
// while KeepKeys is set, kept from it.
class TPanelCombo : public TZvCustomExtCombo {
public:
    using TZvCustomExtCombo::TZvCustomExtCombo;
    using TZvCustomExtCombo::TextRect;
    Integer PopupHeight = 80;
    Integer PopupKeys = 0;
    bool KeepKeys = false;

protected:
    bool PopupWindowProc(TMessage& Message) override
    {
        if (Message.Msg != WM_KEYDOWN) return false;
        // Counted before the answer is given, so a key that is kept still shows up here, though
        // not in the box.
        ++PopupKeys;
        return KeepKeys;
    }

    TWinControl* CreatePopup() override
    {
        auto* panel = new TPopupBox(this);
        panel->SetHeight(PopupHeight);
        return panel;
    }
};

class ZvCustomExtComboTest : public FrameworkTest {
protected:
    ZvCustomExtComboTest() { ZvApplication()->SetKeyState(ZvKeyInsert); }

    // A second call builds a new form and points the members at it, but leaves events_ as it was.
    // The focus is set only after the form is shown.
    TPanelCombo* NewCombo(Integer Top = 10)
    {
        form_ = NewForm();
        form_->SetBounds(0, 0, 300, Top + 60);
        combo_ = Child<TPanelCombo>(form_, 10, Top, 150, 21);
        other_ = Child<TPanelCombo>(form_, 10, Top + 30, 150, 21);
        // The letters spell the course of a drop-down: "bda" is before, dropped down, accepted,
        // and "bdc" ends in a cancel.
        const auto record = [this](const char* Name) {
            return TNotifyEvent::Bind([this, Name](TObject*) { events_ += Name; });
        };
        combo_->OnBeforeDropDown = record("b");
        combo_->OnDropDown = record("d");
        combo_->OnDropDownAccept = record("a");
        combo_->OnDropDownCancel = record("c");
        form_->Show();
        combo_->SetFocus();
        Pump();
        return combo_;
    }
    void ClickButton()
    {
        Click(combo_->Buttons()->SpeedButton(0), TPoint{4, 4});
        Pump();
    }
    TForm* form_ = nullptr;
    TPanelCombo* combo_ = nullptr;
    TPanelCombo* other_ = nullptr;
    std::string events_;
};

}  // namespace

TEST_F(ZvCustomExtComboTest, OpensAndClosesByButtonKeysAndFocus)
{
    NewCombo();
    ClickButton();
    EXPECT_TRUE(combo_->DroppedDown());
    EXPECT_EQ(events_, "bd");
    ClickButton();
    EXPECT_FALSE(combo_->DroppedDown());
    EXPECT_EQ(events_, "bdc");
    // Two more rounds, closed by Escape and by the character 3. Like the second button click, each
    // counts as a cancel and adds "bdc".
    Key(VK_F4);
    Key(VK_ESCAPE);
    EXPECT_FALSE(combo_->DroppedDown());
    Key(VK_DOWN);
    Headless().InjectText("\x03");
    Pump();
    EXPECT_FALSE(combo_->DroppedDown());
    EXPECT_EQ(events_, "bdcbdcbdc");

    events_.clear();
    std::u16string pressed;
    combo_->OnKeyPress = TKeyPressEvent::Bind([&](TObject*, WideChar& K) { pressed += K; });
    Key(VK_F4);
    combo_->SetWideText(u"chosen");
    // Cleared after the text is set, so that Modified() can only come back true through the
    // accept.
    combo_->SetModified(false);
    Key(VK_RETURN);
    EXPECT_EQ(events_, "bda");
    EXPECT_TRUE(combo_->Modified());
    Key(VK_F4);
    Key(VK_ESCAPE);
    EXPECT_EQ(pressed, u"\r\x1b") << "the closing keys go on to the edit";
    combo_->OnKeyPress = nullptr;
    events_ = "bda";

    events_.clear();
    Key(VK_F4);
    // Losing the focus closes the popup as a cancel, and the button can open it again afterwards.
    other_->SetFocus();
    Pump();
    EXPECT_FALSE(combo_->DroppedDown());
    EXPECT_EQ(events_, "bdc");
    combo_->SetFocus();
    ClickButton();
    EXPECT_TRUE(combo_->DroppedDown());
}

TEST_F(ZvCustomExtComboTest, NotAllowedStaysClosedWithoutEvents)
{
    NewCombo();
    // A refusal comes before every other event: not even the "b" of OnBeforeDropDown is recorded.
    combo_->OnAllowDropDown = TZvAllowDropEvent::Bind([](TObject*, bool& Allow) { Allow = false; });
    ClickButton();
    Key(VK_F4);
    EXPECT_FALSE(combo_->DroppedDown());
    EXPECT_EQ(events_, "");
}

TEST_F(ZvCustomExtComboTest, PopupGoesAboveAtTheBottomAndTinyPopupsGetALine)
{
    const TRect work = Screen->WorkAreaRect();
    NewCombo();
    combo_->DropDown();
    // The popup's window starts on the edit's last pixel row, not below it.
    const TPoint below = combo_->ClientToScreen(TPoint{0, combo_->Height() - 1});
    EXPECT_EQ(combo_->Popup()->Parent()->Top(), below.Y);
    combo_->CloseUp(true);

    // With an edit 21 high this leaves no more than 40 - 21 = 19 pixels below it, too few for a
    // popup of 80.
    TPanelCombo* low = NewCombo(work.Bottom - 40);
    low->DropDown();
    const TPoint edit = low->ClientToScreen(TPoint{0, 0});
    EXPECT_EQ(low->Popup()->Parent()->Top() + low->Popup()->Parent()->Height(), edit.Y - 1);
    low->CloseUp(false);

    TPanelCombo* tiny = NewCombo();
    // CreatePopup reads the height, so it has to be set before the drop-down.
    tiny->PopupHeight = 3;
    tiny->DropDown();
    EXPECT_GT(tiny->Popup()->Parent()->Height(), 6);
}

TEST_F(ZvCustomExtComboTest, DropDownListTakesNoTypedText)
{
    NewCombo();
    combo_->SetStyle(csDropDownList);
    Headless().InjectText("abc");
    Pump();
    EXPECT_EQ(combo_->WideText(), u"");
    combo_->SetStyle(csDropDown);
    Headless().InjectText("abc");
    Pump();
    EXPECT_EQ(combo_->WideText(), u"abc");
}

TEST_F(ZvCustomExtComboTest, PopupMessagesPassTheEditFirst)
{
    NewCombo();
    Key(VK_F4);
    // The cast holds because CreatePopup makes nothing but a TPopupBox.
    auto* box = static_cast<TPopupBox*>(combo_->Popup());
    Key(VK_NEXT);
    EXPECT_EQ(combo_->PopupKeys, 1);
    EXPECT_EQ(box->Keys, 1);
    // From here the combo keeps the key: its own count goes to 2 while the box stays at 1.
    combo_->KeepKeys = true;
    Key(VK_NEXT);
    EXPECT_EQ(combo_->PopupKeys, 2);
    EXPECT_EQ(box->Keys, 1);
}

TEST_F(ZvCustomExtComboTest, FocusedDropDownListShowsSilverAndNoCaret)
{
    NewCombo();
    combo_->SetWideText(u"x");
    combo_->SetStyle(csDropDownList);
    const TRect r = combo_->TextRect();
    // Close to the right edge, away from the one-letter text, so the pixel shows the background.
    const TPoint inside{r.Right - 3, r.Top + 3};
    Pump();
    EXPECT_EQ(Pixel(combo_, inside), ColorToRGB(clSilver));
    EXPECT_FALSE(combo_->Caret()->Shown());
    other_->SetFocus();
    Pump();
    EXPECT_NE(Pixel(combo_, inside), ColorToRGB(clSilver));
    combo_->SetFocus();
    combo_->SetStyle(csDropDown);
    Pump();
    EXPECT_NE(Pixel(combo_, inside), ColorToRGB(clSilver));
    EXPECT_TRUE(combo_->Caret()->Shown());
}
