// Writing to the controller, the connection check and handshake, the disconnect and the status poll.

#include "app/console/Console.h"
#include "app/console/ConsoleTexts.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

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
        if (link_ == TLink::Connecting) throw;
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

// The window as a disconnect leaves it.
void TConsole::ClosedControls()
{
    host_.SetPollTimer(false);
    port_.Close();
    link_ = TLink::Closed;
    ledger_.Clear();
    watchdog_.Disarm();
    PortCheckMode = false;
    FileRunActive = false;
    ToolChangeDone = true;
    host_.SetEnabled(TConsoleControl::PortBoxes, true);
    SetMachineState("-----", clLime);
    host_.SetConnectCaption("Connect");
    host_.SetEnabled(TConsoleControl::ComConnect, true);
    host_.SetEnabled(TConsoleControl::Halt, false);
    host_.SetEnabled(TConsoleControl::Cont, false);
    host_.SetEnabled(TConsoleControl::GroupMonitor, false);
    host_.SetEnabled(TConsoleControl::GroupManual, false);
    host_.SetEnabled(TConsoleControl::GroupGCode, true);
    host_.SetStartSwitch(true, "Start|File");
    host_.StopStopwatch();
}

void TConsole::ConnectionLost()
{
    if (link_ == TLink::Closed) return;
    ClosedControls();
    host_.MessageBox(ct::ConnectionError, ct::ConnectionErrorCaption, MB_OK | MB_ICONWARNING);
}

void TConsole::PortFailed()
{
    if (link_ == TLink::Connected) ConnectionLost();
}

void TConsole::ConnectClick()
{
    CurrentRow = 1;
    if (link_ == TLink::Closed) {
        Connect();
    } else {
        Disconnect();
    }
}

void TConsole::Connect()
{
    link_ = TLink::Connecting;
    try {
        port_.Open(host_.PortName());
        host_.SetEnabled(TConsoleControl::PortBoxes, false);
        host_.SetConnectCaption("Disconnect");
        host_.SetEnabled(TConsoleControl::GroupMonitor, true);
        host_.SetEnabled(TConsoleControl::GroupManual, true);
        host_.SetEnabled(TConsoleControl::GroupGCode, true);
        host_.SetEnabled(TConsoleControl::ComConnect, false);
        if (!PortCheck()) {
            ClosedControls();
            host_.ClearMonitor();
            host_.MessageBox(ct::WrongPort, ct::InfoCaption, MB_OK | MB_ICONINFORMATION);
            return;
        }
        host_.SetEnabled(TConsoleControl::ComConnect, true);
        ResetAndUnlock();
        link_ = TLink::Connected;
        host_.MessageBox(ct::Connected, ct::InfoCaption, MB_OK | MB_ICONINFORMATION);
        if (link_ != TLink::Connected) return;  // lost while the box was up
        host_.ClearMonitor();
        host_.SetStopwatchZeroReached();
        host_.StopStopwatch();
        host_.SetPollTimer(true);
        watchdog_.Arm(GetTickCount64());
    } catch (const Exception&) {
        ClosedControls();
        host_.ClearMonitor();
        host_.MessageBox(ct::ConnectFailed, ct::ErrorCaption, MB_OK | MB_ICONINFORMATION);
    }
    FileRunActive = false;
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
    PortCheckReply = false;
    PortCheckMode = true;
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
    while (!PortCheckReply && GetTickCount64() - started < FirstReplyWaitMs) {
        host_.Sleep(10);
        host_.ProcessMessages();
    }
    PortCheckMode = false;
    return PortCheckReply;
}

void TConsole::Disconnect()
{
    host_.SetEnabled(TConsoleControl::PortBoxes, true);
    SetMachineState("-----", clLime);
    FileRunActive = false;
    host_.SetConnectCaption("Connect");
    host_.SetEnabled(TConsoleControl::Halt, false);
    host_.SetEnabled(TConsoleControl::GroupMonitor, false);
    host_.SetEnabled(TConsoleControl::GroupManual, false);
    host_.SetEnabled(TConsoleControl::GroupGCode, true);
    Guarded([this] { DisconnectWrites(); });
    host_.SetPollTimer(false);
    host_.ProcessMessages();
    const bool wasOpen = link_ != TLink::Closed;
    ClosedControls();
    host_.ProcessMessages();
    if (wasOpen) host_.MessageBox(ct::Disconnected, ct::InfoCaption, MB_OK | MB_ICONINFORMATION);
    host_.ClearMonitor();
    FileRunActive = false;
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
    if (link_ != TLink::Connected || LinkFaulted()) return;
    Guarded([this] { WriteRaw("?"); });
}
