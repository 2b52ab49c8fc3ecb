/*
 * Drives the edit model without a control: a text, caret and selection are set, an edit runs, and
 * the text, caret, selection, undo steps and fired hooks are compared. Caret positions count from
 * 1 and mean the gap before that character, while SetSelRange counts from 0. An edit passes
 * through the hooks, which can refuse it or rewrite the inserted text, and it is recorded as an
 * undo step before the new text goes in. CR LF and surrogate pairs are handled as one character.
 */
#include "controls/edits/ZvEditModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Hooks that record the events and switch overwrite mode and modifiability.
class TRecordingHooks : public IZvEditHooks {
public:
    bool CanModify() override { return !ReadOnly; }
    bool OverwriteMode() override { return Overwrite; }
    void ModifiedChanged() override { Events.push_back("modified"); }
    void TextChangedAt(Integer Position) override { Events.push_back("changed at " + std::to_string(Position)); }
    void AfterChange() override { Events.push_back("after"); }
    bool ReadOnly = false;
    bool Overwrite = false;
    std::vector<std::string> Events;
};

// Copies unit by unit, so it is exact only for the ASCII texts used here.
std::string Narrow(const WideString& Text) { return std::string(Text.begin(), Text.end()); }
WideString Wide(const std::string& Text) { return WideString(Text.begin(), Text.end()); }

// Changed is the expected return value and also tells whether the model ends up modified, fires
// events and has a step to undo. A MaxLength of 0 means no limit.
struct TInsertCase {
    const char* Name;
    const char* Text;
    Integer SelStart;
    Integer SelLength;
    const char* Insert;
    Integer MaxLength;
    bool Overwrite;
    bool ReadOnly;
    const char* Result;
    Integer Caret;
    bool Changed;
};

// Each step, then undo: the text comes back exactly, with the old selection.
TEST(ZvEditModelTest, InsertTextAndUndo)
{
    // In "max length: the deletion stays", removing "a" leaves "bc"; adding "xy" would make 4
    // characters against a limit of 3, so the insertion is refused as a whole while the deletion
    // still counts as a change. In the last row position 3 lies between CR and LF, so the "x" goes
    // in front of the pair, at 2, and the caret ends at 3.
    const TInsertCase cases[] = {
        {"type at caret", "abc", 2, 0, "x", 0, false, false, "axbc", 3, true},
        {"replace selection", "abc", 1, 3, "x", 0, false, false, "x", 2, true},
        {"delete selection", "abcd", 2, 2, "", 0, false, false, "ad", 2, true},
        {"nothing to delete", "abc", 4, 0, "", 0, false, false, "abc", 4, false},
        {"read only", "abc", 1, 3, "x", 0, false, true, "abc", 1, false},
        {"max length refuses", "abc", 4, 0, "x", 3, false, false, "abc", 4, false},
        {"max length after replace", "abc", 1, 3, "x", 3, false, false, "x", 2, true},
        {"max length: the deletion stays", "abc", 1, 1, "xy", 3, false, false, "bc", 1, true},
        {"overwrite", "abc", 1, 0, "x", 0, true, false, "xbc", 2, true},
        {"overwrite at the end appends", "abc", 4, 0, "x", 0, true, false, "abcx", 5, true},
        {"overwrite takes the pair", "a\r\nb", 2, 0, "x", 0, true, false, "axb", 3, true},
        {"selection ending on CR takes LF", "a\r\nb", 1, 2, "", 0, false, false, "b", 1, true},
        {"selection starting on LF takes CR", "a\r\nb", 3, 2, "", 0, false, false, "a", 2, true},
        {"caret between CR and LF", "a\r\nb", 3, 0, "x", 0, false, false, "ax\r\nb", 3, true},
    };
    for (const TInsertCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingHooks hooks;
        TZvEditModel model(&hooks);
        model.SetText(Wide(c.Text));
        model.SetMaxLength(c.MaxLength);
        model.SetCaretPos(c.SelStart, false);
        model.SetSelLength(c.SelLength);
        // Switched on only after the text and the selection are in place, so the set-up runs with
        // both switches off.
        hooks.Overwrite = c.Overwrite;
        hooks.ReadOnly = c.ReadOnly;
        EXPECT_EQ(model.InsertText(Wide(c.Insert)), c.Changed);
        EXPECT_EQ(Narrow(model.Text()), c.Result);
        EXPECT_EQ(model.CaretPos(), c.Caret);
        // A change leaves an empty selection, a refusal leaves the old one as it was.
        EXPECT_EQ(model.SelLength(), c.Changed ? 0 : c.SelLength);
        EXPECT_EQ(model.Modified(), c.Changed);
        EXPECT_EQ(hooks.Events.empty(), !c.Changed) << "a refusal fires nothing";

        // Writable again, so that a false from Undo means that there is no step and not that the
        // hook refused.
        hooks.ReadOnly = false;
        // Replacing a selection deletes and inserts but makes a single step: one undo restores the
        // text and leaves nothing more to undo.
        EXPECT_EQ(model.Undo(), c.Changed);
        EXPECT_EQ(Narrow(model.Text()), c.Text);
        EXPECT_FALSE(model.CanUndo());
    }
}

// The chain of one step, in order; BeforeInsert sees the selection gone and the step already recorded.
TEST(ZvEditModelTest, HooksRunInTheOrderOfAStep)
{
    struct THooks : IZvEditHooks {
        TZvEditModel* Model = nullptr;
        std::vector<std::string> Events;
        void PrepareDelete(WideString& Text) override { Events.push_back("prepare " + Narrow(Text)); }
        void BeforeChange() override { Events.push_back("before change, steps " + std::to_string(Model->UndoCount())); }
        void TextDeleting(Integer At, const WideString& Deleted) override
        {
            Events.push_back("deleting " + Narrow(Deleted) + " at " + std::to_string(At));
        }
        void BeforeInsert(Integer At, WideString& Text) override
        {
            Events.push_back("insert " + Narrow(Text) + " at " + std::to_string(At) + " into " + Narrow(Model->Text()) +
                             ", steps " + std::to_string(Model->UndoCount()));
            // Text is passed by reference, so what the hook writes here is what gets inserted: "-"
            // arrives as "_".
            if (Text == u"-") Text = u"_";
        }
        void TextChangedAt(Integer At) override { Events.push_back("changed at " + std::to_string(At)); }
        void AfterChange() override { Events.push_back("after"); }
        void ChangeDropped() override { Events.push_back("dropped"); }
    } hooks;
    TZvEditModel model(&hooks);
    // The model takes the hooks in its constructor, so the way back to the model can be set only
    // now, before the first edit calls a hook that reads it.
    hooks.Model = &model;
    model.SetText(u"abcd");
    // Start 1 and end 3 count from 0 with the end excluded: this selects "bc", which the events
    // report at position 2.
    model.SetSelRange(1, 3);
    model.InsertText(u"-");
    EXPECT_EQ(model.Text(), u"a_d");
    EXPECT_EQ(hooks.Events, (std::vector<std::string>{"before change, steps 0", "deleting bc at 2",
                                                       "insert - at 2 into ad, steps 1", "changed at 2", "after"}));
    hooks.Events.clear();
    // Inserting an empty text over the selected "a" is a plain deletion. PrepareDelete comes first
    // and gets the empty text; the replacement above did not call it.
    model.SetSelRange(0, 1);
    model.InsertText(u"");
    EXPECT_EQ(hooks.Events.front(), "prepare ");
    hooks.Events.clear();
    model.SetMaxLength(2);
    model.SetCaretPos(1, false);
    // "_d" already fills the limit of 2. The step is recorded before BeforeInsert, which therefore
    // sees 3 steps; the refusal takes it back, reports "dropped", and the count returns to 2.
    EXPECT_FALSE(model.InsertText(u"x")) << "refused, with nothing deleted: no step";
    EXPECT_EQ(hooks.Events, (std::vector<std::string>{"before change, steps 2", "insert x at 1 into _d, steps 3", "dropped"}));
    EXPECT_EQ(model.UndoCount(), 2);
    ASSERT_TRUE(model.Undo());
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.Text(), u"abcd");
}

TEST(ZvEditModelTest, UndoRestoresTheSelectionAndCrossesAMaxLengthChange)
{
    TZvEditModel model;
    model.SetText(u"abc");
    model.SelectAll();
    model.InsertText(u"x");
    // The limit is now shorter than the text to be restored. Undo ignores it and brings back three
    // characters.
    model.SetMaxLength(1);
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.Text(), u"abc");
    EXPECT_EQ(model.SelStart(), 1);
    EXPECT_EQ(model.SelLength(), 3);
    EXPECT_FALSE(model.UndoAvailable());

    // A new text drops the steps of the old one.
    model.SetMaxLength(0);
    model.InsertText(u"y");
    model.SetText(u"other");
    EXPECT_FALSE(model.Undo());
    EXPECT_EQ(model.Text(), u"other");
}

TEST(ZvEditModelTest, BackspaceAndDeleteKeepPairsWhole)
{
    TZvEditModel model;
    model.SetText(u"ab\r\ncd");
    // CR and LF are positions 3 and 4, so the caret at 5 stands right behind the pair and
    // Backspace takes both, leaving the caret at 3.
    model.SetCaretPos(5, false);
    EXPECT_TRUE(model.Backspace(false));
    EXPECT_EQ(model.Text(), u"abcd");
    EXPECT_EQ(model.CaretPos(), 3);

    // The emoji takes two code units, positions 2 and 3. Deleting only the one before the caret
    // would leave half a surrogate pair.
    model.SetText(u"a\U0001F600b");
    model.SetCaretPos(4, false);
    EXPECT_TRUE(model.Backspace(false));
    EXPECT_EQ(model.Text(), u"ab");
    model.SetCaretPos(1, false);
    EXPECT_FALSE(model.Backspace(false));

    model.SetCaretPos(3, false);
    // An edit without effect must not leave an empty step, or the next undo would seem to do
    // nothing.
    const Integer steps = model.UndoCount();
    EXPECT_FALSE(model.DeleteForward()) << "Delete at the end";
    EXPECT_EQ(model.UndoCount(), steps);

    // A completion suffix selected after the caret goes together with the character before it.
    model.SetText(u"abcdef");
    // The selection covers "cdef" from the caret on. With true, "b" goes as well, and only "a" is
    // left.
    model.SetCaretPos(3, false);
    model.SetSelLength(4);
    EXPECT_TRUE(model.Backspace(true));
    EXPECT_EQ(model.Text(), u"a");
}

// Previous tells which edge of the selection the caret holds; the other edge is the anchor that
// must stay in place.
struct TExtendCase {
    Integer SelStart, SelLength, Previous, Caret;
    Integer NewStart, NewLength;
};

TEST(ZvEditModelTest, SelectionFollowsTheCaretWithShift)
{
    // Text of 10 characters; the caret first stands at Previous, then moves to Caret with Shift.
    const TExtendCase cases[] = {
        {1, 0, 3, 6, 3, 3},   // none: grows right
        {1, 0, 6, 3, 3, 3},   // none: grows left
        {3, 3, 6, 8, 3, 5},   // end follows
        {3, 3, 3, 8, 6, 2},   // caret passes the end from the start: flips
        {3, 4, 7, 5, 3, 2},   // end shrinks
        {3, 4, 3, 5, 5, 2},   // start follows
        {4, 3, 7, 2, 2, 2},   // caret passes the start from the end: flips
    };
    for (const TExtendCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.SelStart << "," << c.SelLength << " " << c.Previous << "->" << c.Caret);
        TZvEditModel model;
        model.SetText(u"0123456789");
        model.SetCaretPos(c.Previous, false);
        // The selection setters must leave the caret at Previous, since some rows differ only in
        // that value.
        model.SetSelStart(c.SelStart);
        model.SetSelLength(c.SelLength);
        // Without a selection the anchor is the caret itself, so the start is moved there and the
        // row's SelStart has no effect.
        if (c.SelLength == 0) model.SetSelStart(c.Previous);
        model.SetCaretPos(c.Caret, true);
        EXPECT_EQ(model.SelStart(), c.NewStart);
        EXPECT_EQ(model.SelLength(), c.NewLength);
    }
}

TEST(ZvEditModelTest, WordsLinesAndMoves)
{
    TZvEditModel model;
    // The space is position 3. Word moves in both directions stop in front of it, not at the "c"
    // behind it.
    model.SetText(u"ab cd");
    model.SetCaretPos(6, false);
    EXPECT_EQ(model.WordLeft(), 3);
    model.SetCaretPos(3, false);
    EXPECT_EQ(model.WordLeft(), 1);
    model.SetCaretPos(1, false);
    EXPECT_EQ(model.WordRight(), 3);
    model.SetCaretPos(3, false);
    EXPECT_EQ(model.WordRight(), 6);
    model.SetCaretPos(5, false);
    model.SelectWord();
    EXPECT_EQ(model.SelText(), u"cd");

    model.SetText(u"ab\r\ncd");
    model.SetCaretPos(2, false);
    EXPECT_EQ(model.LineEnd(), 3);
    EXPECT_EQ(model.CharRight(), 3);
    model.SetCaretPos(3, false);
    EXPECT_EQ(model.CharRight(), 5) << "never stops between CR and LF";
    model.SetCaretPos(5, false);
    EXPECT_EQ(model.CharLeft(), 3);
    EXPECT_EQ(model.LineStart(), 5);
}

TEST(ZvEditModelTest, SelectionRangeNeverLeavesTheText)
{
    // Start and End count from 0. An End of -1 means the end of the text, a Start of -1 selects
    // nothing, and reversed ends are swapped: {5, 1} becomes 1 to 4 after clamping, which is start
    // 2 and length 3.
    struct {
        Integer Start, End, SelStart, SelLength;
    } const cases[] = {
        {2, -1, 3, 2}, {-5, 3, 1, 3}, {0, 100, 1, 4}, {5, 1, 2, 3}, {0, -1, 1, 4}, {-1, 2, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Start << "," << c.End);
        TZvEditModel model;
        model.SetText(u"abcd");
        model.SetCaretPos(3, false);
        model.SetSelRange(c.Start, c.End);
        EXPECT_EQ(model.SelStart(), c.SelStart);
        EXPECT_EQ(model.SelLength(), c.SelLength);
    }
    TZvEditModel model;
    model.SetText(u"abcd");
    // 9 is cut to 5, the gap behind the last character, where no length is left to select.
    model.SetSelStart(9);
    model.SetSelLength(9);
    EXPECT_EQ(model.SelStart(), 5);
    EXPECT_EQ(model.SelLength(), 0);
}

}  // namespace
