/*
 * Clicks, presses and configures a rocker switch on a shown form and checks its state, events,
 * bounds and painted pixels. The fixture creates the form and the switches, aims the mouse at a
 * half of the rocker and counts the clicks reported. Tests that read the count after several
 * switches must reset it, since all switches of a test share it.
 */
#include "instruments/RockerSwitch.h"
#include "tests/instruments/InstrumentsTest.h"

namespace {

class RockerSwitch : public InstrumentsTest {
protected:
    TForm* ShownForm()
    {
        TForm* form = NewForm(200, 200);
        form->Show();
        return form;
    }
    TInsRockerSwitch* NewSwitch(TForm* Form, TBtnOrientation Orientation = boVertical)
    {
        auto* sw = Child<TInsRockerSwitch>(Form, 10, 10, 33, 81);
        // Loaded runs before the orientation is set, so SetOrientation acts on a control that
        // already has its 33 by 81 bounds; boHorizontal turns them into 81 by 33.
        static_cast<TComponent*>(sw)->Loaded();
        sw->SetOrientation(Orientation);
        sw->OnClick = TNotifyEvent::Bind([this](TObject*) { ++clicks; });
        return sw;
    }
    // A point in the middle of the rocker's upper (left) or lower (right) half, or on the middle line.
    static TPoint At(const TInsRockerSwitch* Sw, int Where)
    {
        // The switch is 81 pixels long and 33 wide, so 40 and 16 are its exact centre lines, while
        // 20 and 60 fall well inside the two halves.
        const Integer along = Where < 0 ? 20 : Where > 0 ? 60 : 40;
        return Sw->Orientation() == boVertical ? TPoint{16, along} : TPoint{along, 16};
    }
    // A single click: far enough in time from the last one not to count as a double click.
    void ClickAt(const TInsRockerSwitch* Sw, int Where)
    {
        clock_.Advance(1000);
        Click(Sw, At(Sw, Where));
    }
    int clicks = 0;
};

constexpr int Upper = -1, Middle = 0, Lower = 1;

TEST_F(RockerSwitch, OnlyAPressOnTheInsetHalfSwitchesButEveryClickIsReported)
{
    struct TCase {
        bool Checked, Swap;
        int InsetHalf;
    };
    TForm* form = ShownForm();
    for (TBtnOrientation orientation : {boVertical, boHorizontal}) {
        // The inset half is the upper one when Checked and Swap are equal and the lower one when
        // they differ. In the horizontal case upper means left and lower means right.
        for (const TCase& c : {TCase{false, false, Upper}, TCase{true, false, Lower}, TCase{false, true, Lower},
                               TCase{true, true, Upper}}) {
            for (int where : {Upper, Middle, Lower}) {
                SCOPED_TRACE(testing::Message() << "orientation " << orientation << " checked " << c.Checked
                                                << " swapped " << c.Swap << " at " << where);
                TInsRockerSwitch* sw = NewSwitch(form, orientation);
                sw->SetChecked(c.Checked);
                sw->SetSwapGraphic(c.Swap);
                clicks = 0;
                ClickAt(sw, where);
                // A press on the middle line belongs to neither half, so it leaves the state alone
                // but is still counted as a click.
                EXPECT_EQ(sw->Checked(), where == c.InsetHalf ? !c.Checked : c.Checked);
                EXPECT_EQ(clicks, 1);
                // Each pass puts its switch at the same place on the form, so the old one has to
                // go before the next is made.
                delete sw;
            }
        }
    }
}

TEST_F(RockerSwitch, Modes)
{
    TForm* form = ShownForm();
    TInsRockerSwitch* sw = NewSwitch(form);
    EXPECT_EQ(sw->Mode(), mSwitch);
    // Unchecked, the upper half is inset, so this click checks the switch. That makes the lower
    // half the inset one, and the second click has to go there to switch back.
    ClickAt(sw, Upper);
    ClickAt(sw, Lower);
    EXPECT_FALSE(sw->Checked()) << "a switch toggles twice";

    sw->SetMode(mButton);
    Press(sw, At(sw, Upper));
    EXPECT_TRUE(sw->Checked()) << "a button is down while pressed";
    Release(sw, At(sw, Upper));
    EXPECT_FALSE(sw->Checked());

    sw->SetMode(mIndicator);
    ClickAt(sw, Upper);
    EXPECT_FALSE(sw->Checked()) << "an indicator ignores the mouse";

    sw->SetMode(mRadioButton);
    // Entering radio mode sets the switch's own bit in the status word. The bit number is 0 here,
    // which gives 1 << 0 = 1.
    EXPECT_EQ(sw->StatusInt(), 1);
    EXPECT_TRUE(sw->Checked());
    // Bit 2 stands for the value 4, which the current word 1 does not contain, so the switch turns
    // off without a click.
    sw->SetStatusBit(2);
    EXPECT_FALSE(sw->Checked());
    ClickAt(sw, Upper);
    // The click replaces the word instead of adding to it: the result is 4, not 1 | 4 = 5.
    EXPECT_EQ(sw->StatusInt(), 4);
    EXPECT_TRUE(sw->Checked());
    // Two clicks as a switch and one each as button, indicator and radio button: the indicator
    // reports its click although its state stays the same.
    EXPECT_EQ(clicks, 5);
}

TEST_F(RockerSwitch, AGroupSharesItsStatusWordWithOneRoundOfEventsEach)
{
    TForm* form = ShownForm();
    TInsRockerSwitch* a = NewSwitch(form);
    TInsRockerSwitch* b = NewSwitch(form);
    b->SetStatusBit(2);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    int aEvents = 0, bEvents = 0;
    a->OnStatusIntChanged = TNotifyEvent::Bind([&](TObject*) { ++aEvents; });
    b->OnStatusIntChanged = TNotifyEvent::Bind([&](TObject*) { ++bEvents; });
    // 5 is 1 | 4, the bit of a and the bit of b, so one assignment turns both on. Passing the word
    // round the group must not raise an event twice on either switch.
    a->SetStatusInt(5);
    EXPECT_EQ(b->StatusInt(), 5);
    EXPECT_TRUE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_EQ(aEvents, 1);
    EXPECT_EQ(bEvents, 1);

    // Only bit 0 is cleared, 5 becoming 4, so b stays on.
    a->SetChecked(false);
    EXPECT_EQ(b->StatusInt(), 4) << "clearing a's bit reaches the group";
    a->SetGroupIndex(-1);
    EXPECT_EQ(a->GroupIndex(), 1) << "a negative group is refused";
}

TEST_F(RockerSwitch, OrientationSwapsWidthAndHeightInPlace)
{
    TForm* form = ShownForm();
    TInsRockerSwitch* sw = NewSwitch(form);
    EXPECT_EQ(sw->BoundsRect(), (TRect{10, 10, 43, 91}));
    // The top left corner stays at 10, 10 while 33 by 81 becomes 81 by 33.
    sw->SetOrientation(boHorizontal);
    EXPECT_EQ(sw->BoundsRect(), (TRect{10, 10, 91, 43}));
    EXPECT_FALSE(sw->Vertical());
    sw->SetOrientation(boVertical);
    EXPECT_EQ(sw->BoundsRect(), (TRect{10, 10, 43, 91}));
}

TEST_F(RockerSwitch, TheStartSwitchShowsItsLampFacesEdgesAndCaption)
{
    TForm* form = ShownForm();
    TInsRockerSwitch* sw = NewSwitch(form);
    sw->SetText("Start|File");
    sw->SetChecked(true);
    sw->SetLEDHeight(14);
    sw->SetLEDColorOn(clRed);
    sw->SetLEDColorOff(clLime);
    // The three face colours are made equal so that a probe on the face finds one known colour,
    // whichever of them is painted there.
    sw->SetBtnColorFace(clMoneyGreen);
    sw->SetBtnColorFaceHi(clMoneyGreen);
    sw->SetBtnColorFaceSh(clMoneyGreen);
    sw->SetBtnColorHighlight(clCream);
    sw->SetBtnColorShadow(4819576);
    sw->SetTextY(-2);
    sw->Font()->SetStyle({fsBold});

    struct TProbe {
        const char* What;
        TPoint At;
        TColor Color;
    };
    for (const TProbe& p : {TProbe{"lamp", {16, 14}, clRed}, TProbe{"upper face", {16, 31}, clMoneyGreen},
                            TProbe{"lower face", {16, 43}, clMoneyGreen}, TProbe{"top edge", {16, 3}, clCream},
                            TProbe{"left edge", {3, 23}, clCream}, TProbe{"right edge", {28, 23}, 4819576},
                            TProbe{"bottom edge", {16, 76}, 4819576}}) {
        SCOPED_TRACE(p.What);
        EXPECT_EQ(Pixel(sw, p.At), Rgb(p.Color));
    }
    // The rocker lies 3 pixels inside the 33 by 81 control. The edge probes are taken just within
    // this rectangle, at 3 on the left and top and at 28 and 76 on the right and bottom.
    EXPECT_EQ(sw->SwitchRect(), (TRect{3, 3, 30, 78}));
    EXPECT_TRUE(Holds(sw, {6, 45, 27, 71}, clBlack)) << "the caption in the lower half";
    // The same search in the upper half must fail, which shows that the black found below is the
    // caption and not part of the faces.
    EXPECT_FALSE(Holds(sw, {6, 22, 27, 37}, clBlack));

    sw->SetChecked(false);
    EXPECT_EQ(Pixel(sw, {16, 14}), Rgb(clLime));
}

}  // namespace
