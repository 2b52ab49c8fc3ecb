#pragma once
// Facts about the machine as the storage asks for them, small memory and library helpers, and the
// classification of a Windows version from the facts that system reports.

#include "platform/rtl/Guid.h"
#include "platform/rtl/Types.h"
#include "platform/ui/Messages.h"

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
