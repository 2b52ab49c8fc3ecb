/*
 * Answers the component's published properties from the operating system, the X server and the
 * user interface backend. The property table passes an index to a shared getter, whose switch
 * picks the source at the time of the call. Writable desktop settings go through ChangeSetting,
 * which turns a failed or unsupported change into an Exception. The keyboard settings also pass
 * through conversions between the small property scales and milliseconds. The lists are refilled
 * on every read and stay owned by the component.
 */
#include "controls/foundation/ZvSysInfo.h"

#include "controls/foundation/ZvLocaleInfo.h"
#include "controls/foundation/ZvProcs.h"
#include "platform/graphics/Font.h"
#include "platform/os/SystemInfo.h"
#include "platform/os/XDesktop.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>
#include <cmath>
#include <functional>

extern char** environ;

namespace {

// The order is fixed: these values must equal the Index numbers of the string properties in the
// table below.
enum { siCurrentUser, siRegisteredCompany, siRegisteredOwner, siVersionWIN, siWinPath, siWinSysPath, siFreeGdiRes,
       siFreeUsrRes, siFreeSysRes, siMemoryLoaded, siPlatform, siTempPath, siComputername, siProcessorType,
       siDefaultLanguageString, siTimeZone };

// Also tied to the table's Index numbers, and to the order of BoolNames. sbPlusAvailable must stay
// last, because SetBool uses it as the upper bound of what can be written.
enum { sbNumLock, sbCapsLock, sbScrollLock, sbWindowAnimation, sbWarningBeep, sbScreenSaveActive,
       sbFontSmoothing, sbDragFullWindows, sbSnapToDefaultButton, sbPlusAvailable };

// Indexed by the enum above for error messages. There is no entry for sbPlusAvailable, which
// SetBool turns away before it reaches this array.
const char* const BoolNames[] = {"NumLockState",    "CapsLockState", "ScrollLockState",
                                 "WindowAnimation", "WarningBeep",   "ScreenSaveActive",
                                 "FontSmoothing",   "DragFullWindows", "SnapToDefaultButton"};

constexpr Integer DelayStep = 250;                     // ms per step of the delay scale
constexpr double SlowestRate = 2.5, FastestRate = 30;  // repeats a second at speed 0 and 31
constexpr Integer FastestSpeed = 31;

// Makes a change of the desktop's settings; raises when it cannot be made.
void ChangeSetting(const char* Name, const std::function<bool()>& Apply)
{
    // An empty function stands for a setting that does not exist here, as opposed to one that was
    // tried and returned false.
    if (!Apply) throw Exception(Format("%s cannot be changed: this system has no such setting", {Name}));
    if (Apply()) return;
    const char* reason = XDisplayAvailable() ? "the X server did not take it" : "no X display is open";
    throw Exception(Format("%s cannot be changed: %s", {Name, reason}));
}

// Returns the change as a function without making it, so that ChangeSetting can tell "no such
// setting" from "failed". The lambdas capture by value because they are run after this function
// has returned.
std::function<bool()> BoolChange(Integer Index, bool Value)
{
    switch (Index) {
    case sbNumLock: return [=] { return SetXLockKey(TXLockKey::Num, Value); };
    case sbCapsLock: return [=] { return SetXLockKey(TXLockKey::Caps, Value); };
    case sbScrollLock: return [=] { return SetXLockKey(TXLockKey::Scroll, Value); };
    // On passes -1, which in the X protocol asks for the server's default, and off passes 0.
    // Switching off and on again therefore does not restore a volume the user had chosen.
    case sbWarningBeep: return [=] { return SetXBellPercent(Value ? -1 : 0); };
    case sbScreenSaveActive: return [=] { return SetXScreenSaverTimeout(Value ? -1 : 0); };
    default: return {};
    }
}

// The repeat the X server has, changed by Apply.
void ChangeKeyRepeat(const char* Name, const std::function<void(TKeyRepeat&)>& Apply)
{
    ChangeSetting(Name, [&] {
        // Reads the current pair first because delay and interval are set together; Apply changes
        // one and the other is written back as it was. Without a reading the result is false and
        // ChangeSetting raises.
        std::optional<TKeyRepeat> repeat = XKeyRepeat();
        if (!repeat) return false;
        Apply(*repeat);
        return SetXKeyRepeat(*repeat);
    });
}

AnsiString OrUnknown(const AnsiString& s)
{
    return s.empty() ? SZvUnknown : s;
}

// Reports the listed x86 machine names as one fixed text, whoever made the processor; another
// name, such as "aarch64", is passed through.
AnsiString ProcessorTypeName(const AnsiString& machine)
{
    const bool x86 = machine == "x86_64" || machine == "i386" || machine == "i486" || machine == "i586" ||
                     machine == "i686";
    return x86 ? "Intel Pentium" : machine;
}

// Binds each indexed property to a getter shared by its type. The Index is what the getter's
// switch or array receives, so renumbering here without changing the getter makes a property show
// another one's value. Read-only properties still name a setter, one with an empty body, so
// assigning to them has no effect and raises nothing.
const TPublished<TZvSysInfo> published =
    TPublished<TZvSysInfo>()
        .Property("About", &TZvSysInfo::About)
        .Property("CurrentUser", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(0)
        .Property("RegisteredCompany", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(1)
        .Property("RegisteredOwner", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(2)
        .Property("VersionWIN", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(3)
        .Property("WinPath", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(4)
        .Property("WinSysPath", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(5)
        .Property("FreeGdiRes", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(6)
        .Property("FreeUsrRes", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(7)
        .Property("FreeSysRes", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(8)
        .Property("MemoryLoaded", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(9)
        .Property("Platform", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(10)
        .Property("TempPath", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(11)
        .Property("Computername", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(12)
        .Property("ProcessorType", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(13)
        .Property("DefaultLanguageString", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(14)
        .Property("TimeZone", &TZvSysInfo::GetString, &TZvSysInfo::SetString).Index(15)
        .Property("BuildNumber", &TZvSysInfo::GetInteger, &TZvSysInfo::SetInteger).Index(0)
        .Property("ScreenSaverDelay", &TZvSysInfo::GetInteger, &TZvSysInfo::SetInteger).Index(7)
        .Property("DefaultLanguageID", &TZvSysInfo::GetInteger, &TZvSysInfo::SetInteger).Index(8)
        .Property("TimeZoneDiff", &TZvSysInfo::GetInteger, &TZvSysInfo::SetInteger).Index(9)
        .Property("ScreenWidth", &TZvSysInfo::GetInteger, &TZvSysInfo::SetInteger).Index(10)
        .Property("ScreenHeight", &TZvSysInfo::GetInteger, &TZvSysInfo::SetInteger).Index(11)
        .Property("ScreenPPi", &TZvSysInfo::GetInteger, &TZvSysInfo::SetInteger).Index(12)
        .Property("MemPhysTotal", &TZvSysInfo::GetMemory, &TZvSysInfo::SetMemory).Index(1)
        .Property("MemPhysFree", &TZvSysInfo::GetMemory, &TZvSysInfo::SetMemory).Index(2)
        .Property("MemVirtTotal", &TZvSysInfo::GetMemory, &TZvSysInfo::SetMemory).Index(3)
        .Property("MemVirtFree", &TZvSysInfo::GetMemory, &TZvSysInfo::SetMemory).Index(4)
        .Property("MemPageTotal", &TZvSysInfo::GetMemory, &TZvSysInfo::SetMemory).Index(5)
        .Property("MemPageFree", &TZvSysInfo::GetMemory, &TZvSysInfo::SetMemory).Index(6)
        .Property("MemVirtExtended", &TZvSysInfo::GetMemory, &TZvSysInfo::SetMemory).Index(7)
        .Property("NumLockState", &TZvSysInfo::GetBool, &TZvSysInfo::SetBool).Index(0)
        .Property("CapsLockState", &TZvSysInfo::GetBool, &TZvSysInfo::SetBool).Index(1)
        .Property("ScrollLockState", &TZvSysInfo::GetBool, &TZvSysInfo::SetBool).Index(2)
        .Property("WindowAnimation", &TZvSysInfo::GetBool, &TZvSysInfo::SetBool).Index(3)
        .Property("WarningBeep", &TZvSysInfo::GetBool, &TZvSysInfo::SetBool).Index(4)
        .Property("ScreenSaveActive", &TZvSysInfo::GetBool, &TZvSysInfo::SetBool).Index(5)
        .Property("FontSmoothing", &TZvSysInfo::GetBool, &TZvSysInfo::SetBool).Index(6)
        .Property("DragFullWindows", &TZvSysInfo::GetBool, &TZvSysInfo::SetBool).Index(7)
        .Property("SnapToDefaultButton", &TZvSysInfo::GetBool, &TZvSysInfo::SetBool).Index(8)
        .Property("PlusAvailable", &TZvSysInfo::GetBool, &TZvSysInfo::SetBool).Index(9)
        .Property("KeyboardDelay", &TZvSysInfo::KeyboardDelay, &TZvSysInfo::SetKeyboardDelay)
        .Property("KeyboardSpeed", &TZvSysInfo::KeyboardSpeed, &TZvSysInfo::SetKeyboardSpeed)
        .Property("ProcessorNumber", &TZvSysInfo::ProcessorNumber, &TZvSysInfo::SetNumber)
        .Property("ColorDepth", &TZvSysInfo::ColorDepth, &TZvSysInfo::SetNumber)
        .Property("Environment", &TZvSysInfo::Environment, &TZvSysInfo::SetList)
        .Property("AllFonts", &TZvSysInfo::AllFonts, &TZvSysInfo::SetList)
        .Property("AllPrinters", &TZvSysInfo::AllPrinters, &TZvSysInfo::SetList)
        .Property("ProcessorInfo", &TZvSysInfo::ProcessorInfo);

// The Locale... properties, in index order.
const auto publishedLocale = [] {
    // Built in a loop because the names come from a table; the position in ZvLocaleItemNames is
    // also the index passed to ZvGetLocaleInfo and ZvSetLocaleInfo. The returned 0 only gives the
    // constant a value, so that the lambda runs during static initialisation.
    TPublished<TZvSysInfo> p;
    for (Integer i = 0; i < ZvLocaleItemCount; ++i)
        p.Property(ZvLocaleItemNames[i], &TZvSysInfo::GetLocaleProperty, &TZvSysInfo::SetLocaleProperty).Index(i);
    return 0;
}();

}  // namespace

// Rounds to the nearest step: 660 ms is 2.64 steps, rounds to 3 and gives 2. Times under 125 ms
// would give -1 and are clamped to 0; long ones end at 3.
Integer ZvKeyboardDelayOf(Integer Milliseconds)
{
    return std::clamp(static_cast<Integer>(std::lround(double(Milliseconds) / DelayStep)) - 1, 0, 3);
}

// Clamps before converting, so 9 gives 1000 ms just as 3 does.
Integer ZvKeyboardDelayMilliseconds(Integer Delay)
{
    return DelayStep * (std::clamp(Delay, 0, 3) + 1);
}

// The scale is linear in repeats per second, not in milliseconds. An interval of 100 ms is 10 a
// second, and (10 - 2.5) * 31 / 27.5 = 8.45 gives speed 8.
Integer ZvKeyboardSpeedOf(Integer IntervalMilliseconds)
{
    // Keeps zero out of the division below and treats it, like a negative interval, as the
    // fastest.
    if (IntervalMilliseconds <= 0) return FastestSpeed;
    const double rate = 1000.0 / IntervalMilliseconds;
    const double speed = (rate - SlowestRate) * FastestSpeed / (FastestRate - SlowestRate);
    return std::clamp(static_cast<Integer>(std::lround(speed)), 0, FastestSpeed);
}

// Inverse of ZvKeyboardSpeedOf: speed 8 is about 9.6 repeats a second, so 104 ms, which converts
// back to 8. The ends of the scale give 400 ms and 33 ms.
Integer ZvKeyboardRepeatInterval(Integer Speed)
{
    const double rate = SlowestRate + std::clamp(Speed, 0, FastestSpeed) * (FastestRate - SlowestRate) / FastestSpeed;
    return static_cast<Integer>(std::lround(1000.0 / rate));
}

TZvSysInfo::TZvSysInfo(TComponent* AOwner)
    : TZvCustomComponent(AOwner), processorInfo_(std::make_unique<TZvCPUInfoObject>(this))
{
}

TZvSysInfo::~TZvSysInfo() = default;

// An index outside the enum gives an empty string, while a user or host name that cannot be found
// gives SZvUnknown.
AnsiString TZvSysInfo::GetString(Integer Index) const
{
    switch (Index) {
    case siCurrentUser: return OrUnknown(SystemUserName());
    case siRegisteredCompany:
    case siRegisteredOwner: return SZvUnknown;
    // This is the kernel's major and minor number; a 6.8 kernel shows as "6.8". The patch level is
    // published separately as BuildNumber.
    case siVersionWIN: return Format("%d.%d", {KernelVersion().Major, KernelVersion().Minor});
    case siWinPath: return WindowsDirectoryPath();
    case siWinSysPath: return SystemLibraryPath();
    // The three resource figures are a fixed text and measure nothing.
    case siFreeGdiRes:
    case siFreeUsrRes:
    case siFreeSysRes: return "0 %";
    case siMemoryLoaded: return Format("%d %%", {MemoryStatus().Load});
    case siPlatform: {
        const AnsiString name = OsPrettyName();
        return name.empty() ? "Linux" : name;
    }
    case siTempPath: return IncludeTrailingPathDelimiter(GetHandOverFolder());
    case siComputername: return OrUnknown(SystemHostName());
    case siProcessorType: return ProcessorTypeName(KernelVersion().Machine);
    case siDefaultLanguageString: return UserLocaleName();
    case siTimeZone: return TimeZoneName();
    default: return AnsiString();
    }
}

Integer TZvSysInfo::GetInteger(Integer Index) const
{
    switch (Index) {
    // Keeps the low 16 bits, so the result lies between 0 and 65535.
    case 0: return KernelVersion().Patch & 0xFFFF;
    // X counts the timeout in seconds and the property in whole minutes, rounded down: 600 gives
    // 10, but 45 gives 0 although the screen saver is on. No X display also gives 0.
    case 7: return XScreenSaverTimeout().value_or(0) / 60;
    case 8: return ZvLocaleLanguageID(UserLocaleName());
    case 9: return TimeZoneBias();
    // Screen may be null; the sizes are then 0 and the resolution 96.
    case 10: return Screen ? Screen->Width() : 0;
    case 11: return Screen ? Screen->Height() : 0;
    case 12: return Screen ? Screen->PixelsPerInch() : 96;
    default: return 0;
    }
}

// Takes a new reading on each call, so a total and a free figure read one after the other come
// from different moments.
Int64 TZvSysInfo::GetMemory(Integer Index) const
{
    const TMemoryStatus m = MemoryStatus();
    // The leading 0 makes the positions match the property indexes, which start at 1; index 7 has
    // no source and stays 0. The range check below must precede the array access.
    const UInt64 values[] = {0, m.PhysTotal, m.PhysFree, m.VirtTotal, m.VirtFree, m.PageTotal, m.PageFree, 0};
    return Index >= 1 && Index <= 7 ? static_cast<Int64>(values[Index] / 1024) : 0;
}

bool TZvSysInfo::GetBool(Integer Index) const
{
    switch (Index) {
    case sbNumLock: return Backend().KeyToggled(VK_NUMLOCK);
    case sbCapsLock: return Backend().KeyToggled(VK_CAPITAL);
    case sbScrollLock: return Backend().KeyToggled(VK_SCROLL);
    // Without a reading the beep counts as on, whereas the screen saver below counts as off.
    case sbWarningBeep: return XBellPercent().value_or(50) > 0;
    case sbScreenSaveActive: return XScreenSaverTimeout().value_or(0) > 0;
    case sbPlusAvailable: return true;  // the extensions are present
    // Covers window animation, font smoothing, full-window dragging and the snap to the default
    // button, for which BoolChange has no action either.
    default: return false;
    }
}

void TZvSysInfo::SetBool(Integer Index, bool Value)
{
    // Equal values return before any change is tried. Setting WindowAnimation to false thus does
    // nothing, while setting it to true raises because no such setting exists here. The range
    // check must come first, as Index is used on BoolNames below.
    if (Index < 0 || Index >= sbPlusAvailable || GetBool(Index) == Value) return;
    ChangeSetting(BoolNames[Index], BoolChange(Index, Value));
}

Integer TZvSysInfo::KeyboardDelay() const
{
    const std::optional<TKeyRepeat> repeat = XKeyRepeat();
    return repeat ? ZvKeyboardDelayOf(repeat->Delay) : 1;
}

void TZvSysInfo::SetKeyboardDelay(Integer Value)
{
    // Compares on the property's scale, so writing back the value just read leaves the server's
    // exact time alone: 660 ms reads as 2, and writing 2 does not round it to 750.
    if (Value == KeyboardDelay()) return;
    ChangeKeyRepeat("KeyboardDelay", [&](TKeyRepeat& r) { r.Delay = ZvKeyboardDelayMilliseconds(Value); });
}

Integer TZvSysInfo::KeyboardSpeed() const
{
    const std::optional<TKeyRepeat> repeat = XKeyRepeat();
    return repeat ? ZvKeyboardSpeedOf(repeat->Interval) : FastestSpeed;
}

void TZvSysInfo::SetKeyboardSpeed(Integer Value)
{
    // As with the delay, an unchanged speed keeps the server's exact interval. Without an X
    // display the current speed reads as 31, so writing 31 returns quietly and other values raise.
    if (Value == KeyboardSpeed()) return;
    ChangeKeyRepeat("KeyboardSpeed", [&](TKeyRepeat& r) { r.Interval = ZvKeyboardRepeatInterval(Value); });
}

Integer TZvSysInfo::ColorDepth() const
{
    return XScreenBitsPerPixel().value_or(32);
}

AnsiString TZvSysInfo::GetLocaleProperty(Integer Index) const
{
    return ZvGetLocaleInfo(Index).value_or(SZvLocaleUnreadable);
}

void TZvSysInfo::SetLocaleProperty(Integer Index, const AnsiString& Value)
{
    ZvSetLocaleInfo(Index, Value);
}

Integer TZvSysInfo::ProcessorNumber() const
{
    return ::ProcessorCount();
}

// Rebuilds the list on every call and returns the component's own object: callers must not free
// it, and the next call replaces its contents.
TStrings* TZvSysInfo::Environment()
{
    environment_.Clear();
    // Checks the array pointer as well as the entry, since environ itself can be null; a null
    // entry ends the array.
    for (char** entry = environ; entry && *entry; ++entry) environment_.Add(*entry);
    return &environment_;
}

TStrings* TZvSysInfo::AllFonts()
{
    fonts_.Clear();
    for (const AnsiString& family : InstalledFontFamilies()) fonts_.Add(family);
    fonts_.SetSorted(true);
    return &fonts_;
}

TStrings* TZvSysInfo::AllPrinters()
{
    // The list is still sorted from an earlier call, so sorting goes off before the refill and is
    // done once at the end.
    printers_.SetSorted(false);
    printers_.Clear();
    for (const AnsiString& name : PrinterNames()) printers_.Add(name);
    printers_.SetSorted(true);
    return &printers_;
}
