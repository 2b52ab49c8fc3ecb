// Streaming the command grid: start, the next row, tool-change holds, the end of a run; feed hold, resume,
// resets and the emergency stop.

#include "app/console/CommandTexts.h"
#include "app/console/Console.h"
#include "app/console/ConsoleTexts.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/models/GridModel.h"

#include <algorithm>

namespace ct = consoletexts;

namespace {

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
    Guarded([this] { StartRun(); });
}

void TConsole::StartRun()
{
    host_.SetActivePage(ProcessPage);
    host_.ClearChart();
    host_.ChartMoveTo(0, 0);
    host_.ClearProcessLog();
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
    FileRunActive = true;
    ToolChangeDone = true;
    CurrentRow = 0;
    SendNextGridLine();
}

// Sends the row at CurrentRow (a lone CR past the grid), or ends the run at an "M30" row or the grid's end.
void TConsole::SendNextGridLine()
{
    const Integer row = CurrentRow;
    const bool inGrid = row < grid_.RowCount();
    const AnsiString command = inGrid ? grid_.Cells(0, row) : AnsiString();
    if (FileRunActive) host_.AddProcessLine(std::to_string(row) + "   " + command);
    if (IsProgramEnd(command)) {
        grid_.SetCells(1, row, "ok");
        CurrentRow = grid_.RowCount();
    } else if (ControllerLineLength(command) > ControllerLineLimit) {
        AbortRun(ct::Row + std::to_string(row) + ct::RowTooLong + RowStart(command));
        return;
    } else {
        WriteRaw(command + "\r", inGrid ? std::optional<Integer>(row) : std::nullopt);
        if (inGrid) grid_.SetCells(1, row, "ok");
        if (inGrid && IsToolChange(command) && host_.UseToolChange()) EnterToolChangeHold(command);
    }
    grid_.SetTopRow(std::max(CurrentRow - 1, 0));
    if (CurrentRow >= grid_.RowCount()) EndOfRun();
}

// Decided when the "T" row is sent: its reply acknowledges it, the next row waits for Cont.
void TConsole::EnterToolChangeHold(const AnsiString& Row)
{
    ToolChangeDone = false;
    host_.SetEnabled(TConsoleControl::GroupManual, true);
    host_.SetEnabled(TConsoleControl::Halt, false);
    host_.SetEnabled(TConsoleControl::Cont, true);
    const AnsiString notice = AnsiString(ct::CRLF) + ct::ToolChangeAhead + Row.substr(0, 3) + ct::ToolChangeRest;
    host_.SetActivePage(MonitorPage);
    host_.ClearMonitor();
    host_.AppendMonitor(notice, clBlack);
    SendCommandLine("M5");
    SendCommandLine("G0 Z" + host_.ToolChangeWaitPos());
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
        WriteRaw("!\r");
        host_.ProcessMessages();
    });
}

void TConsole::Halt2Click()
{
    Guarded([this] {
        host_.SetEnabled(TConsoleControl::Halt2, false);
        host_.SetEnabled(TConsoleControl::Cont2, true);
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

// The work zero back where it was before the reset; none without a report or a stored zero.
void TConsole::RestoreWorkZero(TStopForm Form)
{
    const auto line = RestoreLine(LastStatusLine, ZeroMPos, settings_);
    if (!line) return;
    if (Form == TStopForm::SettingsDialog) {
        WriteRaw(*line + "\r\n");
    } else {
        SendCommandLine(*line);
    }
    host_.ProcessMessages();
}
