// The operations every wide string list shares, built on the virtual ones.
#include "controls/foundation/ZvWideStrings.h"

#include "controls/foundation/ZvLineSplit.h"
#include "controls/foundation/ZvUnicode.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"

void TZvWideStrings::BeginUpdate()
{
    // Only the outermost call reports the change. SetUpdateState runs while the count is still 0
    // here and already back at 0 in EndUpdate, so an override sees UpdateCount() as 0 both times.
    if (updateCount_ == 0) SetUpdateState(true);
    ++updateCount_;
}

void TZvWideStrings::EndUpdate()
{
    if (--updateCount_ == 0) SetUpdateState(false);
}

Integer TZvWideStrings::Add(const WideString& S)
{
    const Integer index = GetCount();
    Insert(index, S);
    return index;
}

Integer TZvWideStrings::AddObject(const WideString& S, TObject* AObject)
{
    const Integer index = Add(S);
    // A sorted TZvWideStringList answers -2 for a duplicate it ignores; the object is then dropped
    // with the string.
    if (index >= 0) PutObject(index, AObject);
    return index;
}

void TZvWideStrings::AddStrings(const TZvWideStrings* Strings)
{
    // When an entry fails, the catch lowers the count again so that the list does not stay in its
    // updating state; entries added before it remain.
    BeginUpdate();
    try {
        for (Integer i = 0; i < Strings->GetCount(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TZvWideStrings::Assign(TPersistent* Source)
{
    if (auto* wide = dynamic_cast<TZvWideStrings*>(Source)) {
        BeginUpdate();
        Clear();
        AddStrings(wide);
        EndUpdate();
    } else if (auto* ansi = dynamic_cast<TStrings*>(Source)) {
        BeginUpdate();
        Clear();
        for (Integer i = 0; i < ansi->Count(); ++i) AddObject(UTF8Decode(ansi->Strings(i)), ansi->Objects(i));
        EndUpdate();
    } else {
        TPersistent::Assign(Source);
    }
}

void TZvWideStrings::AssignTo(TPersistent* Dest)
{
    if (auto* wide = dynamic_cast<TZvWideStrings*>(Dest)) {
        wide->Assign(this);
    } else if (auto* ansi = dynamic_cast<TStrings*>(Dest)) {
        ansi->SetText(UTF8Encode(GetTextStr()));
        // SetText cuts the joined text into lines afresh, so the counts can differ: entries "a"
        // and "" join to "a" and a break, which reads back as one line. Hence both bounds.
        for (Integer i = 0; i < GetCount() && i < ansi->Count(); ++i) ansi->SetObjects(i, GetObject(i));
    } else {
        TPersistent::AssignTo(Dest);
    }
}

bool TZvWideStrings::Equals(const TZvWideStrings* Other) const
{
    if (GetCount() != Other->GetCount()) return false;
    for (Integer i = 0; i < GetCount(); ++i)
        if (Get(i) != Other->Get(i)) return false;
    return true;
}

void TZvWideStrings::Exchange(Integer Index1, Integer Index2)
{
    BeginUpdate();
    const WideString s = Get(Index1);
    TObject* o = GetObject(Index1);
    // The base Put keeps the object of the entry it replaces, so the objects are swapped by calls
    // of their own.
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s);
    PutObject(Index2, o);
    EndUpdate();
}

void TZvWideStrings::Move(Integer CurIndex, Integer NewIndex)
{
    if (CurIndex == NewIndex) return;
    BeginUpdate();
    const WideString s = Get(CurIndex);
    TObject* o = GetObject(CurIndex);
    Delete(CurIndex);
    // NewIndex counts after the removal: moving 0 to 2 in A, B, C leaves B, C, and inserting at 2
    // gives B, C, A.
    Insert(NewIndex, s);
    PutObject(NewIndex, o);
    EndUpdate();
}

void TZvWideStrings::Put(Integer Index, const WideString& S)
{
    BeginUpdate();
    // The entry is deleted and inserted anew with text alone, so its object is carried over here.
    TObject* o = GetObject(Index);
    Delete(Index);
    Insert(Index, S);
    PutObject(Index, o);
    EndUpdate();
}

int TZvWideStrings::CompareStrings(std::u16string_view S1, std::u16string_view S2) const
{
    // A view need not end in a null, so both are copied to get one. Text after an embedded null
    // does not count.
    return WideStrCompare(WideString(S1).c_str(), WideString(S2).c_str());
}

Integer TZvWideStrings::IndexOf(const WideString& S) const
{
    for (Integer i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), S) == 0) return i;
    return -1;
}

WideString TZvWideStrings::GetName(Integer Index) const
{
    const WideString s = Get(Index);
    const size_t eq = s.find(u'=');
    return eq == WideString::npos ? WideString() : s.substr(0, eq);
}

Integer TZvWideStrings::IndexOfName(const WideString& Name) const
{
    for (Integer i = 0; i < GetCount(); ++i) {
        const WideString s = Get(i);
        const size_t eq = s.find(u'=');
        // Entries without an equals sign are skipped, so an empty name finds "=x" but not "x" or
        // an empty entry.
        if (eq != WideString::npos && CompareStrings(s.substr(0, eq), Name) == 0) return i;
    }
    return -1;
}

WideString TZvWideStrings::GetValue(const WideString& Name) const
{
    const Integer index = IndexOfName(Name);
    if (index < 0) return WideString();
    const WideString s = Get(index);
    // IndexOfName matched, so an equals sign is there; "k=a=b" gives "a=b". An empty result can
    // mean an empty value or no such name.
    return s.substr(s.find(u'=') + 1);
}

WideString TZvWideStrings::GetTextStr() const
{
    WideString text;
    for (Integer i = 0; i < GetCount(); ++i) {
        if (i > 0) text += LineBreak;
        text += Get(i);
    }
    return text;
}

void TZvWideStrings::SetTextStr(const WideString& T)
{
    BeginUpdate();
    try {
        Clear();
        // Lines go in through the virtual Add, so a sorted list orders them and applies its
        // duplicate rule.
        ZvSplitLines(std::u16string_view(T), [this](std::u16string_view line) { Add(WideString(line)); });
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}
