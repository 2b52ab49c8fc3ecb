/*
 * Puts hooks on a control's window procedure through one process-wide registry, which notes what
 * it installed so that it can take it off again. The component keeps a registry hook for each
 * assigned event while it is active, and moves the hooks when its control, events or activity
 * change. When a hooked control is destroyed, the registry drops its record and gives the memory
 * to the releaser, which deletes it when a posted message arrives. Registry and releaser are made
 * on first use and read as null once the exit procedures have run, so callers test for that.
 */
#include "storage/QxWindowHook.h"

#include "platform/classes/FormReader.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Forms.h"

#include <algorithm>
#include <utility>
#include <memory>

namespace {

THookOrder PlatformOrder(TQxHookOrder Order)
{
    return Order == HookBefore ? hoBefore : hoAfter;
}

}  // namespace

namespace {

// One object of T for the process, made on first use and freed at the end of the program; null after.
template <class T>
T* MadeOnce()
{
    static T* object = [] {
        // The pointer is cleared before the delete starts, so a call made from inside the
        // destructor gets null and not a half-destroyed object.
        AddExitProc([] { delete std::exchange(object, nullptr); });
        return new T();
    }();
    return object;
}

}  // namespace

TQxWndProcHook* WndProcHook()
{
    return MadeOnce<TQxWndProcHook>();
}

bool RegisterWndProc(TControl* Control, TQxHookOrder Order, const TWindowHook& Hook)
{
    TQxWndProcHook* registry = WndProcHook();
    // Late in the program's end the registry is null and the answer is false, so a component
    // destroyed then can still ask to unregister.
    return registry && registry->RegisterWndProc(Control, Order, Hook);
}

bool UnregisterWndProc(TControl* Control, TQxHookOrder Order, const TWindowHook& Hook)
{
    TQxWndProcHook* registry = WndProcHook();
    return registry && registry->UnregisterWndProc(Control, Order, Hook);
}

TQxReleaser::TQxReleaser() = default;

TQxReleaser::~TQxReleaser()
{
    // Objects whose message has not arrived are deleted here, since no message can reach them once
    // the window is gone.
    for (TObject* object : pending_) delete object;
    if (window_) DeallocateHWnd(window_);
}

void TQxReleaser::ReleaseObject(TObject* AObject)
{
    // One entry per object means one message and one delete, however often it is released.
    if (!AObject || std::find(pending_.begin(), pending_.end(), AObject) != pending_.end()) return;
    if (!window_) window_ = AllocateHWnd(TWndMethod(this, &TQxReleaser::WndProc));
    // Listed before posting: WndProc deletes only what it finds in the list, and the destructor
    // frees whatever the loop never got to.
    pending_.push_back(AObject);
    PostMessage(window_, CM_RELEASE, reinterpret_cast<WPARAM>(AObject), 0);
}

void TQxReleaser::WndProc(TMessage& Message)
{
    if (Message.Msg != CM_RELEASE) return;
    try {
        auto* object = reinterpret_cast<TObject*>(Message.WParam);
        const auto found = std::find(pending_.begin(), pending_.end(), object);
        if (found == pending_.end()) return;
        // Taken off the list first, so an exception from the delete leaves no stale entry to be
        // deleted a second time.
        pending_.erase(found);
        delete object;
    } catch (...) {
        if (Application) Application->HandleException(std::current_exception(), this);
    }
}

TQxReleaser* Releaser()
{
    return MadeOnce<TQxReleaser>();
}

TQxWndProcHook::~TQxWndProcHook()
{
    // Destroyed controls have already left the map through Notification, so each Control pointer
    // here can still be used.
    for (auto& [key, infos] : hooks_) {
        for (const TQxHookInfos::THookEntry& entry : infos->Entries)
            infos->Control->UnhookWindowProc(entry.Hook, PlatformOrder(entry.Order));
        infos->Control->RemoveFreeNotification(this);
    }
}

bool TQxWndProcHook::RegisterWndProc(TControl* Control, TQxHookOrder Order, const TWindowHook& Hook)
{
    if (!Control || Control->ComponentState().Contains(csDestroying) || !Hook) return false;
    // A control gets one record and one free notification, whatever the number of its hooks.
    // Registering the same hook twice makes two entries, which need two calls to unregister.
    auto [found, added] = hooks_.try_emplace(Control, nullptr);
    if (added) {
        found->second = std::make_unique<TQxHookInfos>(Control);
        Control->FreeNotification(this);
    }
    found->second->Entries.push_back({Order, Hook});
    Control->HookWindowProc(Hook, PlatformOrder(Order));
    return true;
}

bool TQxWndProcHook::UnregisterWndProc(TControl* Control, TQxHookOrder Order, const TWindowHook& Hook)
{
    if (!Control || !Hook) return false;
    auto found = hooks_.find(Control);
    if (found == hooks_.end()) return false;
    auto& entries = found->second->Entries;
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const auto& e) { return e.Order == Order && e.Hook == Hook; });
    if (entry != entries.end()) {
        Control->UnhookWindowProc(Hook, PlatformOrder(Order));
        entries.erase(entry);
    }
    // True says that the control has a record, not that this hook was found. The record stays when
    // its last entry goes and lasts until the control is destroyed.
    return true;
}

void TQxWndProcHook::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    const auto found = hooks_.find(AComponent);
    if (found == hooks_.end()) return;
    // The control takes its hook chain with it; its record may still be on the stack of a dispatch.
    if (TQxReleaser* releaser = Releaser()) releaser->ReleaseObject(found->second.release());
    // If the releaser was already gone the map still owns the record, and erasing deletes it at
    // once; otherwise the pointer here is null.
    hooks_.erase(found);
}

// ---- The component -------------------------------------------------------------------------------

TQxWindowHook::~TQxWindowHook()
{
    // Unhooking needs control_, so it comes before the control is dropped.
    SetActive(false);
    SetControl(nullptr);
}

TWindowHook TQxWindowHook::Dispatcher(TQxHookOrder Order)
{
    // A new delegate on each call is enough for unregistering, because two made from the same
    // object and method compare equal in the registry.
    return Order == HookBefore ? TWindowHook(this, &TQxWindowHook::DoBefore) : TWindowHook(this, &TQxWindowHook::DoAfter);
}

bool TQxWindowHook::Dispatch(const TQxHookMessageEvent& Event, TMessage& Message)
{
    bool handled = false;
    if (Event) Event(this, Message, handled);
    return handled;
}

void TQxWindowHook::Switch(TQxHookOrder Order, bool On)
{
    // With no control the registry refuses and nothing changes, so the activity may be switched
    // before a control is set.
    if (On)
        RegisterWndProc(control_, Order, Dispatcher(Order));
    else
        UnregisterWndProc(control_, Order, Dispatcher(Order));
}

void TQxWindowHook::SetActive(bool Value)
{
    if (Value == active_) return;
    // At design time only the flag changes; no message is hooked.
    if (!ComponentState().Contains(csDesigning)) {
        if (afterMessage_) Switch(HookAfter, Value);
        if (beforeMessage_) Switch(HookBefore, Value);
    }
    active_ = Value;
}

void TQxWindowHook::SetEvent(TQxHookMessageEvent& Field, const TQxHookMessageEvent& Value, TQxHookOrder Order)
{
    // The installed hook reads the event field at each message, so exchanging one handler for
    // another needs no new hook. Only a change between assigned and unassigned installs or removes
    // one.
    if (active_ && !ComponentState().Contains(csDesigning) && Field.Assigned() != Value.Assigned())
        Switch(Order, Value.Assigned());
    Field = Value;
}

void TQxWindowHook::SetBeforeMessage(const TQxHookMessageEvent& Value)
{
    SetEvent(beforeMessage_, Value, HookBefore);
}

void TQxWindowHook::SetAfterMessage(const TQxHookMessageEvent& Value)
{
    SetEvent(afterMessage_, Value, HookAfter);
}

void TQxWindowHook::SetControl(TControl* Value)
{
    if (Value == control_) return;
    const bool wasActive = active_;
    // Deactivating while control_ is still the old control takes the hooks off that one; restoring
    // the activity at the end puts them on the new one.
    SetActive(false);
    if (control_) control_->RemoveFreeNotification(this);
    control_ = nullptr;
    if (Value && Value->ComponentState().Contains(csDestroying)) return;
    control_ = Value;
    if (control_) control_->FreeNotification(this);
    SetActive(wasActive);
}

void TQxWindowHook::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && (AComponent == control_ || AComponent == Owner() || !Owner())) {
        // A destroyed control only needs forgetting, as the registry hears of it separately. When
        // the owner goes instead, the control may live on and has to be unhooked.
        if (AComponent == control_) control_ = nullptr;
        else SetControl(nullptr);
    }
}

bool TQxWindowHook::ControlIsOwningForm() const
{
    return control_ && control_ == Owner() && dynamic_cast<TCustomForm*>(Owner());
}

namespace {

// "IsForm = True" stands for the owning form as the hooked control, which is not stored as a reference.
const bool isFormDefined = [] {
    DefineFormProperty(
        ClassOf<TQxWindowHook>(), "IsForm",
        [](TObject* Instance, const TFormValue& Value) {
            auto* hook = static_cast<TQxWindowHook*>(Instance);
            // Any other value leaves the control as it is.
            if (Value.Kind == TFormValueKind::Ident && SameText(Value.Text, "True"))
                hook->SetControl(dynamic_cast<TCustomForm*>(hook->Owner()));
        },
        [](TObject* Instance, TFormValue& Value) {
            if (!static_cast<TQxWindowHook*>(Instance)->ControlIsOwningForm()) return false;
            Value.Kind = TFormValueKind::Ident;
            Value.Text = "True";
            return true;
        });
    return true;
}();

}  // namespace

const TPublished<TQxWindowHook> TQxWindowHook::Published =
    TPublished<TQxWindowHook>()
        .Property("Active", &TQxWindowHook::Active, &TQxWindowHook::SetActive)
        .Default(true)
        .Property("Control", &TQxWindowHook::Control, &TQxWindowHook::SetControl)
        .Stored([](const TQxWindowHook& Hook) { return !dynamic_cast<TCustomForm*>(Hook.Control()); })
        .Property("BeforeMessage", &TQxWindowHook::BeforeMessage, &TQxWindowHook::SetBeforeMessage)
        .Property("AfterMessage", &TQxWindowHook::AfterMessage, &TQxWindowHook::SetAfterMessage);
