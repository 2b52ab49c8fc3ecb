/*
 * Checks a multi-line text model from three sides: as a list of lines, as editable text with
 * caret, selection, undo and clipboard, and as rows wrapped to a pixel width. Edits go in through
 * either the list or the text calls, and both must leave the same text, line count and rows.
 * Several tests find the expected result with a second memo filled the plain way, so they check
 * that shortcuts such as gathered fills and partly kept rows change nothing that can be seen.
 * CharCount stands in for font measuring, which lets widths be counted by hand.
 */
#include "platform/ui/models/MemoModel.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/models/TextCoding.h"

#include "tests/platform/ui/models/FakeTextClipboard.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One pixel per character.
Integer CharCount(std::u16string_view text)
{
    // Counts UTF-16 units, so a character stored as a surrogate pair is two pixels wide.
    return static_cast<Integer>(text.size());
}

// Goes through the row mapping rather than the lines, so wrong row starts or lengths show up as
// wrong text. Blanks at the cut belong to the row before it; line breaks belong to no row.
std::vector<WideString> RowTexts(const TMemoModel& memo)
{
    std::vector<WideString> rows;
    for (Integer r = 0; r < memo.RowCount(); ++r)
        rows.push_back(memo.TextRange(memo.RowStart(r), memo.RowLength(r)));
    return rows;
}

}  // namespace

TEST(MemoModel, LinesCountAddDeleteAndPutAsTheClassLibraryMemo)
{
    // A break at the end closes the last line and does not open another, so "a\n\n" counts two
    // lines. Add keeps the ending it finds: "a" becomes "a\nx" without a final break, while "a\n"
    // and the empty text get one after the new line.
    const struct {
        AnsiString text;
        std::function<void(TStrings&)> op;
        AnsiString expected;
        Integer count;
    } cases[] = {
        {"", [](TStrings& l) {}, "", 0},
        {"a\n\n", [](TStrings& l) {}, "a\n\n", 2},
        {"", [](TStrings& l) { l.Add("x"); }, "x\n", 1},
        {"a", [](TStrings& l) { l.Add("x"); }, "a\nx", 2},
        {"a\n", [](TStrings& l) { l.Add("x"); }, "a\nx\n", 2},
        {"a\nb", [](TStrings& l) { l.Insert(1, "x"); }, "a\nx\nb", 3},
        {"a\nb", [](TStrings& l) { l.Delete(1); }, "a\n", 1},
        {"a\nb\n", [](TStrings& l) { l.Delete(0); }, "b\n", 1},
        {"a\nb", [](TStrings& l) { l.SetStrings(0, "z"); }, "z\nb", 2},
        {"a\r\nb\rc", [](TStrings& l) {}, "a\nb\nc", 3},
        {"a\nb", [](TStrings& l) { l.Clear(); }, "", 0},
        {"", [](TStrings& l) { l.SetText("one\r\ntwo\r\n"); }, "one\ntwo\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        TMemoModel memo;
        memo.SetText(c.text);
        c.op(*memo.Lines());
        EXPECT_EQ(memo.Text(), c.expected);
        EXPECT_EQ(memo.Lines()->Count(), c.count);
    }
    TMemoModel memo;
    memo.SetText("a");
    // With one line the only valid index is 0. Insert at 3 lies beyond the end and raises as well.
    EXPECT_THROW(memo.Lines()->Strings(1), EStringListError);
    EXPECT_THROW(memo.Lines()->Insert(3, "x"), EStringListError);
}

// Inside an update bracket the bulk fills gather their lines and change the text once, leaving the text and
// the count that line-by-line calls leave; reading the list on the way sees what was added so far.
TEST(MemoModel, BulkFillsChangeTheTextOnceAsLineByLineCallsWould)
{
    // The entries cover an empty string, a break inside and a break at the end. Added one by one
    // to an empty list they give "x\n\ny\nz\nw\n\n\n", which is seven lines from five entries and
    // the same text the SetText fill passes in one piece.
    const std::vector<AnsiString> entries = {"x", "", "y\r\nz", "w\n", ""};
    TStringList source;
    for (const AnsiString& e : entries) source.Add(e);
    const struct {
        const char* name;
        std::function<void(TStrings&)> op;
        bool clears;  // the list starts empty
    } fills[] = {
        {"Assign", [&](TStrings& l) { l.Assign(&source); }, true},
        {"SetText", [&](TStrings& l) { l.SetText("x\n\ny\r\nz\nw\n\n\n"); }, true},
        {"AddStrings", [&](TStrings& l) { l.AddStrings(&source); }, false},
        {"Add in a bracket",
         [&](TStrings& l) {
             l.BeginUpdate();
             for (const AnsiString& e : entries) l.Add(e);
             l.EndUpdate();
         },
         false},
    };
    for (const char* start : {"", "a", "a\n", "a\nb"}) {
        for (const auto& fill : fills) {
            SCOPED_TRACE(testing::PrintToString(start) + " " + fill.name);
            TMemoModel expected;
            expected.SetText(fill.clears ? "" : start);
            // The reference memo takes the entries outside a bracket, one change per call. A fill
            // that clears first is compared with a memo that starts empty.
            for (const AnsiString& e : entries) expected.Lines()->Add(e);
            TMemoModel memo;
            memo.SetText(start);
            int changes = 0;
            // Bound after the start text is set, so only the changes made by the fill are counted.
            memo.OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
            fill.op(*memo.Lines());
            EXPECT_EQ(memo.Text(), expected.Text());
            EXPECT_EQ(memo.Lines()->Count(), expected.Lines()->Count());
            EXPECT_EQ(changes, 1);
        }
    }
    TMemoModel memo;
    memo.SetText("a");
    memo.Lines()->BeginUpdate();
    memo.Lines()->Clear();
    memo.Lines()->Add("b");
    // Reading the count in the middle of the bracket has to include the line just gathered, and
    // must not end the gathering for the lines that follow.
    EXPECT_EQ(memo.Lines()->Count(), 1);
    memo.Lines()->Add("c");
    EXPECT_EQ(memo.Lines()->Strings(0), "b");
    // An insert at the front comes between gathered lines: b and c must already be in place when
    // it runs, and d must still land behind them.
    memo.Lines()->Insert(0, "first");
    memo.Lines()->Add("d");
    memo.Lines()->EndUpdate();
    EXPECT_EQ(memo.Text(), "first\nb\nc\nd\n");
}

TEST(MemoModel, LineStartsFollowEditsInTheMiddle)
{
    TMemoModel memo;
    memo.Lines()->Add("first");
    memo.Lines()->Add("second");
    memo.Lines()->Add("third");
    // The arguments are a start and an end, not a length: 2 to 9 covers seven characters and
    // leaves "fi" before and "ond" after.
    memo.SetSelection(2, 9);  // "rst\nsec"
    memo.InsertText("X\r\nY\nZ");
    EXPECT_EQ(memo.Text(), "fiX\nY\nZond\nthird\n");
    // The replaced text held one break and the new text holds two, so three lines become four and
    // "third" moves from index 2 to 3.
    EXPECT_EQ(memo.Lines()->Count(), 4);
    EXPECT_EQ(memo.Lines()->Strings(3), "third");
    memo.Undo();
    EXPECT_EQ(memo.Lines()->Strings(1), "second");
}

TEST(MemoModel, EnterAndTabTypeIntoTheText)
{
    // Declared before the memo, so it outlives the model that keeps its address.
    TFakeTextClipboard clipboard;
    TMemoModel memo;
    memo.SetClipboard(&clipboard);
    memo.KeyPress(U'a');
    memo.KeyPress(U'\r');
    memo.KeyPress(U'\t');
    clipboard.SetText("b\r\nc");
    memo.PasteFromClipboard();
    EXPECT_EQ(memo.Text(), "a\n\tb\nc");
    EXPECT_EQ(memo.CaretPos(), (TTextPosition{2, 1}));
}

// Pasted text leaves out the control characters that typing refuses, in an edit and in a memo, whatever byte
// or ill-formed UTF-8 the clipboard holds: a memo keeps its line breaks and tabs, an edit its first line and a
// tab as a blank.
TEST(MemoModel, PasteLeavesOutTheControlCharactersThatTypingRefuses)
{
    std::vector<AnsiString> inserts;
    // The count and character constructor makes a string of length one even for byte 0, which a C
    // string would turn into an empty one. Bytes from 0x80 up are ill-formed when they stand
    // alone.
    for (int byte = 0; byte < 0x100; ++byte) inserts.emplace_back(1, static_cast<char>(byte));
    // These break the UTF-8 rules in different ways: overlong forms, an encoded surrogate, a value
    // above U+10FFFF and a character cut short.
    for (const char* illFormed : {"\xC0\x80", "\xE0\x80\x8A", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"})
        inserts.emplace_back(illFormed);
    TFakeTextClipboard clipboard;
    TMemoModel memo;
    TTextEditModel edit;
    for (const AnsiString& insert : inserts) {
        SCOPED_TRACE(::testing::PrintToString(insert));
        const auto byte = static_cast<unsigned char>(insert[0]);
        const bool control = insert.size() == 1 && (byte < 0x20 || byte == 0x7F);
        const bool lineBreak = insert == "\r" || insert == "\n";
        // For input other than control characters the expected text comes from the shared decoder,
        // so the test demands that pasting agrees with it and does not fix what ill-formed bytes
        // turn into.
        const AnsiString kept = !control ? EncodeText(DecodeLines(insert)) : insert == "\t" ? "\t" : "";
        clipboard.SetText("G0 X3" + insert + "Y1");
        // The cast gives both list elements the same pointer type, without which the braced list
        // has no deducible type.
        for (TTextEditModel* model : {static_cast<TTextEditModel*>(&memo), &edit}) {
            model->SetClipboard(&clipboard);
            model->SetText("old");
            model->SelectAll();
            EXPECT_TRUE(model->PasteFromClipboard());
            const bool isMemo = model == &memo;
            const AnsiString expected = lineBreak ? (isMemo ? "G0 X3\nY1" : "G0 X3")
                                                  : "G0 X3" + (isMemo ? kept : kept == "\t" ? " " : kept) + "Y1";
            EXPECT_EQ(model->Text(), expected) << (isMemo ? "memo" : "edit");
            if (control && !lineBreak && byte != '\t' && byte != 8 && byte != 22) {  // not Backspace, Ctrl+V
                model->SetText("G0 X3");
                model->SetSelStart(5);
                model->KeyPress(byte);
                EXPECT_EQ(model->Text(), "G0 X3") << "typing refuses it too";
            }
        }
    }
}

TEST(MemoModel, WordWrapCutsAfterBlanksAndInsideWordsWiderThanTheRow)
{
    // Rows are ten units wide. Trailing blanks may hang over the edge: "world" with six blanks is
    // eleven wide and still one row. A surrogate pair is never split: after nine letters it would
    // reach eleven, so it moves whole to the next row.
    const struct {
        AnsiString text;
        std::vector<WideString> rows;
    } cases[] = {
        {"hello world again", {u"hello ", u"world ", u"again"}},
        {"abcdefghijklmnop", {u"abcdefghij", u"klmnop"}},
        {"short\n\nline two is long", {u"short", u"", u"line two ", u"is long"}},
        {"ab cdefghijklmno", {u"ab ", u"cdefghijkl", u"mno"}},
        {"exactly 10", {u"exactly 10"}},
        {"hello world      ", {u"hello ", u"world      "}},
        {"abcdefghi\xF0\x9F\x98\x80x", {u"abcdefghi", u"\U0001F600x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TMemoModel memo;
        memo.SetWrapWidth(10, CharCount);
        memo.SetText(c.text);
        EXPECT_EQ(RowTexts(memo), c.rows);
    }
    TMemoModel memo;
    memo.SetWrapWidth(10, CharCount);
    memo.SetWordWrap(false);
    memo.SetText("hello world again");
    EXPECT_EQ(memo.RowCount(), 1);
}

TEST(MemoModel, RowsFollowEveryEditAsIfTheTextWereWrappedAfresh)
{
    // The edits run in order on one memo, so each starts from the text and cached rows the last
    // one left. Undo takes back the line break typed just before it, and the width stays at 6 from
    // "narrower" on.
    const struct {
        const char* name;
        Integer width;  // the wrap width after the edit
        std::function<void(TMemoModel&)> edit;
    } edits[] = {
        {"append", 10, [](TMemoModel& m) { m.Lines()->Add("appended line wraps"); }},
        {"insert in the middle", 10, [](TMemoModel& m) { m.Lines()->Insert(1, "new second"); }},
        {"delete across lines", 10, [](TMemoModel& m) { m.SetSelection(3, 30), m.ClearSelection(); }},
        {"type past the width", 10, [](TMemoModel& m) { m.SetSelStart(2), m.InsertText("more words here"); }},
        {"break a line", 10, [](TMemoModel& m) { m.SetSelStart(5), m.KeyPress(U'\r'); }},
        {"undo", 10, [](TMemoModel& m) { m.Undo(); }},
        {"replace a line", 10, [](TMemoModel& m) { m.Lines()->SetStrings(0, "x"); }},
        {"delete the last line", 10, [](TMemoModel& m) { m.Lines()->Delete(m.Lines()->Count() - 1); }},
        {"narrower", 6, [](TMemoModel& m) { m.SetWrapWidth(6, CharCount); }},
        {"clear", 6, [](TMemoModel& m) { m.Lines()->Clear(); }},
    };
    TMemoModel memo;
    memo.SetWrapWidth(10, CharCount);
    memo.SetText("one two three\nfour\nfive six seven eight");
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        RowTexts(memo);  // rows found before the edit must not stay behind
        e.edit(memo);
        // A memo that has never wrapped anything else gives the reference rows for the same text
        // and width.
        TMemoModel fresh;
        fresh.SetWrapWidth(e.width, CharCount);
        fresh.SetText(memo.Text());
        EXPECT_EQ(RowTexts(memo), RowTexts(fresh));
        // The end of the text must map to the last row, also when the text is empty or ends in a
        // break.
        EXPECT_EQ(memo.RowAt(memo.TextLength()), memo.RowCount() - 1);
    }
}

TEST(MemoModel, VerticalMovesKeepTheColumnAndEndStopsBeforeTheWrapBlank)
{
    TMemoModel memo;
    memo.SetWrapWidth(10, CharCount);
    memo.SetText("hello world\nab\nlonger line");  // rows: "hello ", "world", "ab", "longer ", "line"
    memo.SetCaretPos({0, 4});
    // End on "hello " stops at column 5, because position 6 is already the start of the next row.
    // Down onto "ab" clips the caret to column 2, yet the next Down returns to column 5: the
    // wanted column survives short rows. Home replaces it with 0, which the page keys then keep.
    const struct {
        Word key;
        bool shift;
        TTextPosition expected;
    } steps[] = {
        {VK_END, false, {0, 5}}, {VK_DOWN, false, {1, 5}}, {VK_DOWN, false, {2, 2}}, {VK_DOWN, false, {3, 5}},
        {VK_UP, false, {2, 2}},  {VK_HOME, false, {2, 0}}, {VK_NEXT, false, {4, 0}}, {VK_PRIOR, true, {0, 0}},
    };
    for (const auto& s : steps) {
        memo.KeyDown(s.key, s.shift, false);
        EXPECT_EQ(memo.CaretPos(), s.expected) << "key " << s.key;
    }
    // Shift with Page Up selected from the start of row 4 back to position 0, so the length equals
    // that row's start.
    EXPECT_EQ(memo.SelLength(), memo.RowStart(4));
    // A position outside the text is pulled back to the end of the last row, "line", which has
    // four characters.
    memo.SetCaretPos({9, 99});
    EXPECT_EQ(memo.CaretPos(), (TTextPosition{4, 4}));
}
