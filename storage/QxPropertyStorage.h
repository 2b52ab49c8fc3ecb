#pragma once
// Stores listed component properties ("lblCalX.Caption") under keys made of the component's name, "_"
// and the property's name.

#include "platform/classes/TypeInfo.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"

#include <memory>

class TComponent;
class TQxCustomAppStorage;

// Cuts the entry at its first "." into trimmed parts; true only when both are non-empty.
bool SplitStoredProp(const AnsiString& Entry, AnsiString& ComponentName, AnsiString& PropName);
// From last to first: entries that do not split go; from names, each gets Owner's component of that name
// as its object (or goes); otherwise each entry's text takes its object's current name (entries without
// object go).
void ResolveStoredProps(TComponent* Owner, TStrings* List, bool FromNames);

// The published properties of an object's class of the given kinds, sorted by name.
class TQxPropInfoList : public TObject {
public:
    TQxPropInfoList(TObject* AObject, const TTypeKinds& Filter);
    Integer Count() const { return Integer(list_.size()); }
    PPropInfo Items(Integer Index) const { return list_.at(size_t(Index)); }
    // The property of that name ignoring case, or null.
    PPropInfo Find(const AnsiString& AName) const;

private:
    TPropList list_;
};

// Stores and restores the listed properties of an owner's components below Folder.
class TQxPropertyStorage : public TObject {
public:
    TQxPropertyStorage(TQxCustomAppStorage* AppStorage, const AnsiString& Folder)
        : appStorage_(AppStorage), folder_(Folder)
    {
    }
    // A failing property is not written; the failure passes.
    void StoreProperties(TStrings* List, TComponent* Owner);
    // A property whose key is missing keeps its value; failures are swallowed per property.
    void RestoreProperties(TStrings* List, TComponent* Owner);

    // Values below a folder, the name through the storage's property-name translation; without a storage
    // a read gives Default and a write does nothing.
    virtual AnsiString ReadString(const AnsiString& Folder, const AnsiString& Name, const AnsiString& Default);
    virtual void WriteString(const AnsiString& Folder, const AnsiString& Name, const AnsiString& Value);
    virtual void EraseSection(const AnsiString& Folder);
    // The key of a property: the prefix followed by its name.
    virtual AnsiString GetItemName(const AnsiString& Name) const { return prefix_ + Name; }
    // A new working object on the same storage.
    virtual std::unique_ptr<TQxPropertyStorage> CreateInfo() const;

    TQxCustomAppStorage* AppStorage() const { return appStorage_; }
    const AnsiString& AppStoragePath() const { return folder_; }
    // The component being processed and the owner of the listed ones, set while storing or restoring.
    TComponent* AObject() const { return object_; }
    TComponent* Owner() const { return owner_; }
    const AnsiString& Prefix() const { return prefix_; }

private:
    template <class F>
    void ForEachProperty(TStrings* List, TComponent* Owner, F Action);
    void StoreProperty(const AnsiString& Key, TComponent* Object, PPropInfo Prop);
    void RestoreProperty(const AnsiString& Key, TComponent* Object, PPropInfo Prop);

    TQxCustomAppStorage* appStorage_;
    AnsiString folder_;
    TComponent* object_ = nullptr;
    TComponent* owner_ = nullptr;
    AnsiString prefix_;
};

// The list of a form storage: each entry's object is the component it names.
class TQxFormStorageStringList : public TStringList {};
