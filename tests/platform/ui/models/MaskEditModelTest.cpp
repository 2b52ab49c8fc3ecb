/*
 * Drives a masked edit model directly through keys, text, selection and clipboard calls, and
 * compares what it shows with what it stores. A mask is parsed into positions to fill and fixed
 * literals, and later input is fitted into those positions. The table tests build a fresh model
 * for each row, so no row depends on another. The validation and clipboard tests are sequences in
 * which each step builds on the text and caret left by the one before.
 */
#include "platform/ui/models/MaskEditModel.h"

#include "platform/ui/VirtualKeys.h"
#include "platform/ui/models/ModelConsts.h"

#include "tests/platform/ui/models/FakeTextClipboard.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

namespace {

TFormatSettings GermanDates()
{
    TFormatSettings settings;
    settings.DateSeparator = '.';
    settings.TimeSeparator = ':';
    return settings;
}

// Ignores the result of KeyPress, so keys the mask refuses pass silently and show up only as
// unchanged text or caret.
void Type(TMaskEditModel& edit, const char32_t* keys)
{
    for (; *keys; ++keys) edit.KeyPress(*keys);
}

}  // namespace

TEST(MaskEditModel, MasksParseIntoPositionsLiteralsAndFields)
{
    // Semicolons split a mask into the pattern, whether literals are saved, and the blank
    // character. Parts left out give saved literals and an underscore. An escaped semicolon does
    // not split, and an underscore inside the pattern stands for a space.
    const struct {
        AnsiString mask;
        AnsiString empty;
        bool save;
        char32_t blank;
    } cases[] = {
        {"!99/99/00;1;_", "__.__.__", true, U'_'},
        {"(999) 000-0000;0;*", "(***) ***-****", false, U'*'},
        {">LL<ll", "____", true, U'_'},
        {"\\A\\;0", "A;_", true, U'_'},
        {"90:00", "__:__", true, U'_'},
        {"00_00;0", "__ __", false, U'_'},
        {"#0.0;1; ", "  . ", true, U' '},
        {"C\xC3\xA4"
         "c",
         "_\xC3\xA4_", true, U'_'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        TMaskEditModel edit;
        edit.SetEditMask(c.mask, GermanDates());
        EXPECT_EQ(edit.EditText(), c.empty);
        EXPECT_EQ(edit.SaveLiterals(), c.save);
        EXPECT_EQ(edit.BlankChar(), c.blank);
    }
    TMaskEditModel plain;
    plain.SetEditMask("");
    EXPECT_FALSE(plain.IsMasked());
    plain.SetText("free text");
    EXPECT_EQ(plain.EditText(), "free text");
}

TEST(MaskEditModel, TypingFillsPositionsStepsOverLiteralsAndRefusesWhatDoesNotFit)
{
    // Typing a literal skips the rest of its field: "1/2" in 00/00 leaves position 1 blank, jumps
    // past the slash and puts the 2 at position 3, so the caret ends at 4.
    const struct {
        AnsiString mask;
        const char32_t* keys;
        AnsiString editText;
        Integer caret;
    } cases[] = {
        {"(999)000;1;_", U"5", "(5__)___", 2},
        {">LL<ll;1;_", U"abCD", "ABcd", 4},
        {"00/00;1;_", U"12/3", "12/3_", 4},
        {"00/00;1;_", U"1/2", "1_/2_", 4},
        {"99;1;_", U"a-", "__", 0},
        {"#9;1;_", U"-5", "-5", 2},
        {"AaCc;1;_", U"x1 !", "x1 !", 4},
        {"00-00;1;_", U"1234\b\b", "12-__", 3},
        {"00-00;1;_", U"12\b\b\b", "__-__", 0},
        {"99;1;_", U"1 ", "1_", 2},
        {"000;1;_", U"1234", "123", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        TMaskEditModel edit;
        edit.SetEditMask(c.mask);
        Type(edit, c.keys);
        EXPECT_EQ(edit.EditText(), c.editText);
        EXPECT_EQ(edit.SelStart(), c.caret);
    }
}

TEST(MaskEditModel, TextKeepsOrLeavesOutLiteralsAndReadsBackTheSameWay)
{
    const struct {
        AnsiString mask;
        AnsiString set;
        AnsiString editText;
        AnsiString text;
    } cases[] = {
        {"000-000;0;_", "12345", "123-45_", "12345"},
        {"!999;0;_", "12", "_12", "12"},
        {"999;0;_", "12", "12_", "12"},
        {"00/00;1;_", "12/3", "12/3_", "12/3 "},
        {"00/00;1;_", "12x34", "12/34", "12/34"},
        {"00;1;_", "1a", "1_", "1 "},
        {">LLL;0;_", "abc", "ABC", "ABC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask + " <- " + c.set);
        TMaskEditModel edit;
        edit.SetEditMask(c.mask);
        edit.SetText(c.set);
        EXPECT_EQ(edit.EditText(), c.editText);
        EXPECT_EQ(edit.Text(), c.text);
        TMaskEditModel copy;
        copy.SetEditMask(c.mask);
        // The shown text, blanks included, has to read back to the same stored text.
        copy.SetEditText(edit.EditText());
        EXPECT_EQ(copy.Text(), c.text);
    }
}

TEST(MaskEditModel, ValidationSelectsTheFirstMissingRequiredPosition)
{
    TMaskEditModel edit;
    edit.SetEditMask("00/99;1;_");
    edit.ValidateEdit();  // nothing typed yet: nothing to check
    Type(edit, U"1");
    EXPECT_EQ(edit.FirstMissing(), 1);
    ExpectRaises<EDBEditError>([&] { edit.ValidateEdit(); }, rtlconsts::SMaskEditErr);
    EXPECT_EQ(edit.SelStart(), 1);
    EXPECT_EQ(edit.SelLength(), 1);
    // The failed check left the blank selected, so this digit fills it. The two 9 positions are
    // optional and may stay empty.
    Type(edit, U"2");
    EXPECT_EQ(edit.FirstMissing(), -1);
    edit.ValidateEdit();
}

TEST(MaskEditModel, SelectionDeleteAndClipboard)
{
    TFakeTextClipboard clipboard;
    TMaskEditModel edit;
    edit.SetEditMask("000-000;0;_");
    edit.SetText("123456");
    edit.SetSelection(0, 3);
    edit.CopyToClipboard(clipboard);
    EXPECT_EQ(clipboard.Text(), "123");
    // Replacing a selection blanks its positions without pulling later text forward, so 456 stays
    // behind the dash.
    Type(edit, U"9");
    EXPECT_EQ(edit.EditText(), "9__-456");
    edit.KeyDown(VK_END, false, false);
    edit.KeyDown(VK_LEFT, true, false);
    edit.KeyDown(VK_DELETE, false, false);
    EXPECT_EQ(edit.EditText(), "9__-45_");
    edit.SetSelection(1, 1);
    clipboard.SetText("8a7-6");
    // From position 1 the 8 and 7 fill the first field, the letter is dropped, the dash steps over
    // the literal and the 6 overwrites the 4.
    edit.PasteFromClipboard(clipboard);
    EXPECT_EQ(edit.EditText(), "987-65_");
    edit.SetReadOnly(true);
    edit.CutToClipboard(clipboard);
    EXPECT_FALSE(edit.KeyPress(U'1'));
    EXPECT_EQ(edit.Text(), "98765");
}
