#pragma once
// The frame settings of scroll boxes: a bevel that starts with the platform's window border, which the
// box draws itself.

#include "controls/foundation/ZvBevel.h"

class TZvScrollBoxBevel : public TZvBevel {
public:
    TZvScrollBoxBevel();
};
