#pragma once
// Looks up a component of the main window's description by name and type.

#include "platform/classes/Component.h"
#include "platform/rtl/Exceptions.h"

template <class T>
void FindMainFormPart(TComponent* Owner, T*& Field, const char* Name)
{
    Field = dynamic_cast<T*>(Owner->FindComponent(Name));
    if (!Field) throw EComponentError(AnsiString("The main window lacks ") + Name);
}
