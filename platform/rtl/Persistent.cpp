/*
 * Copying is a two-way handshake: the target hands the job to the source's AssignTo, and the base
 * version, reached when no override takes it, raises the error.
 */
#include "platform/rtl/Persistent.h"

#include "platform/rtl/Exceptions.h"

void TPersistent::Assign(TPersistent* Source)
{
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    AssignTo(this);  // reports "Cannot assign a nil ..." like the class library
}

void TPersistent::AssignTo(TPersistent* Dest)
{
    // Assign(nullptr) passes the object as its own Dest, which selects "nil" here.
    const AnsiString source = this == Dest ? AnsiString("nil") : ClassName();
    throw EConvertError(rtlconsts::SAssignError, {source, Dest->ClassName()});
}

AnsiString TPersistent::GetNamePath()
{
    TPersistent* owner = GetOwner();
    const AnsiString ownerPath = owner ? owner->GetNamePath() : AnsiString();
    return ownerPath.empty() ? ClassName() : ownerPath + "." + ClassName();
}
