#pragma once
// A window-less control framed by a bevel of its own: the base of spin buttons.

#include "controls/foundation/ZvBevel.h"
#include "controls/framework/ZvBaseGraphicControl.h"

#include <memory>

class TZvGraphicControl : public TZvBaseGraphicControl {
public:
    explicit TZvGraphicControl(TComponent* AOwner);
    ~TZvGraphicControl() override;

    TZvBevel* Bevel() const { return bevel_.get(); }
    void SetBevel(TZvBevel* Value) { bevel_->Assign(Value); }

protected:
    void Paint() override;

private:
    std::unique_ptr<TZvBevel> bevel_;
};
