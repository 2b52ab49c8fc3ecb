#pragma once
// String lists: the abstract TStrings and the TStringList that stores its entries.
// A property P reads as P() and is written with SetP(...).

#include "platform/rtl/Delegate.h"
#include "platform/rtl/HugePageAllocator.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Types.h"

#include <vector>

class TStream;

class TStrings : public TPersistent {
public:
    // Entries: a string and an object reference (not owned) each.
    virtual Integer Count() const = 0;
    AnsiString Strings(Integer Index) const { return Get(Index); }
    void SetStrings(Integer Index, AnsiString S) { Put(Index, std::move(S)); }
    AnsiString operator[](Integer Index) const { return Get(Index); }
    TObject* Objects(Integer Index) const { return GetObject(Index); }
    void SetObjects(Integer Index, TObject* AObject) { PutObject(Index, AObject); }
    virtual Integer Capacity() const { return Count(); }
    virtual void SetCapacity(Integer NewCapacity) {}

    // Adds at the end (a sorted list adds in order); returns the index of the entry.
    virtual Integer Add(AnsiString S);
    virtual Integer AddObject(AnsiString S, TObject* AObject);
    // Adds every entry of Source with its object, inside one update bracket.
    void AddStrings(TStrings* Source);
    virtual void Insert(Integer Index, AnsiString S) = 0;
    virtual void InsertObject(Integer Index, AnsiString S, TObject* AObject);
    virtual void Delete(Integer Index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(Integer Index1, Integer Index2);
    // Moves the entry at CurIndex, with its object, so that it ends at NewIndex.
    virtual void Move(Integer CurIndex, Integer NewIndex);

    // Searches compare with CompareStrings (ordinal, case-sensitive here; TStringList follows CaseSensitive).
    virtual Integer CompareStrings(const AnsiString& S1, const AnsiString& S2) const;
    virtual Integer IndexOf(const AnsiString& S) const;
    virtual Integer IndexOfName(const AnsiString& Name) const;
    virtual Integer IndexOfObject(TObject* AObject) const;
    // True when both hold the same strings in the same order (compared byte for byte).
    bool Equals(TStrings* Other) const;

    // Name=value entries, split at the first NameValueSeparator.
    AnsiString Names(Integer Index) const;
    AnsiString Values(const AnsiString& Name) const;
    // Replaces or adds "Name=Value"; an empty Value deletes the entry.
    void SetValues(const AnsiString& Name, const AnsiString& Value);
    // The text after the first separator; empty when there is none.
    AnsiString ValueFromIndex(Integer Index) const;
    char NameValueSeparator() const { return nameValueSeparator_; }
    void SetNameValueSeparator(char C) { nameValueSeparator_ = C; }

    // Every entry followed by "\n". Setting splits at CR LF, a lone CR or a lone LF; a final line break
    // adds no empty entry.
    AnsiString Text() const;
    void SetText(const AnsiString& Value);
    // Entries joined by Delimiter; an entry holding the delimiter, the quote character or (unless
    // StrictDelimiter) a character up to blank is quoted with QuoteChar, inner quotes doubled; a list of one
    // empty entry gives two quote characters. Reading undoes this; without StrictDelimiter, blanks and control
    // characters also separate entries. A NUL byte ends a quoted entry; QuoteChar '\0' turns quoting off.
    AnsiString DelimitedText() const;
    void SetDelimitedText(const AnsiString& Value);
    // DelimitedText with ',' and '"' and without StrictDelimiter, whatever the list's own settings.
    AnsiString CommaText() const;
    void SetCommaText(const AnsiString& Value);
    char Delimiter() const { return delimiter_; }
    void SetDelimiter(char C) { delimiter_ = C; }
    char QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(char C) { quoteChar_ = C; }
    bool StrictDelimiter() const { return strictDelimiter_; }
    void SetStrictDelimiter(bool Value) { strictDelimiter_ = Value; }

    // Bytes as they are (UTF-8 in, UTF-8 out); the text is that of Text.
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToStream(TStream* Stream) const;
    void LoadFromFile(const AnsiString& FileName);
    void SaveToFile(const AnsiString& FileName) const;

    // Changes between the outermost BeginUpdate and EndUpdate are reported once.
    void BeginUpdate();
    void EndUpdate();

    // Copies entries, objects and text settings from another TStrings; other sources raise EConvertError.
    void Assign(TPersistent* Source) override;

protected:
    virtual AnsiString Get(Integer Index) const = 0;
    virtual TObject* GetObject(Integer Index) const { return nullptr; }
    virtual void Put(Integer Index, AnsiString S);
    virtual void PutObject(Integer Index, TObject* AObject) {}
    // Called with true when the first BeginUpdate opens a bracket and false when the last EndUpdate closes it.
    virtual void SetUpdateState(bool Updating) {}
    Integer UpdateCount() const { return updateCount_; }
    // Raises EStringListError with Message formatted with Data.
    [[noreturn]] static void Error(const char* Message, Integer Data);

private:
    struct TDelimitRules {
        char Delimiter;
        char QuoteChar;
        bool Strict;
    };
    AnsiString JoinDelimited(const TDelimitRules& Rules) const;
    void SplitDelimited(const AnsiString& Value, const TDelimitRules& Rules);

    Integer updateCount_ = 0;
    char delimiter_ = ',';
    char quoteChar_ = '"';
    char nameValueSeparator_ = '=';
    bool strictDelimiter_ = false;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// Compares the entries at Index1 and Index2 of List: negative, zero or positive.
using TStringListSortCompare = Integer (*)(TStringList* List, Integer Index1, Integer Index2);

class TStringList : public TStrings {
public:
    TStringList() = default;
    ~TStringList() override;
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;

    Integer Count() const override { return static_cast<Integer>(items_.size()); }
    Integer Capacity() const override { return static_cast<Integer>(items_.capacity()); }
    void SetCapacity(Integer NewCapacity) override;

    // On a sorted list an existing string is skipped (dupIgnore, returning the existing index), added
    // before its equals (dupAccept) or refused with EStringListError (dupError).
    Integer Add(AnsiString S) override;
    Integer AddObject(AnsiString S, TObject* AObject) override;
    // Insert, InsertObject, Exchange, Move and setting Strings raise EStringListError on a sorted list.
    void Insert(Integer Index, AnsiString S) override;
    void InsertObject(Integer Index, AnsiString S, TObject* AObject) override;
    void Delete(Integer Index) override;
    void Clear() override;
    void Exchange(Integer Index1, Integer Index2) override;
    void Move(Integer CurIndex, Integer NewIndex) override;

    Integer CompareStrings(const AnsiString& S1, const AnsiString& S2) const override;
    Integer IndexOf(const AnsiString& S) const override;
    // Binary search of a sorted list: true when S is present; Index is the first equal entry or the place
    // where S would be inserted.
    bool Find(const AnsiString& S, Integer& Index) const;

    // Sorts an unsorted list by CompareStrings (or Compare); a sorted list is already in order.
    void Sort();
    void CustomSort(TStringListSortCompare Compare);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }
    // Case-insensitive by default; changing it re-sorts a sorted list.
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    AnsiString Get(Integer Index) const override;
    TObject* GetObject(Integer Index) const override;
    void Put(Integer Index, AnsiString S) override;
    void PutObject(Integer Index, TObject* AObject) override;
    void SetUpdateState(bool Updating) override;
    // Fire OnChanging / OnChange unless an update bracket is open.
    virtual void Changing();
    virtual void Changed();

private:
    struct TStringItem {
        AnsiString FString;
        TObject* FObject;
    };
    void CheckIndex(Integer Index) const;
    void CheckUnsorted() const;
    void InsertItem(Integer Index, AnsiString S, TObject* AObject);
    void SortBy(TStringListSortCompare Compare);
    static Integer CompareEntries(TStringList* List, Integer Index1, Integer Index2);

    std::vector<TStringItem, THugePageAllocator<TStringItem>> items_;
    TDuplicates duplicates_ = dupIgnore;
    bool sorted_ = false;
    bool caseSensitive_ = false;
};
