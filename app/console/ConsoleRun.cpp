// Streaming the command grid: start, the next row, tool-change holds, the end of a run; feed hold, resume,
// resets and the emergency stop.

#include "app/console/CommandTexts.h"
#include "app/console/Console.h"
#include "app/console/ConsoleTexts.h"
#include "app/console/WireText.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/models/GridModel.h"

#include <algorithm>
#include <cmath>

namespace ct = consoletexts;

namespace {

// How long the restore after an emergency stop waits for the controller's report.
constexpr UInt64 ReportWaitMs = 2000;

// How much of a refused row its message shows.
constexpr size_t RowShownLength = 80;

AnsiString RowStart(const AnsiString& Row)
{
    return Row.size() > RowShownLength ? Row.substr(0, RowShownLength) + "..." : Row;
}

}  // namespace

void TConsole::StartClick(bool Checked)
{
    if (!port_.Connected() || link_ != TLink::Connected) {
        host_.SetStartSwitch(true, "Start|File");
        host_.MessageBox(ct::StartWithoutPort, ct::ErrorCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (Checked || FileRunActive) {
        EmergencyStop();
        return;
    }
    if (InAlarm()) {
        host_.SetStartSwitch(true, "Start|File");
        host_.MessageBox(ct::AlarmRefused, ct::AlarmCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    // The lift is checked before anything moves: a text that is no number must not reach the controller.
    toolChangeLift_ = ToolChangeLiftLine();
    if (!toolChangeLift_ && host_.UseToolChange()) {
        host_.SetStartSwitch(true, "Start|File");
        host_.MessageBox(ct::ToolChangeHeight + host_.ToolChangeWaitPos() + ct::NotANumber, ct::ErrorCaption,
                         MB_OK | MB_ICONWARNING);
        return;
    }
    if (!RowsSendable()) return;
    Guarded([this] { StartRun(); });
}

std::optional<AnsiString> TConsole::ToolChangeLiftLine() const
{
    Extended height = 0;
    if (!TryStrToFloat(Trim(host_.ToolChangeWaitPos()), height, settings_) || !std::isfinite(height))
        return std::nullopt;
    return "G0 Z" + GCodeNumber(static_cast<double>(height));
}

// Every row is checked before the first goes out; the switch goes back to rest when one is refused.
bool TConsole::RowsSendable()
{
    for (Integer row = 0; row < grid_.RowCount(); ++row) {
        if (WireText(CommandPart(grid_.Cells(0, row)))) continue;
        host_.SetStartSwitch(true, "Start|File");
        host_.MessageBox(ct::Row + std::to_string(row) + ct::Unsendable + ct::RunRefused, ct::ErrorCaption,
                         MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

void TConsole::StartRun()
{
    host_.SetActivePage(ProcessPage);
    host_.ClearChart();
    host_.ChartMoveTo(0, 0);
    plotted_.reset();
    processLog_.Clear();
    ClearResponses();
    host_.SetStartSwitch(false, "Stop");
    host_.SetEnabled(TConsoleControl::Halt, true);
    host_.SetEnabled(TConsoleControl::GroupGCode, false);
    SetMachineState("Busy", clRed);
    for (Integer axis = 0; axis < 3; ++axis) host_.SetReadout(axis, "-----");
    host_.SetEnabled(TConsoleControl::GroupManual, false);
    host_.RestartStopwatch();
    host_.SetEnabled(TConsoleControl::RecoverZeroPos, false);
    // A reply still owed to a row of an earlier run answers none of this one.
    ledger_.AbsorbRows();
    watchdog_.Hold(false);
    FileRunActive = true;
    ToolChangeDone = true;
    CurrentRow = 0;
    SendNextGridLine();
}

// Sends the row at CurrentRow without its comment (a lone CR past the grid), or ends the run at an "M30" row or the grid's end.
void TConsole::SendNextGridLine()
{
    const Integer row = CurrentRow;
    const bool inGrid = row < grid_.RowCount();
    const AnsiString command = inGrid ? CommandPart(grid_.Cells(0, row)) : AnsiString();
    if (FileRunActive) processLog_.Add(std::to_string(row) + "   " + command);
    const std::optional<AnsiString> wire = WireText(command);
    if (IsProgramEnd(command)) {
        grid_.SetCells(1, row, "ok");
        CurrentRow = grid_.RowCount();
    } else if (!wire) {
        AbortRun(ct::Row + std::to_string(row) + ct::Unsendable + ".");
        return;
    } else if (ControllerLineLength(*wire) > ControllerLineLimit) {
        AbortRun(ct::Row + std::to_string(row) + ct::RowTooLong + RowStart(command));
        return;
    } else {
        WriteRaw(*wire + "\r", inGrid ? std::optional<Integer>(row) : std::nullopt);
        watchdog_.RowSent(*wire);
        if (inGrid) grid_.SetCells(1, row, "ok");
        if (inGrid && IsToolChange(command) && host_.UseToolChange()) EnterToolChangeHold(command);
    }
    grid_.SetTopRow(std::max(CurrentRow - 1, 0));
    if (CurrentRow >= grid_.RowCount()) EndOfRun();
}

// Decided when the "T" row is sent: its reply acknowledges it, the next row waits for Cont.
void TConsole::EnterToolChangeHold(const AnsiString& Row)
{
    // Switched on during the run, and the start found no number in the field.
    if (!toolChangeLift_) return AbortRun(ct::ToolChangeHeight + host_.ToolChangeWaitPos() + ct::NotANumber);
    ToolChangeDone = false;
    host_.SetEnabled(TConsoleControl::GroupManual, true);
    host_.SetEnabled(TConsoleControl::Halt, false);
    host_.SetEnabled(TConsoleControl::Cont, true);
    const AnsiString notice = AnsiString(ct::CRLF) + ct::ToolChangeAhead + Row.substr(0, 3) + ct::ToolChangeRest;
    host_.SetActivePage(MonitorPage);
    host_.ClearMonitor();
    host_.AppendMonitor(notice, clBlack);
    SendCommandLine("M5");
    SendCommandLine(*toolChangeLift_);
    SendCommandLine("G28.1");
}

void TConsole::EndOfRun()
{
    host_.SetCrosshairShown(true);
    host_.StopStopwatch();
    FileRunActive = false;
    host_.SetEnabled(TConsoleControl::GroupManual, true);
    SetMachineState("Idle", clLime);
    host_.SetEnabled(TConsoleControl::Start, true);
    host_.SetEnabled(TConsoleControl::Halt, false);
    host_.SetActivePage(MonitorPage);
    host_.ClearMonitor();
    host_.AppendMonitor(ct::EndOfFile, clGreen);
    host_.SetEnabled(TConsoleControl::RecoverZeroPos, true);
    host_.SetEnabled(TConsoleControl::GoHome, false);
    host_.SetStartSwitch(true, "Start|File");
    host_.SetEnabled(TConsoleControl::GroupGCode, true);
    grid_.SetTopRow(1);
}

// The controller cannot go on with the program: no further row; the grid keeps its responses.
void TConsole::AbortRun(const AnsiString& Reason)
{
    FileRunActive = false;
    ToolChangeDone = true;
    host_.StopStopwatch();
    host_.SetEnabled(TConsoleControl::GroupManual, true);
    host_.SetEnabled(TConsoleControl::Halt, false);
    host_.SetEnabled(TConsoleControl::Cont, false);
    host_.SetEnabled(TConsoleControl::Start, true);
    host_.SetStartSwitch(true, "Start|File");
    host_.SetEnabled(TConsoleControl::GroupGCode, true);
    host_.SetEnabled(TConsoleControl::RecoverZeroPos, true);
    const AnsiString text = ct::RunAborted + Reason;
    host_.SetActivePage(MonitorPage);
    host_.AppendMonitor(ct::CRLF + text + ct::CRLF, clGreen);
    host_.MessageBox(text, ct::AlarmCaption, MB_OK | MB_ICONWARNING);
}

void TConsole::ContClick()
{
    Guarded([this] {
        host_.SetEnabled(TConsoleControl::Halt, true);
        host_.SetEnabled(TConsoleControl::Cont, false);
        host_.ClearMonitor();
        const bool hold = !ToolChangeDone;
        if (hold) {
            SendCommandLine("M3");
            SendCommandLine("G28");
            SendCommandLine("G90");
            host_.ProcessMessages();
        }
        WriteRaw("~\r");
        watchdog_.Hold(false);
        ToolChangeDone = true;
        if (FileRunActive) host_.SetEnabled(TConsoleControl::GroupManual, false);
        host_.ProcessMessages();
        // The "T" row was answered during the hold: the next row goes after Cont's own lines.
        if (hold && FileRunActive && ledger_.RowsOwed() == 0) SendNextGridLine();
    });
}

void TConsole::HaltClick()
{
    Guarded([this] {
        host_.SetEnabled(TConsoleControl::Halt, false);
        host_.SetEnabled(TConsoleControl::Cont, true);
        watchdog_.Hold(true);
        WriteRaw("!\r");
        host_.ProcessMessages();
    });
}

void TConsole::Halt2Click()
{
    Guarded([this] {
        host_.SetEnabled(TConsoleControl::Halt2, false);
        host_.SetEnabled(TConsoleControl::Cont2, true);
        watchdog_.Hold(true);
        WriteRaw("!\r");
        host_.ProcessMessages();
    });
}

void TConsole::Cont2Click()
{
    Guarded([this] {
        host_.SetEnabled(TConsoleControl::Halt2, true);
        host_.SetEnabled(TConsoleControl::Cont2, false);
        WriteRaw("~\r");
        watchdog_.Hold(false);
        host_.ProcessMessages();
    });
}

void TConsole::SoftResetClick()
{
    Guarded([this] {
        WriteRaw("\x18\r");
        host_.ProcessMessages();
    });
}

void TConsole::EmergencyStop(TStopForm Form)
{
    const bool fromDialog = Form == TStopForm::SettingsDialog;
    if (fromDialog) MacroAbort = true;
    Guarded([this, Form, fromDialog] {
        host_.SetActivePage(MonitorPage);
        CurrentRow = grid_.RowCount() + 1;
        FileRunActive = false;
        host_.SetStartSwitch(true, "Start|File");
        host_.SetEnabled(TConsoleControl::GroupGCode, true);
        host_.SetEnabled(TConsoleControl::GoHome, false);
        host_.SetEnabled(TConsoleControl::Halt, false);
        host_.SetEnabled(TConsoleControl::Cont, false);
        if (fromDialog) {
            WriteRaw("!\r\n");
        } else {
            SendCommandLine("!");
        }
        host_.ProcessMessages();
        WriteRaw("\x18");
        host_.ProcessMessages();
        host_.Sleep(100);
        ConnectClick();
        host_.ProcessMessages();
        ConnectClick();
        host_.ProcessMessages();
        if (link_ != TLink::Connected) return;
        if (host_.ActivePage() == MonitorPage) host_.AppendMonitor(ct::EmergencyStopped, clGreen);
        host_.SetEnabled(TConsoleControl::GroupManual, true);
        host_.StopStopwatch();
        host_.SetEnabled(TConsoleControl::RecoverZeroPos, true);
        host_.SetEnabled(TConsoleControl::UseProbe, false);
        RestoreWorkZero(Form);
    });
}

// The work zero back where it was before the reset, from the machine position the controller reports after
// it (a stop leaves the machine past the last report before it); none without a stored zero.
void TConsole::RestoreWorkZero(TStopForm Form)
{
    if (ZeroMPos == TAxisTexts{}) return;
    if (!AwaitReport()) {
        if (link_ == TLink::Connected) host_.MessageBox(ct::NoReportNoRestore, ct::InfoCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    const auto line = RestoreLine(LastStatusLine, ZeroMPos, settings_);
    if (!line) return;
    if (Form == TStopForm::SettingsDialog) {
        WriteRaw(*line + "\r\n");
    } else {
        SendCommandLine(*line);
    }
    host_.ProcessMessages();
}

bool TConsole::AwaitReport()
{
    const UInt64 seen = reports_;
    const UInt64 started = GetTickCount64();
    while (reports_ == seen) {
        if (link_ != TLink::Connected || GetTickCount64() - started >= ReportWaitMs) return false;
        host_.Sleep(10);
        host_.ProcessMessages();
    }
    return true;
}
