/*
 * Keeps a form's window placement, active control, listed component properties and named values in
 * an application storage, and applies size limits to the form's window. Loaded chains handlers
 * into the form's show, close-query and destroy events: the first show restores, and an accepted
 * close query or the destruction saves. Both directions go through SaveFormPlacement and
 * RestoreFormPlacement, which handle the version and the events and call the virtual-style pair
 * SavePlacement and RestorePlacement, extended by the form storage. Limits take a separate path: a
 * change reaches MinMaxInfoChanged, which attaches or detaches a window hook, and AfterMessage
 * then adjusts the window's answers.
 */
#include "storage/QxFormStorage.h"

#include "storage/QuStrings.h"
#include "storage/QxAppStorage.h"
#include "storage/QxComponentUtils.h"

#include <algorithm>
#include <exception>

// ---- Placement -----------------------------------------------------------------------------------

// ---- Size limits ---------------------------------------------------------------------------------

void TQxWinMinMaxInfo::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TQxWinMinMaxInfo*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // The whole array is copied before the single notification, so the owner does not act on a
    // half-copied set of limits.
    std::copy(std::begin(source->values_), std::end(source->values_), std::begin(values_));
    if (owner_) owner_->MinMaxInfoChanged();
}

void TQxWinMinMaxInfo::SetValue(TField Field, Integer Value)
{
    if (values_[Field] == Value) return;
    values_[Field] = Value;
    if (owner_) owner_->MinMaxInfoChanged();
}

// Zero stands for a limit that is not set. CheckHook and UpdatePlacement both rely on this test to
// tell whether the form has limits of its own.
bool TQxWinMinMaxInfo::DefaultMinMaxInfo() const
{
    return std::all_of(std::begin(values_), std::end(values_), [](Integer v) { return v == 0; });
}

void TQxWinMinMaxInfo::Apply(TMinMaxInfo& Info) const
{
    const auto put = [this](Integer& target, TField field) {
        if (values_[field] != 0) target = values_[field];
    };
    put(Info.ptMinTrackSize.X, MinTrackWidth);
    put(Info.ptMinTrackSize.Y, MinTrackHeight);
    put(Info.ptMaxTrackSize.X, MaxTrackWidth);
    put(Info.ptMaxTrackSize.Y, MaxTrackHeight);
    put(Info.ptMaxSize.X, MaxSizeWidth);
    put(Info.ptMaxSize.Y, MaxSizeHeight);
    put(Info.ptMaxPosition.X, MaxPosLeft);
    put(Info.ptMaxPosition.Y, MaxPosTop);
}

// ---- Placement -----------------------------------------------------------------------------------

TQxFormPlacement::TQxFormPlacement(TComponent* AOwner)
    : TComponent(AOwner), windowHook_(new TQxWindowHook(this))
{
    // Other owners, such as a plain container component, keep the Options they start with.
    if (dynamic_cast<TForm*>(AOwner)) Options = {fpState, fpSize, fpLocation};
    windowHook_->SetAfterMessage(TQxHookMessageEvent(this, &TQxFormPlacement::AfterMessage));
}

TQxFormPlacement::~TQxFormPlacement()
{
    // The window hook is let go first, so that no message reaches AfterMessage while the rest is
    // taken down; Unhook then gives the form its own handlers back.
    if (!ComponentState().Contains(csDesigning)) windowHook_->SetControl(nullptr);
    Unhook();
}

void TQxFormPlacement::SetMinMaxInfo(TQxWinMinMaxInfo* Value)
{
    minMaxInfo_->Assign(Value);
}

// While loading, neither step takes effect: UpdatePlacement returns by itself, and Loaded calls
// CheckHook once all the properties have been read.
void TQxFormPlacement::MinMaxInfoChanged()
{
    UpdatePlacement();
    if (!ComponentState().Contains(csLoading)) CheckHook();
}

void TQxFormPlacement::SetPreventResize(bool Value)
{
    if (!Form() || Value == preventResize_) return;
    // Stored before the calls below, because each of them reads the new value.
    preventResize_ = Value;
    UpdatePlacement();
    ApplyBorderIcons();
    if (!ComponentState().Contains(csLoading)) CheckHook();
}

void TQxFormPlacement::ApplyBorderIcons()
{
    TCustomForm* form = Form();
    if (!form) return;
    // The show, close-query and destroy handlers test Active, so clearing it keeps any such event
    // raised by the icon change from saving or restoring. The previous value is put back
    // afterwards.
    const bool active = Active;
    Active = false;
    TBorderIcons icons = form->BorderIcons();
    // defaultMaximize_ holds what the form had when it was loaded, so allowing resizing again does
    // not give a maximise button to a form designed without one.
    if (preventResize_ || !defaultMaximize_ || form->BorderStyle() == bsDialog) icons >> biMaximize;
    else icons << biMaximize;
    form->SetBorderIcons(icons);
    Active = active;
}

// The form's messages are hooked only while there is a limit or a resize ban to enforce; a null
// control detaches the hook.
void TQxFormPlacement::CheckHook()
{
    const bool wanted = !minMaxInfo_->DefaultMinMaxInfo() || preventResize_;
    windowHook_->SetControl(wanted ? Form() : nullptr);
}

void TQxFormPlacement::AfterMessage(TObject*, TMessage& Message, bool&)
{
    TCustomForm* form = Form();
    if (!form) return;
    if (preventResize_) {
        if (Message.Msg == WM_GETMINMAXINFO && form->HandleAllocated() && form->Visible()) {
            auto& info = *reinterpret_cast<TMinMaxInfo*>(Message.LParam);
            // Equal minimum and maximum leave no room for sizing: a form of 640 by 480 gets 640 by
            // 480 for both. The size is read afresh for each message.
            info.ptMinTrackSize = info.ptMaxTrackSize = TPoint{form->Width(), form->Height()};
        } else if (Message.Msg == WM_NCHITTEST && Message.Result >= HTLEFT && Message.Result <= HTBOTTOMRIGHT) {
            Message.Result = HTNOWHERE;
        }
    } else if (Message.Msg == WM_GETMINMAXINFO) {
        auto& info = *reinterpret_cast<TMinMaxInfo*>(Message.LParam);
        if (minMaxInfo_->DefaultMinMaxInfo()) info.ptMaxPosition = TPoint{0, 0};
        else minMaxInfo_->Apply(info);
    }
}

void TQxFormPlacement::SetAppStorage(TQxCustomAppStorage* Value)
{
    // The free notification that moves along with the reference is what lets Notification clear
    // appStorage_ when the storage is destroyed.
    ReplaceComponentReference(this, Value, appStorage_);
}

void TQxFormPlacement::SetAppStoragePath(const AnsiString& Value)
{
    // A path that is not empty ends in a backslash, so "Forms\Main" is kept as "Forms\Main\".
    // SavePlacement and RestorePlacement depend on it when they append "ActiveControl" directly.
    appStoragePath_ = !Value.empty() && Value.back() != '\\' ? Value + "\\" : Value;
    if (!ComponentState().Contains(csLoading)) ExpandPath();
}

void TQxFormPlacement::ExpandPath()
{
    // The macro is found in any letter case and replaced in the stored path itself, so further
    // calls find nothing to do and a later change of the owner's name is not followed.
    const AnsiString macro = "%FORM_NAME%";
    if (AsciiUpperCase(appStoragePath_).find(macro) == AnsiString::npos || !Owner()) return;
    AnsiString name = Owner()->Name();
    // An owner that is no form is qualified by its own owners, up to the first one without a name:
    // Frame1 owned by MainForm, whose owner is nameless, gives "MainForm.Frame1".
    if (!dynamic_cast<TCustomForm*>(Owner()))
        for (TComponent* c = Owner()->Owner(); c && !c->Name().empty(); c = c->Owner()) name = c->Name() + "." + name;
    appStoragePath_ = ReplaceTextIgnoreCase(appStoragePath_, macro, name);
}

void TQxFormPlacement::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == appStorage_) appStorage_ = nullptr;
}

void TQxFormPlacement::Loaded()
{
    // Read before the inherited call, which clears csLoading. Without loading, in the designer or
    // without a form, no handlers are installed.
    const bool loading = ComponentState().Contains(csLoading);
    TComponent::Loaded();
    ExpandPath();
    TCustomForm* form = Form();
    if (!loading || ComponentState().Contains(csDesigning) || !form) return;
    // The form's own handlers are kept so that the replacements can call them and Unhook can
    // restore them.
    savedOnShow_ = form->OnShow;
    savedOnCloseQuery_ = form->OnCloseQuery;
    savedOnDestroy_ = form->OnDestroy;
    form->OnShow = TNotifyEvent(this, &TQxFormPlacement::FormShow);
    form->OnCloseQuery = TCloseQueryEvent(this, &TQxFormPlacement::FormCloseQuery);
    form->OnDestroy = TNotifyEvent(this, &TQxFormPlacement::FormDestroy);
    hooked_ = true;
    // Must be recorded before ApplyBorderIcons, which may remove the icon.
    defaultMaximize_ = form->BorderIcons().Contains(biMaximize);
    if (preventResize_) ApplyBorderIcons();
    CheckHook();
}

void TQxFormPlacement::Unhook()
{
    TCustomForm* form = Form();
    // Without hooked_, the saved handlers were never filled, and writing them back would wipe the
    // form's own.
    if (!hooked_ || !form) return;
    form->OnShow = savedOnShow_;
    form->OnCloseQuery = savedOnCloseQuery_;
    form->OnDestroy = savedOnDestroy_;
    hooked_ = false;
}

// Call only from within a catch block, as std::current_exception is null elsewhere. Storage errors
// are reported this way so that the form can still show, close or be destroyed.
void TQxFormPlacement::ShowFailure()
{
    if (Application) Application->HandleException(std::current_exception(), this);
}

void TQxFormPlacement::FormShow(TObject* Sender)
{
    // restored_ limits this to the first show; showing a hidden form again keeps its current
    // placement. The form's own OnShow runs afterwards and sees the restored state.
    if (Active && appStorage_ && !restored_) {
        try {
            RestoreFormPlacement();
        } catch (const Exception&) {
            ShowFailure();
        }
    }
    if (savedOnShow_) savedOnShow_(Sender);
}

void TQxFormPlacement::FormCloseQuery(TObject* Sender, bool& CanClose)
{
    // The form's own handler decides first, so a refused close saves nothing. An accepted one
    // saves each time, whether or not saved_ is already set.
    if (savedOnCloseQuery_) savedOnCloseQuery_(Sender, CanClose);
    if (!CanClose || !Active || !appStorage_ || !Form()) return;
    try {
        SaveFormPlacement();
    } catch (const Exception&) {
        ShowFailure();
    }
}

void TQxFormPlacement::FormDestroy(TObject* Sender)
{
    // Covers a form destroyed without an accepted close query. It runs before the form's own
    // OnDestroy, which may release things the save still needs.
    if (Active && appStorage_ && !saved_) {
        destroying_ = true;
        try {
            SaveFormPlacement();
        } catch (const Exception&) {
            ShowFailure();
        }
        destroying_ = false;
    }
    if (savedOnDestroy_) savedOnDestroy_(Sender);
}

void TQxFormPlacement::SaveFormPlacement()
{
    if (!appStorage_) return;
    // Lives until the method returns, so the writes made by the event handlers fall inside the
    // same bracket.
    TUpdateBracket<TQxCustomAppStorage> update(appStorage_);
    ExpandPath();
    if (BeforeSavePlacement) BeforeSavePlacement(this);
    if (VersionCheck != fpvcNocheck)
        appStorage_->WriteInteger(TQxCustomAppStorage::JoinPaths({appStoragePath_, "FormVersion"}), Version);
    if (OnSavePlacement) OnSavePlacement(this);
    SavePlacement();
    if (AfterSavePlacement) AfterSavePlacement(this);
    // Reached only when nothing raised, so after a failed first save FormDestroy tries once more.
    saved_ = true;
}

void TQxFormPlacement::RestoreFormPlacement()
{
    if (appStorage_) {
        ExpandPath();
        TUpdateBracket<TQxCustomAppStorage> update(appStorage_);
        // What is on the form from now on has not been saved yet, so FormDestroy may save again.
        saved_ = false;
        const Integer stored =
            appStorage_->ReadInteger(TQxCustomAppStorage::JoinPaths({appStoragePath_, "FormVersion"}), 0);
        // A version that was never stored reads as 0. With Version 2 and fpvcCheckGreaterEqual, a
        // stored 1 is refused and a stored 3 accepted; with Version 0, an empty storage passes
        // too.
        const bool accepted = VersionCheck == fpvcNocheck ||
                              (VersionCheck == fpvcCheckGreaterEqual && stored >= Version) ||
                              (VersionCheck == fpvcCheckEqual && stored == Version);
        if (accepted) {
            if (BeforeRestorePlacement) BeforeRestorePlacement(this);
            RestorePlacement();
            restored_ = true;
            if (OnRestorePlacement) OnRestorePlacement(this);
            if (AfterRestorePlacement) AfterRestorePlacement(this);
        }
        // Also set when the version was refused, so that later shows do not try again.
        restored_ = true;
    }
    UpdatePlacement();
}

// The type of Default selects the storage method and the type of the result, so a caller must pass
// a default of the same type as the value that was written. Without a storage or a name, Default
// itself comes back.
TQxValue TQxFormPlacement::ReadStoredValue(const AnsiString& Name, const TQxValue& Default)
{
    if (!appStorage_ || Name.empty()) return Default;
    const AnsiString path =
        TQxCustomAppStorage::JoinPaths({appStoragePath_, appStorage_->TranslatePropertyName(this, Name, true)});
    // The number is converted back to the kind of integer that Default holds.
    if (IsIntegerVariant(Default))
        return QxIntegerValueLike(appStorage_->ReadInteger(path, QxValueInteger(Default)), Default);
    if (const auto* v = std::get_if<Double>(&Default)) return static_cast<Double>(appStorage_->ReadFloat(path, *v));
    if (const auto* v = std::get_if<TQxDateTimeValue>(&Default))
        return TQxDateTimeValue{appStorage_->ReadDateTime(path, v->Value)};
    if (const auto* v = std::get_if<bool>(&Default)) return appStorage_->ReadBoolean(path, *v);
    return appStorage_->ReadString(path, QxValueText(Default));
}

// The type tests follow the same order as in ReadStoredValue; change both together, or a value may
// be written by one method and read by another. Types without a branch of their own are kept as
// text.
void TQxFormPlacement::WriteStoredValue(const AnsiString& Name, const TQxValue& Value)
{
    if (!appStorage_ || Name.empty()) return;
    const AnsiString path =
        TQxCustomAppStorage::JoinPaths({appStoragePath_, appStorage_->TranslatePropertyName(this, Name, false)});
    if (IsIntegerVariant(Value))
        appStorage_->WriteInteger(path, QxValueInteger(Value));
    else if (const auto* v = std::get_if<Double>(&Value))
        appStorage_->WriteFloat(path, *v);
    else if (const auto* v = std::get_if<TQxDateTimeValue>(&Value))
        appStorage_->WriteDateTime(path, v->Value);
    else if (const auto* v = std::get_if<bool>(&Value))
        appStorage_->WriteBoolean(path, *v);
    else
        appStorage_->WriteString(path, QxValueText(Value));
}

void TQxFormPlacement::SavePlacement()
{
    TCustomForm* form = Form();
    if (!form || Options == TPlacementOptions{fpActiveControl}) return;
    // appStorage_ is used without a test here and in RestorePlacement, since SaveFormPlacement and
    // RestoreFormPlacement check it before calling them.
    WriteWindowPlacement(form, appStorage_, appStoragePath_, Options);
    if (Options.Contains(fpActiveControl) && form->ActiveControl())
        appStorage_->WriteString(appStoragePath_ + "ActiveControl", form->ActiveControl()->Name());
}

void TQxFormPlacement::RestorePlacement()
{
    TCustomForm* form = Form();
    if (!form) return;
    ReadWindowPlacement(form, appStorage_, appStoragePath_, Options);
    if (!Options.Contains(fpActiveControl)) return;
    const AnsiString name = appStorage_->ReadString(appStoragePath_ + "ActiveControl", AnsiString());
    // The stored name may belong to a control that has since been removed, or to one now hidden or
    // disabled; in these cases the active control is left alone.
    auto* control = dynamic_cast<TWinControl*>(form->FindComponent(name));
    if (control && control->CanFocus()) form->SetActiveControl(control);
}

// The maximised position is the negative frame of the border style.
void TQxFormPlacement::UpdatePlacement()
{
    TCustomForm* form = Form();
    // Applies only to a form with a window and without limits or a resize ban; otherwise
    // AfterMessage answers for the window's sizes.
    if (!form || !form->HandleAllocated() || ComponentState().Contains(csLoading) || preventResize_ ||
        !minMaxInfo_->DefaultMinMaxInfo())
        return;
    Integer x = 0, y = 0;
    switch (form->BorderStyle()) {
    case bsSingle:
    case bsToolWindow: x = GetSystemMetrics(SM_CXBORDER), y = GetSystemMetrics(SM_CYBORDER); break;
    case bsSizeable:
    case bsSizeToolWin: x = GetSystemMetrics(SM_CXFRAME), y = GetSystemMetrics(SM_CYFRAME); break;
    case bsDialog: x = GetSystemMetrics(SM_CXDLGFRAME), y = GetSystemMetrics(SM_CYDLGFRAME); break;
    default: break;
    }
    TWindowPlacement placement;
    GetWindowPlacement(form, &placement);
    placement.showCmd = 0;
    // Moves the frame just off the screen edge: a frame 4 pixels wide and high gives (-4, -4), and
    // a borderless form gives (0, 0).
    placement.ptMaxPosition = {-x, -y};
    SetWindowPlacement(form, &placement);
}

// ---- Form storage --------------------------------------------------------------------------------

TQxFormStorage::TQxFormStorage(TComponent* AOwner)
    : TQxFormPlacement(AOwner),
      storedProps_(std::make_unique<TQxFormStorageStringList>()),
      storedValues_(std::make_unique<TQxStoredValues>(this))
{
}

TQxFormStorage::~TQxFormStorage() = default;

void TQxFormStorage::SetStoredProps(TStrings* Value)
{
    storedProps_->Assign(Value);
    // During loading, components named in the list may not exist yet, so Loaded resolves it
    // instead.
    if (!ComponentState().Contains(csLoading)) ResolveStoredProps(Owner(), storedProps_.get(), true);
    // Runs after the resolving, so that components attached by it are included. The notification
    // lets the entries be dropped when their component is freed.
    for (Integer i = 0; i < storedProps_->Count(); ++i)
        if (auto* component = dynamic_cast<TComponent*>(storedProps_->Objects(i))) component->FreeNotification(this);
}

void TQxFormStorage::Loaded()
{
    TQxFormPlacement::Loaded();
    ResolveStoredProps(Owner(), storedProps_.get(), true);
}

void TQxFormStorage::Notification(TComponent* AComponent, TOperation Operation)
{
    TQxFormPlacement::Notification(AComponent, Operation);
    if (Operation != opRemove || ComponentState().Contains(csDestroying) || !storedProps_) return;
    // Counts down because Delete shifts the entries behind it, and does not stop at the first hit
    // because one component may have several stored properties.
    for (Integer i = storedProps_->Count() - 1; i >= 0; --i)
        if (storedProps_->Objects(i) == AComponent) storedProps_->Delete(i);
}

AnsiString TQxFormStorage::PropsFolder() const
{
    return TQxCustomAppStorage::JoinPaths({AppStoragePath(), StoredPropsPath});
}

void TQxFormStorage::StoreProperties()
{
    TQxPropertyStorage(AppStorage(), PropsFolder()).StoreProperties(storedProps_.get(), Owner());
}

// A failure here is swallowed, so RestorePlacement still goes on to the stored values.
// StoreProperties lets its errors through to the caller.
void TQxFormStorage::RestoreProperties()
{
    try {
        TQxPropertyStorage(AppStorage(), PropsFolder()).RestoreProperties(storedProps_.get(), Owner());
    } catch (const Exception&) {
    }
}

// Writes the placement, the owner's own data, the listed properties and the stored values, in the
// order in which RestorePlacement reads them.
void TQxFormStorage::SavePlacement()
{
    if (!restored_) return;  // a form never shown keeps what is stored
    TQxFormPlacement::SavePlacement();
    if (auto* handler = dynamic_cast<IAppStorageHandler*>(Owner())) handler->WriteToAppStorage(AppStorage(), AppStoragePath());
    StoreProperties();
    storedValues_->SaveValues();
}

void TQxFormStorage::RestorePlacement()
{
    TQxFormPlacement::RestorePlacement();
    // Set before the owner's handler and the properties are read, so that an error in them does
    // not block later saves.
    restored_ = true;
    if (auto* handler = dynamic_cast<IAppStorageHandler*>(Owner())) handler->ReadFromAppStorage(AppStorage(), AppStoragePath());
    RestoreProperties();
    storedValues_->RestoreValues();
}

// The default of 0 agrees with DefaultMinMaxInfo, where zero means that the limit is not set.
const TPublished<TQxWinMinMaxInfo> TQxWinMinMaxInfo::Published =
    TPublished<TQxWinMinMaxInfo>()
        .Property("MaxPosLeft", &TQxWinMinMaxInfo::Get<MaxPosLeft>, &TQxWinMinMaxInfo::Set<MaxPosLeft>)
        .Default(0)
        .Property("MaxPosTop", &TQxWinMinMaxInfo::Get<MaxPosTop>, &TQxWinMinMaxInfo::Set<MaxPosTop>)
        .Default(0)
        .Property("MaxSizeHeight", &TQxWinMinMaxInfo::Get<MaxSizeHeight>, &TQxWinMinMaxInfo::Set<MaxSizeHeight>)
        .Default(0)
        .Property("MaxSizeWidth", &TQxWinMinMaxInfo::Get<MaxSizeWidth>, &TQxWinMinMaxInfo::Set<MaxSizeWidth>)
        .Default(0)
        .Property("MaxTrackHeight", &TQxWinMinMaxInfo::Get<MaxTrackHeight>, &TQxWinMinMaxInfo::Set<MaxTrackHeight>)
        .Default(0)
        .Property("MaxTrackWidth", &TQxWinMinMaxInfo::Get<MaxTrackWidth>, &TQxWinMinMaxInfo::Set<MaxTrackWidth>)
        .Default(0)
        .Property("MinTrackHeight", &TQxWinMinMaxInfo::Get<MinTrackHeight>, &TQxWinMinMaxInfo::Set<MinTrackHeight>)
        .Default(0)
        .Property("MinTrackWidth", &TQxWinMinMaxInfo::Get<MinTrackWidth>, &TQxWinMinMaxInfo::Set<MinTrackWidth>)
        .Default(0);

// Properties whose change has consequences go through their setters, such as the free notification
// of AppStorage or the closing backslash of AppStoragePath. Options declares no default, since the
// constructor chooses it by the class of the owner.
const TPublished<TQxFormPlacement> TQxFormPlacement::Published =
    TPublished<TQxFormPlacement>()
        .Property("Active", &TQxFormPlacement::Active)
        .Default(true)
        .Property("AppStorage", &TQxFormPlacement::AppStorage, &TQxFormPlacement::SetAppStorage)
        .Property("AppStoragePath", &TQxFormPlacement::AppStoragePath, &TQxFormPlacement::SetAppStoragePath)
        .Property("Options", &TQxFormPlacement::Options)
        .Property("MinMaxInfo", &TQxFormPlacement::MinMaxInfo, &TQxFormPlacement::SetMinMaxInfo)
        .Property("PreventResize", &TQxFormPlacement::PreventResize, &TQxFormPlacement::SetPreventResize)
        .Default(false)
        .Property("Version", &TQxFormPlacement::Version)
        .Default(0)
        .Property("VersionCheck", &TQxFormPlacement::VersionCheck)
        .Default(fpvcCheckGreaterEqual)
        .Property("BeforeSavePlacement", &TQxFormPlacement::BeforeSavePlacement)
        .Property("OnSavePlacement", &TQxFormPlacement::OnSavePlacement)
        .Property("AfterSavePlacement", &TQxFormPlacement::AfterSavePlacement)
        .Property("BeforeRestorePlacement", &TQxFormPlacement::BeforeRestorePlacement)
        .Property("OnRestorePlacement", &TQxFormPlacement::OnRestorePlacement)
        .Property("AfterRestorePlacement", &TQxFormPlacement::AfterRestorePlacement);

// StoredPropsPath is a plain member that PropsFolder reads on each call, so a change counts from
// the next save or restore.
const TPublished<TQxFormStorage> TQxFormStorage::Published =
    TPublished<TQxFormStorage>()
        .Property("StoredProps", &TQxFormStorage::StoredProps, &TQxFormStorage::SetStoredProps)
        .Property("StoredPropsPath", &TQxFormStorage::StoredPropsPath)
        .Property("StoredValues", &TQxFormStorage::StoredValues, &TQxFormStorage::SetStoredValues)
        .Property("StoredValuesPath", &TQxFormStorage::StoredValuesPath, &TQxFormStorage::SetStoredValuesPath);
