/*
 * Tests push buttons, check boxes, radio buttons and speed buttons on real forms run by the
 * headless backend. Input is injected as mouse and key events, and the results are read from
 * properties, from the list of click senders and from painted pixels. Clicks are logged through
 * one shared counter, so its size covers the whole test unless the test clears it. Pixel checks
 * rely on the built-in fixed font that the base fixture turns on.
 */
#include "platform/ui/stdctrls/Buttons.h"

#include "platform/ui/VirtualKeys.h"
#include "tests/platform/ui/stdctrls/BasicControlsTest.h"

#include <set>

namespace {

// Adds a click log to the controls' fixture. Handlers made by Counter point at the one clicks_
// member, so the order of clicks across several controls can be compared.
class ButtonsTest : public BasicControlsTest {
protected:
    // Counts the clicks of the controls it is bound to.
    struct TClicks {
        // Holds the sender of each click in order of arrival; a control clicked twice appears
        // twice.
        std::vector<TObject*> Senders;
        void Clicked(TObject* Sender) { Senders.push_back(Sender); }
    };
    TClicks clicks_;
    TNotifyEvent Counter() { return TNotifyEvent(&clicks_, &TClicks::Clicked); }
};

TEST_F(ButtonsTest, MouseClickNeedsReleaseOverTheButtonAndGivesTheModalResult)
{
    TForm* form = NewForm();
    auto* ok = Child<TButton>(form, 10, 10, 75, 25);
    ok->SetModalResult(mrOk);
    ok->OnClick = Counter();
    form->Show();

    Press(ok, {5, 5});
    EXPECT_TRUE(ok->Focused());
    // At x = 100 the pointer is outside the 75-pixel button, so the release cancels the click and
    // sets no modal result, though the press has already moved the focus.
    MoveTo(ok, {100, 5});
    Release(ok, {100, 5});
    EXPECT_TRUE(clicks_.Senders.empty());
    EXPECT_EQ(form->ModalResult(), mrNone);

    Click(ok, {5, 5});
    EXPECT_EQ(clicks_.Senders, std::vector<TObject*>{ok});
    EXPECT_EQ(form->ModalResult(), mrOk);
}

TEST_F(ButtonsTest, EnterEscapeSpaceAndAcceleratorsReachTheRightButton)
{
    TForm* form = NewForm();
    auto* other = Child<TProbeControl>(form, 0, 100, 20, 20);
    // The probe needs to be able to hold the focus, so that keys can be sent while no button has
    // it.
    other->SetTabStop(true);
    auto* save = Child<TButton>(form, 10, 10, 75, 25);
    save->SetCaption("&Save");
    save->SetDefault(true);
    auto* stop = Child<TButton>(form, 100, 10, 75, 25);
    stop->SetCaption("Stop");
    stop->SetCancel(true);
    save->OnClick = Counter();
    stop->OnClick = Counter();
    form->Show();

    // One input sent with a given control focused, and the button that has to receive the click.
    struct TCase {
        TWinControl* Focus;
        std::function<void()> Input;
        TObject* Clicked;
    };
    const TCase cases[] = {
        {other, [&] { Key(VK_RETURN); }, save},  // the default button while no button has the focus
        {stop, [&] { Key(VK_RETURN); }, stop},   // a focused button takes Enter from the default one
        {other, [&] { Key(VK_ESCAPE); }, stop}, {stop, [&] { Key(VK_SPACE); }, stop}, {other, [&] { Type("s"); }, save},
    };
    for (const TCase& c : cases) {
        clicks_.Senders.clear();
        // The focus is set before the input, since it decides which button Enter reaches. The
        // index printed on failure is the row of the table.
        c.Focus->SetFocus();
        c.Input();
        EXPECT_EQ(clicks_.Senders, std::vector<TObject*>{c.Clicked}) << &c - cases;
    }

    // A disabled button loses both of its shortcuts: Enter does not reach it as the default
    // button, nor does its accelerator.
    save->SetEnabled(false);
    clicks_.Senders.clear();
    other->SetFocus();
    Key(VK_RETURN);
    Type("s");
    EXPECT_TRUE(clicks_.Senders.empty());
}

TEST_F(ButtonsTest, ButtonShowsDefaultFramePressedFaceFocusAndDisabledCaption)
{
    TForm* form = NewForm();
    auto* other = Child<TProbeControl>(form, 0, 100, 20, 20);
    other->SetTabStop(true);
    auto* button = Child<TButton>(form, 10, 10, 75, 25);
    button->SetCaption("MMMM");
    form->Show();
    // Takes the focus away from the button, so that the first pixels show a plain face without
    // focus dots.
    other->SetFocus();
    // Six pixels in from every side of the 75 x 25 button, clear of the edges and of the focus
    // rectangle, so that a match comes from the caption.
    const TRect caption{6, 6, 69, 19};
    EXPECT_EQ(Pixel(button, {0, 0}), Rgb(clBtnHighlight));
    button->SetDefault(true);
    EXPECT_EQ(Pixel(button, {0, 0}), Rgb(clWindowFrame));
    EXPECT_NE(Pixel(button, {1, 1}), Rgb(cl3DDkShadow));
    EXPECT_EQ(Pixel(button, {4, 4}), Rgb(clBtnFace));
    EXPECT_TRUE(Holds(button, caption, clBtnText));

    Press(button, {20, 12});
    EXPECT_EQ(Pixel(button, {1, 1}), Rgb(cl3DDkShadow));  // the pushed face's dark edge
    EXPECT_NE(Pixel(button, {4, 4}), Rgb(clBtnFace));     // the focus rectangle's dots
    Release(button, {20, 12});

    button->SetEnabled(false);
    EXPECT_FALSE(Holds(button, caption, clBtnText));
    EXPECT_TRUE(Holds(button, caption, clBtnShadow));
}

TEST_F(ButtonsTest, CheckBoxCyclesItsStatesAndReportsEveryChange)
{
    TForm* form = NewForm();
    auto* box = Child<TCheckBox>(form, 10, 10, 100, 17);
    box->OnClick = Counter();
    form->Show();
    std::vector<TCheckBoxState> seen;
    // From unchecked, three clicks give checked, unchecked, checked.
    for (int i = 0; i < 3; ++i) {
        Click(box, {3, 8});
        seen.push_back(box->State());
    }
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbChecked}));

    // Grayed now comes between checked and unchecked: the box stands at checked, so three presses
    // of Space give grayed, unchecked, checked. The earlier clicks left the focus on the box.
    box->SetAllowGrayed(true);
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        Key(VK_SPACE);
        seen.push_back(box->State());
    }
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbUnchecked, cbChecked}));
    EXPECT_EQ(clicks_.Senders.size(), 6u);

    box->SetChecked(true);  // no change, no click
    // A real change from code is reported like the user's, which makes the seventh click.
    box->SetChecked(false);
    EXPECT_EQ(clicks_.Senders.size(), 7u);
}

TEST_F(ButtonsTest, CheckMarkShowsTheState)
{
    TForm* form = NewForm();
    auto* box = Child<TCheckBox>(form, 10, 10, 100, 17);
    box->SetCaption("Flood");
    form->Show();
    // The 9 x 9 interior of the mark, centred in the 17-pixel height as (17 - 9) / 2 = 4. The
    // caption has the same text colour, so the area must stay clear of it.
    const TRect mark{2, 4, 11, 13};
    EXPECT_FALSE(Holds(box, mark, clWindowText));
    box->SetState(cbChecked);
    EXPECT_TRUE(Holds(box, mark, clWindowText));
    box->SetState(cbGrayed);
    EXPECT_FALSE(Holds(box, mark, clWindowText));
    EXPECT_TRUE(Holds(box, mark, clBtnShadow));

    box->SetAlignment(taLeftJustify);  // the mark moves to the right
    EXPECT_FALSE(Holds(box, mark, clBtnShadow));
    // The same square mirrored in the 100-pixel width: 100 - 11 = 89 and 100 - 2 = 98.
    EXPECT_TRUE(Holds(box, TRect{89, 4, 98, 13}, clBtnShadow));
}

TEST_F(ButtonsTest, RadioButtonsAreGroupedByParentAndArrowsMoveTheCheck)
{
    TForm* form = NewForm();
    auto* a = Child<TRadioButton>(form, 0, 0, 100, 17);
    auto* b = Child<TRadioButton>(form, 0, 20, 100, 17);
    auto* c = Child<TRadioButton>(form, 0, 40, 100, 17);
    // A second parent forms a group of its own, so its checked button must outlast all the changes
    // made on the form.
    auto* panel = Child<TCustomControl>(form, 120, 0, 100, 60);
    auto* other = Child<TRadioButton>(panel, 0, 0, 100, 17);
    other->SetChecked(true);
    b->OnClick = Counter();
    form->Show();

    Click(b, {3, 8});
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(other->Checked());
    a->SetChecked(true);
    EXPECT_FALSE(b->Checked());
    // The count stays at 1: losing the check to another button raises no click.
    EXPECT_EQ(clicks_.Senders.size(), 1u);

    a->SetFocus();
    // Arrows move focus and check together within one parent: Down goes from a to b, then Up twice
    // goes to a and round to c.
    Key(VK_DOWN);
    EXPECT_TRUE(b->Focused());
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    Key(VK_UP);
    Key(VK_UP);  // wraps round to the last
    EXPECT_TRUE(c->Checked());
    EXPECT_TRUE(other->Checked());
    const TRect mark{2, 4, 11, 13};
    EXPECT_TRUE(Holds(c, mark, clWindowText));
    EXPECT_FALSE(Holds(a, mark, clWindowText));
}

}  // namespace

namespace {

// Adds a ready group of speed buttons and a way to compare their latched states at once.
class SpeedButtonTest : public ButtonsTest {
protected:
    // Three buttons of group 1 and one of group 2, 30 pixels apart on a shown form.
    std::vector<TSpeedButton*> NewGroup()
    {
        TForm* form = NewForm();
        std::vector<TSpeedButton*> buttons;
        for (Integer i = 0; i < 4; ++i) {
            auto* button = Child<TSpeedButton>(form, 10 + 30 * i, 10, 23, 22);
            button->SetGroupIndex(i < 3 ? 1 : 2);
            button->OnClick = Counter();
            buttons.push_back(button);
        }
        form->Show();
        return buttons;
    }
    // Collects the states in button order, so that one comparison covers both groups and shows a
    // change in the wrong one.
    static std::vector<bool> Downs(const std::vector<TSpeedButton*>& Buttons)
    {
        std::vector<bool> downs;
        for (TSpeedButton* b : Buttons) downs.push_back(b->Down());
        return downs;
    }
};

TEST_F(SpeedButtonTest, GroupKeepsOneButtonDown)
{
    std::vector<TSpeedButton*> b = NewGroup();
    // The lone button of group 2 is latched first; it has to stay down through the clicks in group
    // 1.
    b[3]->SetDown(true);
    Click(b[0], {5, 5});
    EXPECT_EQ(Downs(b), (std::vector<bool>{true, false, false, true}));
    Click(b[1], {5, 5});
    EXPECT_EQ(Downs(b), (std::vector<bool>{false, true, false, true}));
    Click(b[1], {5, 5});  // the last one down stays down
    EXPECT_TRUE(b[1]->Down());
    // The click that left the button down is counted too: the event does not depend on a change of
    // state.
    EXPECT_EQ(clicks_.Senders.size(), 3u);

    b[0]->SetAllowAllUp(true);  // for the whole group
    Click(b[1], {5, 5});
    EXPECT_EQ(Downs(b), (std::vector<bool>{false, false, false, true}));
    b[2]->SetDown(true);
    b[2]->SetDown(false);
    EXPECT_FALSE(b[2]->Down());

    b[3]->SetGroupIndex(0);  // outside a group a button never stays down
    EXPECT_FALSE(b[3]->Down());
    b[3]->SetDown(true);
    EXPECT_FALSE(b[3]->Down());
}

TEST_F(SpeedButtonTest, FaceShowsDownHotAndGlyph)
{
    std::vector<TSpeedButton*> b = NewGroup();
    TSpeedButton* button = b[0];
    EXPECT_EQ(Pixel(button, {11, 11}), Rgb(clBtnFace));
    // A latched button's face is dotted: highlight and face colour alternate, flat or not.
    const auto expectDotted = [&] {
        // A set of two neighbouring pixels ignores which colour comes first, so the check does not
        // depend on the phase of the dots.
        const std::set<TColor> pair{Pixel(button, {11, 11}), Pixel(button, {12, 11})};
        EXPECT_EQ(pair, (std::set<TColor>{Rgb(clBtnHighlight), Rgb(clBtnFace)}));
    };
    button->SetDown(true);
    expectDotted();
    button->SetFlat(true);
    expectDotted();
    button->SetFlat(false);
    // AllowAllUp comes first, because a group without it keeps its last button down.
    button->SetAllowAllUp(true);
    button->SetDown(false);

    // A flat button at rest shows no edge; the highlight appears while the mouse is over it and
    // goes when the mouse leaves.
    button->SetFlat(true);
    EXPECT_EQ(Pixel(button, {0, 0}), Rgb(clBtnFace));
    MoveTo(button, {5, 5});
    EXPECT_EQ(Pixel(button, {0, 0}), Rgb(clBtnHighlight));
    MoveTo(button, {50, 50});
    EXPECT_EQ(Pixel(button, {0, 0}), Rgb(clBtnFace));

    // Two 8 x 8 images, up in blue, disabled in red, on a lime background that drops out.
    TBitmap glyph;
    // Twice as wide as high: SetGlyph takes the count of images from this, 16 / 8 = 2.
    glyph.SetSize(16, 8);
    glyph.Canvas()->Brush()->SetColor(clLime);
    glyph.Canvas()->FillRect(TRect{0, 0, 16, 8});
    glyph.Canvas()->Brush()->SetColor(clBlue);
    glyph.Canvas()->FillRect(TRect{2, 2, 6, 6});
    glyph.Canvas()->Brush()->SetColor(clRed);
    glyph.Canvas()->FillRect(TRect{10, 2, 14, 6});
    button->SetGlyph(&glyph);
    EXPECT_EQ(button->NumGlyphs(), 2);
    // The glyph is centred: it starts at (23 - 8) / 2 = 7 and (22 - 8) / 2 = 7.
    EXPECT_EQ(Pixel(button, {11, 11}), clBlue);
    // This is glyph pixel (1, 1), part of the lime border, so the button face shows through; the
    // point (11, 11) is glyph pixel (4, 4), inside the coloured square.
    EXPECT_EQ(Pixel(button, {8, 8}), Rgb(clBtnFace));
    button->SetEnabled(false);
    EXPECT_EQ(Pixel(button, {11, 11}), clRed);
}

}  // namespace
