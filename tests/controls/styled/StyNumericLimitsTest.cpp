// The typed edit and the spin edit set and stepped with the limits of their number types: no undefined
// operation (the sanitizers end the run on one), every value finite and within its range.

#include "controls/styled/StyEdit.h"
#include "controls/styled/StySpin.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/controls/styled/StyledTest.h"
#include "tests/support/NumericLimits.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

class StyNumericLimitsTest : public StyledTest {
protected:
    void SetUp() override
    {
        form = NewForm();
        form->Show();
        Pump();
    }
    // The text shows a number, no "INF" or "NAN".
    static bool ShowsANumber(const AnsiString& Text)
    {
        // Upper case first, so that "inf", "Inf" and "NaN" are found by the same two searches.
        const AnsiString upper = UpperCase(Text);
        return upper.find("INF") == AnsiString::npos && upper.find("NAN") == AnsiString::npos;
    }
    TForm* form = nullptr;
};

TEST_F(StyNumericLimitsTest, TypedEditValuesAndMarkersStayFinite)
{
    constexpr SmallInt leastSmall = std::numeric_limits<SmallInt>::min(),
                       greatestSmall = std::numeric_limits<SmallInt>::max();
    for (TStyEditType type : {etString, etNumeric, etFloat, etMoney, etHex}) {
        for (SmallInt precision : {leastSmall, SmallInt(-1), SmallInt(0), SmallInt(2), greatestSmall}) {
            auto* edit = Child<TStyEdit>(form, 10, 10, 100, 21);
            edit->SetEditType(type);
            edit->SetPrecision(precision);
            // Both texts stand for numbers beyond the range of a Double, which ends near 1.8e308:
            // 400 nines, and a 1 with 400 zeros and a decimal part. A plain conversion would give
            // infinity.
            for (const AnsiString& text : {AnsiString(400, '9'), AnsiString("1") + AnsiString(400, '0') + ",5"}) {
                edit->SetText(text);
                EXPECT_TRUE(std::isfinite(edit->FloatValue())) << type;
                EXPECT_TRUE(ShowsANumber(edit->Text())) << type << ": " << edit->Text().substr(0, 40);
            }
            for (Double value : FloatLimits()) {
                edit->SetFloatValue(value);
                // The shown text is cut to 40 characters, because a large value written out in
                // full can run to over 300 digits.
                const AnsiString where = IntToStr(Integer(type)) + " precision " + IntToStr(Integer(precision)) + ": " +
                                         FloatToStr(value) + " shows " + edit->Text().substr(0, 40);
                EXPECT_TRUE(std::isfinite(edit->FloatValue())) << where;
                EXPECT_TRUE(ShowsANumber(edit->Text())) << where;
            }
            delete edit;
        }
    }
    auto* edit = Child<TStyEdit>(form, 10, 10, 100, 21);
    edit->SetText("marked");
    for (Integer pos : IntegerLimits()) {
        // Positions and lengths are tried in pairs, since a sum such as pos + length can overflow
        // although each value alone is valid. Repaint makes the drawing code meet every pair; the
        // test needs no expectation of its own for this.
        for (Integer length : IntegerLimits()) {
            edit->SetErrorMarkerPos(pos);
            edit->SetErrorMarkerLen(length);
            edit->Repaint();
        }
    }
}

TEST_F(StyNumericLimitsTest, SpinEditSettersAndStepsStayFiniteAndInRange)
{
    struct TRange {
        Integer Min, Max;
    };
    // Equal ends, as in {0, 0}, count as no limit, so check skips the bounds there. In the last
    // range the distance Max - Min itself no longer fits into an Integer.
    const TRange ranges[] = {{0, 0}, {-10, 10}, {LeastInteger, GreatestInteger}};
    using TIntSet = void (TStySpinEdit::*)(Integer);
    using TFloatSet = void (TStySpinEdit::*)(Double);
    // The value setter of each type writes its own form of text; the steps apply to every type.
    auto intSetters = [](TStySpinType Type) {
        std::vector<TIntSet> setters{&TStySpinEdit::SetIncrement, &TStySpinEdit::SetIncrementPage,
                                     &TStySpinEdit::SetIncrementMinutes, &TStySpinEdit::SetIncrementHours,
                                     &TStySpinEdit::SetPrecision};
        if (Type == sptNormal) setters.push_back(&TStySpinEdit::SetValue);
        if (Type == sptHex) setters.push_back(&TStySpinEdit::SetHexValue);
        return setters;
    };
    auto floatSetters = [](TStySpinType Type) {
        std::vector<TFloatSet> setters{&TStySpinEdit::SetIncrementFloat, &TStySpinEdit::SetIncrementFloatPage};
        if (Type == sptFloat) setters.push_back(&TStySpinEdit::SetFloatValue);
        if (Type == sptDate) setters.push_back(&TStySpinEdit::SetDateValue);
        if (Type == sptTime) setters.push_back(&TStySpinEdit::SetTimeValue);
        return setters;
    };
    // Five types, three ranges and two settings of smart make 30 runs. Each has a new control that
    // is deleted at its end, so no run starts from values another one left behind.
    for (TStySpinType type : {sptNormal, sptFloat, sptHex, sptDate, sptTime}) {
        for (const TRange& range : ranges) {
            for (bool smart : {false, true}) {
                auto* spin = Child<TStySpinEdit>(form, 10, 40, 80, 21);
                spin->SetSpinType(type);
                spin->SetPrecision(type == sptFloat ? 2 : 0);
                spin->SetIncrementSmart(smart);
                // The Integer and the Double limits are set from the same pair whatever the type
                // is, and check then compares the value of the type in use.
                spin->SetMinValue(range.Min);
                spin->SetMaxValue(range.Max);
                spin->SetMinFloatValue(range.Min);
                spin->SetMaxFloatValue(range.Max);
                // The text is checked for every type, the value only through the getter that
                // belongs to the type: sptNormal and sptFloat against the range, dates and times
                // against the years 1 to 9999. For sptHex the text check is the only one.
                auto check = [&](const char* Step) {
                    const AnsiString where = AnsiString(Step) + " type " + IntToStr(Integer(type)) + " range " +
                                             IntToStr(range.Min) + ": " + spin->Text();
                    EXPECT_TRUE(ShowsANumber(spin->Text())) << where;
                    if (type == sptNormal && range.Min != range.Max) {
                        EXPECT_GE(spin->Value(), range.Min) << where;
                        EXPECT_LE(spin->Value(), range.Max) << where;
                    }
                    if (type == sptDate || type == sptTime) {
                        const TDateTime value = type == sptDate ? spin->DateValue() : spin->TimeValue();
                        EXPECT_GE(value, EncodeDate(1, 1, 1)) << where;
                        // The upper bound is the day after 31 December 9999 and is itself
                        // excluded, so every time of day on that last day still passes.
                        EXPECT_LT(value, EncodeDate(9999, 12, 31) + 1) << where;
                    }
                    if (type == sptFloat) {
                        EXPECT_TRUE(std::isfinite(spin->FloatValue())) << where;
                        if (range.Min != range.Max) {
                            EXPECT_GE(spin->FloatValue(), range.Min) << where;
                            EXPECT_LE(spin->FloatValue(), range.Max) << where;
                        }
                    }
                };
                // Four keys at three caret positions give 12 steps after each value set, with a
                // check after each step. The caret is placed again before every key, so its
                // position does not depend on what the step before left.
                auto steps = [&](const char* Step) {
                    for (Word key : {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT}) {
                        for (Integer caret : {0, 1, 5}) {
                            spin->SetSelStart(caret);
                            spin->Perform(WM_KEYDOWN, key);
                            check(Step);
                        }
                    }
                };
                // Values pile up on purpose of the order: each setter leaves its last number in
                // force while the next one runs. SetValue and SetHexValue therefore come after
                // increments and a precision already taken from the limits.
                for (TIntSet set : intSetters(type)) {
                    for (Integer value : IntegerLimits()) {
                        (spin->*set)(value);
                        check("integer setter");
                        steps("integer setter and step");
                    }
                }
                for (TFloatSet set : floatSetters(type)) {
                    for (Double value : FloatLimits()) {
                        (spin->*set)(value);
                        check("float setter");
                        steps("float setter and step");
                    }
                }
                // Switches to each type and straight back, the control's own type included,
                // starting from whatever the loops above left. The check runs once the first type
                // is in force again, so it sees a value that went through both conversions.
                for (TStySpinType other : {sptNormal, sptFloat, sptHex, sptDate, sptTime}) {
                    spin->SetSpinType(other);
                    spin->SetSpinType(type);
                    check("type switch");
                }
                delete spin;
            }
        }
    }
}

}  // namespace
