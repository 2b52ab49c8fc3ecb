/*
 * Checks the conversions between serial settings and their display texts in both directions.
 * Enumerated settings share one table-driven test, which writes each ordinal, reads the text back
 * and then tries texts that need case folding or a fallback. Baud rate speeds, single characters
 * and booleans have conversion functions and tests of their own.
 */
#include "serial/SerTexts.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One setting's texts read and written as ordinals, with texts that are read ignoring case or fall back.
struct TTextCase {
    const char* Setting;
    std::vector<AnsiString> Texts;
    // Both functions use plain ordinals, so settings with different enumeration types fit into one
    // array.
    std::function<AnsiString(int)> Write;
    std::function<int(const AnsiString&)> Read;
    std::vector<std::pair<AnsiString, int>> Readings;
};

// The lambdas hold the text table by reference, so it must outlive the returned case; a temporary
// table would leave them dangling.
template <class E>
TTextCase Case(const char* setting, const TValueTexts<E>& texts, std::vector<AnsiString> expected,
               std::vector<std::pair<AnsiString, int>> readings)
{
    return {setting, std::move(expected), [&texts](int value) { return texts.ToText(static_cast<E>(value)); },
            [&texts](const AnsiString& text) { return static_cast<int>(texts.FromText(text)); }, std::move(readings)};
}

// The position of a text is the ordinal of its value, so "1.5" at index 1 must be written for
// value 1 and read back as 1. Unknown texts give each setting's own fallback: "9" data bits become
// dbEight, and "1,5" with a comma becomes sbOneStopBit.
TEST(SerTexts, EverySettingWritesItsTextsInOrderAndReadsThemBack)
{
    const TTextCase cases[] = {
        Case("BaudRate", BaudRateTexts,
             {"Custom", "110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000",
              "57600", "115200", "128000", "256000"},
             {{"custom", brCustom}, {"", br9600}, {"9601", br9600}, {" 9600", br9600}}),
        Case("StopBits", StopBitsTexts, {"1", "1.5", "2"}, {{"3", sbOneStopBit}, {"1,5", sbOneStopBit}}),
        Case("DataBits", DataBitsTexts, {"5", "6", "7", "8"}, {{"9", dbEight}}),
        Case("Parity", ParityTexts, {"None", "Odd", "Even", "Mark", "Space"}, {{"mARK", prMark}, {"N", prNone}}),
        Case("FlowControl", FlowControlTexts, {"Hardware", "Software", "None", "Custom"},
             {{"HARDWARE", fcHardware}, {"", fcCustom}, {"xon", fcCustom}}),
        Case("ControlDTR", DTRTexts, {"Disable", "Enable", "Handshake"},
             {{"handshake", dtrHandshake}, {"Toggle", dtrDisable}}),
        Case("ControlRTS", RTSTexts, {"Disable", "Enable", "Handshake", "Toggle"},
             {{"toggle", rtsToggle}, {"On", rtsDisable}}),
    };
    for (const TTextCase& c : cases) {
        SCOPED_TRACE(c.Setting);
        for (int value = 0; value < static_cast<int>(c.Texts.size()); ++value) {
            EXPECT_EQ(c.Write(value), c.Texts[value]);
            EXPECT_EQ(c.Read(c.Texts[value]), value);
        }
        // These are checked for reading only, because writing the value would give the table's
        // spelling, "Mark" for "mARK".
        for (const auto& [text, value] : c.Readings) EXPECT_EQ(c.Read(text), value) << '"' << text << '"';
    }
}

TEST(SerTexts, SpeedOfEveryRate)
{
    // Indexed by the rate's ordinal, so it needs one entry per enumerator in the same order;
    // brCustom has no speed of its own and gives 0.
    const Integer speeds[] = {0,     110,   300,   600,   1200,  2400,   4800,   9600,
                              14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
    for (int rate = brCustom; rate <= br256000; ++rate)
        EXPECT_EQ(BaudRateValue(static_cast<TBaudRate>(rate)), speeds[rate]);
}

// Codes 33 to 127 stand for themselves and those outside are written as '#' and the decimal code,
// which the pairs 32/33 and 127/128 pin down.
TEST(SerTexts, CharactersAreWrittenAsThemselvesOrAsTheirCode)
{
    const std::pair<int, AnsiString> written[] = {{0, "#0"},     {13, "#13"},  {17, "#17"},   {32, "#32"},
                                                  {33, "!"},     {65, "A"},    {127, "\x7f"}, {128, "#128"},
                                                  {200, "#200"}, {255, "#255"}};
    for (const auto& [code, text] : written) {
        EXPECT_EQ(CharToText(static_cast<char>(code)), text) << code;
        // Where char is signed, code 200 would come back as -56, so the result is converted before
        // it is compared.
        EXPECT_EQ(static_cast<unsigned char>(TextToChar(text)), code) << text;
    }
    // A lone '#' is the character itself, but '#' followed by anything that is not entirely a
    // number gives 0, as "#13x" does. Other texts give their first character, so " #1" is a space.
    const std::pair<AnsiString, int> read[] = {{"", 0}, {"#", '#'}, {"#x", 0}, {"#13x", 0}, {"AB", 'A'}, {" #1", ' '}};
    for (const auto& [text, code] : read) EXPECT_EQ(static_cast<unsigned char>(TextToChar(text)), code) << text;
}

// Only "yes" in any mix of case counts as true; surrounding spaces are not trimmed, and "1" or
// "True" read as false.
TEST(SerTexts, BooleansAreYesOrNo)
{
    EXPECT_EQ(BoolToText(true), "Yes");
    EXPECT_EQ(BoolToText(false), "No");
    for (const char* text : {"Yes", "YES", "yes"}) EXPECT_TRUE(TextToBool(text)) << text;
    for (const char* text : {"No", "", "Y", "1", "True", " Yes"}) EXPECT_FALSE(TextToBool(text)) << text;
}

}  // namespace
