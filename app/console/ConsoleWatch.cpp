// The link watched while the poll runs: a board gone silent, or a row's reply lost.

#include "app/console/Console.h"
#include "app/console/ConsoleTexts.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"

namespace ct = consoletexts;

namespace {

// Whole tenths of a second, "27,8".
AnsiString Seconds(UInt64 Ms, char DecimalSeparator)
{
    return std::to_string(Ms / 1000) + DecimalSeparator + std::to_string(Ms / 100 % 10);
}

}  // namespace

bool TConsole::LinkFaulted()
{
    const UInt64 now = GetTickCount64();
    watchdog_.Arrived(port_.Arrivals(), now);
    const TLinkFault fault = watchdog_.Check(now, ledger_, FileRunActive() && !state_.ToolChange);
    if (fault == TLinkFault::None) return false;
    // The row written last: a tool-change hold has moved past it once the "T" row was answered.
    const AnsiString row = RowNumber(sentRow_);
    AnsiString text;
    if (fault == TLinkFault::Silent) {
        text = ct::BoardSilent + Seconds(watchdog_.SilentMs(now), settings_.DecimalSeparator) + ct::BoardSilentRest;
        if (watchdog_.Unreadable()) text += ct::BoardUnreadable;
        if (FileRunActive()) {
            HoldSilentBoard();
            text += ct::RunStoppedAt + row + ".";
        }
    } else {
        text = ct::Row + row + ct::ReplyLost + ct::RunStoppedAt + row + ".";
    }
    text += ct::PortClosed;
    ClosedControls();
    host_.MessageBox(text, ct::ConnectionErrorCaption, TConsoleBox::Warning);
    return true;
}

// Only the replies may have been lost: the moves the board has taken would go on after the close.
void TConsole::HoldSilentBoard()
{
    try {
        port_.Write("!\r");
    } catch (const Exception&) {
        // the box that follows tells of the lost link
    }
}
