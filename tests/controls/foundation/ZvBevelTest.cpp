/*
 * Checks a bevel object that works out how much room a control's border takes and paints it.
 * Setters feed the stored fields, the mode decides which of them count, and the painted result has
 * to agree with the measured one. Listeners are told of changes through OnChange, and a flag that
 * is up only during the notice tells whether the window frame is concerned. Painting is checked
 * pixel by pixel on bitmaps that start out white.
 */
#include "controls/foundation/ZvBevel.h"
#include "platform/classes/FormReader.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

using namespace ZvGraphics;

namespace {

// Offers a bevel as a property of a component, which the form reader needs to reach the bevel's
// own properties.
class TBevelHolder : public TComponent {
public:
    using TComponent::TComponent;
    TZvBevel* Bevel() { return &bevel_; }

private:
    TZvBevel bevel_{this};
};

// Makes the property known by name, so that a dotted name such as Bevel.Mode can be followed from
// the holder into the bevel.
const auto HolderPublished = TPublished<TBevelHolder>().Property("Bevel", &TBevelHolder::Bevel);

// Counts notifications and what the frame flag said during each.
struct TChangeProbe {
    TZvBevel* Bevel;
    int Changes = 0;
    int FrameChanges = 0;
    void Changed(TObject*)
    {
        ++Changes;
        // Adds 1 when the flag is up, else 0; the flag is down again after the notice, so it has
        // to be read here.
        FrameChanges += Bevel->TouchesWindowFrame();
    }
};

// System colours are turned into plain RGB, which is what reading a pixel gives back.
const TColor Light = ColorToRGB(clBtnHighlight);
const TColor Shadow = ColorToRGB(clBtnShadow);

}  // namespace

TEST(ZvBevel, NewBevelTakesNoSpaceAndPaintsNothing)
{
    TZvBevel bevel(nullptr);
    EXPECT_EQ(bevel.Extent(), 0);
    EXPECT_EQ(bevel.GetPropText(), "{Custom}");
    auto bitmap = MakeBitmap(10, 10);
    TRect inner;
    bevel.PaintBevel(bitmap->Canvas(), TRect{0, 0, 10, 10}, inner, false);
    EXPECT_EQ(inner, (TRect{0, 0, 10, 10}));
    EXPECT_EQ(CountPixels(bitmap->Canvas(), TRect{0, 0, 10, 10}, clWhite), 100);
    bevel.SetStyleOuter(bvRaised);
    // A ring starts out one pixel wide, so the style alone is enough to take space.
    EXPECT_EQ(bevel.Extent(), 1);
}

// A shadow needs both rings: choosing it for one sets the other, and leaving it on one resets the
// other to bvNone instead of the style it had before.
TEST(ZvBevel, ShadowStyleAppliesToBothRings)
{
    TZvBevel bevel(nullptr);
    bevel.SetStyleInner(bvShadow);
    EXPECT_EQ(bevel.StyleOuter(), bvShadow);
    bevel.SetStyleInner(bvLowered);
    EXPECT_EQ(bevel.StyleOuter(), bvNone);
    bevel.SetStyleOuter(bvShadow);
    EXPECT_EQ(bevel.StyleInner(), bvShadow);
    bevel.SetStyleOuter(bvRaised);
    EXPECT_EQ(bevel.StyleInner(), bvNone);
}

TEST(ZvBevel, ExtentOverModesAndStyles)
{
    // Extent is the room at the left and top, Inset that at the right and bottom. They differ only
    // for the shadow style, whose band of WidthOuter lies on the right and bottom: 2 + 1 against 2
    // + 3 + 1. A frame style makes its ring one pixel wider, so 3 becomes 4. The inner border
    // width counts in every mode but vanishes with owner drawing, while BorderWidth counts neither
    // for the shadow nor in bmStandard.
    struct TCase {
        TZvBevelMode Mode;
        TZvBevelStyle Outer, Inner;
        Integer BorderWidth, BorderInner;
        TZvBorderStyle Standard;
        TZvFrameSides Sides;
        bool OwnerDrawn;
        Integer Extent, Inset;
    } cases[] = {
        // WidthOuter 3, WidthInner 2 throughout.
        {bmCustom, bvRaised, bvNone, 0, 0, lsNone, {fsTop}, false, 3, 3},
        {bmCustom, bvFrameRaised, bvLowered, 1, 1, lsNone, {fsTop}, false, 1 + 1 + 4 + 2, 8},
        {bmCustom, bvSpace, bvFrameLowered, 0, 0, lsNone, {fsTop}, false, 3 + 3, 6},
        {bmCustom, bvShadow, bvShadow, 5, 1, lsNone, {fsTop}, false, 2 + 1, 2 + 3 + 1},
        {bmStandard, bvRaised, bvRaised, 5, 1, lsSingle, {fsTop}, false, 2, 2},
        {bmStandard, bvNone, bvNone, 0, 0, lsDoubleRaised, {fsTop}, false, 2, 2},
        {bmEdge, bvNone, bvNone, 0, 1, lsNone, {fsBottom}, false, 3, 3},
        {bmEdge, bvNone, bvNone, 0, 1, lsNone, {}, false, 1, 1},
        {bmWindows, bvNone, bvNone, 0, 1, lsNone, {}, false, 3, 3},
        {bmWindows, bvNone, bvNone, 0, 1, lsNone, {}, true, 0, 0},
    };
    for (const TCase& c : cases) {
        TZvBevel bevel(nullptr);
        bevel.SetWidthOuter(3);
        bevel.SetWidthInner(2);
        bevel.SetStyleOuter(c.Outer);
        // The outer style has already set the inner one to shadow.
        if (c.Inner != bvShadow) bevel.SetStyleInner(c.Inner);
        bevel.SetBorderWidth(static_cast<TZvBorderWidth>(c.BorderWidth));
        bevel.SetBorderInnerWidth(static_cast<TZvBorderWidth>(c.BorderInner));
        bevel.SetStandardStyle(c.Standard);
        bevel.SetBorderSides(c.Sides);
        bevel.SetOwnerDrawn(c.OwnerDrawn);
        bevel.SetMode(c.Mode);
        EXPECT_EQ(bevel.Extent(), c.Extent) << int(c.Mode) << " " << int(c.Outer);
        EXPECT_EQ(bevel.ClientInset(), c.Inset) << int(c.Mode) << " " << int(c.Outer);
        TRect client;
        bevel.GetClientRect(TRect{0, 0, 40, 30}, client);
        // The shadow case gives {3, 3, 34, 24}: 3 off the left and top, 6 off the right and
        // bottom.
        EXPECT_EQ(client, (TRect{c.Extent, c.Extent, 40 - c.Inset, 30 - c.Inset}));
    }
}

TEST(ZvBevel, OnlyAModeChangeTouchesTheWindowFrame)
{
    TZvBevel bevel(nullptr);
    TChangeProbe probe{&bevel};
    bevel.OnChange = TNotifyEvent(&probe, &TChangeProbe::Changed);
    bevel.SetMode(bmWindows);
    bevel.SetMode(bmWindows);  // a Mode change always notifies
    bevel.SetBorderWidth(2);
    bevel.SetBorderWidth(2);
    bevel.SetStandardStyle(lsRaised);  // not in bmStandard: silent
    // Two mode calls and the first border width make three; the repeated width is silent.
    EXPECT_EQ(probe.Changes, 3);
    EXPECT_EQ(probe.FrameChanges, 2);
    EXPECT_FALSE(bevel.TouchesWindowFrame());
    bevel.SetMode(bmStandard);
    bevel.SetStandardStyle(lsSingle);
    // Now that the mode is bmStandard, the style notifies as well, so the mode and the style bring
    // three to five.
    EXPECT_EQ(probe.Changes, 5);
    // The border width of 2 set above does not count in this mode.
    EXPECT_EQ(bevel.Extent(), 1);

    EXPECT_FALSE(bevel.PanelBevel());
    bevel.SetPanelBevel(true);
    // PanelBevel is stored without a notice.
    EXPECT_EQ(probe.Changes, 5);
    EXPECT_EQ(ScreenColorDepth(), 32);
}

TEST(ZvBevel, AssignCopiesEveryStoredField)
{
    TZvBevel source(nullptr);
    source.SetStyleOuter(bvFrameLowered);
    source.SetWidthOuter(4);
    source.SetColor(0, clRed);
    source.SetEdgeStyle(etBump);
    source.SetBorderSides({fsLeft});
    source.SetOwnerDrawn(true);
    source.SetMode(bmWindows);
    TZvBevel copy(nullptr);
    TChangeProbe probe{&copy};
    copy.OnChange = TNotifyEvent(&probe, &TChangeProbe::Changed);
    copy.Assign(&source);
    // The whole copy makes a single notice, not one for each field.
    EXPECT_EQ(probe.Changes, 1);
    EXPECT_EQ(copy.StyleOuter(), bvFrameLowered);
    EXPECT_EQ(copy.WidthOuter(), 4);
    // Colour index 0 is the border colour.
    EXPECT_EQ(copy.BorderColor(), clRed);
    EXPECT_EQ(copy.EdgeStyle(), etBump);
    EXPECT_TRUE(copy.BorderSides() == TZvFrameSides{fsLeft});
    EXPECT_TRUE(copy.OwnerDrawn());
    // Zero needs both the Windows mode and the owner-drawn flag to have arrived; the width of 4
    // plays no part in this mode.
    EXPECT_EQ(copy.Extent(), 0);
    EXPECT_EQ(copy.GetPropText(), "{Windows}");
}

TEST(ZvBevel, ReadFromAFormDescription)
{
    TBevelHolder holder(nullptr);
    ReadFormDescription(&holder,
                        "object Holder: TBevelHolder\n  Bevel.Mode = bmEdge\n  Bevel.BorderSides = [fsBottom]\n"
                        "  Bevel.ShadowColor = clRed\nend\n",
                        "holder.txt");
    EXPECT_EQ(holder.Bevel()->Mode(), bmEdge);
    EXPECT_TRUE(holder.Bevel()->BorderSides() == TZvFrameSides{fsBottom});
    EXPECT_EQ(holder.Bevel()->ShadowColor(), clRed);
    // Two pixels for the etched edge at the bottom, with no inner border added.
    EXPECT_EQ(holder.Bevel()->Extent(), 2);
}

TEST(ZvBevel, PaintPerMode)
{
    // Custom: raised outer ring, a red border pixel, lowered inner ring; inner rectangle what remains.
    {
        TZvBevel bevel(nullptr);
        bevel.SetStyleOuter(bvRaised);
        bevel.SetStyleInner(bvLowered);
        bevel.SetBorderWidth(1);
        bevel.SetColor(0, clRed);
        auto bitmap = MakeBitmap(12, 12);
        TRect inner;
        bevel.PaintBevel(bitmap->Canvas(), TRect{0, 0, 12, 12}, inner, false);
        // One pixel each for outer ring, border and inner ring: 3 off every side of 12 leaves 3 to
        // 9.
        EXPECT_EQ(inner, (TRect{3, 3, 9, 9}));
        TCanvas* c = bitmap->Canvas();
        // Raised means light on the left and shadow on the right; the lowered inner ring at 2 and
        // 9 has them the other way round.
        EXPECT_EQ(c->Pixels(0, 5), Light);
        EXPECT_EQ(c->Pixels(11, 5), Shadow);
        EXPECT_EQ(c->Pixels(1, 5), clRed);
        EXPECT_EQ(c->Pixels(2, 5), Shadow);
        EXPECT_EQ(c->Pixels(9, 5), Light);
        EXPECT_EQ(c->Pixels(5, 5), clWhite);
        // Transparent: the border only takes its space.
        auto clear = MakeBitmap(12, 12);
        bevel.PaintBevel(clear->Canvas(), TRect{0, 0, 12, 12}, inner, true);
        EXPECT_EQ(clear->Canvas()->Pixels(1, 5), clWhite);
    }
    // Edge with only the bottom side: an etched bottom edge, two-pixel bands filled elsewhere.
    {
        TZvBevel bevel(nullptr);
        bevel.SetMode(bmEdge);
        bevel.SetBorderSides({fsBottom});
        auto bitmap = MakeBitmap(10, 10);
        TCanvas* c = bitmap->Canvas();
        c->Brush()->SetColor(clBlue);
        TRect inner;
        bevel.PaintBevel(c, TRect{0, 0, 10, 10}, inner, false);
        // Only the bottom side is taken off the inner rectangle, although the bands at the left,
        // top and right are filled with the canvas brush.
        EXPECT_EQ(inner, (TRect{0, 0, 10, 8}));
        EXPECT_EQ(Column(c, 5, 0, 10, clBlue), "##........");
        EXPECT_EQ(Row(c, 5, 0, 10, clBlue), "##......##");
        // Shadow above light makes the edge look etched.
        EXPECT_EQ(c->Pixels(5, 8), Shadow);
        EXPECT_EQ(c->Pixels(5, 9), Light);
        auto clear = MakeBitmap(10, 10);
        bevel.PaintBevel(clear->Canvas(), TRect{0, 0, 10, 10}, inner, true);
        // When transparent, the bands are left unpainted.
        EXPECT_EQ(clear->Canvas()->Pixels(0, 0), clWhite);
    }
    // Standard and Windows: the border styles.
    {
        TZvBevel bevel(nullptr);
        bevel.SetMode(bmStandard);
        auto bitmap = MakeBitmap(10, 10);
        TRect inner;
        bevel.PaintBevel(bitmap->Canvas(), TRect{0, 0, 10, 10}, inner, false);
        // The standard border here is one pixel wide, the Windows one below two.
        EXPECT_EQ(inner, (TRect{1, 1, 9, 9}));
        EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), Shadow);
        bevel.SetMode(bmWindows);
        bevel.PaintBevel(bitmap->Canvas(), TRect{0, 0, 10, 10}, inner, false);
        EXPECT_EQ(inner, (TRect{2, 2, 8, 8}));
    }
    // Shadow: frames in the light colour, the shadow bands, the corner squares unless transparent.
    {
        TZvBevel bevel(nullptr);
        bevel.SetStyleOuter(bvShadow);
        bevel.SetWidthOuter(3);
        bevel.SetColor(1, clRed);
        bevel.SetColor(0, clLime);
        auto bitmap = MakeBitmap(12, 12);
        TCanvas* c = bitmap->Canvas();
        TRect inner;
        bevel.PaintBevel(c, TRect{0, 0, 12, 12}, inner, false);
        // The shadow takes 3 of the 12 pixels, which leaves a frame of 9 by 9; its one-pixel line
        // leaves 1 to 8.
        EXPECT_EQ(inner, (TRect{1, 1, 8, 8}));
        // The top row is the frame in colour 1 for nine pixels, then the corner square in colour
        // 0. The bottom row starts with the other corner square and goes on as shadow.
        EXPECT_EQ(Row(c, 0, 0, 12, clRed), "#########...");
        EXPECT_EQ(Row(c, 0, 0, 12, clLime), ".........###");
        EXPECT_EQ(Row(c, 11, 0, 12, clLime), "###.........");
        EXPECT_EQ(Row(c, 11, 0, 12, Shadow), "...#########");
        auto clear = MakeBitmap(12, 12);
        bevel.PaintBevel(clear->Canvas(), TRect{0, 0, 12, 12}, inner, true);
        EXPECT_EQ(clear->Canvas()->Pixels(11, 0), clWhite);
        EXPECT_EQ(clear->Canvas()->Pixels(0, 11), clWhite);
    }
}
