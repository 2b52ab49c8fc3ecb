/*
 * Builds joining, splitting, name=value lookup, loading and saving out of a few virtual calls,
 * then supplies those calls over one vector of string and object pairs. Parsers clear the list and
 * hand the pieces to Add, so a sorted list orders and filters loaded text just as it does single
 * strings. An update count shared by both layers holds back change events until the outermost
 * bracket closes. In a sorted list the entry order must match the current comparison rule, because
 * lookup is then a binary search.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LineSplit.h"
#include "platform/rtl/QuickSort.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

// The cast keeps UTF-8 bytes from 0x80 up out of the blanks: as a signed char they would be
// negative and pass the test.
bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

Integer CountLines(std::string_view Text)
{
    return static_cast<Integer>(CountTextLines(Text));
}

// Guesses how many lines Total bytes hold from the lines of a Sample, with a margin: capacity that is
// reserved but never filled costs address space, not memory.
Integer EstimateLines(std::string_view Sample, Int64 Total)
{
    // Sample must not be empty, or this divides by zero; LoadFromStream checks that first. With 50
    // lines in a 1000-byte sample and a Total of 100000, the result is 0.05 * 100000 * 1.25 + 16 =
    // 6266. The 1e9 cap keeps the cast to Integer in range.
    const double perByte = static_cast<double>(CountLines(Sample)) / static_cast<double>(Sample.size());
    return static_cast<Integer>(std::min(perByte * static_cast<double>(Total) * 1.25 + 16.0, 1e9));
}

// Runs Body inside one BeginUpdate/EndUpdate bracket, closing it also when Body throws.
template <class Body>
void InUpdate(TStrings& Strings, Body body)
{
    // Stays outside the try: BeginUpdate raises the count last, so if an OnChanging handler throws
    // there is no open bracket to close.
    Strings.BeginUpdate();
    try {
        body();
    } catch (...) {
        Strings.EndUpdate();
        throw;
    }
    Strings.EndUpdate();
}

}  // namespace

// ---- TStrings ----

void TStrings::Error(const char* Message, Integer Data)
{
    throw EStringListError(Message, {Data});
}

Integer TStrings::Add(AnsiString S)
{
    const Integer index = Count();
    Insert(index, std::move(S));
    return index;
}

Integer TStrings::AddObject(AnsiString S, TObject* AObject)
{
    // Two steps, so an override that stores the object along with the string, as TStringList does,
    // saves a second change notice.
    const Integer index = Add(std::move(S));
    PutObject(index, AObject);
    return index;
}

void TStrings::AddStrings(TStrings* Source)
{
    InUpdate(*this, [&] {
        // The count is taken once, so the loop ends even when Source is this same list and grows
        // while it is read.
        const Integer n = Source->Count();
        for (Integer i = 0; i < n; ++i) AddObject(Source->Get(i), Source->GetObject(i));
    });
}

void TStrings::InsertObject(Integer Index, AnsiString S, TObject* AObject)
{
    Insert(Index, std::move(S));
    PutObject(Index, AObject);
}

void TStrings::Put(Integer Index, AnsiString S)
{
    InUpdate(*this, [&] {
        // The object must be fetched before Delete, after which Index names the following entry.
        TObject* object = GetObject(Index);
        Delete(Index);
        InsertObject(Index, std::move(S), object);
    });
}

void TStrings::Exchange(Integer Index1, Integer Index2)
{
    InUpdate(*this, [&] {
        // The first entry is saved whole because the next two calls overwrite it. Put keeps the
        // object already at the index, so the objects are exchanged separately.
        AnsiString s1 = Get(Index1);
        TObject* o1 = GetObject(Index1);
        Put(Index1, Get(Index2));
        PutObject(Index1, GetObject(Index2));
        Put(Index2, std::move(s1));
        PutObject(Index2, o1);
    });
}

void TStrings::Move(Integer CurIndex, Integer NewIndex)
{
    if (CurIndex == NewIndex) return;
    // Checked before anything is deleted; a bad NewIndex found only at the insertion would lose
    // the entry.
    if (NewIndex < 0 || NewIndex >= Count()) Error(rtlconsts::SListIndexError, NewIndex);
    InUpdate(*this, [&] {
        AnsiString s = Get(CurIndex);
        TObject* object = GetObject(CurIndex);
        Delete(CurIndex);
        // NewIndex counts positions after the deletion: moving 0 to 2 in A, B, C leaves B, C, and
        // inserting at 2 gives B, C, A.
        InsertObject(NewIndex, std::move(s), object);
    });
}

Integer TStrings::CompareStrings(const AnsiString& S1, const AnsiString& S2) const
{
    return CompareStr(S1, S2);
}

Integer TStrings::IndexOf(const AnsiString& S) const
{
    const Integer n = Count();
    for (Integer i = 0; i < n; ++i) {
        if (CompareStrings(Get(i), S) == 0) return i;
    }
    return -1;
}

Integer TStrings::IndexOfName(const AnsiString& Name) const
{
    const Integer n = Count();
    for (Integer i = 0; i < n; ++i) {
        const AnsiString s = Get(i);
        const auto separator = s.find(nameValueSeparator_);
        // Entries without a separator are passed over, even when their whole text equals Name.
        if (separator != AnsiString::npos && CompareStrings(s.substr(0, separator), Name) == 0) return i;
    }
    return -1;
}

Integer TStrings::IndexOfObject(TObject* AObject) const
{
    const Integer n = Count();
    for (Integer i = 0; i < n; ++i) {
        if (GetObject(i) == AObject) return i;
    }
    return -1;
}

bool TStrings::Equals(TStrings* Other) const
{
    const Integer n = Count();
    if (n != Other->Count()) return false;
    for (Integer i = 0; i < n; ++i) {
        if (Get(i) != Other->Get(i)) return false;
    }
    return true;
}

AnsiString TStrings::Names(Integer Index) const
{
    const AnsiString s = Get(Index);
    const auto separator = s.find(nameValueSeparator_);
    // An entry without a separator and one that starts with it, such as "=x", both give an empty
    // name.
    return separator == AnsiString::npos ? AnsiString() : s.substr(0, separator);
}

AnsiString TStrings::Values(const AnsiString& Name) const
{
    const Integer index = IndexOfName(Name);
    return index < 0 ? AnsiString() : ValueFromIndex(index);
}

void TStrings::SetValues(const AnsiString& Name, const AnsiString& Value)
{
    // Just the first entry with this name is replaced or deleted; later ones of the same name
    // stay.
    const Integer index = IndexOfName(Name);
    if (Value.empty()) {
        if (index >= 0) Delete(index);
        return;
    }
    AnsiString entry = Name + nameValueSeparator_ + Value;
    if (index < 0) {
        Add(std::move(entry));
    } else {
        // Put raises on a sorted TStringList, so there a new name can be added but the value of an
        // existing one cannot be replaced this way.
        Put(index, std::move(entry));
    }
}

AnsiString TStrings::ValueFromIndex(Integer Index) const
{
    const AnsiString s = Get(Index);
    const auto separator = s.find(nameValueSeparator_);
    return separator == AnsiString::npos ? AnsiString() : s.substr(separator + 1);
}

AnsiString TStrings::Text() const
{
    const Integer n = Count();
    AnsiString result;
    for (Integer i = 0; i < n; ++i) {
        result += Get(i);
        // The break follows the last entry too, so a final empty entry survives a round trip
        // through SetText. An entry that itself holds a line break comes back as several.
        result += '\n';
    }
    return result;
}

void TStrings::SetText(const AnsiString& Value)
{
    InUpdate(*this, [&] {
        Clear();
        // Must follow Clear, which in TStringList gives the storage back and would drop the
        // reservation.
        SetCapacity(CountLines(Value));
        ForEachTextLine(std::string_view(Value), [&](std::string_view line) { Add(AnsiString(line)); });
    });
}

AnsiString TStrings::JoinDelimited(const TDelimitRules& Rules) const
{
    const Integer n = Count();
    const bool quoting = Rules.QuoteChar != '\0';
    // Without the quotes, a list of one empty entry would give the same empty text as an empty
    // list. Longer lists need no such mark, since their delimiters show the empty entries: "a", ""
    // and "b" give a,,b.
    if (n == 1 && quoting && Get(0).empty()) return AnsiString(2, Rules.QuoteChar);
    const auto needsQuotes = [&](char c) {
        return c == Rules.Delimiter || c == Rules.QuoteChar || (!Rules.Strict && IsBlank(c));
    };
    AnsiString result;
    for (Integer i = 0; i < n; ++i) {
        if (i > 0) result += Rules.Delimiter;
        const AnsiString s = Get(i);
        if (quoting && std::any_of(s.begin(), s.end(), needsQuotes)) {
            result += AnsiQuotedStr(s, Rules.QuoteChar);
        } else {
            result += s;
        }
    }
    return result;
}

void TStrings::SplitDelimited(const AnsiString& Value, const TDelimitRules& Rules)
{
    const char* p = Value.c_str();
    const char* const end = p + Value.size();
    const auto skipBlanks = [&] {
        while (!Rules.Strict && p < end && IsBlank(*p)) ++p;
    };
    InUpdate(*this, [&] {
        Clear();
        skipBlanks();
        while (p < end) {
            if (Rules.QuoteChar != '\0' && *p == Rules.QuoteChar) {
                // The call moves p past the closing quote; nothing else in this branch advances
                // it, so the loop depends on that.
                Add(AnsiExtractQuotedStr(p, Rules.QuoteChar));
            } else {
                // An unquoted entry ends at the delimiter or, unless Strict, at a blank: "a b,c"
                // gives a, b and c, but with Strict "a b" and c. Two delimiters in a row leave
                // start equal to p and add an empty entry.
                const char* const start = p;
                while (p < end && *p != Rules.Delimiter && (Rules.Strict || !IsBlank(*p))) ++p;
                Add(AnsiString(start, p));
            }
            skipBlanks();
            if (p < end && *p == Rules.Delimiter) {
                // A delimiter as the last byte stands for one more empty entry, which the loop
                // would miss because p reaches end: "a," gives "a" and "".
                if (p + 1 == end) Add(AnsiString());
                ++p;
                skipBlanks();
            }
        }
    });
}

AnsiString TStrings::DelimitedText() const
{
    return JoinDelimited({delimiter_, quoteChar_, strictDelimiter_});
}

void TStrings::SetDelimitedText(const AnsiString& Value)
{
    SplitDelimited(Value, {delimiter_, quoteChar_, strictDelimiter_});
}

AnsiString TStrings::CommaText() const
{
    return JoinDelimited({',', '"', false});
}

void TStrings::SetCommaText(const AnsiString& Value)
{
    SplitDelimited(Value, {',', '"', false});
}

void TStrings::LoadFromStream(TStream* Stream)
{
    InUpdate(*this, [&] {
        Clear();
        // May be 0 for a file that holds data but reports no size; the capacity is then not
        // reserved and the list grows as lines arrive.
        const Int64 remaining = Stream->Size() - Stream->Position();
        bool estimated = false;
        ForEachStreamPiece(*Stream, [&](std::string_view piece) {
            if (!estimated && !piece.empty() && remaining > 0) {
                // The first piece with data serves as the sample. Adding Count() keeps the request
                // from falling below the entries held, which TStringList refuses.
                SetCapacity(Count() + EstimateLines(piece, remaining));
                estimated = true;
            }
            // Each piece is split on its own, so this relies on pieces not ending in the middle of
            // a line.
            ForEachTextLine(piece, [&](std::string_view line) { Add(AnsiString(line)); });
        });
    });
}

void TStrings::SaveToStream(TStream* Stream) const
{
    const AnsiString text = Text();
    Stream->WriteBuffer(text.data(), static_cast<Int64>(text.size()));
}

void TStrings::LoadFromFile(const AnsiString& FileName)
{
    // Opening comes before LoadFromStream clears the list, so a file that cannot be opened leaves
    // the entries as they were.
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TStrings::SaveToFile(const AnsiString& FileName) const
{
    // SaveToStream is virtual, so a descendant that overrides it also decides what goes into the
    // file.
    SaveWholeFile(FileName, [this](TStream* Stream) { SaveToStream(Stream); });
}

void TStrings::BeginUpdate()
{
    // Called while the count is still 0, because TStringList::Changing stays silent at any other
    // value. EndUpdate lowers the count before its own call for the same reason.
    if (updateCount_ == 0) SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the count cannot go negative.
    if (updateCount_ == 0) return;
    if (--updateCount_ == 0) SetUpdateState(false);
}

void TStrings::Assign(TPersistent* Source)
{
    // A null Source also fails the cast and goes on to the inherited Assign.
    auto* source = dynamic_cast<TStrings*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Without this, assigning a list to itself would clear the entries before copying them.
    if (source == this) return;
    InUpdate(*this, [&] {
        Clear();
        // Only the text settings kept in TStrings are copied. A TStringList keeps its own sorting,
        // duplicate and case rules, and AddStrings applies them to the incoming entries.
        delimiter_ = source->delimiter_;
        quoteChar_ = source->quoteChar_;
        nameValueSeparator_ = source->nameValueSeparator_;
        strictDelimiter_ = source->strictDelimiter_;
        AddStrings(source);
    });
}

// ---- TStringList ----

TStringList::~TStringList()
{
    // No handler can be reached during the rest of the destruction. The objects are left alone, as
    // the list does not own them.
    OnChange = nullptr;
    OnChanging = nullptr;
}

void TStringList::CheckIndex(Integer Index) const
{
    if (Index < 0 || Index >= Count()) Error(rtlconsts::SListIndexError, Index);
}

void TStringList::CheckUnsorted() const
{
    if (sorted_) throw EStringListError(rtlconsts::SSortedListError);
}

void TStringList::SetCapacity(Integer NewCapacity)
{
    // Negative values are refused here too, so the cast below does not see one. A value between
    // the count and the present capacity changes nothing, since reserve does not shrink.
    if (NewCapacity < Count()) Error(rtlconsts::SListCapacityError, NewCapacity);
    items_.reserve(static_cast<std::size_t>(NewCapacity));
}

void TStringList::InsertItem(Integer Index, AnsiString S, TObject* AObject)
{
    // Index is not checked here; callers pass a valid one. OnChanging runs before the vector is
    // touched, so a handler that throws leaves the list unchanged.
    Changing();
    items_.insert(items_.begin() + Index, TStringItem{std::move(S), AObject});
    Changed();
}

Integer TStringList::Add(AnsiString S)
{
    return AddObject(std::move(S), nullptr);
}

Integer TStringList::AddObject(AnsiString S, TObject* AObject)
{
    Integer index = Count();
    // On an unsorted list Find is not run: index stays at the end and the duplicate rule has no
    // effect. On a sorted list Find sets index to the insertion place even when it returns false.
    if (sorted_ && Find(S, index)) {
        // AObject is dropped here; the existing entry keeps the object it had.
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) Error(rtlconsts::SDuplicateString, 0);
    }
    InsertItem(index, std::move(S), AObject);
    return index;
}

void TStringList::Insert(Integer Index, AnsiString S)
{
    InsertObject(Index, std::move(S), nullptr);
}

void TStringList::InsertObject(Integer Index, AnsiString S, TObject* AObject)
{
    CheckUnsorted();
    if (Index < 0 || Index > Count()) Error(rtlconsts::SListIndexError, Index);
    InsertItem(Index, std::move(S), AObject);
}

void TStringList::Delete(Integer Index)
{
    CheckIndex(Index);
    Changing();
    items_.erase(items_.begin() + Index);
    Changed();
}

void TStringList::Clear()
{
    if (items_.empty()) return;
    Changing();
    // Swapping with an empty temporary releases the storage, where clear() would keep the
    // capacity.
    decltype(items_)().swap(items_);
    Changed();
}

void TStringList::Exchange(Integer Index1, Integer Index2)
{
    CheckUnsorted();
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(items_[Index1], items_[Index2]);
    Changed();
}

void TStringList::Move(Integer CurIndex, Integer NewIndex)
{
    if (CurIndex == NewIndex) return;
    CheckUnsorted();
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    Changing();
    const auto cur = items_.begin() + CurIndex;
    const auto target = items_.begin() + NewIndex;
    if (CurIndex < NewIndex) {
        // Rotating shifts the entries between by one place without a reallocation. In A, B, C, D,
        // moving 0 to 2 gives B, C, A, D, and moving 3 to 1 takes the other branch and gives A, D,
        // B, C.
        std::rotate(cur, cur + 1, target + 1);
    } else {
        std::rotate(target, cur, cur + 1);
    }
    Changed();
}

AnsiString TStringList::Get(Integer Index) const
{
    CheckIndex(Index);
    return items_[Index].FString;
}

TObject* TStringList::GetObject(Integer Index) const
{
    CheckIndex(Index);
    return items_[Index].FObject;
}

void TStringList::Put(Integer Index, AnsiString S)
{
    CheckUnsorted();
    CheckIndex(Index);
    Changing();
    items_[Index].FString = std::move(S);
    Changed();
}

void TStringList::PutObject(Integer Index, TObject* AObject)
{
    // No check for a sorted list, since the order depends on the strings alone.
    CheckIndex(Index);
    Changing();
    items_[Index].FObject = AObject;
    Changed();
}

Integer TStringList::CompareStrings(const AnsiString& S1, const AnsiString& S2) const
{
    // Sorting, Find and the name searches all come through here, so a sorted list is searched by
    // the same rule that ordered it.
    return caseSensitive_ ? CompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

// The search goes on to the left after a match, so Index ends at the first of several equals. In
// a, b, b, c, looking for b hits index 1, then 0, and ends with low at 1. An empty list gives
// Index 0 and false. The list must be sorted by CompareStrings; this is not checked.
bool TStringList::Find(const AnsiString& S, Integer& Index) const
{
    Integer low = 0;
    Integer high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const Integer middle = low + (high - low) / 2;
        const Integer c = CompareStrings(items_[middle].FString, S);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            found = found || c == 0;
        }
    }
    Index = low;
    return found;
}

Integer TStringList::IndexOf(const AnsiString& S) const
{
    if (!sorted_) return TStrings::IndexOf(S);
    Integer index = -1;
    return Find(S, index) ? index : -1;
}

void TStringList::SortBy(TStringListSortCompare Compare)
{
    if (Count() < 2) return;
    Changing();
    // Compare gets positions in the list as it stands in mid-sort, so it must not add, delete or
    // move entries.
    QuickSort(
        0, Count() - 1, [&](Integer i, Integer j) { return Compare(this, i, j); },
        [&](Integer i, Integer j) { std::swap(items_[i], items_[j]); });
    Changed();
}

void TStringList::CustomSort(TStringListSortCompare Compare)
{
    // Another order would break the binary search in Find, so a sorted list ignores the call.
    if (!sorted_) SortBy(Compare);
}

Integer TStringList::CompareEntries(TStringList* List, Integer Index1, Integer Index2)
{
    return List->CompareStrings(List->items_[Index1].FString, List->items_[Index2].FString);
}

void TStringList::Sort()
{
    CustomSort(CompareEntries);
}

void TStringList::SetSorted(bool Value)
{
    if (Value == sorted_) return;
    // Must run before sorted_ is set, because CustomSort does nothing on a sorted list. Equal
    // strings already present stay, whatever the duplicate rule.
    if (Value) Sort();
    sorted_ = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (Value == caseSensitive_) return;
    caseSensitive_ = Value;
    // The new rule is already in force for this comparison. SortBy is called directly because Sort
    // would skip a list marked as sorted.
    if (sorted_) SortBy(CompareEntries);
}

void TStringList::SetUpdateState(bool Updating)
{
    // A bracket fires both events even when nothing was changed inside it.
    if (Updating) {
        Changing();
    } else {
        Changed();
    }
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}
