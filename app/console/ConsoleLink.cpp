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
// A board greets once it has restarted after a reset; what it is sent meanwhile is lost.
constexpr UInt64 BannerWaitMs = 2000;
constexpr UInt64 ReplyWaitMs = 1000;
// A reset that cuts an unlock is followed by another try.
constexpr int UnlockTries = 3;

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
    watchdog_.Wrote(Bytes, ticket, GetTickCount64());
    return ticket;
}

UInt64 TConsole::SendCommandLine(const AnsiString& Text)
{
    if (host_.ActivePage() == MonitorPage) host_.AppendMonitorText(Text + ct::CRLF, clGreen);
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
        state_.WorkZero = false;
        const TUnlock unlocked = ResetAndUnlock();
        state_.Link = TLinkState::Open;
        ShowState();
        ConnectedBox(unlocked);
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

void TConsole::NoteLine(const AnsiString& Line)
{
    const TLineKind kind = KindOfLine(Line);
    if (kind == TLineKind::Banner) ++banners_;
    if (kind != TLineKind::Reply) return;
    ++replies_;
    lastReply_ = Line;
}

bool TConsole::AwaitLines(const std::function<bool()>& Done, UInt64 LimitMs)
{
    const UInt64 started = GetTickCount64();
    host_.ProcessMessages();
    while (!Done() && GetTickCount64() - started < LimitMs) {
        host_.Sleep(10);
        host_.ProcessMessages();
    }
    return Done();
}

// The reset goes first: it drops every line the controller had not taken yet, an unlock among them. The board
// hears nothing until it greets; a reset that cuts the unlock is followed by another try.
TConsole::TUnlock TConsole::ResetAndUnlock()
{
    struct TUnlocking {
        bool& Flag;
        ~TUnlocking() { Flag = false; }
    } unlocking{unlocking_ = true};
    refusal_ = ct::NoReply;
    UInt64 seen = banners_;
    WriteRaw("\x18\r");
    TUnlock result = TUnlock::NoBanner;
    for (int tries = 0; tries < UnlockTries; ++tries) {
        if (!AwaitLines([&] { return banners_ != seen; }, BannerWaitMs)) break;
        seen = banners_;
        // the reply to the line end after the reset byte, if the board heard it
        host_.Sleep(50);
        host_.ProcessMessages();
        if (Unlock(seen, result)) break;
    }
    // Sent all the same: the board may have greeted unheard.
    if (result == TUnlock::NoBanner) SendCommandLine("$X");
    // While connecting, replies settle nothing owed: every line so far was answered or lost in a reset.
    if (state_.Link == TLinkState::Connecting) ledger_.Clear();
    if (result == TUnlock::Done) MarkWorkZero();
    return result;
}

bool TConsole::Unlock(UInt64 BannersSeen, TUnlock& Result)
{
    const bool unlocked = SendAndAwaitReply("$X") && SendAndAwaitReply("G92 X0 Y0 Z0");
    if (banners_ != BannersSeen) return false;
    Result = unlocked ? TUnlock::Done : TUnlock::Refused;
    return true;
}

bool TConsole::SendAndAwaitReply(const AnsiString& Text)
{
    const UInt64 replies = replies_;
    SendCommandLine(Text);
    if (!AwaitLines([&] { return replies_ != replies; }, ReplyWaitMs)) {
        refusal_ = ct::NoReply;
        return false;
    }
    if (lastReply_ == "ok") return true;
    refusal_ = "\"" + lastReply_ + "\"";
    return false;
}

// A board left locked is shown in alarm, without the work zero.
void TConsole::ConnectedBox(TUnlock Result)
{
    if (Result == TUnlock::Done) {
        host_.MessageBox(ct::Connected, ct::InfoCaption, TConsoleBox::Information);
        return;
    }
    state_.AlarmHeard();
    ShowMachine();
    const AnsiString reason = Result == TUnlock::NoBanner ? AnsiString(ct::NoBanner) : ct::UnlockRefused + refusal_ + ".";
    host_.MessageBox(ct::ConnectedLocked + reason + ct::StillLocked, ct::AlarmCaption, TConsoleBox::Warning);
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
    ResetAndUnlock();
    host_.Sleep(200);
}

void TConsole::PollTimer()
{
    if (!state_.Linked() || LinkFaulted()) return;
    Guarded([this] {
        WriteRaw("?");
        watchdog_.Polled(GetTickCount64());
    });
}
