/*
 * Checks how a TStyEdit filters, formats, shows and reads back its value under its various edit
 * types. A test builds a fresh form with NewEdit, changes the value by typing, pasting, or writing
 * Text or FloatValue, and compares the shown text or the number. Typing is filtered key by key, a
 * paste is taken or refused as a whole, and leaving the edit normalises the text, so several tests
 * move the focus to `other` before they look. The expected texts assume a decimal comma unless a
 * test changes FormatSettings, which the edits share. The rest covers colours, borders, the label,
 * links and hints.
 */
#include "controls/styled/StyEdit.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/controls/styled/StyledTest.h"
#include "tests/support/FakeOpener.h"

#include <limits>
#include <utility>

namespace {

class StyEditTest : public StyledTest {
protected:
    // Type and precision go in before the text, because writing the text formats it by them: "5"
    // with etFloat and 2 places is shown as "5,00". The fixture's pointers refer to the latest
    // form only.
    TStyEdit* NewEdit(TStyEditType Type, SmallInt Precision = 0, const AnsiString& Text = "")
    {
        form = NewForm();
        other = Child<TEdit>(form, 200, 10, 50, 21);
        edit = Child<TStyEdit>(form, 80, 40, 100, 21);
        edit->SetEditType(Type);
        edit->SetPrecision(Precision);
        edit->SetText(Text);
        form->Show();
        Pump();
        return edit;
    }
    // Empties the edit the way a user does: select all, backspace.
    void Empty()
    {
        edit->SelectAll();
        edit->Perform(WM_CHAR, VK_BACK);
    }
    TForm* form = nullptr;
    TStyEdit* edit = nullptr;
    TEdit* other = nullptr;
};

TEST_F(StyEditTest, KeyFilterTakesWhatTheTypeAllows)
{
    struct Case {
        TStyEditType Type;
        SmallInt Precision;
        bool Signed;
        bool Comma;
        const char* Start;  // nullptr: an empty edit
        Integer Caret;
        const char* Typed;
        const char* Expected;
    };
    // In "1,50" with the caret at 1, the comma steps over the existing one to 2 and the 7 then
    // overwrites the 5, giving "1,70". A minus works on the whole value wherever the caret is:
    // with Signed on, "12,00" gets one in front and "-12,00" loses it. In ",1,,2-;3" the leading
    // comma, the doubled one and the semicolon are refused, leaving "1,2-3".
    const Case cases[] = {
        {etFloat, 2, false, true, nullptr, 0, "1.5", "1,5"},
        {etFloat, 2, false, true, nullptr, 0, "1,5", "1,5"},
        {etFloat, 2, false, false, nullptr, 0, "1,5", "1.5"},
        {etFloat, 0, false, true, nullptr, 0, "1.5", "1"},  // no decimal places: the decimals are refused
        {etFloat, 3, true, true, "0,000", 5, "-", "-0,000"},
        {etFloat, 2, false, true, nullptr, 0, ",", "0,"},
        {etFloat, 2, false, true, "1,50", 1, ",7", "1,70"},  // the second separator only moves the caret
        {etFloat, 2, false, true, "1,50", 4, "7", "1,50"},   // decimals complete at the end
        {etFloat, 2, false, true, "1,50", 2, "7", "1,70"},   // in the middle a digit overwrites
        {etFloat, 2, false, true, "12,00", 2, "-", "12,00"},
        {etFloat, 2, true, true, "12,00", 2, "-", "-12,00"},
        {etFloat, 2, true, true, "-12,00", 3, "-", "12,00"},
        {etFloat, 2, false, true, "1,00", 1, "x", "1,00"},
        {etNumeric, 0, false, true, nullptr, 0, "1a2-", "12"},
        {etHex, 0, false, true, nullptr, 0, "fgA9", "fA9"},
        {etAlphaNumeric, 0, false, true, nullptr, 0, "a-1 B", "a1B"},
        {etRange, 0, false, true, nullptr, 0, ",1,,2-;3", "1,2-3"},
        {etUppercase, 0, false, true, nullptr, 0, "ab", "AB"},
        {etLowerCase, 0, false, true, nullptr, 0, "AB", "ab"},
        {etMixedCase, 0, false, true, nullptr, 0, "mcdonald", "McDonald"},
    };
    for (const Case& c : cases) {
        if (!c.Comma) UseDecimalPoint();
        NewEdit(c.Type, c.Precision, c.Start ? c.Start : "");
        edit->SetSigned(c.Signed);
        // Writing "" would not do: a number type turns it into 0, so a really empty edit is
        // reached by deleting.
        if (!c.Start) Empty();
        edit->SetSelStart(c.Caret);
        Type(edit, c.Typed);
        EXPECT_EQ(edit->Text(), c.Expected) << c.Start << " + " << c.Typed << " type " << c.Type;
        FormatSettings() = DecimalComma();
    }
}

// An edit without decimal places refuses a decimal mark and the digits typed right after it, with a beep
// each, under either separator: 150,5 stays 150 and never becomes 1505. A key in between ends the refusal.
TEST_F(StyEditTest, IntegerEditsRefuseDecimalsInsteadOfJoiningTheDigits)
{
    struct Case {
        TStyEditType Type;
        const char* Typed;
        const char* Expected;
        Integer Beeps;
    };
    // Each refused key beeps once, so "9000.75" beeps three times. In "9000.7\b3" the point and
    // the 7 are refused, the backspace takes a 0 off and ends the refusal, and the 3 is accepted:
    // 9000, 900, 9003.
    const Case cases[] = {
        {etNumeric, "150,5", "150", 2},     {etNumeric, "150.5", "150", 2},   {etNumeric, "12000,5", "12000", 2},
        {etNumeric, "9000.7\b3", "9003", 2}, {etFloat, "150,5", "150", 2},     {etFloat, "9000.75", "9000", 3},
    };
    for (const bool comma : {true, false}) {
        for (const Case& c : cases) {
            FormatSettings() = comma ? DecimalComma() : TFormatSettings::Invariant();
            NewEdit(c.Type, 0, "");
            Empty();
            const Integer beeps = Headless().BeepCount();
            Type(edit, c.Typed);  // "\b": a backspace
            EXPECT_EQ(edit->Text(), c.Expected) << c.Typed << (comma ? " comma" : " point");
            EXPECT_EQ(Headless().BeepCount() - beeps, c.Beeps) << c.Typed;
        }
    }
    // A float edit with decimal places still takes them, and a signed one a new negative value over all.
    FormatSettings() = DecimalComma();
    NewEdit(etFloat, 3, "0,000");
    edit->SetSigned(true);
    // With the whole value selected, the minus starts a new value instead of flipping the sign of
    // the old one. The text stays "-1,5", since padding to three places comes with leaving the
    // edit, not with typing.
    edit->SelectAll();
    Type(edit, "-1,5");
    EXPECT_EQ(edit->Text(), "-1,5");
    EXPECT_DOUBLE_EQ(edit->FloatValue(), -1.5);
}

TEST_F(StyEditTest, KeypadDecimalKeyTypesTheDecimalSeparator)
{
    for (bool excel : {true, false}) {
        NewEdit(etMoney, 2);
        edit->SetExcelStyleDecimalSeparator(excel);
        edit->SetFocus();
        Pump();
        Empty();
        Type(edit, "12");
        // The key press comes first and its character after it, as from a keypad that types a
        // point. With the setting on, the point becomes the comma in use; with it off, the money
        // edit does not take a point under a decimal comma and "12" stays.
        Headless().InjectKeyDown(VK_DECIMAL);
        Headless().InjectText(".");
        Headless().InjectKeyUp(VK_DECIMAL);
        Pump();
        EXPECT_EQ(edit->Text(), excel ? "12," : "12") << excel;
    }
}

// The desktop sends Ctrl+V, Ctrl+C and Ctrl+X as a key and then its character: each pastes, copies or cuts
// once and its event fires once, as for Shift+Insert, Ctrl+Insert and Shift+Delete, which type nothing.
TEST_F(StyEditTest, EveryClipboardKeyActsOnce)
{
    struct Case {
        Word Key;
        Cardinal Modifiers;
        const char* Text;
        const char* Clip;
        int Copies, Cuts, Pastes;
    };
    const Case cases[] = {
        {'V', bmCtrl, "G0 X1Y2", "Y2", 0, 0, 1},      {VK_INSERT, bmShift, "G0 X1Y2", "Y2", 0, 0, 1},
        {'C', bmCtrl, "G0 X1", "X1", 1, 0, 0},        {VK_INSERT, bmCtrl, "G0 X1", "X1", 1, 0, 0},
        {'X', bmCtrl, "G0 ", "X1", 0, 1, 0},          {VK_DELETE, bmShift, "G0 ", "X1", 0, 1, 0},
    };
    for (const Case& c : cases) {
        NewEdit(etString, 0, "G0 X1");
        int copies = 0, cuts = 0, pastes = 0;
        // The handler leaves the bool untouched, so the edit goes on with the action itself. It
        // refers to a counter that lives for one pass of the loop, and the next pass makes a new
        // edit with new counters.
        const auto count = [](int& Counter) {
            return TClipboardEvent::Bind([&Counter](TObject*, AnsiString, bool&) { ++Counter; });
        };
        edit->OnClipboardCopy = count(copies);
        edit->OnClipboardCut = count(cuts);
        edit->OnClipboardPaste = count(pastes);
        edit->SetFocus();
        Pump();
        // a paste at the end, a copy or cut of "X1"
        edit->SetSelStart(c.Pastes ? 5 : 3);
        edit->SetSelLength(c.Pastes ? 0 : 2);
        // Cleared for a copy or cut, so that "X1" found there afterwards was put there by this
        // key.
        Backend().SetClipboardText(c.Pastes ? "Y2" : "");
        Key(c.Key, c.Modifiers);
        EXPECT_EQ(edit->Text(), c.Text) << c.Key;
        EXPECT_EQ(Backend().ClipboardText(), c.Clip) << c.Key;
        EXPECT_EQ(copies, c.Copies) << c.Key;
        EXPECT_EQ(cuts, c.Cuts) << c.Key;
        EXPECT_EQ(pastes, c.Pastes) << c.Key;
    }
}

// Ctrl+A selects the whole value in an edit of every type, so what is typed next replaces it.
TEST_F(StyEditTest, CtrlASelectsTheValueSoTypingReplacesIt)
{
    struct Case {
        TStyEditType Type;
        SmallInt Precision;
        const char* Text;
        const char* Typed;
    };
    const Case cases[] = {
        {etFloat, 3, "1,500", "2,25"}, {etString, 0, "G0 X1", "M3"}, {etNumeric, 0, "42", "7"},
        {etMoney, 2, "1.234,50", "5"},  {etHex, 0, "1F", "A"},         {etRange, 0, "1-3", "2"},
        {etAlphaNumeric, 0, "ab1", "c"}, {etUppercase, 0, "ABC", "D"},  {etPassword, 0, "secret", "x"},
    };
    for (const Case& c : cases) {
        NewEdit(c.Type, c.Precision, c.Text);
        edit->SetFocus();
        Pump();
        Key(VK_HOME);
        Key('A', bmCtrl);
        EXPECT_EQ(edit->SelText(), c.Text) << c.Text;
        Headless().InjectText(c.Typed);
        Pump();
        EXPECT_EQ(edit->Text(), c.Typed) << c.Text;
    }
    // Prefix and suffix stay.
    NewEdit(etFloat, 3, "1,5");
    edit->SetPrefix("Z ");
    edit->SetSuffix(" mm");
    edit->SetFocus();
    Pump();
    Key(VK_END);
    Key('A', bmCtrl);
    Headless().InjectText("2");
    Pump();
    // TCustomEdit::Text gives the whole window text with prefix and suffix, while the edit's own
    // Text gives just the value.
    EXPECT_EQ(edit->TCustomEdit::Text(), "Z 2 mm");
}

TEST_F(StyEditTest, VersionIsFixed)
{
    NewEdit(etString);
    edit->SetVersion("9.9.9.9");
    EXPECT_EQ(edit->Version(), "2.7.5.4");
}

TEST_F(StyEditTest, ValidCharsAndLengthLimit)
{
    NewEdit(etValidChars);
    edit->SetValidChars("xy");
    Type(edit, "xzy");
    EXPECT_EQ(edit->Text(), "xy");

    NewEdit(etNumeric, 0, "12");
    edit->SetLengthLimit(3);
    edit->SetSelStart(2);
    Type(edit, "345");
    EXPECT_EQ(edit->Text(), "123");
}

TEST_F(StyEditTest, TextKeepsPrefixAndSuffixOutOfTheValue)
{
    NewEdit(etFloat, 2, "5");
    edit->SetPrefix("\xE2\x82\xAC");  // euro sign
    edit->SetSuffix(" mm");
    // The literal is split because a hex escape takes as many hex digits as follow: written as
    // one, the 5 would become part of \xAC.
    EXPECT_EQ(edit->TCustomEdit::Text(), "\xE2\x82\xAC" "5,00 mm");
    EXPECT_EQ(edit->Text(), "5,00");
    EXPECT_DOUBLE_EQ(edit->FloatValue(), 5.0);

    // A window text without the suffix loses no digits.
    edit->SelectAll();
    // This replaces the whole window text, suffix included. Cutting off the three characters of "
    // mm" without checking that they are there would leave "1" as the value.
    edit->SetSelText("1234");
    EXPECT_EQ(edit->Text(), "1234");
}

TEST_F(StyEditTest, TextWriteFormatsByType)
{
    struct Case {
        TStyEditType Type;
        SmallInt Precision;
        const char* Written;
        const char* Shown;
    };
    // In the number types "" becomes zero with the places asked for, while etString keeps it.
    // Surplus places are rounded, not cut: "3,1756" at three places is "3,176".
    const Case cases[] = {
        {etFloat, 2, "0,000", "0,00"}, {etFloat, 2, "", "0,00"}, {etNumeric, 0, "", "0"}, {etMoney, 0, "", "0"},
        {etHex, 0, "", "0"},           {etHex, 0, "ff", "FF"},   {etString, 0, "", ""},   {etFloat, 3, "3,1756", "3,176"},
    };
    for (const Case& c : cases) {
        NewEdit(c.Type, c.Precision);
        edit->SetText(c.Written);
        EXPECT_EQ(edit->Text(), c.Shown) << c.Written;
        // Writing Text leaves Modified false, whereas SetFloatValue sets it, as the next test
        // shows.
        EXPECT_FALSE(edit->Modified());
    }
}

TEST_F(StyEditTest, FloatValueReadAndWritePerType)
{
    NewEdit(etFloat, 2);
    edit->SetFloatValue(1.5);
    EXPECT_EQ(edit->Text(), "1,50");
    EXPECT_TRUE(edit->Modified());
    edit->SetText("1.234,5");
    EXPECT_DOUBLE_EQ(edit->FloatValue(), 1234.5);
    for (const char* zero : {"", "-"}) {
        edit->SelectAll();
        // SetSelText goes around the formatting that SetText does, so the edit really holds
        // nothing or a lone minus here; both read as 0 instead of failing.
        edit->SetSelText(zero);
        EXPECT_DOUBLE_EQ(edit->FloatValue(), 0) << zero;
    }

    NewEdit(etNumeric);
    edit->SetFloatValue(1234);
    EXPECT_EQ(edit->Text(), "1.234");

    NewEdit(etMoney, 2);
    edit->SetFloatValue(1234567.5);
    EXPECT_EQ(edit->Text(), "1.234.567,50");
    EXPECT_DOUBLE_EQ(edit->FloatValue(), 1234567.5);

    NewEdit(etHex);
    // The fraction is cut off, not rounded: 255.9 gives FF and reads back as 255.
    edit->SetFloatValue(255.9);
    EXPECT_EQ(edit->Text(), "FF");
    EXPECT_DOUBLE_EQ(edit->FloatValue(), 255);
    // Beyond 64 bits the value stops at the end it passed; NaN is 0.
    for (const auto& [value, shown] : {std::pair{1e30, "7FFFFFFFFFFFFFFF"}, std::pair{-1e30, "8000000000000000"},
                                       std::pair{std::numeric_limits<Double>::quiet_NaN(), "0"}}) {
        edit->SetFloatValue(value);
        EXPECT_EQ(edit->Text(), shown) << value;
    }

    NewEdit(etString);
    // A string edit yields the number its text begins with and stops at the first character that
    // does not belong to it. The point counts as the decimal mark here although the comma is set.
    edit->SetText("12.5abc");
    EXPECT_DOUBLE_EQ(edit->FloatValue(), 12.5);
}

TEST_F(StyEditTest, PasteIsFilteredByType)
{
    struct Case {
        TStyEditType Type;
        SmallInt Precision;
        const char* Clip;
        const char* Expected;
    };
    // A paste is all or nothing: "4x" leaves the old 7 in place and does not come in as 4. Where a
    // float edit with two places refuses, "7,00" is the start value "7" as NewEdit's text write
    // formatted it.
    const Case cases[] = {
        {etFloat, 2, "2,5", "2,50"},     {etFloat, 2, "1.5", "7,00"},  // a point is no decimal mark here
        {etFloat, 0, "2,5", "7"},        {etFloat, 2, "-3", "7,00"},     {etNumeric, 0, "42", "42"},
        {etNumeric, 0, "4x", "7"},       {etAlphaNumeric, 0, "a1", "a1"}, {etAlphaNumeric, 0, "a 1", "7"},
        {etUppercase, 0, "abc", "ABC"},  {etMixedCase, 0, "john smith", "John Smith"}, {etHex, 0, "12", "7"},
    };
    for (const Case& c : cases) {
        NewEdit(c.Type, c.Precision, "7");
        Backend().SetClipboardText(c.Clip);
        edit->SelectAll();
        edit->Perform(WM_PASTE);
        EXPECT_EQ(edit->Text(), c.Expected) << c.Clip << " type " << c.Type;
    }
}

TEST_F(StyEditTest, LeavingNormalisesTheValueAndValidates)
{
    NewEdit(etFloat, 2, "1");
    AnsiString validated;
    // Records the text the event hands over, which has to be the normalised "3,10" and not the
    // typed "3,1": formatting comes before validation.
    edit->OnValueValidate = TValueValidateEvent::Bind([&](TObject*, AnsiString v, bool&) { validated = v; });
    edit->SetFocus();
    Pump();
    edit->SelectAll();
    Type(edit, "3,1");
    other->SetFocus();
    Pump();
    EXPECT_EQ(edit->Text(), "3,10");
    EXPECT_EQ(validated, "3,10");

    edit->SetFocus();
    Pump();
    Empty();
    other->SetFocus();
    Pump();
    EXPECT_EQ(edit->Text(), "0,00");
}

// A float edit reads a lone "." or "," as the decimal mark under either separator, however the text came
// in: 2.5 or 2.500 is never read as grouped thousands (25 or 2500) when the focus leaves.
TEST_F(StyEditTest, FloatEditsReadEitherMarkAsTheDecimalMark)
{
    enum TWay { Typed, Pasted, Written };
    struct Case {
        TWay Way;
        const char* Text;   // under a decimal comma; "," and "." swap under a decimal point
        const char* Shown;  // after leaving
        Double Value;
    };
    const Case cases[] = {
        {Typed, "2.5", "2,500", 2.5},     {Typed, "2,5", "2,500", 2.5},         {Pasted, "2.500", "2,500", 2.5},
        {Written, "2.500", "2,500", 2.5}, {Written, "-0.125", "-0,125", -0.125}, {Written, "1.234,5", "1234,500", 1234.5},
    };
    // Swaps in one pass, so "1.234,5" becomes "1,234.5". Replacing one mark after the other would
    // turn both into the same one.
    auto swapped = [](AnsiString t) {
        for (char& ch : t) ch = ch == ',' ? '.' : ch == '.' ? ',' : ch;
        return t;
    };
    for (const bool comma : {true, false}) {
        for (const Case& c : cases) {
            // Under the decimal point the case "2.500" is entered as "2,500", where the comma is
            // normally the thousands mark; it still has to come out as 2.5 and not 2500.
            FormatSettings() = comma ? DecimalComma() : TFormatSettings::Invariant();
            const AnsiString text = comma ? AnsiString(c.Text) : swapped(c.Text);
            NewEdit(etFloat, 3, "0");
            edit->SetSigned(true);
            edit->SetFocus();
            Pump();
            Key('A', bmCtrl);
            if (c.Way == Typed) Headless().InjectText(text);
            if (c.Way == Pasted) Backend().SetClipboardText(text), edit->Perform(WM_PASTE);
            if (c.Way == Written) edit->SetText(text);
            Pump();
            other->SetFocus();
            Pump();
            EXPECT_EQ(edit->Text(), comma ? AnsiString(c.Shown) : swapped(c.Shown)) << text << " way " << c.Way;
            EXPECT_DOUBLE_EQ(edit->FloatValue(), c.Value) << text << " way " << c.Way;
        }
    }
}

TEST_F(StyEditTest, DescriptionNumbersReadUnderEveryLocale)
{
    for (bool comma : {true, false}) {
        FormatSettings() = comma ? DecimalComma() : TFormatSettings::Invariant();
        NewEdit(etString);
        // The loading state has to be on before type and text are set. The text of a form
        // description has a point whatever the locale is, and once Loaded has run the edit shows
        // it with the separator in use.
        edit->IncludeState(csLoading);
        edit->SetEditType(etFloat);
        edit->SetPrecision(3);
        edit->SetText("3.175");
        static_cast<TComponent*>(edit)->Loaded();
        EXPECT_DOUBLE_EQ(edit->FloatValue(), 3.175) << comma;
        EXPECT_EQ(edit->Text(), comma ? "3,175" : "3.175");
    }
}

TEST_F(StyEditTest, DisabledColourAndLabelFollowTheEdit)
{
    NewEdit(etString);
    edit->SetColor(clWhite);
    edit->SetLabelCaption("Feed");
    ASSERT_NE(edit->CaptionLabel(), nullptr);
    edit->SetEnabled(false);
    EXPECT_EQ(edit->Color(), TColor(0xC0C0C0));
    EXPECT_FALSE(edit->CaptionLabel()->Enabled());
    // A colour set while disabled is kept but not shown: the grey remains until enabling brings
    // out the yellow.
    edit->SetColor(clYellow);
    EXPECT_EQ(edit->Color(), TColor(0xC0C0C0));
    edit->SetEnabled(true);
    EXPECT_EQ(edit->Color(), clYellow);
    EXPECT_TRUE(edit->CaptionLabel()->Enabled());

    edit->SetLabelAlwaysEnabled(true);
    edit->SetEnabled(false);
    EXPECT_TRUE(edit->CaptionLabel()->Enabled());
    edit->SetVisible(false);
    EXPECT_FALSE(edit->CaptionLabel()->Visible());
}

TEST_F(StyEditTest, DisabledEditPaintsItsDisabledColour)
{
    NewEdit(etString, 0, "x");
    edit->SetEnabled(false);
    EXPECT_EQ(ColorToRGB(Pixel(edit, {edit->ClientWidth() - 3, 3})), ColorToRGB(TColor(0xC0C0C0)));
}

TEST_F(StyEditTest, EscRestoresTheTextTheEditHadOnEntering)
{
    NewEdit(etString, 0, "before");
    edit->SetFocus();
    Pump();
    edit->SelectAll();
    Type(edit, "after");
    EXPECT_EQ(edit->Text(), "after");
    Key(VK_ESCAPE);
    EXPECT_EQ(edit->Text(), "before");
    EXPECT_FALSE(edit->Modified());
}

TEST_F(StyEditTest, EscGoesOnToTheParentUnlessTheFormPreviewsKeys)
{
    NewEdit(etString, 0, "before");
    std::vector<AnsiString> parentKeys;
    form->OnKeyDown = TKeyEvent::Bind([&](TObject*, Word& Key, TShiftState) { parentKeys.push_back("down " + std::to_string(Key)); });
    form->OnKeyUp = TKeyEvent::Bind([&](TObject*, Word& Key, TShiftState) { parentKeys.push_back("up " + std::to_string(Key)); });
    edit->SetFocus();
    Pump();
    edit->SelectAll();
    Type(edit, "after");
    Key(VK_ESCAPE);
    EXPECT_EQ(edit->Text(), "before");
    EXPECT_EQ(parentKeys, (std::vector<AnsiString>{"down 27", "up 27"}));

    // The two halves differ in KeyPreview: without it the edit restores its text and passes Esc
    // on, with it the typed "after" stays.
    form->SetKeyPreview(true);
    edit->SelectAll();
    Type(edit, "after");
    Key(VK_ESCAPE);
    EXPECT_EQ(edit->Text(), "after");
}

// A press that puts the caret into the suffix, then Backspace before the release: the key acts on the
// value's end, the suffix stays whole.
TEST_F(StyEditTest, BackspaceDuringAPressInTheSuffixKeepsTheSuffix)
{
    for (SmallInt limit : {0, 3}) {
        NewEdit(etNumeric, 0, "12");
        edit->SetSuffix(" mm");
        edit->SetLengthLimit(limit);
        edit->SetFocus();
        Pump();
        // The window text is "12 mm": the value ends at 2, and position 4 lies between the two
        // letters of the unit. Deleting at the caret itself would damage " mm"; the 2 has to go
        // instead.
        const TPoint inSuffix = PosOf(edit, 4);
        Press(edit, {inSuffix.X + 1, inSuffix.Y + 2});
        ASSERT_GT(edit->SelStart(), 2) << "the press put the caret into the suffix";
        edit->Perform(WM_CHAR, VK_BACK);
        Release(edit, {inSuffix.X + 1, inSuffix.Y + 2});
        EXPECT_EQ(edit->TCustomEdit::Text(), "1 mm") << limit;
        EXPECT_DOUBLE_EQ(edit->FloatValue(), 1) << limit;
    }
}

TEST_F(StyEditTest, DeleteInAMoneyValueRegroupsItsThousands)
{
    NewEdit(etMoney, 2);
    edit->SetFloatValue(1234567.5);
    edit->SetFocus();
    Pump();
    // In "1.234.567,50" position 2 lies just behind the first point, so Delete takes the 2. The
    // remaining 134567,50 is grouped anew as "134.567,50".
    edit->SetSelStart(2);
    edit->SetSelLength(0);
    Key(VK_DELETE);
    EXPECT_EQ(edit->Text(), "134.567,50");
    EXPECT_DOUBLE_EQ(edit->FloatValue(), 134567.5);
}

TEST_F(StyEditTest, FocusColoursAndBorderComeAndGo)
{
    NewEdit(etString, 0, "x");
    edit->SetColor(clWhite);
    edit->SetFocusColor(clCream);
    edit->SetFocusBorderColor(clRed);
    // The frame lies outside the client area, so its pixels are read from the top-level window, in
    // coordinates taken once before the focus moves.
    const TRect window = edit->WindowRectInTopLevel();
    auto frame = [&] {
        Pump();
        return ColorToRGB(Headless().Pixel(Window(edit), window.Left + 10, window.Top));
    };
    EXPECT_NE(frame(), ColorToRGB(clRed));
    edit->SetFocus();
    Pump();
    EXPECT_EQ(edit->Color(), clCream);
    EXPECT_EQ(frame(), ColorToRGB(clRed));
    other->SetFocus();
    Pump();
    EXPECT_EQ(edit->Color(), clWhite);
    EXPECT_NE(frame(), ColorToRGB(clRed));
}

TEST_F(StyEditTest, FocusBorderHighlightsUnderTheMouseAndCoversTheBorderElse)
{
    NewEdit(etString, 0, "x");
    form->SetColor(clYellow);
    edit->SetFocusBorder(true);
    const TRect window = edit->WindowRectInTopLevel();
    // Inset 0 is the outermost row of the border and 1 the row inside it. Pumping first lets a
    // pending repaint happen, or the old pixels would be read.
    auto border = [&](Integer Inset) {
        Pump();
        return ColorToRGB(Headless().Pixel(Window(edit), window.Left + 10, window.Top + Inset));
    };
    const TColorRef plain = border(1);
    EXPECT_NE(plain, ColorToRGB(clBtnFace));
    MoveTo(edit, {10, 10});
    EXPECT_EQ(border(0), ColorToRGB(clBtnShadow)) << "sunken edge";
    EXPECT_EQ(border(1), ColorToRGB(clBtnFace));
    MoveTo(form, {5, 5});
    EXPECT_EQ(border(1), plain) << "the platform's border again";

    // Flat shows while the mouse is elsewhere: both rows take the form's yellow and so vanish into
    // it. Under the mouse the shadow edge is back.
    edit->SetFlat(true);
    EXPECT_EQ(border(0), ColorToRGB(clYellow)) << "a flat edge in the parent's colour";
    EXPECT_EQ(border(1), ColorToRGB(clYellow));
    MoveTo(edit, {10, 10});
    EXPECT_EQ(border(0), ColorToRGB(clBtnShadow));
}

TEST_F(StyEditTest, ErrorMarkerTransparencyAndLargeTextHint)
{
    NewEdit(etString, 0, "abcdef");
    edit->SetErrorMarkerPos(1);
    edit->SetErrorMarkerLen(2);
    Pump();
    // Position 1 and length 2 cover "b" and "c", so the marker runs from the left of character 1
    // to the left of character 3. The second check ends one pixel before it, to show that nothing
    // is drawn under "a".
    const Integer from = edit->PosOfChar(1).X, to = edit->PosOfChar(3).X;
    EXPECT_GT(InkIn(edit, Rect(from, 0, to + 1, edit->ClientHeight()), clRed), 3) << "zig-zag under b and c";
    EXPECT_EQ(InkIn(edit, Rect(0, 0, from - 1, edit->ClientHeight()), clRed), 0);
    edit->SetFocus();
    Pump();
    EXPECT_EQ(InkIn(edit, Rect(0, 0, edit->ClientWidth(), edit->ClientHeight()), clRed), 0) << "not while focused";

    form->SetColor(clYellow);
    edit->SetTransparent(true);
    Pump();
    EXPECT_EQ(ColorToRGB(Pixel(edit, {edit->ClientWidth() - 5, 8})), ColorToRGB(clYellow));

    THintInfo info;
    info.HintStr = "hint";
    edit->SetHintShowLargeText(true);
    edit->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintStr, "hint") << "the text fits";
    // Forty wide letters do not fit into an edit 100 pixels wide, so the hint becomes the text
    // itself, placed at the edit's client origin.
    edit->SetText(AnsiString(40, 'W'));
    edit->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintStr, AnsiString(40, 'W'));
    EXPECT_EQ(info.HintPos, edit->ClientToScreen({0, 0}));
}

TEST_F(StyEditTest, LinkTextsOpenOnlyAsWebOrMailAddresses)
{
    TFakeOpener opener;
    const std::pair<const char*, const char*> cases[] = {
        {"http://example.com", "http://example.com"},
        {"https://example.com", "https://example.com"},
        {"www.example.com", "http://www.example.com"},
        {"name@host.org", "mailto:name@host.org"},
        {"file:///etc/passwd", nullptr},
        {"smb://server/share", nullptr},
        {"http://a; rm x", "http://a; rm x"},
    };
    std::vector<AnsiString> expected;
    for (const auto& [text, address] : cases) {
        NewEdit(etString, 0, text);
        edit->SetShowURL(true);
        EXPECT_TRUE(edit->IsLinkShown()) << text;
        EXPECT_EQ(edit->Font()->Color(), TColor(0xFF0000));
        edit->SetFocus();
        Pump();
        Click(edit, {5, 5});
        if (address) expected.push_back(AnsiString("1|") + address);
        // The list grows over the cases, so an address that must not open shows as no further
        // entry. The file and smb texts are still shown as links; the refusal comes at the click.
        EXPECT_EQ(opener.Calls(expected.size()), expected) << text;
    }
    NewEdit(etString, 0, "plain");
    edit->SetShowURL(true);
    EXPECT_FALSE(edit->IsLinkShown());
}

TEST_F(StyEditTest, LabelStandsAtEveryPosition)
{
    using namespace StyEdit;
    NewEdit(etString);
    edit->SetLabelCaption("Feed");
    edit->SetLabelMargin(5);
    TLabel* label = edit->CaptionLabel();
    const Integer w = label->Width(), h = label->Height();
    const TRect e = edit->BoundsRect();  // 80, 40, 180, 61
    const Integer centre = e.Top + (e.Height() - h) / 2;
    // The expected points follow from the edit's box and the measured label size: 180 + 5 = 185 to
    // the right, 61 + 5 = 66 below, 40 - 5 - h above. At lpLeftTopLeft, lpLeftCenterLeft and
    // lpLeftBottomLeft the label's left edge stands at 80 - 5 = 75 whatever its width, while at
    // lpLeftTop its right edge does.
    const std::pair<TLabelPosition, TPoint> cases[] = {
        {lpLeftTop, {80 - 5 - w, 40}},         {lpLeftCenter, {80 - 5 - w, centre}},
        {lpLeftBottom, {80 - 5 - w, 61 - h}},  {lpTopLeft, {80, 40 - 5 - h}},
        {lpBottomLeft, {80, 66}},              {lpLeftTopLeft, {75, 40}},
        {lpLeftCenterLeft, {75, centre}},      {lpLeftBottomLeft, {75, 61 - h}},
        {lpTopCenter, {80 + (100 - w) / 2, 40 - 5 - h}}, {lpBottomCenter, {80 + (100 - w) / 2, 66}},
        {lpRightTop, {185, 40}},               {lpRightCenter, {185, centre}},
        {lpRighBottom, {185, 61 - h}},
    };
    for (const auto& [position, at] : cases) {
        edit->SetLabelPosition(position);
        EXPECT_EQ(label->Left(), at.X) << position;
        EXPECT_EQ(label->Top(), at.Y) << position;
    }
    edit->SetLabelPosition(lpLeftCenter);
    edit->SetBounds(90, 50, 100, 21);
    EXPECT_EQ(label->Top(), 50 + (21 - h) / 2) << "follows the edit";
}

}  // namespace
