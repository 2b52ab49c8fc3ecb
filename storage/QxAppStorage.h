#pragma once
// The settings store: typed values under paths whose elements are separated by "\", with the rules for
// turning each type into text, missing values, routing to stores mounted below a path, and when the
// medium is reloaded and flushed. A concrete store supplies the raw operations.

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/rtl/Delegate.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "storage/QxAppStorageOptions.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class TCollection;
class TStrings;

// Holds the update bracket (BeginUpdate ... EndUpdate) of a store, list or collection for a scope, so
// that it ends also when the body raises.
template <class T>
class TUpdateBracket {
public:
    explicit TUpdateBracket(T* Target) : target_(Target) { target_->BeginUpdate(); }
    ~TUpdateBracket() { target_->EndUpdate(); }
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    T* target_;
};
class TQxCustomAppStorage;
class TQxTranslateString;

ZV_EXCEPTION_CLASS(EQxException, Exception);
ZV_EXCEPTION_CLASS(EQxAppStorageError, EQxException);

using TQxAppStorageErrorEvent = TDelegate<void(TObject* Sender, const AnsiString& Value)>;
using TQxAppStorageCryptEvent = TDelegate<void(TObject* Sender, AnsiString& Value)>;
// An object that stores itself; with IAppStoragePublishedProps its published properties go along.
class IAppStorageHandler {
public:
    virtual ~IAppStorageHandler() = default;
    virtual void ReadFromAppStorage(TQxCustomAppStorage* Storage, const AnsiString& Path) = 0;
    virtual void WriteToAppStorage(TQxCustomAppStorage* Storage, const AnsiString& Path) = 0;
};
class IAppStoragePublishedProps {
public:
    virtual ~IAppStoragePublishedProps() = default;
};

using TQxAppStoragePropTranslateEvent =
    TDelegate<void(TQxCustomAppStorage* Sender, TPersistent* Instance, AnsiString& Name, bool Reading)>;

// A store mounted below RootPath of its collection's store.
class TQxAppSubStorage : public TCollectionItem {
public:
    explicit TQxAppSubStorage(TCollection* Collection);
    ~TQxAppSubStorage() override;

    const AnsiString& RootPath() const { return rootPath_; }
    // Normalised; raises "'%s' is not a unique root path" when another entry covers it.
    void SetRootPath(const AnsiString& Value);
    TQxCustomAppStorage* AppStorage() const { return appStorage_; }
    // Raises "Circular reference of storages" for the owning store or one that mounts it.
    void SetAppStorage(TQxCustomAppStorage* Value);
    AnsiString DisplayName() const override;

    static const TPublished<TQxAppSubStorage> Published;

private:
    friend class TQxCustomAppStorage;
    TQxCustomAppStorage* Storage() const;
    AnsiString rootPath_;
    TQxCustomAppStorage* appStorage_ = nullptr;
};

class TQxAppSubStorages : public TOwnedCollection {
public:
    explicit TQxAppSubStorages(TQxCustomAppStorage* Owner);
    TQxAppSubStorage* Items(Integer Index) const;
    TQxAppSubStorage* Add();
    // The entry whose root is the longest prefix of Path followed by "\" (ignoring case); null for none.
    TQxAppSubStorage* MatchFor(const AnsiString& Path, const TQxAppSubStorage* Ignore = nullptr) const;
    TQxCustomAppStorage* Storage() const { return storage_; }

private:
    TQxCustomAppStorage* storage_;
};

// Stores a class property of some objects in a way of its own, in place of the list, collection and
// published-property forms.
class TQxAppStoragePropertyBaseEngine : public TObject {
public:
    virtual bool Supports(TObject* AObject, TObject* AProperty) = 0;
    virtual void ReadProperty(TQxCustomAppStorage* AStorage, const AnsiString& APath, TStrings* Ignore, bool ClearFirst,
                              bool Recursive, TObject* AProperty, TObject* AObject) = 0;
    virtual void WriteProperty(TQxCustomAppStorage* AStorage, const AnsiString& APath, TStrings* Ignore,
                               bool Recursive, TObject* AProperty, TObject* AObject) = 0;
};

// The engines of the process, asked in the order they were registered; the list owns them.
class TQxAppStoragePropertyEngineList : public TObject {
public:
    void RegisterEngine(std::unique_ptr<TQxAppStoragePropertyBaseEngine> Engine);
    // The first engine that supports the pair, or null.
    TQxAppStoragePropertyBaseEngine* GetEngine(TObject* AObject, TObject* AProperty) const;
    Integer Count() const { return Integer(engines_.size()); }

private:
    std::vector<std::unique_ptr<TQxAppStoragePropertyBaseEngine>> engines_;
};

// Made on first use; null once the program's static objects are being torn down (stores then use none).
TQxAppStoragePropertyEngineList* RegisteredAppStoragePropertyEngineList();

class TQxCustomAppStorage : public TComponent {
public:
    explicit TQxCustomAppStorage(TComponent* AOwner);
    ~TQxCustomAppStorage() override;

    // Joins and normalises path parts: empty segments go, "." is dropped, a run of n dots removes the
    // last n - 1 segments; the last part starting with "\" starts the join afresh.
    static AnsiString JoinPaths(const std::vector<AnsiString>& Parts);
    // The root path, "\" and the current path joined with Path, without leading "\".
    AnsiString GetAbsolutePath(const AnsiString& Path) const;
    // Both empty unless set; every path of the store lies below them.
    const AnsiString& RootPath() const { return rootPath_; }
    void SetRootPath(const AnsiString& Value) { rootPath_ = Value; }
    const AnsiString& CurrentPath() const { return currentPath_; }
    void SetCurrentPath(const AnsiString& Value) { currentPath_ = Value; }
    virtual void SplitKeyPath(const AnsiString& Path, AnsiString& Folder, AnsiString& Key) const;
    // The store that Path lands in and the path within it (with a leading "\").
    void ResolvePath(const AnsiString& Path, TQxCustomAppStorage*& Target, AnsiString& TargetPath);

    Integer ReadInteger(const AnsiString& Path, Integer Default = 0);
    void WriteInteger(const AnsiString& Path, Integer Value);
    Extended ReadFloat(const AnsiString& Path, Extended Default = 0);
    void WriteFloat(const AnsiString& Path, Extended Value);
    AnsiString ReadString(const AnsiString& Path, const AnsiString& Default = AnsiString());
    void WriteString(const AnsiString& Path, const AnsiString& Value);
    WideString ReadWideString(const AnsiString& Path, const WideString& Default = WideString());
    void WriteWideString(const AnsiString& Path, const WideString& Value);
    TDateTime ReadDateTime(const AnsiString& Path, TDateTime Default = 0);
    void WriteDateTime(const AnsiString& Path, TDateTime Value);
    bool ReadBoolean(const AnsiString& Path, bool Default = false);
    void WriteBoolean(const AnsiString& Path, bool Value);
    Integer ReadBinary(const AnsiString& Path, void* Buffer, Integer Size);
    void WriteBinary(const AnsiString& Path, const void* Buffer, Integer Size);

    bool ValueStored(const AnsiString& Path);
    bool ListStored(const AnsiString& Path, const AnsiString& ItemName = "Item");
    bool IsFolder(const AnsiString& Path, bool ListIsValue = true);
    void DeleteValue(const AnsiString& Path);
    void DeleteSubTree(const AnsiString& Path);
    void GetStoredValues(const AnsiString& Path, TStrings* List, bool ListsAsValues = true);
    void GetStoredFolders(const AnsiString& Path, TStrings* List, bool ListsAsValues = true);

    // Lists: "Count" below the path and one item per index.
    using TItemReader = std::function<void(TQxCustomAppStorage* Storage, const AnsiString& Path,
                                           const AnsiString& ItemName, Integer Index)>;
    using TItemWriter = TItemReader;
    using TItemDeleter = std::function<void(TQxCustomAppStorage* Storage, const AnsiString& Path,
                                            const AnsiString& ItemName, Integer First, Integer Last)>;
    Integer ReadList(const AnsiString& Path, const AnsiString& ItemName, const TItemReader& Reader);
    // Writes Count items, deletes the surplus of an older longer list, then the count.
    void WriteList(const AnsiString& Path, Integer Count, const AnsiString& ItemName, const TItemDeleter& Deleter,
                   const TItemWriter& Writer);
    Integer ReadStringList(const AnsiString& Path, TStrings* List, bool ClearFirst = true,
                           const AnsiString& ItemName = "Item");
    void WriteStringList(const AnsiString& Path, TStrings* List, const AnsiString& ItemName = "Item");
    Integer ReadCollection(const AnsiString& Path, TCollection* Collection, bool ClearFirst = true,
                           const AnsiString& ItemName = "Item");
    void WriteCollection(const AnsiString& Path, TCollection* Collection, const AnsiString& ItemName = "Item");
    // Objects by their published properties (or their own IAppStorageHandler); Ignore names properties
    // left alone.
    void ReadPersistent(const AnsiString& Path, TPersistent* Object, TStrings* Ignore = nullptr,
                        bool ClearFirst = true, bool Recursive = true);
    void WritePersistent(const AnsiString& Path, TPersistent* Object, TStrings* Ignore = nullptr,
                         bool Recursive = true);
    void ReadProperty(const AnsiString& Path, TPersistent* Object, const AnsiString& PropName,
                      TStrings* Ignore = nullptr, bool ClearFirst = true, bool Recursive = true);
    void WriteProperty(const AnsiString& Path, TPersistent* Object, const AnsiString& PropName,
                       TStrings* Ignore = nullptr, bool Recursive = true);
    // Ordinal values by their type: Booleans, identifiers of integer types (colours), character codes,
    // enumeration names. The value is kept in the width of the type.
    Int64 ReadEnumeration(const AnsiString& Path, PTypeInfo TypeInfo, Int64 Default);
    void WriteEnumeration(const AnsiString& Path, PTypeInfo TypeInfo, Int64 Value);
    // Sets one Boolean per element, or one text with SetAsString. SetType is the set's type.
    TSetValue ReadSet(const AnsiString& Path, PTypeInfo SetType, const TSetValue& Default);
    void WriteSet(const AnsiString& Path, PTypeInfo SetType, const TSetValue& Value);

    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return updateCount_ > 0; }
    virtual void Flush() {}
    virtual void Reload() {}
    // Runs Action while holding the named mutex of Name, which other processes of this user share; raises
    // "<mutex text>: Mutex Timeout" when the wait ends otherwise.
    void Synchronize(const AnsiString& Name, const std::function<void()>& Action);

    AnsiString EncryptValue(const AnsiString& Value);
    AnsiString DecryptValue(const AnsiString& Value);
    void EnablePropertyValueCrypt() { ++cryptEnabled_; }
    void DisablePropertyValueCrypt() { --cryptEnabled_; }
    AnsiString TranslatePropertyName(TPersistent* Instance, const AnsiString& Name, bool Reading);
    // Whether Storage is mounted below this store, directly or deeper.
    bool HasSubStorage(const TQxCustomAppStorage* Storage) const;

    // Whether changes are skipped: ReadOnly or a medium that cannot be written.
    bool IsReadOnly() const;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    TQxCustomAppStorageOptions* StorageOptions() const { return options_.get(); }
    void SetStorageOptions(TQxCustomAppStorageOptions* Value);
    TQxAppSubStorages* SubStorages() const { return subStorages_.get(); }
    void SetSubStorages(TQxAppSubStorages*) {}
    TQxTranslateString* TranslateStringEngine() const { return translateEngine_; }
    void SetTranslateStringEngine(TQxTranslateString* Value);
    // The external translator, else the store's own.
    TQxTranslateString* ActiveTranslateStringEngine() const;

    bool AutoFlush = false;
    bool AutoReload = false;
    // Flush when the component is destroyed.
    bool FlushOnDestroy() const { return flushOnDestroy_; }
    virtual void SetFlushOnDestroy(bool Value) { flushOnDestroy_ = Value; }
    // Flush and reload hold the named mutex of the file (Synchronize), for processes sharing it.
    bool SynchronizeFlushReload = false;
    TQxAppStorageErrorEvent OnError;
    TQxAppStorageCryptEvent OnEncryptPropertyValue;
    TQxAppStorageCryptEvent OnDecryptPropertyValue;
    TQxAppStoragePropTranslateEvent OnTranslatePropertyName;

    // Element and item names of lists and sets.
    virtual AnsiString CharElementName(Byte Value) const;
    virtual AnsiString IntElementName(Integer Value) const;
    virtual AnsiString ListItemName(const AnsiString& ItemName, Integer Index) const;
    virtual Integer ReadListCount(const AnsiString& Path, const AnsiString& ItemName);
    virtual void WriteListCount(const AnsiString& Path, Integer Count, const AnsiString& ItemName);

    static const TPublished<TQxCustomAppStorage> Published;

    void Loaded() override;

    // The class of StorageOptions; each storage class names its own.
    virtual TClass OptionsClass() const;

protected:
    // Makes the options object of OptionsClass; each constructor that names another class calls it.
    void CreateOptions();
    void Notification(TComponent* AComponent, TOperation Operation) override;

    virtual void RawListFolders(const AnsiString& Path, TStrings* List, bool ListsAsValues) = 0;
    virtual void RawListValues(const AnsiString& Path, TStrings* List, bool ListsAsValues) = 0;
    virtual bool RawIsFolder(const AnsiString& Path, bool ListIsValue) = 0;
    virtual bool RawPathExists(const AnsiString& Path) = 0;
    virtual bool RawValueExists(const AnsiString& Path) = 0;
    virtual bool IsListLocal(const AnsiString& Path, const AnsiString& ItemName);
    virtual void RawDeleteValue(const AnsiString& Path) = 0;
    virtual void RawDeleteSubTree(const AnsiString& Path) = 0;
    virtual Integer RawReadInteger(const AnsiString& Path, Integer Default) = 0;
    virtual void RawWriteInteger(const AnsiString& Path, Integer Value) = 0;
    virtual Extended RawReadFloat(const AnsiString& Path, Extended Default) = 0;
    virtual void RawWriteFloat(const AnsiString& Path, Extended Value) = 0;
    virtual AnsiString RawReadString(const AnsiString& Path, const AnsiString& Default) = 0;
    virtual void RawWriteString(const AnsiString& Path, const AnsiString& Value) = 0;
    // The text's UTF-8 form: read through the routed ReadString, written (by the store the path routes to)
    // with its RawWriteString, passed through EncryptValue as ReadString decrypts.
    virtual WideString RawReadWideString(const AnsiString& Path, const WideString& Default);
    virtual void RawWriteWideString(const AnsiString& Path, const WideString& Value);
    virtual Integer RawReadBinary(const AnsiString& Path, void* Buffer, Integer Size) = 0;
    virtual void RawWriteBinary(const AnsiString& Path, const void* Buffer, Integer Size) = 0;
    virtual TDateTime RawReadDateTime(const AnsiString& Path, TDateTime Default);
    virtual void RawWriteDateTime(const AnsiString& Path, TDateTime Value);
    virtual bool RawReadBoolean(const AnsiString& Path, bool Default);
    virtual void RawWriteBoolean(const AnsiString& Path, bool Value);

    // The policy layer: the public operations call these on the store the path routes to, with the path
    // within it (writes only when that store can be written). Binary blocks pass to the raw operations.
    virtual Integer ReadIntegerLocal(const AnsiString& Path, Integer Default);
    virtual void WriteIntegerLocal(const AnsiString& Path, Integer Value);
    virtual Extended ReadFloatLocal(const AnsiString& Path, Extended Default);
    virtual void WriteFloatLocal(const AnsiString& Path, Extended Value);
    virtual AnsiString ReadStringLocal(const AnsiString& Path, const AnsiString& Default);
    virtual void WriteStringLocal(const AnsiString& Path, const AnsiString& Value);
    virtual Integer ReadBinaryLocal(const AnsiString& Path, void* Buffer, Integer Size);
    virtual void WriteBinaryLocal(const AnsiString& Path, const void* Buffer, Integer Size);
    virtual TDateTime ReadDateTimeLocal(const AnsiString& Path, TDateTime Default);
    virtual void WriteDateTimeLocal(const AnsiString& Path, TDateTime Value);
    virtual bool ReadBooleanLocal(const AnsiString& Path, bool Default);
    virtual void WriteBooleanLocal(const AnsiString& Path, bool Value);
    virtual Int64 ReadEnumerationLocal(const AnsiString& Path, PTypeInfo TypeInfo, Int64 Default);
    virtual void WriteEnumerationLocal(const AnsiString& Path, PTypeInfo TypeInfo, Int64 Value);
    virtual TSetValue ReadSetLocal(const AnsiString& Path, PTypeInfo SetType, const TSetValue& Default);
    virtual void WriteSetLocal(const AnsiString& Path, PTypeInfo SetType, const TSetValue& Value);

    virtual bool GetPhysicalReadOnly() const { return false; }
    // The locale's formats, or with UseTranslateStringEngineDateTimeFormats those of the translator as
    // taken at the outermost BeginUpdate (a text they cannot read is tried with the locale's).
    virtual AnsiString DateTimeToString(TDateTime Value) const;
    virtual TDateTime StringToDateTime(const AnsiString& Text) const;
    virtual bool NeedsReload() const { return AutoReload && !IsUpdating(); }
    virtual bool NeedsFlush() const { return AutoFlush && !IsUpdating(); }
    void ReloadIfNeeded();
    void FlushIfNeeded();

private:
    friend class TQxAppSubStorage;

    void ReadClassProperty(const AnsiString& Path, TObject* Object, TObject* Value, TStrings* Ignore, bool ClearFirst,
                           bool Recursive);
    void WriteClassProperty(const AnsiString& Path, TObject* Object, TObject* Value, TStrings* Ignore, bool Recursive);
    bool HoldsDefault(TPersistent* Object, PPropInfo Prop);
    // The user's locale with the translator's date and time formats and separators.
    void RefreshDateTimeFormats();
    // A set element's name below the set's path; raises for a base type other than integer, char, enumeration.
    AnsiString SetElementName(PTypeInfo Base, Int64 N) const;

    // Runs Read unless the value is missing (with DefaultIfValueNotExists); a conversion error gives
    // Default when DefaultIfReadConvertError is set.
    template <class T, class F>
    T ReadPolicy(const AnsiString& Path, const T& Default, F Read);
    // Calls Action with the routed store and path; writes skip a read-only store.
    template <class F>
    decltype(auto) Routed(const AnsiString& Path, F Action);
    template <class F>
    void RoutedWrite(const AnsiString& Path, F Action);

    std::unique_ptr<TQxCustomAppStorageOptions> options_;
    std::unique_ptr<TQxAppSubStorages> subStorages_;
    TQxTranslateString* ownTranslateEngine_ = nullptr;
    TQxTranslateString* translateEngine_ = nullptr;
    bool readOnly_ = false;
    bool flushOnDestroy_ = true;
    AnsiString rootPath_, currentPath_;
    TFormatSettings dateTimeFormats_ = TFormatSettings::FromUserLocale();
    Integer updateCount_ = 0;
    Integer cryptEnabled_ = 0;
};

template <class F>
decltype(auto) TQxCustomAppStorage::Routed(const AnsiString& Path, F Action)
{
    TQxCustomAppStorage* target = nullptr;
    AnsiString targetPath;
    ResolvePath(Path, target, targetPath);
    return Action(*target, targetPath);
}

template <class F>
void TQxCustomAppStorage::RoutedWrite(const AnsiString& Path, F Action)
{
    Routed(Path, [&](TQxCustomAppStorage& target, const AnsiString& path) {
        if (!target.IsReadOnly()) Action(target, path);
    });
}
