#pragma once
// Lists of wide strings with an object per entry, loaded and saved as ANSI, UTF-16, UTF-8 or UTF-7 text.

#include "controls/foundation/ZvTextArena.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/HugePageAllocator.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Types.h"

#include <string_view>
#include <vector>

class TStream;

inline constexpr const char* SZvDuplicateString = "In der Stringliste sind Duplikate nicht erlaubt";
inline constexpr const char* SZvSortedListError = "Operation für sortierte Listen nicht zulässig";
inline constexpr const char* SZvListIndexError = "Listenindex überschreitet das Maximum (%d)";
inline constexpr const char* SZvInvalidStringHeader = "Invalid string header read from the stream";
inline constexpr const char* SZvReadStringsError = "Error while reading ZvWide strings list";
inline constexpr const char* SZvUTF8EncodeError = "Line %d holds a character that cannot be encoded as UTF-8";

// Encodings of the text of files and streams.
inline constexpr Byte weUTF16BE = 0;
inline constexpr Byte weUTF16LE = 1;
inline constexpr Byte weUTF8 = 2;
inline constexpr Byte weUTF7 = 3;

class TZvWideStrings : public TPersistent {
public:
    TZvWideStrings() = default;

    virtual WideString Get(Integer Index) const = 0;
    virtual Integer GetCapacity() const { return GetCount(); }
    virtual Integer GetCount() const = 0;
    virtual TObject* GetObject(Integer Index) const { return nullptr; }
    virtual WideString GetTextStr() const;
    virtual void Put(Integer Index, const WideString& S);
    virtual void PutObject(Integer Index, TObject* AObject) {}
    virtual void SetCapacity(Integer NewCapacity) {}
    // Cuts T into entries at CR, LF and CR LF; a final break adds no entry; T ends at its first null.
    virtual void SetTextStr(const WideString& T);
    virtual void SetUpdateState(bool Updating) {}
    virtual int CompareStrings(std::u16string_view S1, std::u16string_view S2) const;
    virtual Integer Add(const WideString& S);
    virtual Integer AddObject(const WideString& S, TObject* AObject);
    virtual void AddStrings(const TZvWideStrings* Strings);
    virtual void Clear() = 0;
    virtual void Delete(Integer Index) = 0;
    virtual void Exchange(Integer Index1, Integer Index2);
    virtual Integer IndexOf(const WideString& S) const;
    virtual Integer IndexOfName(const WideString& Name) const;
    virtual void Insert(Integer Index, const WideString& S) = 0;
    virtual void LoadFromFile(const WideString& FileName);
    virtual void LoadFromStream(TStream* Stream);
    virtual void Move(Integer CurIndex, Integer NewIndex);
    // The file is replaced as a whole, with a mark; a failed save leaves the old file.
    virtual void SaveToFile(const WideString& FileName);
    // Raises EConvertError, writing nothing, when the text holds a lone surrogate that UTF-8 cannot encode.
    virtual void SaveToStream(TStream* Stream);

    Integer Count() const { return GetCount(); }
    WideString Strings(Integer Index) const { return Get(Index); }
    void BeginUpdate();
    void EndUpdate();
    Integer UpdateCount() const { return updateCount_; }
    bool Equals(const TZvWideStrings* Other) const;
    WideString GetName(Integer Index) const;
    WideString GetValue(const WideString& Name) const;

    void Assign(TPersistent* Source) override;

    // The "Strings" value of a binary form description: a list of typed string values.
    void ReadStringsProperty(TStream* Stream);
    void WriteStringsProperty(TStream* Stream) const;

    bool Unicode = false;
    bool WriteMark = false;
    Byte Encoding = weUTF16LE;
    // The run-time library's line break.
    WideString LineBreak = UTF8Decode(sLineBreak);
    bool Saved() const { return saved_; }

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    Integer updateCount_ = 0;
    bool saved_ = false;
};

enum TZvDuplicates : Byte { wdIgnore, wdAccept, wdError };

class TZvWideStringList : public TZvWideStrings {
public:
    TZvWideStringList();
    ~TZvWideStringList() override;

    WideString Get(Integer Index) const override;
    Integer GetCapacity() const override { return static_cast<Integer>(items_.capacity()); }
    Integer GetCount() const override { return static_cast<Integer>(items_.size()); }
    TObject* GetObject(Integer Index) const override;
    void Put(Integer Index, const WideString& S) override;
    void PutObject(Integer Index, TObject* AObject) override;
    void SetCapacity(Integer NewCapacity) override;
    void SetUpdateState(bool Updating) override;
    int CompareStrings(std::u16string_view S1, std::u16string_view S2) const override;
    // Sorted: -2 for a string that is there with duplicates ignored (nothing added).
    Integer Add(const WideString& S) override;
    void Clear() override;
    void Delete(Integer Index) override;
    void Exchange(Integer Index1, Integer Index2) override;
    Integer IndexOf(const WideString& S) const override;
    void Insert(Integer Index, const WideString& S) override;

    virtual void SetSorted(bool Value);
    virtual void Changed();
    virtual void Changing();
    virtual void InsertItem(Integer Index, const WideString& S);
    // Sorts again when the list is sorted, so the order follows the new comparison.
    virtual void SetCaseSensitive(bool Value);
    using TCompare = int (*)(const TZvWideStringList* List, Integer Index1, Integer Index2);
    virtual void CustomSort(TCompare Compare);
    // The first entry equal to S, or where S would go; true when found.
    virtual bool Find(const WideString& S, Integer& Index) const;
    virtual void Sort();

    bool Sorted() const { return sorted_; }
    bool CaseSensitive() const { return caseSensitive_; }
    // Characters held for the entries' text, in use or not: dead text is reclaimed as it grows.
    std::size_t TextHeld() const { return text_.Held(); }
    TZvDuplicates Duplicates = wdIgnore;
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

private:
    // The text lies in text_; an empty one may point anywhere.
    struct TItem {
        const WideChar* Text;
        uint32_t Length;
        TObject* Object;
        std::u16string_view View() const { return {Text, Length}; }
    };
    void CheckIndex(Integer Index, Integer Last) const;
    TItem Store(std::u16string_view S, TObject* AObject);
    void Drop(const TItem& Item) { text_.Release(Item.Length); }
    // Copies the live text, in list order, to one fresh block.
    void CompactText();
    void CompactIfWasteful();

    std::vector<TItem, THugePageAllocator<TItem>> items_;
    TZvTextArena text_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
};
