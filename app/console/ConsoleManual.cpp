// Manual control: jogging, zeroing, homing, system commands, spindle, feed, raw lines and probing.

#include "app/console/CommandTexts.h"
#include "app/console/Console.h"
#include "app/console/ConsoleTexts.h"
#include "app/console/WireText.h"

#include "platform/ui/VirtualKeys.h"

namespace ct = consoletexts;

void TConsole::Jog(char Axis, bool Negative)
{
    Guarded([&] { SendAndServe(JogLine(Axis, Negative, host_.JogDistance())); });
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
    const std::optional<AnsiString> wire = WireText(Text);
    if (!wire) {
        host_.MessageBox(AnsiString(ct::InputRefused) + ct::Unsendable + ct::InputRefusedRest, ct::ErrorCaption,
                         TConsoleBox::Warning);
        return;
    }
    Guarded([&] {
        WriteRaw(*wire + "\r");
        if (host_.ActivePage() == MonitorPage) host_.AppendMonitor(*wire + ct::CRLF, clGreen);
    });
}

void TConsole::KeyboardEnableClick(bool Checked)
{
    state_.GridLocked = Checked;
    ShowState();
}

bool TConsole::KeyDown(Word Key)
{
    if (!host_.KeyboardEnabled()) return false;
    switch (Key) {
    case VK_UP: KeyJog('Y', false); return true;
    case VK_DOWN: KeyJog('Y', true); return true;
    case VK_LEFT: KeyJog('X', true); return true;
    case VK_RIGHT: KeyJog('X', false); return true;
    case VK_PRIOR: KeyJog('Z', false); return true;
    case VK_NEXT: KeyJog('Z', true); return true;
    default: return false;
    }
}

// At most one keyboard jog waits for its reply: a held key's repeats meanwhile are dropped, so the moves
// queued in the controller end soon after the key is let go.
void TConsole::KeyJog(char Axis, bool Negative)
{
    if (keyJog_ && !ledger_.Settled(*keyJog_)) return;
    Guarded([&] {
        keyJog_ = SendCommandLine(JogLine(Axis, Negative, host_.JogDistance()));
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
        for (const AnsiString& line : {"G38.2 Z-15 " + probeFeedText_, AnsiString("G92 Z0"), AnsiString("G91 G1 Z10 F200")}) {
            WriteRaw(line + "\r");
            host_.AddMonitorLine(line);
        }
        host_.ProcessMessages();
        host_.MessageBox(ct::ProbeRunning, "", TConsoleBox::Warning);
        state_.Probed = true;
        ShowState();
        host_.ProcessMessages();
    });
}

void TConsole::UseProbe()
{
    if (host_.MessageBox(ct::UseProbeAsk, "", TConsoleBox::Question) != TConsoleAnswer::Ok) return;
    Guarded([this] {
        const AnsiString height = GCodeDecimal(host_.ProbeHeight(), settings_);
        host_.ProcessMessages();
        SendCommandLine("G90 G0 Z0");
        SendCommandLine("G91 G1 Z-" + height + " F200");
        state_.Probed = false;
        ShowState();
        host_.ProcessMessages();
    });
}
