/*
 * Matches the controller's replies to the lines written through a queue: Written appends an entry
 * per line end, Answer takes the oldest and applies its mode change if accepted. The queue's
 * length is always noted_ minus settled_, so a ticket is settled exactly when its entry has left.
 */
#include "app/console/ReplyLedger.h"

#include <algorithm>

UInt64 TReplyLedger::Written(const AnsiString& Bytes, std::optional<Integer> Row)
{
    const size_t last = Bytes.find_last_of("\r\n");
    for (size_t i = 0; i < Bytes.size(); ++i) {
        const char c = Bytes[i];
        if (c == '\x18') {
            Clear();
        } else if (c == '\r' || c == '\n') {
            // Of "G91\r\n" for row 4, the CR's entry carries the mode change with row -1, and the
            // LF's carries row 4.
            owed_.push_back({Row && i == last ? *Row : -1, ModeChangeOf(partial_)});
            partial_.clear();
            ++noted_;
        } else if (c != '?' && c != '!' && c != '~') {
            partial_ += c;
        }
    }
    return noted_;
}

void TReplyLedger::Clear()
{
    owed_.clear();
    partial_.clear();
    modes_ = {};
    // Whoever waits on a dropped line's ticket would otherwise wait on.
    settled_ = noted_;
}

std::optional<Integer> TReplyLedger::Answer(bool Accepted)
{
    if (owed_.empty()) return std::nullopt;
    const TOwed owed = owed_.front();
    owed_.pop_front();
    ++settled_;
    if (Accepted) owed.Change.ApplyTo(modes_);
    if (owed.Row < 0) return std::nullopt;
    return owed.Row;
}

size_t TReplyLedger::RowsOwed() const
{
    return static_cast<size_t>(std::count_if(owed_.begin(), owed_.end(), [](const TOwed& owed) { return owed.Row >= 0; }));
}

void TReplyLedger::AbsorbRows()
{
    for (TOwed& owed : owed_) owed.Row = -1;
}

void TReplyLedger::ModesTold(const TModeChange& Modes)
{
    Modes.ApplyTo(modes_);
}

TMachineModes TReplyLedger::Modes() const
{
    TMachineModes modes = modes_;
    for (const TOwed& owed : owed_) owed.Change.ApplyTo(modes);
    return modes;
}
