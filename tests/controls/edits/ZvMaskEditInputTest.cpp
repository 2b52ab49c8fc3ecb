/*
 * Drives a masked edit model with keystrokes, pasted text, arrow keys and focus changes, and
 * checks both the text and the caret. The fixture writes this state as one string with bars: Edit
 * turns such a string into text and selection, Type sends the keys, and Shown turns the model back
 * into the same notation. A counter bound to the validation event tells a key that is quietly
 * ignored from a value that is reported. The tables run many rows on one model, so a row must set
 * whatever it depends on.
 */
#include "controls/edits/ZvMaskEditModel.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/support/DecimalComma.h"

#include <gtest/gtest.h>

namespace {

class MaskInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before the model is built from these settings. The / in the date format comes out as
        // this separator, hence texts such as 15.01.2026.
        settings.DateSeparator = '.';
        model = std::make_unique<TZvMaskEditModel>(settings);
        model->OnValidationError = TNotifyEvent::Bind([this](TObject*) { ++errors; });
        model->DateFormat()->SetFormat(dfCustom);
        model->DateFormat()->SetFormatStr("dd/MM/yyyy");
        model->TimeFormat()->SetFormat(tfCustom);
        model->TimeFormat()->SetFormatStr("HH:mm:ss");
    }

    // Text with the caret before the "|" (and a selection up to a second "|").
    TZvMaskEditModel& Edit(TZvMaskDataType Type, const WideString& Marked)
    {
        // The type goes first because changing it converts the present text; the text written
        // afterwards replaces that result. Marked needs at least one bar.
        model->SetDataType(Type);
        const size_t first = Marked.find(u'|');
        const size_t second = Marked.find(u'|', first + 1);
        WideString text = Marked;
        text.erase(first, 1);
        // Erasing the first bar moves the second one place to the left. For |12| the bars are at 0
        // and 3, the text becomes 12, and the selection starts at 1 with length 2, as SelStart
        // counts from 1.
        if (second != WideString::npos) text.erase(second - 1, 1);
        model->Text = text;
        model->SetSelection(static_cast<Integer>(first) + 1,
                            second == WideString::npos ? 0 : static_cast<Integer>(second - first - 1));
        return *model;
    }
    // The text with "|" at the caret, or around the selection.
    WideString Shown() const
    {
        WideString text = model->Text;
        const size_t start = static_cast<size_t>(model->SelStart) - 1;
        // The closing bar goes in first, since inserting the opening one would shift its place.
        if (model->SelLength > 0) text.insert(start + static_cast<size_t>(model->SelLength), 1, u'|');
        text.insert(start, 1, u'|');
        return text;
    }
    void Type(const WideString& Keys)
    {
        // The result of KeyPress is dropped, so a refused key shows up as unchanged text or
        // through the error count.
        for (const WideChar key : Keys) model->KeyPress(key);
    }

    TFormatSettings settings = TFormatSettings::Invariant();
    std::unique_ptr<TZvMaskEditModel> model;
    int errors = 0;
};

}  // namespace

TEST_F(MaskInputTest, NumbersTakeDigitsSignAndSeparator)
{
    // A minus turns the sign over wherever the caret is, but over a selection it replaces the
    // text, so |12| becomes a lone minus. A digit in front of an existing minus is refused. A
    // separator typed right before the existing one steps over it, and a second one elsewhere is
    // ignored. In 1,23|4.00 a typed 5 gives 12354, regrouped as 12,354.00 with the caret still
    // behind the 5.
    struct Case {
        TZvMaskDataType Type;
        const char16_t* Before;
        const char16_t* Keys;
        const char16_t* After;
    } cases[] = {
        {mdInteger, u"12|", u"3", u"123|"},
        {mdInteger, u"12|", u"-", u"-12|"},
        {mdInteger, u"-12|", u"-", u"12|"},
        {mdInteger, u"|-12", u"5", u"|-12"},
        {mdInteger, u"|12|", u"-", u"-|"},
        {mdInteger, u"0|", u"7", u"7|"},
        {mdInteger, u"12|", u"x.", u"12|"},
        {mdWord, u"12|", u"-", u"12|"},
        {mdFloat, u"1|", u".5.", u"1.5|"},
        {mdFloat, u"1|.5", u".", u"1.|5"},
        {mdFloat, u"|-1", u".", u"|-1"},
        {mdFloat, u"0|.0", u"3", u"3|.0"},
        {mdFixed, u"1.5|0", u"7", u"1.57|"},
        {mdThousands, u"123|.00", u"4", u"1,234|.00"},
        {mdThousands, u"1,23|4.00", u"5", u"12,35|4.00"},
        // Formatting again keeps the caret after the key typed: group separators, padded decimals and
        // leading zeros that come or go are no typed characters.
        {mdInteger, u"|7|", u"1234", u"1234|"},
        {mdInteger, u"|0", u"5", u"5|0"},
        {mdThousands, u"|0.00|", u"1234567", u"1,234,567|.00"},
        {mdThousands, u"|1,234.00", u"0", u"|1,234.00"},
        {mdThousands, u"|1,234|.00", u"-12", u"-12|.00"},
        {mdFixed, u"|0.00|", u"25", u"25|.00"},
        {mdFixed, u"|0.00|", u"0.05", u"0.05|"},
        {mdFixed, u"|1.00| %", u"25", u"25|.00 %"},
        {mdThousands, u"|1.00| %", u"1234", u"1,234|.00 %"},
        {mdInteger, u"|1| %", u"25", u"25| %"},
    };
    model->Decimals = 2;
    // The suffix is set for the whole table, yet typing does not add it to the rows whose text
    // lacks it.
    model->Suffix = u" %";
    for (const bool comma : {false, true}) {
        // The first argument is the group separator, the second the decimal one. The second pass
        // runs the same rows with the two exchanged.
        model->SetSeparators(comma ? u'.' : u',', comma ? u',' : u'.');
        for (const Case& c : cases) {
            const WideString before = comma ? UnderDecimalComma(c.Before) : WideString(c.Before);
            SCOPED_TRACE(UTF8Encode(before) + " " + UTF8Encode(c.Keys));
            Edit(c.Type, before);
            Type(comma ? UnderDecimalComma(c.Keys) : WideString(c.Keys));
            EXPECT_EQ(UTF8Encode(Shown()), UTF8Encode(comma ? UnderDecimalComma(c.After) : WideString(c.After)));
        }
    }
    // Keys refused for their character, such as x or a second separator, raise no validation
    // error.
    EXPECT_EQ(errors, 0);
}

TEST_F(MaskInputTest, HexDigitsAreTakenInLowerCase)
{
    model->Base = 16;
    Edit(mdInteger, u"|");
    // Both cases of f are stored as a capital, and g is no digit in base 16, so the value is FF,
    // 255.
    Type(u"fFg");
    EXPECT_EQ(model->Text, u"FF");
    EXPECT_EQ(model->AsInteger(), 255);
}

TEST_F(MaskInputTest, TypingPastTheTypeIsRefused)
{
    // An 8 would make 2147483648, one above the largest Integer, so the key is refused and
    // reported. A 7 reaches exactly 2147483647 and is taken.
    Edit(mdInteger, u"214748364|");
    Type(u"8");
    EXPECT_EQ(model->Text, u"214748364");
    EXPECT_EQ(errors, 1);
    Edit(mdInteger, u"214748364|");
    Type(u"7");
    EXPECT_EQ(model->AsInteger(), 2147483647);
    model->MaxLength = 3;
    Edit(mdString, u"abc|");
    Type(u"d");
    EXPECT_EQ(model->Text, u"abc");
}

TEST_F(MaskInputTest, PastedTextIsCheckedWhole)
{
    // What counts is the text that would result. Pasting -1 before -5 would give -1-5 and is
    // refused, but over a selected -5 it is taken. In the same way .2 after 1. would bring a
    // second separator.
    struct Case {
        TZvMaskDataType Type;
        const char16_t* Before;
        const char16_t* Pasted;
        bool Taken;
    } cases[] = {
        {mdWord, u"|", u"12A", false},     {mdWord, u"|", u"123", true},      {mdInteger, u"|", u"-12", true},
        {mdInteger, u"|-5", u"-1", false}, {mdInteger, u"|-5|", u"-1", true}, {mdInteger, u"1|", u"-1", false},
        {mdFloat, u"1|", u".25", true},    {mdFloat, u"1.|5", u".2", false},  {mdFloat, u"|1.5|", u"-.2", true},
        {mdMask, u"|(__)", u"(12)", true}, {mdMask, u"|(__)", u"(1a)", false},
    };
    model->SetEditMask(u"(99)");
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8Encode(c.Before) + " " + UTF8Encode(c.Pasted));
        Edit(c.Type, c.Before);
        const WideString before = model->Text;
        EXPECT_EQ(model->InsertText(c.Pasted), c.Taken);
        if (!c.Taken) {
            // A refusal leaves nothing of the pasted text behind, not even the leading characters
            // that would have fitted.
            EXPECT_EQ(model->Text, before);
        }
    }
}

TEST_F(MaskInputTest, SuffixIsNeverEdited)
{
    model->Suffix = u" mm";
    Edit(mdFloat, u"2.5 m|m");
    Type(u"1");
    EXPECT_FALSE(model->InsertText(u"1"));
    // KeyDown reports the key as handled although nothing is deleted.
    EXPECT_TRUE(model->KeyDown(VK_DELETE));
    EXPECT_EQ(model->Text, u"2.5 mm");
    Edit(mdFloat, u"2.5| mm");
    // Just before the suffix, Delete would eat into it and is held back. Backspace at the same
    // place concerns the number, so KeyDown leaves it alone and returns false.
    EXPECT_TRUE(model->KeyDown(VK_DELETE));
    EXPECT_FALSE(model->KeyDown(VK_BACK));
}

TEST_F(MaskInputTest, MaskTypingSkipsLiteralsAndClears)
{
    Byte keyState = 1;
    model->KeyState = &keyState;
    model->SetEditMask(u"!99/99");
    Edit(mdMask, u"|__/__");
    Type(u"1230");
    EXPECT_EQ(UTF8Encode(Shown()), "12/3|_");
    // Typing into a mask sets the byte that KeyState points to from 1 to 0.
    EXPECT_EQ(keyState, 0);
    Type(u"4");
    EXPECT_EQ(model->Text, u"12/34");
    // Position 3 is the caret between 2 and the slash. Backspace blanks the 2 and does not close
    // the gap, so the digits behind keep their places.
    model->SelStart = 3;
    model->SelLength = 0;
    model->KeyDown(VK_BACK);
    EXPECT_EQ(UTF8Encode(Shown()), "1|_/34");
    // The selection covers _/3. Delete blanks the position of the 3 and leaves the slash standing.
    model->SelLength = 3;
    model->KeyDown(VK_DELETE);
    EXPECT_EQ(model->Text, u"1_/_4");

    model->SetEditMask(u"(999)");
    Edit(mdMask, u"|(___)");
    Type(u"5");
    EXPECT_EQ(UTF8Encode(Shown()), "(5|__)");
    // A rejected character before the final literal stops at the mask's end.
    Edit(mdMask, u"(123|)");
    Type(u"x4");
    EXPECT_EQ(UTF8Encode(Shown()), "(123|)");
}

TEST_F(MaskInputTest, RequiredPositionsHoldFocusAndKeyStateComesBack)
{
    Byte keyState = 1;
    model->KeyState = &keyState;
    // The mark ! makes the position after it required. With 12/__ the first position behind the
    // slash is still open and holds the focus; 12/3_ may leave, because the last position has no
    // mark.
    model->SetEditMask(u"!99/!99");
    Edit(mdMask, u"|__/__");
    model->FocusEnter();
    Type(u"12");
    EXPECT_FALSE(model->FocusExit());
    // The failed exit selects the open position, so the next key typed fills it.
    EXPECT_EQ(UTF8Encode(Shown()), "12/|_|_");
    // The byte gets its former value back even when the exit is refused.
    EXPECT_EQ(keyState, 1);
    model->FocusEnter();
    Type(u"3");
    EXPECT_TRUE(model->FocusExit());

    model->FocusEnter();
    Type(u"4");
    EXPECT_EQ(keyState, 0);
    // Destroying the model while it has the focus must restore the byte as well, as no FocusExit
    // comes in this case.
    model.reset();
    EXPECT_EQ(keyState, 1);
}

TEST_F(MaskInputTest, DateFieldsTakeTwoKeystrokes)
{
    // The first digit shows at once with a leading zero, and the second is taken if the pair is
    // possible. So 35 stays at 03, and 13 in the month stays at 01. A full field keeps the
    // selection; the separator key moves on, as in 2.1. An unfinished year is padded with blanks
    // to four places.
    struct Case {
        const char16_t* Before;
        const char16_t* Keys;
        const char16_t* After;
    } cases[] = {
        {u"|15.01.2026", u"31", u"|31|.01.2026"},
        {u"|15.01.2026", u"35", u"|03|.01.2026"},
        {u"|15.01.2026", u"7", u"|07|.01.2026"},
        {u"|15.01.2026", u"2.1", u"02.|01|.2026"},
        {u"15.|01|.2026", u"13", u"15.|01|.2026"},
        {u"15.|01|.2026", u"12", u"15.|12|.2026"},
        {u"15.01.|2026", u"19", u"15.01.|19|  "},
        {u"15.01.|2026", u"1999", u"15.01.|1999|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8Encode(c.Before) + " " + UTF8Encode(c.Keys));
        Edit(mdDate, c.Before);
        Type(c.Keys);
        EXPECT_EQ(UTF8Encode(Shown()), UTF8Encode(c.After));
    }
}

TEST_F(MaskInputTest, MonthNamesTakeOnlyRealMonths)
{
    model->DateFormat()->SetFormatStr("dd MMM yyyy");
    Edit(mdDate, u"15 |Jan| 2026");
    // There is no month 0, so the name stays. For 12 the 1 first gives Jan and the 2 then makes
    // Dec; the following 3 starts a new number.
    Type(u"0");
    EXPECT_EQ(model->Text, u"15 Jan 2026");
    Type(u"12");
    EXPECT_EQ(model->Text, u"15 Dec 2026");
    Type(u"3");
    EXPECT_EQ(model->Text, u"15 Mar 2026");
}

TEST_F(MaskInputTest, StepsMoveTheFieldUnderTheCaret)
{
    // A day step follows the calendar and carries into the month, and a second step carries into
    // minutes and hours. A month step from January down gives December of the same year, and an
    // hour step below 0 gives 23 without touching the rest. Left and Right select the neighbouring
    // field, also across the blank between date and time.
    struct Case {
        TZvMaskDataType Type;
        const char16_t* Before;
        Word Key;
        const char16_t* After;
        int Errors;
    } cases[] = {
        {mdDate, u"|31.01.2026", VK_UP, u"|01|.02.2026", 0},
        {mdDate, u"31.|01.2026", VK_DOWN, u"31.|12|.2026", 0},
        // A day the new month or year lacks: the value becomes 0.
        {mdDate, u"31.|01.2026", VK_UP, u"30.|12|.1899", 1},
        {mdDate, u"29.02.|2024", VK_UP, u"30.12.|1899|", 1},
        {mdDate, u"15.01.|2026", VK_DOWN, u"15.01.|2025|", 0},
        {mdTime, u"|00:30:00", VK_DOWN, u"|23|:30:00", 0},
        {mdTime, u"13:|05:00", VK_UP, u"13:|06|:00", 0},
        {mdTime, u"23:59:|59", VK_UP, u"00:00:|00|", 0},
        {mdDate, u"|15.01.2026", VK_RIGHT, u"15.|01|.2026", 0},
        {mdDate, u"15.|01.2026", VK_LEFT, u"|15|.01.2026", 0},
        {mdDateTime, u"15.01.|2026 13:05:00", VK_RIGHT, u"15.01.2026 |13|:05:00", 0},
        {mdDateTime, u"15.01.2026 |13:05:00", VK_LEFT, u"15.01.|2026| 13:05:00", 0},
        {mdDateTime, u"15.01.2026 13:|05:00", VK_UP, u"15.01.2026 13:|06|:00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8Encode(c.Before));
        // The count is expected per row, so it starts again at 0.
        errors = 0;
        Edit(c.Type, c.Before);
        EXPECT_TRUE(model->KeyDown(c.Key));
        // A value of 0 shows as 30.12.1899, day zero of TDateTime. The field that was stepped ends
        // up selected.
        EXPECT_EQ(UTF8Encode(Shown()), UTF8Encode(c.After));
        EXPECT_EQ(errors, c.Errors);
    }
    // A wheel delta of -120 is one notch and works as one step down.
    Edit(mdTime, u"13:|05:00").MouseWheel(-120);
    EXPECT_EQ(model->Text, u"13:04:00");
    model->ReadOnly = true;
    model->StepUp();
    EXPECT_EQ(model->Text, u"13:04:00");
}

TEST_F(MaskInputTest, TimeFieldsAndFocus)
{
    Edit(mdTime, u"|13:05:00");
    // The 5 is refused because there is no hour 25, and it also ends the pair. The 2 that comes
    // next therefore starts a new hour, and 23 can be typed.
    Type(u"25");
    EXPECT_EQ(UTF8Encode(Shown()), "|02|:05:00");
    Type(u"23");
    EXPECT_EQ(model->Text, u"23:05:00");
    Edit(mdTime, u"13:|05:00");
    Type(u"7");
    EXPECT_EQ(model->Text, u"13:07:00");

    Edit(mdDate, u"|31.02.2026");
    EXPECT_FALSE(model->FocusExit());
    EXPECT_EQ(errors, 1);
    model->DateFormat()->SetFormatStr("d/M/yyyy");
    Edit(mdDate, u"|5.3.2026");
    // While the model has the focus, one-digit fields are filled with a blank to two places.
    // FocusExit takes the blanks out again.
    model->FocusEnter();
    EXPECT_EQ(model->Text, u"5 .3 .2026");
    EXPECT_TRUE(model->FocusExit());
    EXPECT_EQ(model->Text, u"5.3.2026");
    EXPECT_EQ(errors, 1);
}

TEST_F(MaskInputTest, CurrencyTypesWithTheSettingsSeparator)
{
    TZvCurrencySettings& currency = *model->CurrencySettings();
    currency.SetSystemDefaults(cmUser);
    currency.SetPositiveFormatStr(u"1,1 \u00A4");
    currency.SetNegativeFormatStr(u"-1,1 \u00A4");
    currency.SetSymbol(u"EUR");
    currency.DecimalSeparator = u',';
    currency.ThousandSeparator = u'.';
    // The model's own separators are deliberately the reverse of the currency's, to show that the
    // currency types follow their settings object.
    model->SetSeparators(u',', u'.');
    Edit(mdCurrency, u"|0,00 EUR");
    Type(u"-");
    EXPECT_EQ(model->Text, u"-0,00 EUR");
    Edit(mdCurrency, u"12|34,00 EUR");
    // The separator typed inside 1234 becomes the new decimal point: 34 turns into the decimals
    // and the old 00 goes.
    Type(u",");
    EXPECT_EQ(model->Text, u"12,34 EUR");
    EXPECT_DOUBLE_EQ(model->AsCurrency(), 12.34);
    Edit(mdCurrency, u"1234|,00 EUR");
    Type(u"5");
    EXPECT_EQ(model->Text, u"12.345,00 EUR");
}

// Formatting the text again keeps the caret after the key just typed: the currency symbol and a minus
// that the template moves are no typed characters, and leading zeros that go were never part of the number.
TEST_F(MaskInputTest, TheCaretStaysAfterTheKeyTypedInACurrency)
{
    // In the rows that type -3 behind 12, the minus first switches to the negative template. The
    // caret has to follow the 2 through that change so that the 3 lands behind it: $12.00 turns
    // into ($12.00) and then ($123.00).
    struct Case {
        const char16_t* Positive;
        const char16_t* Negative;
        const char16_t* Symbol;
        const char16_t* Before;
        const char16_t* Keys;
        const char16_t* After;
    } cases[] = {
        {u"\u00A41,1", u"-\u00A41,1", u"$", u"|$0.00|", u"25", u"$25|.00"},
        {u"\u00A41,1", u"-\u00A41,1", u"$", u"|$0.00|", u"1234", u"$1,234|.00"},
        {u"\u00A41,1", u"-\u00A41,1", u"$", u"|$0.00|", u"12.5", u"$12.5|0"},
        {u"\u00A41,1", u"-\u00A41,1", u"$", u"|$0.00|", u"0.05", u"$0.05|"},
        {u"\u00A41,1", u"-\u00A41,1", u"$", u"$0|.00", u"25", u"$25|.00"},
        {u"\u00A41,1", u"-\u00A41,1", u"$", u"|$1|.00", u"2", u"$2|.00"},
        {u"\u00A41,1", u"-\u00A41,1", u"$", u"$|1,234|.00", u"5", u"$5|.00"},
        {u"\u00A41,1", u"-\u00A41,1", u"$", u"-$|1.00|", u"25", u"-$25|.00"},
        {u"1,1\u00A4", u"1,1-\u00A4", u"$", u"|0.00$|", u"25", u"25|.00$"},
        {u"1,1\u00A4", u"1,1-\u00A4", u"$", u"12|.00$", u"-3", u"123|.00-$"},
        {u"\u00A4 1,1", u"\u00A4 -1,1", u"$", u"|$ 0.00|", u"25", u"$ 25|.00"},
        {u"\u00A4 1,1", u"\u00A4 -1,1", u"$", u"$ 12|.00", u"-3", u"$ -123|.00"},
        {u"1,1 \u00A4", u"1,1 \u00A4-", u"$", u"|0.00 $|", u"1234", u"1,234|.00 $"},
        {u"1,1 \u00A4", u"1,1 \u00A4-", u"$", u"1|.00 $", u"-2", u"12|.00 $-"},
        {u"\u00A41,1", u"\u00A41,1-", u"$", u"$12|.00", u"-3", u"$123|.00-"},
        {u"\u00A41,1", u"(\u00A41,1)", u"$", u"|$0.00|", u"25", u"$25|.00"},
        {u"\u00A41,1", u"(\u00A41,1)", u"$", u"($|1.00|)", u"25", u"($25|.00)"},
        {u"\u00A41,1", u"(\u00A41,1)", u"$", u"$12|.00", u"-3", u"($123|.00)"},
        {u"\u00A41,1", u"(\u00A4 1,1)", u"$", u"$12|.00", u"-3", u"($ 123|.00)"},
        {u"1,1 \u00A4", u"(1,1 \u00A4)", u"$", u"|0.00 $|", u"25", u"25|.00 $"},
        {u"\u00A4 1,1", u"-\u00A4 1,1", u"Fr.", u"|Fr. 0.00|", u"25", u"Fr. 25|.00"},
        {u"\u00A4 1,1", u"-\u00A4 1,1", u"Fr.", u"-Fr. 12|.00", u"3", u"-Fr. 123|.00"},
        // "-" over a selection leaves a negative amount, else it turns the sign over, wherever the caret is.
        {u"\u00A41,1", u"-\u00A41,1", u"$", u"|$1.00|", u"-25", u"-$25|.00"},
        {u"\u00A41,1", u"-\u00A41,1", u"$", u"$0|.00", u"-5", u"-$5|.00"},
        {u"\u00A41,1", u"-\u00A41,1", u"$", u"-$12|.00", u"-", u"$12|.00"},
        {u"\u00A41,1", u"\u00A41,1-", u"$", u"|$1.00|", u"-25", u"$25|.00-"},
        {u"1,1\u00A4", u"1,1-\u00A4", u"$", u"|1.00$|", u"-25", u"25|.00-$"},
        {u"\u00A41,1", u"(\u00A41,1)", u"$", u"|$1.00|", u"-25", u"($25|.00)"},
        {u"\u00A41,1", u"(\u00A41,1)", u"$", u"($12|.00)", u"-", u"$12|.00"},
        {u"1,1 \u00A4", u"(1,1 \u00A4)", u"$", u"|1.00 $|", u"-25", u"(25|.00 $)"},
        // Either mark types the decimal separator.
        {u"\u00A41,1", u"-\u00A41,1", u"$", u"|$1.00|", u"2,5", u"$2.5|0"},
        {u"1,1 \u00A4", u"(1,1 \u00A4)", u"$", u"(|1.00| $)", u"1,5", u"(1.5|0 $)"},
    };
    TZvCurrencySettings& currency = *model->CurrencySettings();
    currency.SetSystemDefaults(cmUser);
    for (const bool comma : {false, true}) {
        currency.DecimalSeparator = comma ? u',' : u'.';
        currency.ThousandSeparator = comma ? u'.' : u',';
        for (const Case& c : cases) {
            const WideString before = comma ? UnderDecimalComma(c.Before) : WideString(c.Before);
            SCOPED_TRACE(UTF8Encode(before) + " " + UTF8Encode(c.Keys) + " " + UTF8Encode(c.Negative));
            // The templates are not converted for the second pass, as their comma is part of the
            // pattern and not the separator shown.
            currency.SetPositiveFormatStr(c.Positive);
            currency.SetNegativeFormatStr(c.Negative);
            // The symbol goes through the same conversion as the text, since the dot in Fr. is
            // changed there too and the two have to match.
            currency.SetSymbol(comma ? UnderDecimalComma(c.Symbol) : WideString(c.Symbol));
            Edit(mdCurrency, before);
            Type(comma ? UnderDecimalComma(c.Keys) : WideString(c.Keys));
            EXPECT_EQ(UTF8Encode(Shown()), UTF8Encode(comma ? UnderDecimalComma(c.After) : WideString(c.After)));
        }
    }
    EXPECT_EQ(errors, 0);
}

TEST_F(MaskInputTest, EnterValidatesInPlace)
{
    model->RangeCheck = true;
    model->MinValue = 0;
    model->MaxValue = 10;
    Edit(mdInteger, u"12|");
    // Key 13 is Enter. Without ValidateOnEnter the key is not handled and 12 stays, although
    // RangeCheck is on; with it the value is clamped to 10.
    EXPECT_FALSE(model->KeyPress(13));
    EXPECT_EQ(model->Text, u"12");
    model->ValidateOnEnter = true;
    EXPECT_TRUE(model->KeyPress(13));
    EXPECT_EQ(model->Text, u"10");
}
