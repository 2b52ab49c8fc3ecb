/*
 * Checks the scroll bar in two layers: the range and geometry calculations on plain numbers, then
 * the control itself. The control is set up so that its inner area has the size used by the
 * calculation tests, and the same pixel values hold in both. Simulated mouse, keyboard and timer
 * input moves the position, while a recorded list of scroll codes shows what OnScroll was told and
 * in which order. Later tests cover the ends of the integer range, the caret, the thumb's bevel
 * and themed drawing through a recording renderer.
 */
#include "controls/framework/ZvSBar.h"
#include "controls/framework/ZvSpinButton.h"
#include "platform/ui/Caret.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/controls/foundation/FakeThemeRenderer.h"
#include "tests/controls/framework/FrameworkTest.h"
#include "tests/support/NumericLimits.h"

#include <algorithm>
#include <vector>

namespace {

// A bound that crosses the other is clamped to it and never pushes it: with 0 to 100, a maximum of
// -5 becomes 0 and a minimum of 120 becomes 100. The position then follows into what is left.
TEST(ZvScrollBarModel, RangeClampsMinMaxAndPosition)
{
    struct TCase {
        const char* Step;
        TZvScrollRange Start;
        Integer Which;  // 0 Min, 1 Max, 2 Position
        Integer Value;
        TZvScrollRange Result;
    };
    const TCase cases[] = {
        {"position past max", {0, 100, 0}, 2, 150, {0, 100, 100}},
        {"position before min", {0, 100, 50}, 2, -3, {0, 100, 0}},
        {"max below min", {0, 100, 0}, 1, -5, {0, 0, 0}},
        {"max pulls position down", {0, 100, 80}, 1, 60, {0, 60, 60}},
        {"min above max", {0, 100, 0}, 0, 120, {100, 100, 100}},
        {"min pushes position up", {0, 100, 10}, 0, 30, {30, 100, 30}},
    };
    for (const TCase& c : cases) {
        TZvScrollRange r = c.Start;
        if (c.Which == 0) r.SetMin(c.Value);
        if (c.Which == 1) r.SetMax(c.Value);
        if (c.Which == 2) r.SetPosition(c.Value);
        EXPECT_EQ(r.Min, c.Result.Min) << c.Step;
        EXPECT_EQ(r.Max, c.Result.Max) << c.Step;
        EXPECT_EQ(r.Position, c.Result.Position) << c.Step;
    }
}

// The button size is left at its default, which takes 16 pixels at each end: a width of 216 leaves
// a track of 184.
TZvScrollBarGeometry Horizontal(Integer Width, TZvThumbMode Mode, TZvScrollRange Range)
{
    TZvScrollBarMetrics m;
    m.Inner = TRect{0, 0, Width, 16};
    m.ThumbMode = Mode;
    return ScrollBarLayout(m, Range);
}

TEST(ZvScrollBarModel, AutoThumbFollowsTheRange)
{
    const TZvScrollBarGeometry g = Horizontal(216, ZvThumb::tmAuto, {0, 100, 50});
    EXPECT_EQ(g.TrackLength, 184);
    // The automatic thumb is the track less the range, 184 - 100 = 84, so that one pixel of travel
    // is one position and position 50 lies 50 pixels along.
    EXPECT_EQ(g.ThumbLength, 84);
    EXPECT_EQ(g.Thumb.Left - g.First.Right, 50);
    EXPECT_EQ(g.Second, (TRect{200, 0, 216, 17}));

    const TZvScrollBarGeometry wide = Horizontal(216, ZvThumb::tmAuto, {0, 1000, 1000});
    // 184 - 1000 would be negative, so the length stops at the minimum of 8. At the maximum the
    // thumb fills 192 to 200.
    EXPECT_EQ(wide.ThumbLength, 8);
    EXPECT_EQ(wide.Thumb.Right, 200) << "the thumb ends at the second button";
}

TEST(ZvScrollBarModel, VerticalButtonsOverlapTheTrackByOnePixel)
{
    TZvScrollBarMetrics m;
    m.Kind = skVertical;
    m.Inner = TRect{0, 0, 16, 100};
    const TZvScrollBarGeometry g = ScrollBarLayout(m, {0, 100, 0});
    // Each button covers 15 pixels of the 100, which leaves 70 for the track, and the thumb begins
    // right at 15.
    EXPECT_EQ(g.TrackLength, 70);
    EXPECT_EQ(g.First, (TRect{0, 0, 16, 15}));
    EXPECT_EQ(g.Second, (TRect{0, 85, 16, 100}));
    EXPECT_EQ(g.Thumb.Top, 15);
}

TEST(ZvScrollBarModel, TrackShorterThanTheThumbKeepsTheThumbAtItsStart)
{
    // 40 pixels: the track (8) is shorter than the fixed thumb (16).
    for (Integer position : {0, 50, 100}) {
        // The thumb has 8 - 16 = -8 pixels of travel. Unless that counts as none, higher positions
        // would move it backwards over the first button.
        const TZvScrollBarGeometry g = Horizontal(40, ZvThumb::tmFixed, {0, 100, position});
        EXPECT_EQ(g.Thumb.Left, 16) << position;
    }
    EXPECT_GT(ScrollDragDelta({0, 100, 0}, 8, 16, 3), 0) << "a drag to the right moves forward";
    // With no travel at all the offset must come out as 0, without a division by zero.
    EXPECT_EQ(ScrollThumbOffset({0, 100, 100}, 16, 16), 0) << "equal lengths";
    // This range spans 4294967294, more than Integer holds, so the difference needs wider
    // arithmetic. The end position still gives the full travel, 184 - 16 = 168.
    EXPECT_EQ(ScrollThumbOffset({-2147483647, 2147483647, 2147483647}, 184, 16), 168);
}

TEST(ZvScrollBarModel, GripGrowsAlongLongAxesOnly)
{
    // Along a long side the grip is 8 pixels, centred: 16 to 24 of 40. A side of 5 gives 4 pixels
    // from its start instead.
    EXPECT_EQ(ScrollThumbGripRect(TRect{0, 0, 40, 16}), (TRect{16, 4, 24, 12}));
    EXPECT_EQ(ScrollThumbGripRect(TRect{0, 0, 5, 16}), (TRect{0, 4, 4, 12}));
    EXPECT_EQ(ScrollThumbGripRect(TRect{10, 10, 15, 15}), (TRect{10, 10, 14, 14}));
}

class ZvScrollBarTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        form = NewForm(300, 100);
        bar = Child<TZvScrollBar>(form, 10, 10, 216, 16);
        // Without a bevel the inner area is the full 216 x 16. Together with the automatic thumb
        // this gives a track of 184 and a thumb of 84, on which the pixel positions in the tests
        // rest.
        bar->Bevel()->SetStandardStyle(lsNone);
        bar->SetThumbMode(ZvThumb::tmAuto);
        bar->OnScroll = TScrollEvent::Bind([this](TObject*, TScrollCode Code, Integer&) { codes.push_back(Code); });
        form->Show();
        Pump();
    }
    TForm* form = nullptr;
    TZvScrollBar* bar = nullptr;
    std::vector<TScrollCode> codes;
};

TEST_F(ZvScrollBarTest, ThumbStandsWherePositionSays)
{
    bar->SetPosition(50);
    EXPECT_EQ(bar->TrackLength(), 184);
    EXPECT_EQ(bar->ThumbLength(), 84);
    // The first button's 16 pixels plus 50 positions at one pixel each.
    EXPECT_EQ(bar->Thumb()->Left(), 66);
    bar->SetMax(-5);
    EXPECT_EQ(bar->Max(), 0);
    EXPECT_EQ(bar->Position(), 0);
}

TEST_F(ZvScrollBarTest, StepsReachOnScrollTwiceAndKeysOnce)
{
    bar->SetPosition(50);
    Press(bar->Button(1), {5, 5});
    Release(bar->Button(1), {5, 5});
    EXPECT_EQ(bar->Position(), 51);
    // A click reports the end of scrolling ahead of the step itself; the key press further down
    // reports its step alone.
    EXPECT_EQ(codes, (std::vector<TScrollCode>{scEndScroll, scLineDown}));

    codes.clear();
    // At position 51 the thumb starts at x = 67, so 20 lies on the track before it and pages back
    // by 10.
    Press(bar, {20, 5});
    Release(bar, {20, 5});
    EXPECT_EQ(bar->Position(), 41);
    EXPECT_EQ(codes, (std::vector<TScrollCode>{scEndScroll, scPageUp}));

    codes.clear();
    bar->SetFocus();
    Key(VK_NEXT);
    EXPECT_EQ(bar->Position(), 51);
    EXPECT_EQ(codes, (std::vector<TScrollCode>{scPageDown}));
}

TEST_F(ZvScrollBarTest, HoldingTheTrackPagesUntilTheThumbReachesThePointer)
{
    Press(bar, {190, 5});
    EXPECT_EQ(bar->Position(), 10);
    Elapse(100);
    EXPECT_EQ(bar->Position(), 20);
    // Paging goes in tens. At 90 the thumb ends just short of x = 190, so one more page follows,
    // and at 100 the repeating stops by itself.
    Elapse(1000);
    // The thumb (84 long) covers x = 190 from position 91 on.
    EXPECT_EQ(bar->Position(), 100);
    EXPECT_FALSE(bar->PageRepeating());
    Release(bar, {190, 5});
}

TEST_F(ZvScrollBarTest, ThumbDragReportsTrackThenPosition)
{
    Press(bar, {26, 5});  // on the thumb
    // The thumb covers 16 to 100 at position 0, and twenty pixels of drag are twenty positions.
    MoveTo(bar, {46, 5});
    EXPECT_EQ(bar->Position(), 20);
    Release(bar, {46, 5});
    EXPECT_EQ(codes, (std::vector<TScrollCode>{scTrack, scEndScroll, scPosition}));
    EXPECT_EQ(bar->Thumb()->Left(), 36);
}

TEST_F(ZvScrollBarTest, SlowDragOnAShortRangeStillMovesThePosition)
{
    bar->SetThumbMode(ZvThumb::tmFixed);
    bar->SetThumbLength(16);
    bar->SetMax(50);  // 168 pixels of travel for 50 positions
    Press(bar, {20, 5});
    codes.clear();
    // One position is 168 / 50 = 3.36 pixels, so a single pixel step rounds to nothing. The steps
    // have to add up: 10 * 50 / 168 is 2.98, which gives position 3.
    for (Integer x = 21; x <= 30; ++x) MoveTo(bar, {x, 5});
    Release(bar, {30, 5});
    EXPECT_EQ(bar->Position(), 3);
}

TEST_F(ZvScrollBarTest, AutoThumbOfARangeWiderThanIntegerIsTheShortestThumb)
{
    // The range of 4000000000 does not fit into Integer; a wrapped difference could come out as a
    // small or negative range and a wrong thumb.
    bar->SetMin(-2000000000);
    bar->SetMax(2000000000);
    EXPECT_EQ(bar->ThumbLength(), 8);
}

// Every setter and every step at the ends of Integer leaves Min <= Position <= Max and the thumb on the
// track; a step past an end stops at it.
TEST_F(ZvScrollBarTest, SettersAndStepsAtTheLimitsOfIntegerStayInRange)
{
    struct TRange {
        Integer Min, Max;
    };
    const TRange ranges[] = {{LeastInteger, GreatestInteger},
                             {-2000000000, 2000000000},
                             {GreatestInteger - 1, GreatestInteger},
                             {LeastInteger, LeastInteger + 1},
                             {0, 100}};
    const Integer changes[] = {1, GreatestInteger, LeastInteger};
    // Besides the order of the three values, it requires the thumb to be at least 8 long and to
    // lie between the two buttons.
    auto check = [this](const char* Step) {
        EXPECT_LE(bar->Min(), bar->Position()) << Step;
        EXPECT_LE(bar->Position(), bar->Max()) << Step;
        EXPECT_GE(bar->ThumbLength(), 8) << Step;
        EXPECT_GE(bar->Thumb()->Left(), bar->Button(0)->Left() + bar->Button(0)->Width()) << Step;
        EXPECT_LE(bar->Thumb()->Left() + bar->Thumb()->Width(), bar->Button(1)->Left()) << Step;
    };
    bar->SetFocus();
    for (const TRange& range : ranges) {
        // The setters clamp against the other bound, so the lowest minimum goes in first. Moving
        // from a range at the top to one at the bottom would otherwise clamp the new maximum to
        // the old minimum.
        bar->SetMin(LeastInteger);
        bar->SetMax(range.Max);
        bar->SetMin(range.Min);
        check("range");
        for (Integer change : changes) {
            // LeastInteger is the awkward step: it is negative, and its negation does not fit into
            // Integer.
            bar->SetSmallChange(change);
            bar->SetLargeChange(change);
            for (Integer position : {LeastInteger, LeastInteger + 1, 0, GreatestInteger - 1, GreatestInteger}) {
                for (Word key : {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT}) {
                    bar->SetPosition(position);
                    check("position");
                    Key(key);
                    check("key");
                }
                for (Integer x : {5, 20, 190, 210}) {  // buttons and track
                    bar->SetPosition(position);
                    Press(bar, {x, 5});
                    Release(bar, {x, 5});
                    check("press");
                }
                // The position is put back first, since the presses above have moved it and the
                // thumb's place is read from it.
                bar->SetPosition(position);
                const Integer thumb = bar->Thumb()->Left() + 1;
                for (Integer to : {0, 216}) {
                    Press(bar, {thumb, 5});
                    MoveTo(bar, {to, 5});
                    Release(bar, {to, 5});
                    check("drag");
                }
            }
        }
    }
    for (const bool fixed : {true, false}) {
        bar->SetThumbMode(fixed ? ZvThumb::tmFixed : ZvThumb::tmAuto);
        // Extreme button and thumb sizes must be cut down to what the bar can hold, whichever
        // thumb mode is on.
        for (Integer value : IntegerLimits()) {
            bar->SetButtonWidth(value);
            bar->SetThumbLength(value);
            EXPECT_GE(bar->ThumbLength(), 0);
            EXPECT_LE(bar->ThumbLength(), bar->Width());
        }
    }
    bar->SetButtonWidth(16);
    bar->SetMin(0);
    bar->SetMax(GreatestInteger);
    bar->SetLargeChange(10);
    // Seven below the greatest value, a page of 10 would overflow by 3; it has to stop at the end.
    bar->SetPosition(GreatestInteger - 7);
    Key(VK_NEXT);
    EXPECT_EQ(bar->Position(), GreatestInteger);
}

TEST_F(ZvScrollBarTest, FocusedBarShowsTheCaretOnItsThumb)
{
    bar->SetFocus();
    Pump();
    const TCaretInfo caret = CaretInfo();
    // The focus mark belongs to the thumb and not to the bar. It starts one pixel inside and is 3
    // narrower than the thumb.
    EXPECT_EQ(caret.Owner, bar->Thumb());
    EXPECT_TRUE(caret.Visible);
    EXPECT_EQ(caret.Bounds.TopLeft(), (TPoint{1, 1}));
    EXPECT_EQ(caret.Bounds.Width(), bar->Thumb()->Width() - 3);
    auto* other = Child<TZvScrollBar>(form, 10, 40, 100, 16);
    // Moving the focus here takes the caret off the first bar, and this one shows none in its
    // place.
    other->HideFocus = true;
    other->SetFocus();
    Pump();
    EXPECT_FALSE(CaretInfo().Visible);
}

TEST_F(ZvScrollBarTest, TheThumbTakesItsBevelAtOnceAndItsFlatLookWithThePaint)
{
    // Changes an attribute of the bevel object directly, so the bar has to be notified by the
    // bevel to pass it on to the thumb.
    bar->ThumbBevel()->SetWidthOuter(3);
    EXPECT_EQ(bar->Thumb()->Bevel()->WidthOuter(), 3) << "a change of the bevel itself";
    TZvBevel bevel(nullptr);
    bevel.SetWidthOuter(2);
    bar->SetThumbBevel(&bevel);
    EXPECT_EQ(bar->Thumb()->Bevel()->WidthOuter(), 2) << "a bevel assigned";
    // Unlike the bevel, this value reaches the thumb at the next layout, which runs at the end of
    // a paint.
    bar->SetThumbFlat(true);
    EXPECT_FALSE(bar->Thumb()->Flat()) << "stored only";
    bar->Invalidate();
    Pump();
    EXPECT_TRUE(bar->Thumb()->Flat()) << "the paint ends with a layout";
}

TEST_F(ZvScrollBarTest, TheThumbWearsItsBevelAsSetPressedOrNot)
{
    // Read again after each change below, so the updates have to go into this same bevel object.
    const TZvBevel* worn = bar->Thumb()->Bevel();
    EXPECT_EQ(worn->Mode(), bmCustom) << "the default custom bevel";
    EXPECT_EQ(worn->StyleOuter(), ZvGraphics::bvRaised);
    bar->ThumbBevel()->SetColor(1, clRed);
    bar->ThumbBevel()->SetColor(2, clBlue);
    Pump();
    // The opposite corner: colour 1 shows at the top left and colour 2 at the bottom right.
    const TPoint far{bar->Thumb()->Width() - 1, bar->Thumb()->Height() - 1};
    EXPECT_EQ(Pixel(bar->Thumb(), {0, 0}), clRed) << "its light colour";
    EXPECT_EQ(Pixel(bar->Thumb(), far), clBlue) << "its shadow colour";
    Press(bar, {26, 5});  // on the thumb; the focus caret now covers its inside
    bar->ThumbBevel()->SetWidthOuter(2);
    Pump();
    EXPECT_EQ(worn->Mode(), bmCustom);
    EXPECT_EQ(worn->WidthOuter(), 2);
    EXPECT_EQ(Pixel(bar->Thumb(), {0, 0}), clRed) << "pressed, the same bevel";
    EXPECT_EQ(Pixel(bar->Thumb(), far), clBlue) << "pressed, the same bevel";
    Release(bar, {26, 5});
    bar->ThumbBevel()->SetMode(bmStandard);
    bar->ThumbBevel()->SetStandardStyle(lsSingleLowered);
    EXPECT_EQ(worn->Mode(), bmStandard);
    EXPECT_EQ(worn->StandardStyle(), lsSingleLowered);
}

TEST_F(ZvScrollBarTest, DisabledBarHidesItsThumb)
{
    bar->SetEnabled(false);
    EXPECT_FALSE(bar->Thumb()->Visible());
    EXPECT_FALSE(bar->Button(0)->Enabled());
}

// Records the codes of the scroll-bar parts drawn.
class TScrollBarRecorder : public TFakeRenderer {
public:
    std::vector<Integer> Codes;
    // Paints nothing and notes just the code, so the tests depend on which parts are asked for and
    // not on how they look.
    void DrawScrollBar(HDC, const TRect*, const TRect&, Integer Value) override { Codes.push_back(Value); }
    bool Drew(Integer Code) const { return std::find(Codes.begin(), Codes.end(), Code) != Codes.end(); }
};

TEST_F(ZvScrollBarTest, ThemedBarDrawsTrackThumbGripperAndFrameThroughTheThemeServices)
{
    TScrollBarRecorder renderer;
    // The renderer is a local object installed in shared theme services, so it has to be taken out
    // again before the test ends.
    GetZvThemeServices()->InstallRenderer(&renderer);
    struct TCase {
        TZvScrollBarKind Kind;
        TZvBevelMode Bevel;
        Integer Track, Thumb, Grip;
        bool Frame;
    };
    for (const TCase c :
         {TCase{skHorizontal, bmStandard, 26, 18, 42, false}, TCase{skVertical, bmWindows, 34, 22, 46, true}}) {
        bar->SetKind(c.Kind);
        // A vertical bar needs the long side upright to leave room for its thumb and grip.
        if (c.Kind == skVertical) bar->SetBounds(10, 10, 16, 216);
        bar->Bevel()->SetMode(c.Bevel);
        bar->SetThemeMode(ttmNative);
        bar->Invalidate();
        // The thumb is a control of its own and needs its own repaint for its codes to appear.
        bar->Thumb()->Invalidate();
        // Cleared after all the setters, so that just the codes of the following paint are judged.
        renderer.Codes.clear();
        Pump();
        EXPECT_TRUE(renderer.Drew(c.Track)) << c.Track;
        EXPECT_TRUE(renderer.Drew(c.Thumb)) << c.Thumb;
        EXPECT_TRUE(renderer.Drew(c.Grip)) << c.Grip;
        EXPECT_EQ(renderer.Drew(50), c.Frame) << c.Track;
        bar->SetThemeMode(ttmNone);
    }
    bar->SetThemeMode(ttmNative);
    // The bar is still vertical from the last case, so the expected code builds on that case's
    // thumb code, 22.
    bar->Thumb()->SetPressed(true);
    renderer.Codes.clear();
    Pump();
    EXPECT_TRUE(renderer.Drew(22 + 2)) << "the pressed thumb";

    bar->SetThemeMode(ttmNone);
    renderer.Codes.clear();
    bar->Invalidate();
    Pump();
    EXPECT_TRUE(renderer.Codes.empty()) << "unthemed: the classic look";
    GetZvThemeServices()->InstallRenderer(nullptr);
}

}  // namespace
