#pragma once
// The fixture of the basic controls' tests: the user-interface fixture with the built-in fixed font
// (8 x 13 cells), and a probe that says whether a rectangle holds a colour.

#include "platform/graphics/Font.h"
#include "platform/graphics/ImageList.h"
#include "tests/platform/ui/UiTest.h"

class BasicControlsTest : public UiTest {
protected:
    BasicControlsTest() { UseBuiltinFontOnly(true); }
    ~BasicControlsTest() override { UseBuiltinFontOnly(false); }

    // Typed text, offered to the form as accelerators when the focused control does not want characters.
    void Type(const AnsiString& Text)
    {
        Headless().InjectText(Text);
        Pump();
    }

    static TColor Rgb(TColor Color) { return ColorToRGB(Color); }

    // Adds an image of the list's size in one colour.
    static void AddSolidImage(TCustomImageList* Images, TColor Color)
    {
        TBitmap image;
        image.SetWidth(Images->Width());
        image.SetHeight(Images->Height());
        image.Canvas()->Brush()->SetColor(Color);
        image.Canvas()->FillRect(TRect{0, 0, Images->Width(), Images->Height()});
        Images->Add(&image, nullptr);
    }

    // True when some pixel of the control's client rectangle R has the colour.
    bool Holds(const TControl* Control, const TRect& R, TColor Color)
    {
        Pump();
        const TColor rgb = Rgb(Color);
        for (Integer y = R.Top; y < R.Bottom; ++y) {
            for (Integer x = R.Left; x < R.Right; ++x) {
                const TPoint w = InWindow(Control, {x, y});
                if (Headless().Pixel(Window(Control), w.X, w.Y) == rgb) return true;
            }
        }
        return false;
    }
};
