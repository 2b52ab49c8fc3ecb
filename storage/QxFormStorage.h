#pragma once
// Saves a form's placement, and with TQxFormStorage a list of its components' properties, into a
// settings store when the form closes, and restores them the first time it is shown.

#include "platform/ui/Forms.h"
#include "storage/QxPropertyStorage.h"
#include "storage/QxStoredValues.h"
#include "storage/QxWindowHook.h"
#include "storage/QxWindowPlacement.h"

#include <memory>

class TQxCustomAppStorage;

ZV_ENUM(TQxFormPlacementVersionCheck, fpvcNocheck, fpvcCheckGreaterEqual, fpvcCheckEqual);

// What a window's size-limit query (WM_GETMINMAXINFO) carries in its LParam.
struct TMinMaxInfo {
    TPoint ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

class TQxFormPlacement;

// Size limits of a placement's form; a field of 0 leaves the system's value. A change makes the placement
// take or drop its window hook.
class TQxWinMinMaxInfo : public TPersistent {
public:
    enum TField { MaxPosLeft, MaxPosTop, MaxSizeHeight, MaxSizeWidth, MaxTrackHeight, MaxTrackWidth, MinTrackHeight,
                  MinTrackWidth, FieldCount };

    explicit TQxWinMinMaxInfo(TQxFormPlacement* Owner) : owner_(Owner) {}
    void Assign(TPersistent* Source) override;
    Integer Value(TField Field) const { return values_[Field]; }
    void SetValue(TField Field, Integer Value);
    bool DefaultMinMaxInfo() const;
    // Puts the non-zero fields into Info.
    void Apply(TMinMaxInfo& Info) const;

    template <TField F>
    Integer Get() const { return values_[F]; }
    template <TField F>
    void Set(Integer Value) { SetValue(F, Value); }

    static const TPublished<TQxWinMinMaxInfo> Published;

private:
    TQxFormPlacement* owner_;
    Integer values_[FieldCount] = {};
};

class TQxFormPlacement : public TComponent {
public:
    explicit TQxFormPlacement(TComponent* AOwner);
    ~TQxFormPlacement() override;

    void SaveFormPlacement();
    void RestoreFormPlacement();

    TQxCustomAppStorage* AppStorage() const { return appStorage_; }
    void SetAppStorage(TQxCustomAppStorage* Value);
    const AnsiString& AppStoragePath() const { return appStoragePath_; }
    // A non-empty value gets a trailing "\".
    void SetAppStoragePath(const AnsiString& Value);
    bool Active = true;
    TPlacementOptions Options;
    TQxWinMinMaxInfo* MinMaxInfo() const { return minMaxInfo_.get(); }
    void SetMinMaxInfo(TQxWinMinMaxInfo* Value);
    // The user can neither resize nor maximise the form.
    bool PreventResize() const { return preventResize_; }
    void SetPreventResize(bool Value);
    Integer Version = 0;
    TQxFormPlacementVersionCheck VersionCheck = fpvcCheckGreaterEqual;
    TNotifyEvent BeforeSavePlacement, OnSavePlacement, AfterSavePlacement;
    TNotifyEvent BeforeRestorePlacement, OnRestorePlacement, AfterRestorePlacement;

    // Values under AppStoragePath, the name through the storage's property-name translation, by the kind
    // of the value (of Default when reading). Without a storage or with an empty name a read gives Default
    // and a write does nothing.
    TQxValue ReadStoredValue(const AnsiString& Name, const TQxValue& Default);
    void WriteStoredValue(const AnsiString& Name, const TQxValue& Value);

    bool Saved() const { return saved_; }
    bool Restored() const { return restored_; }

    static const TPublished<TQxFormPlacement> Published;

    void Loaded() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void SavePlacement();
    virtual void RestorePlacement();
    TCustomForm* Form() const { return dynamic_cast<TCustomForm*>(Owner()); }
    // Replaces "%FORM_NAME%" in the path by the owner's name (or dotted owner chain).
    void ExpandPath();
    bool restored_ = false;

private:
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormDestroy(TObject* Sender);
    void Unhook();
    void ShowFailure();
    void UpdatePlacement();
    void ApplyBorderIcons();
    // The window hook is on the form while size limits or PreventResize are in use.
    void CheckHook();
    void AfterMessage(TObject* Sender, TMessage& Message, bool& Handled);
    friend class TQxWinMinMaxInfo;
    void MinMaxInfoChanged();

    TQxCustomAppStorage* appStorage_ = nullptr;
    AnsiString appStoragePath_ = "%FORM_NAME%";
    TNotifyEvent savedOnShow_, savedOnDestroy_;
    TCloseQueryEvent savedOnCloseQuery_;
    std::unique_ptr<TQxWinMinMaxInfo> minMaxInfo_ = std::make_unique<TQxWinMinMaxInfo>(this);
    TQxWindowHook* windowHook_;
    bool preventResize_ = false;
    bool defaultMaximize_ = true;
    bool hooked_ = false;
    bool saved_ = false;
    bool destroying_ = false;
};

class TQxFormStorage : public TQxFormPlacement {
public:
    explicit TQxFormStorage(TComponent* AOwner);
    ~TQxFormStorage() override;

    TStrings* StoredProps() const { return storedProps_.get(); }
    // Takes the entries and resolves them against the form.
    void SetStoredProps(TStrings* Value);
    AnsiString StoredPropsPath;
    TQxStoredValues* StoredValues() const { return storedValues_.get(); }
    void SetStoredValues(TQxStoredValues* Value) { storedValues_->Assign(Value); }
    const AnsiString& StoredValuesPath() const { return storedValues_->StoredValuesPath; }
    void SetStoredValuesPath(const AnsiString& Value) { storedValues_->StoredValuesPath = Value; }

    void StoreProperties();
    void RestoreProperties();

    static const TPublished<TQxFormStorage> Published;

    void Loaded() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SavePlacement() override;
    void RestorePlacement() override;

private:
    AnsiString PropsFolder() const;
    std::unique_ptr<TQxFormStorageStringList> storedProps_;
    std::unique_ptr<TQxStoredValues> storedValues_;
};
