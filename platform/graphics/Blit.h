#pragma once
// Copying pixels between surfaces: the mapping of destination to source pixels (nearest pixel, with
// mirroring) and the conversion of raw values between formats. Used by the canvas.

#include "platform/graphics/Painter.h"

namespace raster {

// Destination and source rectangles in device pixels; a negative width or height runs backwards from
// the given pixel, so (X + Width + 1 .. X) is covered.
struct TBlitGeometry {
    Integer X, Y, Width, Height;
    Integer XSrc, YSrc, WidthSrc, HeightSrc;
};

// Calls f(x, y, xSrc, ySrc) for each visible destination pixel whose source pixel lies on the source.
template <class F>
void ForEachBlitPixel(const TPainter& dest, const TRasterSurface& source, const TBlitGeometry& g, F&& f)
{
    if (g.Width == 0 || g.Height == 0 || g.WidthSrc == 0 || g.HeightSrc == 0) return;
    const bool mirrorX = (g.Width < 0) != (g.WidthSrc < 0);
    const bool mirrorY = (g.Height < 0) != (g.HeightSrc < 0);
    const Int64 left = g.Width < 0 ? Int64{g.X} + g.Width + 1 : g.X;
    const Int64 top = g.Height < 0 ? Int64{g.Y} + g.Height + 1 : g.Y;
    const Int64 width = g.Width < 0 ? -Int64{g.Width} : g.Width;
    const Int64 height = g.Height < 0 ? -Int64{g.Height} : g.Height;
    const Int64 srcLeft = g.WidthSrc < 0 ? Int64{g.XSrc} + g.WidthSrc + 1 : g.XSrc;
    const Int64 srcTop = g.HeightSrc < 0 ? Int64{g.YSrc} + g.HeightSrc + 1 : g.YSrc;
    const Int64 srcWidth = g.WidthSrc < 0 ? -Int64{g.WidthSrc} : g.WidthSrc;
    const Int64 srcHeight = g.HeightSrc < 0 ? -Int64{g.HeightSrc} : g.HeightSrc;
    // The source pixel under the centre of destination pixel i of n.
    auto sample = [](Int64 i, Int64 n, Int64 srcN, bool mirror) {
        const Int64 s = (2 * i + 1) * srcN / (2 * n);
        return mirror ? srcN - 1 - s : s;
    };
    const Int64 bottom = std::min<Int64>(top + height, dest.Bounds().Bottom);
    for (Int64 y = std::max<Int64>(top, dest.Bounds().Top); y < bottom; ++y) {
        const Int64 sy = srcTop + sample(y - top, height, srcHeight, mirrorY);
        if (sy < 0 || sy >= source.Height) continue;
        const Int64 runLeft = std::max<Int64>(left, dest.Bounds().Left);
        const Int64 runRight = std::min<Int64>(left + width, dest.Bounds().Right);
        if (runLeft >= runRight) continue;
        dest.ForEachVisibleRun(static_cast<Integer>(y), static_cast<Integer>(runLeft), static_cast<Integer>(runRight),
                               [&](Integer l, Integer r) {
                                   for (Integer x = l; x < r; ++x) {
                                       const Int64 sx = srcLeft + sample(x - left, width, srcWidth, mirrorX);
                                       if (sx < 0 || sx >= source.Width) continue;
                                       f(x, static_cast<Integer>(y), static_cast<Integer>(sx),
                                         static_cast<Integer>(sy));
                                   }
                               });
    }
}

// Raw source values to raw destination values. Between a monochrome and a colour surface: colour to mono
// gives 1 where the pixel has the source's background colour; mono to colour maps 0 to textColor and 1 to
// bkColor.
class TPixelConverter {
public:
    TPixelConverter(const TRasterSurface& source, TColor sourceBkColor, const TRasterSurface& dest, TColor textColor,
                    TColor bkColor);
    uint32_t operator()(uint32_t raw) const;

private:
    enum TKind { Same, MonoToColor, ColorToMono, Convert };
    TKind kind_;
    TColorCodec source_;
    TColorCodec dest_;
    uint32_t sourceBk_ = 0;
    uint32_t zero_ = 0;
    uint32_t one_ = 0;
    std::vector<uint32_t> table_;  // indexed sources: destination value per index
};

}  // namespace raster
