#include "app/dialogs/MacroRunner.h"

#include "app/console/Console.h"
#include "app/console/ConsoleTexts.h"
#include "app/console/WireText.h"
#include "app/dialogs/DialogTexts.h"
#include "app/dialogs/MacroView.h"
#include "platform/ui/Forms.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

#include <optional>

namespace ct = consoletexts;
namespace dt = dialogtexts;

void TMacroRunner::Run(const std::vector<AnsiString>& Lines)
{
    if (!console_.PortOpen()) {
        view_.MessageBox(ct::ConnectionError, ct::ConnectionErrorCaption, TConsoleBox::Warning);
        return;
    }
    if (console_.InAlarm()) {
        view_.MessageBox(ct::AlarmRefused, ct::AlarmCaption, TConsoleBox::Warning);
        return;
    }
    running_ = true;
    try {
        RunLines(Lines);
    } catch (const EAbort&) {
        // the write failed: the console told and closed the connection
    }
    running_ = false;
    Finish();
}

// Every line is checked as a typed line is, before the first goes out.
void TMacroRunner::RunLines(const std::vector<AnsiString>& Lines)
{
    std::vector<AnsiString> wires;
    for (size_t i = 1; i < Lines.size(); ++i) {
        const AnsiString line = DecimalPoints(Lines[i]);
        const TLineFault fault = LineFault(line);
        if (fault != TLineFault::None) {
            // Counted as the memo shows them: its name is line 1.
            view_.MessageBox(dt::MacroLine + std::to_string(i + 1) + TConsole::FaultText(fault) + dt::MacroRefused,
                             ct::ErrorCaption, TConsoleBox::Warning);
            return;
        }
        wires.push_back(*WireText(line));
    }
    for (const AnsiString& wire : wires) {
        if (!RunLine(wire)) return;
    }
}

bool TMacroRunner::RunLine(const AnsiString& Wire)
{
    view_.SetRunButton(dt::Processing, false, true);
    view_.SetStopVisible(true);
    view_.SetCloseEnabled(false);
    std::optional<UInt64> ticket;
    if (!Wire.empty()) ticket = console_.WriteDirect(Wire + "\r");
    view_.Wait(10);
    view_.AppendMonitorText(Wire + ct::CRLF, clGreen);
    if (ticket && !WaitUntil([&] { return console_.ReplySettled(*ticket); })) return false;
    // The board answers a move when it is planned: only a report read after the answer tells that it ended.
    const UInt64 seen = console_.ReportsRead();
    return WaitUntil([&] { return console_.ReportsRead() != seen && console_.State().Machine == TMachineState::Idle; });
}

bool TMacroRunner::WaitUntil(const std::function<bool()>& Done)
{
    for (;;) {
        // A dialog that is gone has no stop button left: it stops as its button does.
        if (view_.DialogGone() && !console_.MacroAbort()) console_.EmergencyStop(TConsole::TStopForm::SettingsDialog);
        // A program that is ending serves no more time: waiting on would never end.
        if (console_.MacroAbort() || !console_.PortOpen() || Application->Terminated()) return false;
        if (console_.LastStatusLine().starts_with("<Alarm")) {
            view_.MessageBox(dt::MacroAlarm, dt::MacroCaption, TConsoleBox::Warning);
            return false;
        }
        if (Done()) return true;
        view_.Wait(2);
    }
}

// The buttons as macro mode shows them before a run, then the dialog closes.
void TMacroRunner::Finish()
{
    view_.SetRunButton(dt::RunMacro, true, false);
    view_.SetStopVisible(false);
    view_.SetCloseEnabled(true);
    view_.CloseDialog();
}

void TMacroRunner::StartProbing(const AnsiString& FeedWord)
{
    if (console_.FileRunActive()) return;
    console_.SetProbeFeedText(FeedWord);
    if (!console_.PortOpen()) {
        view_.MessageBox(ct::ConnectionError, ct::ConnectionErrorCaption, TConsoleBox::Warning);
    } else {
        try {
            console_.WriteProbeCycle(FeedWord, "F100", false);
        } catch (const EAbort&) {
            // told and closed by the console
        }
    }
    view_.Wait(0);
    view_.CloseDialog();
}
