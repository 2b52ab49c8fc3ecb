/*
 * Peek takes the top item off and puts it back, so the order stays.
 */
#include "controls/framework/ZvStack.h"

void* TZvStack::Peek()
{
    if (IsEmpty()) return nullptr;
    void* item = Pop();
    Push(item);
    return item;
}
