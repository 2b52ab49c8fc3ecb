#pragma once
// Saves a form's placement, and with TQxFormStorage a list of its components' properties, into a
// settings store when the form closes, and restores them the first time it is shown.

#include "platform/ui/Forms.h"
#include "storage/QxPropertyStorage.h"
#include "storage/QxWindowPlacement.h"

#include <memory>

class TQxCustomAppStorage;

ZV_ENUM(TQxFormPlacementVersionCheck, fpvcNocheck, fpvcCheckGreaterEqual, fpvcCheckEqual);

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
    bool PreventResize = false;
    Integer Version = 0;
    TQxFormPlacementVersionCheck VersionCheck = fpvcCheckGreaterEqual;
    TNotifyEvent BeforeSavePlacement, OnSavePlacement, AfterSavePlacement;
    TNotifyEvent BeforeRestorePlacement, OnRestorePlacement, AfterRestorePlacement;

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

    TQxCustomAppStorage* appStorage_ = nullptr;
    AnsiString appStoragePath_ = "%FORM_NAME%";
    TNotifyEvent savedOnShow_, savedOnDestroy_;
    TCloseQueryEvent savedOnCloseQuery_;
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
};
