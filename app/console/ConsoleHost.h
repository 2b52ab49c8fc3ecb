#pragma once
// What the console needs of its window: the controls it sets and reads, the monitor, process log and chart,
// the stopwatch and the poll timer, boxes, dialogs, the clipboard, and the waits of its sequences. The main
// window implements it; tests put a recording fake in its place.

#include "app/console/ConsoleState.h"
#include "platform/graphics/Color.h"
#include "platform/rtl/Types.h"

// Pages of the page control.
inline constexpr Integer MonitorPage = 0;
inline constexpr Integer ChartPage = 1;
inline constexpr Integer ProcessPage = 2;

// Columns of the command grid: the command, "ok" once it is sent, and the controller's reply.
inline constexpr Integer CommandColumn = 0;
inline constexpr Integer SentColumn = 1;
inline constexpr Integer ResponseColumn = 2;
inline constexpr Integer GridColumns = 3;

// The console's boxes: a notice, a warning, and a question answered with OK or Cancel.
enum class TConsoleBox { Information, Warning, Question };
enum class TConsoleAnswer { Ok, Cancel };

class TConsoleHost {
public:
    virtual ~TConsoleHost() = default;

    // Controls.
    virtual void SetEnabled(TConsoleControl Control, bool Enabled) = 0;
    virtual void SetConnectCaption(const AnsiString& Caption) = 0;
    // The start switch: checked is its rest position.
    virtual void SetStartSwitch(bool Checked, const AnsiString& Text) = 0;
    virtual void SetMachineState(const AnsiString& Caption, TColor Color) = 0;
    // Axis 0, 1, 2: X, Y, Z.
    virtual void SetReadout(Integer Axis, const AnsiString& Caption) = 0;
    virtual void SetLineCount(const AnsiString& Caption) = 0;
    virtual Integer ActivePage() = 0;
    virtual void SetActivePage(Integer Index) = 0;
    // The grid's columns and their widths after a load or a clearing (340, 50, 255).
    virtual void ResetGridColumns() = 0;

    // The monitor page: text appended at the end in a colour (Arial 8), only while the monitor page is the
    // active one; a plain added line, whatever page shows; clearing; the caret to the end and the focus back to
    // the manual input.
    virtual void AppendMonitorText(const AnsiString& Text, TColor Color) = 0;
    virtual void AddMonitorLine(const AnsiString& Line) = 0;
    virtual void ClearMonitor() = 0;
    virtual void FocusManualInput() = 0;
    // The manual input emptied; the focus to the keyboard jogging switch.
    virtual void ClearManualInput() = 0;
    virtual void FocusKeyboardSwitch() = 0;
    // The process log and the chart's tool path.
    virtual void AddProcessLine(const AnsiString& Line) = 0;
    virtual void ClearProcessLog() = 0;
    virtual void ClearChart() = 0;
    virtual void ChartMoveTo(double X, double Y) = 0;
    virtual void ChartLineTo(double X, double Y, bool Show) = 0;
    virtual void SetCrosshair(double X, double Y) = 0;
    virtual void SetCrosshairShown(bool Shown) = 0;

    // The run's stopwatch and the status poll's timer.
    virtual void RestartStopwatch() = 0;
    virtual void StopStopwatch() = 0;
    virtual void SetStopwatchZeroReached() = 0;
    virtual void SetPollTimer(bool Enabled) = 0;

    // Values of the manual group, as the controls give them.
    virtual double JogDistance() = 0;
    virtual Integer FeedValue() = 0;
    virtual Integer SpindleValue() = 0;
    virtual Integer HomeOffsetZ() = 0;
    virtual AnsiString ToolChangeWaitPos() = 0;
    virtual bool UseToolChange() = 0;
    virtual bool KeyboardEnabled() = 0;
    virtual AnsiString ProbeHeight() = 0;
    virtual AnsiString PortName() = 0;

    // Boxes, dialogs (true with a confirmed name) and the clipboard.
    virtual TConsoleAnswer MessageBox(const AnsiString& Text, const AnsiString& Caption, TConsoleBox Kind) = 0;
    virtual bool OpenFileDialog(AnsiString& FileName) = 0;
    virtual bool SaveFileDialog(AnsiString& FileName) = 0;
    virtual bool ClipboardText(AnsiString& Text) = 0;
    virtual void ShowPleaseWait(bool Shown) = 0;

    // Waits: serving pending messages (received lines among them), and a sleep that serves nothing.
    virtual void ProcessMessages() = 0;
    virtual void Sleep(Integer Milliseconds) = 0;
};
