/*
 * Checks conversion between numbers and text in bases from 2 to 36. Whole numbers go through
 * ParseInBase and FormatInBase, and real numbers add a separator, a count of decimals and a style.
 * The tables pair input with exact output, and the tests around them cover the ends of the Int64
 * range, where too large a value must raise EConvertError instead of wrapping.
 */
#include "controls/edits/ZvBaseNumbers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

TEST(BaseNumbers, ParseAndFormatWholeNumbersInEachBase)
{
    // Text and Shown differ where parsing is lenient: lower case is accepted, "G1" in base 16
    // skips the G, a repeated minus counts once, and a text without digits is 0.
    struct Case {
        Integer Base;
        const char16_t* Text;
        Int64 Value;
        const char16_t* Shown;
    } cases[] = {
        {16, u"-1F", -31, u"-1F"}, {16, u"ff", 255, u"FF"},  {2, u"101", 5, u"101"},  {8, u"777", 511, u"777"},
        {36, u"Z", 35, u"Z"},      {36, u"-10", -36, u"-10"}, {10, u"", 0, u"0"},     {10, u"-", 0, u"0"},
        {10, u"-42", -42, u"-42"}, {16, u"G1", 1, u"1"},     {2, u"--1", -1, u"-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8Encode(c.Text));
        EXPECT_EQ(ParseInBase(c.Base, c.Text), c.Value);
        EXPECT_EQ(FormatInBase(c.Base, c.Value), c.Shown);
    }
    // The lowest Int64 has no positive counterpart, so neither direction may build the magnitude
    // in an Int64 and negate it.
    EXPECT_EQ(FormatInBase(16, std::numeric_limits<Int64>::min()), u"-8000000000000000");
    EXPECT_EQ(ParseInBase(16, u"-8000000000000000"), std::numeric_limits<Int64>::min());
    // Overflow depends on the value, not the length: a hundred leading zeros are harmless.
    EXPECT_EQ(ParseInBase(2, WideString(100, u'0') + u"1"), 1);
}

TEST(BaseNumbers, OverflowIsAConversionFailure)
{
    // The first case is one above the highest Int64; the second is 2 to the power 64, which would
    // wrap to 0 in 64-bit arithmetic.
    const std::pair<Integer, WideString> cases[] = {{16, u"8000000000000000"},
                                                    {2, u"1" + WideString(64, u'0')},
                                                    {10, u"99999999999999999999"},
                                                    {36, u"ZZZZZZZZZZZZZZ"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(UTF8Encode(c.second));
        EXPECT_THROW(ParseInBase(c.first, c.second), EConvertError);
    }
    EXPECT_THROW(FormatRealInBase(16, 2, 1e30, u'.'), EConvertError);
}

TEST(BaseNumbers, RealNumbersRenderInEachStyle)
{
    struct Case {
        TZvRealStyle Style;
        Integer Base;
        Integer Decimals;
        Double Value;
        WideChar Separator;
        // Used by rsGrouped only; 0 switches grouping off.
        WideChar Thousand;
        const char16_t* Shown;
    } cases[] = {
        {rsTrimmed, 10, 1, 2.50, u'.', u',', u"2.5"},
        {rsTrimmed, 10, 1, 3.0, u'.', u',', u"3"},
        {rsTrimmed, 10, 2, 0.0, u',', u'.', u"0"},
        {rsFixed, 10, 2, 12, u',', u'.', u"12,00"},
        {rsFixed, 16, 2, 1.5, u'.', u',', u"1.80"},
        {rsFixed, 2, 0, 5, u'.', u',', u"101"},
        {rsGrouped, 10, 2, -2000000.5, u'.', u',', u"-2,000,000.50"},
        {rsGrouped, 10, 0, -123456, u',', u'.', u"-123.456"},
        {rsGrouped, 10, 1, 999, u'.', u',', u"999.0"},
        {rsGrouped, 10, 1, 1234567, u'.', 0, u"1234567.0"},
        {rsFixed, 16, 1, -0.5, u'.', u',', u"-0.8"},
    };
    // Decimals are digits of the given base: 1.5 in base 16 is 1 and 8/16, shown as "1.80". For
    // -0.5 the whole part is 0, so the sign cannot be taken from it.
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8Encode(c.Shown));
        EXPECT_EQ(FormatReal(c.Style, c.Base, c.Decimals, c.Value, c.Separator, c.Thousand), c.Shown);
    }
}

TEST(BaseNumbers, RealNumbersReadAtTheGivenSeparator)
{
    struct Case {
        Integer Base;
        const char16_t* Text;
        WideChar Separator;
        Double Value;
    } cases[] = {
        {10, u"2.5", u'.', 2.5}, {10, u"2,5", u',', 2.5},   {10, u"-.5", u'.', -0.5}, {10, u"-0.25", u'.', -0.25},
        {16, u"1.8", u'.', 1.5}, {2, u"-1.1", u'.', -1.5}, {10, u"", u'.', 0},       {10, u"-3,", u',', -3},
    };
    // "-.5" and "-0.25" need the sign kept apart from a zero whole part; "-1.1" in base 2 is -(1 +
    // 1/2).
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8Encode(c.Text));
        EXPECT_DOUBLE_EQ(ParseRealInBase(c.Base, c.Text, c.Separator), c.Value);
    }
    // With ',' as separator the points are stray characters, and here they are an error.
    EXPECT_THROW(ParseRealInBase(10, u"1.2.3", u','), EConvertError);
}
