#pragma once
// How a settings store turns typed values into text.

#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Persistent.h"

class TQxCustomAppStorageOptions : public TPersistent {
public:
    TQxCustomAppStorageOptions();
    void Assign(TPersistent* Source) override;

    const AnsiString& BooleanStringTrueValues() const { return trueValues_; }
    void SetBooleanStringTrueValues(const AnsiString& Value);
    const AnsiString& BooleanStringFalseValues() const { return falseValues_; }
    void SetBooleanStringFalseValues(const AnsiString& Value);
    bool BooleanAsString() const { return booleanAsString_; }
    // Stays false while either list's first entry is empty.
    void SetBooleanAsString(bool Value);
    // The trimmed first entry of a list, written for that value.
    static AnsiString FirstEntry(const AnsiString& List);
    // Whether Text is an entry of List (both upper-cased, entries split by commas, blanks trimmed).
    static bool InList(const AnsiString& Text, const AnsiString& List);

    bool EnumerationAsString = true;
    bool TypedIntegerAsString = true;
    bool SetAsString = false;
    bool DateTimeAsString = true;
    bool FloatAsString = false;
    bool DefaultIfReadConvertError = false;
    bool DefaultIfValueNotExists = true;
    bool StoreDefaultValues = true;
    bool UseOldItemNameFormat = true;
    bool UseTranslateStringEngineDateTimeFormats = false;
    bool StringListAsSingleValue = false;

private:
    AnsiString trueValues_ = "TRUE, YES, Y";
    AnsiString falseValues_ = "FALSE, NO, N";
    bool booleanAsString_ = true;

public:
    static const TPublished<TQxCustomAppStorageOptions> Published;
};

class TQxAppStorageOptions : public TQxCustomAppStorageOptions {};
