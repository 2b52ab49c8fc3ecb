/*
 * Checks how a scroll box measures its children, ranges its bars, moves the children and paints
 * its frame and background. The model tests call the geometry functions directly; the fixture
 * tests build a box on a form, scroll it through its own bars and then read child positions,
 * window handles or pixels. NewBox must run before AddChild, which works through the fixture's box
 * pointer. The background fixture has its own set-up, with a transparent box over a picture, so
 * that a pixel tells which place shows through.
 */
#include "controls/framework/ZvCustomScrollBox.h"
#include "controls/framework/ZvCustomScrollBoxExt.h"
#include "controls/framework/ZvPanels.h"
#include "controls/framework/ZvSBar.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/controls/framework/FrameworkTest.h"
#include "tests/controls/framework/PictureHost.h"

#include <functional>
#include <vector>

namespace {

TEST(ZvScrollBoxModel, ContentExtentAddsHalfTheChildAtLeastTen)
{
    const std::vector<TRect> wide{TRect{0, 0, 300, 20}};
    // Each axis takes the child's far edge plus half its size, adding ten at the least: 300 + 150
    // = 450 across, but 20 + 10 = 30 down.
    EXPECT_EQ(ScrollContentExtent(wide), (TPoint{450, 30}));
    const std::vector<TRect> small{TRect{0, 0, 10, 10}};
    EXPECT_EQ(ScrollContentExtent(small), (TPoint{20, 20}));
    const std::vector<TRect> two{TRect{0, 0, 10, 10}, TRect{50, 100, 90, 140}};
    // The second child decides both axes: its size of 40 adds 20 to the far edges 90 and 140,
    // while the first reaches only 20.
    EXPECT_EQ(ScrollContentExtent(two), (TPoint{110, 160}));
    EXPECT_EQ(ScrollContentExtent({}), (TPoint{0, 0}));
}

TEST(ZvScrollBoxModel, BarRangeWithoutContentOrTrackIsZero)
{
    EXPECT_EQ(ScrollBoxBarMax(450, 150), 100);
    EXPECT_EQ(ScrollBoxBarMax(0, 150), 0);
    EXPECT_EQ(ScrollBoxBarMax(450, 0), 0);
}

class TPlainBox : public TZvCustomScrollBoxExt {
public:
    using TZvCustomScrollBoxExt::TZvCustomScrollBoxExt;
};

class ZvScrollBoxTest : public FrameworkTest {
protected:
    // The default size leaves a client area of 181 by 37 inside the two-pixel window border, so a
    // child 300 wide overflows across while its extent of 30 fits down. A further call replaces
    // form and box, and later children go to the new box.
    TPlainBox* NewBox(Integer Width = 185, Integer Height = 41)
    {
        form = NewForm(400, 300);
        box = Child<TPlainBox>(form, 10, 10, Width, Height);
        form->Show();
        Pump();
        return box;
    }
    TProbeControl* AddChild(Integer Left, Integer Top, Integer Width, Integer Height)
    {
        return Child<TProbeControl>(box, Left, Top, Width, Height);
    }
    TForm* form = nullptr;
    TPlainBox* box = nullptr;
};

TEST_F(ZvScrollBoxTest, WideChildShowsOnlyTheHorizontalBar)
{
    NewBox();
    AddChild(0, 0, 300, 20);
    Pump();
    EXPECT_EQ(box->ContentExtent(), (TPoint{450, 30}));
    EXPECT_TRUE(box->HorzBar()->Visible());
    EXPECT_FALSE(box->VertBar()->Visible());
    EXPECT_EQ(box->Corner(), nullptr);
    EXPECT_GT(box->HorzBar()->Max(), 0);
}

TEST_F(ZvScrollBoxTest, NoChildrenGiveNoRange)
{
    NewBox();
    EXPECT_EQ(box->ContentExtent(), (TPoint{0, 0}));
    EXPECT_EQ(box->HorzBar()->Max(), 0);
    EXPECT_FALSE(box->HorzBar()->Visible());
}

TEST_F(ZvScrollBoxTest, LineStepsMoveChildrenByTheBarsActualChange)
{
    NewBox();
    TProbeControl* child = AddChild(0, 0, 300, 20);
    Pump();
    TZvScrollBar* bar = box->HorzBar();
    const Integer small = bar->SmallChange();
    bar->LineDown();
    EXPECT_EQ(child->Left(), -small);
    box->Realign();
    // The child now stands left of zero, so its current right edge would give a smaller extent
    // after each step. The box must discount the scroll offset when it measures.
    EXPECT_EQ(box->ContentExtent(), (TPoint{450, 30})) << "measured at the children's own places";

    bar->LineUp();
    EXPECT_EQ(child->Left(), 0);

    // Page Up at Min leaves the children where they are.
    bar->Perform(WM_KEYDOWN, VK_PRIOR);
    EXPECT_EQ(child->Left(), 0);

    // A line step longer than what is left stops at Max, and so do the children.
    bar->SetSmallChange(bar->Max() + 5);
    bar->LineDown();
    EXPECT_EQ(child->Left(), -bar->Max());
    bar->LineUp();
    EXPECT_EQ(child->Left(), 0);
}

TEST_F(ZvScrollBoxTest, HidingABarScrollsTheChildrenBack)
{
    NewBox();
    TProbeControl* child = AddChild(0, 0, 300, 20);
    Pump();
    box->HorzBar()->LineDown();
    box->HorzBar()->LineDown();
    EXPECT_LT(child->Left(), 0);
    // At 500 wide the client area is 496, more than the extent of 450, so the bar goes. Children
    // that kept a negative Left would then have no bar to bring them back.
    box->SetWidth(500);
    Pump();
    EXPECT_FALSE(box->HorzBar()->Visible());
    EXPECT_EQ(child->Left(), 0);
    EXPECT_EQ(box->ScrollOffset(), (TPoint{0, 0}));
}

TEST_F(ZvScrollBoxTest, CanScrollKeepsARefusedChildInPlace)
{
    NewBox();
    TProbeControl* moving = AddChild(0, 0, 300, 20);
    TProbeControl* fixed = AddChild(0, 20, 40, 10);
    // The handler is told which child is about to move and refuses by clearing CanScroll; for
    // other children it leaves the flag as it came.
    box->OnCanScroll = TZvCanScrollEvent::Bind([fixed](TObject*, TControl* Control, bool& CanScroll, Integer, Integer) {
        if (Control == fixed) CanScroll = false;
    });
    Integer scrolls = 0;
    box->OnScroll = TNotifyEvent::Bind([&scrolls](TObject*) { ++scrolls; });
    box->HorzBar()->LineDown();
    EXPECT_EQ(moving->Left(), -box->HorzBar()->SmallChange());
    EXPECT_EQ(fixed->Left(), 0);
    EXPECT_EQ(scrolls, 1);
}

TEST_F(ZvScrollBoxTest, ChildrenBothWaysShowBothBarsAndTheCorner)
{
    NewBox(100, 80);
    // The child's extent is 300 both ways against a client area of 96 by 76, so both bars are
    // needed; with a single bar there is no corner piece.
    AddChild(0, 0, 200, 200);
    Pump();
    ASSERT_TRUE(box->HorzBar()->Visible());
    ASSERT_TRUE(box->VertBar()->Visible());
    ASSERT_NE(box->Corner(), nullptr);
    EXPECT_EQ(box->Corner()->Left(), box->VertBar()->Left());
    EXPECT_EQ(box->Corner()->Top(), box->HorzBar()->Top());
}

TEST_F(ZvScrollBoxTest, FrameLiesInTheWindowBorderAndFollowsTheBevel)
{
    struct TCase {
        const char* Name;
        std::function<void(TPlainBox*)> Setup;
        // The frame's width on one side. The client area loses it twice: 100 by 80 becomes 96 by
        // 76 with an inset of 2.
        Integer Inset;
        TColor TopLeft;
        TColor BottomRight;
    };
    const TCase cases[] = {
        {"window border", [](TPlainBox*) {}, 2, cl3DDkShadow, cl3DLight},
        {"flat window border", [](TPlainBox* b) { b->SetCtl3D(false); }, 1, clWindowFrame, clWindowFrame},
        {"raised bevel",
         [](TPlainBox* b) {
             b->Bevel()->SetMode(bmCustom);
             b->Bevel()->SetStyleOuter(ZvGraphics::bvRaised);
         },
         1, clBtnHighlight, clBtnShadow},
    };
    for (const TCase& c : cases) {
        NewBox(100, 80);
        AddChild(0, 0, 300, 300);
        c.Setup(box);
        Pump();
        const Integer w = box->ClientWidth();
        const Integer h = box->ClientHeight();
        EXPECT_EQ(w, 100 - 2 * c.Inset) << c.Name;
        EXPECT_EQ(h, 80 - 2 * c.Inset) << c.Name;
        // Points are in client coordinates, so -1 lies in the frame's innermost ring, and {w, h}
        // is the first pixel past the client area at the lower right.
        EXPECT_EQ(Pixel(box, {-1, -1}), ColorToRGB(c.TopLeft)) << c.Name;
        EXPECT_EQ(Pixel(box, {w, h}), ColorToRGB(c.BottomRight)) << c.Name;
        EXPECT_EQ(Pixel(box, {-1, 30}), ColorToRGB(c.TopLeft)) << c.Name << ": the child stays inside the frame";
    }
}

// The box makes its bevel of its own kind: the window border that the box draws itself, so the bevel takes
// no room of its own; it belongs to no panel, and its changes remake the box's window.
TEST_F(ZvScrollBoxTest, BevelIsTheScrollBoxKind)
{
    NewBox(100, 80);
    auto* bevel = dynamic_cast<TZvScrollBoxBevel*>(box->Bevel());
    ASSERT_NE(bevel, nullptr);
    EXPECT_EQ(bevel->Mode(), bmWindows);
    EXPECT_TRUE(bevel->OwnerDrawn());
    EXPECT_EQ(bevel->Extent(), 0);
    EXPECT_EQ(bevel->Owner(), nullptr);
    EXPECT_TRUE(bevel->PanelBevel());
    EXPECT_EQ(box->GetFaceBevel(), bevel);
}

TEST_F(ZvScrollBoxTest, ColourChangeReachesTheCornerPiece)
{
    NewBox(100, 80);
    AddChild(0, 0, 200, 200);
    Pump();
    ASSERT_NE(box->Corner(), nullptr);
    box->SetColor(clYellow);
    EXPECT_EQ(Pixel(box->Corner(), {5, 5}), ColorToRGB(clYellow));
}

TEST_F(ZvScrollBoxTest, ManagedChildHandlesFollowTheClientArea)
{
    NewBox();
    box->ManageChildHandles = true;
    AddChild(0, 0, 300, 20);
    TProbeControl* inside = AddChild(10, 0, 20, 10);
    TProbeControl* outside = AddChild(250, 0, 20, 10);
    for (TProbeControl* c : {inside, outside}) c->SetVisible(false);
    // Each hidden child starts in the state opposite to the one expected: the one at 250, beyond
    // the 181 pixels of client width, has a window and the one at 10 has none. The checks can then
    // pass only if the scroll changes both.
    outside->HandleNeeded();
    DestroyControlHandle(inside);
    ASSERT_FALSE(inside->HandleAllocated());
    box->HorzBar()->LineDown();
    EXPECT_TRUE(inside->HandleAllocated()) << "a child inside the client area gets its window";
    EXPECT_FALSE(outside->HandleAllocated()) << "a hidden child outside gives its window up";
}

class ZvScrollBoxBackgroundTest : public ZvScrollBoxTest {
protected:
    // A transparent box at (4, 4) on the picture, its client area at (6, 6), with a transparent panel
    // wider than the box.
    void NewBoxOnPicture()
    {
        form = NewForm(200, 150);
        auto* host = Child<TPictureHost>(form, 0, 0, 200, 150);
        box = Child<TPlainBox>(host, 4, 4, 56, 34);
        box->SetTransparent(true);
        panel = Child<TZvSimplePanel>(box, 0, 0, 80, 8);
        panel->SetTransparent(true);
        form->Show();
        Pump();
    }
    TZvSimplePanel* panel = nullptr;
};

TEST_F(ZvScrollBoxBackgroundTest, TransparentBoxShowsThePictureAndScrolledChildrenShowTheirNewPlace)
{
    NewBoxOnPicture();
    ASSERT_TRUE(box->UsesSharedBackground());
    EXPECT_FALSE(box->ControlStyle().Contains(csOpaque));
    Integer paints = 0;
    box->OnPaint = TNotifyEvent::Bind([&paints](TObject*) { ++paints; });
    // The client origin adds six on each axis. Row 12 lies below the panel, which is eight high,
    // so this is the box's own background.
    EXPECT_EQ(Pixel(box, {40, 12}), PicturePixel(46, 18));
    EXPECT_EQ(Pixel(panel, {1, 1}), PicturePixel(7, 7));

    box->HorzBar()->LineDown();
    ASSERT_EQ(panel->Left(), -1);
    // The panel has moved one pixel left, so its column 1 now lies over picture column 6. Old
    // panel pixels merely shifted along would still show column 7.
    EXPECT_EQ(Pixel(panel, {1, 1}), PicturePixel(6, 7));
    EXPECT_GT(paints, 0);

    box->SetTransparent(false);
    EXPECT_TRUE(box->ControlStyle().Contains(csOpaque));
    EXPECT_EQ(Pixel(box, {40, 12}), ColorToRGB(clBtnFace));
}

TEST_F(ZvScrollBoxBackgroundTest, ScrollingTellsTheChildrenEveryStepCountthEvent)
{
    struct TCase {
        bool RepaintOnScroll;
        Integer RepaintStep;
        // Three line steps make six reports. A RepaintStep of 1 passes on all six and a step of 2
        // every other one, which gives 3.
        Integer Told;
    };
    // Each line step reports twice: scEndScroll, then the step.
    for (const TCase c : {TCase{true, 1, 6}, TCase{true, 2, 3}, TCase{false, 1, 3}}) {
        NewBoxOnPicture();
        box->RepaintOnScroll = c.RepaintOnScroll;
        box->RepaintStep = c.RepaintStep;
        Integer told = 0;
        const TWindowHook hook = TWindowHook::Bind([&told](TMessage& Message) {
            if (Message.Msg == CM_ZVPARENTSCROLLED) ++told;
            return false;
        });
        panel->HookWindowProc(hook);
        for (int i = 0; i < 3; ++i) box->HorzBar()->LineDown();
        // The hook refers to the told of this pass, so it must come off before the pass ends.
        panel->UnhookWindowProc(hook);
        EXPECT_EQ(told, c.Told) << c.RepaintOnScroll << " " << c.RepaintStep;
    }
}

}  // namespace
