#pragma once
// The root of the library's window-less controls: mouse enter and exit events for enabled controls and
// the dashed outline shown at design time.

#include "controls/foundation/ZvObject.h"
#include "controls/framework/ZvFaceIntf.h"
#include "platform/ui/Controls.h"

class TZvBaseControl : public TGraphicControl, public TZvInterfaceHost {
public:
    explicit TZvBaseControl(TComponent* AOwner) : TGraphicControl(AOwner) {}

    // True when the control has nothing of its own to draw.
    virtual bool IsEmpty() { return true; }
    static Integer PackageCode() { return 25; }

    TZvAboutVar About;
    TNotifyEvent OnMouseExit;

protected:
    void MouseEnter() override;
    void MouseLeave() override;
    virtual void MouseExit();
    void Paint() override;
    void DrawDesignOutline();
    // A solid fill of the client area in Color.
    void FillBackground();
    bool Loading() const { return ComponentState().Contains(csLoading); }
    bool Reading() const { return ComponentState().Contains(csReading); }
    bool Destroying() const { return ComponentState().Contains(csDestroying); }
    bool Designing() const { return ComponentState().Contains(csDesigning); }
};
