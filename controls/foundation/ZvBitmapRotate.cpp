/*
 * Turns a bitmap by an angle in radians about its middle and sizes the result to hold the turned
 * picture. BmpRotate settles the bytes per pixel, takes a copy, sizes Dest and hands both to
 * TurnPixels, which walks the destination and fetches a source pixel for each position, without
 * blending.
 */
#include "controls/foundation/ZvBitmapEffects.h"

#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Bytes per pixel of the picture to turn; 0 when pixels are not whole bytes. 1- and 4-bit bitmaps are
// made 8-bit first.
Integer RotateBytesPerPixel(TBitmap* Source)
{
    switch (Source->PixelFormat()) {
    case pf1bit:
    case pf4bit:
        Source->SetPixelFormat(pf8bit);
        return 1;
    case pf8bit:
        return 1;
    case pf15bit:
    case pf16bit:
        return 2;
    case pf24bit:
        return 3;
    case pf32bit:
        return 4;
    case pfDevice:
        return BitsPerPixel(pfDevice) % 8 == 0 ? BitsPerPixel(pfDevice) / 8 : 0;
    default:
        return 0;
    }
}

// Fills Dest (already W' x H') with Source turned; positions outside Source take its bottom-left pixel.
void TurnPixels(TBitmap* Source, TBitmap* Dest, Integer bpp, double c, double s)
{
    const Integer w = Source->Width(), h = Source->Height();
    const Integer w2 = Dest->Width(), h2 = Dest->Height();
    const TRasterSurface from = Source->Surface();
    const TRasterSurface to = Dest->Surface();
    const Byte* background = from.Row(h - 1);
    for (Integer j = h2 - 1; j >= 0; --j) {
        const Integer y = 2 * j - h2 + 1;
        Byte* row = to.Row(j);
        for (Integer i = w2 - 1; i >= 0; --i) {
            // Positions are doubled and measured from the middle, so even sizes need no half
            // pixels: w2 = 4 gives x = -3, -1, 1, 3. At angle 0 with w = 4, x = 3 becomes column
            // (3 + 3) / 2 = 3.
            const Integer x = 2 * i - w2 + 1;
            const Int64 column = (Round(x * c - y * s) + w - 1) / 2;
            const Int64 line = (Round(x * s + y * c) + h - 1) / 2;
            const bool inside = column >= 0 && column < w && line >= 0 && line < h;
            const Byte* pixel = inside ? from.Row(static_cast<Integer>(line)) + column * bpp : background;
            std::memcpy(row + static_cast<Int64>(i) * bpp, pixel, bpp);
        }
    }
}

}  // namespace

void BmpRotate(TBitmap* Source, TBitmap* Dest, const TPoint& Centre, TPoint& NewCentre, double Angle)
{
    const Integer bpp = RotateBytesPerPixel(Source);
    // Pixels that are not whole bytes leave Dest and NewCentre untouched.
    if (bpp == 0) return;
    TBitmap original;  // read from a copy: Source may be Dest
    original.Assign(Source);
    if (Dest != Source) Dest->Assign(Source);
    const Integer w = original.Width(), h = original.Height();
    const double c = std::cos(Angle), s = std::sin(Angle);
    // The box around the turned picture: 100 x 50 at a quarter turn gives 50 + 0 by 100 + 0, that
    // is 50 x 100.
    const Integer w2 = static_cast<Integer>(std::llabs(Round(h * s)) + std::llabs(Round(w * c)));
    const Integer h2 = static_cast<Integer>(std::llabs(Round(w * s)) + std::llabs(Round(h * c)));
    // A turn that moves the longer side's end by a pixel or less leaves Dest as the plain copy:
    // 200 pixels at 0.004 give 0.8.
    if (std::abs(Angle) * std::max(w, h) > 1) {
        Dest->SetSize(w2, h2);
        if (!original.Empty()) TurnPixels(&original, Dest, bpp, c, s);
    }
    const double dx = Centre.X - w / 2, dy = Centre.Y - h / 2;
    const double d = std::hypot(dx, dy);
    // With Centre in the middle d is 0; the vector (1, 0) then avoids a division by zero.
    const double ux = d >= 1 ? dx / d : 1, uy = d >= 1 ? dy / d : 0;
    NewCentre.X = static_cast<Integer>(Round((c * ux - s * uy) * d)) + w2 / 2;
    NewCentre.Y = h2 / 2 - static_cast<Integer>(Round((s * ux + c * uy) * d));
}

void BmpRotateAroundCentre(TBitmap* Source, TBitmap* Dest, double Angle)
{
    TPoint newCentre;
    BmpRotate(Source, Dest, TPoint{Source->Width() / 2, Source->Height() / 2}, newCentre, Angle);
}
