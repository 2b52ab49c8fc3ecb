/*
 * Gathers facts about the machine, classifies Windows versions from reported facts, and compares
 * texts ignoring case. ClassifyWindowsVersion picks the 9x or the NT rules by platform, and
 * VersionFlags turns its answer into flags. StartupFacts joins these with the page size and
 * processor count in one shared record, which a reference at namespace scope has built during
 * start-up. The two comparisons have the same signature and result range, so ChooseCompareText can
 * hand out either.
 */
#include "storage/QuSysInfo.h"

#include "storage/QuUnitVersioning.h"

#include "platform/os/SystemInfo.h"
#include "platform/ui/EventLoop.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"
#include "storage/QuStrings.h"

#include <cstring>

#include <dlfcn.h>

static const TUnitVersionRegistration unitVersion("QuSysInfo.cpp", "QU/source/windows");

namespace {

Word ArchitectureOf(const AnsiString& Machine)
{
    if (Machine == "x86_64") return PROCESSOR_ARCHITECTURE_AMD64;
    if (Machine == "aarch64") return PROCESSOR_ARCHITECTURE_ARM64;
    if (Machine.starts_with("arm")) return PROCESSOR_ARCHITECTURE_ARM;
    // Accepts names such as i386 and i686: four characters, an i first and 86 last.
    if (Machine.size() == 4 && Machine[0] == 'i' && Machine.ends_with("86")) return PROCESSOR_ARCHITECTURE_INTEL;
    return PROCESSOR_ARCHITECTURE_UNKNOWN;
}

TQuWindowsVersion Classify9x(const TQuOsVersionFacts& Facts, const AnsiString& ServicePack)
{
    if (Facts.Minor < 10) return ServicePack == "B" || ServicePack == "C" ? wvWin95OSR2 : wvWin95;
    if (Facts.Minor < 90) {
        // A kernel product version of 4.90 (4 << 16 | 90) means Windows ME even when the reported
        // minor version is below 90, so it is tested before the service pack.
        if (Facts.KernelProductVersion == 0x0004005A) return wvWinME;
        return ServicePack == "A" || ServicePack == "B" ? wvWin98SE : wvWin98;
    }
    return Facts.Minor == 90 ? wvWinME : wvUnknown;
}

TQuWindowsVersion ClassifyNT(const TQuOsVersionFacts& Facts)
{
    const bool workstation = Facts.ProductType == VER_NT_WORKSTATION;
    // Folds the version into one number: 5.1 gives 501 and 3.51 gives 351. Versions not listed,
    // such as 6.3 (603) or 10.0 (1000), end in wvUnknown.
    switch (Facts.Major * 100 + Facts.Minor) {
    case 301: return wvWinNT31;
    case 350: return wvWinNT35;
    case 351: return wvWinNT351;
    case 400: return wvWinNT4;
    case 500: return wvWin2000;
    case 501: return wvWinXP;
    case 502:
        // Version 5.2 has three answers. The R2 metric decides first; then a workstation that is
        // not Intel is XP64, and everything else, an Intel workstation included, is 2003.
        if (Facts.ServerR2) return wvWin2003R2;
        return Facts.ProcessorArchitecture != PROCESSOR_ARCHITECTURE_INTEL && workstation ? wvWinXP64 : wvWin2003;
    case 600: return workstation ? wvWinVista : wvWinServer2008;
    case 601: return workstation ? wvWin7 : wvWinServer2008R2;
    case 602: return workstation ? wvWin8 : wvWinServer2012;
    default: return wvUnknown;
    }
}

}  // namespace

bool NativeSystemInfo(TQuSystemInfo& Info)
{
    Info.ProcessorArchitecture = ArchitectureOf(KernelVersion().Machine);
    Info.PageSize = SystemPageSize();
    // Linux maps files at multiples of the page size, so the two values are the same.
    Info.AllocationGranularity = Info.PageSize;
    Info.NumberOfProcessors = Cardinal(ProcessorCount());
    return true;
}

void ZeroFill(void* Buffer, Integer N)
{
    // A negative N would turn into a huge size_t and overrun the buffer.
    if (N > 0) std::memset(Buffer, 0, size_t(N));
}

void FreeLibraryHandle(void*& Handle)
{
    if (!Handle) return;
    dlclose(Handle);
    // Cleared so that a second call returns at the check above instead of closing the library
    // twice.
    Handle = nullptr;
}

bool GUIDsEqual(const TGUID& A, const TGUID& B)
{
    return A == B;
}

bool SetWindowLongValue(HWND Window, Integer Index, LPARAM Value)
{
    return SetWindowLong(Window, Index, Value);
}

TQuWindowsVersion ClassifyWindowsVersion(const TQuOsVersionFacts& Facts)
{
    // Classify9x compares the service-pack letter exactly, so surrounding blanks have to go first:
    // " B" must count as "B".
    if (Facts.PlatformId == VER_PLATFORM_WIN32_WINDOWS) return Classify9x(Facts, Trim(Facts.ServicePack));
    if (Facts.PlatformId == VER_PLATFORM_WIN32_NT) return ClassifyNT(Facts);
    return wvUnknown;
}

// Default facts carry PlatformId 0, which matches neither platform, hence wvUnknown.
TQuWindowsVersion RunningWindowsVersion() { return ClassifyWindowsVersion({}); }

TQuVersionFlags VersionFlags(TQuWindowsVersion Version)
{
    TQuVersionFlags f;
    switch (Version) {
    case wvWin95: f.IsWin95 = true; break;
    case wvWin95OSR2: f.IsWin95OSR2 = true; break;
    case wvWin98: f.IsWin98 = true; break;
    case wvWin98SE: f.IsWin98SE = true; break;
    case wvWinME: f.IsWinME = true; break;
    case wvWinNT31: f.IsWinNT31 = f.IsWinNT3 = true; break;
    case wvWinNT35: f.IsWinNT35 = f.IsWinNT3 = true; break;
    case wvWinNT351: f.IsWinNT351 = f.IsWinNT35 = f.IsWinNT3 = true; break;
    case wvWinNT4: f.IsWinNT4 = true; break;
    case wvWin2000: f.IsWin2K = true; break;
    case wvWinXP: f.IsWinXP = true; break;
    case wvWin2003: f.IsWin2003 = true; break;
    case wvWinXP64: f.IsWinXP64 = true; break;
    case wvWin2003R2: f.IsWin2003R2 = true; break;
    case wvWinVista: f.IsWinVista = true; break;
    case wvWinServer2008: f.IsWinServer2008 = true; break;
    case wvWin7: f.IsWin7 = true; break;
    case wvWinServer2008R2: f.IsWinServer2008R2 = true; break;
    case wvWin8: f.IsWin8 = true; break;
    case wvWinServer2012: f.IsWinServer2012 = true; break;
    case wvUnknown: break;
    }
    return f;
}

const TQuStartupFacts& StartupFacts()
{
    // Built once and shared by later calls; IsWinNT and KernelVersion are not assigned here and
    // keep false and 0.
    static const TQuStartupFacts facts = [] {
        TQuStartupFacts made;
        TQuSystemInfo info;
        NativeSystemInfo(info);
        made.ProcessorCount = info.NumberOfProcessors;
        made.AllocationGranularity = info.AllocationGranularity;
        made.PageSize = info.PageSize;
        made.Versions = VersionFlags(RunningWindowsVersion());
        return made;
    }();
    return facts;
}

namespace {

// Read at start-up, as the unit does.
[[maybe_unused]] const TQuStartupFacts& startupFacts = StartupFacts();

Integer Sign(Integer Value)
{
    return Value < 0 ? -1 : Value > 0 ? 1 : 0;
}

}  // namespace

Integer WideCompareTextIgnoringCase(const WideString& A, const WideString& B)
{
    return Sign(AnsiCompareText(UTF8Encode(A), UTF8Encode(B)));
}

Integer AnsiCompareTextIgnoringCase(const WideString& A, const WideString& B)
{
    const TQuCharTables& tables = CharTables();
    const AnsiString a = WideToAnsi(A), b = WideToAnsi(B);
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Through unsigned char, because a byte from 0x80 up may be negative as a plain char and
        // would index before the table.
        const auto ca = static_cast<unsigned char>(tables.UpperCase[static_cast<unsigned char>(a[i])]);
        const auto cb = static_cast<unsigned char>(tables.UpperCase[static_cast<unsigned char>(b[i])]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // The common part is equal here, so the shorter text comes first: "ab" against "ABC" gives -1.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

TQuCompareText ChooseCompareText(bool UnicodePlatform)
{
    return UnicodePlatform ? WideCompareTextIgnoringCase : AnsiCompareTextIgnoringCase;
}

Integer CompareUnicodeText(const WideString& A, const WideString& B)
{
    static const TQuCompareText compare = ChooseCompareText(true);
    return compare(A, B);
}

Integer GetMethodCount(TClass AClass)
{
    // A null class counts as one without methods, as in GetMethodNames.
    return AClass ? Integer(AClass->OwnMethods().size()) : 0;
}

std::vector<AnsiString> GetMethodNames(TClass AClass)
{
    std::vector<AnsiString> names;
    if (AClass)
        for (const TPublishedMethod& method : AClass->OwnMethods()) names.push_back(method.Name);
    return names;
}
