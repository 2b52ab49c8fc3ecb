#pragma once
// The frame settings of scroll boxes: a bevel that starts with the platform's window border.

#include "controls/foundation/ZvBevel.h"

class TZvScrollBoxBevel : public TZvBevel {
public:
    TZvScrollBoxBevel();
};
