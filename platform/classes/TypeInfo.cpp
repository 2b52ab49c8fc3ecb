// Type information records, enumeration and set names, identifier maps.

#include "platform/classes/TypeInfo.h"

#include "platform/classes/ClassesConsts.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

TTypeInfo Ordinal(TTypeKind kind, const char* name, TOrdType ordType, Int64 minValue, Int64 maxValue)
{
    TTypeInfo info;
    info.Kind = kind;
    info.Name = name;
    info.OrdType = ordType;
    info.MinValue = minValue;
    info.MaxValue = maxValue;
    return info;
}

TTypeInfo Float(const char* name, TFloatType floatType)
{
    TTypeInfo info;
    info.Kind = tkFloat;
    info.Name = name;
    info.FloatType = floatType;
    return info;
}

// Sets only Kind and Name. The builders below add what their kind needs, and the other fields keep
// the defaults from the header; EnumTypeInfo relies on MinValue being 0.
TTypeInfo Simple(TTypeKind kind, const char* name)
{
    TTypeInfo info;
    info.Kind = kind;
    info.Name = name;
    return info;
}

// A range without negative values gets an unsigned type: 0..255 gives otUByte, 0..256 otUWord.
// With a negative minimum both ends must fit the signed type, so -1..200 needs otSWord because 200
// exceeds 127.
TOrdType SmallestOrdType(Int64 minValue, Int64 maxValue)
{
    if (minValue >= 0) return maxValue <= UINT8_MAX ? otUByte : maxValue <= UINT16_MAX ? otUWord : otULong;
    if (minValue >= INT8_MIN && maxValue <= INT8_MAX) return otSByte;
    return minValue >= INT16_MIN && maxValue <= INT16_MAX ? otSWord : otSLong;
}

// The blank-trimmed pieces of a comma-separated list.
std::vector<AnsiString> SplitList(const AnsiString& text)
{
    std::vector<AnsiString> pieces;
    // The <= gives a piece after a trailing comma too: "a," yields "a" and then, with start 2
    // equal to the size, an empty piece. An empty text likewise yields one empty piece, which
    // callers have to expect.
    for (size_t start = 0; start <= text.size();) {
        // Without a further comma find returns npos; clamping it to the size takes the rest of the
        // text and makes the next start size + 1, which ends the loop.
        const size_t comma = std::min(text.find(',', start), text.size());
        pieces.push_back(Trim(text.substr(start, comma - start)));
        start = comma + 1;
    }
    return pieces;
}

bool IsEnumeration(PTypeInfo type)
{
    return type->Kind == tkEnumeration;
}

struct TIdentFunctions {
    TIdentToInt toInt;
    TIntToIdent toIdent;
};

// One lock for the class records and the identifier maps. It is not recursive, so code holding it
// must not call ClassTypeInfo, RegisterIntegerConsts or the Find functions. Being a local static,
// it is created on first use and so is ready for registrations made during static initialisation.
std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Call this only with RegistryMutex held, and keep no reference or iterator past the lock.
std::map<PTypeInfo, TIdentFunctions>& IdentMaps()
{
    static std::map<PTypeInfo, TIdentFunctions> maps;
    return maps;
}

}  // namespace

PTypeInfo TypeInfoOf(TTypeTag<bool>)
{
    // Boolean is an enumeration whose names stand at their values, False at 0 and True at 1, so it
    // is read and written by name like other enumerations.
    static const TTypeInfo info = EnumTypeInfo("Boolean", "False, True");
    return &info;
}

// Each expansion owns one static record. Its address serves as the identity of the type, in
// comparisons and as the key of the identifier maps, so the functions must keep returning the same
// pointer.
#define ZV_ORDINAL_TYPE(CType, Kind, Name, OrdType, Min, Max)                 \
    PTypeInfo TypeInfoOf(TTypeTag<CType>)                                     \
    {                                                                         \
        static const TTypeInfo info = Ordinal(Kind, Name, OrdType, Min, Max); \
        return &info;                                                         \
    }
// The range 0..255 agrees with ToValue, which widens a char through unsigned char and so never
// yields a negative ordinal.
ZV_ORDINAL_TYPE(char, tkChar, "Char", otUByte, 0, UINT8_MAX)
ZV_ORDINAL_TYPE(WideChar, tkWChar, "WideChar", otUWord, 0, UINT16_MAX)
ZV_ORDINAL_TYPE(ShortInt, tkInteger, "ShortInt", otSByte, INT8_MIN, INT8_MAX)
ZV_ORDINAL_TYPE(Byte, tkInteger, "Byte", otUByte, 0, UINT8_MAX)
ZV_ORDINAL_TYPE(SmallInt, tkInteger, "SmallInt", otSWord, INT16_MIN, INT16_MAX)
ZV_ORDINAL_TYPE(Word, tkInteger, "Word", otUWord, 0, UINT16_MAX)
ZV_ORDINAL_TYPE(Integer, tkInteger, "Integer", otSLong, INT32_MIN, INT32_MAX)
ZV_ORDINAL_TYPE(Cardinal, tkInteger, "Cardinal", otULong, 0, UINT32_MAX)
ZV_ORDINAL_TYPE(Int64, tkInt64, "Int64", otSLong, INT64_MIN, INT64_MAX)
#undef ZV_ORDINAL_TYPE

PTypeInfo TypeInfoOf(TTypeTag<Single>)
{
    static const TTypeInfo info = Float("Single", ftSingle);
    return &info;
}

PTypeInfo TypeInfoOf(TTypeTag<Double>)
{
    static const TTypeInfo info = Float("Double", ftDouble);
    return &info;
}

PTypeInfo TypeInfoOf(TTypeTag<Extended>)
{
    static const TTypeInfo info = Float("Extended", ftExtended);
    return &info;
}

PTypeInfo TypeInfoOf(TTypeTag<AnsiString>)
{
    static const TTypeInfo info = Simple(tkLString, "AnsiString");
    return &info;
}

PTypeInfo TypeInfoOf(TTypeTag<WideString>)
{
    static const TTypeInfo info = Simple(tkWString, "WideString");
    return &info;
}

PTypeInfo TypeInfoTDateTime()
{
    // A copy of Double's record with an address of its own; that address is what tells date-time
    // properties from other Double ones. Kind and FloatType stay those of Double.
    static const TTypeInfo info = AliasTypeInfo(TypeInfo<Double>(), "TDateTime");
    return &info;
}

// Creates the record of a class on the first request and returns the same pointer afterwards.
// Entries are not removed, so the pointer remains valid while the map exists.
PTypeInfo ClassTypeInfo(TClass AClass)
{
    static std::map<TClass, std::unique_ptr<TTypeInfo>> infos;
    std::lock_guard lock(RegistryMutex());
    // Indexing inserts a null entry for a class not seen before, which the test below then fills.
    // Lookup and filling happen under one lock, so two threads cannot both create the record.
    auto& info = infos[AClass];
    if (!info) {
        info = std::make_unique<TTypeInfo>(Simple(tkClass, ""));
        info->Name = AClass->ClassName();
        info->ClassType = AClass;
    }
    return info.get();
}

TTypeInfo EnumTypeInfo(const AnsiString& Name, const char* CommaSeparatedNames)
{
    TTypeInfo info = Simple(tkEnumeration, "");
    info.Name = Name;
    info.NameList = SplitList(CommaSeparatedNames);
    // Names are matched to values by position alone. ZV_ENUM passes the enumerators as written, so
    // an explicit value such as "a = 5" would shift the numbering and is refused. A trailing comma
    // gives an empty name and raises as well.
    for (const AnsiString& name : info.NameList)
        if (name.empty() || name.find('=') != AnsiString::npos)
            throw std::logic_error("enumeration " + Name + ": names must be plain identifiers");
    // MinValue is 0, so three names give the range 0..2.
    info.MaxValue = static_cast<Int64>(info.NameList.size()) - 1;
    info.OrdType = SmallestOrdType(0, info.MaxValue);
    return info;
}

TTypeInfo AliasTypeInfo(PTypeInfo Base, const AnsiString& Name)
{
    TTypeInfo info = *Base;
    info.Name = Name;
    return info;
}

// CompType is kept as a pointer, so the element's record must outlive this one. The set's own
// MinValue and MaxValue stay 0; the element range is read from CompType.
TTypeInfo SetTypeInfo(const AnsiString& Name, PTypeInfo CompType)
{
    TTypeInfo info = Simple(tkSet, "");
    info.Name = Name.empty() ? "set of " + CompType->Name : Name;
    info.CompType = CompType;
    info.OrdType = CompType->OrdType;
    return info;
}

TTypeInfo SubrangeTypeInfo(const AnsiString& Name, Int64 MinValue, Int64 MaxValue)
{
    TTypeInfo info = Ordinal(tkInteger, "", SmallestOrdType(MinValue, MaxValue), MinValue, MaxValue);
    // An unnamed subrange is called after its bounds, for example "0..31".
    info.Name = Name.empty() ? IntToStr(MinValue) + ".." + IntToStr(MaxValue) : Name;
    return info;
}

TTypeInfo MethodTypeInfo(const AnsiString& Name, const std::type_info& Delegate)
{
    TTypeInfo info = Simple(tkMethod, "");
    // A given name wins; otherwise TNotifyEvent is recognised by its C++ type and other signatures
    // share the name "TMethod".
    info.Name = !Name.empty() ? Name : Delegate == typeid(TNotifyEvent) ? "TNotifyEvent" : "TMethod";
    info.MethodType = &Delegate;
    return info;
}

TTypeInfo InterfaceTypeInfo(const AnsiString& Name, PTypeInfo Parent, const TIntfFlags& Flags, const TGUID& Guid,
                            Integer MethodCount, const AnsiString& UnitName)
{
    TTypeInfo info = Simple(tkInterface, "");
    info.Name = Name;
    info.IntfParent = Parent;
    info.IntfFlags = Flags;
    info.Guid = Guid;
    info.MethodCount = MethodCount;
    info.UnitName = UnitName;
    return info;
}

TTypeInfo DynArrayTypeInfo(const AnsiString& Name, Integer ElementSize, PTypeInfo ElementType, bool ElementsNeedCleanup,
                           Integer VarType, const AnsiString& UnitName)
{
    TTypeInfo info = Simple(tkDynArray, "");
    info.Name = Name;
    info.ElSize = ElementSize;
    info.ElType = ElementType;
    info.ElNeedsCleanup = ElementsNeedCleanup;
    info.VarType = VarType;
    info.UnitName = UnitName;
    return info;
}

AnsiString GetEnumName(PTypeInfo TypeInfo, Integer Value)
{
    // Types other than enumerations have no names, so the number is returned without a range
    // check.
    if (!IsEnumeration(TypeInfo)) return IntToStr(Value);
    if (Value < TypeInfo->MinValue || Value > TypeInfo->MaxValue) return {};
    return TypeInfo->NameList[Value - TypeInfo->MinValue];
}

Integer GetEnumValue(PTypeInfo TypeInfo, const AnsiString& Name)
{
    if (!IsEnumeration(TypeInfo)) {
        Int64 value = 0;
        const bool valid = TryStrToInt64(Name, value) && value >= TypeInfo->MinValue && value <= TypeInfo->MaxValue;
        // As -1 means "not found", a negative number cannot be returned: "-5" lies within
        // ShortInt's range but still gives -1.
        return valid && value >= 0 ? static_cast<Integer>(value) : -1;
    }
    for (size_t i = 0; i < TypeInfo->NameList.size(); ++i)
        if (SameText(TypeInfo->NameList[i], Name)) return static_cast<Integer>(TypeInfo->MinValue + i);
    return -1;
}

AnsiString SetToString(PTypeInfo SetType, const TSetValue& Value, bool Brackets)
{
    const PTypeInfo element = SetType->CompType;
    AnsiString text;
    // Limits the loop to the 256 bits of a TSetValue, and the start below to 0. An element type as
    // wide as Integer would otherwise run past the bitset, where test throws.
    const Int64 last = std::min<Int64>(element->MaxValue, static_cast<Int64>(Value.size()) - 1);
    for (Int64 e = std::max<Int64>(element->MinValue, 0); e <= last; ++e) {
        if (!Value.test(e)) continue;
        if (!text.empty()) text += ',';
        text += GetEnumName(element, static_cast<Integer>(e));
    }
    return Brackets ? "[" + text + "]" : text;
}

// Removes one bracket at each end, independently of the other, then looks up the pieces: "[fsBold,
// fsItalic]" becomes "fsBold" and "fsItalic", and each sets the bit of its ordinal. A repeated
// name sets the same bit again.
TSetValue StringToSet(PTypeInfo SetType, const AnsiString& Value)
{
    AnsiString text = Trim(Value);
    if (!text.empty() && text.front() == '[') text.erase(0, 1);
    if (!text.empty() && text.back() == ']') text.pop_back();
    TSetValue result;
    for (const AnsiString& name : SplitList(text)) {
        // "[]" leaves an empty text, which SplitList returns as one empty piece; skipping it gives
        // the empty set. Doubled commas pass the same way.
        if (name.empty()) continue;
        const Integer element = GetEnumValue(SetType->CompType, name);
        if (element < 0) throw EPropertyError(rtlconsts::SInvalidPropertyElement, {name});
        result.set(element);
    }
    return result;
}

void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToIntFn, TIntToIdent IntToIdentFn)
{
    std::lock_guard lock(RegistryMutex());
    // Keyed by the address of the record, so an alias of Integer has a map separate from
    // Integer's. Registering a type again replaces its functions.
    IdentMaps()[IntegerType] = {IdentToIntFn, IntToIdentFn};
}

TIdentToInt FindIdentToInt(PTypeInfo IntegerType)
{
    std::lock_guard lock(RegistryMutex());
    const auto found = IdentMaps().find(IntegerType);
    // The function pointer is copied out under the lock and called by the caller after its
    // release, so the conversion function may use the registry itself. An unregistered type gives
    // null.
    return found == IdentMaps().end() ? nullptr : found->second.toInt;
}

TIntToIdent FindIntToIdent(PTypeInfo IntegerType)
{
    std::lock_guard lock(RegistryMutex());
    const auto found = IdentMaps().find(IntegerType);
    return found == IdentMaps().end() ? nullptr : found->second.toIdent;
}

// Scans in map order and takes the first match. Int is written only on success, so the caller's
// value survives a failed lookup.
bool IdentToInt(const AnsiString& Ident, Integer& Int, const TIdentMapEntry* Map, size_t Count)
{
    for (size_t i = 0; i < Count; ++i) {
        if (SameText(Map[i].Name, Ident)) {
            Int = Map[i].Value;
            return true;
        }
    }
    return false;
}

// When several entries share a value, the first one supplies the name, so the preferred identifier
// must stand earlier in the map. Ident is left unchanged if none matches.
bool IntToIdent(Integer Int, AnsiString& Ident, const TIdentMapEntry* Map, size_t Count)
{
    for (size_t i = 0; i < Count; ++i) {
        if (Map[i].Value == Int) {
            Ident = Map[i].Name;
            return true;
        }
    }
    return false;
}
