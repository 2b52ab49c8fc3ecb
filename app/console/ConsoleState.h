#pragma once
// What the console is doing, and the one table from that to the controls the window enables. The console
// changes the state, then shows it; no control is switched anywhere else.

#include "platform/graphics/Color.h"

#include <string_view>
#include <utility>
#include <vector>

// The controls whose state the console switches.
enum class TConsoleControl {
    ComConnect,
    PortBoxes,    // port and baud rate boxes
    GroupMonitor,
    GroupManual,
    GroupGCode,
    Halt,
    Cont,
    Halt2,
    Cont2,
    GoHome,
    RecoverZeroPos,
    UseProbe
};

// Connecting covers the port check and the handshake. Closing is a disconnect's last writes: the controls
// show the port closed while the link still counts as open.
enum class TLinkState { Closed, Connecting, Open, Closing };

// Stopping: a run ended by the emergency stop or the closing, until the port closes.
enum class TRunState { Off, Streaming, Stopping };

// The feed as Halt and Cont offer it. Restarted: a run started on a held feed, both offered until one is
// clicked.
enum class TFeed { Stopped, Flowing, Held, Restarted };

// What the machine is doing, as the state label shows it. Unknown before the first report, Offline after a
// disconnect.
enum class TMachineState { Unknown, Idle, Busy, Hold, Alarm, Offline };

struct TConsoleState {
    TLinkState Link = TLinkState::Closed;
    TRunState Run = TRunState::Off;
    TFeed Feed = TFeed::Stopped;
    // A tool-change row holds the run until Cont has sent its own lines.
    bool ToolChange = false;
    TMachineState Machine = TMachineState::Unknown;

    // Marks left by the operator's commands and by the ends of runs, each offering one control.
    bool WorkZero = false;     // a zero was set; cleared by a run's end and the emergency stop
    bool ZeroStored = false;   // cleared by a run's start
    bool Probed = false;
    bool ManualHold = false;   // the second feed hold
    // The keyboard jog was switched on; the next change of link or run unlocks the grid again.
    bool GridLocked = false;

    // The link as the console's writes and waits see it.
    bool Linked() const { return Link == TLinkState::Open || Link == TLinkState::Closing; }
    // A run starts or ends: a stopped feed flows, a flowing one stops, a held one stays held.
    void StartFeed();
    void EndFeed();

    // The machine's state. A status report (its whole line) names it: Idle, Run (Busy), Hold or Alarm; another
    // state word leaves it outside a run and counts as Idle in one. A line during a run that is no report
    // means Idle, unless an alarm or a hold is shown. An alarm line means Alarm.
    void ReportRead(std::string_view Report);
    void LineInRun();
    void AlarmHeard() { Machine = TMachineState::Alarm; }
    void MachineBusy() { Machine = TMachineState::Busy; }
    void MachineIdle() { Machine = TMachineState::Idle; }
    void MachineOffline() { Machine = TMachineState::Offline; }
};

// The state label's caption and colour.
struct TMachineLabel {
    const char* Caption;
    TColor Color;
};
TMachineLabel MachineLabel(TMachineState State);

// Every control with its enabling in the state.
std::vector<std::pair<TConsoleControl, bool>> EnabledControls(const TConsoleState& State);
// One control's enabling in the state: a handler whose control the state disables does nothing.
bool ControlEnabled(const TConsoleState& State, TConsoleControl Control);
