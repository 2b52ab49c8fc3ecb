#include "platform/ui/models/TextLines.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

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
    const Integer n = owner_.PhysicalLineCount();
    return owner_.LineLength(n - 1) == 0 ? n - 1 : n;
}

AnsiString TTextLines::Get(Integer Index) const
{
    CheckIndex(Index, Count());
    return owner_.LineText(Index);
}

void TTextLines::Put(Integer Index, AnsiString S)
{
    CheckIndex(Index, Count());
    owner_.ReplaceLineText(owner_.LineStart(Index), owner_.LineLength(Index), NormalizeLineBreaks(UTF8Decode(S)));
}

void TTextLines::Insert(Integer Index, AnsiString S)
{
    CheckIndex(Index, Count() + 1);
    WideString text = NormalizeLineBreaks(UTF8Decode(S));
    if (Index < owner_.PhysicalLineCount()) {
        text += u'\n';
        owner_.ReplaceLineText(owner_.LineStart(Index), 0, text);
    } else {
        text.insert(text.begin(), u'\n');
        owner_.ReplaceLineText(owner_.TextLength(), 0, text);
    }
}

void TTextLines::Delete(Integer Index)
{
    CheckIndex(Index, Count());
    const Integer start = owner_.LineStart(Index);
    const Integer end =
        Index + 1 < owner_.PhysicalLineCount() ? owner_.LineStart(Index + 1) : start + owner_.LineLength(Index);
    owner_.ReplaceLineText(start, end - start, WideString());
}

void TTextLines::Clear()
{
    owner_.ReplaceLineText(0, owner_.TextLength(), WideString());
}
