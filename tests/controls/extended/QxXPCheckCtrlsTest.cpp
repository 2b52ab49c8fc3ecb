/*
 * Checks a check box control by its painted pixels, its state and the events it sends. Each test
 * puts its own box on the test form, drives it through setters, clicks or injected keys, and reads
 * the result back from the control. The pixel positions hold for a box control of 161 by 17, so a
 * change of that size means working them out again.
 */
#include "controls/extended/QxXPCheckCtrls.h"

#include "platform/ui/VirtualKeys.h"
#include "tests/controls/extended/ExtendedTest.h"

using QxXPCheckCtrls = ExtendedTest;

// The box is 13 pixels high in a control of 17, so it starts at (17 - 13) / 2 = 2 and covers 2 to
// 14; rows 1 and 15 must stay free of it. The grey mark reaches from 5 to 11, while the tick
// leaves the corners (5,5) and (11,11) free.
TEST_F(QxXPCheckCtrls, TheBoxAndItsMarkSitWhereTheHeightPutsThem)
{
    TForm* form = ShownForm();
    const TColor box = static_cast<TColor>(0x845118);
    const TColor green = static_cast<TColor>(0x21A621);
    const TColor grey = static_cast<TColor>(0x71C671);
    const struct {
        TCheckBoxState state;
        std::vector<std::pair<TPoint, TColor>> pixels;
        std::vector<std::pair<TPoint, TColor>> notPixels;
    } cases[] = {
        {cbUnchecked, {{{2, 2}, box}, {{2, 14}, box}, {{14, 8}, box}}, {{{11, 5}, green}, {{5, 7}, green}}},
        {cbChecked, {{{11, 5}, green}, {{5, 7}, green}, {{8, 8}, green}}, {{{5, 5}, green}, {{11, 11}, green}}},
        {cbGrayed, {{{5, 5}, grey}, {{11, 11}, grey}}, {{{4, 4}, grey}, {{12, 12}, grey}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        auto* check = Child<TQxXPCheckbox>(form, 10, 10, 161, 17);
        // Has to come before SetState, which refuses cbGrayed as long as grey is not allowed.
        check->SetAllowGrayed(true);
        check->SetState(c.state);
        for (const auto& [at, color] : c.pixels) EXPECT_EQ(Pixel(check, at), color) << at.X << "," << at.Y;
        for (const auto& [at, color] : c.notPixels) EXPECT_NE(Pixel(check, at), color) << at.X << "," << at.Y;
        EXPECT_NE(Pixel(check, {2, 1}), box);
        EXPECT_NE(Pixel(check, {2, 15}), box);
        delete check;
    }
}

// The box moves from 2..14 to 146..158, a shift of 144 that keeps the 2-pixel margin. The tick is
// shifted and not mirrored: its pixel at 11 lands on 155, where a mirror image would have 149.
TEST_F(QxXPCheckCtrls, RightToLeftPutsTheBoxAndItsMarkAtTheRightEdge)
{
    auto* check = Child<TQxXPCheckbox>(ShownForm(), 10, 10, 161, 17);
    check->SetBiDiMode(bdRightToLeft);
    check->SetState(cbChecked);
    const TColor box = static_cast<TColor>(0x845118);
    const TColor green = static_cast<TColor>(0x21A621);
    EXPECT_EQ(Pixel(check, {146, 8}), box);
    EXPECT_EQ(Pixel(check, {158, 8}), box);
    EXPECT_EQ(Pixel(check, {155, 5}), green);
    EXPECT_NE(Pixel(check, {2, 8}), box);
    EXPECT_NE(Pixel(check, {11, 5}), green);
}

TEST_F(QxXPCheckCtrls, StatesFollowAllowGrayed)
{
    auto* check = Child<TQxXPCheckbox>(ShownForm(), 10, 10, 161, 17);
    std::vector<TCheckBoxState> seen;
    // The handler reads the state during the event, so the list also proves that the new state is
    // set before OnClick runs.
    check->OnClick = TNotifyEvent::Bind([&](TObject*) { seen.push_back(check->State()); });
    const struct {
        std::function<void()> step;
        TCheckBoxState state;
        bool checked;
    } steps[] = {
        {[&] { check->SetState(cbGrayed); }, cbUnchecked, false},  // not without AllowGrayed
        {[&] { check->Click(); }, cbChecked, true},
        {[&] { check->Click(); }, cbUnchecked, false},
        {[&] { check->SetAllowGrayed(true); }, cbUnchecked, false},
        {[&] { check->Click(); }, cbChecked, true},
        {[&] { check->Click(); }, cbGrayed, false},
        {[&] { check->Click(); }, cbUnchecked, false},
        {[&] { check->SetState(cbGrayed); }, cbGrayed, false},
        {[&] { check->SetAllowGrayed(false); }, cbUnchecked, false},
        {[&] { check->SetChecked(true); }, cbChecked, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].step();
        EXPECT_EQ(check->State(), steps[i].state) << i;
        EXPECT_EQ(check->Checked(), steps[i].checked) << i;
    }
    // Five clicks give five entries; the setters changed the state too but sent no event.
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbChecked, cbGrayed, cbUnchecked}));
}

TEST_F(QxXPCheckCtrls, SpaceTogglesOnItsReleaseWithoutAClick)
{
    TForm* form = ShownForm();
    auto* check = Child<TQxXPCheckbox>(form, 10, 10, 161, 17);
    // Gives the box a result that a real click could hand to the form; the form must still hold
    // mrNone at the end.
    check->SetModalResult(mrOk);
    std::vector<bool> seen;
    check->OnClick = TNotifyEvent::Bind([&](TObject*) { seen.push_back(check->Checked()); });
    check->SetFocus();
    Headless().InjectKeyDown(VK_SPACE);
    Headless().InjectKeyDown(VK_SPACE, true);
    Pump();
    // While the key is down the box only looks pressed; the toggle waits for the release.
    EXPECT_FALSE(check->Checked());
    EXPECT_TRUE(check->DrawState().Contains(dsClicked));
    Headless().InjectKeyUp(VK_SPACE);
    Pump();
    EXPECT_TRUE(check->Checked());
    EXPECT_FALSE(check->DrawState().Contains(dsClicked));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(form->ModalResult(), mrNone);
}
