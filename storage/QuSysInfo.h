#pragma once
// Facts about the machine as the storage asks for them, small memory and library helpers, and the
// classification of a Windows version from the facts that system reports.

#include "platform/rtl/Guid.h"
#include "platform/rtl/TObject.h"
#include "platform/rtl/Types.h"
#include "platform/ui/Messages.h"

#include <vector>

// Processor architectures as the system information numbers them.
inline constexpr Word PROCESSOR_ARCHITECTURE_INTEL = 0;
inline constexpr Word PROCESSOR_ARCHITECTURE_ARM = 5;
inline constexpr Word PROCESSOR_ARCHITECTURE_AMD64 = 9;
inline constexpr Word PROCESSOR_ARCHITECTURE_ARM64 = 12;
inline constexpr Word PROCESSOR_ARCHITECTURE_UNKNOWN = 0xFFFF;

struct TQuSystemInfo {
    Word ProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
    Cardinal PageSize = 0;
    Cardinal AllocationGranularity = 0;  // mappings start on multiples of it
    Cardinal NumberOfProcessors = 0;
};

// The machine's own architecture (not that of an emulation); true, as the native query is always there.
bool NativeSystemInfo(TQuSystemInfo& Info);
// Clears N bytes when N > 0.
void ZeroFill(void* Buffer, Integer N);
// Closes a library opened with dlopen, when Handle is set, and clears Handle.
void FreeLibraryHandle(void*& Handle);
bool GUIDsEqual(const TGUID& A, const TGUID& B);
// Keeps Value with the window at Index (GetWindowLong reads it back); false for a handle that is no window.
bool SetWindowLongValue(HWND Window, Integer Index, LPARAM Value);

enum TQuWindowsVersion {
    wvUnknown, wvWin95, wvWin95OSR2, wvWin98, wvWin98SE, wvWinME, wvWinNT31, wvWinNT35, wvWinNT351, wvWinNT4,
    wvWin2000, wvWinXP, wvWin2003, wvWinXP64, wvWin2003R2, wvWinVista, wvWinServer2008, wvWin7,
    wvWinServer2008R2, wvWin8, wvWinServer2012
};

inline constexpr Cardinal VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr Cardinal VER_PLATFORM_WIN32_NT = 2;
inline constexpr Byte VER_NT_WORKSTATION = 1;

// What a Windows system reports about itself.
struct TQuOsVersionFacts {
    Cardinal PlatformId = 0;
    Cardinal Major = 0, Minor = 0;
    AnsiString ServicePack;  // the service-pack text
    Byte ProductType = 0;
    Word ProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    Cardinal KernelProductVersion = 0;  // of the 9x kernel module, major << 16 | minor
    bool ServerR2 = false;             // the system metric of a server R2
};

TQuWindowsVersion ClassifyWindowsVersion(const TQuOsVersionFacts& Facts);
// The version this program runs on: wvUnknown on a system that is not Windows.
TQuWindowsVersion RunningWindowsVersion();

// One flag per version, the one the version sets; NT 3.1, 3.5 and 3.51 also set IsWinNT3 (any NT 3.x),
// and NT 3.51 also the NT 3.5 flag.
struct TQuVersionFlags {
    bool IsWin95 = false, IsWin95OSR2 = false, IsWin98 = false, IsWin98SE = false, IsWinME = false;
    bool IsWinNT31 = false, IsWinNT35 = false, IsWinNT351 = false, IsWinNT4 = false, IsWinNT3 = false;
    bool IsWin2K = false, IsWinXP = false, IsWin2003 = false, IsWinXP64 = false, IsWin2003R2 = false;
    bool IsWinVista = false, IsWinServer2008 = false, IsWin7 = false, IsWinServer2008R2 = false;
    bool IsWin8 = false, IsWinServer2012 = false;
};
TQuVersionFlags VersionFlags(TQuWindowsVersion Version);

// What the system-information unit reads at start-up. Linux is no NT platform and no Windows version:
// every version flag is false.
struct TQuStartupFacts {
    Cardinal ProcessorCount = 0;
    Cardinal AllocationGranularity = 0;
    Cardinal PageSize = 0;
    bool IsWinNT = false;
    Cardinal KernelVersion = 0;  // of the 9x kernel module only
    TQuVersionFlags Versions;
};
const TQuStartupFacts& StartupFacts();

// Text comparison ignoring case, -1, 0 or 1: on a platform with Unicode text the locale's wide comparison,
// otherwise both texts in the ANSI code page compared by their bytes' case maps.
using TQuCompareText = Integer (*)(const WideString& A, const WideString& B);
Integer WideCompareTextIgnoringCase(const WideString& A, const WideString& B);
Integer AnsiCompareTextIgnoringCase(const WideString& A, const WideString& B);
TQuCompareText ChooseCompareText(bool UnicodePlatform);
// The comparison chosen at start-up: Linux compares Unicode text.
Integer CompareUnicodeText(const WideString& A, const WideString& B);

// The method table of a class as the reflection keeps it: its published handler methods. (C++ classes have
// no dynamic method table with message indexes and code addresses.)
Integer GetMethodCount(TClass AClass);
// The names of the class's own published methods, in their table's order.
std::vector<AnsiString> GetMethodNames(TClass AClass);
