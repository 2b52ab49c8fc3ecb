#pragma once
// Base classes with change notification: TZvObject for the settings objects that a control owns,
// TZvCustomComponent for the library's non-visual components.

#include "platform/classes/Component.h"
#include "platform/rtl/FieldUpdate.h"
#include "platform/rtl/Persistent.h"

using TZvAboutVar = AnsiString;

class TZvObject : public TPersistent {
public:
    using TCreateArg = TPersistent*;

    explicit TZvObject(TPersistent* Owner) : owner_(Owner) {}

    TPersistent* Owner() const { return owner_; }
    TPersistent* GetOwner() override { return owner_; }

    // A flag, not a counter: the first EndUpdate ends the suppression.
    void BeginUpdate() { updating_ = true; }
    void EndUpdate(bool Notify = false);
    bool Updating() const { return updating_; }

    // Calls OnChange unless an update is open; nothing is remembered for later.
    virtual void Change();
    // The handler for the change events of owned sub-objects; forwards to Change.
    virtual void SubObjectChanged(TObject* Sender);
    // A short description for property editors.
    virtual AnsiString GetPropText() { return AnsiString(); }

    TNotifyEvent OnChange;

protected:
    // The setter pattern: stores Value and calls Change only when it differs from Field.
    template <class T>
    void ChangeField(T& Field, const T& Value)
    {
        AssignIfChanged(Field, Value, [this] { Change(); });
    }

private:
    TPersistent* owner_;
    bool updating_ = false;
};

class TZvCustomComponent : public TComponent {
public:
    explicit TZvCustomComponent(TComponent* AOwner) : TComponent(AOwner) {}

    // A counter: the change fires after the matching number of EndUpdate calls.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate(bool Notify);
    bool IsUpdating() const { return updateCount_ != 0; }

    virtual void Change();
    // The entry descendants call to announce a change.
    virtual void NotifyChange() { Change(); }
    virtual Integer LibraryPackage() const { return 25; }

    // A design-time row; holds nothing.
    TZvAboutVar About;
    TNotifyEvent OnChange;

private:
    SmallInt updateCount_ = 0;
};
