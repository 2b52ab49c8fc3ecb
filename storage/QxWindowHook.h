#pragma once
// Lets components see a control's messages before or after its own window procedure: a process-wide
// registry on the platform's hook chain, and the component face TQxWindowHook.

#include "platform/ui/Controls.h"

#include <map>
#include <vector>

enum TQxHookOrder { HookBefore, HookAfter };

using TQxHookMessageEvent = TDelegate<void(TObject* Sender, TMessage& Message, bool& Handled)>;

// The registry: which hooks each control has; freed at the end of the program.
class TQxWndProcHook : public TComponent {
public:
    TQxWndProcHook() : TComponent(nullptr) {}
    ~TQxWndProcHook() override;
    // False for no control, a control being destroyed or an unassigned hook.
    bool RegisterWndProc(TControl* Control, TQxHookOrder Order, const TWindowHook& Hook);
    // False for no control, an unassigned hook or a control that never had hooks.
    bool UnregisterWndProc(TControl* Control, TQxHookOrder Order, const TWindowHook& Hook);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct THookEntry {
        TQxHookOrder Order;
        TWindowHook Hook;
    };
    struct THookInfos {
        TControl* Control;
        std::vector<THookEntry> Entries;
    };
    std::map<TComponent*, THookInfos> hooks_;
};

TQxWndProcHook* WndProcHook();
bool RegisterWndProc(TControl* Control, TQxHookOrder Order, const TWindowHook& Hook);
bool UnregisterWndProc(TControl* Control, TQxHookOrder Order, const TWindowHook& Hook);

class TQxWindowHook : public TComponent {
public:
    explicit TQxWindowHook(TComponent* AOwner) : TComponent(AOwner) {}
    ~TQxWindowHook() override;

    bool Active() const { return active_; }
    void SetActive(bool Value);
    TControl* Control() const { return control_; }
    void SetControl(TControl* Value);
    const TQxHookMessageEvent& BeforeMessage() const { return beforeMessage_; }
    void SetBeforeMessage(const TQxHookMessageEvent& Value);
    const TQxHookMessageEvent& AfterMessage() const { return afterMessage_; }
    void SetAfterMessage(const TQxHookMessageEvent& Value);

    static const TPublished<TQxWindowHook> Published;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool DoBefore(TMessage& Message) { return Dispatch(beforeMessage_, Message); }
    bool DoAfter(TMessage& Message) { return Dispatch(afterMessage_, Message); }
    bool Dispatch(const TQxHookMessageEvent& Event, TMessage& Message);
    void Switch(TQxHookOrder Order, bool On);
    TWindowHook Dispatcher(TQxHookOrder Order);
    void SetEvent(TQxHookMessageEvent& Field, const TQxHookMessageEvent& Value, TQxHookOrder Order);

    bool active_ = true;
    TControl* control_ = nullptr;
    TQxHookMessageEvent beforeMessage_, afterMessage_;
};
