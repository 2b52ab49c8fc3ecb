/*
 * Converts raw pixel values of one surface into raw values for another. The constructor picks one
 * of four kinds and prepares encoded colours or a lookup table, so the call made for each pixel
 * does little work. Both surfaces' palettes must be final by then, since later changes would not
 * reach the prepared values.
 */
#include "platform/graphics/Blit.h"

#include <algorithm>

namespace raster {

namespace {

bool SamePalette(const TRasterSurface& a, const TRasterSurface& b)
{
    // Comparing the counts first keeps std::equal from reading past the end of b's palette.
    return a.PaletteCount == b.PaletteCount && std::equal(a.Palette, a.Palette + a.PaletteCount, b.Palette);
}

bool SameLayout(const TRasterSurface& a, const TRasterSurface& b)
{
    const int bpp = BitsPerPixel(a.Format);
    if (bpp != BitsPerPixel(b.Format)) return false;
    // Two layouts share 16 bits, and pf16bit matches only itself.
    if (bpp == 16) return (a.Format == pf16bit) == (b.Format == pf16bit);
    return bpp > 8 || SamePalette(a, b);
}

}  // namespace

TPixelConverter::TPixelConverter(const TRasterSurface& source, TColor sourceBkColor, const TRasterSurface& dest,
                                 TColor textColor, TColor bkColor)
    : source_(source), dest_(dest)
{
    const bool sourceMono = source.Format == pf1bit;
    const bool destMono = dest.Format == pf1bit;
    if (sourceMono != destMono) {
        kind_ = sourceMono ? MonoToColor : ColorToMono;
        sourceBk_ = source_.Encode(ColorToRGB(sourceBkColor));
        zero_ = dest_.Encode(ColorToRGB(textColor));
        one_ = dest_.Encode(ColorToRGB(bkColor));
        return;
    }
    // Two monochrome surfaces exchange bits as they are, even if their palettes differ.
    if (sourceMono || SameLayout(source, dest)) {
        kind_ = Same;
        return;
    }
    kind_ = Convert;
    if (source_.Indexed()) {
        // A 4-bit source gives 16 entries, one for each possible raw value.
        for (uint32_t i = 0; i < (1u << source_.BitsPerPixel()); ++i) table_.push_back(dest_.Encode(source_.Decode(i)));
    }
}

uint32_t TPixelConverter::operator()(uint32_t raw) const
{
    switch (kind_) {
        case Same:
            return raw;
        case MonoToColor:
            return raw ? one_ : zero_;
        case ColorToMono:
            return raw == sourceBk_ ? 1 : 0;
        default:
            break;
    }
    if (!table_.empty()) return table_[raw];
    return dest_.Encode(source_.Decode(raw));
}

}  // namespace raster
