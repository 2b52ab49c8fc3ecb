#pragma once
// The root of the library's windowed controls: a wide hint, mouse enter and exit events, and an update
// counter that holds back the repaints settings objects ask for.

#include "controls/foundation/ZvObject.h"
#include "controls/framework/ZvFaceIntf.h"
#include "platform/ui/Controls.h"

using TZvString = WideString;

class TZvBaseCustomControl : public TCustomControl, public TZvInterfaceHost, public IZvUpdateBracket {
public:
    explicit TZvBaseCustomControl(TComponent* AOwner);

    // Also hands a UTF-8 copy to the platform's hint.
    const TZvString& Hint() const { return hint_; }
    void SetHint(const TZvString& Value);

    void BeginUpdate() override { ++updateCount_; }
    // At 0, with Repaint, the change handler runs once.
    void EndUpdate(bool Repaint) override;
    bool IsUpdating() const { return updateCount_ > 0; }

    // The change handler of owned settings objects: invalidates while RepaintOnChange.
    virtual void SubObjectChanged(TObject* Sender);
    virtual Integer GetControlCode() const { return 25; }

    bool RepaintOnChange = true;
    TZvAboutVar About;
    TNotifyEvent OnMouseExit;

protected:
    void MouseLeave() override;
    virtual void MouseExit();
    bool Loading() const { return ComponentState().Contains(csLoading); }
    bool Reading() const { return ComponentState().Contains(csReading); }
    bool Destroying() const { return ComponentState().Contains(csDestroying); }
    bool Designing() const { return ComponentState().Contains(csDesigning); }

private:
    TZvString hint_;
    Word updateCount_ = 0;
};
