/*
 * Keeps a pixel buffer together with its size, format and palette, and rebuilds the buffer when
 * size or format changes. SetSize and Reformat fill a new white buffer from the old one and
 * replace the members only afterwards, so an exception on the way leaves the bitmap as it was.
 * Surfaces are views into the bitmap's vectors, not copies, and go stale with such a change. The
 * canvas therefore asks for a surface anew and reports its drawing back through Changed, while
 * loading and saving are left to the BMP functions.
 */
#include "platform/graphics/Bitmap.h"

#include "platform/graphics/BmpFormat.h"
#include "platform/graphics/PixelCodec.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Int64 MaxImageBytes = Int64{1} << 30;

// The order fixes the pixel indices of the default 4-bit palette and of the first 16 entries of
// the 8-bit one: 0 is black, 9 red, 15 white.
constexpr TColor StandardColors[16] = {clBlack, clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clSilver,
                                       clGray,  clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};

bool IndexedFormat(TPixelFormat format)
{
    return format == pf1bit || format == pf4bit || format == pf8bit;
}

// The result borrows both vectors, so they must outlive it and must not reallocate while it is in
// use. An empty vector becomes a null pointer.
TRasterSurface MakeSurface(std::vector<Byte>& bits, Integer width, Integer height, TPixelFormat format,
                           const std::vector<TColor>& palette)
{
    return {bits.empty() ? nullptr : bits.data(),          width,  height,
            BytesPerScanLine(width, BitsPerPixel(format)), format, palette.empty() ? nullptr : palette.data(),
            static_cast<Integer>(palette.size())};
}

// Memory for width x height pixels with every pixel white.
std::vector<Byte> WhitePixels(Integer width, Integer height, TPixelFormat format, const std::vector<TColor>& palette)
{
    const Int64 stride = BytesPerScanLine(width, BitsPerPixel(format));
    // The product is formed in 64 bits: 20000 x 20000 pixels of 4 bytes need 1,600,000,000 bytes,
    // more than 1,073,741,824, and raise.
    if (stride * height > MaxImageBytes) throw EInvalidGraphicOperation(graphicsconsts::SInvalidImageSize);
    std::vector<Byte> bits(static_cast<size_t>(stride * height));
    // With a width or height of zero there is no row 0 to fill.
    if (bits.empty()) return bits;
    const TRasterSurface surface = MakeSurface(bits, width, height, format, palette);
    const uint32_t white = raster::TColorCodec(surface).Encode(clWhite);
    for (Integer x = 0; x < width; ++x) raster::WriteRaw(surface, x, 0, white);
    // Only row 0 is written pixel by pixel; the others are copies of it, padding included.
    for (Integer y = 1; y < height; ++y) std::memcpy(surface.Row(y), surface.Row(0), static_cast<size_t>(stride));
    return bits;
}

}  // namespace

class TBitmap::TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}

protected:
    TRasterSurface Surface() override { return bitmap_->Surface(); }
    void Changed() override
    {
        TCanvas::Changed();
        bitmap_->Changed(bitmap_);
    }

private:
    TBitmap* bitmap_;
};

std::vector<TColor> DefaultPalette(TPixelFormat format)
{
    switch (format) {
        case pf1bit:
            return {clBlack, clWhite};
        case pf4bit:
            return {std::begin(StandardColors), std::end(StandardColors)};
        case pf8bit:
            break;
        default:
            return {};
    }
    std::vector<TColor> palette(std::begin(StandardColors), std::end(StandardColors));
    // Steps of 51 span 0 to 255. The entry for r, g, b lands at index 16 + 36r + 6g + b, so pure
    // red (5, 0, 0) is 196.
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) palette.push_back(static_cast<TColor>(RGB(r * 51, g * 51, b * 51)));
        }
    }
    // The greys run from 8 to 238 and fill indices 232 to 255, which completes 16 + 216 + 24 = 256
    // entries.
    for (int i = 0; i < 24; ++i) {
        const Byte level = static_cast<Byte>(8 + i * 10);
        palette.push_back(static_cast<TColor>(RGB(level, level, level)));
    }
    return palette;
}

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

TCanvas* TBitmap::Canvas()
{
    // The canvas keeps a plain pointer to this bitmap, which stays valid because the bitmap owns
    // the canvas and cannot be copied.
    if (!canvas_) canvas_ = std::make_unique<TBitmapCanvas>(this);
    return canvas_.get();
}

TRasterSurface TBitmap::Surface()
{
    return MakeSurface(bits_, width_, height_, format_, palette_);
}

void TBitmap::SetSize(Integer width, Integer height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_) return;
    std::vector<Byte> bits = WhitePixels(width, height, format_, palette_);
    const TRasterSurface from = Surface();
    const TRasterSurface to = MakeSurface(bits, width, height, format_, palette_);
    const Integer rows = std::min(height, height_);
    const Integer columns = std::min(width, width_);
    const int bpp = BitsPerPixel(format_);
    for (Integer y = 0; y < rows; ++y) {
        // Whole-byte pixels are copied as a block: 10 columns of 24 bits are 30 bytes. Below 8
        // bits the last column may end inside a byte, whose remaining pixels must stay white, so
        // these go one at a time.
        if (bpp >= 8) {
            std::memcpy(to.Row(y), from.Row(y), static_cast<size_t>(columns) * bpp / 8);
            continue;
        }
        for (Integer x = 0; x < columns; ++x) raster::WriteRaw(to, x, y, raster::ReadRaw(from, x, y));
    }
    bits_ = std::move(bits);
    width_ = width;
    height_ = height;
    Changed(this);
}

// Does not call Changed; that is left to the caller.
void TBitmap::Reformat(TPixelFormat format, std::vector<TColor> palette)
{
    const TRasterSurface from = Surface();
    const raster::TColorCodec decode(from);
    std::vector<Byte> bits = WhitePixels(width_, height_, format, palette);
    const TRasterSurface to = MakeSurface(bits, width_, height_, format, palette);
    const raster::TColorCodec encode(to);
    // Between two 32-bit formats the raw value is copied, which keeps its fourth byte instead of
    // passing it through a TColor.
    const bool sameLayout = BitsPerPixel(format) == 32 && BitsPerPixel(format_) == 32;
    for (Integer y = 0; y < height_; ++y) {
        for (Integer x = 0; x < width_; ++x) {
            const uint32_t raw = raster::ReadRaw(from, x, y);
            raster::WriteRaw(to, x, y, sameLayout ? raw : encode.Encode(decode.Decode(raw)));
        }
    }
    bits_ = std::move(bits);
    format_ = format;
    palette_ = std::move(palette);
}

void TBitmap::SetPixelFormat(TPixelFormat value)
{
    if (value == pfCustom) throw EInvalidGraphic(graphicsconsts::SInvalidPixelFormat);
    if (value == format_) return;
    Reformat(value, DefaultPalette(value));
    Changed(this);
}

void TBitmap::SetMonochrome(bool value)
{
    if (value != Monochrome()) SetPixelFormat(value ? pf1bit : pfDevice);
}

void TBitmap::SetPalette(std::vector<TColor> value)
{
    if (!IndexedFormat(format_)) return;
    // A 4-bit bitmap keeps at most 16 entries; a shorter list stays short and is not filled up.
    value.resize(std::min<size_t>(value.size(), size_t{1} << BitsPerPixel(format_)));
    palette_ = std::move(value);
    Changed(this);
}

Byte* TBitmap::ScanLine(Integer Row)
{
    if (Row < 0 || Row >= height_) throw EInvalidGraphicOperation(graphicsconsts::SScanLine);
    return Surface().Row(Row);
}

TColor TBitmap::TransparentColor()
{
    if (transparentColor_ != clDefault) return ColorToRGB(transparentColor_);
    // The check for an empty bitmap must come before the read below, which needs a pixel in the
    // last row.
    if (Monochrome() || Empty()) return clWhite;
    const TRasterSurface surface = Surface();
    return raster::TColorCodec(surface).Decode(raster::ReadRaw(surface, 0, height_ - 1));
}

void TBitmap::SetTransparentColor(TColor value)
{
    transparentColor_ = value;
    // Colour and mode are kept in step here: clDefault stands for tmAuto, and another colour means
    // tmFixed.
    transparentMode_ = value == clDefault ? tmAuto : tmFixed;
    Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode value)
{
    if (value == transparentMode_) return;
    // Going to tmFixed freezes the colour that tmAuto yields now, so later changes to the
    // bottom-left pixel no longer affect it.
    SetTransparentColor(value == tmAuto ? clDefault : TransparentColor());
}

void TBitmap::Assign(TPersistent* Source)
{
    if (Source == this) return;
    if (!Source) {
        // Format, palette and transparency settings survive; only the pixels and the size go.
        bits_.clear();
        width_ = height_ = 0;
        Changed(this);
        return;
    }
    auto* bitmap = dynamic_cast<TBitmap*>(Source);
    if (!bitmap) return TGraphic::Assign(Source);
    width_ = bitmap->width_;
    height_ = bitmap->height_;
    format_ = bitmap->format_;
    palette_ = bitmap->palette_;
    bits_ = bitmap->bits_;
    transparentColor_ = bitmap->transparentColor_;
    transparentMode_ = bitmap->transparentMode_;
    SetTransparent(bitmap->Transparent());
    Changed(this);
}

void TBitmap::LoadFromStream(TStream* Stream)
{
    ReadBmp(*Stream, *this);
    // ReadBmp fills in the pixels after its last setter call, so this announces the finished
    // picture.
    Changed(this);
}

void TBitmap::SaveToStream(TStream* Stream)
{
    WriteBmp(*Stream, *this);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    if (Empty()) return;
    if (Transparent()) {
        // This branch ignores the target's CopyMode, which only the opaque one below passes on.
        ACanvas->TransparentBlt(Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), Canvas(), 0, 0, width_, height_,
                                TransparentColor());
    } else {
        ACanvas->StretchBlt(Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), Canvas(), 0, 0, width_, height_,
                            static_cast<Cardinal>(ACanvas->CopyMode()));
    }
}
