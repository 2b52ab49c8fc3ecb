/*
 * Checks how a page control draws its tabs by reading single pixels from a form that is really
 * shown. The fixture builds the form, the control and its pages; a test then changes a property,
 * pumps the messages so that the repaint happens, and probes points measured from the placed tab
 * rectangles. Without the pump a probe could read the picture from before the change. Other tests
 * follow the focus, the hot item under the mouse, the images on the tabs and the close button's
 * glyph.
 */
#include "controls/foundation/ZvColors.h"
#include "controls/framework/ZvPageControl.h"
#include "controls/framework/ZvPanels.h"
#include "platform/graphics/ImageList.h"
#include "platform/rtl/Numbers.h"
#include "tests/controls/framework/FrameworkTest.h"
#include "tests/platform/graphics/PixelProbe.h"

namespace {

class ZvTabStylesTest : public FrameworkTest {
protected:
    // Count must be at least 2, because page 1 is made active. Tab 0 is then an inactive tab
    // before the active one. The white control colour makes the grey strip and the page area easy
    // to tell apart.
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
    // Searches by the tab's own Index, not by its position in the list, as the placement need not
    // hold every tab. A tab that is not placed marks the test as failed, but the test runs on with
    // an empty rectangle.
    TRect TabRect(Integer Index)
    {
        for (const TZvTabListItem& tab : control->Placement().Tabs)
            if (tab.Index == Index) return tab.Rect;
        ADD_FAILURE() << "tab " << Index << " not placed";
        return {};
    }
    // System colours such as clBtnFace are codes and not RGB values, so both sides of a comparison
    // go through ColorToRGB.
    TColor At(Integer X, Integer Y) { return ColorToRGB(Pixel(control, TPoint{X, Y})); }

    TForm* form = nullptr;
    TZvPageControl* control = nullptr;
};

}  // namespace

TEST_F(ZvTabStylesTest, EachStyleDrawsItsOwnTabs)
{
    // Four pages give one tab of each kind: 0 is inactive and first, 1 active, 2 inactive between
    // others, 3 last.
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
    // Right is exclusive, so the tab's last column is Right - 1; grown by 2 it is Right + 1.
    EXPECT_EQ(At(active.Right + 1, active.Top), dark) << "the active tab's far edge, grown by 2";
    const TRect last = TabRect(3);
    EXPECT_EQ(At(last.Right - 1, last.Top + 5), strip) << "none after the last tab";

    control->SetTabStyle(tsSquareTabs);
    Pump();
    r = TabRect(0);
    // The left edge must run up into the corner. The next check rules out that both pixels are
    // merely the face colour.
    EXPECT_EQ(At(r.Left, r.Top), At(r.Left, r.Top + 5)) << "square corner";
    EXPECT_NE(At(r.Left, r.Top), face);

    control->SetTabStyle(tsButtons);
    Pump();
    r = TabRect(0);
    EXPECT_EQ(At(r.Left, r.Top), light) << "raised button";
    // With 4 rows taken off, the button's last row is Bottom - 5, so Bottom - 4 is the first row
    // of bare face below it.
    EXPECT_EQ(At(r.Left + 10, r.Bottom - 4), face) << "shortened by 4 on the page side";
    const TRect pressed = TabRect(1);
    EXPECT_NE(At(pressed.Left, pressed.Top), light) << "the active button is pressed";

    control->SetTabStyle(tsFlatButtons);
    Pump();
    r = TabRect(0);
    // The separator is a pair of lines in the tab's last two columns, shadow first and highlight
    // after it.
    EXPECT_EQ(At(r.Right - 2, r.Top + 5), shadow) << "etched separator";
    EXPECT_EQ(At(r.Right - 1, r.Top + 5), light);
    // The same point, 4 pixels in from the corner, is read on both tabs, so only the active state
    // can make the difference.
    EXPECT_EQ(At(r.Left + 4, r.Top + 4), face) << "an inactive flat button has no frame";
    EXPECT_EQ(At(TabRect(1).Left + 4, TabRect(1).Top + 4), shadow) << "the active one is pressed";
}

TEST_F(ZvTabStylesTest, TabsShowTheImageOfTheirIndex)
{
    NewPages(3);
    // Measured before the images are set, as the base for the growth checked below.
    const Integer length = control->TabLength(0);
    TImageList images(nullptr);
    images.SetWidth(16);
    images.SetHeight(20);
    // Two images for three pages, so tab 2 has an index with no image behind it.
    for (TColor color : {clRed, clBlue}) {
        auto bitmap = MakeBitmap(16, 20);
        TBrush brush;
        brush.SetColor(color);
        bitmap->Canvas()->FillRect(Rect(0, 0, 16, 20), brush);
        images.Add(bitmap.get(), nullptr);
    }
    control->SetImageList(&images);
    Pump();
    // The image adds its width of 16 and 10 more, with 40 as the least length: a text length of 50
    // gives 76, one of 10 gives 40 and not 36.
    EXPECT_EQ(control->TabLength(0), std::max<Integer>(length + 16 + 10, 40));
    EXPECT_GE(control->TabThickness(), 28);
    const TRect r = TabRect(0);
    EXPECT_EQ(At(r.Left + 2 + 5, r.Top + r.Height() / 2), ColorToRGB(clRed));
    const TRect second = TabRect(1);
    EXPECT_EQ(At(second.Left + 5 + 8, second.Top + second.Height() / 2), ColorToRGB(clBlue));
    const TRect third = TabRect(2);
    EXPECT_NE(At(third.Left + 2 + 5, third.Top + third.Height() / 2), ColorToRGB(clRed)) << "no third image";
    // The image list ends with this test body while the control lives on in its form, so the
    // control must let go of it first.
    control->SetImageList(nullptr);
}

TEST_F(ZvTabStylesTest, FocusComingAndGoingRedrawsTheStrip)
{
    NewPages(3);
    auto* other = Child<TZvPageControl>(form, 0, 160, 100, 60);
    control->SetFocus();
    Pump();
    ASSERT_TRUE(control->Focused());
    auto pictures = PictureAndRepaint(control);
    // Equal pictures mean that a repaint changes nothing, so the focus change had already brought
    // the strip up to date.
    EXPECT_EQ(pictures.first, pictures.second) << "the focus rectangle shows on the active tab";
    other->SetFocus();
    Pump();
    pictures = PictureAndRepaint(control);
    EXPECT_EQ(pictures.first, pictures.second) << "and goes with the focus";

    control->AutoFocus = true;
    // The focus is on the other control at this point, so this call is a real change of focus and
    // can be handed on.
    control->SetFocus();
    Pump();
    EXPECT_TRUE(control->ActivePage()->Focused()) << "AutoFocus hands the focus to the active page";
}

TEST_F(ZvTabStylesTest, HotTrackingMarksButtonsAndTabs)
{
    NewPages(12);
    control->SetTabStyle(tsNetTabs);
    control->SetHotTrack(true);
    Pump();
    const TRect close = control->ButtonRect(TZvCustomTabControl::btClose);
    const TRect forward = control->ButtonRect(TZvCustomTabControl::btForward);
    const TColor strip = AdjustColorRGB(ColorToRGB(clBtnFace), 20, 20, 20);
    EXPECT_EQ(At(close.Left, close.Top), strip) << "no frame while not hot";
    // The mouse goes 8 pixels into the button while the probes read its corner, where the raised
    // frame shows.
    MoveTo(control, {close.Left + 8, close.Top + 8});
    EXPECT_EQ(control->HotItem(), TZvCustomTabControl::btClose);
    EXPECT_NE(At(close.Left, close.Top), strip) << "a hot net button is raised";
    MoveTo(control, {forward.Left + 8, forward.Top + 8});
    EXPECT_EQ(control->HotItem(), TZvCustomTabControl::btForward);
    // Leaving a button must redraw it too, or its raised frame would stay behind.
    EXPECT_EQ(At(close.Left, close.Top), strip);
    EXPECT_NE(At(forward.Left, forward.Top), strip);
    const TRect tab = TabRect(0);
    MoveTo(control, {tab.Left + 5, tab.Top + 5});
    EXPECT_EQ(control->HotItem(), TZvCustomTabControl::btTab);
    EXPECT_EQ(control->HotTab(), 0);
    // This point lies in the page area below the strip, so nothing is hot any more.
    MoveTo(control, {150, 100});
    EXPECT_EQ(control->HotItem(), TZvCustomTabControl::btNone);
}

TEST_F(ZvTabStylesTest, TheCloseGlyphAndTheFlatCloseButton)
{
    std::unique_ptr<TBitmap> glyph;
    CreateCloseButtonBitmap(glyph);
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->Width(), 14);
    EXPECT_EQ(glyph->Height(), 13);
    EXPECT_TRUE(glyph->Transparent());
    const TColor text = ColorToRGB(clBtnText);
    // The points are mirrored pairs: 3 and 10, like 6 and 7, add up to 13, the last column of a
    // bitmap 14 wide, and rows 2 and 8 lie equally far from row 5.
    for (const TPoint p : {TPoint{3, 2}, TPoint{10, 2}, TPoint{6, 5}, TPoint{7, 5}, TPoint{3, 8}, TPoint{10, 8}})
        EXPECT_EQ(ColorToRGB(glyph->Canvas()->Pixels(p.X, p.Y)), text) << p.X << "," << p.Y;
    EXPECT_EQ(ColorToRGB(glyph->Canvas()->Pixels(7, 2)), ColorToRGB(clWindow)) << "the flat face between the bars";
    // Row 12 is the bottom row of 13, so the transparent colour is that of the bottom left pixel.
    EXPECT_EQ(glyph->TransparentColor(), glyph->Canvas()->Pixels(0, 12)) << "the frame drawn at (-1, -1) goes";

    NewPages(2);
    control->SetTabStyle(tsNetTabs);
    Pump();
    const TRect close = control->ButtonRect(TZvCustomTabControl::btClose);
    const TColor strip = AdjustColorRGB(ColorToRGB(clBtnFace), 20, 20, 20);
    // The first 2 is the glyph's offset in the button and the second number a glyph pixel, here
    // (3, 2), which was checked as text colour above.
    EXPECT_EQ(At(close.Left + 2 + 3, close.Top + 2 + 2), text) << "the glyph at (left + 2, top + 2)";
    EXPECT_EQ(At(close.Left + 2 + 7, close.Top + 2 + 2), ColorToRGB(clWindow));
    EXPECT_EQ(At(close.Left + 2, close.Top + 2 + 12), strip) << "its frame is transparent on the strip";
}

TEST_F(ZvTabStylesTest, WithoutAVisibleTabOnlyTheFrameIsDrawn)
{
    NewPages(2);
    // The sheets are only hidden; the control still has both pages.
    for (Integer i = 0; i < 2; ++i) control->Pages(i)->SetSheetVisible(false);
    Pump();
    const TColor strip = ColorToRGB(clBtnFace);
    EXPECT_NE(At(0, 0), strip) << "the frame runs over the whole client area";
    EXPECT_NE(At(150, 0), strip);
    // Row 10 would lie in the tab strip if one were drawn, but it shows the control's own white.
    EXPECT_EQ(At(150, 10), ColorToRGB(clWhite)) << "no strip";
    // The control is 300 by 150, so this is its last pixel, the far corner of the frame.
    EXPECT_NE(At(299, 149), ColorToRGB(clWhite));
}
