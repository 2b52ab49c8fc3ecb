/*
 * Drives a scroll bar by calls, keys, mouse and elapsed time, and compares the events it fires
 * with the position it ends on. NewBar wires both events to the fixture's record, which logs the
 * proposed position and may then lower it. The default range is 0 to 100, and the expected numbers
 * follow from the geometry of the 217 pixel bar. Tests that check a later phase clear the logged
 * scrolls first, because the record collects over the whole test.
 */
#include "platform/ui/stdctrls/ScrollBar.h"

#include "platform/ui/VirtualKeys.h"
#include "tests/platform/ui/stdctrls/BasicControlsTest.h"
#include "tests/support/NumericLimits.h"

namespace {

class ScrollBarTest : public BasicControlsTest {
protected:
    struct TRecord {
        std::vector<std::pair<TScrollCode, Integer>> Scrolls;
        Integer Changes = 0;
        Integer Limit = 1000;  // the handler holds the position below this
        // Pos is logged as the bar proposed it and limited afterwards. Scrolls can therefore show
        // a larger value than the position the bar takes from the reference.
        void Scrolled(TObject*, TScrollCode Code, Integer& Pos)
        {
            Scrolls.emplace_back(Code, Pos);
            Pos = std::min(Pos, Limit);
        }
        void Changed(TObject*) { ++Changes; }
    };
    TRecord record_;

    // A horizontal bar 217 x 17 (arrows 17, track 183) at (10, 10), shown.
    TScrollBar* NewBar()
    {
        TForm* form = NewForm();
        auto* bar = Child<TScrollBar>(form, 10, 10, 217, 17);
        bar->OnScroll = TScrollEvent(&record_, &TRecord::Scrolled);
        bar->OnChange = TNotifyEvent(&record_, &TRecord::Changed);
        form->Show();
        return bar;
    }
};

TEST_F(ScrollBarTest, SetParamsClampsThePositionAndRejectsAnEmptyRange)
{
    TScrollBar* bar = NewBar();
    bar->SetPosition(150);
    EXPECT_EQ(bar->Position(), 100);
    // The arguments are position, minimum and maximum. Position 5 lies below the new minimum and
    // becomes 10, which counts as the second change after the move to 100.
    bar->SetParams(5, 10, 20);
    EXPECT_EQ(bar->Position(), 10);
    EXPECT_EQ(record_.Changes, 2);
    // Setting the position it already has fires no OnChange.
    bar->SetPosition(10);
    EXPECT_EQ(record_.Changes, 2);

    EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
    bar->SetPageSize(5);
    EXPECT_THROW(bar->SetMax(4), EInvalidOperation);
    try {
        bar->SetMin(30);
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Scrollbar property out of range");
    }
    // The rejected calls have left the range as it was.
    EXPECT_EQ(bar->Min(), 10);
    EXPECT_EQ(bar->Max(), 20);
    bar->SetPageSize(50);  // larger than Max: ignored
    EXPECT_EQ(bar->PageSize(), 5);
}

TEST_F(ScrollBarTest, KeysScrollWithTheirCodesThenEndScroll)
{
    TScrollBar* bar = NewBar();
    bar->SetSmallChange(2);
    bar->SetLargeChange(10);
    bar->SetPageSize(20);
    bar->SetFocus();
    struct TCase {
        Word Key;
        TScrollCode Code;
        Integer Position;
    };
    // The rows run on from each other, starting at 0. The second Page Up would go from 2 to -8 and
    // stops at 0. End stops where the last page starts: 100 - 20 + 1 = 81.
    const TCase cases[] = {{VK_RIGHT, scLineDown, 2}, {VK_DOWN, scLineDown, 4}, {VK_NEXT, scPageDown, 14},
                           {VK_LEFT, scLineUp, 12},   {VK_PRIOR, scPageUp, 2},  {VK_PRIOR, scPageUp, 0},
                           {VK_END, scBottom, 81},    {VK_HOME, scTop, 0}};
    for (const TCase& c : cases) {
        record_.Scrolls.clear();
        Key(c.Key);
        using TScrolls = std::vector<std::pair<TScrollCode, Integer>>;
        EXPECT_EQ(record_.Scrolls, (TScrolls{{c.Code, c.Position}, {scEndScroll, c.Position}})) << c.Key;
        EXPECT_EQ(bar->Position(), c.Position) << c.Key;
    }
}

TEST_F(ScrollBarTest, OnScrollMayChangeThePositionTaken)
{
    TScrollBar* bar = NewBar();
    bar->SetLargeChange(30);
    record_.Limit = 40;
    bar->SetFocus();
    Key(VK_NEXT);
    Key(VK_NEXT);
    // The first page goes to 30; the second proposes 60, which the handler lowers to 40.
    EXPECT_EQ(bar->Position(), 40);
    EXPECT_EQ(record_.Changes, 2);
}

TEST_F(ScrollBarTest, MouseOnArrowsTrackAndThumb)
{
    TScrollBar* bar = NewBar();
    bar->SetLargeChange(25);
    using TScrolls = std::vector<std::pair<TScrollCode, Integer>>;

    Click(bar, {210, 8});  // right arrow
    Click(bar, {150, 8});  // track right of the thumb
    // At position 1 the thumb covers about 18 to 35, so the click at 150 hits the track behind it
    // and adds the large change: 1 + 25 = 26.
    EXPECT_EQ(record_.Scrolls, (TScrolls{{scLineDown, 1}, {scEndScroll, 1}, {scPageDown, 26}, {scEndScroll, 26}}));
    Click(bar, {3, 8});  // left arrow
    EXPECT_EQ(bar->Position(), 25);

    // The thumb (17 long) travels 166 pixels for 100 steps.
    bar->SetPosition(0);
    record_.Scrolls.clear();
    Press(bar, {20, 8});
    MoveTo(bar, {103, 8});
    // The pointer moved 103 - 20 = 83 of the 166 pixels, which is half of the 100 steps.
    EXPECT_EQ(record_.Scrolls, (TScrolls{{scTrack, 50}}));
    EXPECT_EQ(bar->Position(), 50);
    EXPECT_EQ(Pixel(bar, {110, 1}), Rgb(clBtnHighlight));  // the thumb followed the mouse
    MoveTo(bar, {400, 8});
    Release(bar, {400, 8});
    // The pointer is far beyond the bar, so the position is held at the maximum.
    EXPECT_EQ(record_.Scrolls.back(), std::make_pair(scEndScroll, 100));
    EXPECT_EQ(bar->Position(), 100);
}

// Every step from the ends of Integer, with changes as large, stays within Min..Max and paints.
TEST_F(ScrollBarTest, StepsAtTheLimitsOfIntegerStayInRange)
{
    TScrollBar* bar = NewBar();
    record_.Limit = GreatestInteger;
    bar->SetFocus();
    struct TRange {
        Integer Min, Max, Page;
    };
    const TRange ranges[] = {{LeastInteger, GreatestInteger, 0},
                             {LeastInteger, GreatestInteger, 1000},
                             {GreatestInteger - 1, GreatestInteger, 0},
                             {LeastInteger, 0, 0}};
    for (const TRange& range : ranges) {
        // The page size is cleared before the range changes and set again afterwards, because it
        // is checked against the maximum in force at that moment.
        bar->SetPageSize(0);
        bar->SetParams(0, LeastInteger, GreatestInteger);
        bar->SetParams(range.Min, range.Min, range.Max);
        bar->SetPageSize(range.Page);
        // Max - Min does not fit in an Integer for the widest ranges, and neither does a position
        // plus one of these changes, so the bar has to limit its steps without relying on such
        // sums.
        for (Integer change : {1, GreatestInteger, LeastInteger}) {
            bar->SetSmallChange(change);
            bar->SetLargeChange(change);
            for (Integer position : IntegerLimits()) {
                for (Word key : {VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_HOME, VK_END}) {
                    // The limits may lie outside the current range; the position is then clamped
                    // before the key is sent.
                    bar->SetPosition(position);
                    Key(key);
                    EXPECT_LE(bar->Min(), bar->Position()) << key;
                    EXPECT_LE(bar->Position(), bar->Max()) << key;
                }
                bar->SetPosition(position);
                Press(bar, {20, 8});
                MoveTo(bar, {400, 8});
                Release(bar, {400, 8});
                EXPECT_LE(bar->Position(), bar->Max());
                Pump();
            }
        }
    }
    bar->SetParams(GreatestInteger - 7, 0, GreatestInteger);
    bar->SetLargeChange(10);
    // Seven steps are left and the change is 10, so the sum would pass the largest Integer by 3.
    Key(VK_NEXT);
    EXPECT_EQ(bar->Position(), GreatestInteger);
}

TEST_F(ScrollBarTest, KindTurnsTheBarAndDisabledHidesTheThumb)
{
    TScrollBar* bar = NewBar();
    // Turning the bar swaps its width and height, so the lower arrow is now found around y = 210.
    bar->SetKind(sbVertical);
    EXPECT_EQ(bar->Width(), 17);
    EXPECT_EQ(bar->Height(), 217);
    Click(bar, {8, 210});
    EXPECT_EQ(bar->Position(), 1);
    const TPoint thumbEdge{8, 19};  // the thumb starts at 17 + 166 / 100
    EXPECT_EQ(Pixel(bar, thumbEdge), Rgb(clBtnHighlight));
    bar->SetEnabled(false);
    EXPECT_EQ(Pixel(bar, thumbEdge), Rgb(clScrollBar));
    Click(bar, {8, 210});
    EXPECT_EQ(bar->Position(), 1);
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeatsAfterAPauseUntilRelease)
{
    TScrollBar* bar = NewBar();
    Press(bar, {210, 8});
    // The press itself makes the first step. The second comes after 400, and from then on there is
    // one every 50, so another 150 brings 2 to 5.
    Elapse(390);
    EXPECT_EQ(bar->Position(), 1);
    Elapse(10);
    EXPECT_EQ(bar->Position(), 2);
    Elapse(150);
    EXPECT_EQ(bar->Position(), 5);
    MoveTo(bar, {120, 8});  // off the arrow: the repeat waits
    Elapse(100);
    EXPECT_EQ(bar->Position(), 5);
    MoveTo(bar, {210, 8});
    Elapse(50);
    EXPECT_EQ(bar->Position(), 6);
    Release(bar, {210, 8});
    Elapse(500);
    using TScrolls = std::vector<std::pair<TScrollCode, Integer>>;
    EXPECT_EQ(record_.Scrolls, (TScrolls{{scLineDown, 1},
                                         {scLineDown, 2},
                                         {scLineDown, 3},
                                         {scLineDown, 4},
                                         {scLineDown, 5},
                                         {scLineDown, 6},
                                         {scEndScroll, 6}}));
}

TEST_F(ScrollBarTest, HoldingTheTroughPagesUntilTheThumbReachesThePointer)
{
    TScrollBar* bar = NewBar();
    bar->SetLargeChange(25);
    Press(bar, {150, 8});  // the thumb reaches 150 at position 75 (141 .. 158)
    // Far longer than three pages take, so the paging has to stop by itself. At 50 the thumb
    // covers 100 to 117, still short of the pointer; at 75 it lies under it.
    Elapse(1000);
    Release(bar, {150, 8});
    using TScrolls = std::vector<std::pair<TScrollCode, Integer>>;
    EXPECT_EQ(record_.Scrolls, (TScrolls{{scPageDown, 25}, {scPageDown, 50}, {scPageDown, 75}, {scEndScroll, 75}}));

    record_.Scrolls.clear();
    Press(bar, {30, 8});  // back towards the start: the thumb passes over the pointer at 0 (17 .. 34)
    // At 25 the thumb starts at 17 + 41 = 58, still beyond the pointer at 30, so one more page
    // follows.
    Elapse(1000);
    Release(bar, {30, 8});
    EXPECT_EQ(record_.Scrolls, (TScrolls{{scPageUp, 50}, {scPageUp, 25}, {scPageUp, 0}, {scEndScroll, 0}}));
}

}  // namespace
