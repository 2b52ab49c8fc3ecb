#pragma once
// An abstract container of untyped item blocks with a binary stream format: a 32-bit header length,
// the header "@ZvBufferStream-V0.1@" with its zero byte, then per item a 32-bit size and that many bytes.
// Blocks the buffer releases itself (no dispose event) are std::malloc blocks.

#include "controls/foundation/ZvObject.h"
#include "platform/rtl/Streams.h"

// A place in the buffer's traversal order (a node); null past the end.
using TZvBufferPosition = void*;
using TZvBufferItemEvent = TDelegate<void(TObject* Sender, void* Item)>;
using TZvBufferItemSizeEvent = TDelegate<void(TObject* Sender, void* Item, Integer& Size)>;

class TZvBuffer : public TZvObject {
public:
    explicit TZvBuffer(TPersistent* Owner) : TZvObject(Owner) {}

    Integer Count() const { return count_; }
    Integer MaxEntries() const { return maxEntries_; }
    // -1 is unlimited.
    void SetMaxEntries(Integer Value) { maxEntries_ = Value; }

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate()
    {
        if (updateCount_ > 0) --updateCount_;
    }
    Integer UpdateCount() const { return updateCount_; }

    virtual void First(TZvBufferPosition& Position) = 0;
    virtual void Next(TZvBufferPosition& Position) = 0;
    virtual void* GetItem(TZvBufferPosition Position) = 0;
    virtual bool IsEnd(TZvBufferPosition Position) = 0;
    virtual bool IsEmpty() = 0;
    virtual bool IsFull() = 0;
    // False when the buffer refused the item (it stays with the caller).
    virtual bool Add(void* Item) = 0;
    virtual void* Extract() = 0;
    virtual void Clear() = 0;
    // A wrong header changes nothing; blocks a full buffer refuses are freed. A stream that ends inside an item, or an
    // item size past the end of the stream, raises EReadError "Stream read error" and leaves the buffer as it was.
    virtual void LoadFromStream(TStream* Stream);
    // Oldest first, as First and Next walk.
    virtual void SaveToStream(TStream* Stream);

    // Disposes of items in place of the default release of the block.
    TZvBufferItemEvent OnItemDispose;
    // The byte size of an item for saving; without it every item is saved with size 0.
    TZvBufferItemSizeEvent OnItemSize;

protected:
    // Through OnItemDispose, else the block is freed.
    void DisposeItem(void* Item);
    Integer count_ = 0;

private:
    Integer updateCount_ = 0;
    Integer maxEntries_ = -1;
};
