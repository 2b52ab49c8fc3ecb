#pragma once
// Named values that a form storage saves and restores along with its form, optionally encoded with a key.

#include "platform/classes/Collection.h"
#include "platform/rtl/Delegate.h"

#include <variant>

class TQxFormPlacement;

// A date and time, kept apart from other floats.
struct TQxDateTimeValue {
    TDateTime Value = 0;
    bool operator==(const TQxDateTimeValue&) const = default;
};
// A stored value: empty, integer (of the six integer kinds), float, date and time, boolean or text.
using TQxValue = std::variant<std::monostate, Integer, Double, TQxDateTimeValue, bool, AnsiString, SmallInt, ShortInt,
                              Byte, Word, LongWord>;
// The text of a value in the user's formats; empty for an empty value.
AnsiString QxValueText(const TQxValue& Value);
// True for a small integer, integer, short integer, byte, word or long word.
bool IsIntegerVariant(const TQxValue& Value);
// An integer value as the storage's 32-bit Integer (a long word by its bits); 0 for other values.
Integer QxValueInteger(const TQxValue& Value);
// N in the integer kind of Like (a long word from its bits); an Integer when N is outside that kind or Like
// holds no integer.
TQxValue QxIntegerValueLike(Integer N, const TQxValue& Like);

class TQxStoredValue;
using TQxStoredValueEvent = TDelegate<void(TQxStoredValue* Sender, TQxValue& Value)>;

class TQxStoredValue : public TCollectionItem {
public:
    explicit TQxStoredValue(TCollection* Collection) : TCollectionItem(Collection) {}

    const AnsiString& Name() const { return name_; }
    // Raises EQxException "In der Stringliste sind Duplikate nicht erlaubt" for a name another value has
    // (ignoring case).
    void SetName(const AnsiString& Value);
    AnsiString DisplayName() const override { return name_.empty() ? TCollectionItem::DisplayName() : name_; }
    void Assign(TPersistent* Source) override;

    TQxValue Value;
    // When set, the value is stored as its text encoded with this key.
    AnsiString KeyString;
    TQxStoredValueEvent OnSave, OnRestore;

    // Writes the value (as OnSave changes a copy of it) by its kind.
    void Save();
    // Reads by the kind of the current value, which is the default; OnRestore may change what was read.
    void Restore();

    static const TPublished<TQxStoredValue> Published;

private:
    TQxFormPlacement* Placement() const;
    AnsiString Path() const;
    AnsiString name_;
};

class TQxStoredValues : public TOwnedCollection {
public:
    explicit TQxStoredValues(TQxFormPlacement* AOwner);

    TQxStoredValue* Add() { return static_cast<TQxStoredValue*>(TOwnedCollection::Add()); }
    TQxStoredValue* Items(Integer Index) const { return static_cast<TQxStoredValue*>(TOwnedCollection::Items(Index)); }
    // The value of that name (ignoring case), or null.
    TQxStoredValue* FindValue(const AnsiString& Name) const;
    void SaveValues();
    void RestoreValues();

    // The folder of the values below the placement's path.
    AnsiString StoredValuesPath;
    TQxFormPlacement* Placement() const { return placement_; }

private:
    TQxFormPlacement* placement_;
};
