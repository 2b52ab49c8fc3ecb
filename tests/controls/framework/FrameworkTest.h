#pragma once
// The fixture of the control framework's tests: the headless user interface with the built-in font of
// fixed metrics.

#include "platform/graphics/Font.h"
#include "tests/platform/ui/UiTest.h"

class FrameworkTest : public UiTest {
protected:
    FrameworkTest() { UseBuiltinFontOnly(true); }
    ~FrameworkTest() override { UseBuiltinFontOnly(false); }
};
