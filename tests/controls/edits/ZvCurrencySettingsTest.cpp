/*
 * Checks how TZvCurrencySettings turns amounts into text and back. Amounts are Int64 values in
 * ten-thousandths, so 12345000 stands for 1234.50. Each test builds its settings from a locale
 * made by Locale, and some then switch to cmUser to set values of their own. Formatting picks a
 * positive or negative template and puts the grouped number and the symbol into it; parsing must
 * recover the amount from that text.
 */
#include "controls/edits/ZvCurrencySettings.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

namespace {

// Positive defaults to 3, the number followed by a space and the symbol, because most tests here
// are about the negative form. Decimals are always 2.
TFormatSettings Locale(const char* Symbol, char Thousand, char Decimal, Byte Negative, Byte Positive = 3)
{
    TFormatSettings s;
    s.CurrencyString = Symbol;
    s.ThousandSeparator = Thousand;
    s.DecimalSeparator = Decimal;
    s.NegCurrFormat = Negative;
    s.CurrencyFormat = Positive;
    s.CurrencyDecimals = 2;
    return s;
}

std::string Utf8(const WideString& Text)
{
    return UTF8Encode(Text);
}

}  // namespace

TEST(ZvCurrencySettings, EveryNegativeTemplateRendersAndReadsBack)
{
    const char* german[16] = {"(EUR1.234,50)",  "-EUR1.234,50",  "EUR-1.234,50",  "EUR1.234,50-",
                              "(1.234,50EUR)",  "-1.234,50EUR",  "1.234,50-EUR",  "1.234,50EUR-",
                              "-1.234,50 EUR",  "-EUR 1.234,50", "1.234,50 EUR-", "EUR 1.234,50-",
                              "EUR -1.234,50",  "1.234,50- EUR", "(EUR 1.234,50)", "(1.234,50 EUR)"};
    // The residue is what a negative text keeps when its number is taken out: "-EUR 1.234,50"
    // leaves "-EUR " with the space.
    const char* residues[16] = {"(EUR)", "-EUR", "EUR-", "EUR-", "(EUR)", "-EUR", "-EUR", "EUR-",
                                "- EUR", "-EUR ", " EUR-", "EUR -", "EUR -", "- EUR", "(EUR )", "( EUR)"};
    for (Byte n = 0; n < 16; ++n) {
        // The cast to int is needed because a Byte would be printed as a character.
        SCOPED_TRACE(testing::Message() << "template " << int(n));
        TZvCurrencySettings euro(nullptr, Locale("EUR", '.', ',', n));
        EXPECT_EQ(Utf8(euro.FormatCurrency(-12345000)), german[n]);
        EXPECT_EQ(Utf8(euro.NegativeResidue()), residues[n]);
        EXPECT_EQ(euro.ParseCurrency(euro.FormatCurrency(-12345000)), -12345000);
        EXPECT_EQ(euro.ParseCurrency(euro.FormatCurrency(12345000)), 12345000);

        // A decimal point: the "," of the template must not stay in the residue.
        TZvCurrencySettings dollar(nullptr, Locale("$", ',', '.', n));
        const WideString text = dollar.FormatCurrency(-98765432100);
        // The number must stand in the text whole, and no digit may come before it, so its
        // position has to equal that of the first digit.
        EXPECT_EQ(Utf8(text).find("9,876,543.21"), Utf8(text).find_first_of("0123456789")) << Utf8(text);
        EXPECT_EQ(dollar.ParseCurrency(text), -98765432100);
        EXPECT_EQ(dollar.ParseCurrency(dollar.FormatCurrency(10000)), 10000);
    }
}

TEST(ZvCurrencySettings, PositiveTemplatesZeroAndNumberPosition)
{
    const char* expected[4] = {"EUR0,00", "0,00EUR", "EUR 0,00", "0,00 EUR"};
    for (Byte n = 0; n < 4; ++n) {
        TZvCurrencySettings euro(nullptr, Locale("EUR", '.', ',', 8, n));
        EXPECT_EQ(Utf8(euro.FormatCurrency(0)), expected[n]);
    }
    TZvCurrencySettings euro(nullptr, Locale("EUR", '.', ',', 8, 0));
    // The second argument asks for the negative template although zero has no sign. Without it the
    // same object would give "EUR0,00".
    EXPECT_EQ(Utf8(euro.FormatCurrency(0, true)), "-0,00 EUR");
    // The position counts from 1 and the symbol takes one place whatever its length. The number is
    // thus second both after the symbol in the positive template and after the minus in the
    // negative one.
    EXPECT_EQ(euro.NumberPosition(5), 2);
    EXPECT_EQ(euro.NumberPosition(-5), 2);
    euro.SetSystemDefaults(cmUser);
    euro.SetPositiveFormatStr(u"\u00A4");
    // A template with the symbol alone has no place for a number, which is answered with 0.
    EXPECT_EQ(euro.NumberPosition(5), 0);
}

TEST(ZvCurrencySettings, GroupingDigitsAndSeparators)
{
    TZvCurrencySettings c(nullptr, Locale("EUR", '.', ',', 8));
    c.SetSystemDefaults(cmUser);
    struct Case {
        Byte GroupSize, Digits;
        WideChar Thousand;
        Int64 Value;
        const char* Number;
    } cases[] = {
        {3, 2, u'.', 12345678900000, "1.234.567.890,00"},
        {0, 2, u'.', 12345678900000, "1234567890,00"},  // no grouping, no endless loop
        {3, 2, 0, 12345678900000, "1234567890,00"},     // no separator
        {4, 2, u'.', 12345678900000, "12.3456.7890,00"},
        {3, 0, u'.', 12345678900000, "1.234.567.890"},
        {3, 3, u'.', 12345, "1,234"},
        {3, 2, u'.', 12399, "1,23"},  // cut, not rounded
        {3, 2, u'.', 999, "0,09"},
        {3, 4, u'.', INT64_MIN, "922.337.203.685.477,5808"},
    };
    // The object is shared, so each case sets all three values and nothing carries over. With
    // groups of 4, 1234567890 becomes 12.3456.7890. The smallest Int64 is the limit case, since
    // its positive value does not fit into an Int64; the result carries no sign.
    for (const Case& k : cases) {
        c.GroupSize = k.GroupSize;
        c.CurrencyDigits = k.Digits;
        c.ThousandSeparator = k.Thousand;
        EXPECT_EQ(Utf8(c.FormatGroupedNumber(k.Value)), k.Number);
    }
}

TEST(ZvCurrencySettings, TextThatIsNoAmountReadsZero)
{
    TZvCurrencySettings c(nullptr, Locale("EUR", '.', ',', 8));
    // In turn: nothing at all, a symbol without digits, two decimal separators, a number too large
    // for Int64, and a lone minus.
    for (const char16_t* text : {u"", u"EUR", u"1,2,3", u"99999999999999999999", u"-"})
        EXPECT_EQ(c.ParseCurrency(text), 0) << Utf8(text);
    // Two minus signs cancel out, so this reads as plus 12.5, or 125000 ten-thousandths.
    EXPECT_EQ(c.ParseCurrency(u"--12,5"), 125000);
}

TEST(ZvCurrencySettings, AssignCopiesTheUserSettings)
{
    TZvCurrencySettings source(nullptr, Locale("EUR", '.', ',', 8));
    source.SetSystemDefaults(cmUser);
    source.SetSymbol(u"CHF");
    source.SetNegativeFormatStr(u"(1,1 \u00A4)");
    source.CurrencyDigits = 3;
    TZvCurrencySettings target(nullptr, Locale("$", ',', '.', 1));
    Integer changes = 0;
    target.OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    target.Assign(&source);
    // The target was built with "$" and a decimal point, so the symbol, the comma, the three
    // digits and the brackets all come from the source.
    EXPECT_EQ(Utf8(target.FormatCurrency(-10000)), "(1,000 CHF)");
    EXPECT_FALSE(target.NegativeHasMinus());
    EXPECT_EQ(Utf8(target.NegativeResidue()), "( CHF)");
    // A source that follows the system hands over that mode rather than its own locale's values.
    source.SetSystemDefaults(cmSystem);
    target.Assign(&source);
    EXPECT_EQ(Utf8(target.Symbol()), "$");  // back to its own locale
    // Neither call to Assign fires the target's OnChange.
    EXPECT_EQ(changes, 0);
}
