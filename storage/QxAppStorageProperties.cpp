// The settings store's structured values: lists, collections, ordinal values, sets and objects by their
// published properties.

#include "platform/classes/Collection.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "storage/QuRtti.h"
#include "storage/QxAppStorage.h"

namespace {

// Besides the type named Boolean, an enumeration whose range starts below 0 counts as Boolean.
// Both then use the Boolean words or numbers instead of enumeration names.
bool IsBooleanType(PTypeInfo Type)
{
    return Type->Kind == tkEnumeration && (SameText(Type->Name, "Boolean") || Type->MinValue < 0);
}

// A value cut to the width of its ordinal type.
Int64 InWidth(PTypeInfo Type, Int64 Value)
{
    // The cast drops the high bits and then applies the sign of the type: 300 becomes 44 for
    // otUByte, and 4294967295 becomes -1 for otSLong but stays as it is for otULong.
    switch (Type->OrdType) {
    case otSByte: return static_cast<int8_t>(Value);
    case otUByte: return static_cast<uint8_t>(Value);
    case otSWord: return static_cast<int16_t>(Value);
    case otUWord: return static_cast<uint16_t>(Value);
    case otSLong: return static_cast<int32_t>(Value);
    case otULong: return static_cast<uint32_t>(Value);
    }
    return Value;
}

// Stands in for a missing enumeration text. Its blanks and signs cannot occur in an identifier, so
// it never matches the name of an element.
const char* const UnknownName = " #!@not known@!# ";

}  // namespace

// ---- Lists ---------------------------------------------------------------------------------------

Integer TQxCustomAppStorage::ReadList(const AnsiString& Path, const AnsiString& ItemName, const TItemReader& Reader)
{
    // Keeps the store in update state for the whole list, so that by the default NeedsReload the
    // medium is not reloaded between the count and the items.
    TUpdateBracket<TQxCustomAppStorage> update(this);
    const Integer count = ReadListCount(Path, ItemName);
    for (Integer i = 0; i < count; ++i) Reader(this, Path, ItemName, i);
    // This is the stored count, whatever Reader did with the items.
    return count;
}

void TQxCustomAppStorage::WriteList(const AnsiString& Path, Integer Count, const AnsiString& ItemName,
                                    const TItemDeleter& Deleter, const TItemWriter& Writer)
{
    TQxCustomAppStorage* target = nullptr;
    AnsiString within;
    // Resolves a child of Path rather than Path itself, because the items lie below it and a
    // mounted store may take them. The read-only test and the update bracket must apply to the
    // store that receives the items.
    ResolvePath(Path + "\\*", target, within);
    if (target->IsReadOnly()) return;
    TUpdateBracket<TQxCustomAppStorage> update(target);
    const Integer old = ReadListCount(Path, ItemName);
    for (Integer i = 0; i < Count; ++i) Writer(this, Path, ItemName, i);
    // With 5 old items and 3 new ones, Deleter gets the range 3 to 4. The old count has to be read
    // before WriteListCount replaces it, or the surplus could not be known. A null Deleter leaves
    // the surplus items in place.
    if (Count < old && Deleter) Deleter(this, Path, ItemName, Count, old - 1);
    WriteListCount(Path, Count, ItemName);
}

Integer TQxCustomAppStorage::ReadStringList(const AnsiString& Path, TStrings* List, bool ClearFirst,
                                            const AnsiString& ItemName)
{
    TUpdateBracket<TQxCustomAppStorage> update(this);
    TUpdateBracket<TStrings> listUpdate(List);
    // Clears before looking into the store, so with ClearFirst a path that holds nothing gives an
    // empty list.
    if (ClearFirst) List->Clear();
    // Looks at what is stored and not at StringListAsSingleValue, so a list written in either form
    // can be read after the option changes. The item form wins when both are present.
    if (ListStored(Path, ItemName)) {
        // Published properties of the list object lie beside its items. They are read first, so
        // they are already in force when the strings are added.
        ReadPersistent(Path, List, nullptr, false, true);
        ReadList(Path, ItemName, [List](TQxCustomAppStorage* s, const AnsiString& p, const AnsiString& item, Integer i) {
            List->Add(s->ReadString(JoinPaths({p, s->ListItemName(item, i)})));
        });
    } else if (ValueStored(Path)) {
        List->SetText(ReadString(Path));
    }
    // Counts the whole list, including strings kept from before when ClearFirst is false.
    return List->Count();
}

void TQxCustomAppStorage::WriteStringList(const AnsiString& Path, TStrings* List, const AnsiString& ItemName)
{
    TUpdateBracket<TQxCustomAppStorage> update(this);
    if (options_->StringListAsSingleValue) {
        // ReadStringList prefers the item form, so an old list left here would hide the new single
        // text.
        if (ListStored(Path, ItemName)) DeleteSubTree(Path);
        AnsiString text;
        // Each string ends with a line break, also the last one: "a" and "b" become "a\r\nb\r\n".
        // An empty list is written as an empty text.
        for (Integer i = 0; i < List->Count(); ++i) text += List->Strings(i) + "\r\n";
        WriteString(Path, text);
        return;
    }
    WriteList(
        Path, List->Count(), ItemName,
        [](TQxCustomAppStorage* s, const AnsiString& p, const AnsiString& item, Integer first, Integer last) {
            for (Integer n = first; n <= last; ++n) s->DeleteValue(JoinPaths({p, s->ListItemName(item, n)}));
        },
        [List](TQxCustomAppStorage* s, const AnsiString& p, const AnsiString& item, Integer i) {
            s->WriteString(JoinPaths({p, s->ListItemName(item, i)}), List->Strings(i));
        });
    WritePersistent(Path, List, nullptr, true);
}

Integer TQxCustomAppStorage::ReadCollection(const AnsiString& Path, TCollection* Collection, bool ClearFirst,
                                            const AnsiString& ItemName)
{
    // Unlike ReadStringList, this leaves the collection untouched when nothing is stored, even
    // with ClearFirst. With DefaultIfValueNotExists off, reading goes on and ClearFirst empties
    // the collection.
    if (!ListStored(Path, ItemName) && options_->DefaultIfValueNotExists) return Collection->Count();
    TUpdateBracket<TCollection> update(Collection);
    if (ClearFirst) Collection->Clear();
    ReadPersistent(Path, Collection, nullptr, false, true);
    // Each stored item is read into a new one from Add, so existing items are not updated in
    // place. The result is the stored count: 2 kept items and 3 stored ones return 3, though the
    // collection has grown by 3.
    return ReadList(Path, ItemName,
                    [Collection](TQxCustomAppStorage* s, const AnsiString& p, const AnsiString& item, Integer i) {
                        s->ReadPersistent(JoinPaths({p, s->ListItemName(item, i)}), Collection->Add(), nullptr,
                                          true, true);
                    });
}

void TQxCustomAppStorage::WriteCollection(const AnsiString& Path, TCollection* Collection, const AnsiString& ItemName)
{
    WriteList(
        Path, Collection->Count(), ItemName,
        [](TQxCustomAppStorage* s, const AnsiString& p, const AnsiString& item, Integer first, Integer last) {
            for (Integer n = first; n <= last; ++n) s->DeleteValue(JoinPaths({p, s->ListItemName(item, n)}));
        },
        [Collection](TQxCustomAppStorage* s, const AnsiString& p, const AnsiString& item, Integer i) {
            s->WritePersistent(JoinPaths({p, s->ListItemName(item, i)}), Collection->Items(i), nullptr, true);
        });
    WritePersistent(Path, Collection, nullptr, true);
}

// ---- Objects -------------------------------------------------------------------------------------

void TQxCustomAppStorage::ReadPersistent(const AnsiString& Path, TPersistent* Object, TStrings* Ignore,
                                         bool ClearFirst, bool Recursive)
{
    if (!Object) return;
    auto* handler = dynamic_cast<IAppStorageHandler*>(Object);
    if (handler) handler->ReadFromAppStorage(this, Path);
    // A handler replaces the property loop unless the object also carries
    // IAppStoragePublishedProps; then the handler runs first and the loop follows. WritePersistent
    // keeps the same order.
    if (handler && !dynamic_cast<IAppStoragePublishedProps*>(Object)) return;
    for (PPropInfo prop : GetPropList(Object)) {
        // Ignore is matched against the property's own name, before translation. The list also
        // travels on to plain nested objects, so a name in it is left alone there too, but it is
        // not passed to the items of lists and collections.
        if (prop->PropType->Kind == tkMethod || (Ignore && Ignore->IndexOf(prop->Name) >= 0)) continue;
        const AnsiString key = TranslatePropertyName(Object, prop->Name, true);
        // The translated name only forms the path; ReadProperty still needs the real name to find
        // the property.
        ReadProperty(JoinPaths({Path, key}), Object, prop->Name, Ignore, ClearFirst, Recursive);
    }
}

void TQxCustomAppStorage::WritePersistent(const AnsiString& Path, TPersistent* Object, TStrings* Ignore, bool Recursive)
{
    if (!Object) return;
    auto* handler = dynamic_cast<IAppStorageHandler*>(Object);
    if (handler) handler->WriteToAppStorage(this, Path);
    if (handler && !dynamic_cast<IAppStoragePublishedProps*>(Object)) return;
    for (PPropInfo prop : GetPropList(Object)) {
        if (prop->PropType->Kind == tkMethod || (Ignore && Ignore->IndexOf(prop->Name) >= 0)) continue;
        // Translated with Reading false. A translator must map the name to the same key in both
        // directions, or ReadPersistent looks under another path than the one written here.
        const AnsiString key = TranslatePropertyName(Object, prop->Name, false);
        WriteProperty(JoinPaths({Path, key}), Object, prop->Name, Ignore, Recursive);
    }
}

void TQxAppStoragePropertyEngineList::RegisterEngine(std::unique_ptr<TQxAppStoragePropertyBaseEngine> Engine)
{
    // Takes ownership; a null engine is ignored, so GetEngine can call each entry without a test.
    if (Engine) engines_.push_back(std::move(Engine));
}

TQxAppStoragePropertyBaseEngine* TQxAppStoragePropertyEngineList::GetEngine(TObject* AObject, TObject* AProperty) const
{
    // Registration order decides, so a more specific engine has to be registered before a general
    // one that supports the same pair.
    for (const auto& engine : engines_)
        if (engine->Supports(AObject, AProperty)) return engine.get();
    return nullptr;
}

namespace {

// A plain flag outside the holder, because it must stay readable after the holder has been
// destroyed.
bool engineListGone = false;

// Owns the list until the program's static objects are torn down; after that there is none.
struct TEngineListHolder {
    std::unique_ptr<TQxAppStoragePropertyEngineList> List = std::make_unique<TQxAppStoragePropertyEngineList>();
    ~TEngineListHolder()
    {
        // Set before the list is freed, so an engine whose destructor asks for the list gets null
        // instead of a list that is half destroyed.
        engineListGone = true;
        List.reset();
    }
};

TQxAppStoragePropertyBaseEngine* EngineFor(TObject* AObject, TObject* AProperty)
{
    TQxAppStoragePropertyEngineList* engines = RegisteredAppStoragePropertyEngineList();
    return engines ? engines->GetEngine(AObject, AProperty) : nullptr;
}

}  // namespace

TQxAppStoragePropertyEngineList* RegisteredAppStoragePropertyEngineList()
{
    // Tested before the static is touched, since the holder must not be used once its destructor
    // has run.
    if (engineListGone) return nullptr;
    static TEngineListHolder holder;
    return holder.List.get();
}

void TQxCustomAppStorage::ReadClassProperty(const AnsiString& Path, TObject* Object, TObject* Value, TStrings* Ignore,
                                            bool ClearFirst, bool Recursive)
{
    // Engines are asked only for recursive calls and come before the built-in forms. String lists
    // are handled even without recursion, while collections and other objects need it. TStrings
    // and TCollection are persistent objects too, so their tests must precede the general one, or
    // their items would be skipped. A null Value fails each cast, and without an engine nothing is
    // read.
    TQxAppStoragePropertyBaseEngine* engine =
        Recursive ? EngineFor(Object, Value) : nullptr;
    if (engine) {
        engine->ReadProperty(this, Path, Ignore, ClearFirst, Recursive, Value, Object);
    } else if (auto* strings = dynamic_cast<TStrings*>(Value)) {
        ReadStringList(Path, strings, ClearFirst, "Item");
    } else if (!Recursive) {
        return;
    } else if (auto* collection = dynamic_cast<TCollection*>(Value)) {
        ReadCollection(Path, collection, ClearFirst, "Item");
    } else if (auto* persistent = dynamic_cast<TPersistent*>(Value)) {
        ReadPersistent(Path, persistent, Ignore, ClearFirst, Recursive);
    }
}

void TQxCustomAppStorage::WriteClassProperty(const AnsiString& Path, TObject* Object, TObject* Value, TStrings* Ignore,
                                             bool Recursive)
{
    // The choice must mirror ReadClassProperty, so that a property is read back in the form in
    // which it was written.
    TQxAppStoragePropertyBaseEngine* engine =
        Recursive ? EngineFor(Object, Value) : nullptr;
    if (engine) {
        engine->WriteProperty(this, Path, Ignore, Recursive, Value, Object);
    } else if (auto* strings = dynamic_cast<TStrings*>(Value)) {
        WriteStringList(Path, strings, "Item");
    } else if (!Recursive) {
        return;
    } else if (auto* collection = dynamic_cast<TCollection*>(Value)) {
        WriteCollection(Path, collection, "Item");
    } else if (auto* persistent = dynamic_cast<TPersistent*>(Value)) {
        WritePersistent(Path, persistent, Ignore, Recursive);
    }
}

void TQxCustomAppStorage::ReadProperty(const AnsiString& Path, TPersistent* Object, const AnsiString& PropName,
                                       TStrings* Ignore, bool ClearFirst, bool Recursive)
{
    PPropInfo prop = GetPropInfo(Object, PropName);
    if (!prop) return;
    const PTypeInfo type = prop->PropType;
    if (type->Kind == tkClass) {
        // Handled before the setter test, because the existing object is filled in place and its
        // property may be read-only.
        ReadClassProperty(Path, Object, GetObjectProp(Object, prop), Ignore, ClearFirst, Recursive);
        return;
    }
    if (!prop->Set) return;
    switch (type->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    // The current property value serves as default, here and for the other types, so a missing
    // entry leaves the property as it was. ReadEnumeration takes identifiers as well as numbers,
    // so TypedIntegerAsString need not be looked at when reading.
    case tkEnumeration: SetOrdProp(Object, prop, ReadEnumeration(Path, type, GetOrdProp(Object, prop))); break;
    case tkFloat:
        if (type == TypeInfoTDateTime())
            SetFloatProp(Object, prop, ReadDateTime(Path, static_cast<TDateTime>(GetFloatProp(Object, prop))));
        else
            SetFloatProp(Object, prop, ReadFloat(Path, GetFloatProp(Object, prop)));
        break;
    case tkLString: SetStrProp(Object, prop, ReadString(Path, GetStrProp(Object, prop))); break;
    case tkWString: SetWideStrProp(Object, prop, ReadWideString(Path, GetWideStrProp(Object, prop))); break;
    case tkSet: SetSetValue(Object, prop, ReadSet(Path, type, GetSetValue(Object, prop))); break;
    case tkInt64:
        // Stored as decimal text, since the integer operations of the store carry only an Integer.
        SetInt64Prop(Object, prop, StrToInt64(ReadString(Path, IntToStr(GetInt64Prop(Object, prop)))));
        break;
    default: break;
    }
}

bool TQxCustomAppStorage::HoldsDefault(TPersistent* Object, PPropInfo Prop)
{
    const PTypeInfo type = Prop->PropType;
    if (type->Kind == tkClass) {
        auto* strings = dynamic_cast<TStrings*>(GetObjectProp(Object, Prop));
        // Only an empty string list counts as default. Other objects are passed on, and their own
        // properties are then tested one by one.
        return strings && strings->Count() == 0;
    }
    if (!Prop->Get || !Prop->Set || !IsStoredProp(Object, Prop)) return true;
    switch (type->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    // An ordinal without a declared default is written even when it is 0, whereas floats and
    // 64-bit integers count 0 as default. Sets fall through to false and are written.
    case tkEnumeration: return Prop->HasDefault && GetOrdProp(Object, Prop) == Prop->Default;
    case tkLString: return GetStrProp(Object, Prop).empty();
    case tkWString: return GetWideStrProp(Object, Prop).empty();
    case tkFloat: return GetFloatProp(Object, Prop) == 0;
    case tkInt64: return GetInt64Prop(Object, Prop) == 0;
    default: return false;
    }
}

void TQxCustomAppStorage::WriteProperty(const AnsiString& Path, TPersistent* Object, const AnsiString& PropName,
                                        TStrings* Ignore, bool Recursive)
{
    PPropInfo prop = GetPropInfo(Object, PropName);
    // HoldsDefault matters only with StoreDefaultValues off; otherwise values are written whether
    // or not they equal their default.
    if (!prop || (!options_->StoreDefaultValues && HoldsDefault(Object, prop))) return;
    const PTypeInfo type = prop->PropType;
    switch (type->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
        // This asks the store that was called. WriteEnumerationLocal then asks the options of the
        // store the path leads to, which may differ when a store is mounted there.
        if (options_->TypedIntegerAsString)
            WriteEnumeration(Path, type, GetOrdProp(Object, prop));
        else
            WriteInteger(Path, static_cast<Integer>(GetOrdProp(Object, prop)));
        break;
    case tkEnumeration: WriteEnumeration(Path, type, GetOrdProp(Object, prop)); break;
    case tkFloat:
        if (type == TypeInfoTDateTime())
            WriteDateTime(Path, static_cast<TDateTime>(GetFloatProp(Object, prop)));
        else
            WriteFloat(Path, GetFloatProp(Object, prop));
        break;
    case tkLString: WriteString(Path, GetStrProp(Object, prop)); break;
    case tkWString: WriteWideString(Path, GetWideStrProp(Object, prop)); break;
    case tkSet: WriteSet(Path, type, GetSetValue(Object, prop)); break;
    case tkClass: WriteClassProperty(Path, Object, GetObjectProp(Object, prop), Ignore, Recursive); break;
    case tkInt64: WriteString(Path, IntToStr(GetInt64Prop(Object, prop))); break;
    default: break;
    }
}

// ---- Ordinal values ------------------------------------------------------------------------------

Int64 TQxCustomAppStorage::ReadEnumeration(const AnsiString& Path, PTypeInfo TypeInfo, Int64 Default)
{
    return Routed(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) {
        return s.ReadEnumerationLocal(p, TypeInfo, Default);
    });
}

void TQxCustomAppStorage::WriteEnumeration(const AnsiString& Path, PTypeInfo TypeInfo, Int64 Value)
{
    RoutedWrite(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { s.WriteEnumerationLocal(p, TypeInfo, Value); });
}

Int64 TQxCustomAppStorage::ReadEnumerationLocal(const AnsiString& Path, PTypeInfo Type, Int64 Default)
{
    // Default is returned as given here, without the cut to the type's width.
    if (options_->DefaultIfValueNotExists && !RawValueExists(Path)) return Default;
    try {
        Int64 value = Default;
        if (IsBooleanType(Type)) {
            value = ReadBooleanLocal(Path, Default != 0) ? 1 : 0;
        } else if (Type->Kind == tkInteger) {
            const AnsiString text = TrimRight(ReadStringLocal(Path, AnsiString()));
            Integer mapped = 0;
            const TIdentToInt toInt = FindIdentToInt(Type);
            // An identifier is tried first, then a number. Parsing in 64 bits lets 4294967295
            // through, which InWidth turns into -1 for a signed 32-bit type. Text that is neither
            // raises EConvertError, handled below.
            if (!text.empty() && toInt && toInt(text, mapped)) value = mapped;
            else value = text.empty() ? Default : StrToInt64(text);  // also an unsigned 32-bit value
        } else if (Type->Kind == tkChar || Type->Kind == tkWChar) {
            value = ReadIntegerLocal(Path, static_cast<Integer>(Default));
        } else if (Type->Kind == tkEnumeration) {
            value = GetEnumValue(Type, ReadStringLocal(Path, UnknownName));
            // No such name, so the entry may hold the number written with EnumerationAsString off:
            // "2" is no element name and is read as 2. A result of -1 means that neither form gave
            // a value, and Default is used.
            if (value < 0) value = ReadIntegerLocal(Path, -1);
            if (value == -1) value = Default;
        } else {
            throw EQxAppStorageError("Invalid type");
        }
        return InWidth(Type, value);
    } catch (const EConvertError&) {
        // Only conversion errors can turn into Default; the error for an invalid type leaves the
        // method regardless of the option.
        if (options_->DefaultIfReadConvertError) return Default;
        throw;
    }
}

void TQxCustomAppStorage::WriteEnumerationLocal(const AnsiString& Path, PTypeInfo Type, Int64 Value)
{
    AnsiString ident;
    if (IsBooleanType(Type)) {
        WriteBooleanLocal(Path, Value != 0);
    } else if (Type->Kind == tkInteger) {
        const TIntToIdent toIdent = FindIntToIdent(Type);
        // An identifier is written only when the type has a converter and that converter knows the
        // value. Other values go out as decimal text in the type's width, so an otULong value with
        // all bits set is written as 4294967295 and not as -1.
        if (options_->TypedIntegerAsString && toIdent && toIdent(static_cast<Integer>(Value), ident))
            WriteStringLocal(Path, ident);
        else
            RawWriteString(Path, IntToStr(InWidth(Type, Value)));
    } else if (Type->Kind == tkChar || Type->Kind == tkWChar) {
        RawWriteInteger(Path, static_cast<Integer>(Value));
    } else if (Type->Kind == tkEnumeration) {
        if (options_->EnumerationAsString)
            WriteStringLocal(Path, GetEnumName(Type, static_cast<Integer>(Value)));
        else
            RawWriteInteger(Path, static_cast<Integer>(Value));
    } else {
        throw EQxAppStorageError("Invalid type");
    }
}

// ---- Sets ----------------------------------------------------------------------------------------

TSetValue TQxCustomAppStorage::ReadSet(const AnsiString& Path, PTypeInfo SetType, const TSetValue& Default)
{
    return Routed(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { return s.ReadSetLocal(p, SetType, Default); });
}

void TQxCustomAppStorage::WriteSet(const AnsiString& Path, PTypeInfo SetType, const TSetValue& Value)
{
    RoutedWrite(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { s.WriteSetLocal(p, SetType, Value); });
}

// ReadSetLocal and WriteSetLocal both build their paths from this name, so a change to it makes
// element entries already stored unreachable.
AnsiString TQxCustomAppStorage::SetElementName(PTypeInfo Base, Int64 N) const
{
    if (Base->Kind == tkInteger) return IntElementName(static_cast<Integer>(N));
    if (Base->Kind == tkChar) return CharElementName(static_cast<Byte>(N));
    if (Base->Kind == tkEnumeration) return GetEnumName(Base, static_cast<Integer>(N));
    throw EQxAppStorageError("Unknown base type for given set");
}

TSetValue TQxCustomAppStorage::ReadSetLocal(const AnsiString& Path, PTypeInfo SetType, const TSetValue& Default)
{
    const PTypeInfo base = SetType->CompType;
    // The stored form decides, not SetAsString: without a folder at Path the value is read as one
    // text, with Default in the same text form when it is missing.
    if (!RawIsFolder(Path, true))
        return TextToSet(SetType, ReadStringLocal(Path, SetToString(SetType, Default, true)));
    TSetValue value;
    // n is the element's ordinal and also its bit, with no offset from MinValue: a base of 3 to 5
    // uses bits 3, 4 and 5. Ordinals above 255 are not visited.
    for (Int64 n = base->MinValue; n <= base->MaxValue && n < 256; ++n) {
        // Once the folder exists, an element without an entry counts as absent; Default is not
        // consulted.
        if (ReadBooleanLocal(JoinPaths({Path, SetElementName(base, n)}), false)) value.set(static_cast<size_t>(n));
    }
    return value;
}

void TQxCustomAppStorage::WriteSetLocal(const AnsiString& Path, PTypeInfo SetType, const TSetValue& Value)
{
    if (options_->SetAsString) {
        WriteStringLocal(Path, SetToString(SetType, Value, true));
        return;
    }
    const PTypeInfo base = SetType->CompType;
    for (Int64 n = base->MinValue; n <= base->MaxValue && n < 256; ++n) {
        // Elements outside the set are written as false, so that one removed since the last write
        // does not keep its old true. For a base of 0 to 2 and the set of 0 and 2, the entries are
        // true, false, true.
        WriteBooleanLocal(JoinPaths({Path, SetElementName(base, n)}), Value.test(static_cast<size_t>(n)));
    }
}
