#pragma once
// JPEG decoding and encoding through libjpeg. Its errors come back as EInvalidGraphic "JPEG error #%d"
// (libjpeg's message number); its warnings are ignored.

#include "platform/rtl/Types.h"

#include <span>
#include <vector>

class TBitmap;

namespace graphicsconsts {
inline constexpr const char* SJPEGError = "JPEG error #%d";
}  // namespace graphicsconsts

struct TJpegDecodeOptions {
    int ScaleDenominator = 1;  // 1, 2, 4 or 8
    bool Grayscale = false;
    bool Fast = false;  // faster, coarser inverse transform and upsampling
};

// Makes Bitmap a 24-bit copy of the picture in Data (grey levels in all three channels when Grayscale);
// four-colour (CMYK or YCCK) pictures are converted from their inks.
// Pictures of more than 2^26 pixels are refused.
void DecodeJpeg(std::span<const Byte> Data, const TJpegDecodeOptions& Options, TBitmap& Bitmap);
// The picture as a JPEG file; Quality 1 to 100.
std::vector<Byte> EncodeJpeg(TBitmap& Bitmap, int Quality, bool Grayscale);
