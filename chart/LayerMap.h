#pragma once
// The mapping of one layer's world coordinates onto control pixels.

#include "platform/rtl/Types.h"

struct TAxisMap {
    long double K = 0;  // pixels per world unit (per natural log unit on a logarithmic axis)
    long double D = 0;
    bool Log = false;
    bool Reversed = false;  // the range runs from high to low

    // Fits Low..High onto the pixels From..To; a zero or non-finite span, or Room not above 0, maps to
    // Centre. False for a logarithmic axis with an end not above 0 (the map stays as it was).
    bool Fit(double Low, double High, long double From, long double To, long double Room, bool Logarithmic,
             long double Centre);
    // The pixel position as a real number; NaN for a non-finite value. Below 1e-100 a logarithmic axis
    // gives Small (or Large when reversed).
    long double ToPixel(double Value, long double Small, long double Large) const;
    // The world value of a pixel; always finite (Fallback where the map cannot say).
    double ToWorld(long double Pixel, double Fallback) const;
};
