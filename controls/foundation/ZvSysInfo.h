#pragma once
// The system-information component: facts about the machine, the user and the locale as published
// properties. The desktop's settings that the X server keeps are read from it and changed there; a change
// that cannot be made (no X display, no such setting on this system, refused) raises an Exception.

#include "controls/foundation/ZvCPUInfo.h"
#include "controls/foundation/ZvObject.h"
#include "platform/rtl/StringList.h"

#include <memory>

inline constexpr const char* SZvUnknown = "(Unbekannt)";
inline constexpr const char* SZvLocaleUnreadable = "Hallo";

// The keyboard scales of the published properties and the milliseconds of the X server: the delay before a
// held key repeats, 0 (250 ms) to 3 (1 s); the repeat speed, 0 (about 2.5 a second) to 31 (about 30).
Integer ZvKeyboardDelayOf(Integer Milliseconds);
Integer ZvKeyboardDelayMilliseconds(Integer Delay);
Integer ZvKeyboardSpeedOf(Integer IntervalMilliseconds);
Integer ZvKeyboardRepeatInterval(Integer Speed);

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
    // Changes the setting when Value differs from it; PlusAvailable is never written.
    void SetBool(Integer Index, bool Value);
    // The Locale... properties: "Hallo" for an item that cannot be read; writing changes the program's own
    // formats (a value the item cannot hold is ignored), not the system's locale.
    AnsiString GetLocaleProperty(Integer Index) const;
    void SetLocaleProperty(Integer Index, const AnsiString& Value);

    // Without an X display: 1 and 31.
    Integer KeyboardDelay() const;
    void SetKeyboardDelay(Integer Value);
    Integer KeyboardSpeed() const;
    void SetKeyboardSpeed(Integer Value);
    Integer ProcessorNumber() const;
    // Bits per pixel of the screen; 32 without an X display.
    Integer ColorDepth() const;
    TStrings* Environment();
    TStrings* AllFonts();
    TStrings* AllPrinters();
    TZvCPUInfoObject* ProcessorInfo() const { return processorInfo_.get(); }

    // The setters of the read-only properties do nothing.
    void SetString(Integer, const AnsiString&) {}
    void SetInteger(Integer, Integer) {}
    void SetMemory(Integer, Int64) {}
    void SetNumber(Integer) {}
    void SetList(TStrings*) {}

private:
    std::unique_ptr<TZvCPUInfoObject> processorInfo_;
    TStringList environment_, fonts_, printers_;
};
