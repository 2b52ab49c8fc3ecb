#pragma once
// Components that watch and intercept the messages of a control: while active, a hook component is called
// before and after the control's window procedure. The hook components of one control share one record
// (TCtlHook), which puts one pair of hooks into the control's hook chain, so records and other hooks can
// come and go in any order. Before hooks run from the last registered to the first until one handles the
// message; then the control's procedure unless handled; then the after hooks in the same order, also when
// a before hook handled the message.

#include "controls/foundation/ZvObject.h"
#include "platform/ui/Controls.h"

#include <memory>
#include <vector>

class TZvCustomHookComponent;

using TZvHookEvent = TDelegate<void(TObject* Sender, TMessage& Message, bool& Handled)>;

class TCtlHook {
public:
    explicit TCtlHook(TControl* AControl);
    // Takes the hooks out of the control's chain, unless the control is already gone.
    ~TCtlHook();
    TCtlHook(const TCtlHook&) = delete;
    TCtlHook& operator=(const TCtlHook&) = delete;

    TControl* Control() const { return control_; }
    const std::vector<TZvCustomHookComponent*>& Hooks() const { return hooks_; }
    // The first registration chains the record into the control, the last unregistration unchains it.
    void Register(TZvCustomHookComponent* Hook);
    void Unregister(TZvCustomHookComponent* Hook);
    // The control is being destroyed: its chain goes with it.
    void ControlGone() { gone_ = true; }
    // While a message goes through the record, it is not freed.
    bool Busy() const { return busy_ > 0; }

private:
    // Marks the record busy for a dispatch; the last one out frees a record whose hooks have all gone.
    class TDispatch {
    public:
        explicit TDispatch(TCtlHook& Record) : record_(Record) { ++record_.busy_; }
        ~TDispatch();

    private:
        TCtlHook& record_;
    };
    bool BeforeProc(TMessage& Message);
    bool AfterProc(TMessage& Message);
    void RunAfter(TMessage& Message);
    TWindowHook BeforeHook() { return TWindowHook(this, &TCtlHook::BeforeProc); }
    TWindowHook AfterHook() { return TWindowHook(this, &TCtlHook::AfterProc); }

    TControl* control_;
    std::vector<TZvCustomHookComponent*> hooks_;
    bool chained_ = false;
    bool gone_ = false;
    Integer busy_ = 0;
};

// The process's hook records, one per hooked control; made on the first activation and gone with its
// last record.
class TZvHookList {
public:
    static TZvHookList* Instance() { return instance_.get(); }
    static TCtlHook* Find(TControl* Control);
    // The control's record, made when it has none.
    static TCtlHook* Obtain(TControl* Control);
    // Frees the record when it has no hooks left, and the list with its last record.
    static void Release(TCtlHook* Record);

    Integer Count() const { return static_cast<Integer>(records_.size()); }

private:
    static std::unique_ptr<TZvHookList> instance_;
    std::vector<std::unique_ptr<TCtlHook>> records_;
};

class TZvCustomHookComponent : public TZvCustomComponent {
public:
    explicit TZvCustomHookComponent(TComponent* AOwner) : TZvCustomComponent(AOwner) {}
    ~TZvCustomHookComponent() override;

    bool Active() const { return active_; }
    void SetActive(bool Value);
    // Hook also while designing.
    bool DesignHook = false;
    TControl* Control() const { return control_; }
    void SetControl(TControl* Value);

    TZvHookEvent OnBeforeMessage;
    TZvHookEvent OnAfterMessage;

    virtual void BeforeMessage(TMessage& Message, bool& Handled);
    virtual void AfterMessage(TMessage& Message, bool& Handled);

protected:
    // After chaining and unchaining.
    virtual void HookAdded() {}
    virtual void HookRemoved() {}
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool Designing() const;
    void Hook();
    void Unhook();

    bool active_ = true;
    bool hooked_ = false;
    TControl* control_ = nullptr;
};

class TZvHookComponent : public TZvCustomHookComponent {
public:
    explicit TZvHookComponent(TComponent* AOwner) : TZvCustomHookComponent(AOwner) {}

    // In the before phase, after OnBeforeMessage.
    TZvHookEvent OnMessage;

    void BeforeMessage(TMessage& Message, bool& Handled) override;
};
