// Published property values as text.

#include "platform/classes/ClassesConsts.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

namespace {

// Compares the address of the record, so it holds only for the one static that TypeInfoTDateTime
// returns. A property declared with TypeInfo<Double>(), or with another alias of Double, is
// treated as a plain number.
bool IsDateTime(PTypeInfo type)
{
    return type == TypeInfoTDateTime();
}

AnsiString FloatText(TObject* instance, PPropInfo prop, const TFormatSettings& settings)
{
    const Extended value = GetFloatProp(instance, prop);
    return IsDateTime(prop->PropType) ? DateTimeToStr(value, settings) : FloatToStr(value, settings);
}

// The inverse of FloatText: both choose by the same IsDateTime test, so a text written with some
// settings is read back by the matching parser when the same settings are passed.
Extended FloatFromText(PTypeInfo type, const AnsiString& text, const TFormatSettings& settings)
{
    return IsDateTime(type) ? StrToDateTime(text, settings) : StrToFloat(text, settings);
}

// An integer by an identifier of the type's map, else as a number.
Int64 IntegerFromText(PTypeInfo type, const AnsiString& text)
{
    Integer identValue = 0;
    // Only tkInteger types can have an identifier map. Characters and Int64 go straight to the
    // number, so a char property takes "65" and not "A".
    const TIdentToInt identToInt = type->Kind == tkInteger ? FindIdentToInt(type) : nullptr;
    if (identToInt && identToInt(Trim(text), identValue)) return identValue;
    return StrToInt64(text);
}

Int64 EnumerationFromText(PTypeInfo type, const AnsiString& text)
{
    // GetEnumValue answers -1 for an unknown name, so 0, the first name, counts as found. Names
    // are tried before numbers: for Boolean both "True" and "1" end as 1.
    const Integer value = GetEnumValue(type, Trim(text));
    if (value >= 0) return value;
    Int64 number = 0;
    // The number is not compared with the type's range here; SetOrdProp does that when the value
    // is stored.
    if (TryStrToInt64(text, number)) return number;
    throw EPropertyError(rtlconsts::SInvalidPropertyElement, {text});
}

}  // namespace

AnsiString GetPropValue(TObject* Instance, PPropInfo PropInfo, const TFormatSettings& Settings)
{
    const PTypeInfo type = PropInfo->PropType;
    switch (type->Kind) {
        case tkInteger:
        case tkChar:
        case tkWChar:
        case tkInt64:
            // Characters come out as their ordinal, 'A' as 65, and integers as digits even if
            // their type has an identifier map. IntegerFromText accepts these digits, so the text
            // can be set again.
            return IntToStr(GetOrdProp(Instance, PropInfo));
        case tkEnumeration:
            return GetEnumProp(Instance, PropInfo);
        case tkSet:
            return GetSetProp(Instance, PropInfo);
        case tkFloat:
            return FloatText(Instance, PropInfo, Settings);
        case tkLString:
        case tkWString:
            return GetStrProp(Instance, PropInfo);
        default:
            // Reached by class, method, interface and dynamic array properties, for instance. The
            // error names the type, not the property.
            throw EPropertyError(rtlconsts::SInvalidPropertyType, {type->Name});
    }
}

AnsiString GetPropValue(TObject* Instance, const AnsiString& PropName)
{
    // FindPropInfo raises for an unknown name, so the overload above, which dereferences PropInfo
    // at once, does not get a null from here.
    return GetPropValue(Instance, FindPropInfo(Instance, PropName), FormatSettings());
}

void SetPropValue(TObject* Instance, PPropInfo PropInfo, const AnsiString& Value, const TFormatSettings& Settings)
{
    const PTypeInfo type = PropInfo->PropType;
    switch (type->Kind) {
        case tkInteger:
        case tkChar:
        case tkWChar:
        case tkInt64:
            // The text is converted completely before SetOrdProp runs, so a conversion that raises
            // leaves the property as it was.
            return SetOrdProp(Instance, PropInfo, IntegerFromText(type, Value));
        case tkEnumeration:
            return SetOrdProp(Instance, PropInfo, EnumerationFromText(type, Value));
        case tkSet:
            return SetSetProp(Instance, PropInfo, Value);
        case tkFloat:
            return SetFloatProp(Instance, PropInfo, FloatFromText(type, Value, Settings));
        case tkLString:
        case tkWString:
            return SetStrProp(Instance, PropInfo, Value);
        default:
            throw EPropertyError(rtlconsts::SInvalidPropertyType, {type->Name});
    }
}

void SetPropValue(TObject* Instance, const AnsiString& PropName, const AnsiString& Value)
{
    SetPropValue(Instance, FindPropInfo(Instance, PropName), Value, FormatSettings());
}
