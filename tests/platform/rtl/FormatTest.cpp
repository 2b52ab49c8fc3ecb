/*
 * Runs Format over tables of directives, arguments and expected text. The first table is formatted
 * twice, with the invariant settings and with a decimal comma, which shows which directives depend
 * on the settings. The second table reuses the row type for calls that must raise EConvertError,
 * where only the format and the arguments count. Pointers have a test of their own because their
 * width depends on the platform.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "tests/support/DecimalComma.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct FormatCase {
    const char* format;
    TVarRecs args;
    const char* point;  // with the invariant settings
    const char* comma;  // with a decimal comma; nullptr when the same
};

}  // namespace

TEST(Format, DirectivesUnderDecimalPointAndComma)
{
    // The smallest Int64 has no positive counterpart in its type, so code that simply negated it
    // before printing would overflow.
    const Int64 big = std::numeric_limits<Int64>::min();
    // Some rows pin down rules that are easy to break. Under %u a -1 prints as 32 or 64 bits,
    // depending on its argument type. Width and precision of %s count characters, not bytes: "%4s"
    // pads the two-byte "ä" with three blanks. "%.0f" rounds 2.5 up to 3, and -0.4 gives 0 without
    // a sign. An index also moves the position for what follows: in "%1:s %0:s %s" the last
    // directive takes argument 1, hence "b a b". A star takes its number from the arguments ahead
    // of the value.
    const FormatCase cases[] = {
        {"plain 100%%", {}, "plain 100%", nullptr},
        {"%d|%5d|%-5d|%.3d|%.3d", {7, 42, 42, 5, -5}, "7|   42|42   |005|-005", nullptr},
        {"%d", {big}, "-9223372036854775808", nullptr},
        {"%dh:%.2dm:%.2ds", {1, 2, 3}, "1h:02m:03s", nullptr},
        {"%u|%u", {-1, Int64{-1}}, "4294967295|18446744073709551615", nullptr},
        {"%x|%x|%.4x|%X", {255, -1, 10, Int64{-2}}, "FF|FFFFFFFF|000A|FFFFFFFFFFFFFFFE", nullptr},
        {"%s|%6s|%-6s|%.2s", {"a", "abc", "abc", "abcdef"}, "a|   abc|abc   |ab", nullptr},
        {"%.2s|%4s", {"\xC3\xA4\xC3\xB6\xC3\xBC", "\xC3\xA4"}, "\xC3\xA4\xC3\xB6|   \xC3\xA4", nullptr},
        {"%s%s", {'x', AnsiString("y")}, "xy", nullptr},
        {"%s|%.1s",
         {WideString(u"\u00e4b"), WideString(u"\u00f6c")},
         "\xC3\xA4"
         "b|\xC3\xB6",
         nullptr},
        {"%f|%.1f|%.0f|%.0f", {1.5, 0.05, 2.5, -0.4}, "1.50|0.1|3|0", "1,50|0,1|3|0"},
        {"%8.3f|%-8.1f|", {3.14159, -2.0}, "   3.142|-2.0    |", "   3,142|-2,0    |"},
        {"%e|%.3e", {1000.0, -0.000123456}, "1.00000000000000E+003|-1.23E-004", "1,00000000000000E+003|-1,23E-004"},
        {"%g|%g|%g|%g", {0.5, 1e20, 123456.0, 1e-5}, "0.5|1E20|123456|1E-5", "0,5|1E20|123456|1E-5"},
        {"%n|%.0n|%n", {1234567.891, -1234.5, 12.0}, "1,234,567.89|-1,235|12.00", "1.234.567,89|-1.235|12,00"},
        {"%m|%m|%.0m",
         {1234.5, -3.0, 7.0},
         "$1,234.50|($3.00)|$7",
         "1.234,50 \xE2\x82\xAC|-3,00 \xE2\x82\xAC|7 \xE2\x82\xAC"},
        {"%1:s %0:s %s", {"a", "b", "c"}, "b a b", nullptr},
        {"%*d|%-*d|%.*f|%*.*f", {4, 1, 3, 2, 2, 1.0, 6, 1, 2.25}, "   1|2  |1.00|   2.3", "   1|2  |1,00|   2,3"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(Format(c.format, c.args, TFormatSettings::Invariant()), c.point) << c.format;
        EXPECT_EQ(Format(c.format, c.args, DecimalComma()), c.comma ? c.comma : c.point) << c.format;
    }
}

TEST(Format, PointerShowsAllHexDigits)
{
    int value = 0;
    const AnsiString text = Format("%p", {static_cast<const void*>(&value)});
    // Two digits stand for each byte, so leading zeros are kept and the width is fixed; a null
    // pointer gives zeros only.
    EXPECT_EQ(text.size(), sizeof(void*) * 2);
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), AnsiString::npos);
    EXPECT_EQ(Format("%p", {static_cast<const void*>(nullptr)}), AnsiString(sizeof(void*) * 2, '0'));
}

TEST(Format, BadDirectivesAndArgumentsRaiseConvertError)
{
    // Types are not converted: even the integer 1 is refused for %f. Other rows name an argument
    // past the end, use an unknown letter, break off before the type letter, or give a width too
    // large for 32 bits.
    const FormatCase cases[] = {
        {"%d", {1.5}, "", nullptr},    {"%f", {1}, "", nullptr},       {"%s", {7}, "", nullptr},
        {"%x", {"a"}, "", nullptr},    {"%p", {1}, "", nullptr},       {"%d %d", {1}, "", nullptr},
        {"%2:d", {1, 2}, "", nullptr}, {"%*d", {"x", 1}, "", nullptr}, {"%k", {1}, "", nullptr},
        {"50%", {}, "", nullptr},      {"%5", {1}, "", nullptr},       {"%99999999999d", {1}, "", nullptr},
    };
    for (const FormatCase& c : cases) {
        try {
            Format(c.format, c.args, TFormatSettings::Invariant());
            // Reached only when Format returns normally. It is not an exception, so the handler
            // below does not catch it and the loop goes on with the next row.
            ADD_FAILURE() << "no error for " << c.format;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), AnsiString("Format '") + c.format + "' invalid or incompatible with argument");
        }
    }
}
