/*
 * Loads the lamp pictures by resource name and checks their size, colour depth, transparent colour
 * and one pixel of the lamp body, then checks that a name without a picture raises EResNotFound.
 */
#include "serial/SerLedImages.h"

#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(SerLedImages, EveryLampHasAnOnAndAnOffImageOfFifteenPixelsInSixteenColours)
{
    struct {
        const char* Kind;
        TColor Lit;
        TColor Dark;
    } const lamps[] = {
        {"RED", clRed, clMaroon},      {"GREEN", clLime, clGreen},      {"BLUE", clBlue, clNavy},
        {"YELLOW", clYellow, clOlive}, {"PURPLE", clFuchsia, clPurple}, {"BULB", clYellow, clSilver},
    };
    for (const auto& lamp : lamps) {
        for (const bool on : {true, false}) {
            const AnsiString name = AnsiString("LED") + lamp.Kind + (on ? "ON" : "OFF");
            SCOPED_TRACE(name);
            TBitmap image;
            LoadLedImage(&image, name);
            EXPECT_EQ(image.Width(), LedImageSize);
            EXPECT_EQ(image.Height(), LedImageSize);
            EXPECT_EQ(image.PixelFormat(), pf4bit);
            EXPECT_TRUE(image.Transparent());
            EXPECT_EQ(image.TransparentColor(), clTeal);
            // The bulb is probed at (9, 7) and the round lamps at (7, 9). Wrapping the literal in
            // AnsiString makes this a comparison of text; two plain char pointers would be
            // compared by address.
            const TPoint body = lamp.Kind == AnsiString("BULB") ? Point(9, 7) : Point(7, 9);
            EXPECT_EQ(image.Canvas()->Pixels(body.X, body.Y), on ? lamp.Lit : lamp.Dark);
        }
    }
}

TEST(SerLedImages, UnknownNameIsAMissingResource)
{
    TBitmap image;
    try {
        LoadLedImage(&image, "LEDORANGEON");
        // FAIL returns from the test, so the message is checked only when the load throws.
        FAIL() << "loaded";
    } catch (const EResNotFound& error) {
        EXPECT_EQ(error.Message(), "Resource LEDORANGEON not found");
    }
}

}  // namespace
