#pragma once
// Lists of pointers: TList, and TObjectList, which can own (free) the objects it holds.

#include "platform/rtl/TObject.h"
#include "platform/rtl/Types.h"

#include <vector>

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// Compares two items: negative, zero or positive.
using TListSortCompare = Integer (*)(void* Item1, void* Item2);

// Index errors raise EListError "List index out of bounds (%d)".
class TList : public TObject {
public:
    TList() = default;
    ~TList() override;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    Integer Add(void* Item);
    void Insert(Integer Index, void* Item);
    void Delete(Integer Index);
    // Removes the first occurrence of Item; returns its former index, or -1.
    Integer Remove(void* Item);
    // Removes the first occurrence of Item without deleting it; returns Item, or null when absent.
    void* Extract(void* Item);
    Integer IndexOf(void* Item) const;
    void Exchange(Integer Index1, Integer Index2);
    void Move(Integer CurIndex, Integer NewIndex);
    // Removes every item, last first.
    void Clear();
    // Drops the null items.
    void Pack();
    void Sort(TListSortCompare Compare);

    Integer Count() const { return static_cast<Integer>(items_.size()); }
    Integer Capacity() const { return static_cast<Integer>(items_.capacity()); }
    // Raises EListError "List capacity out of bounds (%d)" below Count.
    void SetCapacity(Integer NewCapacity);
    void* Items(Integer Index) const;
    void SetItems(Integer Index, void* Item);
    void* operator[](Integer Index) const { return Items(Index); }
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }

protected:
    // Told about each non-null item added, extracted or deleted (after the list has changed).
    virtual void Notify(void* Ptr, TListNotification Action) {}

private:
    void CheckIndex(Integer Index) const;
    std::vector<void*> items_;
};

// A list of objects; with OwnsObjects (the default) an object deleted, replaced or cleared from the list
// is freed, while Extract hands it back without freeing.
class TObjectList : public TList {
public:
    explicit TObjectList(bool AOwnsObjects = true) : ownsObjects_(AOwnsObjects) {}
    ~TObjectList() override;

    Integer Add(TObject* AObject) { return TList::Add(AObject); }
    void Insert(Integer Index, TObject* AObject) { TList::Insert(Index, AObject); }
    Integer Remove(TObject* AObject) { return TList::Remove(AObject); }
    TObject* Extract(TObject* AObject) { return static_cast<TObject*>(TList::Extract(AObject)); }
    Integer IndexOf(TObject* AObject) const { return TList::IndexOf(AObject); }
    TObject* Items(Integer Index) const { return static_cast<TObject*>(TList::Items(Index)); }
    void SetItems(Integer Index, TObject* AObject) { TList::SetItems(Index, AObject); }
    TObject* operator[](Integer Index) const { return Items(Index); }
    TObject* First() const { return static_cast<TObject*>(TList::First()); }
    TObject* Last() const { return static_cast<TObject*>(TList::Last()); }

    bool OwnsObjects() const { return ownsObjects_; }
    void SetOwnsObjects(bool Value) { ownsObjects_ = Value; }

protected:
    void Notify(void* Ptr, TListNotification Action) override;

private:
    bool ownsObjects_;
};
