#pragma once
// The item list both container branches hold: owned items of one class, their defaults and source, and
// the container stream (an int32 count; with offsets, count int32 absolute positions of the records,
// written after the records and patched in; then the item records).

#include "controls/foundation/ZvListItems.h"
#include "controls/foundation/ZvProcs.h"

#include <functional>
#include <vector>

// Kinds of lists, as list files name them.
inline constexpr Integer ZvListKindImage = 0;
inline constexpr Integer ZvListKindBitmap = 1;
inline constexpr Integer ZvListKindWave = 2;
inline constexpr Integer ZvListKindString = 3;
inline constexpr Integer ZvListKindGlyph = 4;
inline constexpr Integer ZvListKindUnknown = 6;

class TZvItemStore {
public:
    // Owner owns the items, all of ItemClass; Changed announces a change of the list.
    TZvItemStore(TComponent* Owner, Integer Kind, TClass ItemClass, std::function<void()> Changed);
    ~TZvItemStore();
    TZvItemStore(const TZvItemStore&) = delete;
    TZvItemStore& operator=(const TZvItemStore&) = delete;

    Integer Count() const { return static_cast<Integer>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    // Raises EListError for an index outside the list.
    TZvListItem* Items(Integer Index) const;
    Integer IndexOf(const TZvListItem* Item) const;
    Integer Kind() const { return kind_; }

    // Appends Item (nil: a new one of the list's class, owned by the list); returns its index.
    Integer Add(TZvListItem* Item);
    // Adds an item a form description nests in the list; one of another class raises EReadError.
    void Join(TZvListItem* Item);
    // Frees every item.
    void Clear();
    // A new item assigned from each of Other's.
    void AddFrom(const TZvItemStore& Other);
    // Other's items and DefaultCompressed in place of these.
    void AssignFrom(const TZvItemStore& Other);
    // Reading clears first; counts and offsets are checked against the stream (EReadError).
    void LoadFromStream(TStream* Stream, bool WithOffsets);
    void SaveToStream(TStream* Stream, bool WithOffsets);
    // Forgets an item freed elsewhere (called while it is destroyed, so compared by address).
    void Forget(const TComponent* Item);

    // Fills an empty bitmap item from the source: 1 the list file, 2 the program resource named by the
    // decimal identifier, 3 nothing, 4 the file path + first three letters of FileName + identifier + ".bmp".
    void LoadItemSource(TZvBitmapListItem* Item);

    bool DefaultCompressed = false;
    Integer SourceKind = 0;
    TZvPathPrefix PathPrefix = ppProgram;
    AnsiString FileName;

private:
    TComponent* owner_;
    Integer kind_;
    TClass itemClass_;
    std::function<void()> changed_;
    std::vector<TZvListItem*> items_;
};
