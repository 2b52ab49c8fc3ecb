/*
 * Keeps item pointers in linked nodes that can be walked in two ways: through the buffer
 * interface, where a position is simply a node pointer held by the caller, and through the list's
 * own cursor. Access by index works by moving that cursor, so GetItem, SetItem and Insert leave it
 * on the node they reached. Root, last node and count change together in each insertion and
 * removal.
 */
#include "controls/framework/ZvList.h"

TZvList::~TZvList()
{
    Clear();
}

void TZvList::Next(TZvBufferPosition& Position)
{
    if (Position) Position = static_cast<TNode*>(Position)->Next;
}

void* TZvList::GetItem(TZvBufferPosition Position)
{
    return Position ? static_cast<TNode*>(Position)->Item : nullptr;
}

bool TZvList::Add(void* Item)
{
    if (IsFull()) return false;
    auto* node = new TNode{Item, last_, nullptr};
    if (!root_) {
        root_ = current_ = node;
    } else {
        last_->Next = node;
    }
    last_ = node;
    ++count_;
    return true;
}

// Each conditional picks the neighbour's link or, at an end of the list, root_ or last_. The node
// is not freed and current_ is not adjusted, so the caller moves the cursor off it first.
void TZvList::Unlink(TNode* Node)
{
    (Node->Prev ? Node->Prev->Next : root_) = Node->Next;
    (Node->Next ? Node->Next->Prev : last_) = Node->Prev;
    --count_;
}

void* TZvList::Extract()
{
    if (!current_) return nullptr;
    TNode* node = current_;
    // Extracting the last node leaves no cursor; Next() then starts again at the first node and
    // InsertAfterCurrent appends.
    current_ = node->Next;
    Unlink(node);
    void* item = node->Item;
    delete node;
    return item;
}

void TZvList::Clear()
{
    while (root_) {
        TNode* node = root_;
        root_ = node->Next;
        delete node;
    }
    last_ = current_ = nullptr;
    count_ = 0;
}

void TZvList::LoadFromStream(TStream* Stream)
{
    BeginUpdate();
    try {
        TZvBuffer::LoadFromStream(Stream);
    } catch (...) {
        // The update is closed on failure too, so BeginUpdate and EndUpdate stay paired.
        EndUpdate();
        throw;
    }
    EndUpdate();
    current_ = root_;
}

void TZvList::Next()
{
    if (!current_)
        current_ = root_;
    else if (current_->Next)
        current_ = current_->Next;
}

void TZvList::Prior()
{
    if (current_ && current_->Prev) current_ = current_->Prev;
}

void TZvList::GoTo(Integer Index)
{
    if (Index <= 0 || Index > Count()) return;
    // Walks from the nearer end: of 10 nodes, 4 takes three steps from the front, 8 two steps from
    // the back.
    if (Index < Count() / 2) {
        current_ = root_;
        for (Integer i = 1; i < Index; ++i) current_ = current_->Next;
    } else {
        current_ = last_;
        for (Integer i = Count(); i > Index; --i) current_ = current_->Prev;
    }
}

void TZvList::InsertAfterCurrent(void* Item)
{
    if (IsFull()) return;
    if (!current_) {
        Add(Item);
        return;
    }
    auto* node = new TNode{Item, current_, current_->Next};
    (current_->Next ? current_->Next->Prev : last_) = node;
    current_->Next = node;
    ++count_;
}

void TZvList::Insert(void* Item, Integer Index)
{
    if (Index <= 0) return InsertFirst(Item);
    if (Index > Count()) {
        Add(Item);
        return;
    }
    // The item goes behind the node at Index: inserting X at 1 into A, B gives A, X, B, with the
    // cursor on A.
    GoTo(Index);
    InsertAfterCurrent(Item);
}

void TZvList::InsertFirst(void* Item)
{
    if (!root_) {
        Add(Item);
        return;
    }
    if (IsFull()) return;
    auto* node = new TNode{Item, nullptr, root_};
    root_->Prev = node;
    root_ = node;
    ++count_;
}

void TZvList::InsertLast(void* Item)
{
    current_ = last_;
    InsertAfterCurrent(Item);
}

void* TZvList::GetItem(Integer Index)
{
    if (Index <= 0 || Index > Count()) return nullptr;
    GoTo(Index);
    return GetCurrentItem();
}

void TZvList::SetItem(Integer Index, void* Item)
{
    if (Index <= 0 || Index > Count()) return;
    GoTo(Index);
    current_->Item = Item;
}

Integer TZvList::IndexOf(void* Item)
{
    // Counts from 0 while GoTo and GetItem count from 1, so add 1 before passing the result to
    // them.
    Integer index = 0;
    for (TNode* node = root_; node; node = node->Next, ++index) {
        if (node->Item == Item) {
            current_ = node;
            return index;
        }
    }
    return -1;
}

void TZvList::DeleteCurrent()
{
    if (!current_) return;
    void* item = Extract();
    if (OnItemDispose) OnItemDispose(this, item);
}
