#include "controls/framework/ZvBackPanel.h"
#include "controls/framework/ZvCustomScrollBox.h"
#include "controls/framework/ZvGraphicControl.h"
#include "tests/controls/framework/FrameworkTest.h"

namespace {

class ZvGraphicControlTest : public FrameworkTest {};

TEST_F(ZvGraphicControlTest, BevelDrawsOnlyWithAnExtentAndRepaintsOnChange)
{
    TForm* form = NewForm(100, 60);
    form->SetColor(clWhite);
    auto* control = Child<TZvGraphicControl>(form, 10, 10, 40, 30);
    form->Show();
    EXPECT_EQ(Pixel(control, {0, 0}), ColorToRGB(clWhite)) << "no bevel, no outline at run time";

    control->Bevel()->SetMode(bmStandard);
    control->Bevel()->SetStandardStyle(lsSingle);
    EXPECT_NE(Pixel(control, {0, 0}), ColorToRGB(clWhite)) << "the bevel's change repainted the control";
}

TEST_F(ZvGraphicControlTest, BackPanelIsOpaqueAndScrollBoxBevelStartsAsWindowBorder)
{
    TForm* form = NewForm(100, 60);
    auto* panel = Child<TZvBackPanel>(form, 0, 0, 50, 50);
    EXPECT_TRUE(panel->ControlStyle().Contains(csOpaque));
    EXPECT_FALSE(panel->ControlStyle().Contains(csParentBackground));
    TZvScrollBoxBevel bevel;
    EXPECT_EQ(bevel.Mode(), bmWindows);
}

}  // namespace
