/*
 * Exercises the single-line edit model by sending it the keys, characters and property changes an
 * edit control would, then reading back text, selection and flags. Positions count UTF-16 units,
 * and a selection is an anchor and a caret in either order. KeyDown handles navigation and the
 * editing keys, KeyPress takes characters and control codes, and both work on the state that the
 * setters prepared. Changes from code skip limits that bind the user, such as the maximum length
 * and read-only.
 */
#include "platform/ui/models/TextEditModel.h"

#include "platform/ui/VirtualKeys.h"

#include "tests/platform/ui/models/FakeTextClipboard.h"

#include <gtest/gtest.h>

namespace {

// One KeyDown call: the virtual key and the modifiers held with it.
struct TKey {
    Word key;
    bool shift;
    bool ctrl;
};

// Sends the string one code point at a time up to its terminating zero, so a character outside the
// basic plane arrives as one key press.
void TypeText(TTextEditModel& edit, const char32_t* text)
{
    for (; *text; ++text) edit.KeyPress(*text);
}

}  // namespace

TEST(TextEditModel, CaretMovesBySelectionCharacterWordAndLine)
{
    const AnsiString pair = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
    // Ctrl+Left from 7 in the text with two spaces crosses both and the word before them, landing
    // on 0. Without Shift, an arrow collapses a selection to its end in that direction: 2..8 gives
    // 2 for Left and 8 for Right. The character pair is crossed in one step, from 1 to 3.
    const struct {
        AnsiString text;
        Integer anchor;
        Integer caret;
        std::vector<TKey> keys;
        Integer expectedAnchor;
        Integer expectedCaret;
    } cases[] = {
        {"hello world", 0, 0, {{VK_RIGHT, false, true}}, 6, 6},
        {"hello world", 11, 11, {{VK_LEFT, false, true}}, 6, 6},
        {"hello  world", 7, 7, {{VK_LEFT, false, true}}, 0, 0},
        {"hello world", 3, 3, {{VK_END, true, false}}, 3, 11},
        {"hello world", 3, 3, {{VK_HOME, true, false}, {VK_RIGHT, true, false}}, 3, 1},
        {"hello world", 2, 8, {{VK_LEFT, false, false}}, 2, 2},
        {"hello world", 8, 2, {{VK_RIGHT, false, false}}, 8, 8},
        {"hello world", 2, 8, {{VK_RIGHT, true, true}}, 2, 11},
        {"hello world", 5, 5, {{VK_UP, false, false}, {VK_NEXT, false, false}}, 5, 5},
        {"a" + pair + "b", 1, 1, {{VK_RIGHT, false, false}}, 3, 3},
        {"a" + pair + "b", 3, 3, {{VK_LEFT, true, false}}, 3, 1},
        {"abc", 3, 3, {{VK_RIGHT, false, false}, {VK_END, false, true}}, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.anchor << ".." << c.caret);
        TTextEditModel edit;
        edit.SetText(c.text);
        edit.SetSelection(c.anchor, c.caret);
        for (const TKey& k : c.keys) edit.KeyDown(k.key, k.shift, k.ctrl);
        EXPECT_EQ(edit.Anchor(), c.expectedAnchor);
        EXPECT_EQ(edit.Caret(), c.expectedCaret);
    }
}

TEST(TextEditModel, SelectionPropertiesCountUtf16AndClamp)
{
    TTextEditModel edit;
    edit.SetText("gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80!");  // "grüß 😀!"
    // Five units up to the space, two for the surrogate pair and one for the exclamation mark make
    // 8.
    EXPECT_EQ(edit.TextLength(), 8);
    edit.SetSelStart(2);
    edit.SetSelLength(2);
    EXPECT_EQ(edit.SelText(), "\xC3\xBC\xC3\x9F");
    edit.SetSelStart(99);
    EXPECT_EQ(edit.SelStart(), 8);
    // The caret is clamped from -4 to 0 and lies before the anchor, yet SelStart still reports the
    // lower end.
    edit.SetSelection(8, -4);
    EXPECT_EQ(edit.SelStart(), 0);
    EXPECT_EQ(edit.SelLength(), 8);
}

TEST(TextEditModel, TypingHonoursMaxLengthCharCaseAndReadOnly)
{
    const struct {
        Integer maxLength;
        TEditCharCase charCase;
        bool readOnly;
        const char32_t* typed;
        AnsiString expected;
    } cases[] = {
        {0, ecNormal, false, U"G0 X1", "G0 X1"},
        {3, ecNormal, false, U"G0 X1", "G0 "},
        {0, ecUpperCase, false, U"g0 x\u00e4", "G0 X\xC3\x84"},
        {0, ecLowerCase, false, U"G0 X", "g0 x"},
        {0, ecNormal, true, U"G0", "old"},
        {0, ecNormal, false, U"a\tb\rc\x1b", "abc"},
        {0, ecNormal, false, U"ab\bc", "ac"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        TTextEditModel edit;
        // The read-only row starts with some text, so that typing which is refused shows as that
        // text left alone.
        edit.SetText(c.readOnly ? "old" : "");
        edit.SetMaxLength(c.maxLength);
        edit.SetCharCase(c.charCase);
        edit.SetReadOnly(c.readOnly);
        TypeText(edit, c.typed);
        EXPECT_EQ(edit.Text(), c.expected);
        EXPECT_EQ(edit.Modified(), !c.readOnly);
    }
}

TEST(TextEditModel, CharCaseConvertsTheTextAlreadyThereAndWhatCodeSets)
{
    TTextEditModel edit;
    edit.SetText("Mixed");
    edit.SetCharCase(ecUpperCase);
    EXPECT_EQ(edit.Text(), "MIXED");
    edit.SetSelText("ab");
    EXPECT_EQ(edit.Text(), "ABMIXED");
}

TEST(TextEditModel, UndoTakesBackTheLastStepAndASecondUndoRedoesIt)
{
    TTextEditModel edit;
    edit.SetText("G0 X");
    EXPECT_FALSE(edit.CanUndo());
    // With the caret at the end, the two typed characters join into one undo step.
    edit.SetSelStart(4);
    TypeText(edit, U"12");
    EXPECT_TRUE(edit.KeyPress(26));  // Ctrl+Z
    EXPECT_EQ(edit.Text(), "G0 X");
    EXPECT_EQ(edit.Caret(), 4);
    edit.Undo();
    EXPECT_EQ(edit.Text(), "G0 X12");

    // Two backspaces in a row are likewise one step, so a single Undo brings back both characters.
    edit.KeyPress(8);
    edit.KeyPress(8);
    edit.Undo();
    EXPECT_EQ(edit.Text(), "G0 X12");

    edit.SetSelection(0, 2);
    TypeText(edit, U"G1");  // typing over a selection starts a new step
    edit.Undo();
    EXPECT_EQ(edit.Text(), "G0 X12");
    // Undo restores the selection that was typed over as well as its text.
    EXPECT_EQ(edit.SelText(), "G0");

    // A change from code discards the undo step, as SetText did at the start.
    edit.SetSelText("from code");
    EXPECT_FALSE(edit.CanUndo());
    edit.SetReadOnly(true);
    edit.SetText("x");
    EXPECT_FALSE(edit.KeyPress(26));
}

TEST(TextEditModel, ClipboardCutCopyAndPaste)
{
    // Declared before the model, which keeps a pointer to it, so it is destroyed after the model.
    TFakeTextClipboard clipboard;
    TTextEditModel edit;
    edit.SetClipboard(&clipboard);
    edit.SetText("G0 X10");
    edit.SetSelection(3, 6);
    edit.KeyPress(3);  // Ctrl+C
    EXPECT_EQ(clipboard.Text(), "X10");
    edit.KeyDown(VK_DELETE, true, false);  // Shift+Delete cuts
    EXPECT_EQ(edit.Text(), "G0 ");
    edit.KeyDown(VK_INSERT, true, false);  // Shift+Insert pastes
    edit.KeyPress(22);                     // Ctrl+V
    EXPECT_EQ(edit.Text(), "G0 X10X10");

    clipboard.SetText("one\r\ntwo");  // a single line takes the first line only
    edit.SelectAll();
    edit.PasteFromClipboard();
    EXPECT_EQ(edit.Text(), "one");

    // Three of the five places are taken, so the paste is cut to its first two characters.
    edit.SetMaxLength(5);
    clipboard.SetText("abcdef");
    edit.SetSelStart(3);
    edit.PasteFromClipboard();
    EXPECT_EQ(edit.Text(), "oneab");

    clipboard.SetText("kept");
    // With a password character set, copying does nothing and cutting returns false, which leaves
    // the clipboard as it was.
    edit.SetPasswordChar(u'*');
    edit.SelectAll();
    edit.CopyToClipboard();
    EXPECT_FALSE(edit.CutToClipboard());
    EXPECT_EQ(clipboard.Text(), "kept");
}

TEST(TextEditModel, SelTextFromCodeIgnoresMaxLengthAndReadOnly)
{
    TTextEditModel edit;
    edit.SetMaxLength(2);
    edit.SetReadOnly(true);
    edit.SetSelText("longer than two");
    EXPECT_EQ(edit.Text(), "longer than two");
    EXPECT_EQ(edit.Caret(), 15);
}

TEST(TextEditModel, PasswordDisplayShowsOneMarkPerCharacter)
{
    TTextEditModel edit;
    // Three characters in four UTF-16 units, so three marks show that they are counted by
    // character.
    edit.SetText("a\xF0\x9F\x98\x80\xC3\xA4");
    EXPECT_EQ(edit.DisplayText(), "a\xF0\x9F\x98\x80\xC3\xA4");
    edit.SetPasswordChar(u'*');
    EXPECT_EQ(edit.DisplayText(), "***");
}

TEST(TextEditModel, ChangeNotificationAndModifiedFlag)
{
    TTextEditModel edit;
    int changes = 0;
    edit.OnChange = TNotifyEvent::Bind([&](TObject* sender) {
        EXPECT_EQ(sender, &edit);
        ++changes;
    });
    edit.SetText("a");
    EXPECT_FALSE(edit.Modified());
    // Moving the caret raises no change; it also takes the caret to the end, where the later
    // Delete finds nothing to remove.
    edit.KeyDown(VK_END, false, false);
    EXPECT_EQ(changes, 1);
    edit.KeyPress(U'b');
    EXPECT_TRUE(edit.Modified());
    edit.KeyDown(VK_DELETE, false, false);  // nothing behind the caret
    EXPECT_EQ(changes, 2);
}
