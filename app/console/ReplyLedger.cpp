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
            owed_.push_back(Row && i == last ? *Row : -1);
            ++noted_;
        }
    }
    return noted_;
}

void TReplyLedger::Clear()
{
    owed_.clear();
    settled_ = noted_;
}

std::optional<Integer> TReplyLedger::Answer()
{
    if (owed_.empty()) return std::nullopt;
    const Integer row = owed_.front();
    owed_.pop_front();
    ++settled_;
    if (row < 0) return std::nullopt;
    return row;
}

size_t TReplyLedger::RowsOwed() const
{
    return static_cast<size_t>(std::count_if(owed_.begin(), owed_.end(), [](Integer row) { return row >= 0; }));
}

void TReplyLedger::AbsorbRows()
{
    std::fill(owed_.begin(), owed_.end(), -1);
}
