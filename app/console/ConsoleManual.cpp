// Manual control: jogging, zeroing, homing, system commands, spindle, feed, raw lines and probing.

#include "app/console/CommandTexts.h"
#include "app/console/Console.h"
#include "app/console/ConsoleTexts.h"
#include "app/console/WireText.h"

#include "platform/ui/Dialogs.h"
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
        host_.SetEnabled(TConsoleControl::GoHome, true);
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
        host_.SetEnabled(TConsoleControl::GoHome, true);
        host_.SetEnabled(TConsoleControl::RecoverZeroPos, true);
        // Kept as received; without a report the texts stay empty and no restore is made from them.
        ZeroMPos = MachinePositionTexts(LastStatusLine).value_or(TAxisTexts{});
        host_.ProcessMessages();
    });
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
                         MB_OK | MB_ICONWARNING);
        return;
    }
    Guarded([&] {
        WriteRaw(*wire + "\r");
        if (host_.ActivePage() == MonitorPage) host_.AppendMonitor(*wire + ct::CRLF, clGreen);
    });
}

void TConsole::KeyboardEnableClick(bool Checked)
{
    // The grid stays locked while a run (or its tool-change hold) goes on.
    if (Checked || !FileRunActive) host_.SetEnabled(TConsoleControl::GroupGCode, !Checked);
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
    if (ProbeFeedText.empty()) {
        host_.MessageBox(ct::SetProbeFeed, ct::SetProbeFeedCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    if (host_.MessageBox(ct::ProbeAsk, "", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    Guarded([this] {
        for (const AnsiString& line : {"G38.2 Z-15 " + ProbeFeedText, AnsiString("G92 Z0"), AnsiString("G91 G1 Z10 F200")}) {
            WriteRaw(line + "\r");
            host_.AddMonitorLine(line);
        }
        host_.ProcessMessages();
        host_.MessageBox(ct::ProbeRunning, "", MB_OK | MB_ICONWARNING);
        host_.SetEnabled(TConsoleControl::UseProbe, true);
        host_.ProcessMessages();
    });
}

void TConsole::UseProbe()
{
    if (host_.MessageBox(ct::UseProbeAsk, "", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    Guarded([this] {
        const AnsiString height = GCodeDecimal(host_.ProbeHeight(), settings_);
        host_.ProcessMessages();
        SendCommandLine("G90 G0 Z0");
        SendCommandLine("G91 G1 Z-" + height + " F200");
        host_.SetEnabled(TConsoleControl::UseProbe, false);
        host_.ProcessMessages();
    });
}
