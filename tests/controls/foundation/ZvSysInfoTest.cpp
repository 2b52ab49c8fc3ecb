/*
 * Checks the system facts a program publishes: processor data, locale items, keyboard scales and
 * desktop settings. Pure functions are fed fixed inputs, such as made-up processor registers or a
 * German format record, so their results do not depend on the machine. TZvSysInfo itself is read
 * and written through its published property names, which covers the property table as well as the
 * getters and setters. Locale writes reach the program's global FormatSettings, so the test that
 * makes them must restore it. Desktop settings are tried twice, once with no X display and once
 * against a virtual X server.
 */
#include "controls/foundation/ZvLocaleInfo.h"
#include "controls/foundation/ZvSysInfo.h"
#include "platform/classes/TypeInfo.h"
#include "platform/os/XDesktop.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/Backend.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

// Last: Xlib defines names such as None and Status as macros.
#include <X11/Xlib.h>

namespace {

// Register values of a leaf, as a processor would give them.
TZvCpuIdQuery Processor(std::map<uint32_t, std::array<uint32_t, 4>> leaves)
{
    // The map is captured by value, so the query stays usable after the argument is gone.
    return [leaves](uint32_t leaf) -> std::optional<std::array<uint32_t, 4>> {
        const auto found = leaves.find(leaf);
        // A leaf that is not listed answers with four zeros, not with an empty optional. The empty
        // optional is kept for a processor that cannot be queried at all, which the last case of
        // the decoding test uses.
        if (found == leaves.end()) return std::array<uint32_t, 4>{};
        return found->second;
    };
}

uint32_t Text(const char (&four)[5])
{
    // Registers hold text with the first character in the lowest byte: "Genu" becomes 0x756E6547.
    return uint32_t(Byte(four[0])) | uint32_t(Byte(four[1])) << 8 | uint32_t(Byte(four[2])) << 16 |
           uint32_t(Byte(four[3])) << 24;
}

}  // namespace

TEST(ZvSysInfo, DecodesProcessorRegisters)
{
    // Leaf 0 lists EAX, EBX, ECX, EDX, but the vendor text reads EBX, EDX, ECX. That is why "ntel"
    // stands before "ineI" here and still gives "GenuineIntel". In leaf 1, 0x0673 splits into
    // family 6, model 7 and stepping 3, one hex digit each.
    const uint32_t intelEdx = (1u << 0) | (1u << 4) | (1u << 6) | (1u << 8) | (1u << 15) | (1u << 23);
    const TZvCPUInfoObject intel(nullptr, Processor({{0, {1, Text("Genu"), Text("ntel"), Text("ineI")}},
                                                     {1, {0x0673, 0, 0, intelEdx}},
                                                     {0x80000000, {0x80000004, 0, 0, 0}},
                                                     {0x80000001, {0, 0, 0, 0xFFFFFFFF}}}));
    EXPECT_EQ(intel.IDString(), "GenuineIntel");
    EXPECT_EQ(intel.Stepping(), 3);
    EXPECT_EQ(intel.Model(), 7);
    EXPECT_EQ(intel.Family(), 6);
    // Flag numbers are not bit numbers: bits 6, 8, 15 and 23 are set in EDX, yet flags 6, 8 and 15
    // are false while 7, 11, 12 and 16 are true. Leaf 0x80000001 is all ones on purpose, and flags
    // 13 to 15 must still stay false for this vendor.
    const bool intelFlags[17] = {true, false, false, false, true, false, false, true, false,
                                 false, false, true, true, false, false, false, true};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(intel.Flag(i), intelFlags[i]) << i;
    EXPECT_EQ(intel.CPUName(), "");  // only read for the other vendor

    // With this vendor the extended leaf counts: bits 11 and 31 are set, and flags 13 and 15
    // follow. Leaf 0x80000004 is announced but not listed, so it reads as zeros.
    const TZvCPUInfoObject amd(nullptr, Processor({{0, {1, Text("Auth"), Text("cAMD"), Text("enti")}},
                                                   {1, {0x0F51, 0, 0, 0}},
                                                   {0x80000000, {0x80000004, 0, 0, 0}},
                                                   {0x80000001, {0, 0, 0, (1u << 11) | (1u << 31)}},
                                                   {0x80000002, {Text("AMD "), Text("Athl"), Text("on(t"), Text("m) 6")}},
                                                   {0x80000003, {Text("4 X2"), 0, 0, 0}}}));
    EXPECT_EQ(amd.IDString(), "AuthenticAMD");
    EXPECT_EQ(amd.Family(), 15);
    EXPECT_TRUE(amd.Flag(13));
    EXPECT_FALSE(amd.Flag(14));
    EXPECT_TRUE(amd.Flag(15));
    // The name is joined from the registers of the leaves from 0x80000002 on, 16 characters each:
    // "AMD Athlon(tm) 6" and then "4 X2". The zero bytes after that must end the string and not
    // become part of it.
    EXPECT_EQ(amd.CPUName(), "AMD Athlon(tm) 64 X2");

    // Each query fails here, so the object must end up with no flags and an empty vendor text
    // instead of throwing.
    const TZvCPUInfoObject none(nullptr, [](uint32_t) { return std::optional<std::array<uint32_t, 4>>(); });
    EXPECT_FALSE(none.Flag(16));
    EXPECT_EQ(none.IDString(), "");
}

TEST(ZvSysInfo, LocaleItemsFollowTheFormatSettings)
{
    // The record is passed to GetLocaleString explicitly, so the program's own formats are neither
    // read nor changed here.
    TFormatSettings german;
    german.DecimalSeparator = ',';
    german.ThousandSeparator = '.';
    german.DateSeparator = '.';
    german.ShortDateFormat = "dd.mm.yyyy";
    german.LongDateFormat = "dddd, d. mmmm yyyy";
    german.ShortTimeFormat = "hh:nn";
    german.CurrencyString = "€";
    german.CurrencyFormat = 3;
    // Run-time formats write months as m and minutes as n, locale pictures write M and m. So
    // "dd.mm.yyyy" turns into "dd.MM.yyyy", and "hh:nn" into "HH:mm", with a capital H because no
    // am/pm marker makes it a 24-hour picture. Index 28 has no value and gives an empty string.
    const struct {
        Integer index;
        AnsiString value;
    } items[] = {{15, ","}, {19, ","}, {21, "."}, {25, "."}, {14, "."}, {24, "dd.MM.yyyy"},
                 {18, "dddd, d. MMMM yyyy"}, {27, "HH:mm"}, {10, "1"}, {13, "€"}, {2, "3"}, {28, ""}};
    for (const auto& item : items) EXPECT_EQ(GetLocaleString(item.index, german), item.value) << item.index;
    TFormatSettings ungrouped = german;
    // A zero character means no grouping. It must come out as an empty string, not as a string
    // holding one NUL.
    ungrouped.ThousandSeparator = '\0';
    EXPECT_EQ(GetLocaleString(21, ungrouped), "");
    EXPECT_EQ(GetLocaleString(25, ungrouped), "");
    // The am/pm marker becomes tt and keeps the h in lower case, the 12-hour form.
    EXPECT_EQ(ZvTimePicture("h:nn am/pm"), "h:mm tt");
    // 0x0407 is the Windows language identifier of German in Germany: primary language 0x07 plus
    // sublanguage 1 shifted left by 10, 0x0400. The encoding suffix after the dot has no part in
    // it.
    EXPECT_EQ(ZvLocaleLanguageID("de_DE.UTF-8"), 0x0407);
    EXPECT_STREQ(ZvLocaleItemNames[27], "LocaleShortTimeFormat");
}

TEST(ZvSysInfo, PublishedFacts)
{
    TZvSysInfo info(nullptr);
    EXPECT_EQ(GetStrProp(&info, "TempPath"), GetHandOverFolder());
    // The path carries its trailing slash, so callers can append a file name directly.
    EXPECT_EQ(GetStrProp(&info, "TempPath").back(), '/');
    EXPECT_FALSE(GetStrProp(&info, "Platform").empty());
    EXPECT_EQ(GetStrProp(&info, "FreeSysRes"), "0 %");
    EXPECT_EQ(GetStrProp(&info, "RegisteredOwner"), "(Unbekannt)");
    // Only facts that hold on whatever machine runs the test are checked from here on: a user name
    // that is not empty, a version with a dot in it, some physical memory.
    EXPECT_NE(GetStrProp(&info, "CurrentUser"), "");
    EXPECT_NE(GetStrProp(&info, "VersionWIN").find('.'), AnsiString::npos);
    SetStrProp(&info, "CurrentUser", "someone");  // read-only facts ignore writes
    EXPECT_NE(GetStrProp(&info, "CurrentUser"), "someone");
    EXPECT_GT(GetInt64Prop(&info, "MemPhysTotal"), 0);
    EXPECT_EQ(GetInt64Prop(&info, "MemVirtExtended"), 0);
    EXPECT_EQ(GetOrdProp(&info, "ColorDepth"), 32);
    EXPECT_TRUE(GetOrdProp(&info, "PlusAvailable"));
    EXPECT_EQ(GetOrdProp(&info, "CapsLockState"), Backend().KeyToggled(VK_CAPITAL));
    // Unlike a read-only fact, which swallows the write, a setting that the system lacks raises
    // when it is asked to change. It goes on reading as 0 afterwards.
    EXPECT_THROW(SetOrdProp(&info, "WindowAnimation", 1), Exception);  // Linux has no such setting
    EXPECT_EQ(GetOrdProp(&info, "WindowAnimation"), 0);
    EXPECT_EQ(GetStrProp(&info, "LocaleDecimalSeparator"), AnsiString(1, FormatSettings().DecimalSeparator));
    EXPECT_GT(static_cast<TStrings*>(GetObjectProp(&info, "AllFonts"))->Count(), 0);
    EXPECT_EQ(static_cast<TStrings*>(GetObjectProp(&info, "AllPrinters"))->Count(), 0);
    EXPECT_GT(static_cast<TStrings*>(GetObjectProp(&info, "Environment"))->Count(), 0);
    // The published property and the accessor must hand out the same object, not two copies.
    EXPECT_EQ(GetObjectProp(&info, "ProcessorInfo"), info.ProcessorInfo());
#if defined(__x86_64__)
    EXPECT_EQ(GetStrProp(&info, "ProcessorType"), "Intel Pentium");
    EXPECT_TRUE(info.ProcessorInfo()->Flag(16));
#endif
}

// Writing a Locale... property changes the program's own formats; the test puts every item back.
TEST(ZvSysInfo, LocalePropertiesWriteTheProgramsOwnFormats)
{
    // A copy, not a reference: the writes below go to the record that FormatSettings() returns.
    const TFormatSettings saved = FormatSettings();
    TZvSysInfo info(nullptr);
    // These two values are remembered as property texts, apart from the saved record, and are
    // written back through the same properties at the end.
    const AnsiString negativeSign = GetStrProp(&info, "LocaleNegativeSign");
    const AnsiString twentyFour = GetStrProp(&info, "LocaleTime");
    struct TCase {
        const char* Name;
        AnsiString Value, Read;
    };
    // An empty Read means that the write must leave the property as it was. The order counts: the
    // refused separators come after "," has been set, so "," is the value that has to survive both
    // the empty text and ",,". In the same way "x" must leave the 3 digits written earlier.
    for (const TCase& c : {TCase{"LocaleDecimalSeparator", ",", ","}, TCase{"LocaleThousandSeparator", ".", "."},
                           TCase{"LocaleShortDateFormat", "yyyy-MM-dd", "yyyy-MM-dd"},
                           TCase{"LocaleShortTimeFormat", "h:mm tt", "h:mm tt"},
                           TCase{"LocaleCurrencyDigits", "3", "3"}, TCase{"LocaleNegativeSign", "~", "~"},
                           TCase{"LocaleTime", "0", "0"},
                           // refused: the value stays
                           TCase{"LocaleDecimalSeparator", "", ""}, TCase{"LocaleDecimalSeparator", ",,", ""},
                           TCase{"LocaleCurrencyDigits", "x", ""}, TCase{"LocaleICurrency", "4", ""}}) {
        // Taken before each write, since earlier rows have already changed some of the same
        // properties.
        const AnsiString before = GetStrProp(&info, c.Name);
        SetStrProp(&info, c.Name, c.Value);
        EXPECT_EQ(GetStrProp(&info, c.Name), c.Read.empty() ? before : c.Read) << c.Name << " " << c.Value;
    }
    EXPECT_EQ(FormatSettings().DecimalSeparator, ',');
    EXPECT_EQ(FloatToStr(1.5), "1,5") << "the run-time library's conversions follow";
    // The write translates back from locale picture to run-time format: "yyyy-MM-dd" is stored
    // with small m for the month, "h:mm tt" with nn for the minutes and ampm for the marker.
    EXPECT_EQ(FormatSettings().ShortDateFormat, "yyyy-mm-dd");
    EXPECT_EQ(FormatSettings().ShortTimeFormat, "h:nn ampm");
    EXPECT_EQ(FormatSettings().CurrencyDecimals, 3);
    EXPECT_EQ(GetLocaleString(22), "~");
    EXPECT_EQ(info.GetLocaleProperty(28), "Hallo") << "a value that cannot be read";
    // For the same index the plain function gives an empty string where the property gives its
    // placeholder text.
    EXPECT_EQ(GetLocaleString(28), "");

    // The whole record goes back last, so it also overrides anything these two writes touch in it.
    SetStrProp(&info, "LocaleNegativeSign", negativeSign);
    SetStrProp(&info, "LocaleTime", twentyFour);
    FormatSettings() = saved;
}

TEST(ZvSysInfo, KeyboardScalesAndTheServersMilliseconds)
{
    // Steps 0 to 3 stand for 250, 500, 750 and 1000 ms, and a time goes to the nearest step.
    // Halfway between the first two is 375, which rounds up, while 374 still gives 0. Times
    // outside the range take the end steps.
    const struct {
        Integer milliseconds, delay;
    } delays[] = {{0, 0}, {250, 0}, {374, 0}, {375, 1}, {500, 1}, {660, 2}, {750, 2}, {1000, 3}, {5000, 3}};
    for (const auto& d : delays) EXPECT_EQ(ZvKeyboardDelayOf(d.milliseconds), d.delay) << d.milliseconds;
    // The samples fit a scale that is linear in repeats per second, from 2.5 (400 ms) at 0 to
    // about 30 (33 ms) at 31. An interval of 100 ms is 10 per second, (10 - 2.5) / 27.5 * 31 =
    // 8.45, so step 8. An interval of 0 has no rate and must give the fastest step.
    const struct {
        Integer interval, speed;
    } speeds[] = {{1000, 0}, {400, 0}, {100, 8}, {40, 25}, {33, 31}, {10, 31}, {0, 31}};
    for (const auto& s : speeds) EXPECT_EQ(ZvKeyboardSpeedOf(s.interval), s.speed) << s.interval;
    // In the other direction, steps outside the scale are clamped to its ends.
    EXPECT_EQ(ZvKeyboardDelayMilliseconds(-1), 250);
    EXPECT_EQ(ZvKeyboardDelayMilliseconds(9), 1000);
    EXPECT_EQ(ZvKeyboardRepeatInterval(0), 400);
    EXPECT_EQ(ZvKeyboardRepeatInterval(99), 33);
    // Every step of either scale comes back from the milliseconds it is set as.
    for (Integer delay = 0; delay <= 3; ++delay) EXPECT_EQ(ZvKeyboardDelayOf(ZvKeyboardDelayMilliseconds(delay)), delay);
    // The fast end is the tight one: on that scale step 30 is about 29.1 repeats per second, or
    // 34.4 ms, roughly one millisecond from the 33 of step 31. A change in rounding could make two
    // steps share an interval.
    for (Integer speed = 0; speed <= 31; ++speed)
        EXPECT_EQ(ZvKeyboardSpeedOf(ZvKeyboardRepeatInterval(speed)), speed) << speed;
}

TEST(ZvSysInfo, WithoutADisplayReadsFallBackAndChangesFail)
{
    // Has to come before the first reading, because everything below counts on no display being
    // open.
    TScopedEnvironment noDisplay{"DISPLAY"};
    TZvSysInfo info(nullptr);
    EXPECT_EQ(GetOrdProp(&info, "KeyboardDelay"), 1);
    EXPECT_EQ(GetOrdProp(&info, "KeyboardSpeed"), 31);
    EXPECT_EQ(GetOrdProp(&info, "ColorDepth"), 32);
    EXPECT_EQ(GetOrdProp(&info, "ScreenSaverDelay"), 0);
    EXPECT_FALSE(GetOrdProp(&info, "ScreenSaveActive"));
    EXPECT_TRUE(GetOrdProp(&info, "WarningBeep"));
    const AnsiString library = GetStrProp(&info, "WinSysPath");
    // rfind with position 0 only tries the start of the string, so this is a test for the prefix.
    EXPECT_EQ(library.rfind("/usr/lib", 0), 0u) << library;
    EXPECT_TRUE(DirectoryExists(library)) << library;

    // Turns the outcome of a write into text, "none" when nothing was raised, so that silent and
    // failing writes fit in one table.
    const auto failure = [&](const char* name, Int64 value) -> AnsiString {
        try {
            SetOrdProp(&info, name, value);
        } catch (const Exception& e) {
            return e.Message();
        }
        return "none";
    };
    // A write is compared with the current reading first: KeyboardDelay already falls back to 1
    // and SnapToDefaultButton to 0, so writing those values needs no display and no such setting.
    // CapsLockState is negated to make it a real change whatever the key's state. PlusAvailable
    // reads true, yet accepts 0 silently because it is a read-only fact.
    const struct {
        const char* name;
        Int64 value;
        AnsiString failure;
    } changes[] = {
        {"KeyboardDelay", 1, "none"},  // as it is: nothing to do
        {"KeyboardDelay", 3, "KeyboardDelay cannot be changed: no X display is open"},
        {"KeyboardSpeed", 0, "KeyboardSpeed cannot be changed: no X display is open"},
        {"WarningBeep", 0, "WarningBeep cannot be changed: no X display is open"},
        {"ScreenSaveActive", 1, "ScreenSaveActive cannot be changed: no X display is open"},
        {"CapsLockState", !Backend().KeyToggled(VK_CAPITAL), "CapsLockState cannot be changed: no X display is open"},
        {"DragFullWindows", 1, "DragFullWindows cannot be changed: this system has no such setting"},
        {"SnapToDefaultButton", 0, "none"},
        {"PlusAvailable", 0, "none"},
    };
    for (const auto& c : changes) EXPECT_EQ(failure(c.name, c.value), c.failure) << c.name;
}

// On the virtual X server of the test_foundation_x11 run, held by a client of the test's own so that the
// server keeps what is set.
TEST(ZvSysInfoX11, SettingsComeFromAndGoToTheXServer)
{
    // Skipped unless the variable is set, since the writes below would otherwise alter the desktop
    // of whoever runs the tests.
    if (!std::getenv("ZV_X11_TESTS")) GTEST_SKIP() << "runs under the virtual X server only";
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> desktop(XOpenDisplay(nullptr), &XCloseDisplay);
    ASSERT_TRUE(desktop);
    TZvSysInfo info(nullptr);
    EXPECT_EQ(GetOrdProp(&info, "ColorDepth"), 32);
    SetOrdProp(&info, "KeyboardDelay", 3);
    // Delay and speed are both read back only after both writes, so setting the speed must not
    // reset the delay.
    SetOrdProp(&info, "KeyboardSpeed", 10);
    // Step 3 of the delay scale is 1000 ms; this looks at the server's value without going through
    // the property.
    EXPECT_EQ(XKeyRepeat()->Delay, 1000);
    EXPECT_EQ(GetOrdProp(&info, "KeyboardDelay"), 3);
    EXPECT_EQ(GetOrdProp(&info, "KeyboardSpeed"), 10);
    SetOrdProp(&info, "ScreenSaveActive", 0);
    EXPECT_EQ(GetOrdProp(&info, "ScreenSaverDelay"), 0);
    // Switching off has left a timeout of 0, so switching on again cannot reuse the old value and
    // needs another one above 0.
    SetOrdProp(&info, "ScreenSaveActive", 1);  // the server's default timeout
    EXPECT_GT(GetOrdProp(&info, "ScreenSaverDelay"), 0);
    SetOrdProp(&info, "WarningBeep", 0);
    EXPECT_FALSE(GetOrdProp(&info, "WarningBeep"));
    SetOrdProp(&info, "WarningBeep", 1);
    EXPECT_TRUE(GetOrdProp(&info, "WarningBeep"));
}
