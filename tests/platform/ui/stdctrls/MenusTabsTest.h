#pragma once
// The fixture of the tab, menu and file dialog tests: the user-interface fixture with the built-in font,
// and a count of the pixels of one colour in a part of a control.

#include "tests/platform/ui/UiTest.h"

class StdTest : public UiTest {
protected:
    StdTest() { UseBuiltinFontOnly(true); }
    ~StdTest() override { UseBuiltinFontOnly(false); }

    // How many pixels of the client rectangle Rect have the colour.
    Integer CountColor(const TControl* Control, const TRect& Rect, TColor Color)
    {
        Pump();
        const TColor rgb = ColorToRGB(Color);
        Integer count = 0;
        for (Integer y = Rect.Top; y < Rect.Bottom; ++y) {
            for (Integer x = Rect.Left; x < Rect.Right; ++x) {
                const TPoint w = InWindow(Control, {x, y});
                if (Headless().Pixel(Window(Control), w.X, w.Y) == rgb) ++count;
            }
        }
        return count;
    }
};
