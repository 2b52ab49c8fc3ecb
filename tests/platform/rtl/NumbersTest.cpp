/*
 * Checks the conversions between numbers and text, and the rounding, scaling and random helpers,
 * mostly by tables of inputs and exact results. Text conversions run under two settings, one with
 * a decimal point and one with a decimal comma, so that no result depends on the machine's locale.
 * Conversions that report failure must leave their output variable alone, which the tests see by
 * presetting it to a marker value. Out-of-range and non-finite input has its own rows, since some
 * functions raise on it and others clamp.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Swaps the two separators of the invariant settings, so a routine that ignores its settings
// argument gives a visibly wrong text.
TFormatSettings DecimalComma()
{
    TFormatSettings s = TFormatSettings::Invariant();
    s.DecimalSeparator = ',';
    s.ThousandSeparator = '.';
    return s;
}

const TFormatSettings kPoint = TFormatSettings::Invariant();
const TFormatSettings kComma = DecimalComma();

}  // namespace

TEST(Numbers, IntegerToText)
{
    EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToStr(std::numeric_limits<Int64>::max()), "9223372036854775807");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0, 0), "0");
    // The second argument is a minimum width and never cuts digits. A negative number shows its
    // two's complement bits at the width of its type, 8 digits for Integer and 16 for Int64.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(Int64{-1}, 2), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(Int64{0x123456789A}, 12), "00123456789A");
}

TEST(Numbers, TextToInteger)
{
    // Hexadecimal text may use the full unsigned range of the type, so "$FFFFFFFF" is -1 as an
    // Integer but 4294967295 as an Int64, while decimal 2147483648 is refused for 32 bits. Leading
    // blanks are accepted, trailing ones are not.
    struct {
        const char* text;
        bool valid32;
        Integer value32;
        bool valid64;
        Int64 value64;
    } const cases[] = {
        {"0", true, 0, true, 0},
        {"  -17", true, -17, true, -17},
        {"+5", true, 5, true, 5},
        {"$ff", true, 255, true, 255},
        {"0x1F", true, 31, true, 31},
        {"-$10", true, -16, true, -16},
        {"$FFFFFFFF", true, -1, true, 4294967295LL},
        {"2147483647", true, 2147483647, true, 2147483647},
        {"-2147483648", true, -2147483647 - 1, true, -2147483648LL},
        {"2147483648", false, 0, true, 2147483648LL},
        {"9223372036854775807", false, 0, true, std::numeric_limits<Int64>::max()},
        {"-9223372036854775808", false, 0, true, std::numeric_limits<Int64>::min()},
        {"$FFFFFFFFFFFFFFFF", false, 0, true, -1},
        {"9223372036854775808", false, 0, false, 0},
        {"$10000000000000000", false, 0, false, 0},
        {"", false, 0, false, 0},
        {"   ", false, 0, false, 0},
        {"-", false, 0, false, 0},
        {"$", false, 0, false, 0},
        {"0x", false, 0, false, 0},
        {"12 ", false, 0, false, 0},
        {"1.0", false, 0, false, 0},
        {"1e3", false, 0, false, 0},
        {"--1", false, 0, false, 0},
        {"$G", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        // The marker 99 must survive a failed conversion, and it doubles as the default passed to
        // the Def variants.
        Integer v32 = 99;
        Int64 v64 = 99;
        EXPECT_EQ(TryStrToInt(c.text, v32), c.valid32) << c.text;
        EXPECT_EQ(TryStrToInt64(c.text, v64), c.valid64) << c.text;
        EXPECT_EQ(StrToIntDef(c.text, 99), c.valid32 ? c.value32 : 99) << c.text;
        EXPECT_EQ(StrToInt64Def(c.text, 99), c.valid64 ? c.value64 : 99) << c.text;
        EXPECT_EQ(v32, c.valid32 ? c.value32 : 99) << c.text;
        EXPECT_EQ(v64, c.valid64 ? c.value64 : 99) << c.text;
    }
    try {
        StrToInt("12x");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12x' is not a valid integer value");
    }
    EXPECT_THROW(StrToInt64("99999999999999999999"), EConvertError);
}

TEST(Numbers, FloatToTextUnderPointAndComma)
{
    // Precision counts significant digits; digits counts decimals, or for ffExponent the least
    // number of exponent digits. A number with more integer digits than the precision turns to
    // exponent form: 1E15 has 16 digits against 15, and 99999.5 at 5 digits rounds up to 100000
    // and prints as 1E5. Exact ties go away from zero, so 0.125 gives 0.13, but 2.675 is stored
    // slightly below the tie and gives 2.67. A result that rounds to zero loses its minus sign.
    struct {
        Extended value;
        TFloatFormat format;
        int precision, digits;
        const char* point;
        const char* comma;
    } const cases[] = {
        {0.0, ffGeneral, 15, 0, "0", "0"},
        {-0.0, ffGeneral, 15, 0, "0", "0"},
        {0.1 + 0.2, ffGeneral, 15, 0, "0.3", "0,3"},
        {-1.25, ffGeneral, 15, 0, "-1.25", "-1,25"},
        {1e15, ffGeneral, 15, 0, "1E15", "1E15"},
        {999999999999999.0, ffGeneral, 15, 0, "999999999999999", "999999999999999"},
        {1.5e20, ffGeneral, 15, 0, "1.5E20", "1,5E20"},
        {0.0001, ffGeneral, 15, 0, "0.0001", "0,0001"},
        {0.00001234, ffGeneral, 15, 0, "1.234E-5", "1,234E-5"},
        {1e20, ffGeneral, 15, 2, "1E20", "1E20"},
        {123.456, ffGeneral, 4, 0, "123.5", "123,5"},
        {99999.5, ffGeneral, 5, 0, "1E5", "1E5"},
        {1000.0, ffExponent, 15, 3, "1.00000000000000E+003", "1,00000000000000E+003"},
        {0.0, ffExponent, 3, 2, "0.00E+00", "0,00E+00"},
        {-9.996, ffExponent, 3, 0, "-1.00E+1", "-1,00E+1"},
        {2.5, ffExponent, 1, 1, "3E+0", "3E+0"},
        {2.675, ffFixed, 18, 2, "2.67", "2,67"},
        {0.125, ffFixed, 18, 2, "0.13", "0,13"},
        {-0.125, ffFixed, 18, 2, "-0.13", "-0,13"},
        {-0.004, ffFixed, 18, 2, "0.00", "0,00"},
        {999.999, ffFixed, 18, 2, "1000.00", "1000,00"},
        {0.5, ffFixed, 18, 0, "1", "1"},
        {1e20, ffFixed, 18, 2, "1E20", "1E20"},
        {1234567.0, ffNumber, 18, 1, "1,234,567.0", "1.234.567,0"},
        {-123456.0, ffNumber, 18, 0, "-123,456", "-123.456"},
        {std::numeric_limits<Extended>::infinity(), ffFixed, 18, 2, "INF", "INF"},
        {-std::numeric_limits<Extended>::infinity(), ffGeneral, 15, 0, "-INF", "-INF"},
        {std::numeric_limits<Extended>::quiet_NaN(), ffNumber, 18, 2, "NAN", "NAN"},
    };
    // Both settings see the same values; only the separators may differ, and INF, -INF and NAN
    // take none.
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, kPoint), c.point) << c.point;
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, kComma), c.comma) << c.point;
    }
    EXPECT_EQ(FloatToStr(1e-300, kPoint), "1E-300");
    // The largest double is 1.7976931348623157E308; cut to 15 significant digits, its tail rounds
    // up to ...232.
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::max(), kPoint), "1.79769313486232E308");
}

TEST(Numbers, CurrencyPlacesSymbolAndSign)
{
    TFormatSettings s = kPoint;
    s.CurrencyString = "EUR";
    // The arrays are ordered by the format setting: the index is both the value assigned and the
    // place of the expected text.
    const char* const positive[] = {"EUR1.50", "1.50EUR", "EUR 1.50", "1.50 EUR"};
    for (Byte f = 0; f < 4; ++f) {
        s.CurrencyFormat = f;
        EXPECT_EQ(FloatToStrF(1.5, ffCurrency, 18, 2, s), positive[f]);
    }
    const char* const negative[] = {"(EUR1.50)", "-EUR1.50",  "EUR-1.50",   "EUR1.50-",  "(1.50EUR)", "-1.50EUR",
                                    "1.50-EUR",  "1.50EUR-",  "-1.50 EUR",  "-EUR 1.50", "1.50 EUR-", "EUR 1.50-",
                                    "EUR -1.50", "1.50- EUR", "(EUR 1.50)", "(1.50 EUR)"};
    for (Byte f = 0; f < 16; ++f) {
        // The negative layout has its own setting; the positive format left over from the loop
        // above does not affect these results.
        s.NegCurrFormat = f;
        EXPECT_EQ(FloatToStrF(-1.5, ffCurrency, 18, 2, s), negative[f]) << int(f);
    }
}

TEST(Numbers, TextToFloatUnderPointAndComma)
{
    // Only the decimal separator is understood: "1.000,5" fails even where the point separates
    // thousands. Blanks on both sides are accepted, unlike for integers. A value too large for the
    // type is invalid, while one too small, such as 1e-99999, is a valid zero.
    struct {
        const char* text;
        // A reference, so the settings must outlive the table; they are constants of this file.
        const TFormatSettings& settings;
        bool valid;
        Extended value;
    } const cases[] = {
        {"1.5", kPoint, true, 1.5},
        {"1,5", kComma, true, 1.5},
        {"1,5", kPoint, false, 0},
        {"1.5", kComma, false, 0},
        {"  -2.5e3  ", kPoint, true, -2500},
        {"+.5", kPoint, true, 0.5},
        {"5.", kPoint, true, 5},
        {"25E-2", kComma, true, 0.25},
        {"1.000,5", kComma, false, 0},
        {"", kPoint, false, 0},
        {".", kPoint, false, 0},
        {"-", kPoint, false, 0},
        {"1e", kPoint, false, 0},
        {"1e+", kPoint, false, 0},
        {"e5", kPoint, false, 0},
        {"1 2", kPoint, false, 0},
        {"0x10", kPoint, false, 0},
        {"1e99999", kPoint, false, 0},
        {"1e-99999", kPoint, true, 0},
    };
    for (const auto& c : cases) {
        // The marker 42 shows that a failed conversion writes nothing.
        Extended value = 42;
        EXPECT_EQ(TryStrToFloat(c.text, value, c.settings), c.valid) << c.text;
        EXPECT_EQ(value, c.valid ? c.value : 42) << c.text;
        EXPECT_EQ(StrToFloatDef(c.text, 42, c.settings), c.valid ? c.value : 42) << c.text;
    }
    EXPECT_TRUE(std::isinf(StrToFloat("-inf", kPoint)));
    EXPECT_TRUE(std::isnan(StrToFloat("NAN", kComma)));
    Double narrow = 0;
    // The range check follows the type of the output variable: 1e400 is beyond a Double, whose
    // largest value is about 1.8E308.
    EXPECT_FALSE(TryStrToFloat("1e400", narrow, kPoint));
    EXPECT_TRUE(TryStrToFloat("0,25", narrow, kComma));
    EXPECT_EQ(narrow, 0.25);
    try {
        StrToFloat("1.5", kComma);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'1.5' is not a valid floating point value");
    }
}

TEST(Numbers, DecimalPointsTakeTheCommaAndTheGivenSeparator)
{
    EXPECT_EQ(DecimalPoints("X1,5 Y-0,25"), "X1.5 Y-0.25");
    // The separator argument is replaced in addition to the comma, and existing points stay, so
    // all three marks come out as points.
    EXPECT_EQ(DecimalPoints("1'5,5.5", '\''), "1.5.5.5");
    EXPECT_EQ(DecimalPoints(""), "");
}

TEST(Numbers, FloatTextRoundTrips)
{
    const double values[] = {0.1, -123.456, 1e-7, 6.02214076e23, 1.0 / 3, 2e15, -0.0001};
    for (const TFormatSettings* s : {&kPoint, &kComma}) {
        for (double v : values) {
            const AnsiString text = FloatToStr(v, *s);
            // Compares texts, because a value such as 1/3 is cut to 15 digits and cannot come back
            // bit for bit. The value itself need only agree to a relative 1e-14.
            EXPECT_EQ(FloatToStr(StrToFloat(text, *s), *s), text);
            EXPECT_NEAR(static_cast<double>(StrToFloat(text, *s)), v, std::fabs(v) * 1e-14) << text;
        }
    }
}

TEST(Numbers, RoundTiesToEvenAndTruncation)
{
    // Round sends ties to the even neighbour, so 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2; this
    // differs from FloatToStrF, which takes ties away from zero. Trunc cuts toward zero, so -2.7
    // gives -2.
    const struct {
        Extended value;
        Int64 round, trunc;
    } cases[] = {
        {0.5, 0, 0},    {1.5, 2, 1},
        {2.5, 2, 2},    {-0.5, 0, 0},
        {-1.5, -2, -1}, {-2.5, -2, -2},
        {2.4999, 2, 2}, {2.5001, 3, 2},
        {-2.7, -3, -2}, {1e15 + 0.5, 1000000000000000, 1000000000000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.value), c.round) << c.value;
        EXPECT_EQ(Trunc(c.value), c.trunc) << c.value;
    }
    EXPECT_EQ(Int(-2.75), -2.0);
    EXPECT_EQ(Frac(-2.75), -0.75);
    EXPECT_EQ(Frac(3.25), 0.25);
    // The limit of Int64 is about 9.22E18, so 1e19 has no result and raises, as do NaN and
    // infinity.
    EXPECT_THROW(Round(1e19), EInvalidOp);
    EXPECT_THROW(Trunc(std::numeric_limits<Extended>::quiet_NaN()), EInvalidOp);
    EXPECT_THROW(Round(-std::numeric_limits<Extended>::infinity()), EInvalidOp);
    // The lower bound, -2^63, is exactly representable and must still be accepted.
    EXPECT_EQ(Round(-9223372036854775808.0L), std::numeric_limits<Int64>::min());
}

TEST(Numbers, RoundAndTruncWithinHoldTheRange)
{
    constexpr Extended inf = std::numeric_limits<Extended>::infinity();
    constexpr Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    constexpr Int64 least = std::numeric_limits<Integer>::min(), most = std::numeric_limits<Integer>::max();
    // Values outside the range take the nearer bound. NaN gives the number in the range closest to
    // zero: 0 if the range holds it, otherwise 5 for 5..9 and -5 for -9..-5. The bound applies
    // after rounding too: -9.5 rounds to -10 and is then held at -9.
    const struct {
        Extended value;
        Int64 low, high, round, trunc;
    } cases[] = {
        {2.5, least, most, 2, 2},
        {-2.7, least, most, -3, -2},
        {1e30, least, most, most, most},
        {-1e30, least, most, least, least},
        {inf, least, most, most, most},
        {-inf, least, most, least, least},
        {nan, least, most, 0, 0},
        {nan, 5, 9, 5, 5},
        {nan, -9, -5, -5, -5},
        {2147483647.5, least, most, most, most},
        {1e19, std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::max(), std::numeric_limits<Int64>::max(),
         std::numeric_limits<Int64>::max()},
        {-9.5, -9, 9, -9, -9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundWithin(c.value, c.low, c.high), c.round) << c.value;
        EXPECT_EQ(TruncWithin(c.value, c.low, c.high), c.trunc) << c.value;
    }
    constexpr Double big = std::numeric_limits<Double>::max();
    // Infinities and values beyond a Double become the largest finite Double with the same sign,
    // and NaN becomes 0.
    EXPECT_EQ(FiniteDouble(1e400L), big);
    EXPECT_EQ(FiniteDouble(-inf), -big);
    EXPECT_EQ(FiniteDouble(nan), 0.0);
    EXPECT_EQ(FiniteDouble(-3.25), -3.25);
}

TEST(Numbers, MulDivRoundsHalvesAwayFromZero)
{
    // 5*1/2 is 2.5 and gives 3; with one negative factor it gives -3. The product needs more than
    // 32 bits, as in 2147483647 squared over itself, which must come back whole. A zero divisor or
    // a quotient outside Integer, such as 2147483647*2/1, gives -1.
    const struct {
        Integer a, b, c, result;
    } cases[] = {
        {10, 10, 4, 25},        {5, 1, 2, 3},
        {-5, 1, 2, -3},         {5, -1, 2, -3},
        {-5, -1, 2, 3},         {7, 1, 3, 2},
        {8, 1, 3, 3},           {5, 1, -2, -3},
        {100, 96, 72, 133},     {1, 1, 0, -1},
        {0, 5, 0, -1},          {2147483647, 2147483647, 2147483647, 2147483647},
        {2147483647, 2, 1, -1}, {-2147483647 - 1, 1, 1, -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Numbers, RandomRepeatsForASeedAndStaysInItsRange)
{
    const auto draw = [](Integer seed) {
        // RandSeed is shared state that each draw advances, so it is set again before every
        // sequence; a run of 1000 then depends on the seed alone.
        RandSeed = seed;
        std::vector<Integer> values;
        for (int i = 0; i < 1000; ++i) values.push_back(Random(7));
        return values;
    };
    const std::vector<Integer> first = draw(42);
    EXPECT_EQ(draw(42), first);
    EXPECT_NE(draw(43), first);
    for (const Integer v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
    }
    // The top value 6 must turn up, which catches a range that stops one short.
    EXPECT_GT(std::count(first.begin(), first.end(), 6), 0);
    EXPECT_EQ(Random(0), 0);
}
