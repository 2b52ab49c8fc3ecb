/*
 * Holds the theme mode and image list state that control bases embed, and reports changes through
 * callbacks they pass in. The image list link registers with a list for its changes and, through
 * the owner, for its destruction, so the owner must forward removals to Removed and the end of
 * loading to Loaded. The two functions at the end register form properties with their own reading
 * and writing.
 */
#include "controls/framework/ZvControlLinks.h"

#include "controls/foundation/ZvContainers.h"
#include "controls/framework/ZvBackground.h"
#include "controls/framework/ZvStoredValues.h"
#include "platform/classes/FormReader.h"

TZvThemeChoice::TZvThemeChoice(TZvThemeMode Mode, std::function<void()> Changed)
    : mode_(Mode), changed_(std::move(Changed))
{
}

void TZvThemeChoice::SetMode(TZvThemeMode Value)
{
    if (mode_ == Value) return;
    mode_ = Value;
    // While the application's mode is followed the value is only stored; it takes effect, with a
    // notification, at SetGlobal(false).
    if (!global_) changed_();
}

void TZvThemeChoice::SetGlobal(bool Value)
{
    if (global_ == Value) return;
    global_ = Value;
    changed_();
}

TZvThemeMode TZvThemeChoice::Active() const
{
    return ActiveThemeMode(mode_, global_);
}

TZvImageListLink::TZvImageListLink(TComponent* Owner, Integer LowestImage, TNotifyEvent Changed)
    : owner_(Owner), lowestImage_(LowestImage), link_(std::make_unique<TChangeLink>())
{
    link_->OnChange = Changed;
}

TZvImageListLink::~TZvImageListLink()
{
    if (list_) list_->UnRegisterChanges(link_.get());
}

void TZvImageListLink::SetList(TCustomImageList* Value)
{
    // The old list must let go of the link before the new one takes it. Assigning the same list
    // goes through both halves and still notifies.
    if (list_) {
        list_->UnRegisterChanges(link_.get());
        if (owner_) list_->RemoveFreeNotification(owner_);
    }
    list_ = Value;
    listComponent_ = Value;
    if (list_) {
        list_->RegisterChanges(link_.get());
        if (owner_) list_->FreeNotification(owner_);
    }
    if (link_->OnChange) link_->OnChange(nullptr);
}

void TZvImageListLink::SetIndex(Integer Which, Integer Value)
{
    Integer& index = indexes_[Which & 1];
    // The lower bound applies per index: with LowestImage -1, an ImageIndex of -1 is accepted but
    // a ListIndex of -1 is ignored.
    const Integer lowest = (Which & 1) == 0 ? lowestImage_ : 0;
    if (Value == index || Value < lowest) return;
    index = Value;
    if (list_ && link_->OnChange) link_->OnChange(nullptr);
}

bool TZvImageListLink::ImageValid() const
{
    return IsImageIndexValid(list_, indexes_[1], indexes_[0]);
}

void TZvImageListLink::Removed(TComponent* Component)
{
    // With no list set listComponent_ is null, so without the first test a null Component would
    // match and report a change.
    if (!Component || Component != listComponent_) return;
    // The list is being destroyed and has let go of the change link already: it is not called again.
    list_ = nullptr;
    listComponent_ = nullptr;
    if (link_->OnChange) link_->OnChange(nullptr);
}

void TZvImageListLink::Loaded()
{
    if ((IsGlobalImageList(list_) || IsRegisteredListClass(list_)) && link_->OnChange) link_->OnChange(nullptr);
}

void DefineGlobalListRef(TClass AClass, std::function<TCustomImageList*(TObject*)> Get,
                         std::function<void(TObject*, TCustomImageList*)> Set)
{
    DefineFormProperty(
        AClass, "Internal",
        [Set](TObject* Instance, const TFormValue& Value) {
            Set(Instance, Value.Kind == TFormValueKind::String ? ReadGlobalListRef(Value.Text) : nullptr);
        },
        [Get](TObject* Instance, TFormValue& Value) {
            TCustomImageList* list = Get(Instance);
            if (!IsGlobalImageList(list)) return false;
            Value.Kind = TFormValueKind::String;
            Value.Text = WriteGlobalListRef(list);
            return true;
        });
}

void DefineLegacyCtlXP(TClass AClass, std::function<TZvThemeMode(TObject*)> Get,
                       std::function<void(TObject*, TZvThemeMode)> Set)
{
    DefineFormProperty(AClass, "CtlXP", [Get, Set](TObject* Instance, const TFormValue& Value) {
        // Passing the current mode lets a stored False keep any mode but ttmPlatform, which
        // becomes ttmNone.
        Set(Instance, CtlXPMode(StoredBoolean(Value), Get(Instance)));
    });
}
