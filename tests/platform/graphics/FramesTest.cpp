/*
 * Draws edges and frame controls into small bitmaps and compares single pixels, pixel counts or
 * whole rows with the expected colours. The fixture gives each test its own white 16 x 16 bitmap.
 * Within a test the drawings pile up on that canvas, so a later check may also prove that old
 * pixels were painted over. Rectangles are passed by reference and can come back shrunk, so a test
 * sets them again before reusing them after an adjusting call.
 */
#include "platform/graphics/Frames.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

// System colours are resolved to plain RGB here, because pixels read back from a canvas are
// compared with them directly.
const TColor Face = ColorToRGB(clBtnFace);
const TColor Light = ColorToRGB(cl3DLight);
const TColor DarkShadow = ColorToRGB(cl3DDkShadow);
const TColor Shadow = ColorToRGB(clBtnShadow);
const TColor Highlight = ColorToRGB(clBtnHighlight);

class FramesTest : public ::testing::Test {
protected:
    std::unique_ptr<TBitmap> bitmap = MakeBitmap(16, 16);
    // Must stay below bitmap: members are initialised in the order of declaration, and this
    // pointer comes from the bitmap, which remains the owner.
    TCanvas* canvas = bitmap->Canvas();

    TColor At(Integer x, Integer y) { return canvas->Pixels(x, y); }
};

TEST_F(FramesTest, EdgesShadeTheirTwoRings)
{
    struct TCase {
        Cardinal Edge, Flags;
        TColor OuterTopLeft, OuterBottomRight, InnerTopLeft, InnerBottomRight;
    };
    // Every row names the outer ring first, then the inner one. BF_SOFT swaps the two top-left
    // colours of a raised edge and leaves the bottom-right ones alone.
    const TCase cases[] = {
        {EDGE_RAISED, 0, Light, DarkShadow, Highlight, Shadow},
        {EDGE_RAISED, BF_SOFT, Highlight, DarkShadow, Light, Shadow},
        {EDGE_SUNKEN, 0, Shadow, Highlight, DarkShadow, Light},
        {EDGE_ETCHED, 0, Shadow, Highlight, Highlight, Shadow},
        {EDGE_BUMP, 0, Light, DarkShadow, DarkShadow, Light},
        {EDGE_SUNKEN, BF_FLAT, Shadow, Shadow, Face, Face},
        {EDGE_RAISED, BF_MONO, clBlack, clBlack, clWhite, clWhite},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Edge << " " << c.Flags);
        TRect r = Rect(0, 0, 10, 10);
        ASSERT_TRUE(DrawEdge(canvas, r, c.Edge, BF_RECT | BF_ADJUST | c.Flags));
        // Two rings of one pixel each move every side by 2, so (0, 0, 10, 10) becomes (2, 2, 8,
        // 8).
        EXPECT_EQ(r, Rect(2, 2, 8, 8));
        EXPECT_EQ(At(0, 0), c.OuterTopLeft);
        EXPECT_EQ(At(5, 0), c.OuterTopLeft);
        EXPECT_EQ(At(9, 0), c.OuterBottomRight) << "the bottom-right colour takes the outer corners";
        EXPECT_EQ(At(0, 9), c.OuterBottomRight);
        EXPECT_EQ(At(9, 9), c.OuterBottomRight);
        EXPECT_EQ(At(1, 1), c.InnerTopLeft);
        // The inner ring covers 1 to 8, so (8, 1) is its top-right corner, which takes the
        // bottom-right colour just as in the outer ring.
        EXPECT_EQ(At(8, 1), c.InnerBottomRight);
        EXPECT_EQ(At(8, 8), c.InnerBottomRight);
        // The right side is exclusive: x = 10 is the first column outside the rectangle and must
        // stay untouched.
        EXPECT_EQ(At(10, 5), clWhite);
    }
}

TEST_F(FramesTest, EdgesOnChosenSidesAdjustOnlyThoseSides)
{
    TRect r = Rect(2, 2, 12, 12);
    DrawEdge(canvas, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    // BDR_SUNKENOUTER alone is a single ring, so each side moves by 1 and not by 2.
    EXPECT_EQ(r, Rect(3, 3, 11, 11));

    r = Rect(2, 2, 12, 12);
    DrawEdge(canvas, r, EDGE_SUNKEN, BF_TOPLEFT | BF_ADJUST | BF_MIDDLE);
    // Only left and top carry the two rings and move from 2 to 4; right and bottom stay at 12.
    EXPECT_EQ(r, Rect(4, 4, 12, 12));
    EXPECT_EQ(At(11, 11), Face) << "the middle reaches the undrawn sides";
    EXPECT_EQ(At(2, 11), Shadow) << "the left line runs the full height without a bottom edge";

    r = Rect(2, 2, 12, 12);
    DrawEdge(canvas, r, EDGE_RAISED, BF_RECT);
    EXPECT_EQ(r, Rect(2, 2, 12, 12)) << "without BF_ADJUST the rectangle stays";
    EXPECT_FALSE(DrawEdge(nullptr, r, EDGE_RAISED, BF_RECT));
}

TEST_F(FramesTest, PushButtonsRaiseAndSink)
{
    TRect r = Rect(0, 0, 16, 16);
    DrawFrameControl(canvas, r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
    // DFCS_ADJUSTRECT returns the area inside the two rings, as BF_ADJUST does for an edge.
    EXPECT_EQ(r, Rect(2, 2, 14, 14));
    EXPECT_EQ(At(0, 0), Highlight);
    EXPECT_EQ(At(15, 15), DarkShadow);
    EXPECT_EQ(At(7, 7), Face);

    r = Rect(0, 0, 16, 16);
    DrawFrameControl(canvas, r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    // A pushed button swaps the corners: the dark shadow moves to the top left and the highlight
    // to the bottom right.
    EXPECT_EQ(At(0, 0), DarkShadow);
    EXPECT_EQ(At(15, 15), Highlight);

    DrawFrameControl(canvas, r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_CHECKED);
    EXPECT_NE(At(6, 6), At(7, 6)) << "a latched button shows a dotted face";
    // 99 is no known control type; the call reports this through its result and does not raise.
    EXPECT_FALSE(DrawFrameControl(canvas, r, 99, 0));
}

TEST_F(FramesTest, CheckBoxesAndRadioButtonsShowTheirMarkWhenChecked)
{
    const TColor text = ColorToRGB(clWindowText);
    TRect r = Rect(0, 0, 13, 13);
    DrawFrameControl(canvas, r, DFC_BUTTON, DFCS_BUTTONCHECK);
    // The area 2 to 10 lies inside the two edge rings of the 13 x 13 box, so edge pixels cannot be
    // counted as part of the mark.
    EXPECT_EQ(CountPixels(canvas, {2, 2, 11, 11}, text), 0);
    EXPECT_EQ(At(6, 6), clWhite);
    DrawFrameControl(canvas, r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    EXPECT_EQ(CountPixels(canvas, {2, 2, 11, 11}, text), 21);
    // The string starts at y = 2, so three dots put the mark's pixels in this column at y 5, 6 and
    // 7.
    EXPECT_EQ(Column(canvas, 3, 2, 11, text), "...###...");
    DrawFrameControl(canvas, r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_INACTIVE);
    EXPECT_EQ(At(6, 6), Face);

    // A bitmap of its own, still white, so that the corner outside the circle shows whether the
    // control left it alone.
    auto radio = MakeBitmap(12, 12);
    TRect box = Rect(0, 0, 12, 12);
    DrawFrameControl(radio->Canvas(), box, DFC_BUTTON, DFCS_BUTTONRADIO);
    EXPECT_EQ(radio->Canvas()->Pixels(0, 0), clWhite) << "outside the circle";
    EXPECT_EQ(radio->Canvas()->Pixels(5, 0), Shadow);
    EXPECT_EQ(radio->Canvas()->Pixels(5, 11), Highlight);
    EXPECT_EQ(radio->Canvas()->Pixels(5, 5), clWhite);
    DrawFrameControl(radio->Canvas(), box, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    // The dot fills 12 of the 16 pixels in the 4 x 4 centre, so it is not a full square.
    EXPECT_EQ(CountPixels(radio->Canvas(), {4, 4, 8, 8}, text), 12);
}

TEST_F(FramesTest, ScrollArrowsPointTheirWay)
{
    const TColor arrow = ColorToRGB(clBtnText);
    struct TCase {
        Cardinal Part;
        bool Vertical, Growing;  // the arrow's rows (or columns) widen away from its tip
    };
    const TCase cases[] = {{DFCS_SCROLLUP, true, true},
                           {DFCS_SCROLLDOWN, true, false},
                           {DFCS_SCROLLCOMBOBOX, true, false},
                           {DFCS_SCROLLLEFT, false, true},
                           {DFCS_SCROLLRIGHT, false, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Part);
        TRect r = Rect(0, 0, 16, 16);
        DrawFrameControl(canvas, r, DFC_SCROLL, c.Part);
        std::vector<int> widths;
        for (Integer i = 2; i < 14; ++i) {
            // One slice is a row for vertical arrows and a column for horizontal ones. It spans
            // the whole button including its edge, so the counts hold only while the edge colours
            // differ from the arrow colour.
            const int n = CountPixels(canvas, c.Vertical ? TRect{0, i, 16, i + 1} : TRect{i, 0, i + 1, 16}, arrow);
            // Empty slices are dropped, so the test fixes the arrow's shape but not its exact
            // place.
            if (n) widths.push_back(n);
        }
        EXPECT_EQ(widths, c.Growing ? std::vector<int>({1, 3, 5, 7}) : std::vector<int>({7, 5, 3, 1}));
    }
    TRect r = Rect(0, 0, 16, 16);
    DrawFrameControl(canvas, r, DFC_SCROLL, DFCS_SCROLLUP | DFCS_INACTIVE);
    EXPECT_EQ(CountPixels(canvas, {0, 0, 16, 16}, arrow), 0) << "an inactive arrow is embossed";
    // 16 is 1 + 3 + 5 + 7, the complete arrow in shadow colour. The highlight copy is only
    // required to show somewhere, since the shadow may cover part of it.
    EXPECT_EQ(CountPixels(canvas, {2, 2, 14, 14}, Shadow), 16);
    EXPECT_GT(CountPixels(canvas, {2, 2, 14, 14}, Highlight), 0);

    DrawFrameControl(canvas, r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    EXPECT_EQ(At(15, 15), Highlight);
    EXPECT_EQ(At(14, 15), Shadow);
    // The size grip has no button edge: the corner drawn by the arrow button before it is now
    // plain face.
    EXPECT_EQ(At(0, 0), Face);
}

TEST_F(FramesTest, FlatCloseButtonInASmallBitmap)
{
    // As a tab's close box is made: a 14 x 13 bitmap with the button drawn one pixel beyond each edge.
    auto box = MakeBitmap(14, 13);
    // The rectangle is 16 x 15, so the outer ring falls outside the bitmap on all four sides and
    // pixel (0, 0) belongs to the inner ring.
    TRect r = Rect(-1, -1, 15, 14);
    ASSERT_TRUE(DrawFrameControl(box->Canvas(), r, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT));
    const TColor text = ColorToRGB(clBtnText);
    const int crossPixels = CountPixels(box->Canvas(), {0, 0, 14, 13}, text);
    EXPECT_GT(crossPixels, 20);
    for (Integer y = 0; y < 13; ++y) {
        // The row as a string of hits and misses must read the same backwards, which also fixes
        // the cross in the horizontal centre.
        const std::string row = Row(box->Canvas(), y, 0, 14, text);
        EXPECT_EQ(row, std::string(row.rbegin(), row.rend())) << "the cross is symmetric, row " << y;
    }
    EXPECT_EQ(box->Canvas()->Pixels(0, 0), Face) << "the flat edge's inner ring has the face colour";

    for (Cardinal part : {DFCS_CAPTIONMIN, DFCS_CAPTIONMAX, DFCS_CAPTIONRESTORE, DFCS_CAPTIONHELP}) {
        TRect button = Rect(0, 0, 16, 14);
        DrawFrameControl(canvas, button, DFC_CAPTION, part);
        EXPECT_GT(CountPixels(canvas, {2, 2, 14, 12}, text), 4) << part;
    }
}

}  // namespace
