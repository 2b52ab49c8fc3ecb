#pragma once
// The published simple label.

#include "controls/framework/ZvCustomSimpleLabel.h"

class TZvSimpleLabel : public TZvCustomSimpleLabel {
public:
    using TZvCustomSimpleLabel::TZvCustomSimpleLabel;
};
