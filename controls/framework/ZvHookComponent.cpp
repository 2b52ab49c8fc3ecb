/*
 * Carries a control's messages to the hook components that watch it. Activating a component that
 * has a control fetches or makes the control's record in the process-wide list and registers the
 * component there; deactivating it, changing its control or destroying it takes the same path
 * back. The record's two window hooks then call the registered components. Release frees a record
 * only when it has neither hooks nor a dispatch under way, so unhooking and the end of a dispatch
 * both call it.
 */
#include "controls/framework/ZvHookComponent.h"

#include <algorithm>

namespace {

const TPublished<TZvHookComponent> published =
    TPublished<TZvHookComponent>()
        .Property("About", &TZvHookComponent::About)
        .Property("Control", &TZvHookComponent::Control, &TZvHookComponent::SetControl)
        .Stored([](const TZvHookComponent& hook) { return hook.Control() != nullptr; })
        .Property("OnMessage", &TZvHookComponent::OnMessage);

}  // namespace

std::unique_ptr<TZvHookList> TZvHookList::instance_;

TCtlHook::TCtlHook(TControl* AControl) : control_(AControl) {}

TCtlHook::~TCtlHook()
{
    if (!chained_ || gone_) return;
    control_->UnhookWindowProc(BeforeHook(), hoBefore);
    control_->UnhookWindowProc(AfterHook(), hoAfter);
}

void TCtlHook::Register(TZvCustomHookComponent* Hook)
{
    // A second registration of the same component is dropped, so it is called once per message and
    // phase.
    if (std::find(hooks_.begin(), hooks_.end(), Hook) != hooks_.end()) return;
    hooks_.push_back(Hook);
    if (chained_ || gone_) return;
    control_->HookWindowProc(BeforeHook(), hoBefore);
    control_->HookWindowProc(AfterHook(), hoAfter);
    chained_ = true;
}

void TCtlHook::Unregister(TZvCustomHookComponent* Hook)
{
    std::erase(hooks_, Hook);
    if (!hooks_.empty() || !chained_ || gone_) return;
    control_->UnhookWindowProc(BeforeHook(), hoBefore);
    control_->UnhookWindowProc(AfterHook(), hoAfter);
    chained_ = false;
}

TCtlHook::TDispatch::~TDispatch()
{
    // A handler that sends the control another message brings busy_ to 2; the inner dispatch
    // leaves 1 and frees nothing, the outer one reaches 0. Release may destroy the record, so
    // nothing may use record_ after it.
    if (--record_.busy_ == 0 && record_.hooks_.empty()) TZvHookList::Release(&record_);
}

bool TCtlHook::BeforeProc(TMessage& Message)
{
    // Declared first so that it is destroyed last: its destructor may free this record, and by
    // then the result has been read from a local.
    const TDispatch dispatch(*this);
    bool handled = false;
    if (Message.Msg != WM_QUIT) {
        // A handler can register or unregister components, which changes hooks_; looping over a
        // copy keeps the iterators valid.
        const std::vector<TZvCustomHookComponent*> hooks = hooks_;
        for (auto it = hooks.rbegin(); it != hooks.rend() && !handled; ++it) (*it)->BeforeMessage(Message, handled);
    }
    // A handled message skips the control and the rest of its chain, but not this record's after hooks.
    if (handled) RunAfter(Message);
    return handled;
}

bool TCtlHook::AfterProc(TMessage& Message)
{
    const TDispatch dispatch(*this);
    RunAfter(Message);
    return false;
}

void TCtlHook::RunAfter(TMessage& Message)
{
    // Starts at false even when a before hook handled the message; here it only ends the loop over
    // the after hooks.
    bool handled = false;
    const std::vector<TZvCustomHookComponent*> hooks = hooks_;
    for (auto it = hooks.rbegin(); it != hooks.rend() && !handled; ++it) (*it)->AfterMessage(Message, handled);
}

TCtlHook* TZvHookList::Find(TControl* Control)
{
    if (!instance_) return nullptr;
    for (const auto& record : instance_->records_)
        if (record->Control() == Control) return record.get();
    return nullptr;
}

TCtlHook* TZvHookList::Obtain(TControl* Control)
{
    if (TCtlHook* record = Find(Control)) return record;
    if (!instance_) instance_ = std::make_unique<TZvHookList>();
    instance_->records_.push_back(std::make_unique<TCtlHook>(Control));
    return instance_->records_.back().get();
}

void TZvHookList::Release(TCtlHook* Record)
{
    if (!instance_ || !Record->Hooks().empty() || Record->Busy()) return;
    std::erase_if(instance_->records_, [&](const auto& r) { return r.get() == Record; });
    if (instance_->records_.empty()) instance_.reset();
}

TZvCustomHookComponent::~TZvCustomHookComponent()
{
    SetControl(nullptr);
}

bool TZvCustomHookComponent::Designing() const
{
    const bool designing = ComponentState().Contains(csDesigning) ||
                           (Owner() && Owner()->ComponentState().Contains(csDesigning));
    return designing && !DesignHook;
}

void TZvCustomHookComponent::Hook()
{
    // Without a control, or while designing, nothing is hooked although SetActive still records
    // the component as active; hooked_ is therefore kept apart from active_.
    if (hooked_ || !control_ || Designing()) return;
    TZvHookList::Obtain(control_)->Register(this);
    hooked_ = true;
    HookAdded();
}

void TZvCustomHookComponent::Unhook()
{
    if (!hooked_) return;
    hooked_ = false;
    if (TCtlHook* record = TZvHookList::Find(control_)) {
        record->Unregister(this);
        TZvHookList::Release(record);
    }
    HookRemoved();
}

void TZvCustomHookComponent::SetActive(bool Value)
{
    if (active_ == Value) return;
    if (Value)
        Hook();
    else
        Unhook();
    // Set last, so HookAdded and HookRemoved still see the former Active().
    active_ = Value;
}

void TZvCustomHookComponent::SetControl(TControl* Value)
{
    if (control_ == Value) return;
    const bool wasActive = active_;
    // Unhook finds the record through control_, so this must come before control_ changes.
    SetActive(false);
    if (control_ && !control_->ComponentState().Contains(csDestroying)) control_->RemoveFreeNotification(this);
    control_ = Value;
    if (!control_) {
        // Being active outlasts the control: an active component set to null and later given
        // another control is hooked to that one by the SetActive call below.
        active_ = wasActive;
        return;
    }
    control_->FreeNotification(this);
    SetActive(wasActive);
}

void TZvCustomHookComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    TZvCustomComponent::Notification(AComponent, Operation);
    if (Operation != opRemove || AComponent != control_) return;
    // The control is being destroyed and its hook chain with it: the record forgets it first.
    if (TCtlHook* record = TZvHookList::Find(control_)) record->ControlGone();
    SetControl(nullptr);
}

void TZvCustomHookComponent::BeforeMessage(TMessage& Message, bool& Handled)
{
    if (OnBeforeMessage) OnBeforeMessage(this, Message, Handled);
}

void TZvCustomHookComponent::AfterMessage(TMessage& Message, bool& Handled)
{
    if (OnAfterMessage) OnAfterMessage(this, Message, Handled);
}

void TZvHookComponent::BeforeMessage(TMessage& Message, bool& Handled)
{
    // OnMessage is called even when OnBeforeMessage has set Handled, and it gets the same flag, so
    // it can also clear it.
    TZvCustomHookComponent::BeforeMessage(Message, Handled);
    if (OnMessage) OnMessage(this, Message, Handled);
}
