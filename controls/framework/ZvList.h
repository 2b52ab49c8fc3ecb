#pragma once
// A doubly linked list of item pointers with a cursor and 1-based positions. The list owns its nodes,
// never its items (DeleteCurrent hands an item to OnItemDispose when it is assigned).

#include "controls/framework/ZvBuffer.h"

class TZvList : public TZvBuffer {
public:
    explicit TZvList(TPersistent* Owner = nullptr) : TZvBuffer(Owner) {}
    ~TZvList() override;

    // Buffer traversal.
    void First(TZvBufferPosition& Position) override { Position = root_; }
    void Next(TZvBufferPosition& Position) override;
    void* GetItem(TZvBufferPosition Position) override;
    bool IsEnd(TZvBufferPosition Position) override { return Position == nullptr; }
    bool IsEmpty() override { return root_ == nullptr; }
    bool IsFull() override { return MaxEntries() != -1 && Count() >= MaxEntries(); }
    // Appends; the cursor stays. Refused (False) when full.
    bool Add(void* Item) override;
    // Unlinks the cursor node; the cursor moves to the following one. Null without a cursor.
    void* Extract() override;
    // Frees every node; the items stay untouched.
    void Clear() override;
    // Then the cursor is on the first node.
    void LoadFromStream(TStream* Stream) override;

    // The cursor.
    void First() { current_ = root_; }
    // Without a cursor to the first node; stays on the last.
    void Next();
    void Prior();
    void Last() { current_ = last_; }
    bool AtLast() const { return current_ != nullptr && current_ == last_; }
    // Ignored outside 1..Count.
    void GoTo(Integer Index);

    void InsertAfterCurrent(void* Item);
    // Index <= 0 inserts at the front; an Index beyond Count appends.
    void Insert(void* Item, Integer Index);
    void InsertFirst(void* Item);
    void InsertLast(void* Item);
    // Null outside 1..Count.
    void* GetItem(Integer Index);
    void SetItem(Integer Index, void* Item);
    void* GetCurrentItem() const { return current_ ? current_->Item : nullptr; }
    // The 0-based position of the first node holding Item (the cursor moves there), else -1.
    Integer IndexOf(void* Item);
    void DeleteCurrent();

private:
    struct TNode {
        void* Item;
        TNode* Prev;
        TNode* Next;
    };
    void Unlink(TNode* Node);

    TNode* root_ = nullptr;
    TNode* last_ = nullptr;
    TNode* current_ = nullptr;
};
