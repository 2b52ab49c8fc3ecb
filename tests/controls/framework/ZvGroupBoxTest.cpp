/*
 * Checks a group box in two ways: the pure layout function against a table of rectangles, and a
 * live box on a form by its pixels, fonts and enabled state. The live tests start with NewBox,
 * which fills the fixture's form and box; DarkAt then reads from that box. Half the caption height
 * links both parts, because the frame line runs through the middle of the caption.
 */
#include "controls/framework/ZvGroupBox.h"
#include "tests/controls/framework/FrameworkTest.h"

namespace {

TEST(ZvGroupBoxLayout, BandFrameAndTextAlignmentForEveryAlignment)
{
    // Band is the strip kept for the caption, Frame the etched rectangle, Text the caption's place
    // within the band. The frame edge under the caption moves in by half the caption height less
    // one: 13 / 2 - 1 = 5, so a bottom caption ends the frame at 60 - 5 = 55. The offset shortens
    // the band at the aligned end, as in 100 - 8 = 92 for the top right. Bands on the right side
    // start 2 lower, so gcaRightTop begins at 8 + 2 = 10.
    struct TCase {
        TZvGroupCaptionAlign Alignment;
        TRect Band;
        TRect Frame;
        TZvAlignment Text;
    };
    // 100 x 60, caption 13 high (half 6), offset 8.
    const TCase cases[] = {
        {gcaTopLeft, {8, 0, 100, 13}, {0, 5, 100, 60}, agTopLeft},
        {gcaTopCenter, {0, 0, 100, 13}, {0, 5, 100, 60}, agTopCenter},
        {gcaTopRight, {0, 0, 92, 13}, {0, 5, 100, 60}, agTopRight},
        {gcaLeftBottom, {0, 0, 13, 52}, {5, 0, 100, 60}, agBottomLeft},
        {gcaLeftCenter, {0, 0, 13, 60}, {5, 0, 100, 60}, agCenterLeft},
        {gcaLeftTop, {0, 8, 13, 60}, {5, 0, 100, 60}, agTopLeft},
        {gcaBottomLeft, {8, 47, 100, 60}, {0, 0, 100, 55}, agBottomLeft},
        {gcaBottomCenter, {0, 47, 100, 60}, {0, 0, 100, 55}, agBottomCenter},
        {gcaBottomRight, {0, 47, 92, 60}, {0, 0, 100, 55}, agBottomRight},
        {gcaRightTop, {87, 10, 100, 60}, {0, 0, 95, 60}, agTopRight},
        {gcaRightCenter, {87, 2, 100, 60}, {0, 0, 95, 60}, agCenterRight},
        {gcaRightBottom, {87, 2, 100, 52}, {0, 0, 95, 60}, agBottomRight},
    };
    for (const TCase& c : cases) {
        const TZvGroupLayout layout = GroupBoxLayout(c.Alignment, 100, 60, 13, 8);
        EXPECT_EQ(layout.Band, c.Band) << GetEnumName(TypeInfo<TZvGroupCaptionAlign>(), c.Alignment);
        EXPECT_EQ(layout.Frame, c.Frame) << GetEnumName(TypeInfo<TZvGroupCaptionAlign>(), c.Alignment);
        EXPECT_EQ(layout.TextAlignment, c.Text) << GetEnumName(TypeInfo<TZvGroupCaptionAlign>(), c.Alignment);
    }
}

class ZvGroupBoxTest : public FrameworkTest {
protected:
    TZvGroupBox* NewBox(const char* Caption, TZvGroupCaptionAlign Alignment = gcaTopCenter)
    {
        // The new form and box replace those in the fixture's fields, and the form is shown last,
        // when caption and alignment are already set.
        form = NewForm(300, 200);
        form->SetColor(clBtnFace);
        box = Child<TZvGroupBox>(form, 10, 10, 160, 90);
        box->SetCaption(Caption);
        box->SetAlignment(Alignment);
        form->Show();
        Pump();
        return box;
    }
    // Rows (or columns) of the frame edge that carry the etched line's dark half.
    Integer DarkAt(TPoint P) { return Pixel(box, P) == ColorToRGB(clBtnShadow); }

    // Both are null until NewBox runs, so DarkAt needs that call first.
    TForm* form = nullptr;
    TZvGroupBox* box = nullptr;
};

TEST_F(ZvGroupBoxTest, TopCaptionSitsInAGapOfTheEtchedFrame)
{
    NewBox(" Serial Interface ");
    // The caption height depends on the font, so the row of the line is worked out from it, not
    // written as a number.
    const Integer h2 = box->CaptionHeight() / 2;
    EXPECT_TRUE(DarkAt({2, h2 - 1})) << "the etched row left of the caption";
    EXPECT_TRUE(DarkAt({157, h2 - 1})) << "and right of it";
    EXPECT_FALSE(DarkAt({80, h2 - 1})) << "the gap under the centred caption";
    EXPECT_TRUE(DarkAt({0, 50})) << "the left edge";
    EXPECT_EQ(Pixel(box, {80, 60}), ColorToRGB(clBtnFace));
}

TEST_F(ZvGroupBoxTest, BlankCaptionDrawsTheWholeFrame)
{
    NewBox("   ");
    // Without visible text the line moves up to row 0 and is whole even at x = 80, where a centred
    // caption would leave its gap.
    EXPECT_TRUE(DarkAt({80, 0}));
    EXPECT_TRUE(DarkAt({2, 0}));
}

TEST_F(ZvGroupBoxTest, LeftTopCaptionLeavesItsGapInTheLeftEdge)
{
    NewBox(" Axis ", gcaLeftTop);
    // With the caption on the left, half its height counts across: h2 - 1 is now a column.
    const Integer h2 = box->CaptionHeight() / 2;
    EXPECT_TRUE(DarkAt({h2 - 1, 85})) << "the left edge below the caption";
    EXPECT_FALSE(DarkAt({h2 - 1, 20})) << "the gap at the top of the left edge";
    EXPECT_TRUE(DarkAt({80, 0})) << "the top edge is whole";
}

TEST_F(ZvGroupBoxTest, CaptionFontChangesMoveChildrenAndParentFontStillReaches)
{
    NewBox(" Jog ");
    auto* child = Child<TZvSimplePanel>(box, 0, 0, 10, 10);
    // A child aligned to the client area starts where the caption band ends, so its Top reveals
    // the band's height.
    child->SetAlign(alClient);
    Pump();
    const Integer before = child->Top();
    const Integer height = box->CaptionHeight();
    form->Font()->SetSize(form->Font()->Size() * 2);
    Pump();
    EXPECT_TRUE(box->CaptionParentFont()) << "the parent's font does not count as the user's";
    EXPECT_EQ(box->CaptionFont()->Size(), form->Font()->Size());
    EXPECT_GT(box->CaptionHeight(), height);
    EXPECT_EQ(child->Top() - before, box->CaptionHeight() - height) << "children move below the taller band";
    // Setting the caption font directly cuts the tie to the parent, so the form's later size 20
    // must leave the 8 alone.
    box->CaptionFont()->SetSize(8);
    EXPECT_FALSE(box->CaptionParentFont());
    form->Font()->SetSize(20);
    Pump();
    EXPECT_EQ(box->CaptionFont()->Size(), 8);
}

TEST_F(ZvGroupBoxTest, DisablingTakesInputFromChildrenWithoutChangingThem)
{
    NewBox(" Machine ");
    auto* child = Child<TZvSimplePanel>(box, 20, 30, 40, 20);
    box->SetEnabled(false);
    Pump();
    // Enabled is the child's own flag and stays true; EnabledInTree also takes the disabled box
    // above it into account.
    EXPECT_TRUE(child->Enabled());
    EXPECT_FALSE(child->EnabledInTree());
    box->SetEnabled(true);
    EXPECT_TRUE(child->EnabledInTree());
}

}  // namespace

TEST_F(ZvGroupBoxTest, TheParentFontMessageMayCarryTheFont)
{
    TZvGroupBox* box = NewBox("Caption");
    box->SetCaptionParentFont(true);
    TFont carried;
    carried.SetSize(21);
    // Perform returns only after the message is handled, so the pointer to the local font is valid
    // for as long as the box reads it.
    box->Perform(CM_PARENTFONTCHANGED, 1, reinterpret_cast<LPARAM>(&carried));
    EXPECT_EQ(box->CaptionFont()->Size(), 21) << "the font in LParam";
    EXPECT_TRUE(box->CaptionParentFont());
    box->Font()->SetSize(9);
    box->Perform(CM_PARENTFONTCHANGED, 0, 0);
    EXPECT_EQ(box->CaptionFont()->Size(), 9) << "without one, the box's own font";
}
