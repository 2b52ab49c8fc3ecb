#pragma once
// Objects over the reflection's type information, one class per type kind, shared by reference count:
// names, ranges, enumeration names, set elements, class properties, and published property values as
// text. TypeInfoObject picks the class by kind.

#include "platform/classes/TypeInfo.h"

#include <memory>
#include <vector>

class TQuTypeInfo;
class TQuPropInfo;
using IQuTypeInfo = std::shared_ptr<TQuTypeInfo>;
using IQuPropInfo = std::shared_ptr<TQuPropInfo>;

// Integer, character and wide character give a TQuOrdinalRangeTypeInfo; enumeration, float, string
// (ANSI and wide), set, class, method, interface, Int64 and dynamic array their classes; other kinds a
// TQuTypeInfo. Null gives null.
IQuTypeInfo TypeInfoObject(PTypeInfo TypeInfo);

// The property PropName of Instance as text, and back. "Sub.Prop" asks the object held by the class
// property Sub. A property whose type has no text form raises EQuRTTIError "The property %s of type %s
// has no string value".
AnsiString GetPropValueAsText(TObject* Instance, const AnsiString& PropName);
void SetPropValueFromText(TObject* Instance, const AnsiString& PropName, const AnsiString& Text);

// The name of an ordinal value of the type, read in the width of its ordinal type: the enumeration's name
// inside its range, else "Value out of range (ordinal=<n>).".
AnsiString OrdinalValueName(PTypeInfo TypeInfo, Int64 Value);

// Type records made at run time, each with a count: adding one that is listed counts it again; the last
// removal takes it out and frees it, after the element type of a set has been removed the same way.
// Thread-safe; what is left is freed when the program ends.
PTypeInfo AddRuntimeTypeInfo(std::unique_ptr<TTypeInfo> Info);
void AddRuntimeTypeInfo(PTypeInfo Info);
void RemoveTypeInfo(PTypeInfo Info);
Integer RuntimeTypeInfoCount();

// Where the description and declaration writers put their text.
class IQuTypeInfoWriter {
public:
    virtual ~IQuTypeInfoWriter() = default;
    virtual void Write(const AnsiString& Text) = 0;
    virtual void Writeln(const AnsiString& Line = AnsiString()) = 0;
};

class TQuTypeInfo {
public:
    explicit TQuTypeInfo(PTypeInfo TypeInfo) : typeInfo_(TypeInfo) {}
    virtual ~TQuTypeInfo() = default;
    TQuTypeInfo(const TQuTypeInfo&) = delete;
    TQuTypeInfo& operator=(const TQuTypeInfo&) = delete;

    const AnsiString& Name() const { return typeInfo_->Name; }
    TTypeKind Kind() const { return typeInfo_->Kind; }
    PTypeInfo TypeInfo() const { return typeInfo_; }

    // Whether values of the type have a text form; then the two below convert a property of the type.
    virtual bool HasStringValue() const { return false; }
    virtual AnsiString ValueAsText(TObject* Instance, PPropInfo Prop) const;
    virtual void SetValueFromText(TObject* Instance, PPropInfo Prop, const AnsiString& Text) const;

    // The facts of the type, one line each ("Name: ...", "Type kind: ..."), the base class's first.
    virtual void WriteTo(IQuTypeInfoWriter& Dest) const;
    // The type as a declaration ("TColor = -2147483648..2147483647; // otSLong").
    virtual void DeclarationTo(IQuTypeInfoWriter& Dest) const;

private:
    PTypeInfo typeInfo_;
};

class TQuOrdinalTypeInfo : public TQuTypeInfo {
public:
    using TQuTypeInfo::TQuTypeInfo;
    TOrdType OrdinalType() const { return TypeInfo()->OrdType; }
    void WriteTo(IQuTypeInfoWriter& Dest) const override;
    void DeclarationTo(IQuTypeInfoWriter& Dest) const override;

protected:
    // The right-hand side of the declaration.
    virtual AnsiString DeclarationBody() const { return AnsiString(); }
};

// Integers and characters; their values as decimal text.
class TQuOrdinalRangeTypeInfo : public TQuOrdinalTypeInfo {
public:
    using TQuOrdinalTypeInfo::TQuOrdinalTypeInfo;
    // Unsigned 32-bit types reach 4294967295.
    Int64 MinValue() const { return TypeInfo()->MinValue; }
    Int64 MaxValue() const { return TypeInfo()->MaxValue; }

    bool HasStringValue() const override { return true; }
    AnsiString ValueAsText(TObject* Instance, PPropInfo Prop) const override;
    void SetValueFromText(TObject* Instance, PPropInfo Prop, const AnsiString& Text) const override;
    void WriteTo(IQuTypeInfoWriter& Dest) const override;

protected:
    AnsiString DeclarationBody() const override;
};

// Values as their names.
class TQuEnumerationTypeInfo : public TQuOrdinalRangeTypeInfo {
public:
    using TQuOrdinalRangeTypeInfo::TQuOrdinalRangeTypeInfo;
    // The reflection keeps no separate base type: the enumeration is its own.
    IQuTypeInfo BaseType() const { return TypeInfoObject(TypeInfo()); }
    // Empty outside the range.
    AnsiString Names(Int64 Value) const;
    // Searched from the last value down, ignoring case; -1 when there is none.
    Int64 ValueOf(const AnsiString& Name) const;

    AnsiString ValueAsText(TObject* Instance, PPropInfo Prop) const override;
    // An unknown name raises EQuRTTIError "Unknown identifier '%s'.".
    void SetValueFromText(TObject* Instance, PPropInfo Prop, const AnsiString& Text) const override;
    void WriteTo(IQuTypeInfoWriter& Dest) const override;

protected:
    AnsiString DeclarationBody() const override;
};

// Values as the elements without brackets.
class TQuSetTypeInfo : public TQuOrdinalTypeInfo {
public:
    using TQuOrdinalTypeInfo::TQuOrdinalTypeInfo;
    IQuTypeInfo BaseType() const { return TypeInfoObject(TypeInfo()->CompType); }
    // SetToText and TextToSet of QuRtti.h for this set type.
    AnsiString SetAsList(const TSetValue& Value, bool WithBrackets, bool WithRanges) const;
    TSetValue ListAsSet(const AnsiString& Text) const;
    void WriteTo(IQuTypeInfoWriter& Dest) const override;

    bool HasStringValue() const override { return true; }
    AnsiString ValueAsText(TObject* Instance, PPropInfo Prop) const override;
    void SetValueFromText(TObject* Instance, PPropInfo Prop, const AnsiString& Text) const override;
};

// Values in the user's number format.
class TQuFloatTypeInfo : public TQuTypeInfo {
public:
    using TQuTypeInfo::TQuTypeInfo;
    TFloatType FloatType() const { return TypeInfo()->FloatType; }
    void WriteTo(IQuTypeInfoWriter& Dest) const override;
    void DeclarationTo(IQuTypeInfoWriter& Dest) const override;

    bool HasStringValue() const override { return true; }
    AnsiString ValueAsText(TObject* Instance, PPropInfo Prop) const override;
    void SetValueFromText(TObject* Instance, PPropInfo Prop, const AnsiString& Text) const override;
};

// ANSI and wide strings; wide values as UTF-8.
class TQuStringTypeInfo : public TQuTypeInfo {
public:
    using TQuTypeInfo::TQuTypeInfo;
    // Only short strings have one, and the reflection has none: always 0.
    Integer MaxLength() const { return 0; }
    void WriteTo(IQuTypeInfoWriter& Dest) const override;
    void DeclarationTo(IQuTypeInfoWriter& Dest) const override;

    bool HasStringValue() const override { return true; }
    AnsiString ValueAsText(TObject* Instance, PPropInfo Prop) const override;
    void SetValueFromText(TObject* Instance, PPropInfo Prop, const AnsiString& Text) const override;
};

// 64-bit integers, read and written as 64-bit decimal text.
class TQuInt64TypeInfo : public TQuTypeInfo {
public:
    using TQuTypeInfo::TQuTypeInfo;
    Int64 MinValue() const { return TypeInfo()->MinValue; }
    Int64 MaxValue() const { return TypeInfo()->MaxValue; }

    bool HasStringValue() const override { return true; }
    AnsiString ValueAsText(TObject* Instance, PPropInfo Prop) const override;
    void SetValueFromText(TObject* Instance, PPropInfo Prop, const AnsiString& Text) const override;
    void WriteTo(IQuTypeInfoWriter& Dest) const override;
};

class TQuClassTypeInfo : public TQuTypeInfo {
public:
    using TQuTypeInfo::TQuTypeInfo;
    TClass ClassRef() const { return TypeInfo()->ClassType; }
    // The parent class's object; null for a class without one.
    IQuTypeInfo Parent() const;
    // Every published property, inherited ones included.
    Integer PropertyCount() const;
    // The class's own properties first (from 0), then those of its parent the same way; null past the end.
    IQuPropInfo Properties(Integer Index) const;
    // Null when the class publishes no such name.
    IQuPropInfo PropByName(const AnsiString& Name) const;
    void WriteTo(IQuTypeInfoWriter& Dest) const override;
    void DeclarationTo(IQuTypeInfoWriter& Dest) const override;
};

ZV_ENUM(TMethodKind, mkProcedure, mkFunction);
ZV_ENUM(TParamFlag, pfVar, pfConst);
using TParamFlags = Set<TParamFlag, pfVar, pfConst>;

// A parameter of an event type. C++ keeps no parameter names: they are numbered "Param1" on.
struct TQuEventParamInfo {
    TParamFlags Flags;
    AnsiString Name;
    AnsiString TypeName;
};

// An event type, read from the signature of its delegate.
class TQuEventTypeInfo : public TQuTypeInfo {
public:
    explicit TQuEventTypeInfo(PTypeInfo TypeInfo);
    TMethodKind MethodKind() const { return resultTypeName_ == "void" ? mkProcedure : mkFunction; }
    Integer ParameterCount() const { return Integer(parameters_.size()); }
    const TQuEventParamInfo& Parameters(Integer Index) const { return parameters_.at(size_t(Index)); }
    const AnsiString& ResultTypeName() const { return resultTypeName_; }
    void WriteTo(IQuTypeInfoWriter& Dest) const override;
    void DeclarationTo(IQuTypeInfoWriter& Dest) const override;

private:
    AnsiString resultTypeName_;
    std::vector<TQuEventParamInfo> parameters_;
};

class TQuInterfaceTypeInfo : public TQuTypeInfo {
public:
    using TQuTypeInfo::TQuTypeInfo;
    // Null when no parent is recorded.
    IQuTypeInfo Parent() const { return TypeInfoObject(TypeInfo()->IntfParent); }
    TIntfFlags Flags() const { return TypeInfo()->IntfFlags; }
    // The null GUID unless the flags say the interface has one.
    TGUID GUID() const { return Flags().Contains(ifHasGuid) ? TypeInfo()->Guid : TGUID(); }
    Integer MethodCount() const { return TypeInfo()->MethodCount; }
    const AnsiString& UnitName() const { return TypeInfo()->UnitName; }
    void WriteTo(IQuTypeInfoWriter& Dest) const override;
    void DeclarationTo(IQuTypeInfoWriter& Dest) const override;
};

class TQuDynArrayTypeInfo : public TQuTypeInfo {
public:
    using TQuTypeInfo::TQuTypeInfo;
    Integer ElementSize() const { return TypeInfo()->ElSize; }
    // Null when the element type is not recorded.
    IQuTypeInfo ElementType() const { return TypeInfoObject(TypeInfo()->ElType); }
    bool ElementsNeedCleanup() const { return TypeInfo()->ElNeedsCleanup; }
    Integer VarType() const { return TypeInfo()->VarType; }
    const AnsiString& UnitName() const { return TypeInfo()->UnitName; }
    void WriteTo(IQuTypeInfoWriter& Dest) const override;
};

class TQuPropInfo {
public:
    explicit TQuPropInfo(PPropInfo Prop) : prop_(Prop) {}

    const AnsiString& Name() const { return prop_->Name; }
    IQuTypeInfo PropType() const { return TypeInfoObject(prop_->PropType); }
    PPropInfo PropInfo() const { return prop_; }
    bool HasIndex() const { return prop_->Index != TPropInfo::NoIndex; }
    Integer Index() const { return prop_->Index; }
    bool HasDefault() const { return prop_->HasDefault; }
    Int64 Default() const { return prop_->Default; }
    bool IsWritable() const { return static_cast<bool>(prop_->Set); }
    bool IsStored(TObject* Instance) const { return IsStoredProp(Instance, prop_); }

private:
    PPropInfo prop_;
};
