/*
 * Wraps a type record in an object chosen by its kind and uses that object to move published
 * property values to and from text. A request resolves the property name, following dots through
 * sub-objects, then runs the conversion of the property's type, which goes through the
 * reflection's get and set calls. The type objects hold their record by bare pointer, so the
 * record must outlive them. Records made at run time sit in a separate counted list behind a mutex
 * and keep their address until the last removal.
 */
#include "storage/QuTypeInfo.h"

#include "storage/QuUnitVersioning.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "storage/QuErrors.h"
#include "storage/QuRtti.h"

#include <algorithm>
#include <mutex>

static const TUnitVersionRegistration unitVersion("QuTypeInfo.cpp", "QU/source/common");

namespace {

[[noreturn]] void RaiseNoStringValue(const AnsiString& propName, const AnsiString& typeName)
{
    throw EQuRTTIError(Format("The property %s of type %s has no string value", {propName, typeName}));
}

Integer OwnCount(TClass cls)
{
    return static_cast<Integer>(cls->OwnProperties().size());
}

// The type object of the property and the object that holds it, following "Sub.Prop" through class
// properties. Raises when the property's type has no text form.
std::pair<TObject*, PPropInfo> TextProperty(TObject* instance, const AnsiString& name, IQuTypeInfo& type)
{
    // The first dot is split off and the rest recurses: "A.B.C" asks the object in A for "B.C".
    // The object returned is the one that holds the last name, and the conversion needs that one,
    // not the instance first passed in.
    const size_t dot = name.find('.');
    if (dot != AnsiString::npos) {
        TObject* sub = GetObjectProp(instance, name.substr(0, dot));
        if (!sub) throw EQuRTTIError(Format("The property %s has no object", {name.substr(0, dot)}));
        return TextProperty(sub, name.substr(dot + 1), type);
    }
    const PPropInfo prop = FindPropInfo(instance, name);
    type = TypeInfoObject(prop->PropType);
    // Checked here so that a type without a text form is refused before either conversion runs;
    // the name reported is the last part of a dotted one.
    if (!type->HasStringValue()) RaiseNoStringValue(name, type->Name());
    return {instance, prop};
}

}  // namespace

// Each call makes a new object, so two wrappers of one type are different pointers; compare their
// TypeInfo() instead.
IQuTypeInfo TypeInfoObject(PTypeInfo TypeInfo)
{
    if (!TypeInfo) return nullptr;
    switch (TypeInfo->Kind) {
        case tkInteger:
        case tkChar:
        case tkWChar:
            return std::make_shared<TQuOrdinalRangeTypeInfo>(TypeInfo);
        case tkEnumeration:
            return std::make_shared<TQuEnumerationTypeInfo>(TypeInfo);
        case tkFloat:
            return std::make_shared<TQuFloatTypeInfo>(TypeInfo);
        case tkLString:
        case tkWString:
            return std::make_shared<TQuStringTypeInfo>(TypeInfo);
        case tkSet:
            return std::make_shared<TQuSetTypeInfo>(TypeInfo);
        case tkClass:
            return std::make_shared<TQuClassTypeInfo>(TypeInfo);
        case tkInt64:
            return std::make_shared<TQuInt64TypeInfo>(TypeInfo);
        case tkMethod:
            return std::make_shared<TQuEventTypeInfo>(TypeInfo);
        case tkInterface:
            return std::make_shared<TQuInterfaceTypeInfo>(TypeInfo);
        case tkDynArray:
            return std::make_shared<TQuDynArrayTypeInfo>(TypeInfo);
        default:
            return std::make_shared<TQuTypeInfo>(TypeInfo);
    }
}

AnsiString GetPropValueAsText(TObject* Instance, const AnsiString& PropName)
{
    IQuTypeInfo type;
    const auto [object, prop] = TextProperty(Instance, PropName, type);
    return type->ValueAsText(object, prop);
}

void SetPropValueFromText(TObject* Instance, const AnsiString& PropName, const AnsiString& Text)
{
    IQuTypeInfo type;
    const auto [object, prop] = TextProperty(Instance, PropName, type);
    type->SetValueFromText(object, prop, Text);
}

// ---- TQuTypeInfo ----

AnsiString TQuTypeInfo::ValueAsText(TObject*, PPropInfo Prop) const
{
    RaiseNoStringValue(Prop->Name, Name());
}

void TQuTypeInfo::SetValueFromText(TObject*, PPropInfo Prop, const AnsiString&) const
{
    RaiseNoStringValue(Prop->Name, Name());
}

// ---- ordinal kinds ----

AnsiString TQuOrdinalRangeTypeInfo::ValueAsText(TObject* Instance, PPropInfo Prop) const
{
    // A character comes out as its code: 'A' gives "65".
    return IntToStr(GetOrdProp(Instance, Prop));
}

void TQuOrdinalRangeTypeInfo::SetValueFromText(TObject* Instance, PPropInfo Prop, const AnsiString& Text) const
{
    // Parsed as 64 bits so that the upper half of an unsigned 32-bit range, up to 4294967295, is
    // not cut off before SetOrdProp gets it.
    SetOrdProp(Instance, Prop, StrToInt64(Trim(Text)));
}

AnsiString TQuEnumerationTypeInfo::Names(Int64 Value) const
{
    // Tested before the cast to Integer, so a value too large for it can't wrap into the range and
    // pick up a name.
    if (Value < MinValue() || Value > MaxValue()) return {};
    return GetEnumName(TypeInfo(), static_cast<Integer>(Value));
}

Int64 TQuEnumerationTypeInfo::ValueOf(const AnsiString& Name) const
{
    // When two values have names equal but for case, the higher value wins.
    for (Int64 value = MaxValue(); value >= MinValue(); --value)
        if (AnsiSameText(Names(value), Name)) return value;
    return -1;
}

AnsiString TQuEnumerationTypeInfo::ValueAsText(TObject* Instance, PPropInfo Prop) const
{
    return Names(GetOrdProp(Instance, Prop));
}

void TQuEnumerationTypeInfo::SetValueFromText(TObject* Instance, PPropInfo Prop, const AnsiString& Text) const
{
    const Int64 value = ValueOf(Trim(Text));
    // ValueOf gives -1 for no match. The message quotes the text as it was given, before trimming.
    if (value < 0) throw EQuRTTIError(Format("Unknown identifier '%s'.", {Text}));
    SetOrdProp(Instance, Prop, value);
}

// ---- sets ----

AnsiString TQuSetTypeInfo::SetAsList(const TSetValue& Value, bool WithBrackets, bool WithRanges) const
{
    return SetToText(TypeInfo(), Value, WithBrackets, WithRanges);
}

TSetValue TQuSetTypeInfo::ListAsSet(const AnsiString& Text) const
{
    return TextToSet(TypeInfo(), Text);
}

AnsiString TQuSetTypeInfo::ValueAsText(TObject* Instance, PPropInfo Prop) const
{
    return GetSetProp(Instance, Prop, false);
}

void TQuSetTypeInfo::SetValueFromText(TObject* Instance, PPropInfo Prop, const AnsiString& Text) const
{
    SetSetProp(Instance, Prop, Text);
}

// ---- floats, strings, Int64 ----

AnsiString TQuFloatTypeInfo::ValueAsText(TObject* Instance, PPropInfo Prop) const
{
    // Takes the same FormatSettings() as SetValueFromText, so the number format written is the one
    // read back.
    return FloatToStr(GetFloatProp(Instance, Prop), FormatSettings());
}

void TQuFloatTypeInfo::SetValueFromText(TObject* Instance, PPropInfo Prop, const AnsiString& Text) const
{
    SetFloatProp(Instance, Prop, StrToFloat(Trim(Text), FormatSettings()));
}

AnsiString TQuStringTypeInfo::ValueAsText(TObject* Instance, PPropInfo Prop) const
{
    return Kind() == tkWString ? UTF8Encode(GetWideStrProp(Instance, Prop)) : GetStrProp(Instance, Prop);
}

void TQuStringTypeInfo::SetValueFromText(TObject* Instance, PPropInfo Prop, const AnsiString& Text) const
{
    // Text is not trimmed, unlike in the numeric and enumeration conversions, because outer spaces
    // belong to a string value.
    if (Kind() == tkWString)
        SetWideStrProp(Instance, Prop, UTF8Decode(Text));
    else
        SetStrProp(Instance, Prop, Text);
}

AnsiString TQuInt64TypeInfo::ValueAsText(TObject* Instance, PPropInfo Prop) const
{
    return IntToStr(GetInt64Prop(Instance, Prop));
}

void TQuInt64TypeInfo::SetValueFromText(TObject* Instance, PPropInfo Prop, const AnsiString& Text) const
{
    SetInt64Prop(Instance, Prop, StrToInt64(Trim(Text)));
}

// ---- classes ----

IQuTypeInfo TQuClassTypeInfo::Parent() const
{
    const TClass parent = ClassRef()->ClassParent();
    return parent ? TypeInfoObject(ClassTypeInfo(parent)) : nullptr;
}

Integer TQuClassTypeInfo::PropertyCount() const
{
    Integer count = 0;
    for (TClass cls = ClassRef(); cls; cls = cls->ClassParent()) count += OwnCount(cls);
    return count;
}

IQuPropInfo TQuClassTypeInfo::Properties(Integer Index) const
{
    if (Index < 0) return nullptr;
    // Each class that Index passes takes its own count off it. With 3 own properties and 2 in the
    // parent, index 4 becomes 1 and gives the parent's second. The result points at the class's
    // record without owning it.
    for (TClass cls = ClassRef(); cls; cls = cls->ClassParent()) {
        if (Index < OwnCount(cls)) return std::make_shared<TQuPropInfo>(cls->OwnProperties()[Index].get());
        Index -= OwnCount(cls);
    }
    return nullptr;
}

IQuPropInfo TQuClassTypeInfo::PropByName(const AnsiString& Name) const
{
    const PPropInfo prop = GetPropInfo(ClassRef(), Name);
    return prop ? std::make_shared<TQuPropInfo>(prop) : nullptr;
}

AnsiString OrdinalValueName(PTypeInfo TypeInfo, Int64 Value)
{
    Int64 value = Value;
    // Narrowing first drops stray high bits and restores the sign: 255 read as otSByte is -1, and
    // -1 read as otUByte is 255.
    switch (TypeInfo->OrdType) {
    case otSByte: value = static_cast<int8_t>(Value); break;
    case otUByte: value = static_cast<uint8_t>(Value); break;
    case otSWord: value = static_cast<int16_t>(Value); break;
    case otUWord: value = static_cast<uint16_t>(Value); break;
    case otSLong: value = static_cast<int32_t>(Value); break;
    case otULong: value = static_cast<uint32_t>(Value); break;
    }
    // Names are stored from MinValue on, so the value is shifted to an index; the size test covers
    // a list with fewer names than the range has values.
    if (TypeInfo->Kind == tkEnumeration && value >= TypeInfo->MinValue && value <= TypeInfo->MaxValue &&
        size_t(value - TypeInfo->MinValue) < TypeInfo->NameList.size())
        return TypeInfo->NameList[size_t(value - TypeInfo->MinValue)];
    return Format("Value out of range (%s).", {"ordinal=" + IntToStr(value)});
}

namespace {

// Lock guards both Entries and the counts in them; each entry owns its record.
struct TRuntimeTypeInfos {
    struct TEntry {
        std::unique_ptr<TTypeInfo> Info;
        Integer Count;
    };
    std::mutex Lock;
    std::vector<TEntry> Entries;
};

TRuntimeTypeInfos& RuntimeTypeInfos()
{
    static TRuntimeTypeInfos infos;
    return infos;
}

}  // namespace

PTypeInfo AddRuntimeTypeInfo(std::unique_ptr<TTypeInfo> Info)
{
    TRuntimeTypeInfos& infos = RuntimeTypeInfos();
    const std::lock_guard<std::mutex> guard(infos.Lock);
    // The record itself is on the heap, so the pointer returned stays valid when the vector grows
    // and moves its entries.
    infos.Entries.push_back({std::move(Info), 1});
    return infos.Entries.back().Info.get();
}

void AddRuntimeTypeInfo(PTypeInfo Info)
{
    TRuntimeTypeInfos& infos = RuntimeTypeInfos();
    const std::lock_guard<std::mutex> guard(infos.Lock);
    // A record that isn't listed is passed over without effect.
    for (auto& entry : infos.Entries)
        if (entry.Info.get() == Info) ++entry.Count;
}

void RemoveTypeInfo(PTypeInfo Info)
{
    // Declared outside the locked block so that the record outlives its entry: Kind and CompType
    // are still read below, and the record is freed when the function returns.
    std::unique_ptr<TTypeInfo> freed;
    {
        TRuntimeTypeInfos& infos = RuntimeTypeInfos();
        const std::lock_guard<std::mutex> guard(infos.Lock);
        const auto found = std::find_if(infos.Entries.begin(), infos.Entries.end(),
                                        [&](const auto& entry) { return entry.Info.get() == Info; });
        if (found == infos.Entries.end() || --found->Count > 0) return;
        freed = std::move(found->Info);
        infos.Entries.erase(found);
    }
    // Runs after the lock is released, because the nested call takes the same non-recursive mutex.
    // A listed element type loses one count here, while adding a set takes none for it, so whoever
    // lists the set must hold that count.
    if (freed->Kind == tkSet && freed->CompType) RemoveTypeInfo(freed->CompType);
}

Integer RuntimeTypeInfoCount()
{
    TRuntimeTypeInfos& infos = RuntimeTypeInfos();
    const std::lock_guard<std::mutex> guard(infos.Lock);
    return Integer(infos.Entries.size());
}
