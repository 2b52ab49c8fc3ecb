#pragma once
// Binary data of form descriptions ({ 0A1B... }) handed to the class that reads it, as a stream.

#include "platform/rtl/TObject.h"

#include <functional>

class TStream;

// Defines the property Name of AClass and its descendants: its value must be binary data (else
// EPropertyError "Invalid property value"), which Read gets as a stream positioned at its first byte.
// Write, when given, puts the data into an empty stream; the property is written when it is not empty.
void DefineBinaryFormProperty(TClass AClass, const AnsiString& Name, std::function<void(TObject*, TStream*)> Read,
                              std::function<void(TObject*, TStream*)> Write = {});
