/*
 * Checks a spin button from its pure rules up to its painted arrows. The model tests cover the
 * layout code, the part regions and the state of a part; the fixture tests press, hold and move
 * over a 20 by 20 button, count the steps in ups and downs, and look for state colours with Shows.
 * The repeat runs on the test clock, so Elapse decides how many steps a held part makes. Tests on
 * two parts first set the up and down directions.
 */
#include "controls/framework/ZvSpinButton.h"
#include "tests/controls/framework/FrameworkTest.h"

#include <functional>
#include <vector>

namespace {

TEST(ZvSpinButtonModel, LayoutCodeOfEveryDirectionSet)
{
    // The index is the direction set itself, read as a four-bit mask, so the table has one entry
    // for each of the 16 combinations.
    const Byte expected[16] = {0, 1, 9, 2, 13, 3, 11, 5, 15, 4, 10, 6, 14, 7, 12, 8};
    for (Byte set = 0; set < 16; ++set) EXPECT_EQ(SpinLayoutCode(set), expected[set]) << int(set);
}

TEST(ZvSpinButtonModel, RegionsOfSingleSplitAndStackedButtons)
{
    auto single = SpinPartRegions(sdLeft, 16, 17, true);
    EXPECT_EQ(single[spLeft].Box(), (TRect{0, 0, 16, 17}));
    EXPECT_TRUE(single[spUp].IsEmpty());

    // Stacked halves leave one row that belongs to neither part.
    auto stacked = SpinPartRegions(sdUp | sdDown, 20, 21, false);
    EXPECT_EQ(stacked[spUp].Box(), (TRect{0, 0, 20, 10}));
    EXPECT_EQ(stacked[spDown].Box(), (TRect{0, 11, 20, 21}));

    auto split = SpinPartRegions(sdUp | sdDown, 20, 20, true);
    // The split runs along the diagonal, so the upper-left point belongs to up and the lower-right
    // one to down.
    EXPECT_TRUE(split[spUp].Contains(2, 2));
    EXPECT_FALSE(split[spUp].Contains(17, 17));
    EXPECT_TRUE(split[spDown].Contains(17, 17));

    // Other sets react nowhere.
    for (const TRegion& r : SpinPartRegions(sdUp | sdLeft, 20, 20, true)) EXPECT_TRUE(r.IsEmpty());
}

TEST(ZvSpinButtonModel, PartStateFromPointAndButton)
{
    EXPECT_EQ(SpinPartState(ssNormal, true, true, true), ssPressed);
    EXPECT_EQ(SpinPartState(ssNormal, true, true, false), ssHot);
    EXPECT_EQ(SpinPartState(ssHot, true, false, false), ssNormal);
    EXPECT_EQ(SpinPartState(ssNormal, false, true, true), ssDisabled);
    // A disabled part stays disabled even when the button is enabled and pressed on it. Pointer
    // moves therefore cannot revive a part that was switched off by itself.
    EXPECT_EQ(SpinPartState(ssDisabled, true, true, true), ssDisabled);
}

class ZvSpinButtonTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        form = NewForm(200, 100);
        spin = Child<TZvSpinButton>(form, 10, 10, 20, 20);
        spin->OnPart[spUp] = TNotifyEvent::Bind([this](TObject*) { ++ups; });
        spin->OnPart[spDown] = TNotifyEvent::Bind([this](TObject*) { ++downs; });
        form->Show();
        Pump();
    }
    // Whether any pixel of Rect shows Color.
    bool Shows(const TRect& Rect, TColor Color)
    {
        for (Integer y = Rect.Top; y < Rect.Bottom; ++y)
            for (Integer x = Rect.Left; x < Rect.Right; ++x)
                if (Pixel(spin, {x, y}) == ColorToRGB(Color)) return true;
        return false;
    }
    TForm* form = nullptr;
    TZvSpinButton* spin = nullptr;
    Integer ups = 0;
    Integer downs = 0;
};

TEST_F(ZvSpinButtonTest, HeldPartStepsAtOnceAfter300MsThenEvery100UntilRelease)
{
    Press(spin, {10, 10});
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(spin->PartState(spUp), ssPressed);
    // Just short of the first delay. The next checks fall at 390, 490 and 590, each after one more
    // tick at 300, 400 and 500, so the counts do not hang on an exact boundary.
    Elapse(290);
    EXPECT_EQ(ups, 1);
    const Integer expected[] = {2, 3, 4};
    for (Integer count : expected) {
        Elapse(100);
        EXPECT_EQ(ups, count);
    }
    Release(spin, {10, 10});
    EXPECT_FALSE(spin->Repeating()) << "the repeat timer stops with the release";
    Elapse(500);
    EXPECT_EQ(ups, 4);

    // The next press waits the first delay again.
    Press(spin, {10, 10});
    Elapse(200);
    // Only the step made at once by the press has been added; had the short interval carried over,
    // two more would have come by now.
    EXPECT_EQ(ups, 5);
    Release(spin, {10, 10});
}

TEST_F(ZvSpinButtonTest, DisabledButtonShowsDisabledPartsAndCallsNothing)
{
    spin->SetEnabled(false);
    Press(spin, {10, 10});
    Elapse(400);
    Release(spin, {10, 10});
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(spin->PartState(spUp), ssDisabled);
    spin->SetEnabled(true);
    EXPECT_EQ(spin->PartState(spUp), ssNormal);

    // One pair of parts at a time: selector 2 up and left, 1 down and right.
    spin->Perform(CM_ENABLEDCHANGED, 2, 0);
    EXPECT_EQ(spin->PartState(spUp), ssDisabled);
    EXPECT_EQ(spin->PartState(spDown), ssNormal);
    // The control as a whole is enabled here, so it is the part's own state that keeps the press
    // from stepping.
    Press(spin, {10, 10});
    Release(spin, {10, 10});
    EXPECT_EQ(ups, 0);
}

TEST_F(ZvSpinButtonTest, DisablingWhileHeldStopsTheRepeat)
{
    Press(spin, {10, 10});
    spin->SetEnabled(false);
    Elapse(500);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(spin->Repeating());
    Release(spin, {10, 10});
}

TEST_F(ZvSpinButtonTest, MovingFromUpToDownMovesTheHotPart)
{
    spin->SetDirections(sdUp | sdDown);
    MoveTo(spin, {3, 3});
    EXPECT_EQ(spin->PartState(spUp), ssHot);
    MoveTo(spin, {17, 17});
    EXPECT_EQ(spin->PartState(spUp), ssNormal);
    EXPECT_EQ(spin->PartState(spDown), ssHot);
    // Clears the highlight although the pointer has not moved off the down part.
    spin->ResetHot();
    EXPECT_EQ(spin->PartState(spDown), ssNormal);
}

TEST_F(ZvSpinButtonTest, StateImagesFollowStateColourAndSize)
{
    const TColor hot = TColor(0x808000);
    const TColor gray = TColor(0x808080);
    const TRect arrow{6, 6, 14, 14};
    struct TCase {
        const char* Name;
        std::function<void()> Act;
        TColor Shown;
        TColor Absent;
    };
    const TCase cases[] = {
        {"normal", [] {}, clBlack, hot},
        {"hot", [this] { MoveTo(spin, {10, 10}); }, hot, clBlack},
        {"pressed", [this] { Press(spin, {10, 10}); }, clBlack, hot},
        {"disabled", [this] { spin->SetEnabled(false); }, gray, clBlack},
    };
    // The cases build on each other: the press follows the hover at the same point, and the button
    // is disabled while still held. Changing their order changes what they test.
    for (const TCase& c : cases) {
        c.Act();
        EXPECT_TRUE(Shows(arrow, c.Shown)) << c.Name;
        EXPECT_FALSE(Shows(arrow, c.Absent)) << c.Name;
    }
    // Released outside the 20 by 20 button, so that it comes back as normal and not as hot once
    // enabled.
    Release(spin, {30, 30});
    spin->SetEnabled(true);

    spin->SetColor(clYellow);
    EXPECT_EQ(Pixel(spin, {3, 3}), ColorToRGB(clYellow)) << "a colour change renews the images";
    spin->SetBounds(10, 10, 40, 20);
    // Column 35 exists only at the new width, so images kept from the old size could not fill it.
    // The arrow's centre moves from 10 to 20 in the same way.
    EXPECT_EQ(Pixel(spin, {35, 3}), ColorToRGB(clYellow)) << "so does a size change";
    EXPECT_TRUE(Shows({16, 6, 24, 14}, clBlack)) << "the arrow at the new centre";
}

TEST_F(ZvSpinButtonTest, SplitHalvesShowTheirOwnStateInsideTheirTriangle)
{
    spin->SetDirections(sdUp | sdDown);
    MoveTo(spin, {4, 4});
    EXPECT_TRUE(Shows({1, 1, 9, 9}, TColor(0x808000))) << "the hot up arrow in the upper-left quarter";
    // Only the part under the pointer may turn hot; the other half keeps its black arrow.
    EXPECT_FALSE(Shows({11, 11, 19, 19}, TColor(0x808000)));
    EXPECT_TRUE(Shows({11, 11, 19, 19}, clBlack)) << "the down arrow in the lower-right quarter";
}

}  // namespace
