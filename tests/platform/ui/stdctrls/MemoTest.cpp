/*
 * Checks the memo's text, rows, caret, scrolling and painting, mostly by sending edit messages and
 * comparing offsets and row numbers. The fixture shows a form with a focused memo and a second
 * edit that can take the focus. Input is injected and then pumped, so that a check sees its
 * effect. The painting tests compare the picture left by partial updates with that of a full
 * repaint, and one also limits the area that the updates paint.
 */
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/Memo.h"
#include "tests/platform/ui/stdctrls/TextControlTest.h"

#include <functional>

namespace {

// A memo that adds up the area of every painting's clip.
class TCountingMemo : public TMemo {
public:
    using TMemo::TMemo;
    Int64 PaintedArea = 0;

protected:
    void PaintWindow(HDC DC) override
    {
        TRegion clip;
        DC->GetClipRgn(clip);
        // Widened before the multiplication so that the product is computed in 64 bits.
        for (const TRect& r : clip.Rects()) PaintedArea += Int64{r.Width()} * r.Height();
        TMemo::PaintWindow(DC);
    }
};

class MemoTest : public TextControlTest {
protected:
    // Makes a new form on each call and points the fields at its controls, so pointers kept from
    // an earlier call refer to the earlier memo.
    TMemo* NewMemo(Integer Width = 150, Integer Height = 80)
    {
        form = NewForm();
        // Gives Tab somewhere to go when the memo does not keep it. At 150 it lies below the
        // default memo, which ends at 90.
        button = Child<TEdit>(form, 10, 150, 50, 21);
        memo = Child<TMemo>(form, 10, 10, Width, Height);
        form->Show();
        Pump();
        memo->SetFocus();
        Pump();
        return memo;
    }
    void Type(const AnsiString& Text)
    {
        Headless().InjectText(Text);
        Pump();
    }
    // Add ends each line with a line break, so an empty row follows the last one: 30 lines in an
    // empty memo give rows 0 to 30.
    void FillLines(Integer Count)
    {
        for (Integer i = 0; i < Count; ++i) memo->Lines()->Add("line " + std::to_string(i));
    }
    TForm* form = nullptr;
    TEdit* button = nullptr;
    TMemo* memo = nullptr;
};

TEST_F(MemoTest, EnterAndTabEnterTheTextOnlyWhenWanted)
{
    struct TCase {
        bool WantReturns;
        bool WantTabs;
        const char* Text;
        bool MemoKeepsFocus;
    };
    for (const TCase& c :
         {TCase{true, false, "a\nb", false}, TCase{false, false, "ab", false}, TCase{true, true, "a\nb\t", true}}) {
        NewMemo();
        memo->SetWantReturns(c.WantReturns);
        memo->SetWantTabs(c.WantTabs);
        Type("a");
        Key(VK_RETURN);
        Type("b");
        Key(VK_TAB);
        EXPECT_EQ(memo->Text(), c.Text) << c.WantReturns << c.WantTabs;
        EXPECT_EQ(memo->Focused(), c.MemoKeepsFocus) << c.WantReturns << c.WantTabs;
    }
}

TEST_F(MemoTest, LinesAndCaretPositionFollowTheText)
{
    NewMemo();
    memo->Lines()->Add("first");
    memo->Lines()->Add("second");
    EXPECT_EQ(memo->Text(), "first\nsecond\n");
    // Row 1 starts at 6: the five letters of "first" and its line break.
    EXPECT_EQ(memo->Perform(EM_LINEINDEX, 1), 6);
    // A click on the second row puts the caret there.
    const TPoint second = PosOf(memo, 6 + 3);
    Click(memo, {second.X, second.Y + 2});
    EXPECT_EQ(memo->CaretPos(), (TTextPosition{1, 3}));
    Key(VK_UP);
    EXPECT_EQ(memo->CaretPos(), (TTextPosition{0, 3}));
}

TEST_F(MemoTest, WordWrapCutsRowsToTheTextRectangle)
{
    NewMemo(80, 80);
    memo->SetText("aaaa bbbb cccc dddd eeee ffff");
    const LRESULT wrapped = memo->Perform(EM_GETLINECOUNT);
    EXPECT_GT(wrapped, 1);
    memo->SetWordWrap(false);
    EXPECT_EQ(memo->Perform(EM_GETLINECOUNT), 1);
    memo->SetWordWrap(true);
    // A vertical scroll bar takes room from the text: the rows get shorter.
    memo->SetScrollBars(ssVertical);
    EXPECT_GE(memo->Perform(EM_GETLINECOUNT), wrapped);
}

TEST_F(MemoTest, AClickPutsTheCaretOnTheClickedRow)
{
    NewMemo(90, 80);  // rows of two words and the blank they break at, with room to click right of it
    memo->SetText("aaaa bbbb cccc dddd eeee ffff");
    // The cases below ask for the start of row 2, so there must be at least three rows.
    ASSERT_GE(memo->Perform(EM_GETLINECOUNT), 3);
    const auto rowStart = [&](Integer Row) { return static_cast<Integer>(memo->Perform(EM_LINEINDEX, Row)); };
    const Integer last = static_cast<Integer>(memo->Perform(EM_GETLINECOUNT)) - 1;
    // Three pixels inside the right edge, beyond the end of the row's text.
    const Integer pastText = memo->ClientWidth() - 3;
    const struct {
        Integer Row;
        bool PastText;
        Integer Caret;
    } cases[] = {
        {0, true, rowStart(1) - 1},  // before the blank the row was cut after, not on the next row
        {1, true, rowStart(2) - 1},
        {1, false, rowStart(1)},
        {last, true, static_cast<Integer>(memo->Text().size())},
    };
    // With rows such as "aaaa bbbb ", row 1 starts at 10 and a click past the text of row 0 must
    // give 9. Offset 10 would put the caret on the next row, which is why the line is checked as
    // well as the offset. The last row has no such blank, so there the caret goes to the end of
    // the text, 29.
    for (const auto& c : cases) {
        const TPoint row = PosOf(memo, rowStart(c.Row));
        Click(memo, {c.PastText ? pastText : row.X, row.Y + 2});
        EXPECT_EQ(memo->SelStart(), c.Caret) << "row " << c.Row << (c.PastText ? " past its text" : "");
        EXPECT_EQ(memo->CaretPos().Line, c.Row) << "row " << c.Row;
    }
}

TEST_F(MemoTest, CaretStaysInViewAndTheBarsScroll)
{
    NewMemo();
    memo->SetScrollBars(ssVertical);
    FillLines(30);
    Key(VK_END, bmCtrl);
    const auto top = memo->Perform(EM_GETFIRSTVISIBLELINE);
    EXPECT_GT(top, 0);
    const TPoint caret = PosOf(memo, memo->SelStart());
    EXPECT_LT(caret.Y, memo->ClientHeight());

    // The up arrow of the bar scrolls one row, the trough a page.
    const TRect client = memo->ClientRect();
    // The bar is 16 pixels wide and its arrow 16 high: 8 from the right is the bar's middle, 4
    // down is on the arrow, and 20 down is in the trough just below it. The view is near the end,
    // so the thumb is further down.
    Click(memo, {client.Right - 8, 4});
    EXPECT_EQ(memo->Perform(EM_GETFIRSTVISIBLELINE), top - 1);
    Click(memo, {client.Right - 8, 20});
    const auto paged = memo->Perform(EM_GETFIRSTVISIBLELINE);
    EXPECT_LT(paged, top - 2);
    // A delta of 120 is one wheel notch, which moves the view up three rows.
    Headless().InjectWheel(Window(memo), 120, InWindow(memo, {20, 20}).X, InWindow(memo, {20, 20}).Y);
    Pump();
    EXPECT_EQ(memo->Perform(EM_GETFIRSTVISIBLELINE), paged - 3);
    // Clicking the bar does not move the caret.
    EXPECT_EQ(memo->CaretPos().Line, 30);
}

TEST_F(MemoTest, AddedLinesComeIntoViewWhereTheyWereAddedEvenIfTheCaretMovesOnFromCode)
{
    NewMemo();
    FillLines(30);
    memo->SetSelStart(0);  // moving the caret from code does not scroll
    const auto top = memo->Perform(EM_GETFIRSTVISIBLELINE);
    EXPECT_GT(top, 20);
    // The low word of the EM_CHARFROMPOS result is the character's offset. Turned back into a row,
    // it shows that the text at the top of the memo belongs to the row reported as first visible.
    EXPECT_EQ(memo->Perform(EM_LINEFROMCHAR, memo->Perform(EM_CHARFROMPOS, 0, PointToLParam({5, 5})) & 0xFFFF), top);
    memo->Perform(EM_SCROLLCARET);
    EXPECT_EQ(memo->Perform(EM_GETFIRSTVISIBLELINE), 0);
}

TEST_F(MemoTest, AppendedLinesAndScrollsPaintLikeAFullRepaintAndLittleMore)
{
    form = NewForm(300, 250);
    auto* counting = Child<TCountingMemo>(form, 10, 10, 200, 200);
    memo = counting;
    memo->SetScrollBars(ssVertical);
    memo->SetWordWrap(false);
    form->Show();
    memo->SetFocus();
    Pump();
    // Runs one change and compares the memo's picture after it with that of a full repaint. The
    // area returned covers both paintings, so the cost of the change alone is found by subtracting
    // that of an empty step.
    const auto step = [&](const std::function<void()>& Change, const std::string& What) {
        counting->PaintedArea = 0;
        Change();
        const auto [stepped, repainted] = PictureAndRepaint(memo);
        EXPECT_EQ(stepped, repainted) << What;
        return counting->PaintedArea;
    };
    // The baseline: nothing changes, so this is mainly the area of the full repaint. If it were
    // 30000, adding a line would have to stay below 10000 on top of it.
    const Int64 whole = step([] {}, "nothing");
    for (Integer i = 0; i < 40; ++i) {
        const Int64 painted = step([&] { memo->Lines()->Add("line " + std::to_string(i)); }, "line " + std::to_string(i));
        // its row and the new empty one; once the memo scrolls, the uncovered row, the bar and the margins too
        EXPECT_LT((painted - whole) * 3, whole) << i;
    }
    // Makes sure that the loop went on past the point where the memo starts to scroll, so both
    // ways of adding a line were painted.
    ASSERT_GT(memo->Perform(EM_GETFIRSTVISIBLELINE), 20);
    const TPoint at = InWindow(memo, {20, 20});
    // One notch up, one down, two up, then forty at once. At three rows a notch the last asks for
    // 120 rows, more than there are, so the view has to stop at the top.
    for (const Integer delta : {120, -120, 240, 120 * 40}) {
        step([&] { Headless().InjectWheel(Window(memo), delta, at.X, at.Y); }, "wheel " + std::to_string(delta));
    }
}

// Changes made one after another in code are painted together: the picture is the one a full repaint gives,
// also when rows went, the width changed or the view scrolled before the painting.
TEST_F(MemoTest, ChangesBetweenPaintingsShowAsAFullRepaintWould)
{
    const AnsiString longLine = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk";
    // The changes read the memo field when they run, not when the table is built, so they act on
    // the memo that the loop has just made.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"many lines added", [&] { FillLines(40); }},
        {"lines added, then a shown one deleted",
         [&] {
             FillLines(3);
             memo->Lines()->Delete(1);
         }},
        {"a shown line wrapped, then lines deleted below it",
         [&] {
             memo->Lines()->SetStrings(2, longLine);
             memo->Lines()->Delete(3);
             // The same index again: after the first deletion the next line has moved up to 3.
             memo->Lines()->Delete(3);
         }},
        {"a line added and the width changed",
         [&] {
             memo->Lines()->Add(longLine);
             memo->SetWidth(memo->Width() - 40);
         }},
        {"lines added and changed, then the wheel scrolls back",
         [&] {
             FillLines(2);
             memo->Lines()->SetStrings(memo->Lines()->Count() - 3, longLine);
             const TPoint at = InWindow(memo, {20, 20});
             Headless().InjectWheel(Window(memo), 120, at.X, at.Y);
         }},
    };
    for (const auto& [what, change] : cases) {
        NewMemo(150, 120);
        memo->SetScrollBars(ssVertical);
        FillLines(12);
        // Paints the first twelve lines before the change. Without this there would be no earlier
        // picture for the change to update.
        Pump();
        change();
        const auto [stepped, repainted] = PictureAndRepaint(memo);
        EXPECT_EQ(stepped, repainted) << what;
    }
}

TEST_F(MemoTest, ScrollBarShowsItsThumbAndArrows)
{
    NewMemo();
    memo->SetScrollBars(ssVertical);
    const TRect client = memo->ClientRect();
    // Everything fits: no thumb, the trough shows through.
    EXPECT_EQ(ColorToRGB(Pixel(memo, {client.Right - 8, client.Height() / 2})), ColorToRGB(clScrollBar));
    FillLines(100);
    // Setting the caret from code leaves the view where it is, so the scroll message is needed to
    // bring the thumb to the top, right under the arrow.
    memo->SetSelStart(0);
    memo->Perform(EM_SCROLLCARET);
    EXPECT_EQ(ColorToRGB(Pixel(memo, {client.Right - 8, 16 + 4})), ColorToRGB(clBtnFace));
    EXPECT_GT(InkIn(memo, Rect(client.Right - 16, 0, client.Right, 16), clBtnText), 0);  // the arrow
}

TEST_F(MemoTest, ReadOnlyRefusesTypingButAllowsCopy)
{
    NewMemo();
    memo->SetText("keep");
    memo->SetReadOnly(true);
    // With everything selected, an accepted key would replace or delete the whole text. The
    // selection also has to survive the refused keys, as the copy below relies on it.
    Key('A', bmCtrl);
    Type("x");
    Key(VK_DELETE);
    EXPECT_EQ(memo->Text(), "keep");
    Key('C', bmCtrl);
    EXPECT_EQ(Backend().ClipboardText(), "keep");
}

}  // namespace
