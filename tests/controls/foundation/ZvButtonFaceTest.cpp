/*
 * Checks what button faces and small arrows paint by drawing them on small bitmaps and reading
 * pixels back. The face tests share one path: a helper draws on a fresh lime bitmap through
 * DrawButtonFace and returns the bitmap, the adjusted rectangle and whether a theme was used.
 * Classic faces are compared with tables of colours, themed ones with what a recording fake
 * renderer was asked to draw. That renderer sits in shared theme services, so it must be removed
 * before its test ends.
 */
#include "controls/foundation/ZvButtonFace.h"
#include "tests/controls/foundation/FakeThemeRenderer.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

const TColor Lt = ColorToRGB(clBtnHighlight);
const TColor Sh = ColorToRGB(clBtnShadow);
const TColor Dk = ColorToRGB(cl3DDkShadow);
const TColor Fc = ColorToRGB(clBtnFace);
const TColor Bk = clBlack;
const TColor Bg = clLime;  // what lay there before
const TColor OP = 0xC66931;  // Office pen
const TColor OF = 0xF7DFD6;  // Office pressed fill

// No classic face paints in lime, so a probe that still reads Bg shows the pixel was left alone,
// as with the Explorer styles at state 0.
std::unique_ptr<TBitmap> Background()
{
    auto bitmap = MakeBitmap(24, 24);
    TBrush brush;
    brush.SetColor(Bg);
    bitmap->Canvas()->FillRect(TRect{0, 0, 24, 24}, brush);
    return bitmap;
}

// Rect goes in as the full button area and comes out as the area left for the content.
struct TFace {
    std::unique_ptr<TBitmap> Bitmap = Background();
    TRect Rect{0, 0, 24, 24};
    bool Themed = false;
};

TFace Face(TZvUserButtonStyle style, Integer state, Integer flags = 0, bool hot = false,
           TZvThemeMode mode = ttmNone)
{
    TFace face;
    // DrawButtonFace takes the flags before the state, the reverse of this helper's order; both
    // are Integers here, so mixing them up would still compile.
    face.Themed = DrawButtonFace(nullptr, face.Bitmap->Canvas(), hot, mode, clBtnFace, flags, state, style, face.Rect);
    return face;
}

}  // namespace

TEST(ZvButtonFace, ClassicFacesPerStyleAndState)
{
    struct TCase {
        TZvUserButtonStyle Style;
        Integer State;
        // Pixels (0, 0), (23, 23), (1, 1) and the centre pair (12, 12), (12, 13): a latched face shows the
        // light-and-face pattern.
        TColor Probes[5];
    } cases[] = {
        {ubsWin31, 0, {Dk, Dk, Lt, Fc, Fc}},
        {ubsWin31, 3, {Dk, Dk, Dk, Lt, Fc}},
        {ubsWin31, 4, {Dk, Dk, Dk, Fc, Fc}},
        {ubsWin40, 0, {Lt, Dk, Fc, Fc, Fc}},
        {ubsWin40, 3, {Bk, Bk, Sh, Lt, Fc}},
        {ubsWin40, 4, {Bk, Bk, Sh, Fc, Fc}},
        {ubsDelphi, 0, {Bk, Bk, Lt, Fc, Fc}},
        {ubsDelphi, 3, {Bk, Bk, Sh, Lt, Fc}},
        {ubsDelphi, 4, {Bk, Bk, Sh, Fc, Fc}},
        {ubsDelphiFlat, 0, {Fc, Fc, Fc, Fc, Fc}},
        {ubsDelphiFlat, 3, {Bk, Bk, Sh, Lt, Fc}},
        {ubsDelphiFlat, 4, {Sh, Lt, Fc, Fc, Fc}},
        {ubsFlat, 0, {Fc, Fc, Fc, Fc, Fc}},
        {ubsFlat, 3, {Bk, Bk, Sh, Lt, Fc}},
        {ubsFlat, 4, {Sh, Lt, Fc, Fc, Fc}},
        {ubsFlatUnColored, 0, {Fc, Fc, Fc, Fc, Fc}},
        {ubsFlatUnColored, 3, {Bk, Bk, Sh, Lt, Fc}},
        {ubsFlatUnColored, 4, {Sh, Lt, Fc, Fc, Fc}},
        {ubsNavigator, 0, {Fc, Fc, Fc, Fc, Fc}},
        {ubsNavigator, 3, {Bk, Bk, Sh, Lt, Fc}},
        {ubsNavigator, 4, {Sh, Lt, Fc, Fc, Fc}},
        {ubsExplorer, 0, {Bg, Bg, Bg, Bg, Bg}},
        {ubsExplorer, 3, {Bk, Bk, Sh, Bg, Bg}},
        {ubsExplorer, 4, {Sh, Lt, Bg, Bg, Bg}},
        {ubsExplorerColored, 0, {Bg, Bg, Bg, Bg, Bg}},
        {ubsExplorerColored, 3, {Bk, Bk, Sh, Bg, Bg}},
        {ubsExplorerColored, 4, {Sh, Lt, Bg, Bg, Bg}},
        {ubsIntegrated, 0, {Bk, Bk, Fc, Fc, Fc}},
        {ubsIntegrated, 3, {Sh, Sh, Lt, Lt, Fc}},
        {ubsIntegrated, 4, {Sh, Sh, Fc, Fc, Fc}},
        {ubsCombo, 0, {Bk, Bk, Fc, Fc, Fc}},
        {ubsCombo, 3, {Sh, Sh, Lt, Lt, Fc}},
        {ubsCombo, 4, {Sh, Sh, Fc, Fc, Fc}},
        {ubsOffice, 0, {Fc, Fc, Fc, Fc, Fc}},
        {ubsOffice, 3, {OP, OP, OF, OF, OF}},
        {ubsOffice, 4, {OP, OP, OF, OF, OF}},
        {ubsOfficeTransp, 0, {Bg, Bg, Bg, Bg, Bg}},
        {ubsOfficeTransp, 3, {OP, OP, OF, OF, OF}},
        {ubsOfficeTransp, 4, {OP, OP, OF, OF, OF}},
        {ubsWin40Ext, 0, {Lt, Sh, Fc, Fc, Fc}},
        {ubsWin40Ext, 3, {Sh, Lt, Dk, Lt, Fc}},
        {ubsWin40Ext, 4, {Sh, Lt, Dk, Fc, Fc}},
    };
    // Same order as TCase::Probes. The last two points are vertical neighbours because the latched
    // pattern alternates: Lt at (12, 12), then Fc at (12, 13). One probe could not tell it from a
    // plain fill.
    const TPoint probes[5] = {{0, 0}, {23, 23}, {1, 1}, {12, 12}, {12, 13}};
    for (const TCase& c : cases) {
        // A row for state 0 runs for 0 and 1; rows for 3 and 4 run the same state twice.
        for (const Integer state : {c.State, c.State == 0 ? 1 : c.State}) {  // disabled looks like normal
            TFace face = Face(c.Style, state);
            EXPECT_FALSE(face.Themed);
            for (int k = 0; k < 5; ++k) {
                EXPECT_EQ(face.Bitmap->Canvas()->Pixels(probes[k].X, probes[k].Y), c.Probes[k])
                    << int(c.Style) << "/" << state << " probe " << k;
            }
            // States 0 and 1 give {3, 3, 21, 21}, states 3 and 4 give {4, 4, 22, 22}. Both are 18
            // x 18, so the content shifts without being resized.
            const Integer in = state >= 3 ? 4 : 3;  // pressed content moves by (1, 1)
            EXPECT_EQ(face.Rect, (TRect{in, in, 21 + in - 3, 21 + in - 3})) << int(c.Style) << "/" << state;
        }
    }
}

TEST(ZvButtonFace, OfficeColoursFocusAndDefaultFrame)
{
    struct TCase {
        TZvUserButtonStyle Style;
        Integer State, Flags;
        bool Hot;
        TColor Corner, Centre;
    } cases[] = {
        {ubsOffice, 0, 0, true, OP, 0xEFD3C6},     {ubsOffice, 3, 0, true, OP, 0xE0A88D},
        {ubsOffice, 0, bfHighlighted, false, OP, 0xEFD3C6}, {ubsOfficeTransp, 4, 0, false, OP, OF},
        {ubsOfficeTransp, 0, 0, false, Bg, Bg},
    };
    for (const TCase& c : cases) {
        TFace face = Face(c.Style, c.State, c.Flags, c.Hot);
        EXPECT_EQ(face.Bitmap->Canvas()->Pixels(0, 0), c.Corner) << int(c.Style) << "/" << c.State;
        EXPECT_EQ(face.Bitmap->Canvas()->Pixels(12, 12), c.Centre) << int(c.Style) << "/" << c.State;
    }

    // Focused against default: the same window frame, plus a dotted focus rectangle 3 (pressed: 4) inside.
    for (const Integer state : {0, 4}) {
        TFace focused = Face(ubsWin40, state, bfFocused);
        // Focus brings the default frame with it at state 0 but not at state 4, so the reference
        // gets bfDefault just in the first case. What still differs is the focus rectangle.
        TFace plain = Face(ubsWin40, state, state ? 0 : bfDefault);
        const Integer in = state ? 4 : 3;
        int onOutline = 0, elsewhere = 0;
        for (Integer y = 0; y < 24; ++y) {
            for (Integer x = 0; x < 24; ++x) {
                if (focused.Bitmap->Canvas()->Pixels(x, y) == plain.Bitmap->Canvas()->Pixels(x, y)) continue;
                // The first half matches the lines through the four sides, the second keeps the
                // parts within the square. With in = 3 the sides lie at 3 and 20: (3, 10) is
                // outline, (3, 1) is not.
                const bool outline = (x == in || x == 23 - in || y == in || y == 23 - in) && x >= in && y >= in &&
                                     x <= 23 - in && y <= 23 - in;
                ++(outline ? onOutline : elsewhere);
            }
        }
        // The outline is 68 pixels long at in = 3 and 60 at in = 4. Being dotted, it changes just
        // part of them, hence a lower bound.
        EXPECT_GT(onOutline, 20) << state;
        EXPECT_EQ(elsewhere, 0) << state;
    }
    // The default frame takes the outermost pixels and pushes the usual edge inwards, so the
    // highlight is now found at x = 1.
    TFace framed = Face(ubsWin40, 0, bfDefault);
    EXPECT_EQ(framed.Bitmap->Canvas()->Pixels(0, 12), clBlack);
    EXPECT_EQ(framed.Bitmap->Canvas()->Pixels(1, 12), Lt);
    TFace rounded = Face(ubsWin31, 0, bfDefault | bfRoundCorners);
    EXPECT_EQ(rounded.Bitmap->Canvas()->Pixels(0, 0), Fc);
    EXPECT_EQ(rounded.Bitmap->Canvas()->Pixels(0, 1), clBlack);
    TFace roundedPlain = Face(ubsWin31, 0, bfRoundCorners);
    EXPECT_EQ(roundedPlain.Bitmap->Canvas()->Pixels(23, 23), Fc);
    EXPECT_EQ(roundedPlain.Bitmap->Canvas()->Pixels(23, 22), Dk);
}

TEST(ZvButtonFace, ThemedFacesGoToTheRenderer)
{
    TFakeRenderer renderer;
    GetZvThemeServices()->InstallRenderer(&renderer);
    // Call is the kind of element requested and Value the number the fake recorded with it. The
    // style picks the element; state, flags and hot pick the number.
    struct TCase {
        TZvUserButtonStyle Style;
        Integer State, Flags;
        bool Hot;
        const char* Call;
        Integer Value;
    } cases[] = {
        {ubsWin40, 0, 0, false, "Button", 2},      {ubsWin40, 0, bfDefault, false, "Button", 6},
        {ubsDelphi, 0, bfDefault, true, "Button", 3}, {ubsWin31, 3, 0, true, "Button", 4},
        {ubsWin40Ext, 1, 0, false, "Button", 5},   {ubsIntegrated, 7, 0, false, "Button", 5},
        {ubsCombo, 0, 0, false, "ComboBox", 2},    {ubsCombo, 0, bfHighlighted, false, "ComboBox", 3},
        {ubsCombo, 6, 0, true, "ComboBox", 4},     {ubsCombo, 7, 0, false, "ComboBox", 5},
        {ubsFlat, 0, 0, false, "ToolBar", 2},      {ubsFlat, 0, 0, true, "ToolBar", 3},
        {ubsExplorer, 3, 0, false, "ToolBar", 6},  {ubsExplorer, 3, 0, true, "ToolBar", 7},
        {ubsOffice, 4, 0, true, "ToolBar", 4},     {ubsOffice, 1, 0, false, "ToolBar", 5},
        {ubsNavigator, 0, bfSplit, false, "ToolBar", 14},
        {ubsNavigator, 0, bfSplit | bfSplitDropDown, true, "ToolBar", 21},
    };
    for (const TCase& c : cases) {
        renderer.Calls.clear();
        TFace face = Face(c.Style, c.State, c.Flags | bfThemed, c.Hot, ttmNative);
        EXPECT_TRUE(face.Themed) << int(c.Style);
        ASSERT_EQ(renderer.Calls.size(), 1u) << int(c.Style);
        EXPECT_EQ(renderer.Calls[0], c.Call) << int(c.Style) << "/" << c.State;
        EXPECT_EQ(renderer.LastValue, c.Value) << int(c.Style) << "/" << c.State;
        // Unlike classic faces, themed ones keep the content in place when pressed: states 3 and 4
        // also give 3 to 21.
        EXPECT_EQ(face.Rect, (TRect{3, 3, 21, 21})) << int(c.Style);
        // All 24 x 24 = 576 pixels are still lime: the fake paints nothing, and no classic drawing
        // may run beside it.
        EXPECT_EQ(CountPixels(face.Bitmap->Canvas(), TRect{0, 0, 24, 24}, Bg), 576) << int(c.Style);
    }
    // Push buttons are drawn one pixel larger than their rectangle.
    Face(ubsWin40, 0, bfThemed, false, ttmNative);
    EXPECT_EQ(renderer.LastRect, (TRect{-1, -1, 25, 25}));
    // Without the flag, or with ttmNone, the classic face.
    renderer.Calls.clear();
    EXPECT_FALSE(Face(ubsWin40, 0, 0, false, ttmNative).Themed);
    EXPECT_FALSE(Face(ubsWin40, 0, bfThemed, false, ttmNone).Themed);
    EXPECT_TRUE(renderer.Calls.empty());
    // Without a renderer the next call must fall back to the classic face, although flag and mode
    // still ask for a theme.
    GetZvThemeServices()->InstallRenderer(nullptr);
    EXPECT_FALSE(Face(ubsWin40, 0, bfThemed, false, ttmNative).Themed);
}

TEST(ZvButtonFace, SmallArrows)
{
    struct TCase {
        // As the expected shapes show, 0 points left, 1 up, 2 right and 3 down.
        Integer Direction;
        bool Rows;  // probe rows (else columns)
        Integer Lines[4];
        const char* Expected[4];
    } cases[] = {
        {3, true, {2, 3, 4, 5}, {".#######.", "..#####..", "...###...", "....#...."}},
        {1, true, {2, 3, 4, 5}, {"....#....", "...###...", "..#####..", ".#######."}},
        {2, false, {2, 3, 4, 5}, {".#######.", "..#####..", "...###...", "....#...."}},
        {0, false, {2, 3, 4, 5}, {"....#....", "...###...", "..#####..", ".#######."}},
    };
    for (const TCase& c : cases) {
        auto bitmap = MakeBitmap(9, 9);
        TCanvas* canvas = bitmap->Canvas();
        canvas->Pen()->SetColor(clLime);
        DrawSmallArrow(canvas, c.Direction, TRect{0, 0, 9, 9}, true, clRed);
        EXPECT_EQ(canvas->Pen()->Color(), clLime);
        for (int k = 0; k < 4; ++k) {
            const std::string line =
                c.Rows ? Row(canvas, c.Lines[k], 0, 9, clRed) : Column(canvas, c.Lines[k], 0, 9, clRed);
            EXPECT_EQ(line, c.Expected[k]) << c.Direction << " line " << k;
        }
        // 7 + 5 + 3 + 1 = 16, so nothing is painted outside the four probed lines.
        EXPECT_EQ(CountPixels(canvas, TRect{0, 0, 9, 9}, clRed), 16);
        // Too narrow across the arrow's base: nothing.
        auto narrow = MakeBitmap(9, 9);
        // The base of a left or right arrow runs vertically, so its height is cut to 5; for up and
        // down the width is.
        const bool across = c.Direction == 0 || c.Direction == 2;
        DrawSmallArrow(narrow->Canvas(), c.Direction, across ? TRect{0, 0, 9, 5} : TRect{0, 0, 5, 9}, true, clRed);
        EXPECT_EQ(CountPixels(narrow->Canvas(), TRect{0, 0, 9, 9}, clRed), 0) << c.Direction;
    }
    // Disabled: embossed, the highlight one pixel down and right under the shadow.
    auto bitmap = Background();
    DrawSmallArrow(bitmap->Canvas(), 3, TRect{0, 0, 9, 9}, false, clRed);
    EXPECT_EQ(Row(bitmap->Canvas(), 2, 0, 9, Sh), ".#######.");
    // The highlight copy of the base covers columns 2 to 8 here, but the shadow's own row hides 2
    // to 6, leaving 7 and 8. On row 6 the copied tip remains, moved from (4, 5) to (5, 6).
    EXPECT_EQ(Row(bitmap->Canvas(), 3, 0, 9, Lt), ".......##");
    EXPECT_EQ(Row(bitmap->Canvas(), 6, 0, 9, Lt), ".....#...");
    EXPECT_EQ(CountPixels(bitmap->Canvas(), TRect{0, 0, 9, 9}, clRed), 0);
}
