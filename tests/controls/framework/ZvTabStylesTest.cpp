#include "controls/foundation/ZvColors.h"
#include "controls/framework/ZvPageControl.h"
#include "platform/graphics/ImageList.h"
#include "platform/rtl/Numbers.h"
#include "tests/controls/framework/FrameworkTest.h"
#include "tests/platform/graphics/PixelProbe.h"

namespace {

class ZvTabStylesTest : public FrameworkTest {
protected:
    void NewPages(Integer Count)
    {
        form = NewForm(400, 300);
        control = Child<TZvPageControl>(form, 0, 0, 300, 150);
        control->SetColor(clWhite);
        for (Integer i = 0; i < Count; ++i) control->NewPage()->SetCaption("Page " + IntToStr(i));
        control->SetActivePageIndex(1);
        form->Show();
        Pump();
    }
    TRect TabRect(Integer Index)
    {
        for (const TZvPlacedTab& tab : control->Placement().Tabs)
            if (tab.Index == Index) return tab.Rect;
        ADD_FAILURE() << "tab " << Index << " not placed";
        return {};
    }
    TColor At(Integer X, Integer Y) { return ColorToRGB(Pixel(control, TPoint{X, Y})); }

    TForm* form = nullptr;
    TZvPageControl* control = nullptr;
};

}  // namespace

TEST_F(ZvTabStylesTest, EachStyleDrawsItsOwnTabs)
{
    NewPages(4);
    const TColor face = ColorToRGB(clBtnFace), light = ColorToRGB(clBtnHighlight);
    const TColor dark = ColorToRGB(cl3DDkShadow), shadow = ColorToRGB(clBtnShadow);

    control->SetTabStyle(tsTabs);
    Pump();
    TRect r = TabRect(0);
    EXPECT_EQ(At(r.Left, r.Top), face) << "corner cut";
    EXPECT_EQ(At(r.Left + 1, r.Top + 1), light);
    EXPECT_EQ(At(r.Left + 10, r.Top), light);
    EXPECT_EQ(At(r.Left + 10, r.Bottom - 1), face) << "no edge along the page";
    r = TabRect(2);  // the far edges of tabs 0 and 2 lie under the active tab, grown by 2
    EXPECT_EQ(At(r.Right - 1, r.Top + 5), dark);
    EXPECT_EQ(At(r.Right - 2, r.Top + 5), shadow);

    control->SetTabStyle(tsNetTabs);
    Pump();
    r = TabRect(2);
    const TColor strip = AdjustColorRGB(face, 20, 20, 20);
    EXPECT_EQ(At(r.Left + 10, r.Top + 1), strip) << "inactive tabs lie on the brightened strip";
    EXPECT_EQ(At(r.Right - 1, r.Top + 5), face) << "a separator after the tab";
    EXPECT_EQ(At(r.Right - 1, r.Top), strip) << "2 pixels short of the ends";
    const TRect active = TabRect(1);
    EXPECT_EQ(At(active.Right + 1, active.Top), dark) << "the active tab's far edge, grown by 2";
    const TRect last = TabRect(3);
    EXPECT_EQ(At(last.Right - 1, last.Top + 5), strip) << "none after the last tab";

    control->SetTabStyle(tsSquareTabs);
    Pump();
    r = TabRect(0);
    EXPECT_EQ(At(r.Left, r.Top), At(r.Left, r.Top + 5)) << "square corner";
    EXPECT_NE(At(r.Left, r.Top), face);

    control->SetTabStyle(tsButtons);
    Pump();
    r = TabRect(0);
    EXPECT_EQ(At(r.Left, r.Top), light) << "raised button";
    EXPECT_EQ(At(r.Left + 10, r.Bottom - 4), face) << "shortened by 4 on the page side";
    const TRect pressed = TabRect(1);
    EXPECT_NE(At(pressed.Left, pressed.Top), light) << "the active button is pressed";

    control->SetTabStyle(tsFlatButtons);
    Pump();
    r = TabRect(0);
    EXPECT_EQ(At(r.Right - 2, r.Top + 5), shadow) << "etched separator";
    EXPECT_EQ(At(r.Right - 1, r.Top + 5), light);
    EXPECT_EQ(At(r.Left + 4, r.Top + 4), face) << "an inactive flat button has no frame";
    EXPECT_EQ(At(TabRect(1).Left + 4, TabRect(1).Top + 4), shadow) << "the active one is pressed";
}

TEST_F(ZvTabStylesTest, TabsShowTheImageOfTheirIndex)
{
    NewPages(3);
    const Integer length = control->TabLength(0);
    TImageList images(nullptr);
    images.SetWidth(16);
    images.SetHeight(20);
    for (TColor color : {clRed, clBlue}) {
        auto bitmap = MakeBitmap(16, 20);
        TBrush brush;
        brush.SetColor(color);
        bitmap->Canvas()->FillRect(Rect(0, 0, 16, 20), brush);
        images.Add(bitmap.get(), nullptr);
    }
    control->SetImageList(&images);
    Pump();
    EXPECT_EQ(control->TabLength(0), std::max<Integer>(length + 16 + 10, 40));
    EXPECT_GE(control->TabThickness(), 28);
    const TRect r = TabRect(0);
    EXPECT_EQ(At(r.Left + 2 + 5, r.Top + r.Height() / 2), ColorToRGB(clRed));
    const TRect second = TabRect(1);
    EXPECT_EQ(At(second.Left + 5 + 8, second.Top + second.Height() / 2), ColorToRGB(clBlue));
    const TRect third = TabRect(2);
    EXPECT_NE(At(third.Left + 2 + 5, third.Top + third.Height() / 2), ColorToRGB(clRed)) << "no third image";
    control->SetImageList(nullptr);
}
