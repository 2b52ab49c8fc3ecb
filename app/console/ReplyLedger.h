#pragma once
// The replies the controller owes, oldest first. The controller answers every line it takes (each CR and
// each LF ends one) with exactly one "ok" or "error..." line; a soft reset (0x18) drops what it had not
// answered. A reply answers the oldest line owed: a grid row's reply is its acknowledgement, any other is
// absorbed.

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
    std::optional<Integer> Answer();
    void Clear();
    // The replies still owed to rows will be absorbed, as those of a run that ended.
    void AbsorbRows();

    size_t Owed() const { return owed_.size(); }
    // The rows among the replies owed.
    size_t RowsOwed() const;

private:
    // A grid row, or -1 for a line whose reply is absorbed.
    std::deque<Integer> owed_;
    // Line ends noted, and those answered or dropped; both only grow.
    UInt64 noted_ = 0;
    UInt64 settled_ = 0;
};
