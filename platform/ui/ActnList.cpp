/*
 * Lets commands push their properties to the controls and other clients tied to them. An action
 * and its links point at each other, as do an action list and its actions; the SetAction and
 * SetActionList methods keep both sides in step. A property change goes to the links first, is
 * then stored, and ends with a Change call on each link, which a control answers in ActionChange.
 * Running goes the other way: a link calls its action, which offers the event to its list before
 * its own handler.
 */
#include "platform/ui/ActnList.h"

#include "platform/graphics/ImageList.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiConsts.h"

#include <algorithm>

// ---- TBasicAction ----

TBasicAction::~TBasicAction()
{
    Destroying();
    // Links outlive the action, so each is set to no action here. SetAction erases the link from
    // links_, which is why ForEachLink walks a copy of that vector.
    ForEachLink([](TActionLink& link) { link.SetAction(nullptr); });
}

bool TBasicAction::Execute()
{
    if (!onExecute_) return false;
    onExecute_(this);
    return true;
}

bool TBasicAction::Update()
{
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
}

void TBasicAction::SetOnExecute(const TNotifyEvent& Value)
{
    if (onExecute_ == Value) return;
    // The links hear the new handler while onExecute_ still holds the old one, because
    // IsOnExecuteLinked compares the client's OnClick with OnExecute(). Stored first, the old
    // handler would no longer match.
    ForEachLink([&](TActionLink& link) { link.SetOnExecute(Value); });
    onExecute_ = Value;
    ForEachLink([](TActionLink& link) { link.Change(); });
}

// ---- TContainedAction ----

TContainedAction::~TContainedAction()
{
    SetActionList(nullptr);
}

void TContainedAction::SetActionList(TCustomActionList* Value)
{
    // Without this return, setting the same list again would move the action to the end and change
    // its Index.
    if (actionList_ == Value) return;
    if (actionList_) {
        auto& list = actionList_->actions_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    actionList_ = Value;
    if (Value) Value->actions_.push_back(this);
}

Integer TContainedAction::Index() const
{
    if (!actionList_) return -1;
    const auto& list = actionList_->actions_;
    // The search succeeds while actionList_ is set, since SetActionList adds the action to the
    // list whose pointer it stores.
    return static_cast<Integer>(std::find(list.begin(), list.end(), this) - list.begin());
}

bool TContainedAction::Execute()
{
    bool handled = false;
    if (actionList_ && actionList_->OnExecute) actionList_->OnExecute(this, handled);
    // The action's own handler runs only if the list left handled false; the result is true when
    // either side took the command.
    return handled || TBasicAction::Execute();
}

bool TContainedAction::Update()
{
    bool handled = false;
    if (actionList_ && actionList_->OnUpdate) actionList_->OnUpdate(this, handled);
    return handled || TBasicAction::Update();
}

// ---- TCustomAction ----

template <class T, class V>
void TCustomAction::ChangeProperty(T& Field, const T& Value, void (TActionLink::*Tell)(V))
{
    // The order of the steps below matters. If the caption goes from "Open" to "Save", a button
    // showing "Open" still equals Caption() during Tell and takes "Save"; with Field stored first,
    // "Open" would be compared with "Save" and the setter would skip it. Change follows the store,
    // so that whoever reads the action then finds the new value.
    if (Field == Value) return;
    ForEachLink([&](TActionLink& link) { (link.*Tell)(Value); });
    Field = Value;
    ForEachLink([](TActionLink& link) { link.Change(); });
}

void TCustomAction::SetCaption(const AnsiString& Value)
{
    ChangeProperty(caption_, Value, &TActionLink::SetCaption);
}

void TCustomAction::SetEnabled(bool Value)
{
    ChangeProperty(enabled_, Value, &TActionLink::SetEnabled);
}

void TCustomAction::SetChecked(bool Value)
{
    ChangeProperty(checked_, Value, &TActionLink::SetChecked);
}

void TCustomAction::SetHint(const AnsiString& Value)
{
    ChangeProperty(hint_, Value, &TActionLink::SetHint);
}

void TCustomAction::SetVisible(bool Value)
{
    ChangeProperty(visible_, Value, &TActionLink::SetVisible);
}

void TCustomAction::SetImageIndex(Integer Value)
{
    ChangeProperty(imageIndex_, Value, &TActionLink::SetImageIndex);
}

// ---- TCustomActionList ----

TCustomActionList::~TCustomActionList()
{
    // Each SetActionList(nullptr) below erases the last entry, which ends the loop. The actions
    // are detached, not deleted.
    Destroying();
    while (!actions_.empty()) actions_.back()->SetActionList(nullptr);
}

TContainedAction* TCustomActionList::Actions(Integer Index) const
{
    if (Index < 0 || Index >= ActionCount()) throw EListError(rtlconsts::SListIndexError, {Index});
    return actions_[Index];
}

void TCustomActionList::SetImages(TCustomImageList* Value)
{
    if (images_ == Value) return;
    if (images_) images_->RemoveFreeNotification(this);
    images_ = Value;
    // Asks to be told when the image list is destroyed, so that Notification can clear images_
    // before it dangles.
    if (Value) Value->FreeNotification(this);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == images_) images_ = nullptr;
}

// ---- TActionLink ----

TActionLink::~TActionLink()
{
    SetAction(nullptr);
}

void TActionLink::SetAction(TBasicAction* Value)
{
    // Also keeps a link from being entered twice in links_, which would make the action call it
    // twice per change.
    if (action_ == Value) return;
    if (action_) {
        auto& links = action_->links_;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    action_ = Value;
    if (Value) Value->links_.push_back(this);
}

bool TActionLink::Execute()
{
    return action_ && action_->Execute();
}

bool TActionLink::Update()
{
    return action_ && action_->Update();
}

void TActionLink::Change()
{
    if (OnChange) OnChange(action_);
}

// ---- TControlActionLink ----

TCustomAction* TControlActionLink::CustomAction() const
{
    // Null without an action and for one that is no TCustomAction; the linked tests built on it
    // then answer false.
    return dynamic_cast<TCustomAction*>(Action());
}

bool TControlActionLink::IsCaptionLinked() const
{
    const TCustomAction* action = CustomAction();
    // No flag records the link: a property counts as linked as long as both values are equal.
    return action && client_->Caption() == action->Caption();
}

bool TControlActionLink::IsEnabledLinked() const
{
    const TCustomAction* action = CustomAction();
    return action && client_->Enabled() == action->Enabled();
}

bool TControlActionLink::IsHintLinked() const
{
    const TCustomAction* action = CustomAction();
    return action && client_->Hint() == action->Hint();
}

bool TControlActionLink::IsVisibleLinked() const
{
    const TCustomAction* action = CustomAction();
    return action && client_->Visible() == action->Visible();
}

bool TControlActionLink::IsOnExecuteLinked() const
{
    // Uses Action() and not CustomAction(), because OnExecute already exists in TBasicAction.
    return Action() && client_->OnClick == Action()->OnExecute();
}

void TControlActionLink::SetCaption(const AnsiString& Value)
{
    if (IsCaptionLinked()) client_->SetCaption(Value);
}

void TControlActionLink::SetEnabled(bool Value)
{
    if (IsEnabledLinked()) client_->SetEnabled(Value);
}

void TControlActionLink::SetHint(const AnsiString& Value)
{
    if (IsHintLinked()) client_->SetHint(Value);
}

void TControlActionLink::SetVisible(bool Value)
{
    if (IsVisibleLinked()) client_->SetVisible(Value);
}

void TControlActionLink::SetOnExecute(const TNotifyEvent& Value)
{
    if (IsOnExecuteLinked()) client_->OnClick = Value;
}

// ---- the control's side ----

TBasicAction* TControl::Action() const
{
    return actionLink_ ? actionLink_->Action() : nullptr;
}

void TControl::SetAction(TBasicAction* Value)
{
    // A null Value passes even if Action() is null, as after the action was destroyed, so that the
    // leftover link and csActionClient are still removed.
    if (Value && Action() == Value) return;
    if (TBasicAction* old = Action()) old->RemoveFreeNotification(this);
    if (!Value) {
        // The link's destructor takes it out of the action's links_.
        actionLink_.reset();
        controlStyle_ >> csActionClient;
        return;
    }
    if (!actionLink_) actionLink_ = CreateActionLink();
    actionLink_->SetAction(Value);
    actionLink_->OnChange = TNotifyEvent(this, &TControl::DoActionChange);
    controlStyle_ << csActionClient;
    Value->FreeNotification(this);
    // While the action is still loading, only properties the control has left at their defaults
    // are filled in.
    ActionChange(Value, Value->ComponentState().Contains(csLoading));
}

std::unique_ptr<TControlActionLink> TControl::CreateActionLink()
{
    return std::make_unique<TControlActionLink>(this);
}

void TControl::DoActionChange(TObject* Sender)
{
    if (Sender == Action()) ActionChange(Sender, false);
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults)
{
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    // With CheckDefaults set, the control's own settings win: a caption "Go" stays, and a control
    // with Enabled false stays disabled. Without it, all five values are copied.
    if (!CheckDefaults || Caption().empty()) SetCaption(action->Caption());
    if (!CheckDefaults || Enabled()) SetEnabled(action->Enabled());
    if (!CheckDefaults || Hint().empty()) SetHint(action->Hint());
    if (!CheckDefaults || Visible()) SetVisible(action->Visible());
    if (!CheckDefaults || !OnClick) OnClick = action->OnExecute();
}

TCustomImageList* ActionImages(TBasicAction* Action)
{
    auto* action = dynamic_cast<TCustomAction*>(Action);
    return action && action->ActionList() ? action->ActionList()->Images() : nullptr;
}

bool DrawActionImage(TBasicAction* Action, TBitmap* Image)
{
    auto* action = dynamic_cast<TCustomAction*>(Action);
    return DrawActionImage(Action, action ? action->ImageIndex() : -1, Image);
}

bool DrawActionImage(TBasicAction* Action, Integer index, TBitmap* Image)
{
    TCustomImageList* images = ActionImages(Action);
    // Tested before Image is touched. With 16 images, the indexes 0 to 15 pass; -1, which stands
    // for no image, fails.
    if (!images || index < 0 || index >= images->Count()) return false;
    Image->SetSize(images->Width(), images->Height());
    Image->Canvas()->Brush()->SetColor(clFuchsia);
    Image->Canvas()->FillRect(Rect(0, 0, images->Width(), images->Height()));
    images->Draw(Image->Canvas(), 0, 0, index);
    return true;
}

void TControl::InitiateAction()
{
    if (actionLink_) actionLink_->Update();
}
