#pragma once
// Bitmaps in the device-independent layout: rows padded to 4 bytes, row 0 at the top, BGR(A) pixels,
// a palette for 1, 4 and 8 bits per pixel. A new bitmap is empty and in the screen's format (32 bits).

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Surface.h"

#include <memory>
#include <vector>

enum TTransparentMode { tmAuto, tmFixed };

class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // A canvas that draws on the bitmap, made on first use and owned by it.
    TCanvas* Canvas();

    bool Empty() const override { return width_ == 0 || height_ == 0; }
    Integer Width() const override { return width_; }
    void SetWidth(Integer value) override { SetSize(value, height_); }
    Integer Height() const override { return height_; }
    void SetHeight(Integer value) override { SetSize(width_, value); }
    // Keeps the pixels that remain inside; new pixels are white. Raises EInvalidGraphicOperation
    // "Ungültige Grafikgröße" for a size whose pixels would not fit in 1 GiB.
    void SetSize(Integer width, Integer height);

    // Changing the format converts the pixels; the indexed formats get a standard palette.
    // pfCustom raises EInvalidGraphic "Invalid pixel format".
    TPixelFormat PixelFormat() const { return format_; }
    void SetPixelFormat(TPixelFormat value);
    bool Monochrome() const { return format_ == pf1bit; }
    // True makes the bitmap pf1bit, False the screen's format.
    void SetMonochrome(bool value);
    // Entries 0x00BBGGRR; empty for formats without a palette. Setting keeps the pixel indices.
    const std::vector<TColor>& Palette() const { return palette_; }
    void SetPalette(std::vector<TColor> value);

    // The bytes of a row, counted from the top; raises EInvalidGraphicOperation "Scan line index out of range".
    Byte* ScanLine(Integer Row);

    // tmAuto takes the colour of the bottom-left pixel (white for a monochrome bitmap).
    TColor TransparentColor();
    void SetTransparentColor(TColor value);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode value);

    // Copies another bitmap's pixels, format, palette and transparency; null makes the bitmap empty.
    void Assign(TPersistent* Source) override;
    // Reads and writes the BMP file format; content that cannot be read raises EInvalidGraphic.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;

    // The pixels as a surface to draw on (valid until the size or format changes).
    TRasterSurface Surface();

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    class TBitmapCanvas;

    void Reformat(TPixelFormat format, std::vector<TColor> palette);

    Integer width_ = 0;
    Integer height_ = 0;
    TPixelFormat format_ = pfDevice;
    std::vector<TColor> palette_;
    std::vector<Byte> bits_;
    TColor transparentColor_ = clDefault;
    TTransparentMode transparentMode_ = tmAuto;
    std::unique_ptr<TCanvas> canvas_;
};

// The standard palette of an indexed format: black and white; the 16 standard colours; those 16, a
// 6 x 6 x 6 colour cube and a grey ramp. Empty for the other formats.
std::vector<TColor> DefaultPalette(TPixelFormat format);
