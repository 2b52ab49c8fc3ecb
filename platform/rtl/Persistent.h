#pragma once
// Objects that can copy their state from one another.

#include "platform/rtl/TObject.h"

class TPersistent : public TObject {
public:
    // Copies Source's state into this object; raises EConvertError "Cannot assign a %s to a %s"
    // when neither side knows the other.
    virtual void Assign(TPersistent* Source);
    // The object that owns this one in the naming hierarchy, or null.
    virtual TPersistent* GetOwner() { return nullptr; }
    // The path of the object for messages: the owner's path, ".", the class name.
    virtual AnsiString GetNamePath();

protected:
    virtual void AssignTo(TPersistent* Dest);
};
