/*
 * Checks how the masked edit model turns values into text and back for its data types, without
 * simulating keystrokes. The tests pick a type and a text through the fixture's Edit, call
 * SetValue, an accessor, CheckRange or Loaded, and compare the text, the value read and the number
 * of validation events. Two ways of failing are kept apart: text that cannot be read gives 0 and
 * an event, while a value that does not fit makes SetValue throw. A fixed date source replaces the
 * clock, so results that depend on today stay the same.
 */
#include "controls/edits/ZvMaskEditModel.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "tests/support/NumericLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

struct TFixedToday : TDateSource {
    TDateTime Now() const override { return EncodeDate(2026, 6, 15) + EncodeTime(13, 5, 0, 0); }
};

class MaskValueTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The source is registered globally by address and lives in this fixture, so TearDown has
        // to remove it before the fixture is destroyed.
        SetDateSource(&today);
        settings.DateSeparator = '.';
        model = std::make_unique<TZvMaskEditModel>(settings);
        model->OnValidationError = TNotifyEvent::Bind([this](TObject*) { ++errors; });
    }
    void TearDown() override { SetDateSource(nullptr); }

    TZvMaskEditModel& Edit(TZvMaskDataType Type, const WideString& Text = WideString())
    {
        model->SetDataType(Type);
        // Written after the type change, so it replaces whatever that change made of the old text.
        model->Text = Text;
        return *model;
    }

    TFixedToday today;
    TFormatSettings settings = TFormatSettings::Invariant();
    std::unique_ptr<TZvMaskEditModel> model;
    int errors = 0;
};

}  // namespace

TEST_F(MaskValueTest, AccessorsRefuseOtherDataTypes)
{
    using TRead = void (*)(TZvMaskEditModel&);
    const std::pair<TRead, const char*> accessors[] = {
        {[](TZvMaskEditModel& e) { e.AsInteger(); }, "No integer entered"},
        {[](TZvMaskEditModel& e) { e.AsWord(); }, "No word entered"},
        {[](TZvMaskEditModel& e) { e.AsFloat(); }, "No float entered"},
        {[](TZvMaskEditModel& e) { e.AsDate(); }, "No date entered"},
        {[](TZvMaskEditModel& e) { e.AsTime(); }, "No time entered"},
        {[](TZvMaskEditModel& e) { e.AsDateTime(); }, "No datetime entered"}};
    // Which accessors each type allows, one letter per accessor in the order above.
    const char* allowed[] = {"I.....", ".W....", "..F...", "..F...", "..F...", "..F...",
                             "...D.T", "....TT", "I.....", "......", "...DTT"};
    for (Integer type = mdInteger; type <= mdDateTime; ++type) {
        TZvMaskEditModel& edit = Edit(static_cast<TZvMaskDataType>(type));
        for (size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(testing::Message() << type << " " << accessors[i].second);
            if (allowed[type][i] != '.') {
                EXPECT_NO_THROW(accessors[i].first(edit));
                continue;
            }
            try {
                accessors[i].first(edit);
                // Reached when the accessor did not throw. An exception of another class passes
                // the handler below and fails the test too.
                ADD_FAILURE();
            } catch (const EZvWrongDataType& e) {
                EXPECT_EQ(e.Message(), accessors[i].second);
            }
        }
        // AsCurrency has no such restriction and may be called for each of the types.
        EXPECT_NO_THROW(edit.AsCurrency());
    }
}

TEST_F(MaskValueTest, WholeNumbersInABase)
{
    model->Base = 16;
    EXPECT_EQ(Edit(mdInteger, u"-1F").AsInteger(), -31);
    model->SetValue(255);
    EXPECT_EQ(model->Text, u"FF");
    model->Base = 2;
    // The fraction is cut off, not rounded: -5.9 becomes -5, which is -101 in base 2.
    model->SetValue(-5.9);
    EXPECT_EQ(model->Text, u"-101");
    // Base is still 2. A word has no sign, so -7 is written as 7, binary 111.
    Edit(mdWord).SetValue(-7);
    EXPECT_EQ(model->Text, u"111");
    EXPECT_EQ(errors, 0);
}

TEST_F(MaskValueTest, ValuesOutsideTheirTypeFailInsteadOfWrapping)
{
    for (const auto& [type, text] : {std::pair{mdInteger, u"2147483648"}, std::pair{mdWord, u"4294967296"},
                                     std::pair{mdInteger, u"99999999999999999999"}, std::pair{mdWord, u"-1"}}) {
        Edit(type, text);
        // Reset after Edit, because changing the type reads the unreadable text of the previous
        // row and may raise an event of its own.
        errors = 0;
        EXPECT_EQ(type == mdInteger ? model->AsInteger() : model->AsWord(), 0u) << UTF8Encode(text);
        EXPECT_EQ(errors, 1);
    }
    EXPECT_EQ(Edit(mdWord, u"4294967295").AsWord(), 4294967295u);
    // 3e9 is above 2147483647 and 5e9 above 4294967295. Currency keeps four decimals in 64 bits
    // and ends near 9.2e14, well below 1e16.
    EXPECT_THROW(Edit(mdInteger).SetValue(3e9), EConvertError);
    EXPECT_THROW(Edit(mdWord).SetValue(5e9), EConvertError);
    EXPECT_THROW(Edit(mdCurrency).SetValue(1e16), EConvertError);
    EXPECT_THROW(Edit(mdFloat).SetValue(std::numeric_limits<double>::quiet_NaN()), EConvertError);
}

TEST_F(MaskValueTest, RealNumbersWithOneSeparatorPair)
{
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma);
        model->SetSeparators(comma ? u'.' : u',', comma ? u',' : u'.');
        model->Decimals = 2;
        Edit(mdThousands).SetValue(-2000000.5);
        EXPECT_EQ(model->Text, comma ? u"-2.000.000,50" : u"-2,000,000.50");
        EXPECT_DOUBLE_EQ(model->AsFloat(), -2000000.5);
        model->Decimals = 1;
        Edit(mdFloat).SetValue(2.5);
        EXPECT_EQ(model->Text, comma ? u"2,5" : u"2.5");
        model->Text = comma ? u"1,25" : u"1.25";
        // Decimals is 1 here, yet mdFloat reads both decimals that are in the text, while mdFixed
        // holds to the setting and gives 1.2.
        EXPECT_DOUBLE_EQ(model->AsFloat(), 1.25);
        EXPECT_DOUBLE_EQ(Edit(mdFixed, comma ? u"1,25" : u"1.25").AsFloat(), 1.2);
    }
    model->SetSeparators(u',', u',');
    EXPECT_TRUE(model->SeparatorsClash()) << "kept as given, no grouping with them";
    model->Decimals = 2;
    Edit(mdThousands).SetValue(1234567);
    EXPECT_EQ(model->Text, u"1234567,00");
    EXPECT_EQ(errors, 0);
}

TEST_F(MaskValueTest, SuffixStaysBehindTheValue)
{
    model->Suffix = u" mm";
    Edit(mdFloat).SetValue(2.5);
    EXPECT_EQ(model->Text, u"2.5 mm");
    EXPECT_DOUBLE_EQ(model->AsFloat(), 2.5);
    Edit(mdCurrency).SetValue(2.5);
    // Currency text does not take the suffix.
    EXPECT_EQ(model->Text.find(u"mm"), WideString::npos);
}

TEST_F(MaskValueTest, CurrencyAndDatesThroughTheirFormats)
{
    Edit(mdCurrency).SetValue(-12.5);
    // FormatCurrency takes ten-thousandths, so -12.5 is passed as -125000.
    EXPECT_EQ(model->Text, model->CurrencySettings()->FormatCurrency(-125000));
    EXPECT_DOUBLE_EQ(model->AsFloat(), -12.5);

    model->DateFormat()->SetFormat(dfCustom);
    model->DateFormat()->SetFormatStr("dd/MM/yyyy");
    Edit(mdDate).SetValue(EncodeDate(2026, 1, 31));
    EXPECT_EQ(model->Text, u"31.01.2026");
    EXPECT_DOUBLE_EQ(model->AsDateTime(), EncodeDate(2026, 1, 31));
    // Changing the format rewrites the text on display, with no new value set.
    model->DateFormat()->SetFormatStr("yyyy/MM/dd");
    EXPECT_EQ(model->Text, u"2026.01.31");
    EXPECT_EQ(Edit(mdDate, u"2026.02.31").AsDate(), 0);
    EXPECT_EQ(errors, 1);
    // A text without a date reads as the text before the last change.
    model->PreviousText = u"2026.01.30";
    EXPECT_DOUBLE_EQ(model->AsDate(), EncodeDate(2026, 1, 30));
    model->Text.clear();
    EXPECT_DOUBLE_EQ(model->AsDate(), EncodeDate(2026, 1, 30));
    EXPECT_EQ(errors, 1);
    // Cleared so that the unreadable time further down gives 0 and does not fall back to this
    // date.
    model->PreviousText.clear();

    model->TimeFormat()->SetFormat(tfCustom);
    model->TimeFormat()->SetFormatStr("HH:mm");
    Edit(mdDateTime).SetValue(EncodeDate(2026, 3, 4) + EncodeTime(7, 30, 0, 0));
    EXPECT_EQ(UTF8Encode(model->Text), "2026.03.04 " + TimeToStr(EncodeTime(7, 30, 0, 0), settings))
        << "the time as the run-time library writes it";
    EXPECT_DOUBLE_EQ(model->AsDate(), EncodeDate(2026, 3, 4));
    // A time is a fraction of a day; the tolerance of 1e-9 is less than a tenth of a millisecond.
    EXPECT_NEAR(model->AsTime(), EncodeTime(7, 30, 0, 0), 1e-9);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(Edit(mdTime, u"25:00").AsTime(), 0);
    EXPECT_EQ(errors, 2) << "a time that cannot be read";
    // Midnight is 0 as well, so the event alone tells it from a time that could not be read.
    EXPECT_EQ(Edit(mdTime, u"00:00").AsTime(), 0);
    EXPECT_EQ(errors, 2);
}

TEST_F(MaskValueTest, SwitchingTheDataTypeCarriesTheValue)
{
    model->Decimals = 2;
    Edit(mdInteger, u"12");
    model->SetDataType(mdFixed);
    EXPECT_EQ(model->Text, u"12.00");
    model->SetDataType(mdWord);
    EXPECT_EQ(model->Text, u"12");
    model->SetEditMask(u"(999)");
    model->SetDataType(mdMask);
    // A mask does not take the number over and starts with blanks.
    EXPECT_EQ(model->Text, u"(___)");
    model->DateFormat()->SetFormat(dfCustom);
    model->DateFormat()->SetFormatStr("dd/MM/yyyy");
    model->SetDataType(mdDate);
    // The blank mask holds no date to carry over, so the fixed today is used.
    EXPECT_EQ(model->Text, u"15.06.2026");
    model->SetDataType(mdString);
    EXPECT_EQ(model->Text, u"15.06.2026");
    // 1e is an unfinished number: the switch reports it once and goes on with 0.
    Edit(mdFloat, u"1e").SetDataType(mdInteger);
    EXPECT_EQ(model->Text, u"0");
    EXPECT_EQ(errors, 1);
}

TEST_F(MaskValueTest, RangeCheckClampsAfterTheEvent)
{
    int calls = 0;
    // The handler gets the value by reference, and the bounds come with the maximum first. This
    // one leaves the value at 12, so the clamp to 10 follows.
    model->OnRangeError = TZvRangeErrorEvent::Bind([&](TObject*, Double& Value, Double Max, Double Min) {
        ++calls;
        EXPECT_EQ(Max, 10);
        EXPECT_EQ(Min, 0);
        EXPECT_EQ(Value, 12);
    });
    model->RangeCheck = true;
    model->MinValue = 0;
    model->MaxValue = 10;
    Edit(mdInteger, u"12").CheckRange();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(model->Text, u"10");
    // A value in range that the handler puts in is kept: -3 becomes 0.5 and not the minimum 0.
    model->OnRangeError = TZvRangeErrorEvent::Bind([](TObject*, Double& Value, Double, Double) { Value = 0.5; });
    Edit(mdFloat, u"-3").CheckRange();
    EXPECT_EQ(model->Text, u"0.5");
    // A lone minus is emptied without going through the handler, which would have left 0.5. The
    // same happens below with RangeCheck off.
    Edit(mdFloat, u"-").CheckRange();
    EXPECT_EQ(model->Text, u"");
    model->RangeCheck = false;
    Edit(mdInteger, u"-").CheckRange();
    EXPECT_EQ(model->Text, u"");
    EXPECT_NO_THROW(Edit(mdString, u"x").CheckRange());
}

TEST_F(MaskValueTest, StoredValueAndLoading)
{
    // This too depends on the enum order: the types up to mdTime store their value, those behind
    // it do not.
    for (Integer type = mdInteger; type <= mdDateTime; ++type)
        EXPECT_EQ(Edit(static_cast<TZvMaskDataType>(type)).ValueStored(), type <= mdTime) << type;

    model->SetSeparators(u'.', u',');
    // The loaded text has a point although the point is the group separator here. Loaded must read
    // it as the decimal mark, giving 3,175 and not 3175.
    Edit(mdFloat, u"3.175").Loaded();
    EXPECT_EQ(model->Text, u"3,175");
    EXPECT_DOUBLE_EQ(model->AsFloat(), 3.175);
    Edit(mdFixed, u"-5").Loaded();
    EXPECT_EQ(model->Text, u"-5");

    model->SetEditMask(u"99");
    // The x does not fit the first position, so the whole text is given up, the 1 included.
    Edit(mdMask, u"x1").Loaded();
    EXPECT_EQ(model->Text, u"__");
    // A stored date is ignored while the type is a mask.
    model->ReadStoredDateTime(EncodeDate(2026, 1, 2));
    EXPECT_EQ(model->Text, u"__");
}

TEST_F(MaskValueTest, MaskTextReadsWithoutLiterals)
{
    model->SetEditMask(u"(999)-99");
    EXPECT_EQ(Edit(mdMask, u"(123)-45").AsInteger(), 12345);
    EXPECT_EQ(model->MaskTextWithoutLiterals(), u"12345");
    // Open positions are left out and not read as zeros, so 1_3 gives 13.
    EXPECT_EQ(Edit(mdMask, u"(1_3)-__").AsInteger(), 13);
}

// Every typed value, range and step at the limits of the number types: the value either raises or shows, the
// range check holds it, and no operation is undefined (the sanitizers end the run on one).
TEST_F(MaskValueTest, ValuesRangesAndStepsAtTheLimits)
{
    const TZvMaskDataType types[] = {mdInteger,  mdWord, mdFloat, mdFixed,   mdThousands,
                                     mdCurrency, mdDate, mdTime,  mdDateTime};
    model->RangeCheck = true;
    for (const TZvMaskDataType type : types) {
        for (const Integer base : {10, 16}) {
            for (const Double bound : FloatLimits()) {
                for (const Double value : FloatLimits()) {
                    // Empties the text first, so a SetValue that throws below leaves no value from
                    // the previous round.
                    Edit(type);
                    model->Base = base;
                    // A negative bound puts the minimum above the maximum, and the model has to
                    // get through that as well.
                    model->MinValue = -bound;
                    model->MaxValue = bound;
                    try {
                        model->SetValue(value);
                    } catch (const EConvertError&) {
                    }
                    model->CheckRange();
                    if (type == mdFloat || type == mdFixed || type == mdThousands) {
                        const Double shown = model->AsFloat();
                        EXPECT_TRUE(std::isfinite(shown)) << type << " " << value;
                        // With reversed, infinite or NaN bounds there is no limit to compare with.
                        // The small factor allows for rounding on the way through text.
                        if (bound >= 0 && std::isfinite(bound)) EXPECT_LE(std::fabs(shown), bound * (1 + 1e-12));
                    }
                    // In a date such as 31.01.2026 these are the starts of day, month and year. In
                    // a short text they may lie past the end, which the steps must bear too.
                    for (const Integer caret : {1, 4, 7}) {
                        model->SelStart = caret;
                        model->StepUp();
                        model->StepDown();
                    }
                }
            }
        }
    }
}
