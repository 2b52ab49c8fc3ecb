#pragma once
// The published speed button.

#include "controls/framework/ZvCustomSpeedButton.h"

class TZvSpeedButton : public TZvCustomSpeedButton {
public:
    using TZvCustomSpeedButton::TZvCustomSpeedButton;
};
