#include "storage/QuSysInfo.h"

#include "storage/QuUnitVersioning.h"

#include "platform/os/SystemInfo.h"
#include "platform/ui/EventLoop.h"
#include "platform/rtl/Strings.h"

#include <cstring>

#include <dlfcn.h>

static const TUnitVersionRegistration unitVersion("QuSysInfo.cpp", "QU/source/windows");

namespace {

Word ArchitectureOf(const AnsiString& Machine)
{
    if (Machine == "x86_64") return PROCESSOR_ARCHITECTURE_AMD64;
    if (Machine == "aarch64") return PROCESSOR_ARCHITECTURE_ARM64;
    if (Machine.starts_with("arm")) return PROCESSOR_ARCHITECTURE_ARM;
    if (Machine.size() == 4 && Machine[0] == 'i' && Machine.ends_with("86")) return PROCESSOR_ARCHITECTURE_INTEL;
    return PROCESSOR_ARCHITECTURE_UNKNOWN;
}

TQuWindowsVersion Classify9x(const TQuOsVersionFacts& Facts, const AnsiString& ServicePack)
{
    if (Facts.Minor < 10) return ServicePack == "B" || ServicePack == "C" ? wvWin95OSR2 : wvWin95;
    if (Facts.Minor < 90) {
        if (Facts.KernelProductVersion == 0x0004005A) return wvWinME;
        return ServicePack == "A" || ServicePack == "B" ? wvWin98SE : wvWin98;
    }
    return Facts.Minor == 90 ? wvWinME : wvUnknown;
}

TQuWindowsVersion ClassifyNT(const TQuOsVersionFacts& Facts)
{
    const bool workstation = Facts.ProductType == VER_NT_WORKSTATION;
    switch (Facts.Major * 100 + Facts.Minor) {
    case 301: return wvWinNT31;
    case 350: return wvWinNT35;
    case 351: return wvWinNT351;
    case 400: return wvWinNT4;
    case 500: return wvWin2000;
    case 501: return wvWinXP;
    case 502:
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
    Info.AllocationGranularity = Info.PageSize;
    Info.NumberOfProcessors = Cardinal(ProcessorCount());
    return true;
}

void ZeroFill(void* Buffer, Integer N)
{
    if (N > 0) std::memset(Buffer, 0, size_t(N));
}

void FreeLibraryHandle(void*& Handle)
{
    if (!Handle) return;
    dlclose(Handle);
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
    if (Facts.PlatformId == VER_PLATFORM_WIN32_WINDOWS) return Classify9x(Facts, Trim(Facts.ServicePack));
    if (Facts.PlatformId == VER_PLATFORM_WIN32_NT) return ClassifyNT(Facts);
    return wvUnknown;
}

TQuWindowsVersion RunningWindowsVersion() { return ClassifyWindowsVersion({}); }
