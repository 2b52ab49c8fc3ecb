/*
 * Turns variant values into text or integers and moves a collection of named values between memory
 * and a form placement's storage. A pass over the collection asks each item to save or restore
 * itself; the item builds its path, runs its event, applies the key if there is one and lets the
 * placement do the reading or writing. An item outside such a collection has no placement, and
 * saving or restoring it does nothing.
 */
#include "storage/QxStoredValues.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "storage/QuStrings.h"
#include "storage/QxAppStorage.h"
#include "storage/QxFormStorage.h"

#include <concepts>
#include <utility>

namespace {

// Lists exact types because a general integer test would also accept bool, which has its own kind
// here.
template <class T>
concept IntegerKind = std::same_as<T, SmallInt> || std::same_as<T, Integer> || std::same_as<T, ShortInt> ||
    std::same_as<T, Byte> || std::same_as<T, Word> || std::same_as<T, LongWord>;

struct TValueText {
    AnsiString operator()(std::monostate) const { return AnsiString(); }
    // Widened to Int64 so that a long word above 2147483647 keeps its positive value.
    AnsiString operator()(IntegerKind auto v) const { return IntToStr(static_cast<Int64>(v)); }
    AnsiString operator()(Double v) const { return FloatToStr(v); }
    AnsiString operator()(const TQxDateTimeValue& v) const { return DateTimeToStr(v.Value); }
    AnsiString operator()(bool v) const { return v ? "True" : "False"; }
    AnsiString operator()(const AnsiString& v) const { return v; }
};

}  // namespace

AnsiString QxValueText(const TQxValue& Value)
{
    return std::visit(TValueText(), Value);
}

bool IsIntegerVariant(const TQxValue& Value)
{
    return std::visit([](const auto& v) { return IntegerKind<std::decay_t<decltype(v)>>; }, Value);
}

Integer QxValueInteger(const TQxValue& Value)
{
    return std::visit(
        [](const auto& v) -> Integer {
            // A long word of 4294967295 comes out as -1; QxIntegerValueLike turns it back.
            if constexpr (IntegerKind<std::decay_t<decltype(v)>>)
                return static_cast<Integer>(v);
            else
                return 0;
        },
        Value);
}

TQxValue QxIntegerValueLike(Integer N, const TQxValue& Like)
{
    return std::visit(
        [N](const auto& v) -> TQxValue {
            using T = std::decay_t<decltype(v)>;
            // Handled before the range test, which would reject -1 for a long word and return an
            // Integer instead of 4294967295.
            if constexpr (std::same_as<T, LongWord>)
                return static_cast<LongWord>(N);
            else if constexpr (IntegerKind<T>)
                return std::in_range<T>(N) ? TQxValue(static_cast<T>(N)) : TQxValue(N);
            else
                return N;
        },
        Like);
}

void TQxStoredValue::SetName(const AnsiString& Value)
{
    auto* values = dynamic_cast<TQxStoredValues*>(Collection());
    TQxStoredValue* other = values ? values->FindValue(Value) : nullptr;
    // Several items may have an empty name. Comparing with this lets an item change only the case
    // of its own name.
    if (!Value.empty() && other && other != this) throw EQxException("In der Stringliste sind Duplikate nicht erlaubt");
    name_ = Value;
}

void TQxStoredValue::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TQxStoredValue*>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Comes first because it can raise: on a duplicate name the other fields are still untouched.
    // Copying a named item onto another one in the same collection therefore fails.
    SetName(source->name_);
    Value = source->Value;
    KeyString = source->KeyString;
    OnSave = source->OnSave;
    OnRestore = source->OnRestore;
}

TQxFormPlacement* TQxStoredValue::Placement() const
{
    auto* values = dynamic_cast<TQxStoredValues*>(Collection());
    return values ? values->Placement() : nullptr;
}

AnsiString TQxStoredValue::Path() const
{
    auto* values = dynamic_cast<TQxStoredValues*>(Collection());
    return TQxCustomAppStorage::JoinPaths({values ? values->StoredValuesPath : AnsiString(), name_});
}

void TQxStoredValue::Save()
{
    TQxFormPlacement* placement = Placement();
    if (!placement) return;
    // OnSave works on this copy, so its changes reach the storage but not Value.
    TQxValue value = Value;
    if (OnSave) OnSave(this, value);
    // Encoding follows OnSave, so the handler sees the plain value; what is written is then text,
    // whatever the kind was.
    if (!KeyString.empty()) value = XorHexEncode(KeyString, QxValueText(value));
    placement->WriteStoredValue(Path(), value);
}

void TQxStoredValue::Restore()
{
    TQxFormPlacement* placement = Placement();
    if (!placement) return;
    TQxValue value;
    if (KeyString.empty()) {
        value = placement->ReadStoredValue(Path(), Value);
    } else {
        // The default is encoded as well, because whatever the read returns, stored text or
        // default, goes through the same decoding.
        const TQxValue encoded = XorHexEncode(KeyString, QxValueText(Value));
        value = XorHexDecode(KeyString, QxValueText(placement->ReadStoredValue(Path(), encoded)));
    }
    // Runs before the assignment, so the handler can still compare the new value with the old one
    // in the item's Value.
    if (OnRestore) OnRestore(this, value);
    Value = value;
}

TQxStoredValues::TQxStoredValues(TQxFormPlacement* AOwner)
    : TOwnedCollection(AOwner, ClassOf<TQxStoredValue>()), placement_(AOwner)
{
}

TQxStoredValue* TQxStoredValues::FindValue(const AnsiString& Name) const
{
    for (Integer i = 0; i < Count(); ++i)
        if (SameText(Items(i)->Name(), Name)) return Items(i);
    return nullptr;
}

void TQxStoredValues::SaveValues()
{
    for (Integer i = 0; i < Count(); ++i) Items(i)->Save();
}

void TQxStoredValues::RestoreValues()
{
    for (Integer i = 0; i < Count(); ++i) Items(i)->Restore();
}

// Value is not among the published properties; the current value is reached only in code.
const TPublished<TQxStoredValue> TQxStoredValue::Published =
    TPublished<TQxStoredValue>()
        .Property("Name", &TQxStoredValue::Name, &TQxStoredValue::SetName)
        .Property("KeyString", &TQxStoredValue::KeyString)
        .Property("OnSave", &TQxStoredValue::OnSave)
        .Property("OnRestore", &TQxStoredValue::OnRestore);
