#pragma once
// Stores listed component properties ("lblCalX.Caption") under keys made of the component's name, "_"
// and the property's name.

#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"

class TComponent;
class TQxCustomAppStorage;

// Cuts the entry at its first "." into trimmed parts; true only when both are non-empty.
bool SplitStoredProp(const AnsiString& Entry, AnsiString& ComponentName, AnsiString& PropName);
// From last to first: entries that do not split go; from names, each gets Owner's component of that name
// as its object (or goes); otherwise each entry's text takes its object's current name (entries without
// object go).
void ResolveStoredProps(TComponent* Owner, TStrings* List, bool FromNames);

class TQxPropertyStorage {
public:
    TQxPropertyStorage(TQxCustomAppStorage* AppStorage, const AnsiString& Folder)
        : appStorage_(AppStorage), folder_(Folder)
    {
    }
    // A failing property is not written; the failure passes.
    void StoreProperties(TStrings* List, TComponent* Owner);
    // A property whose key is missing keeps its value; failures are swallowed per property.
    void RestoreProperties(TStrings* List, TComponent* Owner);

private:
    template <class F>
    void ForEachProperty(TStrings* List, TComponent* Owner, F Action);
    void StoreProperty(const AnsiString& Key, TComponent* Object, const AnsiString& PropName);
    void RestoreProperty(const AnsiString& Key, TComponent* Object, const AnsiString& PropName, TComponent* Owner);

    TQxCustomAppStorage* appStorage_;
    AnsiString folder_;
};

// The list of a form storage: each entry's object is the component it names.
class TQxFormStorageStringList : public TStringList {};
