#pragma once
// The system-information component: facts about the machine, the user and the locale as published
// properties. The desktop's own settings are read only; writing them does nothing.

#include "controls/foundation/ZvCPUInfo.h"
#include "controls/foundation/ZvObject.h"
#include "platform/rtl/StringList.h"

#include <memory>

inline constexpr const char* SZvUnknown = "(Unbekannt)";

class TZvSysInfo : public TZvCustomComponent {
public:
    explicit TZvSysInfo(TComponent* AOwner);
    ~TZvSysInfo() override;

    // By index: 0 CurrentUser, 1 RegisteredCompany, 2 RegisteredOwner, 3 VersionWIN, 4 WinPath,
    // 5 WinSysPath, 6 FreeGdiRes, 7 FreeUsrRes, 8 FreeSysRes, 9 MemoryLoaded, 10 Platform, 11 TempPath,
    // 12 Computername, 13 ProcessorType, 14 DefaultLanguageString, 15 TimeZone.
    AnsiString GetString(Integer Index) const;
    // 0 BuildNumber, 7 ScreenSaverDelay, 8 DefaultLanguageID, 9 TimeZoneDiff, 10 ScreenWidth,
    // 11 ScreenHeight, 12 ScreenPPi; other indexes 0.
    Integer GetInteger(Integer Index) const;
    // In kilobytes: 1 MemPhysTotal, 2 MemPhysFree, 3 MemVirtTotal, 4 MemVirtFree, 5 MemPageTotal,
    // 6 MemPageFree, 7 MemVirtExtended.
    Int64 GetMemory(Integer Index) const;
    // 0 NumLockState, 1 CapsLockState, 2 ScrollLockState, 3 WindowAnimation, 4 WarningBeep,
    // 5 ScreenSaveActive, 6 FontSmoothing, 7 DragFullWindows, 8 SnapToDefaultButton, 9 PlusAvailable.
    bool GetBool(Integer Index) const;
    // The 28 locale items, by the index of the Locale... properties.
    AnsiString GetLocaleString(Integer Index) const;

    Integer KeyboardDelay() const { return 1; }
    Integer KeyboardSpeed() const { return 31; }
    Integer ProcessorNumber() const;
    Integer ColorDepth() const { return 32; }
    TStrings* Environment();
    TStrings* AllFonts();
    TStrings* AllPrinters();
    TZvCPUInfoObject* ProcessorInfo() const { return processorInfo_.get(); }

    // The setters of the read-only properties do nothing.
    void SetString(Integer, const AnsiString&) {}
    void SetInteger(Integer, Integer) {}
    void SetMemory(Integer, Int64) {}
    void SetBool(Integer, bool) {}
    void SetNumber(Integer) {}
    void SetList(TStrings*) {}

private:
    std::unique_ptr<TZvCPUInfoObject> processorInfo_;
    TStringList environment_, fonts_, printers_;
};
