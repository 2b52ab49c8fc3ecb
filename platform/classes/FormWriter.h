#pragma once
// Form descriptions: components -> tree -> text or binary component stream, as the reader takes them back.
//
// A component's description holds its stored published properties and the properties its classes define
// with a writer (DefineFormProperty). Left out: read-only properties but objects, values equal to their
// default, empty strings, zero floats, null objects, empty collections and events bound to no published
// handler of the root. An object property holding a component is written as a reference ("Form1.Button1"
// when the component belongs to another root); one holding a collection as a collection; any other
// object's properties follow its name ("Font.Style").

#include "platform/classes/Component.h"
#include "platform/classes/FormParser.h"

// The properties of Instance, with Root's handler names for its events.
std::vector<TFormProperty> DescribeProperties(TObject* Instance, TComponent* Root);
// Root and, as its children in order, the components it owns (flat: which control sits in which is not
// written).
TFormObject DescribeComponent(TComponent* Root);

// The text of a description (FormParser.h's grammar).
AnsiString FormatFormDescription(const TFormObject& Description);
// The binary component stream of a description ("TPF0"...), as ParseBinaryFormDescription reads it.
std::vector<Byte> FormatBinaryFormDescription(const TFormObject& Description);
