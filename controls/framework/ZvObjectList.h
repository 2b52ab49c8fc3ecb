#pragma once
// A growable list of object references that may own its items (AutoClearObjects frees what it drops).
// OnItemRelease hears of every item the list lets go of; setting Obj to null takes the object over.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Persistent.h"

#include <vector>

ZV_EXCEPTION_CLASS(EZvListError, Exception);

using TZvItemReleaseEvent = TDelegate<void(TObject* Sender, TObject*& Obj)>;

class TZvObjectList : public TPersistent {
public:
    TZvObjectList() = default;
    ~TZvObjectList() override;
    TZvObjectList(const TZvObjectList&) = delete;
    TZvObjectList& operator=(const TZvObjectList&) = delete;

    Integer Count() const { return count_; }
    // Raises EZvListError below 0 or above 0x7FFFFFF. Shrinking lets the dropped items go as Delete does.
    void SetCount(Integer Value);
    Integer Capacity() const { return static_cast<Integer>(items_.size()); }
    // Raises EZvListError below Count or above 0x7FFFFFF.
    void SetCapacity(Integer Value);
    bool AutoClearObjects = false;
    TZvItemReleaseEvent OnItemRelease;

    Integer Add(TObject* Obj);
    // Index errors raise EZvListError "List index (%d) out of bounds ".
    virtual TObject* Get(Integer Index) const;
    virtual void Put(Integer Index, TObject* Obj);
    TObject* operator[](Integer Index) const { return Get(Index); }
    Integer IndexOf(TObject* Obj) const;
    TObject* Last() const { return count_ ? items_[count_ - 1] : nullptr; }
    // The item goes without being freed; its index or -1.
    Integer Remove(TObject* Obj);
    virtual void Delete(Integer Index);
    // Lets the items First..Last go as Delete does.
    virtual void DeleteRange(Integer First, Integer Last);
    virtual void Clear();
    // From another object list the item pointers are shared, not copied.
    void Assign(TPersistent* Source) override;

protected:
    virtual void Grow();
    // Tells OnItemRelease; a handler that takes the object over clears the slot.
    virtual void ReleaseItem(TObject* Obj, Integer Index);

private:
    void CheckIndex(Integer Index) const;
    // Release, then free with AutoClearObjects unless the handler took it.
    void DropItem(Integer Index);
    void Shrink();

    std::vector<TObject*> items_;  // Capacity entries
    Integer count_ = 0;
};
