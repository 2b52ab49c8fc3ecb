// The link watched while the poll runs: a board gone silent, or a row's reply lost.

#include "app/console/Console.h"
#include "app/console/ConsoleTexts.h"

#include "platform/rtl/Clock.h"

namespace ct = consoletexts;

bool TConsole::LinkFaulted()
{
    const UInt64 now = GetTickCount64();
    watchdog_.Arrived(port_.Arrivals(), now);
    const TLinkFault fault = watchdog_.Check(now, ledger_, FileRunActive() && !state_.ToolChange);
    if (fault == TLinkFault::None) return false;
    const AnsiString row = std::to_string(currentRow_);
    AnsiString text;
    if (fault == TLinkFault::Silent) {
        text = ct::BoardSilent;
        if (FileRunActive()) text += ct::RunStoppedAt + row + ".";
    } else {
        text = ct::Row + row + ct::ReplyLost + ct::RunStoppedAt + row + ".";
    }
    text += ct::PortClosed;
    ClosedControls();
    host_.MessageBox(text, ct::ConnectionErrorCaption, TConsoleBox::Warning);
    return true;
}
