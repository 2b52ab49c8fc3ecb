// Streaming the command grid: start, the next row, tool-change holds, the end of a run; feed hold, resume,
// resets and the emergency stop.

#include "app/console/CommandTexts.h"
#include "app/console/Console.h"
#include "app/console/ConsoleTexts.h"
#include "app/console/WireText.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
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
    // Without a run the switch rests checked: a click that left it so did not switch it.
    if (Checked && !FileRunActive()) return;
    if (!port_.Connected() || !state_.Linked()) {
        host_.SetStartSwitch(true, "Start|File");
        host_.MessageBox(ct::StartWithoutPort, ct::ErrorCaption, TConsoleBox::Information);
        return;
    }
    if (Checked || FileRunActive()) {
        EmergencyStop();
        return;
    }
    if (!HasCommands()) {
        host_.SetStartSwitch(true, "Start|File");
        host_.MessageBox(ct::NothingToRun, ct::ErrorCaption, TConsoleBox::Information);
        return;
    }
    if (InAlarm()) {
        host_.SetStartSwitch(true, "Start|File");
        host_.MessageBox(ct::AlarmRefused, ct::AlarmCaption, TConsoleBox::Warning);
        return;
    }
    // The lift is checked before anything moves: a text that is no number must not reach the controller.
    toolChangeLift_ = ToolChangeLiftLine();
    if (!toolChangeLift_ && host_.UseToolChange()) {
        host_.SetStartSwitch(true, "Start|File");
        host_.MessageBox(ct::ToolChangeHeight + host_.ToolChangeWaitPos() + ct::NotANumber, ct::ErrorCaption,
                         TConsoleBox::Warning);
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

// A loaded file or a typed row: some row holds a command.
bool TConsole::HasCommands() const
{
    for (Integer row = 0; row < grid_.RowCount(); ++row)
        if (!Trim(CommandPart(grid_.Cells(CommandColumn, row))).empty()) return true;
    return false;
}

const char* TConsole::FaultText(TLineFault Fault)
{
    return Fault == TLineFault::TooLong ? ct::TooLong : ct::Unsendable;
}

AnsiString TConsole::RowNumber(Integer Row)
{
    return std::to_string(Row + 1);
}

// Every row up to the program's end is checked before the first goes out, as its turn would: the switch goes back
// to rest when one would end the run.
bool TConsole::RowsSendable()
{
    for (Integer row = 0; row < grid_.RowCount(); ++row) {
        const AnsiString command = CommandPart(grid_.Cells(CommandColumn, row));
        if (IsProgramEnd(command)) break;
        const TLineFault fault = LineFault(command);
        if (fault == TLineFault::None) continue;
        host_.SetStartSwitch(true, "Start|File");
        host_.MessageBox(ct::Row + RowNumber(row) + FaultText(fault) + ct::RunRefused, ct::ErrorCaption,
                         TConsoleBox::Warning);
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
    state_.Run = TRunState::Streaming;
    state_.StartFeed();
    state_.ToolChange = false;
    state_.ZeroStored = false;
    state_.MachineBusy();
    ShowState();
    ShowMachine();
    for (Integer axis = 0; axis < 3; ++axis) host_.SetReadout(axis, "-----");
    host_.RestartStopwatch();
    // A reply still owed to a row of an earlier run answers none of this one.
    ledger_.AbsorbRows();
    watchdog_.Hold(false);
    currentRow_ = 0;
    sentRow_ = 0;
    SendNextGridLine();
}

// Sends the row at the current row without its comment (a lone CR past the grid), or ends the run at an "M30" row or the grid's end.
void TConsole::SendNextGridLine()
{
    const Integer row = currentRow_;
    const bool inGrid = row < grid_.RowCount();
    const AnsiString command = inGrid ? CommandPart(grid_.Cells(CommandColumn, row)) : AnsiString();
    if (FileRunActive()) processLog_.Add(std::to_string(row) + "   " + command);
    // Checked at the start as well; here for a grid changed under the run.
    const TLineFault fault = LineFault(command);
    if (IsProgramEnd(command)) {
        grid_.SetCells(SentColumn, row, "ok");
        currentRow_ = grid_.RowCount();
    } else if (fault == TLineFault::Unsendable) {
        AbortRun(ct::Row + RowNumber(row) + ct::Unsendable + ".");
        return;
    } else if (fault == TLineFault::TooLong) {
        AbortRun(ct::Row + RowNumber(row) + ct::TooLong + ct::NotSent + RowStart(command));
        return;
    } else {
        const AnsiString wire = *WireText(command);
        WriteRaw(wire + "\r", inGrid ? std::optional<Integer>(row) : std::nullopt);
        watchdog_.RowSent(wire);
        if (inGrid) {
            sentRow_ = row;
            grid_.SetCells(SentColumn, row, "ok");
        }
        if (inGrid && IsToolChange(command) && host_.UseToolChange()) EnterToolChangeHold(command);
    }
    grid_.SetTopRow(std::max(currentRow_ - 1, 0));
    if (currentRow_ >= grid_.RowCount()) EndOfRun();
}

// Decided when the "T" row is sent: its reply acknowledges it, the next row waits for Cont.
void TConsole::EnterToolChangeHold(const AnsiString& Row)
{
    // Switched on during the run, and the start found no number in the field.
    if (!toolChangeLift_) return AbortRun(ct::ToolChangeHeight + host_.ToolChangeWaitPos() + ct::NotANumber);
    state_.ToolChange = true;
    state_.Feed = TFeed::Held;
    // The spindle as the lines before the hold left it; Cont starts it again only if it ran.
    spindleBeforeHold_ = ledger_.Modes().Spindle;
    ShowState();
    const AnsiString notice = AnsiString(ct::CRLF) + ct::ToolChangeAhead + Row.substr(0, 3) + ct::ToolChangeRest;
    host_.SetActivePage(MonitorPage);
    host_.ClearMonitor();
    host_.AppendMonitorText(notice, clBlack);
    SendCommandLine("M5");
    SendCommandLine(*toolChangeLift_);
    SendCommandLine("G28.1");
}

void TConsole::EndOfRun()
{
    host_.SetCrosshairShown(true);
    host_.StopStopwatch();
    state_.Run = TRunState::Off;
    state_.EndFeed();
    state_.ZeroStored = true;
    state_.WorkZero = false;
    state_.GridLocked = false;
    state_.MachineIdle();
    ShowState();
    ShowMachine();
    host_.SetActivePage(MonitorPage);
    host_.ClearMonitor();
    host_.AppendMonitorText(ct::EndOfFile, clGreen);
    host_.SetStartSwitch(true, "Start|File");
    grid_.SetTopRow(1);
}

// The controller cannot go on with the program: no further row; the grid keeps its responses.
void TConsole::AbortRun(const AnsiString& Reason)
{
    state_.Run = TRunState::Off;
    state_.Feed = TFeed::Stopped;
    state_.ToolChange = false;
    state_.ZeroStored = true;
    state_.GridLocked = false;
    host_.StopStopwatch();
    ShowState();
    host_.SetStartSwitch(true, "Start|File");
    const AnsiString text = ct::RunAborted + Reason;
    host_.SetActivePage(MonitorPage);
    host_.AppendMonitorText(ct::CRLF + text + ct::CRLF, clGreen);
    host_.MessageBox(text, ct::AlarmCaption, TConsoleBox::Warning);
}

void TConsole::ContClick()
{
    Guarded([this] {
        state_.Feed = TFeed::Flowing;
        ShowState();
        host_.ClearMonitor();
        const bool hold = state_.ToolChange;
        if (hold) {
            if (const auto spindle = SpindleLine(spindleBeforeHold_)) SendCommandLine(*spindle);
            SendCommandLine("G28");
            SendCommandLine("G90");
            host_.ProcessMessages();
        }
        WriteRaw("~\r");
        watchdog_.Hold(false);
        state_.ToolChange = false;
        ShowState();
        host_.ProcessMessages();
        // The "T" row was answered during the hold: the next row goes after Cont's own lines.
        if (hold && FileRunActive() && ledger_.RowsOwed() == 0) SendNextGridLine();
    });
}

void TConsole::HaltClick()
{
    Guarded([this] {
        state_.Feed = TFeed::Held;
        ShowState();
        watchdog_.Hold(true);
        WriteRaw("!\r");
        host_.ProcessMessages();
    });
}

void TConsole::Halt2Click()
{
    Guarded([this] {
        state_.ManualHold = true;
        ShowState();
        watchdog_.Hold(true);
        WriteRaw("!\r");
        host_.ProcessMessages();
    });
}

void TConsole::Cont2Click()
{
    Guarded([this] {
        state_.ManualHold = false;
        ShowState();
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
    // A macro waiting in a loop below this one sends nothing after the stop, whichever window stopped.
    macroAbort_ = true;
    Guarded([this, Form, fromDialog] {
        host_.SetActivePage(MonitorPage);
        currentRow_ = grid_.RowCount() + 1;
        if (state_.Run == TRunState::Streaming) state_.Run = TRunState::Stopping;
        state_.Feed = TFeed::Stopped;
        state_.WorkZero = false;
        state_.GridLocked = false;
        host_.SetStartSwitch(true, "Start|File");
        ShowState();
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
        if (!state_.Linked()) return;
        if (host_.ActivePage() == MonitorPage) host_.AppendMonitorText(ct::EmergencyStopped, clGreen);
        host_.StopStopwatch();
        state_.ZeroStored = true;
        state_.Probed = false;
        ShowState();
        RestoreWorkZero(Form);
    });
}

// The work zero back where it was before the reset, from the machine position the controller reports after
// it (a stop leaves the machine past the last report before it); none without a stored zero.
void TConsole::RestoreWorkZero(TStopForm Form)
{
    if (zeroMPos_ == TAxisTexts{}) return;
    if (!AwaitReport()) {
        if (state_.Linked()) host_.MessageBox(ct::NoReportNoRestore, ct::InfoCaption, TConsoleBox::Warning);
        return;
    }
    const auto line = RestoreLine(lastStatusLine_, zeroMPos_, settings_);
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
        if (!state_.Linked() || GetTickCount64() - started >= ReportWaitMs) return false;
        host_.Sleep(10);
        host_.ProcessMessages();
    }
    return true;
}
