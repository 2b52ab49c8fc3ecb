#include "app/console/LinkWatchdog.h"

#include "app/console/CommandTexts.h"
#include "app/console/StatusReport.h"

#include <algorithm>
#include <charconv>

namespace {

// The longest dwell allowed for: beyond any a program asks for, far from overflowing.
constexpr double LongestDwellSeconds = 1e7;

}  // namespace

UInt64 DwellMs(std::string_view Line)
{
    const AnsiString text = BoardText(Line);
    const char* const end = text.data() + text.size();
    bool dwell = false;
    double seconds = 0;
    for (const char* p = text.data(); p < end;) {
        const char letter = *p++;
        if (p < end && *p == '+') ++p;
        double value = 0;
        const auto [next, error] = std::from_chars(p, end, value);
        if (error != std::errc()) continue;
        p = next;
        if (letter == 'G' && value == 4) dwell = true;
        if (letter == 'P') seconds = value;
    }
    if (!dwell || !(seconds > 0)) return 0;
    return static_cast<UInt64>(std::min(seconds, LongestDwellSeconds) * 1000);
}

bool IsHomingLine(std::string_view Line)
{
    return BoardText(Line) == "$H";
}

void TLinkWatchdog::Arm(UInt64 Now)
{
    armed_ = true;
    lastHeard_ = Now;
    idleSince_.reset();
}

void TLinkWatchdog::Disarm()
{
    *this = TLinkWatchdog();
}

void TLinkWatchdog::Heard(const AnsiString& Line, UInt64 Now)
{
    lastHeard_ = std::max(lastHeard_, Now);
    const TLineKind kind = KindOfLine(Line);
    // A failed homing cycle ends in an alarm, and its "$H" may never be answered.
    if (kind == TLineKind::Alarm) homingTicket_.reset();
    if (Line.starts_with("<Idle")) {
        if (!idleSince_) idleSince_ = Now;
    } else if (Line.starts_with('<') || kind == TLineKind::Reply) {
        // the board moves, holds, or works through the lines before the row
        idleSince_.reset();
    }
}

void TLinkWatchdog::Wrote(std::string_view Bytes, UInt64 Ticket)
{
    size_t begin = 0;
    while (begin < Bytes.size()) {
        const size_t end = std::min(Bytes.find_first_of("\r\n", begin), Bytes.size());
        if (IsHomingLine(Bytes.substr(begin, end - begin))) homingTicket_ = Ticket;
        begin = end + 1;
    }
}

void TLinkWatchdog::RowSent(const AnsiString& Wire)
{
    idleSince_.reset();
    dwellMs_ = DwellMs(Wire);
}

void TLinkWatchdog::Hold(bool Held)
{
    held_ = Held;
    idleSince_.reset();
}

TLinkFault TLinkWatchdog::Check(UInt64 Now, const TReplyLedger& Ledger, bool RunWaits) const
{
    if (!armed_) return TLinkFault::None;
    const bool homing = homingTicket_ && !Ledger.Settled(*homingTicket_);
    const auto passed = [Now](UInt64 Since, UInt64 Ms) { return Now >= Since && Now - Since >= Ms; };
    if (!homing && passed(lastHeard_, SilenceMs)) return TLinkFault::Silent;
    const bool rowOwed = RunWaits && !held_ && Ledger.RowsOwed() > 0;
    if (rowOwed && idleSince_ && passed(*idleSince_, IdleOwedMs + dwellMs_)) return TLinkFault::ReplyLost;
    return TLinkFault::None;
}
