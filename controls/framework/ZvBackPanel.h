#pragma once
// The opaque parent panel that scrolling containers build on.

#include "controls/framework/ZvParentPanel.h"

class TZvBackPanel : public TZvCustomParentPanel {
public:
    explicit TZvBackPanel(TComponent* AOwner);
};
