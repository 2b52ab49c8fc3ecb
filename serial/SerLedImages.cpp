/*
 * Draws each lamp lit and dark from a small colour table and hands out copies by name. The first
 * LoadLedImage runs DrawAll, which picks a drawing routine by the name's prefix; both routines
 * leave the bottom-left pixel in the background colour, on which the transparency rests.
 */
#include "serial/SerLedImages.h"

#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"

#include <map>
#include <memory>

namespace {

constexpr TColor kBackground = clTeal;  // used by no lamp, so it only ever shows through

struct TLampColours {
    // The start of the image name; DrawAll appends ON or OFF, and the result must match the names
    // that callers ask for.
    const char* Name;
    TColor Lit;
    TColor Dark;
};

constexpr TLampColours kLamps[] = {
    {"LEDRED", clRed, clMaroon},      {"LEDGREEN", clLime, clGreen},      {"LEDBLUE", clBlue, clNavy},
    {"LEDYELLOW", clYellow, clOlive}, {"LEDPURPLE", clFuchsia, clPurple}, {"LEDBULB", clYellow, clSilver},
};

std::unique_ptr<TBitmap> NewImage()
{
    auto image = std::make_unique<TBitmap>();
    image->SetSize(LedImageSize, LedImageSize);
    TCanvas* canvas = image->Canvas();
    canvas->Brush()->SetColor(kBackground);
    canvas->FillRect(Rect(0, 0, LedImageSize, LedImageSize));
    return image;
}

// A round lamp: a dark rim, the body, and a highlight when lit.
void DrawLight(TCanvas* canvas, const TLampColours& lamp, bool on)
{
    // The rim is the dark shade around a lit body, and black around a dark one, where the dark
    // shade would not stand out.
    canvas->Pen()->SetColor(on ? lamp.Dark : clBlack);
    canvas->Brush()->SetColor(on ? lamp.Lit : lamp.Dark);
    canvas->Ellipse(1, 1, 14, 14);
    if (!on) return;
    canvas->Pen()->SetColor(clWhite);
    canvas->Brush()->SetColor(clWhite);
    canvas->Ellipse(4, 4, 7, 7);
}

// A bulb: a glass ball over a grey socket.
void DrawBulb(TCanvas* canvas, const TLampColours& lamp, bool on)
{
    canvas->Pen()->SetColor(clGray);
    canvas->Brush()->SetColor(on ? lamp.Lit : lamp.Dark);
    canvas->Ellipse(2, 0, 13, 11);
    canvas->Brush()->SetColor(clGray);
    // The socket starts at row 10, inside the ball that reaches down to 11, so no gap shows
    // between them.
    canvas->Rectangle(5, 10, 10, 15);
    if (!on) return;
    canvas->Pen()->SetColor(clWhite);
    canvas->Brush()->SetColor(clWhite);
    canvas->Ellipse(5, 3, 8, 6);
}

std::map<AnsiString, std::unique_ptr<TBitmap>> DrawAll()
{
    std::map<AnsiString, std::unique_ptr<TBitmap>> images;
    for (const TLampColours& lamp : kLamps) {
        for (const bool on : {true, false}) {
            auto image = NewImage();
            const AnsiString name = AnsiString(lamp.Name) + (on ? "ON" : "OFF");
            if (name.starts_with("LEDBULB")) {
                DrawBulb(image->Canvas(), lamp, on);
            } else {
                DrawLight(image->Canvas(), lamp, on);
            }
            // Reduced to 16 colours after drawing; the colours used are all among the standard 16,
            // so none changes.
            image->SetPixelFormat(pf4bit);
            images[name] = std::move(image);
        }
    }
    return images;
}

}  // namespace

void LoadLedImage(TBitmap* Bitmap, const AnsiString& Name)
{
    // Built once, even if several threads ask first at the same time, and kept until the program
    // ends.
    static const std::map<AnsiString, std::unique_ptr<TBitmap>> images = DrawAll();
    const auto found = images.find(Name);
    if (found == images.end()) throw EResNotFound(rtlconsts::SResNotFound, {Name});
    Bitmap->Assign(found->second.get());
    // The kept images are not marked transparent, so the copy has to be.
    Bitmap->SetTransparent(true);
}
