/*
 * Checks a styled combo box by its properties, its label's position and the pixels of its window.
 * The fixture puts a drop-down list at a fixed place on a face-coloured form, and the expected
 * positions follow from that place. Pixels are read in window coordinates with the frame included,
 * because the flat border and the button's edge are drawn there.
 */
#include "controls/styled/StyCombo.h"
#include "tests/controls/styled/StyledTest.h"

namespace {

class StyComboTest : public StyledTest {
protected:
    // The bounds, 60, 60, 150 and 24, are the base of the numbers in the tests, so changing them
    // here means changing those as well.
    TStyComboBox* NewCombo()
    {
        form = NewForm(300, 200);
        form->SetColor(clBtnFace);
        combo = Child<TStyComboBox>(form, 60, 60, 150, 24);
        combo->SetStyle(csDropDownList);
        for (const char* item : {"Middle", "Inside", "Outside"}) combo->Items()->Add(item);
        form->Show();
        Pump();
        return combo;
    }
    // A pixel of the combo's window, its frame included.
    TColor WindowPixel(Integer X, Integer Y)
    {
        // Pumps before each read, so a test can change a property and probe at once.
        Pump();
        const TRect window = combo->WindowRectInTopLevel();
        return ColorToRGB(Headless().Pixel(Window(combo), window.Left + X, window.Top + Y));
    }
    TForm* form = nullptr;
    TStyComboBox* combo = nullptr;
};

TEST_F(StyComboTest, ButtonWidthStartsAt19AndStaysWithin14To32)
{
    NewCombo();
    EXPECT_EQ(combo->ButtonWidth(), 19);
    EXPECT_EQ(GetPropInfo(combo, "ButtonWidth")->Default, 19) << "the start value is the unstored default";
    // Values out of range are ignored, not moved to the nearest limit: 13 and 33 both leave 19.
    // They must come first, while the width is still at its start value.
    for (const auto& [value, expected] : {std::pair{13, 19}, {33, 19}, {14, 14}, {32, 32}, {22, 22}}) {
        combo->SetButtonWidth(value);
        EXPECT_EQ(combo->ButtonWidth(), expected) << value;
    }
    // Setting the version is accepted but changes nothing.
    combo->SetVersion("0.0.0.0");
    EXPECT_EQ(combo->Version(), "1.2.4.1");
}

TEST_F(StyComboTest, LabelIsMadeOnlyByItsCaption)
{
    NewCombo();
    EXPECT_EQ(combo->LabelCaption(), "");
    EXPECT_EQ(combo->CaptionLabel(), nullptr);
    combo->SetLabelCaption("Tool Position");
    TLabel* label = combo->CaptionLabel();
    ASSERT_NE(label, nullptr);
    using namespace StyCombo;
    // The centre puts half of the spare height above the label: a height of 13 gives 60 + 11 / 2 =
    // 65 in whole numbers.
    const Integer w = label->Width(), h = label->Height(), centre = 60 + (24 - h) / 2;
    // The label keeps 4 pixels from the combo: 56 is 60 - 4, and 88 is the bottom edge 84 plus 4.
    // The positions with a second Left start the label at 56, whatever its width.
    const std::pair<TLabelPosition, TPoint> cases[] = {
        {lpLeftTop, {56 - w, 60}},         {lpLeftCenter, {56 - w, centre}}, {lpLeftBottom, {56 - w, 84 - h}},
        {lpTopLeft, {60, 56 - h}},         {lpBottomLeft, {60, 88}},         {lpLeftTopLeft, {56, 60}},
        {lpLeftCenterLeft, {56, centre}},  {lpLeftBottomLeft, {56, 84 - h}}, {lpTopCenter, {60 + (150 - w) / 2, 56 - h}},
        {lpBottomCenter, {60 + (150 - w) / 2, 88}},
    };
    for (const auto& [position, at] : cases) {
        combo->SetLabelPosition(position);
        EXPECT_EQ(label->BoundsRect().TopLeft(), at) << position;
    }
    // The label follows the combo's enabled state until LabelAlwaysEnabled overrides it.
    combo->SetEnabled(false);
    EXPECT_FALSE(label->Enabled());
    combo->SetLabelAlwaysEnabled(true);
    EXPECT_TRUE(label->Enabled());
}

TEST_F(StyComboTest, ButtonHotZoneAndDropUp)
{
    NewCombo();
    // With a width of 150 and a button of 19 this is 131: that column is still outside the hot
    // zone, and 132 is the first one inside.
    const Integer edge = combo->Width() - combo->ButtonWidth();
    MoveTo(combo, {edge, 5});
    EXPECT_FALSE(combo->ButtonHot());
    MoveTo(combo, {edge + 1, 5});
    EXPECT_TRUE(combo->ButtonHot());

    Integer dropUps = 0;
    combo->OnDropUp = TNotifyEvent::Bind([&](TObject*) { ++dropUps; });
    combo->SetDroppedDown(true);
    // Opening the list must not raise the event; only closing it does.
    EXPECT_EQ(dropUps, 0);
    combo->SetDroppedDown(false);
    EXPECT_EQ(dropUps, 1);
}

TEST_F(StyComboTest, FlatComboDrawsItsOwnBorderAndLine)
{
    NewCombo();
    combo->SetFlat(true);
    Pump();
    EXPECT_FALSE(combo->Ctl3D());
    EXPECT_EQ(combo->Color(), clBtnFace) << "takes the parent's colour";
    EXPECT_EQ(WindowPixel(10, 0), ColorToRGB(clBtnFace)) << "no sunken edge";
    EXPECT_EQ(WindowPixel(10, combo->Height() - 1), ColorToRGB(clBlack)) << "flat line";
    // Ten pixels from the right lies inside the button's 19, where the line has already ended.
    EXPECT_EQ(WindowPixel(combo->Width() - 10, combo->Height() - 1), ColorToRGB(clBtnFace))
        << "line stops at the button";
}

TEST_F(StyComboTest, FlatButtonEdgeStandsTwoPixelsInsideTheWindow)
{
    NewCombo();
    combo->SetFlat(true);
    combo->SetEtched(true);
    // The mouse rests on the combo but left of the button, so the edge shows for the combo as a
    // whole.
    MoveTo(combo, {10, 5});
    const Integer left = combo->ClientWidth() - combo->ButtonWidth(), middle = combo->Height() / 2;
    EXPECT_EQ(WindowPixel(left, middle), ColorToRGB(clBtnShadow)) << "the etched edge's outer line";
    EXPECT_EQ(WindowPixel(combo->Width() - 2, middle), ColorToRGB(clBtnFace)) << "right of the edge";
    EXPECT_EQ(WindowPixel(left + 4, 2), ColorToRGB(clBtnShadow)) << "the edge's top line";
}

TEST_F(StyComboTest, DisabledComboGetsAButtonFaceAroundTheArrow)
{
    NewCombo();
    combo->SetEnabled(false);
    const Integer left = combo->ClientWidth() - combo->ButtonWidth(), middle = combo->Height() / 2;
    // Three points near the button's left, right and top sides, clear of the arrow in the middle.
    for (const TPoint p : {TPoint{left + 1, middle}, TPoint{combo->Width() - 4, middle}, TPoint{left + 8, 3}})
        EXPECT_EQ(WindowPixel(p.X, p.Y), ColorToRGB(clBtnFace)) << p.X << "," << p.Y;
    Integer arrow = 0;
    // Staying 4 pixels inside the button keeps its borders out of the count, so what differs from
    // the face is the arrow.
    for (Integer x = left + 4; x < combo->ClientWidth() - 4; ++x)
        for (Integer y = 4; y < combo->ClientHeight() - 4; ++y)
            if (WindowPixel(x, y) != ColorToRGB(clBtnFace)) ++arrow;
    EXPECT_GT(arrow, 0) << "the system's arrow stays";
}

}  // namespace
