/*
 * Exercises panels, group boxes and bevels by placing them on a shown form and reading back pixels
 * and child bounds. A child aligned to alClient serves as the probe for the client area, since its
 * bounds show how much room the parent's frame leaves. The last test reaches the same controls by
 * class name and by property names given as text, which is how form descriptions address them.
 */
#include "platform/ui/stdctrls/Panels.h"

#include "tests/platform/ui/stdctrls/BasicControlsTest.h"

namespace {

using PanelsTest = BasicControlsTest;

TEST_F(PanelsTest, BevelsFramePanelAndNarrowItsClientArea)
{
    TForm* form = NewForm();
    auto* panel = Child<TPanel>(form, 10, 10, 100, 60);
    auto* child = Child<TProbeGraphic>(panel, 0, 0, 10, 10, clRed);
    child->SetAlign(alClient);
    form->Show();
    EXPECT_EQ(Pixel(panel, {0, 0}), Rgb(clBtnHighlight));
    EXPECT_EQ(Pixel(panel, {99, 59}), Rgb(clBtnShadow));
    EXPECT_EQ(child->BoundsRect(), (TRect{1, 1, 99, 59}));

    panel->SetBevelInner(bvLowered);
    panel->SetBevelWidth(2);
    // Both bevels are now drawn, each 2 wide, so the child is inset by 2 + 2 = 4 on every side:
    // 100 x 60 leaves 4..96 by 4..56.
    EXPECT_EQ(child->BoundsRect(), (TRect{4, 4, 96, 56}));
    // The outer bevel covers pixels 0 and 1, so {2, 2} is the first pixel of the lowered inner
    // one.
    EXPECT_EQ(Pixel(panel, {2, 2}), Rgb(clBtnShadow));

    panel->SetBevelOuter(bvNone);
    panel->SetBevelInner(bvNone);
    panel->SetBevelWidth(0);
    // The width was 2 before, so reading 1 shows that 0 is raised to the minimum, not ignored.
    EXPECT_EQ(panel->BevelWidth(), 1);
    EXPECT_EQ(child->BoundsRect(), (TRect{0, 0, 100, 60}));
}

TEST_F(PanelsTest, PanelCaptionFollowsAlignmentAndEnabled)
{
    TForm* form = NewForm();
    auto* panel = Child<TPanel>(form, 0, 0, 120, 30);
    panel->SetCaption("MM");
    form->Show();
    const TRect left{2, 0, 20, 30}, centre{50, 0, 70, 30}, right{100, 0, 118, 30};
    const std::pair<TAlignment, const TRect*> cases[] = {
        {taLeftJustify, &left}, {taCenter, &centre}, {taRightJustify, &right}};
    for (const auto& [alignment, inked] : cases) {
        panel->SetAlignment(alignment);
        // All three strips are checked for each alignment, so text that also reached into a wrong
        // strip would fail.
        for (const TRect* r : {&left, &centre, &right})
            EXPECT_EQ(Holds(panel, *r, clWindowText), r == inked) << alignment;
    }
    panel->SetEnabled(false);
    EXPECT_FALSE(Holds(panel, panel->ClientRect(), clWindowText));
    // The loop ended with taRightJustify, so the disabled caption is looked for in the right
    // strip.
    EXPECT_TRUE(Holds(panel, right, clBtnShadow));
}

TEST_F(PanelsTest, GroupBoxDrawsItsCaptionOnTheFrameAndKeepsChildrenBelowIt)
{
    TForm* form = NewForm();
    auto* box = Child<TGroupBox>(form, 10, 10, 120, 80);
    box->SetCaption("&Axis");
    auto* child = Child<TProbeGraphic>(box, 0, 0, 10, 10, clRed);
    child->SetAlign(alClient);
    auto* inner = Child<TProbeControl>(box, 10, 30, 20, 20);
    form->Show();
    EXPECT_EQ(child->Top(), 14);  // below the 13-pixel caption and the frame
    EXPECT_TRUE(Holds(box, TRect{9, 0, 40, 13}, clWindowText));
    EXPECT_EQ(Pixel(box, {60, 6}), Rgb(clBtnShadow));  // the etched line right of the caption
    EXPECT_EQ(Pixel(box, {60, 7}), Rgb(clBtnHighlight));

    inner->SetTabStop(true);
    // The letter is the caption's accelerator; the focus goes to the tab stop inside the box.
    Type("a");
    EXPECT_TRUE(inner->Focused());
}

TEST_F(PanelsTest, BevelShapesDrawTheirLines)
{
    TForm* form = NewForm();
    form->SetColor(clYellow);
    auto* bevel = Child<TBevel>(form, 10, 10, 40, 30);
    form->Show();
    struct TCase {
        TBevelShape Shape;
        TPoint Shadow;
        TPoint Plain;
    };
    // The bevel is 40 x 30, so the bottom line has its shadow in row 28 and the right line in
    // column 38, one short of the last. A negative Shadow means that the shape draws nothing to
    // look for.
    const TCase cases[] = {{bsBox, {0, 0}, {20, 15}},         {bsTopLine, {20, 0}, {20, 29}},
                           {bsBottomLine, {20, 28}, {20, 0}}, {bsLeftLine, {0, 15}, {39, 15}},
                           {bsRightLine, {38, 15}, {0, 15}},  {bsSpacer, {-5, -5}, {0, 0}}};
    for (const TCase& c : cases) {
        bevel->SetShape(c.Shape);
        if (c.Shadow.X >= 0) {
            EXPECT_EQ(Pixel(bevel, c.Shadow), Rgb(clBtnShadow)) << c.Shape;
        }
        // The yellow form shows through wherever the bevel paints nothing.
        EXPECT_EQ(Pixel(bevel, c.Plain), clYellow) << c.Shape;
    }
    bevel->SetShape(bsBox);
    bevel->SetStyle(bsRaised);
    EXPECT_EQ(Pixel(bevel, {0, 0}), Rgb(clBtnHighlight));
}

TEST_F(PanelsTest, FormDescriptionsCanCreateTheControls)
{
    for (const char* name : {"TPanel", "TGroupBox", "TBevel"}) EXPECT_NE(GetClass(name), nullptr) << name;
    TForm* form = NewForm();
    auto* panel = Child<TPanel>(form, 0, 0, 50, 50);
    SetPropValue(panel, "BevelOuter", "bvLowered");
    SetPropValue(panel, "Alignment", "taLeftJustify");
    EXPECT_EQ(panel->BevelOuter(), bvLowered);
    EXPECT_EQ(panel->Alignment(), taLeftJustify);
}

}  // namespace
