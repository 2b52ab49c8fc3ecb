#pragma once
// Reflection: type information and published properties.
//
// A class publishes its properties once, in its .cpp, through getter and setter member functions,
// fields or callables taking the object. A static member (declared in the class as
// `static const TPublished<TButton> Published;`) may name private members; a constant in an anonymous
// namespace works for public ones. Either runs when the program links the class's object file.
//
//     const TPublished<TButton> TButton::Published = TPublished<TButton>()
//         .Property("Caption", &TButton::GetCaption, &TButton::SetCaption)
//         .Property("Cancel", &TButton::FCancel, &TButton::SetCancel).Default(false)
//         .Property("Color", &TButton::GetColor, &TButton::SetColor).Type(TypeInfoTColor()).Default(clBtnFace)
//         .Property("Font", &TButton::GetFont, &TButton::SetFont)
//         .Property("OnClick", &TButton::FOnClick)           // a field alone: read and written directly
//         .Property("Handle", &TButton::GetHandle)           // a getter alone: read-only
//         .Method("ButtonClick", &TButton::ButtonClick);     // a published handler, bound by name
//
// The value type comes from the getter and decides the kind: integers, Int64, bool, char, WideChar,
// enumerations (declared with ZV_ENUM), Single/Double/Extended, AnsiString, WideString, Set<...>,
// pointers to TObject descendants and TDelegate<...> events. A name registers the class by name too.
// Inherited properties come first; a class may publish an inherited name again (for another default).

#include "platform/classes/Sets.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/TObject.h"

#include <bitset>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

enum TTypeKind {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkInt64,
    tkInterface,
    tkDynArray
};
using TTypeKinds = Set<TTypeKind, tkUnknown, tkDynArray>;
inline const TTypeKinds tkAny{tkInteger, tkChar,    tkEnumeration, tkFloat,     tkSet,   tkClass,   tkMethod,
                              tkWChar,   tkLString, tkWString,     tkInterface, tkInt64, tkDynArray};
inline const TTypeKinds tkMethods{tkMethod};
inline const TTypeKinds tkProperties = tkAny - tkMethods;

enum TIntfFlag { ifHasGuid, ifDispInterface, ifDispatch };
using TIntfFlags = Set<TIntfFlag, ifHasGuid, ifDispatch>;

enum TOrdType { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType { ftSingle, ftDouble, ftExtended };

// A set value of up to 256 elements, bit n for the ordinal value n.
using TSetValue = std::bitset<256>;

struct TTypeInfo;
using PTypeInfo = const TTypeInfo*;
using PPropInfo = const TPropInfo*;
using TPropList = std::vector<PPropInfo>;

struct TTypeInfo {
    TTypeKind Kind = tkUnknown;
    AnsiString Name;
    TOrdType OrdType = otSLong;  // integer, char, enumeration and set element kinds
    Int64 MinValue = 0;          // ordinal kinds and Int64
    Int64 MaxValue = 0;
    std::vector<AnsiString> NameList;            // enumerations: the names of MinValue .. MaxValue
    PTypeInfo CompType = nullptr;                // sets: the element type
    TFloatType FloatType = ftDouble;             // floats
    TClass ClassType = nullptr;                  // classes
    const std::type_info* MethodType = nullptr;  // methods: typeid(TDelegate<Sig>)
    PTypeInfo IntfParent = nullptr;              // interfaces: the parent interface,
    TIntfFlags IntfFlags;                        // the flags,
    TGUID Guid;                                  // the GUID (with ifHasGuid)
    Integer MethodCount = 0;                     // and the number of methods
    Integer ElSize = 0;                          // dynamic arrays: the size of an element,
    PTypeInfo ElType = nullptr;                  // its type (null when not recorded),
    bool ElNeedsCleanup = false;                 // whether elements are finalised with the array
    Integer VarType = -1;                        // and their variant type code (-1 for none)
    AnsiString UnitName;                         // interfaces and dynamic arrays
};

// A published property's value: ordinal kinds and Int64 as Int64, floats as Extended, strings, sets,
// objects and events.
using TPropValue = std::variant<Int64, Extended, AnsiString, WideString, TSetValue, TObject*, TMethod>;

struct TPropInfo {
    using TGetter = std::function<TPropValue(TObject* Instance, const TPropInfo& Prop)>;
    using TSetter = std::function<void(TObject* Instance, const TPropInfo& Prop, const TPropValue& Value)>;
    static constexpr Integer NoIndex = INT32_MIN;

    AnsiString Name;
    PTypeInfo PropType = nullptr;
    TClass Owner = nullptr;   // the class that publishes it
    Integer Index = NoIndex;  // index specifier, passed to indexed getters and setters
    bool HasDefault = false;  // ordinal and set kinds only
    Int64 Default = 0;
    TSetValue DefaultSet;
    TGetter Get;
    TSetter Set;                                    // empty: read-only
    std::function<bool(TObject* Instance)> Stored;  // empty: always stored
};

// ---- Type information of C++ types ---------------------------------------------------------------

template <class T>
struct TTypeTag {
};

// The type information of T, found through TypeInfoOf(TTypeTag<T>) (declare one next to your own types).
template <class T>
PTypeInfo TypeInfo();

PTypeInfo TypeInfoOf(TTypeTag<bool>);
PTypeInfo TypeInfoOf(TTypeTag<char>);
PTypeInfo TypeInfoOf(TTypeTag<WideChar>);
PTypeInfo TypeInfoOf(TTypeTag<ShortInt>);
PTypeInfo TypeInfoOf(TTypeTag<Byte>);
PTypeInfo TypeInfoOf(TTypeTag<SmallInt>);
PTypeInfo TypeInfoOf(TTypeTag<Word>);
PTypeInfo TypeInfoOf(TTypeTag<Integer>);
PTypeInfo TypeInfoOf(TTypeTag<Cardinal>);
PTypeInfo TypeInfoOf(TTypeTag<Int64>);
PTypeInfo TypeInfoOf(TTypeTag<Single>);
PTypeInfo TypeInfoOf(TTypeTag<Double>);
PTypeInfo TypeInfoOf(TTypeTag<Extended>);
PTypeInfo TypeInfoOf(TTypeTag<AnsiString>);
PTypeInfo TypeInfoOf(TTypeTag<WideString>);

// Double named TDateTime (the C++ type is an alias); give it to .Type() of date-time properties.
PTypeInfo TypeInfoTDateTime();
// The tkClass type information of a class.
PTypeInfo ClassTypeInfo(TClass AClass);

// Builders for type information records that live in a static.
TTypeInfo EnumTypeInfo(const AnsiString& Name, const char* CommaSeparatedNames);
TTypeInfo AliasTypeInfo(PTypeInfo Base, const AnsiString& Name);
TTypeInfo SetTypeInfo(const AnsiString& Name, PTypeInfo CompType);
TTypeInfo SubrangeTypeInfo(const AnsiString& Name, Int64 MinValue, Int64 MaxValue);
TTypeInfo MethodTypeInfo(const AnsiString& Name, const std::type_info& Delegate);
TTypeInfo InterfaceTypeInfo(const AnsiString& Name, PTypeInfo Parent, const TIntfFlags& Flags, const TGUID& Guid,
                            Integer MethodCount, const AnsiString& UnitName);
// ElementType may be null: an element type that was not recorded.
TTypeInfo DynArrayTypeInfo(const AnsiString& Name, Integer ElementSize, PTypeInfo ElementType, bool ElementsNeedCleanup,
                           Integer VarType, const AnsiString& UnitName);

template <class C>
requires std::is_base_of_v<TObject, C> PTypeInfo TypeInfoOf(TTypeTag<C*>)
{
    static const PTypeInfo info = ClassTypeInfo(ClassOf<C>());
    return info;
}

template <class Sig>
PTypeInfo TypeInfoOf(TTypeTag<TDelegate<Sig>>)
{
    static const TTypeInfo info = MethodTypeInfo(AnsiString(), typeid(TDelegate<Sig>));
    return &info;
}

template <class E, int MinEl, int MaxEl>
PTypeInfo TypeInfoOf(TTypeTag<Set<E, MinEl, MaxEl>>)
{
    if constexpr (std::is_enum_v<E>) {
        static const TTypeInfo info = SetTypeInfo(AnsiString(), TypeInfo<E>());
        return &info;
    } else {
        static const TTypeInfo range = SubrangeTypeInfo(AnsiString(), MinEl, MaxEl);
        static const TTypeInfo info = SetTypeInfo(AnsiString(), &range);
        return &info;
    }
}

template <class T>
PTypeInfo TypeInfo()
{
    return TypeInfoOf(TTypeTag<T>{});
}

// Declares an enumeration with its type information: ZV_ENUM(TAlign, alNone, alTop, alBottom);
#define ZV_ENUM(Name, ...)                                               \
    enum Name { __VA_ARGS__ };                                           \
    inline PTypeInfo TypeInfoOf(TTypeTag<Name>)                          \
    {                                                                    \
        static const TTypeInfo info = EnumTypeInfo(#Name, #__VA_ARGS__); \
        return &info;                                                    \
    }

// ---- Enumerations, sets and identifier maps ------------------------------------------------------

// The name of an enumeration value (the number for integer types); empty when out of range.
AnsiString GetEnumName(PTypeInfo TypeInfo, Integer Value);
// The value of a name, ignoring case; -1 when there is none.
Integer GetEnumValue(PTypeInfo TypeInfo, const AnsiString& Name);

// "fsBold,fsItalic", with brackets "[fsBold,fsItalic]"; SetType is a set's type information.
AnsiString SetToString(PTypeInfo SetType, const TSetValue& Value, bool Brackets = false);
// Accepts the text with or without brackets and blanks around the elements; raises EPropertyError
// "Invalid property element: %s" for an unknown element.
TSetValue StringToSet(PTypeInfo SetType, const AnsiString& Value);

struct TIdentMapEntry {
    Integer Value;
    const char* Name;
};
using TIdentToInt = bool (*)(const AnsiString& Ident, Integer& Int);
using TIntToIdent = bool (*)(Integer Int, AnsiString& Ident);

// Identifier names of an integer type (colours, cursors), used when its values are read or written as text.
void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToIntFn, TIntToIdent IntToIdentFn);
TIdentToInt FindIdentToInt(PTypeInfo IntegerType);
TIntToIdent FindIntToIdent(PTypeInfo IntegerType);
// Lookups in a map; identifiers compare ignoring case.
bool IdentToInt(const AnsiString& Ident, Integer& Int, const TIdentMapEntry* Map, size_t Count);
bool IntToIdent(Integer Int, AnsiString& Ident, const TIdentMapEntry* Map, size_t Count);
template <size_t N>
bool IdentToInt(const AnsiString& Ident, Integer& Int, const TIdentMapEntry (&Map)[N])
{
    return IdentToInt(Ident, Int, Map, N);
}
template <size_t N>
bool IntToIdent(Integer Int, AnsiString& Ident, const TIdentMapEntry (&Map)[N])
{
    return IntToIdent(Int, Ident, Map, N);
}

// ---- Published properties ------------------------------------------------------------------------

// The property of that name (ignoring case) or null.
PPropInfo GetPropInfo(TClass AClass, const AnsiString& PropName);
PPropInfo GetPropInfo(const TObject* Instance, const AnsiString& PropName);
PPropInfo GetPropInfo(const TObject* Instance, const AnsiString& PropName, const TTypeKinds& AKinds);
// The property of that name; raises EPropertyError "Property %s does not exist" when there is none.
PPropInfo FindPropInfo(const TObject* Instance, const AnsiString& PropName);
// Every property in declaration order, inherited first.
TPropList GetPropList(TClass AClass);
TPropList GetPropList(const TObject* Instance);
// The properties of the given kinds, sorted by name unless SortList is false.
TPropList GetPropList(TClass AClass, const TTypeKinds& TypeKinds, bool SortList = true);

bool IsPublishedProp(TClass AClass, const AnsiString& PropName);
bool IsPublishedProp(const TObject* Instance, const AnsiString& PropName);
bool IsStoredProp(TObject* Instance, PPropInfo PropInfo);
bool IsStoredProp(TObject* Instance, const AnsiString& PropName);
bool PropIsType(const TObject* Instance, const AnsiString& PropName, TTypeKind TypeKind);
TTypeKind PropType(const TObject* Instance, const AnsiString& PropName);
// The class of a class-typed property.
TClass GetObjectPropClass(PPropInfo PropInfo);

// Typed access. A name that is not published raises EPropertyError "Property %s does not exist"; a
// property of another kind raises "Invalid property type: %s"; writing a read-only one "Property is
// read-only"; an ordinal outside its type's range, an object of the wrong class or an event of another
// signature "Invalid property value".
Int64 GetOrdProp(TObject* Instance, PPropInfo PropInfo);
Int64 GetOrdProp(TObject* Instance, const AnsiString& PropName);
void SetOrdProp(TObject* Instance, PPropInfo PropInfo, Int64 Value);
void SetOrdProp(TObject* Instance, const AnsiString& PropName, Int64 Value);
AnsiString GetEnumProp(TObject* Instance, PPropInfo PropInfo);
AnsiString GetEnumProp(TObject* Instance, const AnsiString& PropName);
void SetEnumProp(TObject* Instance, PPropInfo PropInfo, const AnsiString& Value);
void SetEnumProp(TObject* Instance, const AnsiString& PropName, const AnsiString& Value);
TSetValue GetSetValue(TObject* Instance, PPropInfo PropInfo);
void SetSetValue(TObject* Instance, PPropInfo PropInfo, const TSetValue& Value);
AnsiString GetSetProp(TObject* Instance, PPropInfo PropInfo, bool Brackets = false);
AnsiString GetSetProp(TObject* Instance, const AnsiString& PropName, bool Brackets = false);
void SetSetProp(TObject* Instance, PPropInfo PropInfo, const AnsiString& Value);
void SetSetProp(TObject* Instance, const AnsiString& PropName, const AnsiString& Value);
Extended GetFloatProp(TObject* Instance, PPropInfo PropInfo);
Extended GetFloatProp(TObject* Instance, const AnsiString& PropName);
void SetFloatProp(TObject* Instance, PPropInfo PropInfo, Extended Value);
void SetFloatProp(TObject* Instance, const AnsiString& PropName, Extended Value);
// String properties; on a wide-string property the text is converted from and to UTF-8.
AnsiString GetStrProp(TObject* Instance, PPropInfo PropInfo);
AnsiString GetStrProp(TObject* Instance, const AnsiString& PropName);
void SetStrProp(TObject* Instance, PPropInfo PropInfo, const AnsiString& Value);
void SetStrProp(TObject* Instance, const AnsiString& PropName, const AnsiString& Value);
WideString GetWideStrProp(TObject* Instance, PPropInfo PropInfo);
WideString GetWideStrProp(TObject* Instance, const AnsiString& PropName);
void SetWideStrProp(TObject* Instance, PPropInfo PropInfo, const WideString& Value);
void SetWideStrProp(TObject* Instance, const AnsiString& PropName, const WideString& Value);
Int64 GetInt64Prop(TObject* Instance, PPropInfo PropInfo);
Int64 GetInt64Prop(TObject* Instance, const AnsiString& PropName);
void SetInt64Prop(TObject* Instance, PPropInfo PropInfo, Int64 Value);
void SetInt64Prop(TObject* Instance, const AnsiString& PropName, Int64 Value);
// With MinClass, an object that is not of that class gives null.
TObject* GetObjectProp(TObject* Instance, PPropInfo PropInfo, TClass MinClass = nullptr);
TObject* GetObjectProp(TObject* Instance, const AnsiString& PropName, TClass MinClass = nullptr);
void SetObjectProp(TObject* Instance, PPropInfo PropInfo, TObject* Value);
void SetObjectProp(TObject* Instance, const AnsiString& PropName, TObject* Value);
TMethod GetMethodProp(TObject* Instance, PPropInfo PropInfo);
TMethod GetMethodProp(TObject* Instance, const AnsiString& PropName);
void SetMethodProp(TObject* Instance, PPropInfo PropInfo, const TMethod& Value);
void SetMethodProp(TObject* Instance, const AnsiString& PropName, const TMethod& Value);
// Binds Root's published handler MethodName into the event; raises EPropertyError "Method %s not found"
// or, for a handler of another signature, "Method %s does not match the type of event %s".
void BindMethodProp(TObject* Instance, PPropInfo PropInfo, TObject* Root, const AnsiString& MethodName);

// A property's value as text: numbers in decimal (floats and TDateTime values by Settings), enumerations
// by name, sets without brackets, strings as they are. Class and method properties have no text
// ("Invalid property type: %s").
AnsiString GetPropValue(TObject* Instance, PPropInfo PropInfo, const TFormatSettings& Settings);
AnsiString GetPropValue(TObject* Instance, const AnsiString& PropName);
// Sets a property from text: integers also by an identifier of the type's map, numbers also in "$" hex,
// Booleans and enumerations by name or number, sets with or without brackets. A text that does not
// convert raises EConvertError or EPropertyError.
void SetPropValue(TObject* Instance, PPropInfo PropInfo, const AnsiString& Value, const TFormatSettings& Settings);
void SetPropValue(TObject* Instance, const AnsiString& PropName, const AnsiString& Value);

// ---- Class registry ------------------------------------------------------------------------------

// Registers a class by name; another class of the same name raises EFilerError "A class named %s already
// exists".
void RegisterClass(TClass AClass);
template <class C>
void RegisterClass()
{
    RegisterClass(ClassOf<C>());
}
void UnRegisterClass(TClass AClass);
// The registered class of that name (ignoring case): FindClass raises EClassNotFound "Class %s not found",
// GetClass gives null.
TClass FindClass(const AnsiString& ClassName);
TClass GetClass(const AnsiString& ClassName);

// ---- Registration --------------------------------------------------------------------------------

namespace typeinfo_detail {

[[noreturn]] void RaiseInvalidValue();
[[noreturn]] void RaiseWrongInstance(const TPropInfo& prop);
void CheckTypeOverride(const TPropInfo& prop, PTypeInfo newType);

template <class T>
struct IsSet : std::false_type {
};
template <class E, int MinEl, int MaxEl>
struct IsSet<Set<E, MinEl, MaxEl>> : std::true_type {
};
template <class T>
struct IsDelegate : std::false_type {
};
template <class Sig>
struct IsDelegate<TDelegate<Sig>> : std::true_type {
};

template <class T>
struct DelegateSignature;
template <class Sig>
struct DelegateSignature<TDelegate<Sig>> {
    using type = Sig;
};

template <class T>
constexpr bool IsOrdinal = std::is_integral_v<T> || std::is_enum_v<T>;

template <class T>
TPropValue ToValue(const T& value)
{
    if constexpr (std::is_same_v<T, char>) {
        return static_cast<Int64>(static_cast<unsigned char>(value));
    } else if constexpr (IsOrdinal<T>) {
        return static_cast<Int64>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<Extended>(value);
    } else if constexpr (std::is_same_v<T, AnsiString> || std::is_same_v<T, WideString>) {
        return value;
    } else if constexpr (IsSet<T>::value) {
        TSetValue bits;
        for (int e = T::Min; e <= T::Max; ++e)
            if (value.Contains(static_cast<typename T::Element>(e))) bits.set(e);
        return bits;
    } else if constexpr (std::is_pointer_v<T>) {
        return const_cast<TObject*>(static_cast<const TObject*>(value));
    } else {
        static_assert(IsDelegate<T>::value, "unsupported property type");
        return TMethod(value);
    }
}

template <class T>
T FromValue(const TPropValue& value)
{
    if constexpr (IsOrdinal<T>) {
        return static_cast<T>(std::get<Int64>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(std::get<Extended>(value));
    } else if constexpr (std::is_same_v<T, AnsiString> || std::is_same_v<T, WideString>) {
        return std::get<T>(value);
    } else if constexpr (IsSet<T>::value) {
        T set;
        const TSetValue& bits = std::get<TSetValue>(value);
        for (int e = T::Min; e <= T::Max; ++e)
            if (bits.test(e)) set << static_cast<typename T::Element>(e);
        return set;
    } else if constexpr (std::is_pointer_v<T>) {
        TObject* object = std::get<TObject*>(value);
        T typed = dynamic_cast<T>(object);
        if (object && !typed) RaiseInvalidValue();
        return typed;
    } else {
        static_assert(IsDelegate<T>::value, "unsupported property type");
        const TMethod& method = std::get<TMethod>(value);
        if (!method.Assigned()) return T();
        const T* typed = method.template As<typename DelegateSignature<T>::type>();
        if (!typed) RaiseInvalidValue();
        return *typed;
    }
}

template <class C>
C& Instance(TObject* instance, const TPropInfo& prop)
{
    C* typed = dynamic_cast<C*>(instance);
    if (!typed) RaiseWrongInstance(prop);
    return *typed;
}

template <class C, class G>
decltype(auto) Read(C& object, const G& getter, Integer index)
{
    if constexpr (std::is_invocable_v<const G&, C&, Integer>) {
        return std::invoke(getter, object, index);
    } else {
        static_assert(std::is_invocable_v<const G&, C&>, "a getter takes the object (and an Integer index)");
        return std::invoke(getter, object);
    }
}

template <class C, class G>
using ValueOf = std::remove_cvref_t<decltype(Read(std::declval<C&>(), std::declval<const G&>(), 0))>;

template <class C, class S, class T>
void Write(C& object, const S& setter, Integer index, T value)
{
    if constexpr (std::is_member_object_pointer_v<S>) {
        std::invoke(setter, object) = std::move(value);
    } else if constexpr (std::is_invocable_v<const S&, C&, Integer, T>) {
        std::invoke(setter, object, index, std::move(value));
    } else {
        static_assert(std::is_invocable_v<const S&, C&, T>, "a setter takes the object (an index) and the value");
        std::invoke(setter, object, std::move(value));
    }
}

}  // namespace typeinfo_detail

template <class C, class T>
class TPublishedProperty;

// Publishes properties and handler methods of C; see the top of this file.
template <class C>
class TPublished {
public:
    TPublished() : class_(ClassOf<C>()) { RegisterClass(class_); }

    template <class G, class S>
    TPublishedProperty<C, typeinfo_detail::ValueOf<C, G>> Property(const char* Name, G Getter, S Setter)
    {
        using T = typeinfo_detail::ValueOf<C, G>;
        auto prop = NewProperty<T>(Name);
        prop->Get = [Getter](TObject* instance, const TPropInfo& p) {
            return typeinfo_detail::ToValue<T>(
                typeinfo_detail::Read(typeinfo_detail::Instance<C>(instance, p), Getter, p.Index));
        };
        if constexpr (!std::is_null_pointer_v<S>) {
            prop->Set = [Setter](TObject* instance, const TPropInfo& p, const TPropValue& value) {
                typeinfo_detail::Write<C, S, T>(typeinfo_detail::Instance<C>(instance, p), Setter, p.Index,
                                                typeinfo_detail::FromValue<T>(value));
            };
        }
        return TPublishedProperty<C, T>(*this, Add(std::move(prop)));
    }

    // A field alone is read and written directly; a getter alone makes a read-only property.
    template <class G>
    TPublishedProperty<C, typeinfo_detail::ValueOf<C, G>> Property(const char* Name, G GetterOrField)
    {
        if constexpr (std::is_member_object_pointer_v<G>) {
            return Property(Name, GetterOrField, GetterOrField);
        } else {
            return Property(Name, GetterOrField, nullptr);
        }
    }

    // A published handler, bound by name into events of the same signature.
    template <class M, class R, class... A>
    TPublished& Method(const char* Name, R (M::*Handler)(A...))
    {
        static_assert(std::is_base_of_v<M, C>, "the handler must be a member of the class");
        using TEvent = TDelegate<R(A...)>;
        TClassInfo::Edit(typeid(C)).AddMethod(
            TPublishedMethod(Name, typeid(TEvent), [Handler](TObject* data) -> TMethod {
                C* object = dynamic_cast<C*>(data);
                return object ? TMethod(TEvent(object, Handler)) : TMethod();
            }));
        return *this;
    }

    TClass Class() const { return class_; }

private:
    template <class T>
    std::shared_ptr<TPropInfo> NewProperty(const char* name)
    {
        auto prop = std::make_shared<TPropInfo>();
        prop->Name = name;
        prop->PropType = TypeInfo<T>();
        prop->Owner = class_;
        return prop;
    }
    TPropInfo& Add(std::shared_ptr<TPropInfo> prop) { return TClassInfo::Edit(typeid(C)).AddProperty(std::move(prop)); }

    TClass class_;
};

// The property just published, for its specifiers; publishing goes on from it.
template <class C, class T>
class TPublishedProperty : public TPublished<C> {
public:
    TPublishedProperty(const TPublished<C>& owner, TPropInfo& prop) : TPublished<C>(owner), prop_(&prop) {}

    // The value the property has on a new object; values equal to it need not be stored.
    TPublishedProperty& Default(const T& Value)
    {
        static_assert(typeinfo_detail::IsOrdinal<T> || typeinfo_detail::IsSet<T>::value,
                      "only ordinal and set properties have a default");
        const TPropValue value = typeinfo_detail::ToValue<T>(Value);
        if constexpr (typeinfo_detail::IsSet<T>::value) {
            prop_->DefaultSet = std::get<TSetValue>(value);
        } else {
            prop_->Default = std::get<Int64>(value);
        }
        prop_->HasDefault = true;
        return *this;
    }
    TPublishedProperty& Stored(bool IsStored)
    {
        if (IsStored) {
            prop_->Stored = nullptr;
        } else {
            prop_->Stored = [](TObject*) { return false; };
        }
        return *this;
    }
    // A member function or callable of the object telling whether the value is stored.
    template <class F>
    TPublishedProperty& Stored(F IsStored)
    {
        prop_->Stored = [IsStored, prop = prop_](TObject* instance) {
            return static_cast<bool>(std::invoke(IsStored, typeinfo_detail::Instance<C>(instance, *prop)));
        };
        return *this;
    }
    TPublishedProperty& Index(Integer Value)
    {
        prop_->Index = Value;
        return *this;
    }
    // Type information other than the C++ type's (a TColor or TDateTime that is an alias); same kind.
    TPublishedProperty& Type(PTypeInfo PropType)
    {
        typeinfo_detail::CheckTypeOverride(*prop_, PropType);
        prop_->PropType = PropType;
        return *this;
    }

private:
    TPropInfo* prop_;
};
