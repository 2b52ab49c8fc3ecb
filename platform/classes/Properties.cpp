// Published property lists and typed access to property values.

#include "platform/classes/ClassesConsts.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

namespace {

// The kinds whose values travel as Int64. Since tkInt64 is among them, the Int64 accessors can
// simply forward to the ordinal ones.
const TTypeKinds ordinalKinds{tkInteger, tkChar, tkEnumeration, tkWChar, tkInt64};

// The variant alternative that carries values of a kind.
size_t ValueIndex(TTypeKind kind)
{
    // The numbers must follow the order of the alternatives in TPropValue. Kinds not listed share
    // 0, the Int64 alternative.
    switch (kind) {
        case tkFloat:
            return 1;
        case tkLString:
            return 2;
        case tkWString:
            return 3;
        case tkSet:
            return 4;
        case tkClass:
            return 5;
        case tkMethod:
            return 6;
        default:
            return 0;
    }
}

// Collects ancestors first by recursion, down from the root class. The list holds plain pointers
// to the records kept by the classes and owns none of them.
TPropList BuildList(TClass cls)
{
    if (!cls) return {};
    TPropList list = BuildList(cls->ClassParent());
    for (const auto& prop : cls->OwnProperties()) {
        // A property declared again under the same name, in any case, takes over its ancestor's
        // slot. A parent with A and B and a child with B and C give A, the child's B, C: no name
        // appears twice and the order stays that of the first declaration.
        const auto same =
            std::find_if(list.begin(), list.end(), [&](PPropInfo p) { return SameText(p->Name, prop->Name); });
        if (same != list.end()) {
            *same = prop.get();
        } else {
            list.push_back(prop.get());
        }
    }
    return list;
}

// The full list of a class, rebuilt when registrations changed since it was made.
std::shared_ptr<const TPropList> CachedList(TClass cls)
{
    struct TCached {
        unsigned generation;
        std::shared_ptr<const TPropList> list;
    };
    static std::mutex mutex;
    static std::map<TClass, TCached> cache;
    // Read before the list is built. If a registration slips in between, the list is stored under
    // the older number and the next call builds it again, rather than a stale list passing for a
    // current one.
    const unsigned generation = ClassRegistrationGeneration();
    // Held while building too, so two threads asking for the same class do not build its list
    // twice.
    std::lock_guard lock(mutex);
    auto found = cache.find(cls);
    if (found == cache.end() || found->second.generation != generation) {
        auto list = std::make_shared<const TPropList>(BuildList(cls));
        found = cache.insert_or_assign(cls, TCached{generation, std::move(list)}).first;
    }
    // Returns a share in the list, so a caller that keeps it is not affected when a later call
    // replaces the cache entry.
    return found->second.list;
}

// Hands the property back so that the check can sit inside the call that uses it. It runs before
// std::get, so a wrong kind raises EPropertyError with the type's name instead of a bad variant
// access.
PPropInfo CheckKind(PPropInfo prop, const TTypeKinds& kinds)
{
    if (!kinds.Contains(prop->PropType->Kind))
        throw EPropertyError(rtlconsts::SInvalidPropertyType, {prop->PropType->Name});
    return prop;
}

TPropValue GetValue(TObject* instance, PPropInfo prop)
{
    return prop->Get(instance, *prop);
}

void SetValue(TObject* instance, PPropInfo prop, const TPropValue& value)
{
    // An empty Set function is what marks a property as read-only; the typed setters below meet
    // this test here, after their own checks.
    if (!prop->Set) throw EPropertyError(rtlconsts::SReadOnlyProperty);
    prop->Set(instance, *prop, value);
}

}  // namespace

namespace typeinfo_detail {

void RaiseInvalidValue()
{
    throw EPropertyError(rtlconsts::SInvalidPropertyValue);
}

// Raises the same error as a name that FindPropInfo cannot find: for this instance the property
// does not exist.
void RaiseWrongInstance(const TPropInfo& prop)
{
    throw EPropertyError(rtlconsts::SUnknownProperty, {prop.Name});
}

void CheckTypeOverride(const TPropInfo& prop, PTypeInfo newType)
{
    // Types may be swapped as long as the same variant alternative carries them: tkInteger to
    // tkEnumeration passes, as both are 0, while tkLString to tkWString, 2 against 3, does not. It
    // throws logic_error because the mistake lies in a declaration, not in a value.
    if (ValueIndex(newType->Kind) != ValueIndex(prop.PropType->Kind))
        throw std::logic_error("property " + prop.Name + ": type " + newType->Name + " does not fit its C++ type");
}

}  // namespace typeinfo_detail

// Compares names without regard to case and returns null for an unknown one; FindPropInfo is the
// variant that throws.
PPropInfo GetPropInfo(TClass AClass, const AnsiString& PropName)
{
    for (PPropInfo prop : *CachedList(AClass))
        if (SameText(prop->Name, PropName)) return prop;
    return nullptr;
}

PPropInfo GetPropInfo(const TObject* Instance, const AnsiString& PropName)
{
    return GetPropInfo(Instance->ClassType(), PropName);
}

// The accessors taking a property name resolve it through here, so a misspelled name raises an
// error and the overloads taking a PPropInfo are not handed null.
PPropInfo FindPropInfo(const TObject* Instance, const AnsiString& PropName)
{
    PPropInfo prop = GetPropInfo(Instance, PropName);
    if (!prop) throw EPropertyError(rtlconsts::SUnknownProperty, {PropName});
    return prop;
}

PPropInfo GetPropInfo(const TObject* Instance, const AnsiString& PropName, const TTypeKinds& AKinds)
{
    PPropInfo prop = GetPropInfo(Instance, PropName);
    // A property of another kind is treated like a missing one, so null does not tell the two
    // apart.
    return prop && AKinds.Contains(prop->PropType->Kind) ? prop : nullptr;
}

TPropList GetPropList(TClass AClass)
{
    // Copies the cached list; the caller may filter or sort the result without touching the cache.
    return *CachedList(AClass);
}

TPropList GetPropList(const TObject* Instance)
{
    return GetPropList(Instance->ClassType());
}

TPropList GetPropList(TClass AClass, const TTypeKinds& TypeKinds, bool SortList)
{
    TPropList list = *CachedList(AClass);
    // Works on the copy. Without SortList the remaining properties keep their order, ancestors'
    // first.
    std::erase_if(list, [&](PPropInfo prop) { return !TypeKinds.Contains(prop->PropType->Kind); });
    if (SortList) {
        std::stable_sort(list.begin(), list.end(),
                         [](PPropInfo a, PPropInfo b) { return CompareText(a->Name, b->Name) < 0; });
    }
    return list;
}

bool IsPublishedProp(TClass AClass, const AnsiString& PropName)
{
    return GetPropInfo(AClass, PropName) != nullptr;
}

bool IsPublishedProp(const TObject* Instance, const AnsiString& PropName)
{
    return IsPublishedProp(Instance->ClassType(), PropName);
}

bool IsStoredProp(TObject* Instance, PPropInfo PropInfo)
{
    // A property without a Stored function counts as stored; otherwise the instance decides.
    return !PropInfo->Stored || PropInfo->Stored(Instance);
}

bool IsStoredProp(TObject* Instance, const AnsiString& PropName)
{
    return IsStoredProp(Instance, FindPropInfo(Instance, PropName));
}

bool PropIsType(const TObject* Instance, const AnsiString& PropName, TTypeKind TypeKind)
{
    // Throws for an unknown name rather than returning false, because PropType looks it up with
    // FindPropInfo.
    return PropType(Instance, PropName) == TypeKind;
}

TTypeKind PropType(const TObject* Instance, const AnsiString& PropName)
{
    return FindPropInfo(Instance, PropName)->PropType->Kind;
}

TClass GetObjectPropClass(PPropInfo PropInfo)
{
    // The class the property was declared with, not that of the object it holds at the moment; no
    // instance is needed.
    return CheckKind(PropInfo, {tkClass})->PropType->ClassType;
}

Int64 GetOrdProp(TObject* Instance, PPropInfo PropInfo)
{
    return std::get<Int64>(GetValue(Instance, CheckKind(PropInfo, ordinalKinds)));
}

Int64 GetOrdProp(TObject* Instance, const AnsiString& PropName)
{
    return GetOrdProp(Instance, FindPropInfo(Instance, PropName));
}

void SetOrdProp(TObject* Instance, PPropInfo PropInfo, Int64 Value)
{
    const PTypeInfo type = CheckKind(PropInfo, ordinalKinds)->PropType;
    // The bounds belong to the property's type and are inclusive. The test comes before the
    // setter, so with a range of 0 to 255 a value of 256 raises an error and leaves the object
    // unchanged.
    if (Value < type->MinValue || Value > type->MaxValue) typeinfo_detail::RaiseInvalidValue();
    SetValue(Instance, PropInfo, Value);
}

void SetOrdProp(TObject* Instance, const AnsiString& PropName, Int64 Value)
{
    SetOrdProp(Instance, FindPropInfo(Instance, PropName), Value);
}

AnsiString GetEnumProp(TObject* Instance, PPropInfo PropInfo)
{
    // The kind check happens inside GetOrdProp, which admits any ordinal kind and not just
    // enumerations.
    return GetEnumName(PropInfo->PropType, static_cast<Integer>(GetOrdProp(Instance, PropInfo)));
}

AnsiString GetEnumProp(TObject* Instance, const AnsiString& PropName)
{
    return GetEnumProp(Instance, FindPropInfo(Instance, PropName));
}

void SetEnumProp(TObject* Instance, PPropInfo PropInfo, const AnsiString& Value)
{
    const Integer value = GetEnumValue(CheckKind(PropInfo, ordinalKinds)->PropType, Value);
    // A negative number means that the type has no such name. It is caught here so that the error
    // can quote the text; SetOrdProp would report only an invalid value.
    if (value < 0) throw EPropertyError(rtlconsts::SInvalidPropertyElement, {Value});
    SetOrdProp(Instance, PropInfo, value);
}

void SetEnumProp(TObject* Instance, const AnsiString& PropName, const AnsiString& Value)
{
    SetEnumProp(Instance, FindPropInfo(Instance, PropName), Value);
}

TSetValue GetSetValue(TObject* Instance, PPropInfo PropInfo)
{
    return std::get<TSetValue>(GetValue(Instance, CheckKind(PropInfo, {tkSet})));
}

void SetSetValue(TObject* Instance, PPropInfo PropInfo, const TSetValue& Value)
{
    SetValue(Instance, CheckKind(PropInfo, {tkSet}), Value);
}

AnsiString GetSetProp(TObject* Instance, PPropInfo PropInfo, bool Brackets)
{
    return SetToString(PropInfo->PropType, GetSetValue(Instance, PropInfo), Brackets);
}

AnsiString GetSetProp(TObject* Instance, const AnsiString& PropName, bool Brackets)
{
    return GetSetProp(Instance, FindPropInfo(Instance, PropName), Brackets);
}

void SetSetProp(TObject* Instance, PPropInfo PropInfo, const AnsiString& Value)
{
    // The kind is checked before the text is parsed, since StringToSet needs a set type to look up
    // the element names.
    SetSetValue(Instance, PropInfo, StringToSet(CheckKind(PropInfo, {tkSet})->PropType, Value));
}

void SetSetProp(TObject* Instance, const AnsiString& PropName, const AnsiString& Value)
{
    SetSetProp(Instance, FindPropInfo(Instance, PropName), Value);
}

Extended GetFloatProp(TObject* Instance, PPropInfo PropInfo)
{
    return std::get<Extended>(GetValue(Instance, CheckKind(PropInfo, {tkFloat})));
}

Extended GetFloatProp(TObject* Instance, const AnsiString& PropName)
{
    return GetFloatProp(Instance, FindPropInfo(Instance, PropName));
}

void SetFloatProp(TObject* Instance, PPropInfo PropInfo, Extended Value)
{
    SetValue(Instance, CheckKind(PropInfo, {tkFloat}), Value);
}

void SetFloatProp(TObject* Instance, const AnsiString& PropName, Extended Value)
{
    SetFloatProp(Instance, FindPropInfo(Instance, PropName), Value);
}

AnsiString GetStrProp(TObject* Instance, PPropInfo PropInfo)
{
    // A wide property is read as it is and encoded as UTF-8. GetWideStrProp redirects the other
    // way, but each does so only for the other's kind, so the two cannot call each other
    // endlessly; a kind that is no string fails in CheckKind.
    if (PropInfo->PropType->Kind == tkWString) return UTF8Encode(GetWideStrProp(Instance, PropInfo));
    return std::get<AnsiString>(GetValue(Instance, CheckKind(PropInfo, {tkLString})));
}

AnsiString GetStrProp(TObject* Instance, const AnsiString& PropName)
{
    return GetStrProp(Instance, FindPropInfo(Instance, PropName));
}

void SetStrProp(TObject* Instance, PPropInfo PropInfo, const AnsiString& Value)
{
    // The text is taken as UTF-8 when the property is wide; for a tkLString property it is passed
    // on unchanged.
    if (PropInfo->PropType->Kind == tkWString) return SetWideStrProp(Instance, PropInfo, UTF8Decode(Value));
    SetValue(Instance, CheckKind(PropInfo, {tkLString}), Value);
}

void SetStrProp(TObject* Instance, const AnsiString& PropName, const AnsiString& Value)
{
    SetStrProp(Instance, FindPropInfo(Instance, PropName), Value);
}

WideString GetWideStrProp(TObject* Instance, PPropInfo PropInfo)
{
    if (PropInfo->PropType->Kind == tkLString) return UTF8Decode(GetStrProp(Instance, PropInfo));
    return std::get<WideString>(GetValue(Instance, CheckKind(PropInfo, {tkWString})));
}

WideString GetWideStrProp(TObject* Instance, const AnsiString& PropName)
{
    return GetWideStrProp(Instance, FindPropInfo(Instance, PropName));
}

void SetWideStrProp(TObject* Instance, PPropInfo PropInfo, const WideString& Value)
{
    // Mirrors SetStrProp: wide text reaches a tkLString property as UTF-8, so a caller can use
    // either string type with either kind.
    if (PropInfo->PropType->Kind == tkLString) return SetStrProp(Instance, PropInfo, UTF8Encode(Value));
    SetValue(Instance, CheckKind(PropInfo, {tkWString}), Value);
}

void SetWideStrProp(TObject* Instance, const AnsiString& PropName, const WideString& Value)
{
    SetWideStrProp(Instance, FindPropInfo(Instance, PropName), Value);
}

Int64 GetInt64Prop(TObject* Instance, PPropInfo PropInfo)
{
    return GetOrdProp(Instance, PropInfo);
}

Int64 GetInt64Prop(TObject* Instance, const AnsiString& PropName)
{
    return GetOrdProp(Instance, PropName);
}

void SetInt64Prop(TObject* Instance, PPropInfo PropInfo, Int64 Value)
{
    SetOrdProp(Instance, PropInfo, Value);
}

void SetInt64Prop(TObject* Instance, const AnsiString& PropName, Int64 Value)
{
    SetOrdProp(Instance, PropName, Value);
}

TObject* GetObjectProp(TObject* Instance, PPropInfo PropInfo, TClass MinClass)
{
    TObject* object = std::get<TObject*>(GetValue(Instance, CheckKind(PropInfo, {tkClass})));
    // An object of an unsuitable class is returned as null, not as an error, and so looks like an
    // empty property. A null MinClass accepts any object.
    return object && MinClass && !object->InheritsFrom(MinClass) ? nullptr : object;
}

TObject* GetObjectProp(TObject* Instance, const AnsiString& PropName, TClass MinClass)
{
    return GetObjectProp(Instance, FindPropInfo(Instance, PropName), MinClass);
}

void SetObjectProp(TObject* Instance, PPropInfo PropInfo, TObject* Value)
{
    SetValue(Instance, CheckKind(PropInfo, {tkClass}), Value);
}

void SetObjectProp(TObject* Instance, const AnsiString& PropName, TObject* Value)
{
    SetObjectProp(Instance, FindPropInfo(Instance, PropName), Value);
}

TMethod GetMethodProp(TObject* Instance, PPropInfo PropInfo)
{
    return std::get<TMethod>(GetValue(Instance, CheckKind(PropInfo, {tkMethod})));
}

TMethod GetMethodProp(TObject* Instance, const AnsiString& PropName)
{
    return GetMethodProp(Instance, FindPropInfo(Instance, PropName));
}

void SetMethodProp(TObject* Instance, PPropInfo PropInfo, const TMethod& Value)
{
    SetValue(Instance, CheckKind(PropInfo, {tkMethod}), Value);
}

void SetMethodProp(TObject* Instance, const AnsiString& PropName, const TMethod& Value)
{
    SetMethodProp(Instance, FindPropInfo(Instance, PropName), Value);
}

// Connects an event to a handler found by name among Root's published methods. Both checks come
// before the assignment, so a failure leaves the event as it was.
void BindMethodProp(TObject* Instance, PPropInfo PropInfo, TObject* Root, const AnsiString& MethodName)
{
    const TPublishedMethod* method = Root->MethodAddress(MethodName);
    if (!method) throw EPropertyError(rtlconsts::SMethodNotFound, {MethodName});
    // Compares the signatures themselves, not their addresses, so equal ones described separately
    // still match. CheckKind also turns away a property that is no event, but an unknown method
    // name is reported first.
    if (*method->Signature != *CheckKind(PropInfo, {tkMethod})->PropType->MethodType)
        throw EPropertyError(rtlconsts::SInvalidHandlerSignature, {method->Name, PropInfo->Name});
    // The handler is bound to Root, so it runs on the form and not on the component that raises
    // the event.
    SetMethodProp(Instance, PropInfo, method->Bind(Root));
}
