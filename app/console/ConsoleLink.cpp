// Writing to the controller, the connection check and handshake, the disconnect and the status poll.

#include "app/console/Console.h"
#include "app/console/ConsoleTexts.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"

namespace ct = consoletexts;

namespace {

// The sequence that wrote stops; the connection is already closed and the user told.
ZV_EXCEPTION_CLASS(EConnectionLost, EAbort);

// Most boards restart when their port is opened and answer only after booting.
constexpr UInt64 FirstReplyWaitMs = 2500;

}  // namespace

TConsole::TConsole(TConsoleHost& Host, TConsolePort& Port, TGridModel& Grid, const TFormatSettings& Settings)
    : host_(Host), port_(Port), grid_(Grid), settings_(Settings)
{
}

void TConsole::Guarded(const std::function<void()>& Sequence)
{
    try {
        Sequence();
    } catch (const EConnectionLost&) {
        // told and closed where it happened
    }
}

UInt64 TConsole::WriteRaw(const AnsiString& Bytes, std::optional<Integer> Row)
{
    try {
        port_.Write(Bytes);
    } catch (const Exception&) {
        if (state_.Link == TLinkState::Connecting) throw;
        ConnectionLost();
        throw EConnectionLost("connection lost");
    }
    const UInt64 ticket = ledger_.Written(Bytes, Row);
    watchdog_.Wrote(Bytes, ticket);
    return ticket;
}

UInt64 TConsole::SendCommandLine(const AnsiString& Text)
{
    if (host_.ActivePage() == MonitorPage) host_.AppendMonitor(Text + ct::CRLF, clGreen);
    return WriteRaw(Text + "\r");
}

void TConsole::SendAndServe(const AnsiString& Text)
{
    SendCommandLine(Text);
    host_.ProcessMessages();
}

void TConsole::ShowState()
{
    for (const auto& [control, enabled] : EnabledControls(state_)) host_.SetEnabled(control, enabled);
}

// The window as a disconnect leaves it.
void TConsole::ClosedControls()
{
    host_.SetPollTimer(false);
    port_.Close();
    ledger_.Clear();
    watchdog_.Disarm();
    state_.Link = TLinkState::Closed;
    state_.Run = TRunState::Off;
    state_.Feed = TFeed::Stopped;
    state_.ToolChange = false;
    state_.GridLocked = false;
    state_.MachineOffline();
    ShowState();
    ShowMachine();
    host_.SetConnectCaption("Connect");
    host_.SetStartSwitch(true, "Start|File");
    host_.StopStopwatch();
}

void TConsole::ConnectionLost()
{
    if (state_.Link == TLinkState::Closed) return;
    ClosedControls();
    host_.MessageBox(ct::ConnectionError, ct::ConnectionErrorCaption, TConsoleBox::Warning);
}

void TConsole::PortFailed()
{
    if (state_.Linked()) ConnectionLost();
}

void TConsole::ConnectClick()
{
    currentRow_ = 1;
    if (state_.Link == TLinkState::Closed) {
        Connect();
    } else {
        Disconnect();
    }
}

void TConsole::Connect()
{
    state_.Link = TLinkState::Connecting;
    try {
        port_.Open(host_.PortName());
        state_.GridLocked = false;
        ShowState();
        host_.SetConnectCaption("Disconnect");
        if (!PortCheck()) {
            ClosedControls();
            host_.ClearMonitor();
            host_.MessageBox(ct::WrongPort, ct::InfoCaption, TConsoleBox::Information);
            return;
        }
        ResetAndUnlock();
        state_.Link = TLinkState::Open;
        ShowState();
        host_.MessageBox(ct::Connected, ct::InfoCaption, TConsoleBox::Information);
        if (!state_.Linked()) return;  // lost while the box was up
        host_.ClearMonitor();
        host_.SetStopwatchZeroReached();
        host_.StopStopwatch();
        host_.SetPollTimer(true);
        watchdog_.Arm(GetTickCount64());
    } catch (const Exception&) {
        ClosedControls();
        host_.ClearMonitor();
        host_.MessageBox(ct::ConnectFailed, ct::ErrorCaption, TConsoleBox::Information);
    }
    state_.Run = TRunState::Off;
}

// The reset goes first: it drops every line the controller had not taken yet, an unlock among them.
void TConsole::ResetAndUnlock()
{
    WriteRaw("\x18\r");
    host_.Sleep(100);
    SendCommandLine("$X");
    host_.Sleep(100);
}

// Probe lines, then, while nothing at all has come back, a wait for the first reply of a board that is
// still booting.
bool TConsole::PortCheck()
{
    checkReplied_ = false;
    const UInt64 started = GetTickCount64();
    WriteRaw("\x18\r");
    host_.Sleep(100);
    host_.ProcessMessages();
    WriteRaw("\r");
    host_.ProcessMessages();
    host_.Sleep(100);
    WriteRaw("\r");
    host_.ProcessMessages();
    host_.Sleep(200);
    host_.ProcessMessages();
    while (!checkReplied_ && GetTickCount64() - started < FirstReplyWaitMs) {
        host_.Sleep(10);
        host_.ProcessMessages();
    }
    return checkReplied_;
}

void TConsole::Disconnect()
{
    state_.Link = TLinkState::Closing;
    state_.Run = TRunState::Off;
    state_.EndFeed();
    state_.GridLocked = false;
    state_.MachineOffline();
    ShowState();
    ShowMachine();
    host_.SetConnectCaption("Connect");
    Guarded([this] { DisconnectWrites(); });
    host_.SetPollTimer(false);
    host_.ProcessMessages();
    const bool wasOpen = state_.Link != TLinkState::Closed;
    ClosedControls();
    host_.ProcessMessages();
    if (wasOpen) host_.MessageBox(ct::Disconnected, ct::InfoCaption, TConsoleBox::Information);
    host_.ClearMonitor();
    state_.Run = TRunState::Off;
}

void TConsole::DisconnectWrites()
{
    WriteRaw("\x18\r");
    host_.ProcessMessages();
    host_.Sleep(200);
    SendCommandLine("$X");
    host_.Sleep(200);
}

void TConsole::PollTimer()
{
    if (!state_.Linked() || LinkFaulted()) return;
    Guarded([this] { WriteRaw("?"); });
}
