/*
 * Keeps items on a singly linked list whose head is the newest, so Add and Extract work at top_
 * directly, while First, Next and DropBottom walk down from it; count_ moves with each node added
 * or removed.
 */
#include "controls/framework/ZvDynLIFOBuffer.h"

TZvDynLIFOBuffer::~TZvDynLIFOBuffer()
{
    Clear();
}

void TZvDynLIFOBuffer::First(TZvBufferPosition& Position)
{
    TNode* node = top_;
    while (node && node->Next) node = node->Next;
    Position = node;
}

void TZvDynLIFOBuffer::Next(TZvBufferPosition& Position)
{
    auto* target = static_cast<TNode*>(Position);
    TNode* above = nullptr;
    // Nodes link only downwards, so the one above is found from the top; for the top itself it
    // stays null, the end of traversal.
    for (TNode* node = top_; node && node != target; node = node->Next) above = node;
    Position = target ? above : nullptr;
}

void* TZvDynLIFOBuffer::GetItem(TZvBufferPosition Position)
{
    return Position ? static_cast<TNode*>(Position)->Item : nullptr;
}

void TZvDynLIFOBuffer::DropBottom()
{
    // Needs at least one node; Add calls this only with a limit above one reached.
    TNode** link = &top_;
    while ((*link)->Next) link = &(*link)->Next;
    TNode* bottom = *link;
    *link = nullptr;
    --count_;
    DisposeItem(bottom->Item);
    delete bottom;
}

bool TZvDynLIFOBuffer::Add(void* Item)
{
    if (IsFull()) {
        if (!circleMode_) return false;
        if (MaxEntries() <= 1)
            Clear();
        else
            DropBottom();
    }
    top_ = new TNode{Item, top_};
    ++count_;
    return true;
}

void* TZvDynLIFOBuffer::Extract()
{
    if (!top_) return nullptr;
    TNode* node = top_;
    top_ = node->Next;
    --count_;
    void* item = node->Item;
    delete node;
    return item;
}

void TZvDynLIFOBuffer::Clear()
{
    while (top_) DisposeItem(Extract());
    count_ = 0;
}
