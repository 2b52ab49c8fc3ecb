/*
 * Checks the stepping functions on plain values first, then the spin edit and its button pair by
 * driving them with window messages, typed keys, mouse presses and simulated time. The edit tests
 * share the form and spin pointers of the fixture: NewSpin fills them and must run before Up, Down
 * or any use of spin, and calling it again gives the next case a new control. Results are mostly
 * read back from the text, so number and date formats matter, and some tests set the global format
 * settings before they build a control. Tests of the bare button pair build their own form
 * instead.
 */
#include "controls/styled/SpinSteps.h"
#include "controls/styled/StyDraw.h"
#include "controls/styled/StySpin.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/stdctrls/BackendClipboard.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/controls/styled/StyledTest.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

class StySpinTest : public StyledTest {
protected:
    // Each call overwrites form and spin, so a case starts without the limits, text or caret of
    // the one before. The place and size (80, 40, 80 wide) are relied on by the label test, which
    // works out its expected positions from them.
    TStySpinEdit* NewSpin(TStySpinType Type, Integer Precision = 0)
    {
        form = NewForm();
        spin = Child<TStySpinEdit>(form, 80, 40, 80, 21);
        spin->SetSpinType(Type);
        spin->SetPrecision(Precision);
        form->Show();
        Pump();
        return spin;
    }
    // Up and Down hand the key message straight to the control, so tests can step without giving
    // it focus first.
    void Up() { spin->Perform(WM_KEYDOWN, VK_UP); }
    void Down() { spin->Perform(WM_KEYDOWN, VK_DOWN); }
    TForm* form = nullptr;
    TStySpinEdit* spin = nullptr;
};

// The caret counts the characters to its left, so in "12,34" caret 5 stands behind the 4 and gives
// 0.01, while caret 1 stands behind the 1 and gives 10.
TEST(SpinSteps, SmartStepIsTheDigitLeftOfTheCaret)
{
    struct Case {
        const char16_t* Text;
        Integer Caret;
        bool Float;
        Extended Expected;
    };
    // The 0.5 rows are the fallback: with the caret at 0, or right behind the minus of "-12",
    // there is no digit to the left and the last argument comes back unchanged.
    const Case cases[] = {
        {u"12,34", 5, true, 0.01L}, {u"12,34", 4, true, 0.1L}, {u"12,34", 1, true, 10},  {u"12,34", 2, true, 1},
        {u"12,34", 0, true, 0.5L},  {u"-12", 1, false, 0.5L},  {u"123", 1, false, 100}, {u"123", 3, false, 1},
    };
    // The tolerance absorbs the rounding of fractions such as 0.01 when Extended is narrowed to
    // double. The message copies the text one character at a time, which works because the cases
    // are plain ASCII.
    for (const Case& c : cases)
        EXPECT_NEAR(double(SmartStep(c.Text, c.Caret, ',', c.Float, 0.5L)), double(c.Expected), 1e-12)
            << std::string(c.Text, c.Text + std::char_traits<char16_t>::length(c.Text)) << " at " << c.Caret;
}

TEST(SpinSteps, DateStepsGiveValidDates)
{
    // 29 February has no counterpart in 2025 or 2023, so a year step must shorten the day to 28
    // instead of spilling into March.
    const TDateTime leapDay = EncodeDate(2024, 2, 29);
    EXPECT_EQ(StepDate(leapDay, dfYear, 1), EncodeDate(2025, 2, 28));
    EXPECT_EQ(StepDate(leapDay, dfYear, -1), EncodeDate(2023, 2, 28));
    // The month step shortens the 31st to the last day of February, the 29th here because 2024 is
    // a leap year. A day step carries into the next month and year instead.
    EXPECT_EQ(StepDate(EncodeDate(2024, 1, 31), dfMonth, 1), EncodeDate(2024, 2, 29));
    EXPECT_EQ(StepDate(EncodeDate(2024, 12, 31), dfDay, 1), EncodeDate(2025, 1, 1));
}

TEST(SpinSteps, TimeStepsStayAtOrAboveZeroAndWithinTheCalendar)
{
    // A TDateTime counts days, so an hour is 1/24 and last is noon on the final day of the
    // calendar.
    const TDateTime hour = 1 / 24.0, last = EncodeDate(9999, 12, 31) + 0.5;
    EXPECT_DOUBLE_EQ(StepTime(0.5, hour, 1), 0.5 + hour);
    // Half an hour minus one hour would be negative. The step is dropped and 0:30 stays, rather
    // than being cut to 0; the next line shows that landing exactly on 0 is allowed.
    EXPECT_DOUBLE_EQ(StepTime(0.5 * hour, hour, -1), 0.5 * hour);
    EXPECT_DOUBLE_EQ(StepTime(hour, hour, -1), 0);
    EXPECT_DOUBLE_EQ(StepTime(0.5, -1e8, 1), 0.5) << "a negative step goes below 0 no more";
    EXPECT_DOUBLE_EQ(StepTime(last, 1, 1), last);
    // Ordered comparisons with NaN are false, so a plain comparison against the two ends would not
    // sort it out; the expected result is 0. Infinities and huge values go to the nearer end
    // instead.
    EXPECT_EQ(WithinCalendar(std::numeric_limits<Double>::quiet_NaN()), 0);
    EXPECT_EQ(WithinCalendar(-1e30), EncodeDate(1, 1, 1));
    EXPECT_EQ(WithinCalendar(std::numeric_limits<Double>::infinity()), EncodeDate(9999, 12, 31));
    // Noon on the last day is still within the calendar, so the time of day must survive the
    // check.
    EXPECT_EQ(WithinCalendar(last), last);
}

TEST_F(StySpinTest, ConsoleReadsValuesWithFallbacks)
{
    NewSpin(sptNormal);
    spin->SetMinValue(-5);
    spin->SetMaxValue(50);
    // Text that is no number reads as MinValue, through Value and FloatValue alike.
    spin->SetText("abc");
    EXPECT_EQ(spin->Value(), -5);
    EXPECT_DOUBLE_EQ(spin->FloatValue(), -5);
    spin->SetText("7");
    EXPECT_EQ(spin->Value(), 7);

    // The two minimums differ on purpose: unreadable text in a float edit falls back to the
    // integer MinValue, 3, and not to MinFloatValue, 0.5.
    NewSpin(sptFloat, 2);
    spin->SetMinValue(3);
    spin->SetMinFloatValue(0.5);
    spin->SetMaxFloatValue(100);
    spin->SetText("1.5");  // a point is no decimal mark under a decimal comma
    EXPECT_DOUBLE_EQ(spin->FloatValue(), 3);
    spin->SetText("1,5");
    EXPECT_DOUBLE_EQ(spin->FloatValue(), 1.5);
}

TEST_F(StySpinTest, IncrementFloatStepsTheJogValue)
{
    NewSpin(sptFloat, 2);
    spin->SetFloatValue(1);
    // The steps add up on one control: 1 + 0.01 + 0.1 + 1 + 10 = 12,11. The Down after the loop
    // still uses the last increment, 10, and returns to 2,11.
    for (const auto& [step, expected] : std::vector<std::pair<Double, const char*>>{
             {0.01, "1,01"}, {0.1, "1,11"}, {1, "2,11"}, {10, "12,11"}}) {
        spin->SetIncrementFloat(step);
        Up();
        EXPECT_EQ(spin->Text(), expected) << step;
    }
    Down();
    EXPECT_EQ(spin->Text(), "2,11");
}

TEST_F(StySpinTest, ClampsAndPrecisionShapeTheText)
{
    struct Case {
        Integer Precision;
        Double Min, Max, Written;
        const char* Shown;
    };
    // Limits of 0 and 0 leave 3.14159 alone, and so do equal float limits: with 5 and 5 the
    // written 20 stays 20,00. Between 1 and 10 the values 20 and -3 move to the nearer end.
    // Precision 0 does not round to a whole number, as 0.1 still shows as 0,1.
    const Case cases[] = {
        {2, 0, 0, 3.14159, "3,14"},  {-1, 0, 0, 3.14159, "3,142"}, {0, 0, 0, 0.1, "0,1"},
        {2, 1, 10, 20, "10,00"},     {2, 1, 10, -3, "1,00"},       {2, 5, 5, 20, "20,00"},
    };
    for (const Case& c : cases) {
        NewSpin(sptFloat, c.Precision);
        spin->SetMinFloatValue(c.Min);
        spin->SetMaxFloatValue(c.Max);
        spin->SetFloatValue(c.Written);
        EXPECT_EQ(spin->Text(), c.Shown) << c.Written;
    }
    // Integer limits differ from float ones here: an equal, nonzero pair does apply, so 9 becomes
    // 5.
    NewSpin(sptNormal);
    spin->SetMinValue(5);
    spin->SetMaxValue(5);
    spin->SetValue(9);
    EXPECT_EQ(spin->Text(), "5");
}

TEST_F(StySpinTest, SmartStepsHexAndTimeGuard)
{
    NewSpin(sptFloat, 2);
    spin->SetIncrementSmart(true);
    spin->SetText("12,34");
    spin->SetSelStart(5);
    Up();
    EXPECT_EQ(spin->Text(), "12,35");
    // Behind the first digit the step is 10, so 12,35 becomes 22,35 with the decimals untouched.
    spin->SetSelStart(1);
    Up();
    EXPECT_EQ(spin->Text(), "22,35");

    NewSpin(sptHex);
    spin->SetHexValue(0xFF);
    EXPECT_EQ(spin->Text(), "0xFF");
    Up();
    EXPECT_EQ(spin->Text(), "0x100");
    EXPECT_EQ(spin->HexValue(), 0x100);

    NewSpin(sptTime);
    spin->SetTimeValue(EncodeTime(0, 0, 30, 0));
    EXPECT_EQ(spin->Text(), "0:00:30");
    // Caret 0 picks the hours. One hour less than 0:00:30 would be below zero, so Down leaves the
    // text as it is, while Up adds the hour and keeps the seconds.
    spin->SetSelStart(0);
    Down();
    EXPECT_EQ(spin->Text(), "0:00:30");
    Up();
    EXPECT_EQ(spin->Text(), "1:00:30");
}

TEST_F(StySpinTest, StepKeysKeepCaretAndSelectionAndMarkTheEdit)
{
    NewSpin(sptFloat, 2);
    spin->SetIncrementSmart(true);
    spin->SetText("12,34");
    // The second press relies on the first one putting the caret back at 5. A caret moved
    // elsewhere could pick another digit and so another step than 0.01.
    spin->SetSelStart(5);
    Up();
    Up();
    EXPECT_EQ(spin->Text(), "12,36") << "the second press steps the same digit";
    EXPECT_EQ(spin->SelStart(), 5);
    EXPECT_TRUE(spin->Modified());

    NewSpin(sptNormal);
    spin->SetIncrementSmart(true);
    spin->SetMaxValue(50);
    spin->SetText("45");
    // Behind the 4 of "45" the smart step is 10; 55 is over the maximum and becomes 50.
    spin->SetSelStart(1);
    Up();
    EXPECT_EQ(spin->Text(), "50") << "clamped to MaxValue";
    spin->SetSelStart(2);
    // With smart steps on, the page key also takes its step from the caret: behind the last digit
    // it is 1, so 50 becomes 49 and not 40.
    spin->Perform(WM_KEYDOWN, VK_NEXT);
    EXPECT_EQ(spin->Text(), "49") << "the smart page step";
    EXPECT_EQ(spin->SelStart(), 2);

    // Without smart steps a page key moves by 10, and the selection of the three characters
    // survives the rewritten text.
    NewSpin(sptNormal);
    spin->SetText("100");
    spin->SelectAll();
    spin->Perform(WM_KEYDOWN, VK_PRIOR);
    EXPECT_EQ(spin->Text(), "110");
    EXPECT_EQ(spin->SelStart(), 0);
    EXPECT_EQ(spin->SelLength(), 3);
    EXPECT_TRUE(spin->Modified());
}

// A key puts caret and selection back where they were; the up button selects up to the end of a text that grew.
TEST_F(StySpinTest, StepKeysRestoreCaretAndSelectionTheButtonsDoNot)
{
    struct Case {
        const char* Text;
        Integer Caret, Length;
        Word Key;  // 0: the up button
        const char* Stepped;
        Integer SteppedCaret, SteppedLength;
    };
    // A restored caret is a position counted from the start, so "99" with caret 2 becomes "100"
    // with caret 2, in front of the last 0. It is held within a shorter text: "-1" with caret 2
    // becomes "0" with caret 1.
    const Case cases[] = {
        {"99", 2, 0, VK_UP, "100", 2, 0},   {"99", 0, 2, VK_UP, "100", 0, 2},  {"99", 1, 0, VK_PRIOR, "109", 1, 0},
        {"0", 1, 0, VK_DOWN, "-1", 1, 0},   {"-1", 2, 0, VK_UP, "0", 1, 0},    {"99", 0, 2, 0, "100", 0, 3},
        {"0", 1, 0, 0, "1", 1, 0},
    };
    for (const Case& c : cases) {
        NewSpin(sptNormal);
        spin->SetSigned(true);
        spin->SetText(c.Text);
        spin->SetSelStart(c.Caret);
        spin->SetSelLength(c.Length);
        if (c.Key) {
            spin->Perform(WM_KEYDOWN, c.Key);
        } else {
            // The point lies in the upper half of the pair, on the up button. The release must
            // follow at once, since a held button goes on stepping.
            Press(spin->Button(), {7, 3});
            Release(spin->Button(), {7, 3});
        }
        EXPECT_EQ(spin->Text(), c.Stepped) << c.Text << " key " << c.Key;
        EXPECT_EQ(spin->SelStart(), c.SteppedCaret) << c.Text << " key " << c.Key;
        EXPECT_EQ(spin->SelLength(), c.SteppedLength) << c.Text << " key " << c.Key;
    }
}

// Every step stops at the limits of an integer, and then at MaxValue or MinValue; a smart step over a text too
// long for an integer too.
TEST_F(StySpinTest, IntegerStepsStayInRange)
{
    struct Case {
        Integer Min, Max;
        const char* Text;
        Integer Caret;
        bool Smart;
        Word Key;
        const char* Stepped;
    };
    // A page step from 2147483640 would reach 2147483650 and so stops at 2147483647. In the smart
    // rows caret 1 stands for 100000000000. Page down ends at the lowest integer, although
    // 123456789012 less that step would still lie above the range, so the text is not taken at
    // face value there.
    const Case cases[] = {
        {0, 0, "2147483647", 0, false, VK_UP, "2147483647"},
        {0, 2500, "2147483647", 0, false, VK_UP, "2500"},
        {1, 100000, "2147483647", 0, false, VK_PRIOR, "100000"},
        {0, 0, "2147483640", 0, false, VK_PRIOR, "2147483647"},
        {0, 0, "-2147483648", 0, false, VK_DOWN, "-2147483648"},
        {0, 0, "-2147483640", 0, false, VK_NEXT, "-2147483648"},
        {0, 0, "123456789012", 1, true, VK_UP, "2147483647"},
        {0, 0, "123456789012", 1, true, VK_NEXT, "-2147483648"},
        {0, 2500, "123456789012", 1, true, VK_UP, "2500"},
    };
    for (const Case& c : cases) {
        NewSpin(sptNormal);
        spin->SetMinValue(c.Min);
        spin->SetMaxValue(c.Max);
        spin->SetIncrementSmart(c.Smart);
        spin->SetText(c.Text);
        spin->SetSelStart(c.Caret);
        spin->Perform(WM_KEYDOWN, c.Key);
        EXPECT_EQ(spin->Text(), c.Stepped) << c.Text << " key " << c.Key;
    }
    // One more than 0x7FFFFFFF would turn negative in 32 bits; the hex edit has to stop there too.
    NewSpin(sptHex);
    spin->SetHexValue(0x7FFFFFFF);
    Up();
    EXPECT_EQ(spin->Text(), "0x7FFFFFFF");
}

TEST_F(StySpinTest, TimeStepsSecondsFromTheirSeparatorAndIsShownAgainOnExit)
{
    NewSpin(sptTime);
    auto* other = Child<TEdit>(form, 10, 100, 50, 21);
    spin->SetTimeValue(EncodeTime(0, 0, 30, 0));
    // In "0:00:30" caret 4 stands between the minutes and the second colon and already counts as
    // the seconds. Caret 3, between the two minute digits, still steps the minutes.
    spin->SetSelStart(4);
    Up();
    EXPECT_EQ(spin->Text(), "0:00:31");
    spin->SetSelStart(3);
    Up();
    EXPECT_EQ(spin->Text(), "0:01:31");
    // The text is rewritten when focus leaves, so the edit must hold the focus first and another
    // control must then take it. "1:5:7" is readable as typed and gains its leading zeros.
    spin->SetFocus();
    Pump();
    spin->SetText("1:5:7");
    other->SetFocus();
    Pump();
    EXPECT_EQ(spin->Text(), "1:05:07");
}

TEST_F(StySpinTest, DateStepsByTheFieldUnderTheCaret)
{
    // The format is set before the control is built and fixes where the fields lie: in dd.mm.yyyy
    // caret 1 is in the day, 4 in the month and 8 in the year.
    FormatSettings().DateSeparator = '.';
    FormatSettings().ShortDateFormat = "dd.mm.yyyy";
    NewSpin(sptDate);
    spin->SetDateValue(EncodeDate(2024, 2, 29));
    EXPECT_EQ(spin->Text(), "29.02.2024");
    spin->SetSelStart(8);
    Up();
    EXPECT_EQ(spin->Text(), "28.02.2025");
    spin->SetDateValue(EncodeDate(2024, 1, 31));
    spin->SetSelStart(4);
    Up();
    EXPECT_EQ(spin->Text(), "29.02.2024");
    spin->SetSelStart(1);
    Down();
    EXPECT_EQ(spin->Text(), "28.02.2024");
}

TEST_F(StySpinTest, KeyFilterByType)
{
    NewSpin(sptNormal);
    spin->SetText("");
    const Integer beeps = Headless().BeepCount();
    // The comma and the 2 behind it are refused with a beep each. The plus adds neither text nor
    // beep but ends the run of refused decimals, so the 3 is taken and the a gives the third beep.
    Type(spin, "1,2+3a");
    EXPECT_EQ(spin->Text(), "13") << "the decimals refused, the digit after the plus taken";
    EXPECT_EQ(Headless().BeepCount(), beeps + 3) << "the comma, the decimal and the letter";
    spin->SetSigned(true);
    // The minus ends up in front of 13 although it is typed after the digits.
    Type(spin, "-");
    EXPECT_EQ(spin->Text(), "-13");

    NewSpin(sptFloat, 2);
    spin->SetText("");
    // A typed point is entered as the decimal comma, unlike a point in a text set by code, which
    // makes that text unreadable. The second mark is dropped and the 7 joins the decimals.
    Type(spin, "1.5,7");
    EXPECT_EQ(spin->Text(), "1,57");
}

// An integer spin edit never runs the digits on both sides of a refused decimal mark together, under either
// separator; a spin edit whose minimum is below zero takes a leading minus, typed over the whole value too.
TEST_F(StySpinTest, IntegerSpinRefusesDecimalsAndNegativeRangeTakesAMinus)
{
    for (const bool comma : {true, false}) {
        // The settings are replaced before any control of this round is built, so texts are made
        // and read under the same separator.
        FormatSettings() = comma ? DecimalComma() : TFormatSettings::Invariant();
        for (const auto& [typed, expected] : {std::pair{"150,5", 150}, {"150.5", 150}, {"9000.7", 9000},
                                              {"12000,5", 12000}}) {
            NewSpin(sptNormal);
            spin->SetMaxValue(100000);
            spin->SelectAll();
            const Integer beeps = Headless().BeepCount();
            Type(spin, typed);
            EXPECT_EQ(spin->Value(), expected) << typed << (comma ? " comma" : " point");
            // Each typed text has one mark and one decimal behind it, hence two beeps; 150,5 has
            // to give 150 and not 1505.
            EXPECT_EQ(Headless().BeepCount(), beeps + 2) << typed;
        }
        struct Case {
            TStySpinType Type;
            double Min;
            const char* Start;  // with a comma
            const char* Typed;
            double Expected;
        };
        // With a minimum of 0 the minus is ignored and the digits still count: "-1,5" gives 1.5.
        // The row starting at "-3,00" checks that a minus already inside the selection does not
        // block the new one.
        const Case signedCases[] = {
            {sptFloat, -10, "3,00", "-1,5", -1.5}, {sptFloat, -10, "3,00", "-1.5", -1.5}, {sptFloat, 0, "3,00", "-1,5", 1.5},
            {sptFloat, -10, "-3,00", "-1,5", -1.5}, {sptNormal, -5, "7", "-3", -3},        {sptNormal, 0, "7", "-3", 3},
        };
        for (const Case& c : signedCases) {
            NewSpin(c.Type, c.Type == sptFloat ? 2 : 0);
            // Both pairs of limits are set, so one loop serves float and integer edits.
            spin->SetMinFloatValue(c.Min);
            spin->SetMaxFloatValue(10);
            spin->SetMinValue(static_cast<Integer>(c.Min));
            spin->SetMaxValue(10);
            // Without flags the replacement stops after the first match, enough for start texts
            // with a single comma.
            spin->SetText(comma ? AnsiString(c.Start) : StringReplace(c.Start, ",", ".", TReplaceFlags{}));
            spin->SelectAll();
            Type(spin, c.Typed);
            EXPECT_DOUBLE_EQ(c.Type == sptFloat ? spin->FloatValue() : spin->Value(), c.Expected)
                << c.Typed << " min " << c.Min << (comma ? " comma" : " point") << ": " << spin->Text();
        }
    }
}

// A paste that the value would not read (it would count as the minimum) is refused with a beep, by every way
// of pasting; one that reads is taken.
TEST_F(StySpinTest, PasteMustLeaveAReadableValue)
{
    struct Case {
        TStySpinType Type;
        const char* Clip;
        const char* Expected;
    };
    // The minimum is left alone here, so the negative clips are refused. "inf" and "nan" are no
    // finite numbers, and 1e999 is beyond the largest Double, about 1.8e308.
    const Case cases[] = {{sptNormal, "150,5", "100"}, {sptNormal, "150.5", "100"}, {sptNormal, "-15", "100"},
                          {sptNormal, "250", "250"},   {sptFloat, "-1,5", "100"},   {sptFloat, "2,5", "2,5"},
                          {sptFloat, "inf", "100"},    {sptFloat, "nan", "100"},    {sptFloat, "1e999", "100"}};
    for (const Case& c : cases) {
        // The three ways are the paste message, character 22 (Ctrl+V) and an injected
        // Shift+Insert, which goes to the focused control and therefore needs the focus first. The
        // lambdas capture this and look up spin when called, so they act on the control that
        // NewSpin builds after them.
        for (const auto& paste : std::vector<std::function<void()>>{
                 [this] { spin->Perform(WM_PASTE, 0, 0); }, [this] { spin->Perform(WM_CHAR, 22); },
                 [this] {
                     spin->SetFocus();
                     Pump();
                     Headless().InjectKey(VK_INSERT, bmShift);
                     Pump();
                 }}) {
            NewSpin(c.Type);
            spin->SetText("100");
            spin->SelectAll();
            BackendTextClipboard().SetText(c.Clip);
            const Integer beeps = Headless().BeepCount();
            paste();
            EXPECT_EQ(spin->Text(), c.Expected) << c.Clip;
            // An expected "100" stands for a refusal and one beep, so no accepted clip in the
            // table may itself be "100".
            EXPECT_EQ(Headless().BeepCount() - beeps, AnsiString(c.Expected) == "100" ? 1 : 0) << c.Clip;
        }
    }
}

// A float text beyond Integer switched to an integer type shows the end of Integer it passed.
TEST_F(StySpinTest, SwitchingFromFloatHoldsTheValueWithinInteger)
{
    struct Case {
        const char* Text;
        TStySpinType Type;
        const char* Shown;
    };
    // Switching the type converts the text at once. The fraction is cut towards zero, so -12,7
    // becomes -12 and not -13.
    const Case cases[] = {{"1e30", sptNormal, "2147483647"},
                          {"-1e30", sptNormal, "-2147483648"},
                          {"3000000000", sptHex, "0x7FFFFFFF"},
                          {"-12,7", sptNormal, "-12"}};
    for (const Case& c : cases) {
        NewSpin(sptFloat);
        spin->SetText(c.Text);
        spin->SetSpinType(c.Type);
        EXPECT_EQ(spin->Text(), c.Shown) << c.Text;
    }
}

// A text that is no number leaves the field as its minimum, never as "NAN".
TEST_F(StySpinTest, NotANumberTextIsClampedOnExit)
{
    NewSpin(sptFloat);
    auto* other = Child<TEdit>(form, 10, 100, 50, 21);
    // The range runs from -10 to 10 and the result is still 0: unreadable text falls back to the
    // integer MinValue, which is not set here, rather than to MinFloatValue.
    spin->SetMinFloatValue(-10);
    spin->SetMaxFloatValue(10);
    spin->SetFocus();
    Pump();
    spin->SetText("NAN");
    other->SetFocus();
    Pump();
    EXPECT_EQ(spin->Text(), "0");
}

// At the first and the last day of the calendar a step that would leave it keeps the date.
TEST_F(StySpinTest, DateStepsStopAtTheEndsOfTheCalendar)
{
    FormatSettings().DateSeparator = '.';
    FormatSettings().ShortDateFormat = "dd.mm.yyyy";
    struct Case {
        TDateTime Date;
        Integer Caret;  // day, month, year
        bool Up;
    };
    const TDateTime last = EncodeDate(9999, 12, 31), first = EncodeDate(1, 1, 1);
    const Case cases[] = {{last, 8, true},   {last, 4, true},   {last, 1, true},
                          {first, 8, false}, {first, 4, false}, {first, 1, false}};
    for (const Case& c : cases) {
        NewSpin(sptDate);
        spin->SetDateValue(c.Date);
        const AnsiString before = spin->Text();
        spin->SetSelStart(c.Caret);
        // The field c.Up chooses the direction, while Up() and Down() are the fixture's methods. A
        // month step from 31.12.9999 would need the year 10000.
        c.Up ? Up() : Down();
        EXPECT_EQ(spin->Text(), before) << c.Caret;
    }
}

// A smart step on a text beyond Double stays at the greatest Double.
TEST_F(StySpinTest, SmartStepOnAHugeFloatTextStaysFinite)
{
    NewSpin(sptFloat);
    spin->SetIncrementSmart(true);
    // 400 nines are close to 1e400, and with the caret behind the first digit the step is 1e399;
    // both are beyond Double. The shown text must also carry enough digits to read back as exactly
    // the largest Double.
    spin->SetText(AnsiString(400, '9'));
    spin->SetSelStart(1);
    Up();
    EXPECT_TRUE(std::isfinite(spin->FloatValue())) << spin->Text();
    EXPECT_EQ(spin->FloatValue(), std::numeric_limits<Double>::max()) << spin->Text();
    EXPECT_EQ(spin->Text().find("INF"), AnsiString::npos);
}

TEST_F(StySpinTest, LabelFollowsEnabledAndVisible)
{
    NewSpin(sptNormal);
    spin->SetLabelCaption("Step");
    spin->SetEnabled(false);
    EXPECT_FALSE(spin->CaptionLabel()->Enabled());
    EXPECT_FALSE(spin->Button()->UpButton()->Enabled());
    spin->SetEnabled(true);
    EXPECT_TRUE(spin->CaptionLabel()->Enabled());
    spin->SetVisible(false);
    EXPECT_FALSE(spin->CaptionLabel()->Visible());
    spin->SetVisible(true);
    // This setting cuts the link between label and edit for Enabled, so disabling the edit
    // afterwards leaves the label enabled.
    spin->SetLabelAlwaysEnabled(true);
    spin->SetEnabled(false);
    EXPECT_TRUE(spin->CaptionLabel()->Enabled());
}

TEST_F(StySpinTest, ButtonHalvesSplitTheHeight)
{
    form = NewForm();
    auto* pair = Child<TStySpinButton>(form, 10, 10, 15, 25);
    // The halves share one pixel row: at height 25 the up button covers rows 0 to 11 and the down
    // button starts at 11 and is 14 high. The lower button takes the odd pixel, so the pair fills
    // its height.
    for (const auto& [height, upHeight, downTop] : {std::tuple{25, 12, 11}, std::tuple{24, 12, 11}}) {
        pair->SetHeight(height);
        EXPECT_EQ(pair->UpButton()->Height(), upHeight) << height;
        EXPECT_EQ(pair->DownButton()->Top(), downTop) << height;
        EXPECT_EQ(pair->DownButton()->Top() + pair->DownButton()->Height(), height) << height;
    }
    // A width below 15 is raised to 15.
    pair->SetWidth(5);
    EXPECT_EQ(pair->Width(), 15);
}

TEST_F(StySpinTest, ButtonsShowTheirResourceGlyphsAgainAfterNil)
{
    form = NewForm();
    auto* pair = Child<TStySpinButton>(form, 10, 10, 15, 25);
    ASSERT_FALSE(pair->UpGlyph()->Empty());
    const Integer width = pair->DownGlyph()->Width();
    TBitmap wide;
    wide.SetWidth(20);
    wide.SetHeight(5);
    pair->SetUpNumGlyphs(2);
    pair->SetDownGlyph(&wide);
    pair->SetDownNumGlyphs(2);
    // Passing null brings back the built-in arrow and sets its glyph count back to 1; a count of 2
    // left over from the wide bitmap would split the arrow in two.
    pair->SetDownGlyph(nullptr);
    EXPECT_EQ(pair->DownGlyph()->Width(), width);
    EXPECT_EQ(pair->DownNumGlyphs(), 1);
    EXPECT_EQ(pair->UpNumGlyphs(), 2) << "the other button keeps its count";
    form->Show();
    Pump();
    Integer ink = 0;
    // Row 11 belongs to both buttons, so counting starts at 12, where only the down button can
    // leave black pixels.
    for (Integer y = 12; y < 25; ++y)
        for (Integer x = 0; x < 15; ++x)
            if (ColorToRGB(Pixel(pair, {x, y})) == 0) ++ink;
    EXPECT_EQ(ink, 9) << "the down arrow";
}

TEST_F(StySpinTest, HorizontalPairShowsLeftAndRightArrows)
{
    form = NewForm();
    auto* pair = Child<TStySpinButton>(form, 10, 10, 15, 17);
    // Turning the pair sideways raises its width from 15 to 20, and the up button becomes the
    // right one.
    pair->SetDirection(spHorizontal);
    EXPECT_EQ(pair->Width(), 20);
    EXPECT_EQ(pair->UpButton()->Arrow(), saRight);
    // The down button takes the left half; the up button starts one pixel right of it.
    EXPECT_EQ(pair->DownButton()->BoundsRect(), Rect(0, 0, 10, 17));
    EXPECT_EQ(pair->UpButton()->BoundsRect(), Rect(11, 0, 20, 17));
    form->Show();
    Pump();
    EXPECT_GT(InkIn(pair, Rect(0, 0, 10, 17), clBtnText), 2) << "left arrow";
    EXPECT_GT(InkIn(pair, Rect(10, 0, 20, 17), clBtnText), 2) << "right arrow";
}

TEST_F(StySpinTest, FlatTransparentAutoFocusAndLeastHeight)
{
    NewSpin(sptNormal);
    // A colour unlike the edit's own lets one pixel tell whether the form shows through.
    form->SetColor(clYellow);
    spin->SetHeight(5);
    EXPECT_EQ(spin->Height(), spin->MinHeight());
    EXPECT_GT(spin->MinHeight(), FontCellHeight(spin->Font()));
    spin->SetHeight(30);
    spin->SetFlat(true);
    spin->SetFlatLineColor(clRed);
    spin->SetSpinFlat(true);
    EXPECT_TRUE(spin->Button()->UpButton()->Flat());
    EXPECT_EQ(spin->BorderStyle(), bsNone);
    // The text keeps clear of the 15 pixel wide buttons plus a gap of 4. A client area of 80 by 30
    // gives (2, 4, 61, 26).
    EXPECT_EQ(spin->TextRect(), Rect(2, 4, spin->ClientWidth() - 15 - 4, spin->ClientHeight() - 4));
    Pump();
    EXPECT_EQ(ColorToRGB(Pixel(spin, {10, spin->Height() - 1})), ColorToRGB(clRed)) << "line under the text";
    EXPECT_NE(ColorToRGB(Pixel(spin, {10, 10})), ColorToRGB(clYellow));
    spin->SetTransparent(true);
    Pump();
    EXPECT_EQ(ColorToRGB(Pixel(spin, {10, 10})), ColorToRGB(clYellow)) << "the form shows behind the text";

    auto* other = Child<TEdit>(form, 10, 100, 50, 21);
    // The focus is parked elsewhere first. Switching AutoFocus on does not move it; the mouse
    // passing over the edit does.
    other->SetFocus();
    spin->SetAutoFocus(true);
    EXPECT_FALSE(spin->Focused());
    MoveTo(spin, {10, 10});
    Pump();
    EXPECT_TRUE(spin->Focused());
}

TEST_F(StySpinTest, HeldButtonRepeatsAfter400ThenEvery100Ms)
{
    form = NewForm();
    auto* pair = Child<TStySpinButton>(form, 10, 10, 15, 25);
    Integer clicks = 0;
    pair->OnUpClick = TNotifyEvent::Bind([&](TObject*) { ++clicks; });
    form->Show();
    Pump();
    Press(pair, {7, 4});
    EXPECT_EQ(clicks, 1);
    // The times add up to 390, 410, 510 and 610 ms after the press, on either side of the first
    // repeat at 400 and just past those at 500 and 600. The first click comes with the press
    // itself, before any release.
    Elapse(390);
    EXPECT_EQ(clicks, 1);
    Elapse(20);
    EXPECT_EQ(clicks, 2);
    Elapse(100);
    EXPECT_EQ(clicks, 3);
    Elapse(100);
    EXPECT_EQ(clicks, 4);
    Release(pair, {7, 4});
    // Three more intervals pass without a click, so the release has stopped the repeat.
    Elapse(300);
    EXPECT_EQ(clicks, 4);
}

}  // namespace

namespace {

using StySpinLabelTest = StySpinTest;

TEST_F(StySpinLabelTest, LabelStandsAtEveryPosition)
{
    using namespace StySpin;
    NewSpin(sptNormal);
    spin->SetLabelCaption("Step");
    spin->SetLabelMargin(6);
    TLabel* label = spin->CaptionLabel();
    // The numbers follow from NewSpin: left 80, top 40, width 80. The label's size is measured
    // because it depends on the font.
    const Integer w = label->Width(), h = label->Height(), bottom = 40 + spin->Height();
    const Integer centre = 40 + (spin->Height() - h) / 2;
    // With a margin of 6 the left positions end at 74 by placing the label's right edge there. The
    // three positions given as plain 74 place its left edge there instead, so a label wider than 6
    // reaches over the edit.
    const std::pair<TLabelPosition, TPoint> cases[] = {
        {lpLeftTop, {80 - 6 - w, 40}},      {lpLeftCenter, {80 - 6 - w, centre}}, {lpLeftBottom, {80 - 6 - w, bottom - h}},
        {lpTopLeft, {80, 40 - 6 - h}},      {lpBottomLeft, {80, bottom + 6}},     {lpLeftTopLeft, {74, 40}},
        {lpLeftCenterLeft, {74, centre}},   {lpLeftBottomLeft, {74, bottom - h}},
        {lpTopCenter, {80 + (80 - w) / 2, 40 - 6 - h}}, {lpBottomCenter, {80 + (80 - w) / 2, bottom + 6}},
    };
    // One control runs through the whole list, so a position must not depend on the one set before
    // it.
    for (const auto& [position, at] : cases) {
        spin->SetLabelPosition(position);
        EXPECT_EQ(label->BoundsRect().TopLeft(), at) << position;
    }
}

}  // namespace
