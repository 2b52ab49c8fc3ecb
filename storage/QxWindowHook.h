#pragma once
// Lets components see a control's messages before or after its own window procedure: a process-wide
// registry on the platform's hook chain, and the component face TQxWindowHook.

#include "platform/ui/Controls.h"

#include <map>
#include <memory>
#include <vector>

enum TQxHookOrder { HookBefore, HookAfter };

using TQxHookMessageEvent = TDelegate<void(TObject* Sender, TMessage& Message, bool& Handled)>;

// The hooks of one control; handed to the releaser once the control is destroyed.
struct TQxHookInfos : TObject {
    struct THookEntry {
        TQxHookOrder Order;
        TWindowHook Hook;
    };
    explicit TQxHookInfos(TControl* AControl) : Control(AControl) {}
    TControl* Control;
    std::vector<THookEntry> Entries;
};

// The registry: which hooks each control has; freed at the end of the program.
class TQxWndProcHook : public TComponent {
public:
    TQxWndProcHook() : TComponent(nullptr) {}
    ~TQxWndProcHook() override;
    // False for no control, a control being destroyed or an unassigned hook.
    bool RegisterWndProc(TControl* Control, TQxHookOrder Order, const TWindowHook& Hook);
    // False for no control, an unassigned hook or a control that never had hooks.
    bool UnregisterWndProc(TControl* Control, TQxHookOrder Order, const TWindowHook& Hook);

    // The controls that have hooks.
    Integer HookedCount() const { return Integer(hooks_.size()); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::map<TComponent*, std::unique_ptr<TQxHookInfos>> hooks_;
};

// Frees objects later, from the event loop: each one released posts the release message (CM_RELEASE)
// to a hidden window, which frees it. One per process, made on first use.
class TQxReleaser : public TObject {
public:
    TQxReleaser();
    ~TQxReleaser() override;
    // Takes the object (once, however often it is released) and frees it when the message arrives.
    void ReleaseObject(TObject* AObject);
    Integer PendingCount() const { return Integer(pending_.size()); }

private:
    void WndProc(TMessage& Message);
    std::vector<TObject*> pending_;
    HWND window_ = 0;
};

// Null once the program's end has freed it.
TQxReleaser* Releaser();

// Null once the program's end has freed it.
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
    // The hooked control is the owner, a form: descriptions say "IsForm = True" for it.
    bool ControlIsOwningForm() const;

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
