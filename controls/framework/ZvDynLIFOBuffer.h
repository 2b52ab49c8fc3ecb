#pragma once
// A last-in-first-out buffer of item blocks on a singly linked list. Traversal runs from the bottom
// (oldest) to the top; with MaxEntries reached, CircleMode drops the oldest item for a new one.

#include "controls/framework/ZvBuffer.h"

class TZvDynLIFOBuffer : public TZvBuffer {
public:
    explicit TZvDynLIFOBuffer(TPersistent* Owner) : TZvBuffer(Owner) {}
    ~TZvDynLIFOBuffer() override;

    bool CircleMode() const { return circleMode_; }
    void SetCircleMode(bool Value) { circleMode_ = Value; }

    void First(TZvBufferPosition& Position) override;
    void Next(TZvBufferPosition& Position) override;
    void* GetItem(TZvBufferPosition Position) override;
    bool IsEnd(TZvBufferPosition Position) override { return Position == nullptr; }
    bool IsEmpty() override { return top_ == nullptr; }
    bool IsFull() override { return MaxEntries() != -1 && Count() >= MaxEntries(); }
    // When full: refused without CircleMode (the item stays with the caller), else the oldest goes first.
    bool Add(void* Item) override;
    // The top item, now the caller's; null when empty.
    void* Extract() override;
    void Clear() override;

private:
    struct TNode {
        void* Item;
        TNode* Next;  // towards the bottom
    };
    void DropBottom();

    TNode* top_ = nullptr;
    bool circleMode_ = true;
};
