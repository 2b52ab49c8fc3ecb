#pragma once
// What the macro runner and the probe run need of the settings dialog: its buttons, its copy of the monitor
// output, boxes, and the wait that serves messages. The dialog implements it; tests put a fake in its place.

#include "app/console/ConsoleHost.h"
#include "platform/graphics/Color.h"
#include "platform/rtl/Types.h"

class TMacroView {
public:
    virtual ~TMacroView() = default;

    // btnRunMakro, btnMacroStop, btnCloseSettings.
    virtual void SetRunButton(const AnsiString& Caption, bool Enabled, bool Visible) = 0;
    virtual void SetStopVisible(bool Visible) = 0;
    virtual void SetCloseEnabled(bool Enabled) = 0;
    virtual void CloseDialog() = 0;
    // Another program destroyed the dialog: it shows no button any more.
    virtual bool DialogGone() const = 0;

    // The main window's monitor: text at the end in a colour (only while the monitor page shows).
    virtual void AppendMonitorText(const AnsiString& Text, TColor Color) = 0;
    virtual TConsoleAnswer MessageBox(const AnsiString& Text, const AnsiString& Caption, TConsoleBox Kind) = 0;

    // Serves messages (received lines, timer ticks, clicks) until the milliseconds have passed; 0 serves
    // what is pending.
    virtual void Wait(Integer Milliseconds) = 0;
};
