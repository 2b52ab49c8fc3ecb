#pragma once
// The settings dialog's macro runner and probe run, without the dialog. A macro is refused while the
// controller is in alarm. Its line 0 is its name; every further line is written (unless empty), echoed, and
// waited for: first its own reply, then "Idle". The lines go as the console's wire rule gives them; a line that
// the typed line's check refuses (a byte the board acts on at once, too long for its line buffer) stops the
// macro before anything is sent. Each wait ends early when MacroAbort is set (by every emergency stop, and a
// dialog that another program destroyed stops as its Not-Stop does), the port is closed (the console closes it
// when the board falls silent), or the last status report names Alarm; every end restores the buttons and
// closes the dialog.

#include "platform/rtl/Types.h"

#include <functional>
#include <vector>

class TConsole;
class TMacroView;

class TMacroRunner {
public:
    TMacroRunner(TConsole& Console, TMacroView& View) : console_(Console), view_(View) {}

    // The lines of the memo on the active macro page.
    void Run(const std::vector<AnsiString>& Lines);
    // True while a macro runs: the dialog refuses to be closed then.
    bool Running() const { return running_; }

    // The probe run that measures the probe plate, with the feed word "F2", "F5" or "F10"; without an open
    // port the connection error box instead. The dialog closes.
    void StartProbing(const AnsiString& FeedWord);

private:
    void RunLines(const std::vector<AnsiString>& Lines);
    // Wire: the line as it goes to the board.
    bool RunLine(const AnsiString& Wire);
    // Waits until Done is true; false when the wait ended early.
    bool WaitUntil(const std::function<bool()>& Done);
    void Finish();

    TConsole& console_;
    TMacroView& view_;
    bool running_ = false;
};
