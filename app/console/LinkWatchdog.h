#pragma once
// Watches a connected controller for the faults that would hang a run. While the poll runs, the board answers every "?"
// with a report: no line the board could have sent reaching the port for SilenceMs while polls went out all along means
// it is gone; bytes that make no such line (noise, a wrong speed) are no sign of life. A poll that did not go out for
// PollGapMs means the program's own loop was held (a long load, a stop signal): nothing is judged then, and the silence
// counts afresh from the next poll. Bytes left waiting in the driver count when they arrive, not when their line is
// dispatched: a box shown inside a dispatch holds the lines back, not the board. A row whose reply is still owed while
// the board reports Idle for IdleOwedMs means the reply was lost. The firmware answers a dwell only after it, reporting
// Idle meanwhile, so the dwell of the row in flight is allowed on top; it sends no report during a homing cycle, so
// silence does not count while a "$H" is unanswered and no alarm came, for at most the longest cycle the board's listed
// settings allow (HomingLimitMs). A feed hold of the operator's stops the count of idle time until the run resumes.

#include "app/console/ConsolePort.h"
#include "app/console/ReplyLedger.h"

#include <map>
#include <optional>
#include <string_view>

enum class TLinkFault { None, Silent, ReplyLost };

class TLinkWatchdog {
public:
    static constexpr UInt64 SilenceMs = 2500;
    // Several periods of the poll, well below SilenceMs.
    static constexpr UInt64 PollGapMs = 1000;
    static constexpr UInt64 IdleOwedMs = 2000;
    // The homing cycle's limit while the board's settings are not known.
    static constexpr UInt64 UnknownHomingMs = 120000;

    // The poll starts (its first period counts as polled); or the link closes.
    void Arm(UInt64 Now);
    void Disarm();

    // A line received; one the board could not have sent is unreadable.
    void Heard(const AnsiString& Line, UInt64 Now);
    // What has reached the port so far: bytes waiting while none were read since the last look were heard; bytes
    // read that made no line are unreadable.
    void Arrived(const TPortArrivals& Arrivals, UInt64 Now);
    // Bytes written at Now, and the ledger's ticket of their last line end.
    void Wrote(std::string_view Bytes, UInt64 Ticket, UInt64 Now);
    // A poll went out at Now.
    void Polled(UInt64 Now);
    // A grid row went out as Wire: the idle time counts afresh, with the row's dwell allowed.
    void RowSent(const AnsiString& Wire);
    // The operator's feed hold and resume.
    void Hold(bool Held);

    // RunWaits: a run is under way and no tool-change hold stops it.
    TLinkFault Check(UInt64 Now, const TReplyLedger& Ledger, bool RunWaits) const;
    // How long no line has come.
    UInt64 SilentMs(UInt64 Now) const;
    // Bytes came since the last line that made none.
    bool Unreadable() const { return unreadable_; }
    // The longest homing cycle the settings the board listed allow: every axis sought over one and a half
    // times its travel, then located over five times the pull-off twice and pulled off, with a quarter on top
    // for acceleration; UnknownHomingMs while one of them was not listed since the link was armed.
    UInt64 HomingLimitMs() const;

private:
    // No poll went out for PollGapMs since the last one, or since the poll started.
    bool LoopHeld(UInt64 Now) const;

    bool armed_ = false;
    UInt64 lastHeard_ = 0;
    UInt64 lastPoll_ = 0;
    UInt64 pollsSince_ = 0;  // the first poll of the series that went out without a gap
    std::optional<UInt64> read_;  // since the link was armed
    bool lineSinceLook_ = false;
    bool unreadable_ = false;
    std::optional<UInt64> idleSince_;
    UInt64 dwellMs_ = 0;
    bool held_ = false;
    std::optional<UInt64> homingTicket_;
    UInt64 homingSince_ = 0;
    std::map<Integer, double> settings_;  // "$n=value" lines heard
};

// The time a line makes the board wait before it answers: the seconds of a "G4 P..." dwell; 0 for others.
UInt64 DwellMs(std::string_view Line);
// "$H" (blanks and case as the board ignores them).
bool IsHomingLine(std::string_view Line);
