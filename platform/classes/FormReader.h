#pragma once
// Form descriptions: tree -> components.
//
// The reader fills a root component (a form, already constructed) from a description. It creates each
// child with the root as owner and the name given, hands it to the SetChildParent hook with the
// component of the enclosing object, and sets the properties in file order through reflection. Event
// properties take the names of the root's published handlers; component references are resolved once
// every component exists. "inherited Name: TClass" reads into a component the root already owns, "inline"
// is read like "object". All of it happens in the loading bracket (csLoading and csReading on the root
// and every component read); then Loaded is called on the root and each component, in reading order.
//
// Values by property kind:
//   ordinal, Int64   integer; enumerations and Booleans by name; integers by an identifier of their
//                    type's map (clRed); characters also as a one-character string
//   float, date-time integer or float
//   string           string
//   set              set
//   class            "nil"; a component's name (a reference); a string list for TStrings (also written
//                    "Lines.Strings = (...)"); a collection for TCollection (its items are replaced);
//                    "Font.Style = [...]" sets a property of the object the class property holds
//   event            "nil" or the name of a published handler of the root
// Binary data and other special values go only to properties a class defines (DefineFormProperty).
//
// A bad description raises an exception of the class the failing step raised (EParserError,
// EClassNotFound, EPropertyError, EConvertError, EReadError ...), its message naming the file, the line
// and, where there is one, the property: "main.txt(12): Error reading Button1.Caption: <message>".
// Classes, event handlers and the first part of every property name are checked before anything is
// changed; when a later step fails, every component created so far is destroyed and the root gets its
// name and component state back (values already set on it by earlier lines of the root stay).

#include "platform/classes/Component.h"
#include "platform/classes/FormParser.h"
#include "platform/rtl/Exceptions.h"

#include <functional>

// Puts Child into Parent's controls where both are of a kind that has them; the user-interface layer
// installs it. The reader calls it for each component it creates; while it is empty nothing happens.
using TSetChildParentProc = std::function<void(TComponent* Child, TComponent* Parent)>;
TSetChildParentProc& SetChildParentHook();

// Finds a root component (a form) by name, for references written "Form1.Component" to a component of
// another root; the user-interface layer installs it. While it is empty such references do not resolve.
using TFindGlobalComponentProc = std::function<TComponent*(const AnsiString& Name)>;
TFindGlobalComponentProc& FindGlobalComponentHook();

// A property that a class reads itself (legacy names, binary data, obsolete identifiers). It is found
// before a published property of the same name, and also on descendants of AClass. The reader hands it
// the object that holds the property and the value as written.
// A writer, when given, puts the property's value into Value and answers whether there is one to write.
using TDefinedPropertyReader = std::function<void(TObject* Instance, const TFormValue& Value)>;
using TDefinedPropertyWriter = std::function<bool(TObject* Instance, TFormValue& Value)>;
void DefineFormProperty(TClass AClass, const AnsiString& Name, TDefinedPropertyReader Reader,
                        TDefinedPropertyWriter Writer = {});
// The defined properties of AClass and its ancestors that have a writer, ancestors' first.
struct TDefinedFormWriter {
    AnsiString Name;
    TDefinedPropertyWriter Write;
};
std::vector<TDefinedFormWriter> DefinedFormWriters(TClass AClass);

// Reads a description into Root; FileName names the source in error messages.
void ReadFormDescription(TComponent* Root, const TFormObject& Description, const AnsiString& FileName);
void ReadFormDescription(TComponent* Root, const AnsiString& Text, const AnsiString& FileName);
// Reads properties into an object that is no component of a description (one that Root keeps), as the
// properties of a description's object are read: events bind to Root's handlers, references resolve
// among Root's components. ObjectName names the object in error messages.
void ReadFormProperties(TComponent* Root, TObject* Instance, const AnsiString& ObjectName,
                        const std::vector<TFormProperty>& Properties, const AnsiString& FileName);
// The description compiled into the program as resource ResourceName (EResNotFound when there is none);
// the resource name names the source in error messages.
void ReadFormResource(TComponent* Root, const AnsiString& ResourceName);

// Field := the component of Root's description named Name; EComponentError when it is missing or of
// another class.
template <class T>
void FindDescribedPart(TComponent* Root, T*& Field, const char* Name)
{
    Field = dynamic_cast<T*>(Root->FindComponent(Name));
    if (!Field) throw EComponentError(Root->ClassName() + " lacks " + Name);
}

// Creates the root from the registered class that the description names, with Owner as its owner, and
// reads the description into it. The result belongs to Owner, or to the caller when Owner is null; when
// reading fails it is destroyed.
TComponent* CreateFromFormDescription(const AnsiString& Text, const AnsiString& FileName, TComponent* Owner);
