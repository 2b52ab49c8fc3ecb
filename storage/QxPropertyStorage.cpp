/*
 * Copies listed component properties to and from a settings store, one key per property. Storing
 * and restoring share one loop, which first brings the list's texts in line with the current
 * component names, then finds each property's type information, builds its key and hands it to the
 * matching store or restore step. The component, owner and prefix fields are working state of that
 * loop, so one object must not run two passes at once. The list has to be resolved from names
 * beforehand, because the loop drops entries that carry no component.
 */
#include "storage/QxPropertyStorage.h"

#include "platform/classes/Component.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "storage/QxAppStorage.h"

#include <map>

namespace {

// The text of a typed or spin edit that holds a decimal number: the user's separator on screen, a point in
// the settings, so a change of locale reads the number right.
bool IsDecimalNumberText(TObject* Object, const AnsiString& PropName)
{
    if (!SameText(PropName, "Text")) return false;
    // The first of the two properties that exists as an enumeration decides; the other is then not
    // looked at.
    for (const char* kindProp : {"EditType", "SpinType"}) {
        PPropInfo kind = GetPropInfo(Object, kindProp);
        if (!kind || kind->PropType->Kind != tkEnumeration) continue;
        const AnsiString name = GetEnumProp(Object, kind);
        return name == "etFloat" || name == "etMoney" || name == "sptFloat";
    }
    return false;
}

// Ignores case, so component names that differ only in case share one map entry.
struct TNameLess {
    bool operator()(const AnsiString& A, const AnsiString& B) const { return CompareText(A, B) < 0; }
};

bool IsPointNumber(const AnsiString& Text)
{
    Extended value;
    return TryStrToFloat(Text, value, TFormatSettings::Invariant());
}

// With "," as decimal and "." as thousands separator, "1.234,5" becomes "1234.5". Text that is no
// number after this, such as "12 kg", is returned unchanged.
AnsiString WithDecimalPoint(const AnsiString& Text)
{
    const TFormatSettings& fs = FormatSettings();
    AnsiString number;
    for (const char c : Text) {
        if (c == fs.DecimalSeparator) number += '.';
        else if (c != fs.ThousandSeparator) number += c;
    }
    return IsPointNumber(number) ? number : Text;
}

// Either separator, when the text has only one of them, is read as the decimal one.
AnsiString WithUserSeparator(const AnsiString& Text)
{
    const bool point = Text.find('.') != AnsiString::npos, comma = Text.find(',') != AnsiString::npos;
    // With both separators present it is unclear which one is the decimal, so the text stays as it
    // is.
    if (point && comma) return Text;
    const AnsiString number = comma ? StringReplace(Text, ",", ".", {rfReplaceAll}) : Text;
    // Rejects text such as "1.2.3", so the replacement below meets at most one point.
    if (!IsPointNumber(number)) return Text;
    return StringReplace(number, ".", AnsiString(1, FormatSettings().DecimalSeparator), {rfReplaceAll});
}

}  // namespace

bool SplitStoredProp(const AnsiString& Entry, AnsiString& ComponentName, AnsiString& PropName)
{
    const auto dot = Entry.find('.');
    if (dot == AnsiString::npos) return false;
    ComponentName = Trim(Entry.substr(0, dot));
    PropName = Trim(Entry.substr(dot + 1));
    return !ComponentName.empty() && !PropName.empty();
}

void ResolveStoredProps(TComponent* Owner, TStrings* List, bool FromNames)
{
    // Runs backwards because Delete moves the later entries down; going forwards would skip the
    // entry after a deleted one.
    for (Integer i = List->Count() - 1; i >= 0; --i) {
        AnsiString component, prop;
        if (!SplitStoredProp(List->Strings(i), component, prop)) {
            List->Delete(i);
        } else if (FromNames) {
            TComponent* found = Owner ? Owner->FindComponent(component) : nullptr;
            if (found) List->SetObjects(i, found);
            else List->Delete(i);
        } else if (auto* object = dynamic_cast<TComponent*>(List->Objects(i))) {
            // Follows a renamed component: the property part is kept and only the name before the
            // dot is renewed.
            List->SetStrings(i, object->Name() + "." + prop);
            List->SetObjects(i, object);
        } else {
            List->Delete(i);
        }
    }
}

TQxPropInfoList::TQxPropInfoList(TObject* AObject, const TTypeKinds& Filter)
    : list_(GetPropList(AObject->ClassType(), Filter, true))
{
}

PPropInfo TQxPropInfoList::Find(const AnsiString& AName) const
{
    for (PPropInfo prop : list_)
        if (SameText(prop->Name, AName)) return prop;
    return nullptr;
}

AnsiString TQxPropertyStorage::ReadString(const AnsiString& Folder, const AnsiString& Name, const AnsiString& Default)
{
    if (!appStorage_) return Default;
    // Folder is used as passed; folder_ is not put in front of it.
    return appStorage_->ReadString(
        TQxCustomAppStorage::JoinPaths({Folder, appStorage_->TranslatePropertyName(nullptr, Name, true)}), Default);
}

void TQxPropertyStorage::WriteString(const AnsiString& Folder, const AnsiString& Name, const AnsiString& Value)
{
    if (!appStorage_) return;
    appStorage_->WriteString(
        TQxCustomAppStorage::JoinPaths({Folder, appStorage_->TranslatePropertyName(nullptr, Name, false)}), Value);
}

void TQxPropertyStorage::EraseSection(const AnsiString& Folder)
{
    if (appStorage_) appStorage_->DeleteSubTree(Folder);
}

std::unique_ptr<TQxPropertyStorage> TQxPropertyStorage::CreateInfo() const
{
    // The new object starts with an empty folder, not with this one's.
    return std::make_unique<TQxPropertyStorage>(appStorage_, AnsiString());
}

template <class F>
void TQxPropertyStorage::ForEachProperty(TStrings* List, TComponent* Owner, F Action)
{
    // This changes the caller's list: entries without a component are deleted and the others take
    // the component's current name.
    ResolveStoredProps(Owner, List, false);
    // One property list per component name.
    std::map<AnsiString, std::unique_ptr<TQxPropInfoList>, TNameLess> lists;
    for (Integer i = 0; i < List->Count(); ++i) {
        auto* object = dynamic_cast<TComponent*>(List->Objects(i));
        if (object && !lists.count(object->Name()))
            lists.emplace(object->Name(), std::make_unique<TQxPropInfoList>(object, tkProperties));
    }
    owner_ = Owner;
    // The destructor clears the pointers on an exception too, which matters because a failure
    // while storing leaves this loop early.
    struct TDone {
        TQxPropertyStorage* Self;
        ~TDone() { Self->owner_ = Self->object_ = nullptr; }
    } done{this};
    for (Integer i = 0; i < List->Count(); ++i) {
        AnsiString component, propName;
        auto* object = dynamic_cast<TComponent*>(List->Objects(i));
        if (!object || !SplitStoredProp(List->Strings(i), component, propName)) continue;
        object_ = object;
        const auto found = lists.find(object->Name());
        prefix_ = object->Name() + (found != lists.end() ? "_" : "");
        // The key uses the declared spelling of the property, so the entry "lblCalX.caption" still
        // gives "lblCalX_Caption". An entry whose property is not found is skipped silently.
        if (PPropInfo prop = found != lists.end() ? found->second->Find(propName) : nullptr)
            Action(GetItemName(prop->Name), object, prop);
    }
}

void TQxPropertyStorage::StoreProperties(TStrings* List, TComponent* Owner)
{
    if (!appStorage_) return;
    // An exception from one property ends the pass, so the entries after it are not stored.
    ForEachProperty(List, Owner, [&](const AnsiString& key, TComponent* object, PPropInfo prop) {
        StoreProperty(key, object, prop);
    });
}

void TQxPropertyStorage::RestoreProperties(TStrings* List, TComponent* Owner)
{
    if (!appStorage_) return;
    ForEachProperty(List, Owner, [&](const AnsiString& key, TComponent* object, PPropInfo prop) {
        // Caught per property, so one unreadable setting does not keep the later entries from
        // being restored.
        try {
            RestoreProperty(key, object, prop);
        } catch (const Exception&) {
        }
    });
}

void TQxPropertyStorage::StoreProperty(const AnsiString& Key, TComponent* Object, PPropInfo Prop)
{
    const AnsiString path =
        TQxCustomAppStorage::JoinPaths({folder_, appStorage_->TranslatePropertyName(Object, Key, false)});
    // A reference to another component is stored as that component's name only. Null references
    // and objects that are not components fall through to the general write below.
    if (Prop->PropType->Kind == tkClass) {
        if (auto* component = dynamic_cast<TComponent*>(GetObjectProp(Object, Prop))) {
            appStorage_->WriteString(path, component->Name());
            return;
        }
    }
    if (IsDecimalNumberText(Object, Prop->Name)) appStorage_->WriteString(path, WithDecimalPoint(GetStrProp(Object, Prop)));
    else appStorage_->WriteProperty(path, Object, Prop->Name, nullptr, true);
}

void TQxPropertyStorage::RestoreProperty(const AnsiString& Key, TComponent* Object, PPropInfo Prop)
{
    const AnsiString path =
        TQxCustomAppStorage::JoinPaths({folder_, appStorage_->TranslatePropertyName(Object, Key, true)});
    // The name lookup is chosen by what the property holds now, so a reference that is currently
    // null takes the general path below.
    if (Prop->PropType->Kind == tkClass && dynamic_cast<TComponent*>(GetObjectProp(Object, Prop))) {
        const AnsiString name = appStorage_->ReadString(path, AnsiString());
        // Searches the owner's components first, then those of each owner further out; the first
        // exact match wins. If none matches, the property keeps its present reference.
        for (TComponent* owner = owner_; owner; owner = owner->Owner()) {
            for (Integer i = 0; i < owner->ComponentCount(); ++i) {
                if (owner->Components(i)->Name() == name) {
                    SetObjectProp(Object, Prop, owner->Components(i));
                    return;
                }
            }
        }
        return;
    }
    if (IsDecimalNumberText(Object, Prop->Name)) {
        // Checked first because a missing key would otherwise overwrite the text with the empty
        // default.
        if (appStorage_->ValueStored(path))
            SetStrProp(Object, Prop, WithUserSeparator(appStorage_->ReadString(path, AnsiString())));
    } else if (appStorage_->ValueStored(path) || appStorage_->IsFolder(path, false)) {
        appStorage_->ReadProperty(path, Object, Prop->Name, nullptr, true, true);
    }
}
