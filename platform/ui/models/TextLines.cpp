/*
 * Maps list indexes to character ranges of the owner's text and makes edits through its
 * ReplaceLineText. Get, Put and Delete flush gathered changes before they ask for a position, so
 * LineStart and LineLength describe the text that the list shows. Inside an update bracket, Clear
 * and inserts at the end just alter pending_, whose running line count lets Count answer without
 * touching the text. SetUpdateState flushes what is left when the bracket closes.
 */
#include "platform/ui/models/TextLines.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/models/TextCoding.h"

#include <algorithm>

WideString NormalizeLineBreaks(const WideString& Text)
{
    if (Text.find(u'\r') == WideString::npos) return Text;
    WideString result;
    result.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != u'\r') {
            result += Text[i];
            continue;
        }
        result += u'\n';
        // Skips the LF of a CR LF pair: "a\r\nb" gets one break, "a\r\rb" two.
        if (i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
    }
    return result;
}

void TTextLines::CheckIndex(Integer Index, Integer Limit) const
{
    if (Index < 0 || Index >= Limit) Error(rtlconsts::SListIndexError, Index);
}

Integer TTextLines::Count() const
{
    // "a\nb\n" has three physical lines, the last one empty, and counts two; an empty text has one
    // and counts none.
    if (HasPending()) return pending_.PhysicalLines - (pending_.LastLineEmpty ? 1 : 0);
    const Integer n = owner_.PhysicalLineCount();
    return owner_.LineLength(n - 1) == 0 ? n - 1 : n;
}

AnsiString TTextLines::Get(Integer Index) const
{
    Flush();
    CheckIndex(Index, Count());
    return owner_.LineText(Index);
}

void TTextLines::Put(Integer Index, AnsiString S)
{
    Flush();
    CheckIndex(Index, Count());
    owner_.ReplaceLineText(owner_.LineStart(Index), owner_.LineLength(Index), DecodeLines(S));
}

void TTextLines::Insert(Integer Index, AnsiString S)
{
    CheckIndex(Index, Count() + 1);
    WideString text = DecodeLines(S);
    if (UpdateCount() > 0 && Index == Count()) {
        Gather(text);
        return;
    }
    Flush();
    if (Index < owner_.PhysicalLineCount()) {
        text += u'\n';
        owner_.ReplaceLineText(owner_.LineStart(Index), 0, text);
    } else {
        // Reached when the last line is not empty: inserting "b" at 1 into "a" appends "\nb".
        text.insert(text.begin(), u'\n');
        owner_.ReplaceLineText(owner_.TextLength(), 0, text);
    }
}

void TTextLines::Delete(Integer Index)
{
    Flush();
    CheckIndex(Index, Count());
    const Integer start = owner_.LineStart(Index);
    const Integer end =
        Index + 1 < owner_.PhysicalLineCount() ? owner_.LineStart(Index + 1) : start + owner_.LineLength(Index);
    owner_.ReplaceLineText(start, end - start, WideString());
}

void TTextLines::Clear()
{
    if (UpdateCount() > 0) {
        // Lines gathered earlier are dropped too; the defaults describe an empty text, one empty
        // physical line.
        pending_ = TPending{};
        pending_.Cleared = true;
        return;
    }
    Flush();
    owner_.ReplaceLineText(0, owner_.TextLength(), WideString());
}

void TTextLines::SetUpdateState(bool Updating)
{
    if (!Updating) Flush();
}

// An entry goes behind a last line that is empty, or after a break behind one that is not, as Insert does.
void TTextLines::Gather(const WideString& Text)
{
    if (!HasPending()) {
        pending_.PhysicalLines = owner_.PhysicalLineCount();
        pending_.LastLineEmpty = owner_.LineLength(pending_.PhysicalLines - 1) == 0;
    }
    pending_.PhysicalLines += static_cast<Integer>(std::count(Text.begin(), Text.end(), u'\n')) + 1;
    if (pending_.LastLineEmpty) {
        pending_.Tail += Text;
        pending_.Tail += u'\n';
    } else {
        pending_.Tail += u'\n';
        pending_.Tail += Text;
        // An empty entry, or one ending in a break, leaves an empty last line, so the next entry
        // needs no break before it.
        pending_.LastLineEmpty = Text.empty() || Text.back() == u'\n';
    }
}

void TTextLines::Flush() const
{
    if (!HasPending()) return;
    // pending_ is emptied before the owner is called, so a list access made during the replacement
    // does not flush the same changes again.
    TPending pending = std::move(pending_);
    pending_ = TPending{};
    const Integer from = pending.Cleared ? 0 : owner_.TextLength();
    owner_.ReplaceLineText(from, owner_.TextLength() - from, pending.Tail);
}
