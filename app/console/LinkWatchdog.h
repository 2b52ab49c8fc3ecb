#pragma once
// Watches a connected controller for the faults that would hang a run. While the poll runs, the board answers
// every "?" with a report: no line at all for SilenceMs means it is gone. A row whose reply is still owed
// while the board reports Idle for IdleOwedMs means the reply was lost. The firmware answers a dwell only
// after it, reporting Idle meanwhile, so the dwell of the row in flight is allowed on top; it sends no report
// during a homing cycle, so silence does not count while a "$H" is unanswered and no alarm came. A feed hold
// of the operator's stops the count of idle time until the run resumes.

#include "app/console/ReplyLedger.h"

#include <optional>
#include <string_view>

enum class TLinkFault { None, Silent, ReplyLost };

class TLinkWatchdog {
public:
    static constexpr UInt64 SilenceMs = 2500;
    static constexpr UInt64 IdleOwedMs = 2000;

    // The poll starts; or the link closes.
    void Arm(UInt64 Now);
    void Disarm();

    // A line received.
    void Heard(const AnsiString& Line, UInt64 Now);
    // Bytes written, and the ledger's ticket of their last line end.
    void Wrote(std::string_view Bytes, UInt64 Ticket);
    // A grid row went out as Wire: the idle time counts afresh, with the row's dwell allowed.
    void RowSent(const AnsiString& Wire);
    // The operator's feed hold and resume.
    void Hold(bool Held);

    // RunWaits: a run is under way and no tool-change hold stops it.
    TLinkFault Check(UInt64 Now, const TReplyLedger& Ledger, bool RunWaits) const;

private:
    bool armed_ = false;
    UInt64 lastHeard_ = 0;
    std::optional<UInt64> idleSince_;
    UInt64 dwellMs_ = 0;
    bool held_ = false;
    std::optional<UInt64> homingTicket_;
};

// The time a line makes the board wait before it answers: the seconds of a "G4 P..." dwell; 0 for others.
UInt64 DwellMs(std::string_view Line);
// "$H" (blanks and case as the board ignores them).
bool IsHomingLine(std::string_view Line);
