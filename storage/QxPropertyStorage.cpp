#include "storage/QxPropertyStorage.h"

#include "platform/classes/Component.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Strings.h"
#include "storage/QxAppStorage.h"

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
    for (Integer i = List->Count() - 1; i >= 0; --i) {
        AnsiString component, prop;
        if (!SplitStoredProp(List->Strings(i), component, prop)) {
            List->Delete(i);
        } else if (FromNames) {
            TComponent* found = Owner ? Owner->FindComponent(component) : nullptr;
            if (found) List->SetObjects(i, found);
            else List->Delete(i);
        } else if (auto* object = dynamic_cast<TComponent*>(List->Objects(i))) {
            List->SetStrings(i, object->Name() + "." + prop);
            List->SetObjects(i, object);
        } else {
            List->Delete(i);
        }
    }
}

template <class F>
void TQxPropertyStorage::ForEachProperty(TStrings* List, TComponent* Owner, F Action)
{
    ResolveStoredProps(Owner, List, false);
    for (Integer i = 0; i < List->Count(); ++i) {
        AnsiString component, propName;
        auto* object = dynamic_cast<TComponent*>(List->Objects(i));
        if (!object || !SplitStoredProp(List->Strings(i), component, propName)) continue;
        PPropInfo prop = GetPropInfo(object, propName, tkProperties);
        if (prop) Action(object->Name() + "_" + prop->Name, object, prop->Name);
    }
}

void TQxPropertyStorage::StoreProperties(TStrings* List, TComponent* Owner)
{
    if (!appStorage_) return;
    ForEachProperty(List, Owner, [&](const AnsiString& key, TComponent* object, const AnsiString& prop) {
        StoreProperty(key, object, prop);
    });
}

void TQxPropertyStorage::RestoreProperties(TStrings* List, TComponent* Owner)
{
    if (!appStorage_) return;
    ForEachProperty(List, Owner, [&](const AnsiString& key, TComponent* object, const AnsiString& prop) {
        try {
            RestoreProperty(key, object, prop, Owner);
        } catch (const Exception&) {
        }
    });
}

void TQxPropertyStorage::StoreProperty(const AnsiString& Key, TComponent* Object, const AnsiString& PropName)
{
    const AnsiString path =
        TQxCustomAppStorage::JoinPaths({folder_, appStorage_->TranslatePropertyName(Object, Key, false)});
    PPropInfo prop = GetPropInfo(Object, PropName);
    if (prop->PropType->Kind == tkClass) {
        if (auto* component = dynamic_cast<TComponent*>(GetObjectProp(Object, prop))) {
            appStorage_->WriteString(path, component->Name());
            return;
        }
    }
    appStorage_->WriteProperty(path, Object, PropName, nullptr, true);
}

void TQxPropertyStorage::RestoreProperty(const AnsiString& Key, TComponent* Object, const AnsiString& PropName,
                                         TComponent* Owner)
{
    const AnsiString path =
        TQxCustomAppStorage::JoinPaths({folder_, appStorage_->TranslatePropertyName(Object, Key, true)});
    PPropInfo prop = GetPropInfo(Object, PropName);
    if (prop->PropType->Kind == tkClass && dynamic_cast<TComponent*>(GetObjectProp(Object, prop))) {
        const AnsiString name = appStorage_->ReadString(path, AnsiString());
        for (TComponent* owner = Owner; owner; owner = owner->Owner()) {
            for (Integer i = 0; i < owner->ComponentCount(); ++i) {
                if (owner->Components(i)->Name() == name) {
                    SetObjectProp(Object, prop, owner->Components(i));
                    return;
                }
            }
        }
        return;
    }
    if (appStorage_->ValueStored(path) || appStorage_->IsFolder(path, false))
        appStorage_->ReadProperty(path, Object, PropName, nullptr, true, true);
}
