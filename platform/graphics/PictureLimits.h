#pragma once
// What the picture decoders accept from outside.

#include "platform/rtl/Types.h"

// The most pixels a picture read from outside may have (64 megapixels), checked before anything is allocated
// for it: far beyond any camera frame, yet a few bytes cannot make a decoder claim gigabytes.
inline constexpr Int64 MaxPicturePixels = Int64{1} << 26;
