// Manual control: jogging, zeroing, homing, system commands, spindle, feed, raw lines and probing.

#include "app/console/CommandTexts.h"
#include "app/console/Console.h"
#include "app/console/ConsoleTexts.h"
#include "app/console/MachineModes.h"
#include "app/console/WireText.h"

#include "platform/ui/VirtualKeys.h"

namespace ct = consoletexts;

void TConsole::Jog(char Axis, bool Negative)
{
    SendManualLines({JogLine(Axis, Negative, host_.JogDistance())});
}

// The operator's manual lines move in G91 where they say so; the controller is put back into the distance
// mode it was in, so that a program or a line relying on it does not run relative.
void TConsole::SendManualLines(const std::vector<AnsiString>& Lines)
{
    Guarded([&] {
        const bool relative = ledger_.Modes().Relative;
        for (const AnsiString& line : Lines) SendAndServe(line);
        RestoreDistanceMode(relative, [this](const AnsiString& Line) { SendAndServe(Line); });
    });
}

void TConsole::RestoreDistanceMode(bool Relative, const std::function<void(const AnsiString&)>& Send)
{
    if (ledger_.Modes().Relative != Relative) Send(DistanceModeLine(Relative));
}

void TConsole::SetAxisZero(char Axis)
{
    Guarded([&] {
        SendAndServe(AnsiString("G92 ") + Axis + "0");
        MarkWorkZero();
    });
}

void TConsole::SetZero()
{
    Guarded([this] {
        SendCommandLine("G92 X0 Y0 Z0");
        SendCommandLine("G28.1");
        host_.ProcessMessages();
        SendCommandLine("F0.0 G30.1");
        // That line leaves the controller's feed at zero; the Feed field's rate keeps the jogs moving.
        SendCommandLine(FeedLine());
        host_.Sleep(50);
        state_.WorkZero = true;
        state_.ZeroStored = true;
        ShowState();
        // Kept as received; without a report the texts stay empty and no restore is made from them.
        zeroMPos_ = MachinePositionTexts(lastStatusLine_).value_or(TAxisTexts{});
        host_.ProcessMessages();
    });
}

void TConsole::MarkWorkZero()
{
    state_.WorkZero = true;
    ShowState();
}

void TConsole::GoHome()
{
    Guarded([this] {
        SendCommandLine("G90 G0 Z" + std::to_string(host_.HomeOffsetZ()));
        SendCommandLine("G90 G0 X0 Y0");
        SendAndServe("G90 G0 X0 Y0 Z0");
    });
}

void TConsole::RecoverZeroPos()
{
    Guarded([this] {
        SendAndServe("G90 G0 Z10");
        SendAndServe("G90 G0 X0 Y0");
        SendAndServe("G90 G0 Z0");
    });
}

void TConsole::SendManual(const AnsiString& Command)
{
    Guarded([&] { SendAndServe(Command); });
}

void TConsole::CodeTest()
{
    host_.SetStopwatchZeroReached();
    SendManual("$C");
}

void TConsole::AlarmReset()
{
    Guarded([this] {
        ResetAndUnlock();
        host_.ProcessMessages();
    });
}

AnsiString TConsole::FeedLine()
{
    return "F" + std::to_string(host_.FeedValue());
}

void TConsole::SetFeed()
{
    SendManual(FeedLine());
}

void TConsole::SetSpindleSpeed()
{
    SendManual("S" + std::to_string(host_.SpindleValue()));
}

void TConsole::ManualInput(const AnsiString& Text)
{
    const TLineFault fault = LineFault(Text);
    if (fault != TLineFault::None) {
        host_.MessageBox(AnsiString(ct::InputRefused) + FaultText(fault) + ct::InputRefusedRest, ct::ErrorCaption,
                         TConsoleBox::Warning);
        return;
    }
    Guarded([&] {
        const AnsiString wire = *WireText(Text);
        WriteRaw(wire + "\r");
        if (host_.ActivePage() == MonitorPage) host_.AppendMonitorText(wire + ct::CRLF, clGreen);
        host_.ClearManualInput();
    });
}

void TConsole::KeyboardEnableClick(bool Checked)
{
    state_.GridLocked = Checked;
    ShowState();
    if (!Checked) host_.ClearManualInput();
}

void TConsole::KeyDown(Word Key)
{
    if (!host_.KeyboardEnabled()) return;
    host_.ClearManualInput();
    switch (Key) {
    case VK_UP: KeyJog('Y', false); break;
    case VK_DOWN: KeyJog('Y', true); break;
    case VK_LEFT: KeyJog('X', true); break;
    case VK_RIGHT: KeyJog('X', false); break;
    case VK_PRIOR: KeyJog('Z', false); break;
    case VK_NEXT: KeyJog('Z', true); break;
    default: break;
    }
    host_.ClearManualInput();
    host_.FocusKeyboardSwitch();
}

// One keyboard jog at a time, and the next only once the machine has stopped after it: the controller answers
// a move when it is planned, not when it ends, so a held key's repeats meanwhile are dropped and the machine
// stops within one step of the key's release.
void TConsole::KeyJog(char Axis, bool Negative)
{
    if (keyJog_) return;
    Guarded([&] {
        const bool relative = ledger_.Modes().Relative;
        keyJog_ = SendCommandLine(JogLine(Axis, Negative, host_.JogDistance()));
        RestoreDistanceMode(relative, [this](const AnsiString& Line) { SendCommandLine(Line); });
        host_.ProcessMessages();
    });
}

void TConsole::Probe()
{
    if (probeFeedText_.empty()) {
        host_.MessageBox(ct::SetProbeFeed, ct::SetProbeFeedCaption, TConsoleBox::Warning);
        return;
    }
    if (host_.MessageBox(ct::ProbeAsk, "", TConsoleBox::Question) != TConsoleAnswer::Ok) return;
    Guarded([this] {
        WriteProbeCycle(probeFeedText_, "F200", true);
        host_.ProcessMessages();
        // A cycle that failed at once has shown its alarm in place of this notice.
        if (probe_ || state_.Probed) host_.MessageBox(ct::ProbeRunning, "", TConsoleBox::Warning);
        host_.ProcessMessages();
    });
}

// The lift leaves G91 behind unless the controller was in it before.
void TConsole::WriteProbeCycle(const AnsiString& FeedWord, const AnsiString& LiftFeed, bool OffersUseProbe)
{
    state_.Probed = false;
    probe_.reset();
    ShowState();
    const bool relative = ledger_.Modes().Relative;
    std::optional<UInt64> first;
    UInt64 last = 0;
    const auto write = [&](const AnsiString& Line) {
        last = WriteRaw(Line + "\r");
        if (!first) first = last;
        host_.AddMonitorLine(Line);
    };
    for (const AnsiString& line : {"G38.2 Z-15 " + FeedWord, AnsiString("G92 Z0"), "G91 G1 Z10 " + LiftFeed}) write(line);
    RestoreDistanceMode(relative, write);
    probe_ = TProbeCycle{*first, last, OffersUseProbe};
}

// A probe that never touched leaves an alarm, or lines refused in the alarm lock, and no new zero: UP would
// go down from wherever the reset's zeroing left the tool.
void TConsole::WatchProbe(TLineKind Kind, const AnsiString& Line)
{
    if (!probe_) return;
    // A reset or a disconnect dropped lines of the cycle.
    if (ledger_.Settled(probe_->Last)) return probe_.reset();
    const bool answersCycle = Kind == TLineKind::Reply && ledger_.Settled(probe_->First - 1);
    if (Kind == TLineKind::Alarm || (answersCycle && !IsAccepted(Line))) {
        probe_.reset();
        host_.MessageBox(ct::ProbeFailed + Line + ct::ProbeFailedRest, ct::AlarmCaption, TConsoleBox::Warning);
        return;
    }
    if (!answersCycle || !ledger_.Settled(probe_->Last - 1)) return;
    state_.Probed = probe_->OffersUseProbe;
    probe_.reset();
    ShowState();
}

void TConsole::UseProbe()
{
    if (host_.MessageBox(ct::UseProbeAsk, "", TConsoleBox::Question) != TConsoleAnswer::Ok) return;
    Guarded([this] {
        const AnsiString height = GCodeDecimal(host_.ProbeHeight(), settings_);
        host_.ProcessMessages();
        const bool relative = ledger_.Modes().Relative;
        SendCommandLine("G90 G0 Z0");
        SendCommandLine("G91 G1 Z-" + height + " F200");
        RestoreDistanceMode(relative, [this](const AnsiString& Line) { SendCommandLine(Line); });
        state_.Probed = false;
        ShowState();
        host_.ProcessMessages();
    });
}
