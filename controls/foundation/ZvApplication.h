#pragma once
// The library-wide application object: second-copy detection, global settings of the controls, a settings
// store and the timer pool that serves the controls' timers.

#include "controls/foundation/ZvIniCtrl.h"
#include "controls/foundation/ZvTimerPool.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class TSingleInstance;
class TZvTimer;

class TZvApplication : public TComponent {
public:
    static constexpr Word TimerIdBase = 0xFD00;
    static constexpr Integer TimerSlots = 250;
    static constexpr UINT CM_ZvThemeChanged = 0xB0D6;

    TZvApplication();
    ~TZvApplication() override;

    bool SecondInstance = false;
    UInt64 FirstInstanceWindow = 0;  // no window handle crosses processes here
    bool ThemesEnabled = true;
    Byte Options = 0x36;
    bool ForceAnsi = false;
    Integer CheckBoxWidth = 13;
    Integer CheckBoxHeight = 13;
    UInt64 PerformanceFrequency = 1000000000;  // the counter counts nanoseconds
    AnsiString RegistryCompany;
    AnsiString RegistryProduct;

    // The theme mode of the controls that follow the global one; a change is told to every form.
    Integer ThemeMode() const { return themeMode_; }
    void SetThemeMode(Integer Value);
    bool UseThemes() const;
    void NotifyThemeChange();

    Byte KeyState() const { return keyState_; }
    void SetKeyState(Byte Value);
    TNotifyEvent OnKeyStateChange;

    const AnsiString& LogFile() const { return logFile_; }
    // An empty name gives the program's name with ".LOG"; a name without extension gets ".LOG"; unless
    // LogPrefix is ppFixed the file goes into the prefix folder.
    void SetLogFile(const AnsiString& Name);
    TZvPathPrefix LogPrefix = ppProgram;

    // "Software\<company>\<title>\<product>\" (parts that are empty left out; the program path without title).
    AnsiString RegistryPath() const;
    // An 8 by 8 bitmap with Color where one coordinate is odd and the other even, the rest white.
    TBitmap* PatternBitmap(TColor Color);

    TZvIniCtrl* IniCtrl() const { return iniCtrl_.get(); }
    TZvTimerPool* TimerPool() const { return timerPool_.get(); }
    // A pool item for Timer: the identifier, or 0 when no slot is free or the pool refuses.
    Word AddTimer(Word Interval, const TNotifyEvent& Callback, TZvTimer* Timer);
    void RemoveTimer(Word Identifier);
    TZvTimerItem* GetTimerItem(Word Identifier) const;

    // The program's name as the single-instance files use it: its file name in upper case.
    static AnsiString InstanceName();

private:
    void StartSingleInstance();
    void InstanceRequest(int Descriptor);
    // Watches the single-instance sockets that are open now, and no others.
    void WatchInstance();

    Integer themeMode_ = 1;
    Byte keyState_ = 1;
    AnsiString logFile_;
    std::unique_ptr<TZvIniCtrl> iniCtrl_;
    std::unique_ptr<TZvTimerPool> timerPool_;
    std::unique_ptr<TBitmap> pattern_;
    std::optional<TColor> patternColor_;
    std::array<bool, TimerSlots + 1> slots_{};
    std::unique_ptr<TSingleInstance> instance_;
    std::vector<int> instanceWatched_;
};

// Made on first use (the program asks for it before any form) and freed before the event loop goes.
TZvApplication* ZvApplication();

// In a second copy of the program: asks the first copy to bring its window to the front (the first copy
// does it with ForceForegroundWindow when the request arrives). False when this is the first copy or the
// first did not answer within 2 s (it is stopped, say).
bool ActivateApplicationWindow();
// Restores the window when it is minimised and brings it to the front; true when it is then the active one.
bool ForceForegroundWindow(HWND Wnd);
