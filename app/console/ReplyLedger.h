#pragma once
// The replies the controller owes, oldest first. The controller answers every line it takes (each CR and
// each LF ends one) with exactly one "ok" or "error..." line; a soft reset (0x18) drops what it had not
// answered. A reply answers the oldest line owed: a grid row's reply is its acknowledgement, any other is
// absorbed. The ledger also knows the modes the lines leave the controller in: a line's change counts once it
// is accepted ("ok"), and the modes ahead are those once every line owed is accepted.

#include "app/console/MachineModes.h"
#include "platform/rtl/Types.h"

#include <deque>
#include <optional>

class TReplyLedger {
public:
    // Notes the bytes written, in order; the last line end of a row's bytes is owed to that row. Gives the
    // ticket of the last line end noted so far.
    UInt64 Written(const AnsiString& Bytes, std::optional<Integer> Row = std::nullopt);
    // The line with this ticket has had its reply, or will get none (a soft reset or a clearing dropped it).
    bool Settled(UInt64 Ticket) const { return Ticket <= settled_; }
    // Takes the oldest reply owed: the row it acknowledges, or nothing when it is absorbed or none is owed.
    // Accepted: an "ok"; a refused line changes no mode.
    std::optional<Integer> Answer(bool Accepted = true);
    // The controller was reset: nothing is owed, its modes are those of power-up.
    void Clear();
    // The replies still owed to rows will be absorbed, as those of a run that ended.
    void AbsorbRows();
    // The controller told its modes ("$G"): they hold from here, before the lines still owed.
    void ModesTold(const TModeChange& Modes);

    size_t Owed() const { return owed_.size(); }
    // The rows among the replies owed.
    size_t RowsOwed() const;
    // The modes once the lines owed are accepted.
    TMachineModes Modes() const;

private:
    struct TOwed {
        Integer Row;  // a grid row, or -1 for a line whose reply is absorbed
        TModeChange Change;
    };
    std::deque<TOwed> owed_;
    AnsiString partial_;   // the line being written
    TMachineModes modes_;  // as the lines answered left them
    // Line ends noted, and those answered or dropped; both only grow.
    UInt64 noted_ = 0;
    UInt64 settled_ = 0;
};
