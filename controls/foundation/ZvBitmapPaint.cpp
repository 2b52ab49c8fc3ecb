/*
 * Paints pictures onto a canvas: placed in a rectangle, with a transparent colour, alpha blended
 * or in a disabled look. PaintBitmap is the centre: it turns the flags into a placement, the
 * placement into one or more boxes, and draws the picture into them by brush copy, mask or plain
 * copy. Transparency rests on a pair of bitmaps, a mask that is white where the target shows
 * through and an image that is black there; MakeMaskedImage builds the pair and PaintMasked
 * combines it with the target. The disabled glyph reuses that masking step for flat coloured
 * shapes.
 */
#include "controls/foundation/ZvBitmapPaint.h"

#include "platform/rtl/Numbers.h"

#include <algorithm>

namespace {

// With Tile set, Box is the whole area to cover; otherwise it is the box of the single picture.
struct TPlacement {
    TRect Box;
    bool Stretch = false;
    bool Tile = false;
};

// The result starts at r's top-left corner and w and h must not be 0. For a 200 x 100 picture in a
// 100 x 100 r, pbKeepWidth gives 100 x 50, pbKeepHeight gives 200 x 100, which sticks out of r,
// and pbFitAspect takes the smaller scale, 0.5, for 100 x 50.
TRect StretchBox(const TRect& r, Integer w, Integer h, Cardinal flags)
{
    const Integer width = r.Width(), height = r.Height();
    switch (flags & pbFitAspect) {
    case pbKeepWidth:
        return {r.Left, r.Top, r.Right, r.Top + static_cast<Integer>(Round(double(width) / w * h))};
    case pbKeepHeight:
        return {r.Left, r.Top, r.Left + static_cast<Integer>(Round(double(height) / h * w)), r.Bottom};
    case pbFitAspect: {
        const double scale = std::min(double(width) / w, double(height) / h);
        return {r.Left, r.Top, r.Left + static_cast<Integer>(Round(w * scale)),
                r.Top + static_cast<Integer>(Round(h * scale))};
    }
    default:
        return r;
    }
}

// The order of the tests is the priority when several flags are set: centre, stretch, tile, then
// natural size at the top-left. A centred picture larger than r overhangs it: 20 wide in 10 starts
// 5 to the left.
TPlacement Place(const TRect& r, Integer w, Integer h, Cardinal flags)
{
    if (flags & pbCenter) {
        const Integer x = r.Left + (r.Width() - w) / 2, y = r.Top + (r.Height() - h) / 2;
        return {{x, y, x + w, y + h}};
    }
    if (flags & pbStretch) return {StretchBox(r, w, h, flags), true};
    if (flags & pbTile) return {r, false, true};
    return {{r.Left, r.Top, r.Left + w, r.Top + h}};
}

// The boxes the picture goes into: one, or the tiles from Rect's top-left.
std::vector<TRect> Boxes(const TPlacement& p, Integer w, Integer h)
{
    if (!p.Tile) return {p.Box};
    std::vector<TRect> tiles;
    // The + 1 covers the remainder: an area 100 wide with 30 wide tiles gets 4 columns, the last
    // one ending at 120. Tiles therefore overrun the area, and the caller has to clip.
    const Integer columns = p.Box.Width() / w + 1, rows = p.Box.Height() / h + 1;
    for (Integer row = 0; row < rows; ++row) {
        for (Integer column = 0; column < columns; ++column) {
            const Integer x = p.Box.Left + column * w, y = p.Box.Top + row * h;
            tiles.push_back({x, y, x + w, y + h});
        }
    }
    return tiles;
}

void Blit(TCanvas* canvas, const TRect& box, TCanvas* source, const TRect& src, Cardinal rop)
{
    if (box.Width() == src.Width() && box.Height() == src.Height()) {
        canvas->BitBlt(box.Left, box.Top, box.Width(), box.Height(), source, src.Left, src.Top, rop);
    } else {
        canvas->StretchBlt(box.Left, box.Top, box.Width(), box.Height(), source, src.Left, src.Top, src.Width(),
                           src.Height(), rop);
    }
}

// Takes the mask before the image, the reverse of PaintMasked's order.
void BlitMasked(TCanvas* canvas, const std::vector<TRect>& boxes, TCanvas* mask, TCanvas* image, const TRect& src)
{
    for (const TRect& box : boxes) PaintMasked(canvas, box, image, mask, src);
}

void DrawBoxes(TCanvas* canvas, const std::vector<TRect>& boxes, TCanvas* source, TBitmap* bitmap,
               TColor transparentColor, Cardinal flags, const TRect& src)
{
    // Here transparentColor is the fill: BrushCopy puts the brush's colour where the bitmap has
    // its own TransparentColor. Without a bitmap, the brush copy and masked flags are passed over
    // and the later branches decide.
    if ((flags & pbBrushCopy) && bitmap) {
        const TColor brushColor = canvas->Brush()->Color();
        canvas->Brush()->SetColor(transparentColor);
        for (const TRect& box : boxes) canvas->BrushCopy(box, bitmap, src, bitmap->TransparentColor());
        canvas->Brush()->SetColor(brushColor);
    } else if ((flags & pbMasked) && bitmap) {
        BlitMasked(canvas, boxes, bitmap->Canvas(), source, src);
    } else if (flags & pbTransparent) {
        // The pair is built once for all boxes and holds just the src area, so it is read from (0,
        // 0) and not from src's corner.
        TBitmap mask, image;
        MakeMaskedImage(source, src, &mask, transparentColor, &image);
        BlitMasked(canvas, boxes, mask.Canvas(), image.Canvas(), TRect{0, 0, src.Width(), src.Height()});
    } else {
        for (const TRect& box : boxes) Blit(canvas, box, source, src, SRCCOPY);
    }
}

// Sum of the colour channels.
Integer Brightness(TColor color)
{
    return GetRValue(color) + GetGValue(color) + GetBValue(color);
}

// Draws the shape of mono (the pixels that are 0) onto canvas at (x, y) in color.
void DrawShape(TCanvas* canvas, TBitmap* mono, Integer x, Integer y, TColor color)
{
    const TRect bounds{0, 0, mono->Width(), mono->Height()};
    TBitmap shape;  // the shape in color on black
    PrepareBitmap(&shape, bounds, color);
    // When a monochrome bitmap is copied to a colour one, its 0 bits take the text colour and its
    // 1 bits the background colour. DSna keeps the target where the source is black and blackens
    // it where it is white, so the colour survives on the shape alone.
    shape.Canvas()->SetTextColor(clBlack);
    shape.Canvas()->SetBkColor(clWhite);
    shape.Canvas()->BitBlt(0, 0, bounds.Right, bounds.Bottom, mono->Canvas(), 0, 0, DSna);
    BlitMasked(canvas, {TRect{x, y, x + bounds.Right, y + bounds.Bottom}}, mono->Canvas(), shape.Canvas(), bounds);
}

constexpr Integer BlendBandRows = 64;

// dest = (source x a + (256 - a) x dest) div 256 per colour byte of 32-bit rows.
void BlendRows(TBitmap& dest, TBitmap& source, Integer width, Integer rows, bool useConstant, Byte constantAlpha)
{
    for (Integer y = 0; y < rows; ++y) {
        Byte* d = dest.ScanLine(y);
        const Byte* s = source.ScanLine(y);
        for (Integer x = 0; x < width; ++x, d += 4, s += 4) {
            // The weights a and 256 - a add up to 256, so the shift divides exactly by their sum.
            // Alpha 0 leaves d unchanged; with alpha 128, 200 over 100 gives (25600 + 12800) >> 8
            // = 150.
            const Cardinal a = useConstant ? constantAlpha : s[3];
            for (int c = 0; c < 3; ++c) d[c] = static_cast<Byte>((s[c] * a + (256 - a) * d[c]) >> 8);
        }
    }
}

}  // namespace

// The AND must come first: it keeps the target under white mask pixels and clears it under black
// ones, and the OR then adds the image to the cleared part. Image has to be black where Mask is
// white, or it would tint the kept pixels. Black text and white background make a monochrome
// mask's 0 and 1 bits act as those two colours.
void PaintMasked(TCanvas* Canvas, const TRect& Box, TCanvas* Image, TCanvas* Mask, const TRect& SourceRect)
{
    const TColor text = Canvas->SetTextColor(clBlack), back = Canvas->SetBkColor(clWhite);
    Blit(Canvas, Box, Mask, SourceRect, SRCAND);
    Blit(Canvas, Box, Image, SourceRect, SRCPAINT);
    Canvas->SetTextColor(text);
    Canvas->SetBkColor(back);
}

void PaintBitmap(TCanvas* Canvas, const TRect& Rect, TCanvas* SourceCanvas, TRect& Painted, TBitmap* Bitmap,
                 Cardinal /*Palette*/, TColor TransparentColor, Cardinal Flags, const TRect& SourceRect)
{
    Painted = TRect{};
    const Integer w = SourceRect.Width(), h = SourceRect.Height();
    if (IsRectEmpty(Rect) || w <= 0 || h <= 0) return;
    const TPlacement placement = Place(Rect, w, h, Flags);
    // Rounding can flatten a stretched box: a 1000 x 1 picture kept to a width of 100 gets height
    // 0. Painted is then Rect, so it stays empty just for the early return above.
    Painted = IsRectEmpty(placement.Box) ? Rect : placement.Box;

    const TCopyMode copyMode = Canvas->CopyMode();
    const TColor textColor = Canvas->TextColor(), bkColor = Canvas->BkColor();
    if (placement.Tile) {
        Canvas->SaveDC();
        Canvas->IntersectClipRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    }
    DrawBoxes(Canvas, Boxes(placement, w, h), SourceCanvas, Bitmap, TransparentColor, Flags, SourceRect);
    // Removes the tile clip; -1 names the most recently saved state, so drawing in between must
    // leave SaveDC and RestoreDC balanced.
    if (placement.Tile) Canvas->RestoreDC(-1);
    Canvas->SetCopyMode(copyMode);
    Canvas->SetTextColor(textColor);
    Canvas->SetBkColor(bkColor);
}

void DrawBitmapInRect(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap, TRect& Painted, TColor TransparentColor,
                      Cardinal Flags)
{
    Painted = TRect{};
    if (!Bitmap || Bitmap->Canvas()->PenPos().X == -1) return;
    // PaintBitmap would use a bitmap passed with pbMasked as the mask, but here it is the picture
    // itself. It is handed on for the brush copy alone, so pbMasked has no effect on this path.
    PaintBitmap(Canvas, Rect, Bitmap->Canvas(), Painted, (Flags & pbBrushCopy) ? Bitmap : nullptr, 0,
                TransparentColor, Flags, TRect{0, 0, Bitmap->Width(), Bitmap->Height()});
}

void DrawBitmapClipped(TCanvas* Canvas, const TRect& Rect, TCanvas* SourceCanvas, TBitmap* Bitmap,
                       TColor TransparentColor, Cardinal ClipOffset, Cardinal Flags, const TRect& SourceRect)
{
    const bool clip = Flags & pbClip;
    if (clip) {
        // Two signed 16-bit offsets share one value, dx in the low half and dy in the high half:
        // 0xFFFE0003 means dx = 3, dy = -2. They move the clip area while the picture is still
        // placed by the unmoved Rect.
        const auto dx = static_cast<SmallInt>(ClipOffset & 0xFFFF), dy = static_cast<SmallInt>(ClipOffset >> 16);
        Canvas->SaveDC();
        Canvas->IntersectClipRect(Rect.Left + dx, Rect.Top + dy, Rect.Right + dx, Rect.Bottom + dy);
    }
    TRect painted;
    PaintBitmap(Canvas, Rect, SourceCanvas, painted, Bitmap, 0, TransparentColor, Flags & ~pbClip, SourceRect);
    if (clip) Canvas->RestoreDC(-1);
}

void PrepareBitmap(TBitmap* Bitmap, const TRect& Rect, TColor Color)
{
    // A null bitmap or an empty Rect changes nothing, so an existing bitmap keeps its old size and
    // content. With clNone the bitmap is sized but not filled.
    if (!Bitmap || IsRectEmpty(Rect)) return;
    Bitmap->SetSize(Rect.Width(), Rect.Height());
    if (Color == clNone) return;
    TBrush brush;
    brush.SetColor(Color);
    Bitmap->Canvas()->FillRect(TRect{0, 0, Rect.Width(), Rect.Height()}, brush);
}

void MakeMaskedImage(TCanvas* Canvas, const TRect& Rect, TBitmap* Mask, TColor TransparentColor, TBitmap* Image)
{
    const Integer w = Rect.Width(), h = Rect.Height();
    Image->SetSize(w, h);
    Image->Canvas()->BitBlt(0, 0, w, h, Canvas, Rect.Left, Rect.Top, SRCCOPY);
    Mask->SetMonochrome(true);
    Mask->SetSize(w, h);
    TCanvas* image = Image->Canvas();
    // Copying colour to monochrome turns pixels equal to the source's background colour into 1 and
    // the others into 0, so this has to be set before the mask is made.
    image->SetBkColor(TransparentColor);
    Mask->Canvas()->BitBlt(0, 0, w, h, image, 0, 0, SRCCOPY);
    // For the way back the mask's 1 bits must read as white, so that DSna blackens the transparent
    // pixels as PaintMasked requires.
    image->SetTextColor(clBlack);
    image->SetBkColor(clWhite);
    image->BitBlt(0, 0, w, h, Mask->Canvas(), 0, 0, DSna);
}

void MakeMaskedImageOf(TBitmap* Source, TBitmap* Mask, TBitmap* Image, TColor TransparentColor)
{
    MakeMaskedImage(Source->Canvas(), TRect{0, 0, Source->Width(), Source->Height()}, Mask, TransparentColor, Image);
}

void AlphaBlendEmulated(HDC DestDC, const TRect& DestRect, HDC SourceDC, bool UseConstant, Byte ConstantAlpha,
                        const TRect& SourceRect)
{
    const Integer w = DestRect.Width(), h = DestRect.Height();
    if (w <= 0 || h <= 0 || SourceRect.Width() <= 0 || SourceRect.Height() <= 0) return;
    TCanvas* source = SourceDC;
    TPoint origin{SourceRect.Left, SourceRect.Top};
    TBitmap stretched;
    // Scaling is done up front so that the blend can pair pixels one to one; the source corner
    // then moves to (0, 0) of the stretched copy.
    if (SourceRect.Width() != w || SourceRect.Height() != h) {
        stretched.SetPixelFormat(pf32bit);
        stretched.SetSize(w, h);
        Blit(stretched.Canvas(), TRect{0, 0, w, h}, SourceDC, SourceRect, SRCCOPY);
        source = stretched.Canvas();
        origin = TPoint{0, 0};
    }
    // Band by band, so that the work bitmaps stay small.
    const Integer band = std::min(h, BlendBandRows);
    TBitmap destBand, sourceBand;
    destBand.SetPixelFormat(pf32bit);
    destBand.SetSize(w, band);
    sourceBand.SetPixelFormat(pf32bit);
    sourceBand.SetSize(w, band);
    for (Integer top = 0; top < h; top += band) {
        // The last band may be shorter: a height of 150 is done as 64, 64 and 22 rows.
        const Integer rows = std::min(band, h - top);
        destBand.Canvas()->BitBlt(0, 0, w, rows, DestDC, DestRect.Left, DestRect.Top + top, SRCCOPY);
        sourceBand.Canvas()->BitBlt(0, 0, w, rows, source, origin.X, origin.Y + top, SRCCOPY);
        BlendRows(destBand, sourceBand, w, rows, UseConstant, ConstantAlpha);
        DestDC->BitBlt(DestRect.Left, DestRect.Top + top, w, rows, destBand.Canvas(), 0, 0, SRCCOPY);
    }
}

void DrawTransparentGraphic(HDC DC, TBitmap* Graphic, Integer X, Integer Y, const TRect& SourceRect,
                            TColor TransparentColor)
{
    const Integer w = SourceRect.Width(), h = SourceRect.Height();
    if (!Graphic || w <= 0 || h <= 0) return;
    // The picture is combined with a copy of the target in work, and DC gets one finished blit, so
    // the half-masked stage does not show on it.
    TBitmap mask, image, work;
    MakeMaskedImage(Graphic->Canvas(), SourceRect, &mask, TransparentColor, &image);
    work.SetSize(w, h);
    work.Canvas()->BitBlt(0, 0, w, h, DC, X, Y, SRCCOPY);
    BlitMasked(work.Canvas(), {TRect{0, 0, w, h}}, mask.Canvas(), image.Canvas(), TRect{0, 0, w, h});
    DC->BitBlt(X, Y, w, h, work.Canvas(), 0, 0, SRCCOPY);
}

void MakeDisabledBitmap(TBitmap* Dest, TBitmap* Source)
{
    Dest->Assign(Source);
    if (Source->Empty()) return;
    TCanvas* canvas = Dest->Canvas();
    const TColor background = canvas->Pixels(0, 0);
    // 64 bits: a large picture's brightness sum passes 2^31.
    Int64 count = 0, sum = 0;
    for (Integer y = 0; y < Dest->Height(); ++y) {
        for (Integer x = 0; x < Dest->Width(); ++x) {
            const TColor pixel = canvas->Pixels(x, y);
            if (pixel == background) continue;
            ++count;
            sum += Brightness(pixel);
        }
    }
    // The thresholds follow the average brightness of the pixels that differ from the top-left
    // one. An average of 400 gives base 200: above 750 is white, above 450 highlight, above 250
    // shadow, the rest black. If all pixels match the top-left one, count is 0 and the second loop
    // changes nothing.
    const Integer base = count ? static_cast<Integer>(sum / count) - 200 : 0;
    const TColor highlight = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
    for (Integer y = 0; y < Dest->Height(); ++y) {
        for (Integer x = 0; x < Dest->Width(); ++x) {
            const TColor pixel = canvas->Pixels(x, y);
            if (pixel == background) continue;
            const Integer b = Brightness(pixel);
            canvas->SetPixels(x, y, b > base + 550   ? clWhite
                                    : b > base + 250 ? highlight
                                    : b > base + 50  ? shadow
                                                     : clBlack);
        }
    }
}

void DrawDisabledGlyph(TBitmap* Dest, TBitmap* Source, Integer X, Integer Y)
{
    const TColor transparent = Source->TransparentColor();
    // Dest keeps its size, so the caller sets it beforehand.
    PrepareBitmap(Dest, TRect{0, 0, Dest->Width(), Dest->Height()}, transparent);
    if (Source->Empty()) return;
    TBitmap mono;
    mono.SetMonochrome(true);
    mono.SetSize(Source->Width(), Source->Height());
    const TColor bkColor = Source->Canvas()->SetBkColor(transparent);
    mono.Canvas()->BitBlt(0, 0, Source->Width(), Source->Height(), Source->Canvas(), 0, 0, SRCCOPY);
    Source->Canvas()->SetBkColor(bkColor);
    // The highlight goes first, one pixel down and right, so that the shadow shape covers it
    // except along those edges, which gives the engraved look.
    DrawShape(Dest->Canvas(), &mono, X + 1, Y + 1, ColorToRGB(clBtnHighlight));
    DrawShape(Dest->Canvas(), &mono, X, Y, ColorToRGB(clBtnShadow));
}
