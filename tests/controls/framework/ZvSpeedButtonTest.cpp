/*
 * Checks how a speed button latches, repeats, opens menus, loads from a description and follows an
 * action. Button makes each test button on the shared form and routes its click to Clicked, which
 * records the sender and the time since MarkStart; tests compare those records with the button's
 * state. Timed tests call MarkStart before the press and drive the clock with Elapse, so click
 * times are exact. A small derived class opens up the content rectangle and the managed-glyph flag
 * for the one test that needs them.
 */
#include "controls/framework/ZvSpeedButton.h"
#include "platform/classes/FormReader.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/stdctrls/Menus.h"
#include "tests/controls/framework/FrameworkTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ZvSpeedButtonTest : public FrameworkTest {
protected:
    ZvSpeedButtonTest() : form_(NewForm()) { form_->Show(); }

    TZvSpeedButton* Button(Integer Left, Integer Width = 40)
    {
        auto* button = new TZvSpeedButton(form_);
        button->SetBounds(Left, 10, Width, 22);
        button->SetParent(form_);
        button->OnClick = TNotifyEvent(this, &ZvSpeedButtonTest::Clicked);
        return button;
    }
    void Clicked(TObject* Sender)
    {
        clicks_.push_back(Sender);
        // Stored relative to start_, so expected times read as milliseconds after the press.
        // Without a MarkStart, start_ stays 0 and the value is the plain clock reading.
        clickTimes_.push_back(static_cast<Integer>(clock_.Milliseconds() - start_));
    }
    void MarkStart() { start_ = clock_.Milliseconds(); }

    TForm* form_;
    std::vector<TObject*> clicks_;
    std::vector<Integer> clickTimes_;
    UInt64 start_ = 0;
};

TEST_F(ZvSpeedButtonTest, GroupedButtonsLatchOneAtATime)
{
    struct Step {
        Integer Button;
        // Whether the press reports a click. Pressing a latched button again does so only if
        // AllowAllUp lets it come up: the first case stays at "010" silently, the second goes from
        // "100" to "000" with a click.
        bool Clicks;
        const char* Pressed;  // of the three buttons afterwards
    };
    struct Case {
        bool AllowAllUp;
        std::vector<Step> Steps;
    };
    const Case cases[] = {
        {false, {{0, true, "100"}, {1, true, "010"}, {1, false, "010"}, {2, true, "001"}}},
        {true, {{0, true, "100"}, {0, true, "000"}, {2, true, "001"}, {1, true, "010"}}},
    };
    for (const Case& c : cases) {
        TZvSpeedButton* buttons[3] = {Button(0), Button(50), Button(100)};
        for (auto* b : buttons) b->SetGroupIndex(1);
        // Set on one button only; the loop below proves that the whole group takes it over.
        buttons[0]->SetAllowAllUp(c.AllowAllUp);
        for (auto* b : buttons) EXPECT_EQ(b->AllowAllUp(), c.AllowAllUp);
        for (const Step& s : c.Steps) {
            clicks_.clear();
            Click(buttons[s.Button], {5, 5});
            std::string pressed;
            for (auto* b : buttons) pressed += b->Pressed() ? '1' : '0';
            EXPECT_EQ(pressed, s.Pressed) << c.AllowAllUp << " button " << s.Button;
            EXPECT_EQ(clicks_.size(), s.Clicks ? 1u : 0u) << c.AllowAllUp << " button " << s.Button;
        }
        // The next case makes new buttons in group 1 on the same form, and the old ones would
        // still belong to that group.
        for (auto* b : buttons) delete b;
    }
}

TEST_F(ZvSpeedButtonTest, HeldRepeatingButtonClicksAfterDelayThenEveryInterval)
{
    TZvSpeedButton* button = Button(0);
    button->SetRepeatedClick(true);
    MarkStart();
    Press(button, {5, 5});
    Elapse(750);
    Release(button, {5, 5});
    Elapse(500);
    // The press clicks at 0, the first repeat comes after 500 and later ones every 100. The
    // release at 750 comes before the one due at 800, and neither the release nor the 500 that
    // follow add a click.
    EXPECT_EQ(clickTimes_, (std::vector<Integer>{0, 500, 600, 700}));

    // A second press starts again with the whole delay.
    clickTimes_.clear();
    MarkStart();
    Press(button, {5, 5});
    Elapse(550);
    Release(button, {5, 5});
    EXPECT_EQ(clickTimes_, (std::vector<Integer>{0, 500}));
}

TEST_F(ZvSpeedButtonTest, HotButtonWithoutLeaveMessageTurnsUp)
{
    TZvSpeedButton* button = Button(20);
    MoveTo(button, {5, 5});
    ASSERT_EQ(button->State(), gsHot);
    const TPoint outside = form_->ClientToScreen({250, 150});
    // Only the cursor position changes and the button gets no mouse message, so it has to find out
    // for itself, within the 100 milliseconds below, that the pointer has gone.
    Headless().SetCursorPos({outside.X, outside.Y});
    Elapse(100);
    EXPECT_EQ(button->State(), gsUp);
}

TEST_F(ZvSpeedButtonTest, DropDownComboWidensByItsWidth)
{
    TZvSpeedButton* button = Button(0, 60);
    button->SetDropDownCombo(true);
    // The drop-down part is added to the button's own 60: 12 by default, then 20 for a width of
    // 80. Switching the combo off must take away the current 20, not the 12 it began with.
    EXPECT_EQ(button->Width(), 72);
    button->SetDropDownComboWidth(20);
    EXPECT_EQ(button->Width(), 80);
    button->SetDropDownCombo(false);
    EXPECT_EQ(button->Width(), 60);
}

TEST_F(ZvSpeedButtonTest, OpenMenuHoldsStateUntilItCloses)
{
    auto* menu = new TPopupMenu(form_);
    auto* item = new TMenuItem(menu);
    item->SetCaption("Item");
    menu->Items()->Add(item);
    Integer closes = 0;
    menu->OnClose = TNotifyEvent::Bind([&closes](TObject*) { ++closes; });
    Integer dropDowns = 0;
    TZvSpeedButton* button = Button(0, 60);
    button->SetDropDownMenu(menu);
    button->OnDropDown = TNotifyEvent::Bind([&dropDowns](TObject*) { ++dropDowns; });
    MoveTo(button, {5, 5});
    Press(button, {5, 5});
    EXPECT_EQ(button->State(), gsMenuOpen);
    EXPECT_NE(menu->OpenWindow(), nullptr);
    // Letting the mouse go neither closes the menu nor counts as a click; the button stays in
    // gsMenuOpen until the menu itself closes.
    Release(button, {5, 5});
    EXPECT_EQ(button->State(), gsMenuOpen);
    EXPECT_TRUE(clicks_.empty());
    menu->CloseMenu();
    Pump();
    // The pointer has not left the button, so closing leads to gsHot and not to gsUp.
    EXPECT_EQ(button->State(), gsHot);
    EXPECT_EQ(dropDowns, 1);
    EXPECT_EQ(closes, 1);  // the menu's own handler still runs

    // The menu going away clears the reference.
    delete menu;
    EXPECT_EQ(button->DropDownMenu(), nullptr);
}

TEST_F(ZvSpeedButtonTest, EnabledStateFollowsLatch)
{
    struct Case {
        bool Pressed, Enabled;
        Byte State;
    };
    const Case cases[] = {
        {false, true, gsUp},
        {true, true, gsLatched},
        {false, false, gsDisabled},
        {true, false, gsDisabledLatched},
    };
    for (const Case& c : cases) {
        TZvSpeedButton* button = Button(0);
        // A button without a group refuses SetPressed, so the latched cases need a group index.
        button->SetGroupIndex(3);
        button->SetPressed(c.Pressed);
        // Disabling first makes the next call a real change even when Enabled is true, so the
        // state has to be worked out again from the latch.
        button->SetEnabled(false);
        button->SetEnabled(c.Enabled);
        EXPECT_EQ(button->State(), c.State) << c.Pressed << c.Enabled;
        delete button;
    }
}

TEST_F(ZvSpeedButtonTest, UngroupedButtonIsNeverPressed)
{
    TZvSpeedButton* button = Button(0);
    button->SetPressed(true);
    EXPECT_FALSE(button->Pressed());
    Click(button, {5, 5});
    EXPECT_FALSE(button->Pressed());
    EXPECT_EQ(clicks_.size(), 1u);
}

TEST_F(ZvSpeedButtonTest, LatchedFaceIsSunkenAndGlyphDrawn)
{
    TZvSpeedButton* button = Button(0, 40);
    TBitmap glyph;
    glyph.SetSize(8, 8);
    glyph.Canvas()->Brush()->SetColor(clWhite);
    glyph.Canvas()->FillRect({0, 0, 8, 8});
    glyph.Canvas()->Brush()->SetColor(clRed);
    glyph.Canvas()->FillRect({2, 2, 6, 6});
    button->SetGlyph(&glyph);
    button->SetGroupIndex(1);
    const TColor upTopLeft = Pixel(button, {0, 0});
    button->SetPressed(true);
    EXPECT_NE(Pixel(button, {0, 0}), upTopLeft);
    // Asked for after latching, because a latched button moves its content by one pixel.
    const TRect at = button->GlyphRect();
    EXPECT_EQ(at.Width(), 8);
    // Four pixels in from the glyph's corner falls in the red square, which covers 2 up to but not
    // including 6.
    EXPECT_EQ(Pixel(button, {at.Left + 4, at.Top + 4}), clRed);
    EXPECT_NE(Pixel(button, {at.Left, at.Top}), clWhite);  // the corner's colour is transparent
}

TEST_F(ZvSpeedButtonTest, ATurnedCaptionKeepsAFontThatTurns)
{
    TZvSpeedButton* button = Button(10);
    button->Font()->SetName("Courier New");
    // The built-in font of the tests cannot turn.
    button->FontFX()->SetAngle(90);
    EXPECT_EQ(button->Font()->Name(), "Arial");
    EXPECT_EQ(button->FontFX()->Angle(), 90);
    button->Font()->SetName("Courier New");
    EXPECT_EQ(button->FontFX()->Angle(), 0) << "a font that cannot turn turns the caption back";
    EXPECT_FALSE(button->ParentFont());
}

TEST_F(ZvSpeedButtonTest, LoadsFromADescriptionWithTheLegacyStyle)
{
    const char description[] = R"(object Form1: TForm
  object SpeedButton1: TZvSpeedButton
    Left = 4
    Top = 4
    Width = 60
    GroupIndex = 2
    Pressed = True
    DropDownCombo = True
    ThemeMode = ttmNone
    Style = ubsWinXPTool
    Caption = 'Go'
  end
end
)";
    TForm* form = NewForm();
    ReadFormDescription(form, description, "speed");
    auto* button = dynamic_cast<TZvSpeedButton*>(form->FindComponent("SpeedButton1"));
    ASSERT_NE(button, nullptr);
    // The old style name is read as ubsExplorer and also overrides the ThemeMode given just before
    // it in the description.
    EXPECT_EQ(button->ButtonStyle(), ubsExplorer);
    EXPECT_EQ(button->ThemeMode(), ttmPlatform) << "the obsolete themed name turns theming on";
    EXPECT_TRUE(button->Pressed());
    // At run time switching the combo on widens the button, as 60 to 72. The stored Width already
    // counts as final, so widening here would add to it with every load.
    EXPECT_EQ(button->Width(), 60) << "loading does not widen a drop-down combo";
    EXPECT_EQ(button->Caption(), "Go");
}

}  // namespace

namespace {

// A speed button whose content rectangle and glyph management the test reaches.
class TManagedButton : public TZvSpeedButton {
public:
    using TZvSpeedButton::TZvSpeedButton;
    using TZvCustomSpeedButton::CalcContentRect;
    // Sets the flag directly, so the test can switch to a managed glyph without whatever normally
    // manages it.
    void Manage() { managedGlyph_ = true; }
};

}  // namespace

TEST_F(ZvSpeedButtonTest, ContentLiesInsideTheFrameAndAManagedGlyphIsNotStored)
{
    auto* button = new TManagedButton(form_);
    button->SetBounds(0, 0, 40, 30);
    button->SetParent(form_);
    const Integer frame = ButtonStyleFrameWidth(static_cast<Byte>(button->ButtonStyle()));
    TRect content = button->ClientRect();
    button->CalcContentRect(content);
    EXPECT_EQ(content, Rect(frame, frame, 40 - frame, 30 - frame));
    button->SetGroupIndex(1);
    button->SetAllowAllUp(true);
    button->SetPressed(true);
    content = button->ClientRect();
    button->CalcContentRect(content);
    // All four edges shift by one, so the content keeps its size: a frame of 2 gives {2, 2, 38,
    // 28} at rest and {3, 3, 39, 29} while latched.
    EXPECT_EQ(content, Rect(frame + 1, frame + 1, 41 - frame, 31 - frame)) << "moved by one while latched";

    TBitmap glyph;
    glyph.SetSize(8, 8);
    button->SetGlyph(&glyph);
    EXPECT_TRUE(IsStoredProp(button, "Glyph"));
    button->Manage();
    EXPECT_FALSE(IsStoredProp(button, "Glyph"));
}

TEST_F(ZvSpeedButtonTest, ItsActionLinkLeavesCheckedAndImageIndexToTheButton)
{
    TZvSpeedButton* button = Button(10);
    TAction action(nullptr);
    action.SetCaption("Go");
    button->SetAction(&action);
    auto* link = dynamic_cast<TZvSpeedButtonActionLink*>(button->ActionLink());
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->IsCheckedLinked());
    EXPECT_FALSE(link->IsImageIndexLinked());
    EXPECT_TRUE(link->IsCaptionLinked());
    action.SetCaption("Stop");
    EXPECT_EQ(button->Caption(), "Stop");
    // The action lives on the stack and ends with this test, while the form's button outlives it,
    // so the link has to be cut first.
    button->SetAction(nullptr);
}
