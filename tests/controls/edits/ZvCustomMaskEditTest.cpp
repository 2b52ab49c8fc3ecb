/*
 * Drives a masked edit on a form with injected text and keys, then checks its text, caret,
 * selection and typed value. The fixture builds a form with two edits of the same class, so that
 * moving the focus to the second one shows what leaving the first does. Expected texts depend on
 * the separators in force when an edit is made, so tests set the format settings first and create
 * the edit afterwards. Those settings and the insert bit of the key state are shared by the whole
 * process, and are put back once a test has changed them.
 */
#include "platform/rtl/Strings.h"
#include "controls/edits/ZvCustomMaskEdit.h"
#include "controls/foundation/ZvApplication.h"
#include "platform/classes/FormReader.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/VirtualKeys.h"
#include "controls/framework/ZvVldBase.h"
#include "tests/controls/framework/FrameworkTest.h"
#include "tests/support/DecimalComma.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

// Publishes what the typed edits of the program publish.
class TTestMaskEdit : public TZvCustomMaskEdit {
public:
    using TZvCustomMaskEdit::TZvCustomMaskEdit;
};

// Makes DataType and Decimals known by name for this class; the form description in
// StoredValuesLoadUnderADecimalComma sets both that way.
const TPublished<TTestMaskEdit> testMaskEdit =
    TPublished<TTestMaskEdit>()
        .Property("DataType", &TTestMaskEdit::DataType, &TTestMaskEdit::SetDataType)
        .Property("Decimals", &TTestMaskEdit::Decimals, &TTestMaskEdit::SetDecimals);

// The insert bit is set before and after each test, so a test that ends while it is clear does not
// hand that state to the next one.
class ZvCustomMaskEditTest : public FrameworkTest {
protected:
    ZvCustomMaskEditTest() { ZvApplication()->SetKeyState(ZvKeyInsert); }
    ~ZvCustomMaskEditTest() override { ZvApplication()->SetKeyState(ZvKeyInsert); }

    // Builds a new form on every call and points form_ and other_ at it, so in a loop they refer
    // to the latest form. The error handler is bound after SetDataType, so errors_ counts what
    // happens from then on. The edit is focused once the form is shown, and the Pump lets that
    // take effect before the test types.
    TTestMaskEdit* NewEdit(TZvMaskDataType Type)
    {
        form_ = NewForm();
        auto* edit = Child<TTestMaskEdit>(form_, 10, 10, 200, 21);
        other_ = Child<TTestMaskEdit>(form_, 10, 40, 200, 21);
        edit->SetDataType(Type);
        edit->OnValidationError = TZvValidationErrorEvent::Bind([this](TObject*, Integer) { ++errors_; });
        form_->Show();
        edit->SetFocus();
        Pump();
        return edit;
    }
    // Sends the text as typed characters to whatever has the focus. Keys without a character, such
    // as Delete or the arrows, go through Key instead.
    void Type(const char* Text)
    {
        Headless().InjectText(Text);
        Pump();
    }
    // A decimal comma with points between the groups, or the other way round.
    static void UseDecimalComma(bool Comma)
    {
        // Both marks change together, because an edit made while they are equal reports it in a
        // message box. Call this before NewEdit: an edit keeps the separators it was made with.
        FormatSettings().DecimalSeparator = Comma ? ',' : '.';
        FormatSettings().ThousandSeparator = Comma ? '.' : ',';
    }
    TForm* form_ = nullptr;
    TTestMaskEdit* other_ = nullptr;
    // Runs on over all edits made by NewEdit in one test; nothing resets it between them.
    int errors_ = 0;
};

}  // namespace

TEST_F(ZvCustomMaskEditTest, TypedKeysFollowTheDataType)
{
    TTestMaskEdit* edit = NewEdit(mdInteger);
    edit->SelectAll();
    // The letter is dropped, and the minus goes to the front although it is typed last, which
    // gives -12.
    Type("12a-");
    EXPECT_EQ(edit->WideText(), u"-12");
    EXPECT_EQ(edit->AsInteger(), -12);
    EXPECT_TRUE(edit->Modified());
    Key(VK_BACK);
    EXPECT_EQ(edit->WideText(), u"-1");
    edit->SelectAll();
    Key(VK_DELETE);
    // An integer edit does not end up empty: with everything deleted it shows 0.
    EXPECT_EQ(edit->WideText(), u"0");

    edit->SetDataType(mdThousands);
    edit->SetDecimals(2);
    edit->SetValue(1234.5);
    EXPECT_EQ(edit->WideText(), u"1,234.50");
    EXPECT_DOUBLE_EQ(edit->AsFloat(), 1234.5);
    // Reading the value as the wrong type throws. It is not a validation error, so errors_ stays 0
    // below.
    EXPECT_THROW(edit->AsWord(), EZvWrongDataType);
    EXPECT_EQ(errors_, 0);
}

TEST_F(ZvCustomMaskEditTest, MaskHoldsFocusUntilRequiredPositionsAreFilled)
{
    TTestMaskEdit* edit = NewEdit(mdString);
    edit->SetEditMask(u"!99/!99");
    edit->SetDataType(mdMask);
    EXPECT_EQ(edit->WideText(), u"__/__");
    edit->SetCaretPos(1);
    // The slash at position 3 is stepped over: 1 and 2 fill positions 1 and 2, and 3 lands at
    // position 4.
    Type("123");
    EXPECT_EQ(edit->WideText(), u"12/3_");
    // The focused mask edit has cleared the insert bit, so that typed characters replace the
    // blanks.
    EXPECT_EQ(ZvApplication()->KeyState() & ZvKeyInsert, 0);
    edit->SetCaretPos(1);
    Key(VK_DELETE);
    // Delete puts a blank back at position 1 instead of pulling the rest of the text to the left.
    EXPECT_EQ(edit->WideText(), u"_2/3_");
    // Position 1 is blank again, so the edit takes the focus back and selects that one position.
    // The insert bit is set again all the same.
    other_->SetFocus();
    Pump();
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(edit->SelStart(), 1);
    EXPECT_EQ(edit->SelLength(), 1);
    EXPECT_EQ(ZvApplication()->KeyState() & ZvKeyInsert, ZvKeyInsert);
}

TEST_F(ZvCustomMaskEditTest, DateFieldsStepWithArrowsAndWheel)
{
    // The slashes of the format are shown as this character, so the last day of January reads
    // 31.01.2026.
    FormatSettings().DateSeparator = '.';
    TTestMaskEdit* edit = NewEdit(mdString);
    edit->DateFormat()->SetFormat(dfCustom);
    edit->DateFormat()->SetFormatStr("dd/MM/yyyy");
    edit->SetDataType(mdDate);
    edit->SetValue(EncodeDate(2026, 1, 31));
    edit->SetCaretPos(4);
    EXPECT_EQ(edit->SelText(), u"01");
    // The caret stands in the month, so Up goes from January to February and leaves the day at 31.
    Key(VK_UP);
    EXPECT_EQ(edit->WideText(), u"30.12.1899") << "31.02 does not exist: the value becomes 0";
    EXPECT_EQ(errors_, 1);
    edit->SetValue(EncodeDate(2026, 1, 31));
    edit->SetCaretPos(4);
    Key(VK_LEFT);
    EXPECT_EQ(edit->SelText(), u"31");
    // Stepping the day carries over: one day after 31 January is 1 February, and no error is
    // raised.
    Key(VK_UP);
    EXPECT_EQ(edit->WideText(), u"01.02.2026");
    Type("1");
    EXPECT_EQ(edit->WideText(), u"01.02.2026");
    FormatSettings().DateSeparator = '/';
}

TEST_F(ZvCustomMaskEditTest, DestroyedWhileFocusedGivesTheKeyStateBack)
{
    TTestMaskEdit* edit = NewEdit(mdMask);
    edit->SetEditMask(u"99");
    // The mask is set after the data type here, so the test puts in the blank text itself.
    edit->SetWideText(edit->EmptyMaskText());
    edit->SetCaretPos(1);
    Type("1");
    EXPECT_EQ(edit->WideText(), u"1_");
    EXPECT_EQ(ZvApplication()->KeyState() & ZvKeyInsert, 0);
    // No other control gets the focus first, so the bit has to be restored by the destruction of
    // the edit itself.
    delete edit;
    EXPECT_EQ(ZvApplication()->KeyState() & ZvKeyInsert, ZvKeyInsert);
}

TEST_F(ZvCustomMaskEditTest, StoredValuesLoadUnderADecimalComma)
{
    const TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = ',';
    FormatSettings().ThousandSeparator = '.';
    TForm* form = NewForm();
    // The description writes its numbers with a point, while the edits read it under a decimal
    // comma and must show 3,175. Edit3 has a string type, so its DateTime must not replace the
    // text x.
    ReadFormDescription(form, R"(object Form1: TForm
  object Edit1: TTestMaskEdit
    DataType = mdFloat
    Decimals = 3
    Value = 3.175
  end
  object Edit2: TTestMaskEdit
    DataType = mdFixed
    Text = '3.175'
  end
  object Edit3: TTestMaskEdit
    DataType = mdString
    Text = 'x'
    DateTime = 46000.0
  end
end
)", "test");
    // The edits have formed their text by now, so the checks below still expect the comma.
    FormatSettings() = saved;
    auto* edit1 = dynamic_cast<TTestMaskEdit*>(form->FindComponent("Edit1"));
    auto* edit2 = dynamic_cast<TTestMaskEdit*>(form->FindComponent("Edit2"));
    auto* edit3 = dynamic_cast<TTestMaskEdit*>(form->FindComponent("Edit3"));
    ASSERT_TRUE(edit1 && edit2 && edit3);
    EXPECT_EQ(edit1->WideText(), u"3,175");
    EXPECT_EQ(edit2->WideText(), u"3,175");
    EXPECT_DOUBLE_EQ(edit2->AsFloat(), 3.1);
    EXPECT_EQ(edit3->WideText(), u"x");
    EXPECT_TRUE(edit1->ValueStored());
    EXPECT_FALSE(edit3->ValueStored());
}

TEST_F(ZvCustomMaskEditTest, EqualSeparatorsAreReportedOnceAndKept)
{
    // Has to exist before the edit, because the message comes up during construction.
    TScriptedMessageBox boxes;
    const TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = '.';
    FormatSettings().ThousandSeparator = '.';
    auto edit = std::make_unique<TTestMaskEdit>(nullptr);
    // The edit has already taken its separators, so it still answers with the point for thousands.
    FormatSettings() = saved;
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Decimal and thousand separators must differ!");
    EXPECT_EQ(edit->ThousandSeparator(), u'.');
    edit->SetDataType(mdThousands);
    edit->SetDecimals(2);
    edit->SetValue(1234.5);
    EXPECT_EQ(edit->WideText(), u"1234.50") << "no grouping with a separator that means the decimals";
    EXPECT_DOUBLE_EQ(edit->AsFloat(), 1234.5);
}

namespace {

// Remembers what it was given to check.
class TSeenValidator : public TZvValidationEntity {
public:
    using TZvValidationEntity::TZvValidationEntity;
    // Keeps the text handed over by the control. With the 0 returned here the typed digit stays in
    // the edit.
    Integer Validate(IZvValidatedControl* Control, bool) override
    {
        Seen = Control->GetValidatedValue();
        return 0;
    }
    WideString Seen;
};

}  // namespace

TEST_F(ZvCustomMaskEditTest, TheValidatorSeesTheValueWithoutItsSuffix)
{
    TTestMaskEdit* edit = NewEdit(mdFloat);
    auto* validator = new TSeenValidator(form_);
    edit->SetSuffix(u" mm");
    edit->SetValue(2.5);
    edit->SetValidator(validator);
    // Position 4 lies between 2.5 and the suffix, so the new digit extends the number to 2.55.
    edit->SetCaretPos(4);
    Type("5");
    EXPECT_EQ(edit->WideText(), u"2.55 mm");
    EXPECT_EQ(validator->Seen, u"2.55");
}

TEST_F(ZvCustomMaskEditTest, TheDecimalSeparatorOfAFixedValueStays)
{
    TTestMaskEdit* edit = NewEdit(mdFixed);
    edit->SetValue(1.5);
    // Position 2 is just before the separator and position 3 just after it, so Delete and
    // Backspace both aim at the mark and neither removes it. Backspace at position 2 takes the 1,
    // and what is left reads as 0.5.
    edit->SetCaretPos(2);
    Key(VK_DELETE);
    EXPECT_EQ(edit->WideText(), u"1.5");
    edit->SetCaretPos(3);
    Key(VK_BACK);
    EXPECT_EQ(edit->WideText(), u"1.5");
    EXPECT_DOUBLE_EQ(edit->AsFloat(), 1.5);
    edit->SetCaretPos(2);
    Key(VK_BACK);
    EXPECT_DOUBLE_EQ(edit->AsFloat(), 0.5) << "the digits still go";
}

// Under either decimal separator, both marks type it in the real types: 2.5 never loses its mark and
// becomes 25 when the focus leaves.
TEST_F(ZvCustomMaskEditTest, EitherMarkTypesTheDecimalSeparator)
{
    struct Case {
        TZvMaskDataType Type;
        const char* Typed;
        const char16_t* Comma;  // shown after leaving, under a decimal comma
        Double Value;
    };
    // With three decimals, mdFixed and mdThousands fill up with zeros, so 2.5 shows as 2,500,
    // while mdFloat shows just 2,5.
    const Case cases[] = {
        {mdFloat, "2.5", u"2,5", 2.5},          {mdFloat, "2,5", u"2,5", 2.5},
        {mdFixed, "2.5", u"2,500", 2.5},        {mdFixed, "-0.125", u"-0,125", -0.125},
        {mdThousands, "1234.5", u"1.234,500", 1234.5}, {mdThousands, "7,25", u"7,250", 7.25},
        {mdFixed, "2.5.7", u"2,570", 2.57},  // the second mark only steps over the separator
    };
    const TFormatSettings saved = FormatSettings();
    for (const bool comma : {true, false}) {
        UseDecimalComma(comma);
        for (const Case& c : cases) {
            TTestMaskEdit* edit = NewEdit(c.Type);
            edit->SetDecimals(3);
            edit->SelectAll();
            Type(c.Typed);
            // Leaving the edit is the moment at which a lost mark would turn 2.5 into 25, so the
            // text is compared after it.
            other_->SetFocus();
            Pump();
            // The table is written for a decimal comma. The helper exchanges points and commas, so
            // it serves the other direction too.
            const WideString shown = comma ? WideString(c.Comma) : UnderDecimalComma(c.Comma);
            EXPECT_EQ(UTF8Encode(edit->WideText()), UTF8Encode(shown)) << c.Typed << (comma ? " comma" : " point");
            EXPECT_DOUBLE_EQ(edit->AsFloat(), c.Value) << c.Typed;
        }
    }
    FormatSettings() = saved;
}

// Through the keyboard: typing over a selected amount, deleting it first, and deleting digits and group
// separators leave the caret after the last key, so the next digit goes after the one just typed.
TEST_F(ZvCustomMaskEditTest, TheCaretStaysAfterTheKeysPressed)
{
    struct Case {
        TZvMaskDataType Type;
        Double Value;
        Integer Caret;     // 0 selects all
        const char* Keys;  // '<' is Backspace, '>' Delete
        const char16_t* After;
    };
    // In the fourth row the caret of $1,234.00 stands before the 3. Backspace takes the 2 and
    // leaves 134, then 9 goes in after the 1, giving 1934 with the caret behind the 9. A group
    // separator is not deleted: Backspace after it moves the caret in front of it, so in the fifth
    // row the 5 follows the 1 and makes 15234.
    const Case cases[] = {
        {mdCurrency, 1, 0, "25", u"$25|.00"},
        {mdCurrency, 1, 0, ">25", u"$25|.00"},
        {mdCurrency, -1, 0, "1234", u"$1,234|.00"},
        {mdCurrency, 1234, 5, "<9", u"$1,9|34.00"},
        {mdCurrency, 1234, 4, "<5", u"$15|,234.00"},
        {mdCurrency, 1234, 2, ">5", u"$5|,234.00"},
        {mdCurrency, 1, 0, "-25", u"-$25|.00"},
        {mdCurrency, 1, 0, "2.500", u"$2.50|"},
        {mdInteger, 1, 0, ">25", u"25|"},
        {mdThousands, 1, 0, "1234", u"1,234|.00"},
        {mdThousands, 1, 0, ">25", u"25|.00"},
        {mdThousands, 1234, 3, "<", u"1|,234.00"},
        {mdThousands, 1234, 6, "<<5", u"125|.00"},
        {mdThousands, 1234567, 7, "<", u"1,234|,567.00"},
    };
    const TFormatSettings saved = FormatSettings();
    for (const bool comma : {false, true}) {
        UseDecimalComma(comma);
        for (const Case& c : cases) {
            TTestMaskEdit* edit = NewEdit(c.Type);
            TZvCurrencySettings* currency = edit->CurrencySettings();
            // Fixes the sign, the symbol and its place, so the expected texts hold whatever
            // currency the system uses. The currency settings have separators of their own, which
            // must match the ones chosen above.
            currency->SetSystemDefaults(cmUser);
            currency->SetPositiveFormatStr(u"\u00A41,1");
            currency->SetNegativeFormatStr(u"-\u00A41,1");
            currency->SetSymbol(u"$");
            currency->DecimalSeparator = comma ? u',' : u'.';
            currency->ThousandSeparator = comma ? u'.' : u',';
            edit->SetDecimals(2);
            edit->SetValue(c.Value);
            if (c.Caret == 0) edit->SelectAll();
            else edit->SetCaretPos(c.Caret);
            for (const char* key = c.Keys; *key; ++key) {
                if (*key == '<' || *key == '>') Key(*key == '<' ? VK_BACK : VK_DELETE);
                else Type(AnsiString(1, *key).c_str());
            }
            WideString shown = edit->WideText();
            // Caret positions count from 1 and name the character after the caret: position 4 in
            // $25.00 puts the bar before the point.
            shown.insert(static_cast<size_t>(edit->CaretPos()) - 1, 1, u'|');
            const WideString after = comma ? UnderDecimalComma(c.After) : WideString(c.After);
            EXPECT_EQ(UTF8Encode(shown), UTF8Encode(after)) << c.Keys << (comma ? " comma" : " point");
        }
    }
    FormatSettings() = saved;
    EXPECT_EQ(errors_, 0);
}
