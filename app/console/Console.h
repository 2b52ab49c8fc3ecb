#pragma once
// The machine console without its window: connection check and handshake, status poll, the dispatch of
// received lines, streaming of the command grid with tool-change holds, feed hold, resume, resets and the
// emergency stop, manual commands, and command files. The main window's handlers call it; it acts on the
// window through TConsoleHost, on the line through TConsolePort, and on the grid's cells directly. What it is
// doing is one TConsoleState; after each change the window's controls are set from it by one table.
//
// Every write that fails gives one " Verbindungs Fehler " box and leaves the state a disconnect leaves (port
// closed, poll off, run ended, grid kept); the sequence that wrote stops there.

#include "app/console/ConsoleHost.h"
#include "app/console/ConsolePort.h"
#include "app/console/ConsoleState.h"
#include "app/console/LinkWatchdog.h"
#include "app/console/ProcessLog.h"
#include "app/console/ReplyLedger.h"
#include "app/console/StatusReport.h"
#include "app/console/WireText.h"
#include "platform/rtl/FormatSettings.h"

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class TGridModel;

class TConsole {
public:
    // Settings: the user interface's number format.
    TConsole(TConsoleHost& Host, TConsolePort& Port, TGridModel& Grid, const TFormatSettings& Settings);

    // What the console is doing; the window's controls follow it.
    const TConsoleState& State() const { return state_; }
    bool FileRunActive() const { return state_.Run == TRunState::Streaming; }
    // The grid row the run is at.
    Integer CurrentRow() const { return currentRow_; }
    const AnsiString& LastStatusLine() const { return lastStatusLine_; }
    const AnsiString& LastReplyLine() const { return lastReplyLine_; }
    // The machine position at the last "set zero", as reported; empty without one.
    const TAxisTexts& ZeroMPos() const { return zeroMPos_; }
    // The probe cycle's feed word, set in the settings dialog.
    const AnsiString& ProbeFeedText() const { return probeFeedText_; }
    void SetProbeFeedText(const AnsiString& Word) { probeFeedText_ = Word; }
    // Set by every emergency stop; the settings dialog clears it when it offers a macro.
    bool MacroAbort() const { return macroAbort_; }
    void ClearMacroAbort() { macroAbort_ = false; }
    // The state label's caption.
    AnsiString MachineState() const { return MachineLabel(state_.Machine).Caption; }
    // How many status reports have been read: a state seen in a later report is news.
    UInt64 ReportsRead() const { return reports_; }
    // The last report or line said the controller is in alarm: nothing may be started.
    bool InAlarm() const { return state_.Machine == TMachineState::Alarm; }
    // The row whose reply is awaited, if any.
    size_t RowsOwed() const { return ledger_.RowsOwed(); }
    // Why a line is refused, after the name of the row, input or macro line.
    static const char* FaultText(TLineFault Fault);

    // A received line (the packet handler). Lines that arrive while one is being dispatched wait, in order; the
    // dispatch serves no messages, so no operator action runs inside it.
    void Receive(const AnsiString& Line);
    // The port reports that its device failed or vanished.
    void PortFailed();

    // Connection and poll.
    void ConnectClick();
    void PollTimer();

    // The run. Checked: the start switch's position after the click (checked is its rest position).
    void StartClick(bool Checked);
    void ContClick();
    void HaltClick();
    void Halt2Click();
    void Cont2Click();
    void SoftResetClick();
    // Sets the macro abort first. The settings dialog's form writes the feed hold and the restore line directly,
    // ended by CR LF and not echoed.
    enum class TStopForm { MainWindow, SettingsDialog };
    void EmergencyStop(TStopForm Form = TStopForm::MainWindow);

    // The settings dialog's direct writes: counted like every write, not echoed. A failure tells, leaves the
    // console closed and raises EAbort. Gives the ticket of the last line end written so far.
    UInt64 WriteDirect(const AnsiString& Bytes) { return WriteRaw(Bytes); }
    // The line with this ticket has had its reply, or will get none.
    bool ReplySettled(UInt64 Ticket) const { return ledger_.Settled(Ticket); }
    bool PortOpen() const { return port_.Connected(); }
    // The program ends: the port closes without a further write; the controls as after a disconnect.
    void ClosePort() { ClosedControls(); }
    // The closing's feed hold, a command line with its echo; a failure tells, closes and raises EAbort. The run
    // ends first: a held board still plans and answers, and no reply may send a row after the hold.
    void SendClosingFeedHold()
    {
        if (FileRunActive()) state_.Run = TRunState::Stopping;
        ShowState();
        SendCommandLine("!");
    }

    // Manual control; Axis 'X', 'Y' or 'Z'.
    void Jog(char Axis, bool Negative);
    // Lines of a manual operation, each echoed and followed by serving messages; then the line that puts the
    // controller back into the distance mode it was in, when they changed it. Stops where a write failed.
    void SendManualLines(const std::vector<AnsiString>& Lines);
    void SetAxisZero(char Axis);
    void SetZero();
    // A work zero set by lines the window sent itself: Go Home is offered.
    void MarkWorkZero();
    void GoHome();
    void RecoverZeroPos();
    // "$", "$$", "$H", "M3", "M4", "M5": sent as they are.
    void SendManual(const AnsiString& Command);
    void CodeTest();
    void AlarmReset();
    void SetFeed();
    void SetSpindleSpeed();
    // The typed line, emptied from the manual input once written; a line refused by the wire rule stays there.
    void ManualInput(const AnsiString& Text);
    void KeyboardEnableClick(bool Checked);
    // A key the window saw before its controls. With keyboard jogging on: the manual input is cleared, an
    // arrow or page key jogs, and the focus goes to the keyboard switch. The key goes on to the controls.
    void KeyDown(Word Key);
    void Probe();
    void UseProbe();
    // The probe cycle's lines written directly, each added to the monitor as a plain line; the lift at
    // LiftFeed ("F200"). A failed write tells, leaves the console closed and raises EAbort. UP is withdrawn
    // until a cycle succeeds: every line answered "ok" with no alarm between. Only then, and only with
    // OffersUseProbe, is it offered; a cycle that fails shows why in a box.
    void WriteProbeCycle(const AnsiString& FeedWord, const AnsiString& LiftFeed, bool OffersUseProbe);

    // The command grid and its files. A load shows the busy cursor; one that fails, a lack of memory and the
    // memory budget included (the grid's, at most half the machine's memory), gives a box naming the file and
    // why, and leaves the grid as it was.
    void LoadFile();
    void SaveFile();
    void LoadClipboard();
    void ClearGrid();
    void ClearResponses();
    void InsertRow(Integer Current);
    void DeleteRow(Integer Current);

private:
    // Writing (ConsoleLink.cpp). WriteRaw notes the line ends it owes replies for; a failure ends the
    // connection and raises EConnectionLost (while connecting, the original error).
    UInt64 WriteRaw(const AnsiString& Bytes, std::optional<Integer> Row = std::nullopt);
    // Gives the ticket of the line.
    UInt64 SendCommandLine(const AnsiString& Text);
    // The reset, the unlock once the board greeted (or did not within its time), and the work zero once the
    // unlock was answered "ok": a banner meanwhile does not zero before the unlock.
    enum class TUnlock { Done, NoBanner, Refused };
    TUnlock ResetAndUnlock();
    // The unlock sent once the board greeted; false when a reset cut it.
    bool Unlock(UInt64 BannersSeen, TUnlock& Result);
    // Sends the line and waits for its reply; false when none came, or an error.
    bool SendAndAwaitReply(const AnsiString& Text);
    // Serves messages until Done holds or LimitMs have passed; Done's last value.
    bool AwaitLines(const std::function<bool()>& Done, UInt64 LimitMs);
    // Every line as the handshake counts it, in any state.
    void NoteLine(const AnsiString& Line);
    void ConnectedBox(TUnlock Result);
    void ConnectionLost();
    // The controls as the state gives them.
    void ShowState();
    void ClosedControls();
    void Connect();
    bool PortCheck();
    void Disconnect();
    void DisconnectWrites();
    // Runs a sequence that stops where a write failed.
    void Guarded(const std::function<void()>& Sequence);
    // A silent board or a lost reply ends the connection as a lost one does, with its own box (ConsoleWatch.cpp).
    bool LinkFaulted();
    // The feed hold for a board that fell silent during a run, written before the port closes.
    void HoldSilentBoard();

    // Received lines (ConsoleDispatch.cpp).
    void Dispatch(const AnsiString& Received);
    void DispatchInRun(const AnsiString& Line, TLineKind Kind);
    void Acknowledge(Integer Row, const AnsiString& Line);
    void ParseStatusReport(const AnsiString& Line);
    void ReadPositions(const AnsiString& Line, bool Log);
    void LogReport(const TAxisTexts& Shown, double X, double Y);
    void ShowStateInRun(const AnsiString& Line, TLineKind Kind);
    // The state label from the machine's state.
    void ShowMachine();

    // The run (ConsoleRun.cpp).
    // A row as the boxes name it: the operator counts from 1.
    static AnsiString RowNumber(Integer Row);
    bool HasCommands() const;
    bool RowsSendable();
    void StartRun();
    void SendNextGridLine();
    void EnterToolChangeHold(const AnsiString& Row);
    // "G0 Z" and the tool-change height with a point; nothing when the field holds no number.
    std::optional<AnsiString> ToolChangeLiftLine() const;
    void EndOfRun();
    void AbortRun(const AnsiString& Reason);
    void RestoreWorkZero(TStopForm Form);
    // Serves messages until the next status report; false when none came in time or the link closed.
    bool AwaitReport();

    void KeyJog(char Axis, bool Negative);
    // A received line as the probe cycle awaiting its replies sees it, before the reply is taken.
    void WatchProbe(TLineKind Kind, const AnsiString& Line);
    // Relative: the distance mode before a manual operation's lines; Send writes the line back to it.
    void RestoreDistanceMode(bool Relative, const std::function<void(const AnsiString&)>& Send);
    AnsiString FeedLine();

    AnsiString LineCountCaption() const;
    void SendAndServe(const AnsiString& Text);

    TConsoleHost& host_;
    TConsolePort& port_;
    TGridModel& grid_;
    TFormatSettings settings_;
    TReplyLedger ledger_;
    TLinkWatchdog watchdog_;
    TProcessLog processLog_{host_};
    // The last point of the run's tool path on the chart.
    std::optional<std::pair<double, double>> plotted_;
    TConsoleState state_;
    Integer currentRow_ = 0;
    Integer sentRow_ = 0;  // the last grid row the run wrote
    bool checkReplied_ = false;  // a line came during the port check
    UInt64 banners_ = 0;         // banners received
    UInt64 replies_ = 0;         // replies received
    AnsiString lastReply_;       // the last of them
    AnsiString refusal_;         // the reply that refused the handshake's unlock or zero
    bool unlocking_ = false;     // a reset's unlock is under way
    AnsiString lastStatusLine_;
    AnsiString lastReplyLine_;
    TAxisTexts zeroMPos_;
    AnsiString probeFeedText_;
    bool macroAbort_ = false;
    bool dispatching_ = false;
    UInt64 reports_ = 0;  // status reports read
    std::deque<AnsiString> waiting_;
    std::optional<AnsiString> toolChangeLift_;  // read when the run starts
    std::optional<UInt64> keyJog_;               // the keyboard jog whose motion has not been seen to end
    TSpindle spindleBeforeHold_ = TSpindle::Off;
    // The tickets of the probe cycle's first and last lines, until they are answered or dropped.
    struct TProbeCycle {
        UInt64 First;
        UInt64 Last;
        bool OffersUseProbe;
    };
    std::optional<TProbeCycle> probe_;
};
