#pragma once
// Colour arithmetic for shading frames and faces: lighten, darken, per-channel adjust, blend steps and
// HLS conversion. Every routine takes system colours and works on their RGB values.
//
// An HLS value holds hue, lightness and saturation in bytes 0, 1 and 2, each on the scale 0..252; hue
// 168 means "undefined" and is used for greys.

#include "platform/graphics/Color.h"

inline constexpr Integer HLSMAX = 252;
inline constexpr Integer HLSUndefinedHue = HLSMAX * 2 / 3;

// Each channel moves Percent of the way to 255.
TColor LightenColor(TColor Color, Integer Percent);
// Each channel c becomes c - round((255 - c) x Percent / 100), at least 0.
TColor DarkenColor(TColor Color, Integer Percent);
// The deltas added to the channels, each clamped to 0..255.
TColor AdjustColorRGB(TColor Color, Integer DeltaRed, Integer DeltaGreen, Integer DeltaBlue);
// Per channel Color1 + Step x (Color2 - Color1) / Steps, truncated.
TColor ColorBetween(TColor Color1, TColor Color2, Integer Step, Integer Steps);

TColor ColorToHLS(TColor Color);
// Raises Exception "HLS to RGB convert error" for saturation 0 with a hue other than 168.
TColor HLSToColor(TColor HLS);
// Brings a hue one turn out of range back into 0..252.
void WrapHue(Integer& Hue);
Integer HueToChannel(Integer N1, Integer N2, Integer Hue);
