/*
 * Checks where a parent places its aligned children as they are added, moved or hidden, or as the
 * parent is resized. The Aligned helper creates a probe control at explicit bounds and only then
 * sets its alignment, so the tests control the starting position that decides stacking order. They
 * then read back the bounds the parent assigned.
 */
#include "tests/platform/ui/UiTest.h"

namespace {

// A container that keeps a margin of 5 pixels free on every side.
class TMarginPanel : public TProbeControl {
public:
    using TProbeControl::TProbeControl;

protected:
    void AdjustClientRect(TRect& Rect) override { InflateRect(Rect, -5, -5); }
};

class AlignTest : public UiTest {
protected:
    // A child placed at Left, Top with the size given, then aligned.
    TProbeControl* Aligned(TWinControl* Parent, TAlign Align, Integer Left, Integer Top, Integer Width, Integer Height)
    {
        // The position has to be in place before the alignment is set, because it ranks the
        // control among siblings of the same alignment.
        auto* control = Child<TProbeControl>(Parent, Left, Top, Width, Height);
        control->SetAlign(Align);
        return control;
    }
};

TEST_F(AlignTest, EdgesAreTakenTopBottomLeftRightThenTheRestByTheClient)
{
    TForm* form = NewForm(300, 200);
    // The children are created in the reverse of the expected order, so creation order cannot
    // explain the result. Top takes 25 and bottom 15 of the full width, left and right share the
    // height from 25 to 185, and the client gets the remaining 250 by 160.
    auto* client = Aligned(form, alClient, 0, 0, 10, 10);
    auto* right = Aligned(form, alRight, 0, 0, 30, 10);
    auto* left = Aligned(form, alLeft, 0, 0, 20, 10);
    auto* bottom = Aligned(form, alBottom, 0, 0, 10, 15);
    auto* top = Aligned(form, alTop, 0, 0, 10, 25);
    auto* free = Child<TProbeControl>(form, 7, 8, 9, 10);
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 300, 25));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 185, 300, 200));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 25, 20, 185));
    EXPECT_EQ(right->BoundsRect(), Rect(270, 25, 300, 185));
    EXPECT_EQ(client->BoundsRect(), Rect(20, 25, 270, 185));
    EXPECT_EQ(free->BoundsRect(), Rect(7, 8, 16, 18));

    // Resizing the parent aligns again; a hidden control takes no room.
    form->SetClientWidth(400);
    top->SetVisible(false);
    EXPECT_EQ(right->BoundsRect(), Rect(370, 0, 400, 185));
    EXPECT_EQ(client->BoundsRect(), Rect(20, 0, 370, 185));
}

TEST_F(AlignTest, ControlsOfOneKindStackByPositionAndAMovedOneTakesItsNewPlace)
{
    TForm* form = NewForm(300, 200);
    auto* first = Aligned(form, alTop, 0, 0, 10, 10);
    auto* second = Aligned(form, alTop, 0, 50, 10, 20);
    EXPECT_EQ(first->Top(), 0);
    EXPECT_EQ(second->Top(), 10);
    // Both controls now have Top 0; the moved one wins the tie and pushes the first down by its
    // height of 20.
    second->SetTop(0);  // moved above the first
    EXPECT_EQ(second->Top(), 0);
    EXPECT_EQ(first->Top(), 20);

    auto* a = Aligned(form, alRight, 0, 0, 10, 10);
    // Its right edge is 110 against 300 for the control already aligned, so it goes inside: 300 -
    // 10 - 10 = 280.
    auto* b = Aligned(form, alRight, 100, 0, 10, 10);
    EXPECT_EQ(a->Left(), 290);  // the one whose right edge lies further right keeps the edge
    EXPECT_EQ(b->Left(), 280);
}

TEST_F(AlignTest, AdjustClientRectAndDisableAlign)
{
    TForm* form = NewForm(300, 200);
    auto* panel = Child<TMarginPanel>(form, 0, 0, 100, 100);
    auto* inner = Aligned(panel, alClient, 0, 0, 1, 1);
    EXPECT_EQ(inner->BoundsRect(), Rect(5, 5, 95, 95));

    // A request made while disabled is kept as csAlignmentNeeded; EnableAlign carries it out and
    // clears the flag.
    panel->DisableAlign();
    auto* top = Aligned(panel, alTop, 0, 0, 1, 10);
    EXPECT_EQ(inner->BoundsRect(), Rect(5, 5, 95, 95));  // nothing moves while disabled
    EXPECT_TRUE(panel->ControlState().Contains(csAlignmentNeeded));
    panel->EnableAlign();
    EXPECT_EQ(top->BoundsRect(), Rect(5, 5, 95, 15));
    EXPECT_EQ(inner->BoundsRect(), Rect(5, 15, 95, 95));
    EXPECT_FALSE(panel->ControlState().Contains(csAlignmentNeeded));
}

TEST_F(AlignTest, ClientSizeOfBorderedControlsAndBorderWidth)
{
    TForm* form = NewForm(300, 200);
    auto* panel = Child<TProbeControl>(form, 0, 0, 100, 80);
    panel->SetBorderWidth(4);
    auto* inner = Aligned(panel, alClient, 0, 0, 1, 1);
    // The border counts on both sides: 100 - 2 * 4 = 92 and 80 - 2 * 4 = 72. Child coordinates
    // still begin at 0, 0; the shift of 4 shows in ClientOrigin.
    EXPECT_EQ(panel->ClientRect(), Rect(0, 0, 92, 72));
    EXPECT_EQ(inner->BoundsRect(), Rect(0, 0, 92, 72));
    EXPECT_EQ(panel->ClientOrigin().X - form->ClientOrigin().X, 4);
}

}  // namespace
