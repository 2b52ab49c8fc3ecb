/*
 * Maps the console's state to an on/off answer for each window control, and moves the feed and
 * machine parts of that state. One table pairs a control with a predicate over the whole state;
 * EnabledControls walks it for the full list and ControlEnabled looks up a single row, so both
 * give the same answer. Nothing is cached, so after a change the caller has to ask again.
 */
#include "app/console/ConsoleState.h"

namespace {

using C = TConsoleControl;
using L = TLinkState;
using S = const TConsoleState&;

bool PortUp(S State)
{
    return State.Link == L::Connecting || State.Link == L::Open;
}

bool HaltOffered(S State)
{
    return State.Feed == TFeed::Flowing || State.Feed == TFeed::Restarted;
}

bool ContOffered(S State)
{
    return State.Feed == TFeed::Held || State.Feed == TFeed::Restarted;
}

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr. A predicate sees only the state passed in.
constexpr struct {
    TConsoleControl Control;
    bool (*Enabled)(S State);
} Controls[] = {
    {C::ComConnect, [](S State) { return State.Link != L::Connecting; }},
    {C::PortBoxes, [](S State) { return State.Link == L::Closed || State.Link == L::Closing; }},
    {C::GroupMonitor, PortUp},
    {C::GroupManual, [](S State) { return PortUp(State) && (State.Run == TRunState::Off || State.ToolChange); }},
    {C::GroupGCode, [](S State) { return State.Run != TRunState::Streaming && !State.GridLocked; }},
    {C::Halt, [](S State) { return State.Linked() && HaltOffered(State); }},
    {C::Cont, ContOffered},
    {C::Halt2, [](S State) { return !State.ManualHold; }},
    {C::Cont2, [](S State) { return State.ManualHold; }},
    {C::GoHome, [](S State) { return State.WorkZero; }},
    {C::RecoverZeroPos, [](S State) { return State.ZeroStored; }},
    {C::UseProbe, [](S State) { return State.Probed; }},
};

}  // namespace

void TConsoleState::StartFeed()
{
    // The order of the tests is harmless: Flowing, set here, does not match the second one. A hold
    // outlives a run: Held becomes Restarted here, and EndFeed turns Restarted back into Held.
    if (Feed == TFeed::Stopped) Feed = TFeed::Flowing;
    if (Feed == TFeed::Held) Feed = TFeed::Restarted;
}

void TConsoleState::EndFeed()
{
    if (Feed == TFeed::Flowing) Feed = TFeed::Stopped;
    if (Feed == TFeed::Restarted) Feed = TFeed::Held;
}

void TConsoleState::ReportRead(std::string_view Report)
{
    // Prefixes, not whole words, so a report such as "<Hold:0|..." still matches "<Hold".
    static constexpr std::pair<std::string_view, TMachineState> Words[] = {{"<Idl", TMachineState::Idle},
                                                                           {"<Run", TMachineState::Busy},
                                                                           {"<Hold", TMachineState::Hold},
                                                                           {"<Alarm", TMachineState::Alarm}};
    for (const auto& [word, state] : Words) {
        if (!Report.starts_with(word)) continue;
        Machine = state;
        return;
    }
    if (Run == TRunState::Streaming) Machine = TMachineState::Idle;
}

void TConsoleState::LineInRun()
{
    if (Machine != TMachineState::Alarm && Machine != TMachineState::Hold) Machine = TMachineState::Idle;
}

TMachineLabel MachineLabel(TMachineState State)
{
    switch (State) {
        case TMachineState::Unknown: return {" ----- ", clLime};
        case TMachineState::Idle: return {"Idle", clLime};
        case TMachineState::Busy: return {"Busy", clRed};
        case TMachineState::Hold: return {"Hold", clYellow};
        case TMachineState::Alarm: return {"Alarm", clRed};
        case TMachineState::Offline: return {"-----", clLime};
    }
    // Reached only by a value outside the enumeration, which gets an empty caption.
    return {"", clLime};
}

std::vector<std::pair<TConsoleControl, bool>> EnabledControls(const TConsoleState& State)
{
    std::vector<std::pair<TConsoleControl, bool>> controls;
    for (const auto& control : Controls) controls.emplace_back(control.Control, control.Enabled(State));
    return controls;
}

bool ControlEnabled(const TConsoleState& State, TConsoleControl Control)
{
    for (const auto& control : Controls) {
        if (control.Control == Control) return control.Enabled(State);
    }
    // A control without a row in the table counts as disabled.
    return false;
}
