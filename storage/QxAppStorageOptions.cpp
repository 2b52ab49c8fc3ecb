/*
 * Settles how Booleans are written as text and holds the flags for the other value types. The two
 * lists of accepted words and the BooleanAsString flag depend on each other: every change to a
 * list runs the flag through SetBooleanAsString again, which lets it be true only when both lists
 * have a first word to write. Assign and the published table carry the options to other objects
 * and to property-based storage.
 */
#include "storage/QxAppStorageOptions.h"

#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"

TQxCustomAppStorageOptions::TQxCustomAppStorageOptions() = default;

// From "TRUE, YES, Y" this gives "TRUE". A list such as ", YES" gives an empty text, which
// SetBooleanAsString takes as having no word to write.
AnsiString TQxCustomAppStorageOptions::FirstEntry(const AnsiString& List)
{
    const auto comma = List.find(',');
    return Trim(comma == AnsiString::npos ? List : List.substr(0, comma));
}

// Whole entries are compared: "yes" is found in "TRUE, YES, Y", while "YE" is not.
bool TQxCustomAppStorageOptions::InList(const AnsiString& Text, const AnsiString& List)
{
    TStringList entries;
    entries.SetCommaText(UpperCase(List));
    const AnsiString upper = UpperCase(Text);
    for (Integer i = 0; i < entries.Count(); ++i)
        if (entries[i] == upper) return true;
    return false;
}

void TQxCustomAppStorageOptions::SetBooleanStringTrueValues(const AnsiString& Value)
{
    trueValues_ = Value;
    // Runs after the list is stored, because the check reads the new list. It passes the current
    // flag, so a flag that an empty list has turned off stays off when words are set again, until
    // SetBooleanAsString(true) is called.
    SetBooleanAsString(booleanAsString_);
}

void TQxCustomAppStorageOptions::SetBooleanStringFalseValues(const AnsiString& Value)
{
    falseValues_ = Value;
    SetBooleanAsString(booleanAsString_);
}

void TQxCustomAppStorageOptions::SetBooleanAsString(bool Value)
{
    booleanAsString_ = Value && !FirstEntry(trueValues_).empty() && !FirstEntry(falseValues_).empty();
}

void TQxCustomAppStorageOptions::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TQxCustomAppStorageOptions*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Every option but FloatAsString, the lists before the flags.
    const bool floatAsString = FloatAsString;
    trueValues_ = source->trueValues_;
    falseValues_ = source->falseValues_;
    // Goes through the setter once both lists are copied; earlier, the source's flag would be
    // judged by this object's old words.
    SetBooleanAsString(source->booleanAsString_);
    EnumerationAsString = source->EnumerationAsString;
    TypedIntegerAsString = source->TypedIntegerAsString;
    SetAsString = source->SetAsString;
    DateTimeAsString = source->DateTimeAsString;
    DefaultIfReadConvertError = source->DefaultIfReadConvertError;
    DefaultIfValueNotExists = source->DefaultIfValueNotExists;
    StoreDefaultValues = source->StoreDefaultValues;
    UseOldItemNameFormat = source->UseOldItemNameFormat;
    UseTranslateStringEngineDateTimeFormats = source->UseTranslateStringEngineDateTimeFormats;
    StringListAsSingleValue = source->StringListAsSingleValue;
    FloatAsString = floatAsString;
}

// The defaults given here repeat the member initialisers in the header and must change with them,
// as HoldsDefault compares ordinal properties with the declared default.
const TPublished<TQxCustomAppStorageOptions> TQxCustomAppStorageOptions::Published =
    TPublished<TQxCustomAppStorageOptions>()
        .Property("BooleanStringTrueValues", &TQxCustomAppStorageOptions::BooleanStringTrueValues,
                  &TQxCustomAppStorageOptions::SetBooleanStringTrueValues)
        .Property("BooleanStringFalseValues", &TQxCustomAppStorageOptions::BooleanStringFalseValues,
                  &TQxCustomAppStorageOptions::SetBooleanStringFalseValues)
        .Property("BooleanAsString", &TQxCustomAppStorageOptions::BooleanAsString, &TQxCustomAppStorageOptions::SetBooleanAsString)
        .Default(true)
        .Property("EnumerationAsString", &TQxCustomAppStorageOptions::EnumerationAsString)
        .Default(true)
        .Property("TypedIntegerAsString", &TQxCustomAppStorageOptions::TypedIntegerAsString)
        .Default(true)
        .Property("SetAsString", &TQxCustomAppStorageOptions::SetAsString)
        .Default(false)
        .Property("DateTimeAsString", &TQxCustomAppStorageOptions::DateTimeAsString)
        .Default(true)
        .Property("FloatAsString", &TQxCustomAppStorageOptions::FloatAsString)
        .Property("DefaultIfReadConvertError", &TQxCustomAppStorageOptions::DefaultIfReadConvertError)
        .Default(false)
        .Property("DefaultIfValueNotExists", &TQxCustomAppStorageOptions::DefaultIfValueNotExists)
        .Default(true)
        .Property("StoreDefaultValues", &TQxCustomAppStorageOptions::StoreDefaultValues)
        .Default(true)
        .Property("UseOldItemNameFormat", &TQxCustomAppStorageOptions::UseOldItemNameFormat)
        .Default(true)
        .Property("UseTranslateStringEngineDateTimeFormats",
                  &TQxCustomAppStorageOptions::UseTranslateStringEngineDateTimeFormats)
        .Default(false);
