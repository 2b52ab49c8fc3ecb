#pragma once
// The fixture of the styled controls' tests: the text controls' fixture with the program's number settings
// set to a decimal comma (or a point) for the test's lifetime.

#include "platform/rtl/FormatSettings.h"
#include "tests/platform/ui/stdctrls/TextControlTest.h"
#include "tests/support/DecimalComma.h"

class StyledTest : public TextControlTest {
protected:
    StyledTest() : saved_(FormatSettings()) { FormatSettings() = DecimalComma(); }
    ~StyledTest() override { FormatSettings() = saved_; }

    static void UseDecimalPoint() { FormatSettings() = TFormatSettings::Invariant(); }
    static void Type(TWinControl* Control, const AnsiString& Text)
    {
        for (char c : Text) Control->Perform(WM_CHAR, static_cast<Byte>(c));
    }

private:
    TFormatSettings saved_;
};
