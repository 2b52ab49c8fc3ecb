#include "storage/QxWindowHook.h"

#include "platform/ui/Forms.h"

#include <algorithm>
#include <memory>

namespace {

THookOrder PlatformOrder(TQxHookOrder Order)
{
    return Order == HookBefore ? hoBefore : hoAfter;
}

}  // namespace

TQxWndProcHook* WndProcHook()
{
    static TQxWndProcHook* registry = [] {
        auto* made = new TQxWndProcHook();
        AddExitProc([made] { delete made; });
        return made;
    }();
    return registry;
}

bool RegisterWndProc(TControl* Control, TQxHookOrder Order, const TWindowHook& Hook)
{
    return WndProcHook()->RegisterWndProc(Control, Order, Hook);
}

bool UnregisterWndProc(TControl* Control, TQxHookOrder Order, const TWindowHook& Hook)
{
    return WndProcHook()->UnregisterWndProc(Control, Order, Hook);
}

TQxWndProcHook::~TQxWndProcHook()
{
    for (auto& [key, infos] : hooks_) {
        for (const THookEntry& entry : infos.Entries)
            infos.Control->UnhookWindowProc(entry.Hook, PlatformOrder(entry.Order));
        infos.Control->RemoveFreeNotification(this);
    }
}

bool TQxWndProcHook::RegisterWndProc(TControl* Control, TQxHookOrder Order, const TWindowHook& Hook)
{
    if (!Control || Control->ComponentState().Contains(csDestroying) || !Hook) return false;
    auto [found, added] = hooks_.try_emplace(Control, THookInfos{Control, {}});
    if (added) Control->FreeNotification(this);
    found->second.Entries.push_back({Order, Hook});
    Control->HookWindowProc(Hook, PlatformOrder(Order));
    return true;
}

bool TQxWndProcHook::UnregisterWndProc(TControl* Control, TQxHookOrder Order, const TWindowHook& Hook)
{
    if (!Control || !Hook) return false;
    auto found = hooks_.find(Control);
    if (found == hooks_.end()) return false;
    auto& entries = found->second.Entries;
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const THookEntry& e) { return e.Order == Order && e.Hook == Hook; });
    if (entry != entries.end()) {
        Control->UnhookWindowProc(Hook, PlatformOrder(Order));
        entries.erase(entry);
    }
    return true;
}

void TQxWndProcHook::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) hooks_.erase(AComponent);
}

// ---- The component -------------------------------------------------------------------------------

TQxWindowHook::~TQxWindowHook()
{
    SetActive(false);
    SetControl(nullptr);
}

TWindowHook TQxWindowHook::Dispatcher(TQxHookOrder Order)
{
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
    if (On)
        RegisterWndProc(control_, Order, Dispatcher(Order));
    else
        UnregisterWndProc(control_, Order, Dispatcher(Order));
}

void TQxWindowHook::SetActive(bool Value)
{
    if (Value == active_) return;
    if (!ComponentState().Contains(csDesigning)) {
        if (afterMessage_) Switch(HookAfter, Value);
        if (beforeMessage_) Switch(HookBefore, Value);
    }
    active_ = Value;
}

void TQxWindowHook::SetEvent(TQxHookMessageEvent& Field, const TQxHookMessageEvent& Value, TQxHookOrder Order)
{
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
        if (AComponent == control_) control_ = nullptr;
        else SetControl(nullptr);
    }
}

const TPublished<TQxWindowHook> TQxWindowHook::Published =
    TPublished<TQxWindowHook>()
        .Property("Active", &TQxWindowHook::Active, &TQxWindowHook::SetActive)
        .Default(true)
        .Property("Control", &TQxWindowHook::Control, &TQxWindowHook::SetControl)
        .Property("BeforeMessage", &TQxWindowHook::BeforeMessage, &TQxWindowHook::SetBeforeMessage)
        .Property("AfterMessage", &TQxWindowHook::AfterMessage, &TQxWindowHook::SetAfterMessage);
