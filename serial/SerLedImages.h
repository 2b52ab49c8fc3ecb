#pragma once
// The lamp images: 15 x 15 pixels in the 16 standard colours, drawn at first use and kept by name
// ("LEDREDON", "LEDGREENOFF", ... "LEDBULBON"). The bottom-left pixel has the colour that shows through.

#include "platform/rtl/Types.h"

class TBitmap;

inline constexpr Integer LedImageSize = 15;

// Copies the named image into Bitmap, made transparent by its bottom-left pixel; an unknown name raises
// EResNotFound "Resource %s not found".
void LoadLedImage(TBitmap* Bitmap, const AnsiString& Name);
