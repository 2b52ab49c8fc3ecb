#pragma once
// A stack of item pointers on the LIFO buffer: MaxEntries and CircleMode decide what a push on a full
// stack does (the bottom item goes, or the push is ignored).

#include "controls/framework/ZvDynLIFOBuffer.h"

class TZvStack : public TZvDynLIFOBuffer {
public:
    explicit TZvStack(TPersistent* Owner = nullptr) : TZvDynLIFOBuffer(Owner) {}

    void Push(void* Item) { Add(Item); }
    // The top item, null when empty.
    void* Pop() { return Extract(); }
    // The top item, left on the stack.
    void* Peek();
};
