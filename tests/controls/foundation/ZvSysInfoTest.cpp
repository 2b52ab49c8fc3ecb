#include "controls/foundation/ZvLocaleInfo.h"
#include "controls/foundation/ZvSysInfo.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Backend.h"
#include "platform/ui/VirtualKeys.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Register values of a leaf, as a processor would give them.
TZvCpuIdQuery Processor(std::map<uint32_t, std::array<uint32_t, 4>> leaves)
{
    return [leaves](uint32_t leaf) -> std::optional<std::array<uint32_t, 4>> {
        const auto found = leaves.find(leaf);
        if (found == leaves.end()) return std::array<uint32_t, 4>{};
        return found->second;
    };
}

uint32_t Text(const char (&four)[5])
{
    return uint32_t(Byte(four[0])) | uint32_t(Byte(four[1])) << 8 | uint32_t(Byte(four[2])) << 16 |
           uint32_t(Byte(four[3])) << 24;
}

}  // namespace

TEST(ZvSysInfo, DecodesProcessorRegisters)
{
    const uint32_t intelEdx = (1u << 0) | (1u << 4) | (1u << 6) | (1u << 8) | (1u << 15) | (1u << 23);
    const TZvCPUInfoObject intel(nullptr, Processor({{0, {1, Text("Genu"), Text("ntel"), Text("ineI")}},
                                                     {1, {0x0673, 0, 0, intelEdx}},
                                                     {0x80000000, {0x80000004, 0, 0, 0}},
                                                     {0x80000001, {0, 0, 0, 0xFFFFFFFF}}}));
    EXPECT_EQ(intel.IDString(), "GenuineIntel");
    EXPECT_EQ(intel.Stepping(), 3);
    EXPECT_EQ(intel.Model(), 7);
    EXPECT_EQ(intel.Family(), 6);
    const bool intelFlags[17] = {true, false, false, false, true, false, false, true, false,
                                 false, false, true, true, false, false, false, true};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(intel.Flag(i), intelFlags[i]) << i;
    EXPECT_EQ(intel.CPUName(), "");  // only read for the other vendor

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
    EXPECT_EQ(amd.CPUName(), "AMD Athlon(tm) 64 X2");

    const TZvCPUInfoObject none(nullptr, [](uint32_t) { return std::optional<std::array<uint32_t, 4>>(); });
    EXPECT_FALSE(none.Flag(16));
    EXPECT_EQ(none.IDString(), "");
}

TEST(ZvSysInfo, LocaleItemsFollowTheFormatSettings)
{
    TFormatSettings german;
    german.DecimalSeparator = ',';
    german.ThousandSeparator = '.';
    german.DateSeparator = '.';
    german.ShortDateFormat = "dd.mm.yyyy";
    german.LongDateFormat = "dddd, d. mmmm yyyy";
    german.ShortTimeFormat = "hh:nn";
    german.CurrencyString = "€";
    german.CurrencyFormat = 3;
    const struct {
        Integer index;
        AnsiString value;
    } items[] = {{15, ","}, {19, ","}, {21, "."}, {25, "."}, {14, "."}, {24, "dd.MM.yyyy"},
                 {18, "dddd, d. MMMM yyyy"}, {27, "HH:mm"}, {10, "1"}, {13, "€"}, {2, "3"}, {28, ""}};
    for (const auto& item : items) EXPECT_EQ(ZvLocaleItem(item.index, german), item.value) << item.index;
    EXPECT_EQ(ZvTimePicture("h:nn am/pm"), "h:mm tt");
    EXPECT_EQ(ZvLocaleLanguageID("de_DE.UTF-8"), 0x0407);
    EXPECT_STREQ(ZvLocaleItemNames[27], "LocaleShortTimeFormat");
}

TEST(ZvSysInfo, PublishedFacts)
{
    TZvSysInfo info(nullptr);
    EXPECT_EQ(GetStrProp(&info, "TempPath"), GetHandOverFolder());
    EXPECT_EQ(GetStrProp(&info, "TempPath").back(), '/');
    EXPECT_FALSE(GetStrProp(&info, "Platform").empty());
    EXPECT_EQ(GetStrProp(&info, "FreeSysRes"), "0 %");
    EXPECT_EQ(GetStrProp(&info, "RegisteredOwner"), "(Unbekannt)");
    EXPECT_NE(GetStrProp(&info, "CurrentUser"), "");
    EXPECT_NE(GetStrProp(&info, "VersionWIN").find('.'), AnsiString::npos);
    SetStrProp(&info, "CurrentUser", "someone");  // read-only facts ignore writes
    EXPECT_NE(GetStrProp(&info, "CurrentUser"), "someone");
    EXPECT_GT(GetInt64Prop(&info, "MemPhysTotal"), 0);
    EXPECT_EQ(GetInt64Prop(&info, "MemVirtExtended"), 0);
    EXPECT_EQ(GetOrdProp(&info, "ColorDepth"), 32);
    EXPECT_TRUE(GetOrdProp(&info, "PlusAvailable"));
    EXPECT_EQ(GetOrdProp(&info, "CapsLockState"), Backend().KeyToggled(VK_CAPITAL));
    SetOrdProp(&info, "WindowAnimation", 1);  // the desktop's settings are never changed
    EXPECT_EQ(GetOrdProp(&info, "WindowAnimation"), 0);
    EXPECT_EQ(GetStrProp(&info, "LocaleDecimalSeparator"), AnsiString(1, FormatSettings().DecimalSeparator));
    EXPECT_GT(static_cast<TStrings*>(GetObjectProp(&info, "AllFonts"))->Count(), 0);
    EXPECT_EQ(static_cast<TStrings*>(GetObjectProp(&info, "AllPrinters"))->Count(), 0);
    EXPECT_GT(static_cast<TStrings*>(GetObjectProp(&info, "Environment"))->Count(), 0);
    EXPECT_EQ(GetObjectProp(&info, "ProcessorInfo"), info.ProcessorInfo());
#if defined(__x86_64__)
    EXPECT_EQ(GetStrProp(&info, "ProcessorType"), "Intel Pentium");
    EXPECT_TRUE(info.ProcessorInfo()->Flag(16));
#endif
}
