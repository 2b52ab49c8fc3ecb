#include "video/Logo.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <memory>

namespace {

// A lens in a dark body with a red recording dot: 64 x 48 pixels.
std::unique_ptr<TBitmap> MakeLogo()
{
    auto logo = std::make_unique<TBitmap>();
    logo->SetPixelFormat(pf24bit);
    logo->SetSize(64, 48);
    TCanvas* canvas = logo->Canvas();
    canvas->Brush()->SetColor(TColor(0x201810));
    canvas->FillRect({0, 0, 64, 48});
    canvas->Pen()->SetColor(TColor(0x806040));
    canvas->Brush()->SetColor(TColor(0x402820));
    canvas->Rectangle(8, 12, 56, 40);
    canvas->Brush()->SetColor(TColor(0xC0A080));
    canvas->Ellipse(20, 14, 44, 38);
    canvas->Brush()->SetColor(TColor(0x302010));
    canvas->Ellipse(26, 20, 38, 32);
    canvas->Brush()->SetColor(TColor(0x0000E0));
    canvas->Pen()->SetColor(TColor(0x0000E0));
    canvas->Ellipse(47, 15, 53, 21);
    return logo;
}

}  // namespace

void DrawLogo(TCanvas* Canvas, Integer Width, Integer Height)
{
    static TBitmap* const logo = MakeLogo().release();  // kept for the whole run
    Canvas->StretchDraw({0, 0, Width - 1, Height - 1}, logo);
}
