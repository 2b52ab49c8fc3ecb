/*
 * Turns live objects into a tree of named values and prints such a tree as indented text or as a
 * binary stream. Describe walks an object's property list and asks PropertyValue for a value by
 * type kind; nested objects and collection items lead back into Describe. The two printers see
 * nothing but the tree, so they work the same on one that was built elsewhere. In the tree
 * builders a false result means "leave this property out", and whatever the value then holds is
 * dropped.
 */
#include "platform/classes/FormWriter.h"

#include "platform/classes/Collection.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace {

TFormValue Value(TFormValueKind Kind, const AnsiString& Text = AnsiString())
{
    TFormValue value;
    value.Kind = Kind;
    value.Text = Text;
    return value;
}

// Sets no Kind, so it relies on a new TFormValue starting out as Integer.
TFormValue IntegerValue(Int64 Number)
{
    TFormValue value;
    value.Integer = Number;
    return value;
}

// ---- objects -> tree ----

void Describe(TObject* instance, TComponent* root, const AnsiString& prefix, std::vector<TFormProperty>& out);

// An ordinal by name where its type has names, else as a number; nothing when it is the default.
bool OrdinalValue(TObject* instance, PPropInfo prop, TFormValue& value)
{
    const Int64 number = prop->PropType->Kind == tkInt64 ? GetInt64Prop(instance, prop) : GetOrdProp(instance, prop);
    // A property without a declared default is written whatever its number, 0 included.
    if (prop->HasDefault && number == prop->Default) return false;
    AnsiString ident;
    // The lookup may decline a number it has no name for; the chain below then falls through to
    // the plain number. Enumerations are tested first and do not use it.
    const TIntToIdent intToIdent = FindIntToIdent(prop->PropType);
    if (prop->PropType->Kind == tkEnumeration)
        value = Value(TFormValueKind::Ident, GetEnumName(prop->PropType, static_cast<Integer>(number)));
    else if (intToIdent && intToIdent(static_cast<Integer>(number), ident))
        value = Value(TFormValueKind::Ident, ident);
    else
        value = IntegerValue(number);
    return true;
}

bool SetValue(TObject* instance, PPropInfo prop, TFormValue& value)
{
    const TSetValue set = GetSetValue(instance, prop);
    // Only equality with the default drops a set; an empty set that differs from its default is
    // still written, as [].
    if (prop->HasDefault && set == prop->DefaultSet) return false;
    value = Value(TFormValueKind::Set);
    const AnsiString text = SetToString(prop->PropType, set);
    for (size_t start = 0; start < text.size();) {
        // When no comma is left, find gives npos and min cuts it to the text's end. With "a,b":
        // the first pass takes "a" and moves start to 2, the second takes "b" and moves start to
        // 4, past the size of 3, which ends the loop. Empty text gives no elements.
        const size_t comma = std::min(text.find(',', start), text.size());
        value.Elements.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return true;
}

AnsiString ReferenceName(const TComponent* component, const TComponent* root)
{
    // The short name will do for the root, for what it owns and for a component without an owner.
    // Otherwise one level of owner is put in front, not the whole chain.
    if (component == root || component->Owner() == root || !component->Owner()) return component->Name();
    return component->Owner()->Name() + "." + component->Name();
}

// Writes the object's own properties after the property's name, except for components and collections.
bool ObjectValue(TObject* instance, PPropInfo prop, TComponent* root, const AnsiString& where,
                 std::vector<TFormProperty>& out, TFormValue& value)
{
    TObject* object = GetObjectProp(instance, prop);
    if (!object) return false;
    if (auto* component = dynamic_cast<TComponent*>(object)) {
        // A reference is written by name and set again through the property, so it needs both a
        // name and a setter. Describe lets read-only object properties come this far, hence the
        // test here.
        if (!prop->Set || component->Name().empty()) return false;
        value = Value(TFormValueKind::Ident, ReferenceName(component, root));
        return true;
    }
    if (auto* collection = dynamic_cast<TCollection*>(object)) {
        value = Value(TFormValueKind::Collection);
        for (Integer i = 0; i < collection->Count(); ++i) {
            TFormCollectionItem item;
            // The empty prefix makes names relative to the item. An item with nothing to write is
            // still added, so the number of items is kept.
            Describe(collection->Items(i), root, "", item.Properties);
            value.CollectionItems.push_back(std::move(item));
        }
        return !value.CollectionItems.empty();
    }
    // The nested properties go straight into the owner's list under dotted names, such as
    // Font.Style, and the prefix grows with each level. False then tells the caller to add no
    // entry for the object itself.
    Describe(object, root, where + ".", out);
    return false;
}

bool EventValue(TObject* instance, PPropInfo prop, TComponent* root, TFormValue& value)
{
    // Without a root there is nobody to name the handler, so the event is left out just like one
    // whose method has no published name.
    const AnsiString name = root ? root->MethodName(GetMethodProp(instance, prop)) : AnsiString();
    if (name.empty()) return false;
    value = Value(TFormValueKind::Ident, name);
    return true;
}

// The property's value in Value; false when it is not written (an object's own properties go to Out).
bool PropertyValue(TObject* instance, PPropInfo prop, TComponent* root, const AnsiString& where,
                   std::vector<TFormProperty>& out, TFormValue& value)
{
    switch (prop->PropType->Kind) {
        case tkFloat: {
            const Extended number = GetFloatProp(instance, prop);
            // Invariant settings keep the decimal separator independent of the user's locale. The
            // printers below use the Float field, not this text.
            value = Value(TFormValueKind::Float, FloatToStr(number, TFormatSettings::Invariant()));
            value.Float = number;
            return number != 0;
        }
        // GetStrProp turns a wide string into UTF-8, so both kinds fit the one Text field.
        case tkLString:
        case tkWString:
            value = Value(TFormValueKind::String, GetStrProp(instance, prop));
            return !value.Text.empty();
        case tkSet:
            return SetValue(instance, prop, value);
        case tkClass:
            return ObjectValue(instance, prop, root, where, out, value);
        case tkMethod:
            return EventValue(instance, prop, root, value);
        case tkUnknown:
            return false;
        default:
            return OrdinalValue(instance, prop, value);
    }
}

void Describe(TObject* instance, TComponent* root, const AnsiString& prefix, std::vector<TFormProperty>& out)
{
    for (PPropInfo prop : GetPropList(instance)) {
        // Read-only properties are skipped because they could not be set again; objects are let
        // through since their own properties may be writable.
        if ((!prop->Set && prop->PropType->Kind != tkClass) || !IsStoredProp(instance, prop)) continue;
        TFormProperty property;
        property.Name = prefix + prop->Name;
        // Entries of a nested object are already in the list when this returns, so they stand
        // where the object's property would have stood. The name is passed by reference and moved
        // out only after the call is done.
        if (PropertyValue(instance, prop, root, property.Name, out, property.Value)) out.push_back(std::move(property));
    }
    // Values from writers registered for the class come after the published ones and decide by
    // their own result whether they are written.
    for (const TDefinedFormWriter& defined : DefinedFormWriters(instance->ClassType())) {
        TFormProperty property;
        property.Name = prefix + defined.Name;
        if (defined.Write(instance, property.Value)) out.push_back(std::move(property));
    }
}

// ---- tree -> text ----

// Printable runs quoted, control characters as codes: 'a'#13#10'b'.
AnsiString QuotedText(const AnsiString& text)
{
    AnsiString quoted;
    bool open = false;
    for (const char c : text) {
        // Where char is signed, bytes from 128 up are negative and would pass the test below as
        // control characters; unsigned, they stay inside the quotes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32) {
            if (open) quoted += '\'';
            open = false;
            quoted += "#" + IntToStr(static_cast<Integer>(byte));
        } else {
            if (!open) quoted += '\'';
            open = true;
            // A quote within a run is doubled: It's becomes 'It''s'.
            quoted += c == '\'' ? AnsiString("''") : AnsiString(1, c);
        }
    }
    if (open) quoted += '\'';
    return quoted.empty() ? AnsiString("''") : quoted;
}

// Indent is that of the line holding the property; only collections and binary data, which span
// several lines, make use of it.
AnsiString ValueText(const TFormValue& value, const AnsiString& indent)
{
    switch (value.Kind) {
        case TFormValueKind::Integer: return IntToStr(value.Integer);
        case TFormValueKind::Float: return FloatToStr(value.Float, TFormatSettings::Invariant());
        case TFormValueKind::String: return QuotedText(value.Text);
        case TFormValueKind::Ident: return value.Text;
        case TFormValueKind::Set: {
            AnsiString text;
            for (const AnsiString& element : value.Elements) text += (text.empty() ? "" : ", ") + element;
            return "[" + text + "]";
        }
        case TFormValueKind::List: {
            AnsiString text = "(";
            // The space goes before each item and once before the closing bracket: two integers
            // give ( 1 2 ), an empty list ( ).
            for (const TFormValue& item : value.Items) text += " " + ValueText(item, indent);
            return text + " )";
        }
        case TFormValueKind::Collection: {
            AnsiString text = "<";
            for (const TFormCollectionItem& item : value.CollectionItems) {
                // Item and end sit two spaces deeper than the property, the item's properties
                // four. Passing that deeper indent on lets a collection inside an item line up
                // too.
                text += "\n" + indent + "  item";
                for (const TFormProperty& property : item.Properties)
                    text += "\n" + indent + "    " + property.Name + " = " + ValueText(property.Value, indent + "    ");
                text += "\n" + indent + "  end";
            }
            return text + ">";
        }
        case TFormValueKind::Binary: {
            AnsiString text = "{";
            for (size_t i = 0; i < value.Data.size(); ++i) {
                // Breaks the line before bytes 0, 32, 64 and so on: 40 bytes give one line of 64
                // hex digits and one of 16. Without data no break is written and the result is {}.
                if (i % 32 == 0) text += "\n" + indent + "  ";
                text += IntToHex(static_cast<Integer>(value.Data[i]), 2);
            }
            return text + "}";
        }
    }
    return AnsiString();
}

void ObjectText(const TFormObject& object, const AnsiString& indent, AnsiString& text)
{
    // Indexed by the numeric value of TFormObjectKind, so the words must stay in the order of that
    // enumeration.
    static const char* const kinds[] = {"object", "inherited", "inline"};
    text += indent + kinds[static_cast<int>(object.Kind)] + " " +
            (object.Name.empty() ? object.ClassName : object.Name + ": " + object.ClassName) + "\n";
    for (const TFormProperty& property : object.Properties)
        text += indent + "  " + property.Name + " = " + ValueText(property.Value, indent + "  ") + "\n";
    for (const TFormObject& child : object.Children) ObjectText(child, indent + "  ", text);
    text += indent + "end\n";
}

// ---- tree -> binary ----

enum TValueType : Byte {
    // The position of a name is the byte written to the stream, from vaNull as 0 to vaDouble as
    // 21. Names that the writer below does not use hold their places; removing or moving one would
    // shift the tags after it.
    vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue, vaBinary, vaSet,
    vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString, vaInt64, vaUTF8String, vaDouble
};

// Builds the stream by appending to one buffer that is not cleared between runs, so a writer is
// meant for a single Run. Lists, sets, property lists and children are closed by a zero byte,
// while strings and binary data carry their length in front.
class TBinaryWriter {
public:
    std::vector<Byte> Run(const TFormObject& object)
    {
        Raw("TPF0", 4);
        Object(object);
        return data_;
    }

private:
    void Raw(const void* bytes, size_t count)
    {
        const auto* first = static_cast<const Byte*>(bytes);
        data_.insert(data_.end(), first, first + count);
    }
    // Little-endian, Size bytes.
    void Number(Int64 value, int size)
    {
        // The unsigned cast makes the shift plain for negative numbers as well. 300 in two bytes
        // gives 2C 01, and -2 in one byte gives FE.
        for (int i = 0; i < size; ++i) data_.push_back(static_cast<Byte>(static_cast<UInt64>(value) >> (8 * i)));
    }
    void ShortString(const AnsiString& text)
    {
        // The length has a single byte, so a longer name cannot be expressed and writing stops
        // with an exception.
        if (text.size() > 255) throw EWriteError("Name too long: " + text.substr(0, 32) + "...");
        data_.push_back(static_cast<Byte>(text.size()));
        Raw(text.data(), text.size());
    }
    void WholeNumber(Int64 value)
    {
        // Takes the smallest size that gives the value back unchanged: 127 fits one byte, 128
        // would come back as -128 and takes two, 40000 takes four.
        const int size = value == static_cast<ShortInt>(value)   ? 1
                         : value == static_cast<SmallInt>(value) ? 2
                         : value == static_cast<Integer>(value)  ? 4
                                                                 : 8;
        data_.push_back(size == 1 ? vaInt8 : size == 2 ? vaInt16 : size == 4 ? vaInt32 : vaInt64);
        Number(value, size);
    }
    void Text(const AnsiString& text)
    {
        // Short ASCII text takes the form with a one-byte length. Anything longer or with a byte
        // from 128 up takes the UTF-8 form with a four-byte length; the bytes themselves are
        // copied unchanged.
        const bool plain = text.size() <= 255 &&
                           std::all_of(text.begin(), text.end(), [](char c) { return static_cast<Byte>(c) < 128; });
        if (plain) {
            data_.push_back(vaString);
            return ShortString(text);
        }
        data_.push_back(vaUTF8String);
        Number(static_cast<Int64>(text.size()), 4);
        Raw(text.data(), text.size());
    }
    void Ident(const AnsiString& name)
    {
        // These three words have tags of their own and are written as that one byte, in whatever
        // case they are spelled.
        if (SameText(name, "False") || SameText(name, "True") || SameText(name, "nil"))
            return data_.push_back(SameText(name, "False") ? vaFalse : SameText(name, "True") ? vaTrue : vaNil);
        data_.push_back(vaIdent);
        ShortString(name);
    }
    void Value(const TFormValue& value)
    {
        switch (value.Kind) {
            case TFormValueKind::Integer: return WholeNumber(value.Integer);
            case TFormValueKind::Float: {
                data_.push_back(vaDouble);
                // The tag announces a double, so the Extended is narrowed before its bytes are
                // copied.
                const auto number = static_cast<double>(value.Float);
                return Raw(&number, sizeof number);
            }
            case TFormValueKind::String: return Text(value.Text);
            case TFormValueKind::Ident: return Ident(value.Text);
            case TFormValueKind::Set:
                data_.push_back(vaSet);
                for (const AnsiString& element : value.Elements) ShortString(element);
                // Reads as a string of length zero, which is why an element must not be empty.
                return data_.push_back(0);
            case TFormValueKind::List:
                data_.push_back(vaList);
                for (const TFormValue& item : value.Items) Value(item);
                // No value starts with vaNull, so it marks the end of the list without doubt.
                return data_.push_back(vaNull);
            case TFormValueKind::Collection:
                // Each item after its number, so that one without properties does not end the collection.
                data_.push_back(vaCollection);
                for (size_t i = 0; i < value.CollectionItems.size(); ++i) {
                    // An item 0 without properties takes three bytes: vaInt8, the number 0 and the
                    // zero that closes its properties.
                    WholeNumber(static_cast<Int64>(i));
                    Properties(value.CollectionItems[i].Properties);
                }
                return data_.push_back(vaNull);
            case TFormValueKind::Binary:
                data_.push_back(vaBinary);
                Number(static_cast<Int64>(value.Data.size()), 4);
                return Raw(value.Data.data(), value.Data.size());
        }
    }
    void Properties(const std::vector<TFormProperty>& properties)
    {
        for (const TFormProperty& property : properties) {
            ShortString(property.Name);
            Value(property.Value);
        }
        // Stands where the next name's length would be, so a property name must not be empty.
        data_.push_back(0);
    }
    // The prefix byte carries the kind: 0xF1 inherited, 0xF4 inline.
    void Object(const TFormObject& object)
    {
        if (object.Kind != TFormObjectKind::Object)
            data_.push_back(object.Kind == TFormObjectKind::Inherited ? 0xF1 : 0xF4);
        // Class first, then name, the reverse of the text form. An object A of class TB with no
        // properties or children becomes 2 "TB" 1 "A" 0 0, the zeros closing properties and
        // children.
        ShortString(object.ClassName);
        ShortString(object.Name);
        Properties(object.Properties);
        for (const TFormObject& child : object.Children) Object(child);
        data_.push_back(vaNull);
    }

    std::vector<Byte> data_;
};

}  // namespace

// Root may be null: events are then left out, and a component that has an owner is referred to as
// Owner.Name.
std::vector<TFormProperty> DescribeProperties(TObject* Instance, TComponent* Root)
{
    std::vector<TFormProperty> properties;
    Describe(Instance, Root, "", properties);
    return properties;
}

TFormObject DescribeComponent(TComponent* Root)
{
    TFormObject description;
    description.Name = Root->Name();
    description.ClassName = Root->ClassName();
    description.Properties = DescribeProperties(Root, Root);
    for (Integer i = 0; i < Root->ComponentCount(); ++i) {
        TComponent* component = Root->Components(i);
        TFormObject child;
        child.Name = component->Name();
        child.ClassName = component->ClassName();
        // Described against the form, not the component itself, so handlers are looked up in Root
        // and siblings are referred to by their short names.
        child.Properties = DescribeProperties(component, Root);
        description.Children.push_back(std::move(child));
    }
    return description;
}

AnsiString FormatFormDescription(const TFormObject& Description)
{
    AnsiString text;
    ObjectText(Description, "", text);
    return text;
}

// Throws EWriteError when a name, identifier or set element is longer than 255 bytes.
std::vector<Byte> FormatBinaryFormDescription(const TFormObject& Description)
{
    return TBinaryWriter().Run(Description);
}
