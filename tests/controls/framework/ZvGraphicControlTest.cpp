/*
 * Puts panels and graphic controls on a test form and checks their painting by reading single
 * pixels back, and their sizing by reading bounds. Each pixel test sets the control up, shows the
 * form and compares a pixel with ColorToRGB of the expected colour. The dotted image built here
 * feeds both kinds of image list, so one loop can check tiling from either source.
 */
#include "controls/foundation/ZvContainers.h"
#include "controls/framework/ZvBackPanel.h"
#include "controls/framework/ZvCustomScrollBox.h"
#include "controls/framework/ZvGraphicControl.h"
#include "controls/framework/ZvPanels.h"
#include "tests/controls/framework/FrameworkTest.h"

namespace {

class ZvGraphicControlTest : public FrameworkTest {};

// A 4 x 4 image in Color with a yellow dot at (1, 1), so tiles can be told apart.
std::unique_ptr<TBitmap> DottedImage(TColor Color)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(4, 4);
    bitmap->Canvas()->Brush()->SetColor(Color);
    bitmap->Canvas()->FillRect(Rect(0, 0, 4, 4));
    bitmap->Canvas()->SetPixels(1, 1, clYellow);
    return bitmap;
}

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

TEST_F(ZvGraphicControlTest, ParentPanelTilesTheImageOfItsSetFromTheLibrarysLists)
{
    TZvImageList sets(nullptr);
    for (const TColor color : {clBlue, clRed}) {
        auto* set = static_cast<TZvImageListItem*>(sets.Items(sets.Add(new TZvImageListItem(nullptr, 4, 4))));
        // The temporary bitmap dies at the end of this statement, so the set must hold its own
        // copy of the pixels by then.
        set->Add(DottedImage(color).get(), nullptr);
    }
    TZvBitmapList bitmaps(nullptr);
    static_cast<TZvBitmapListItem*>(bitmaps.Items(bitmaps.Add(nullptr)))->SetBitmap(DottedImage(clLime).get());
    const struct {
        TCustomImageList* List;
        Integer ListIndex;
        TColor Color;
    } cases[] = {{&sets, 1, clRed}, {&sets, 0, clBlue}, {&bitmaps, 0, clLime}};
    for (const auto& c : cases) {
        TForm* form = NewForm(100, 60);
        auto* panel = Child<TZvBackPanel>(form, 0, 0, 50, 50);
        // The index goes in before the list is assigned, so the panel has to keep it until
        // SetImageList.
        panel->SetImageIndexOf(1, c.ListIndex);
        panel->SetImageList(c.List);
        form->Show();
        // 22 leaves 2 when divided by 4, so this pixel lies beside the dot and shows the tile's
        // own colour; `&c - cases` prints the number of the failing case.
        EXPECT_EQ(Pixel(panel, {22, 22}), ColorToRGB(c.Color)) << &c - cases;
        EXPECT_EQ(Pixel(panel, {21, 21}), ColorToRGB(clYellow)) << "tiled: " << &c - cases;
        // 29 and 33 both leave 1 when divided by 4, the dot's place in a tile further right and
        // down.
        EXPECT_EQ(Pixel(panel, {29, 33}), ColorToRGB(clYellow)) << "tiled: " << &c - cases;
    }
}

TEST_F(ZvGraphicControlTest, AutoSizedSimplePanelFitsItsChildren)
{
    TForm* form = NewForm(200, 150);
    auto* panel = Child<TZvSimplePanel>(form, 10, 10, 150, 120);
    panel->Bevel()->SetMode(bmCustom);
    auto* child = Child<TZvSimplePanel>(panel, 20, 30, 40, 25);
    panel->SetAutoSize(true);
    // The child's 40 x 25 decides the size, and its old offset of (20, 30) is dropped.
    EXPECT_EQ(panel->Width(), 40);
    EXPECT_EQ(panel->Height(), 25);
    EXPECT_EQ(child->Left(), 0);
    EXPECT_EQ(child->Top(), 0);
    Child<TZvSimplePanel>(panel, 10, 20, 50, 10);
    // The second child reaches 10 + 50 = 60 across and 20 + 10 = 30 down, past the first one's 40
    // and 25.
    EXPECT_EQ(panel->Width(), 60) << "a new child refits the panel";
    EXPECT_EQ(panel->Height(), 30);
    // Auto sizing must be off first, or the bounds set next would be fitted to the children again.
    panel->SetAutoSize(false);
    panel->SetBounds(10, 10, 150, 120);
    EXPECT_EQ(panel->Width(), 150);
}

}  // namespace
