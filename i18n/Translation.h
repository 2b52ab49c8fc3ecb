#pragma once
// Writing one translated value into a window or one of its components.
//
// Only texts and placement can be set this way: string properties named Caption, Text, Hint, Title or
// Filter; the whole text (TEXT, COMMATEXT, DELIMITEDTEXT) of string lists named Items, Lines or Tabs;
// ShortCut; Left, Top, Width and Height. Any other property raises EPropertyError.

#include "platform/rtl/Types.h"

class TComponent;
class TObject;

inline constexpr const char* SNotTranslatable = "Property %s cannot be set from a language file";

// Path: "self" (Root itself) or the name of a component Root owns, then object properties and
// collection items ("Columns[2]": the item whose ID is 2, else the item at index 2), joined by ".". A
// component or item that is not there, or a target other than OnlyComponent (when given), is left alone;
// so is a string list entry other than its whole text. With ShortCutFromText, a ShortCut of the component
// itself is read from key text ("Ctrl+S"). Raises when a property is missing or refused, or the value
// does not convert.
void ApplyTranslation(TComponent* Root, const AnsiString& Path, const AnsiString& PropName, const AnsiString& Value,
                      TObject* OnlyComponent, bool ShortCutFromText);
