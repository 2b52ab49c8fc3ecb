#pragma once
// Values of the legacy properties that the controls read from form descriptions themselves.

#include "platform/classes/FormParser.h"
#include "platform/rtl/Strings.h"

// A stored Boolean, written by name or as a number.
inline bool StoredBoolean(const TFormValue& Value)
{
    return Value.Kind == TFormValueKind::Ident ? AnsiSameText(Value.Text, "True") : Value.Integer != 0;
}
