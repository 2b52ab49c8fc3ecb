#pragma once
// The published group box.

#include "controls/framework/ZvCustomGroupBox.h"

class TZvGroupBox : public TZvCustomGroupBox {
public:
    using TZvCustomGroupBox::TZvCustomGroupBox;
};
