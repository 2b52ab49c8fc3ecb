#pragma once
// The fixture of the text controls' tests: the user-interface fixture with the built-in font, and probes for
// where a character is drawn and how much of a colour a part of a control shows.

#include "platform/graphics/Font.h"
#include "platform/ui/stdctrls/EditMessages.h"
#include "tests/platform/ui/UiTest.h"

class TextControlTest : public UiTest {
protected:
    TextControlTest() { UseBuiltinFontOnly(true); }
    ~TextControlTest() override { UseBuiltinFontOnly(false); }

    // Where the character at Pos starts, in client coordinates (EM_POSFROMCHAR).
    static TPoint PosOf(TControl* Control, Integer Pos)
    {
        const auto packed = static_cast<Cardinal>(Control->Perform(EM_POSFROMCHAR, Pos));
        return {static_cast<SmallInt>(packed & 0xFFFF), static_cast<SmallInt>(packed >> 16)};
    }
    // The number of pixels of that colour in a client rectangle.
    Integer InkIn(const TControl* Control, const TRect& Area, TColor Color = clWindowText)
    {
        Pump();
        const TColor wanted = ColorToRGB(Color);
        Integer count = 0;
        for (Integer y = Area.Top; y < Area.Bottom; ++y)
            for (Integer x = Area.Left; x < Area.Right; ++x)
                if (ColorToRGB(Pixel(Control, {x, y})) == wanted) ++count;
        return count;
    }
};
