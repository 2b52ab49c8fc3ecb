/*
 * Shifts colours for shading and converts them to and from an HLS scale. The shading routines
 * resolve system colours, split off the three channels as integers, change each one and pack them
 * again. ColorToHLS takes its hue from Hue, HLSToColor asks HueToChannel once per channel, and
 * both ways rely on WrapHue to fold back overshooting hues.
 */
#include "controls/foundation/ZvColors.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

#include <algorithm>

namespace {

constexpr Integer RGBMAX = 255;

struct TChannels {
    Integer R, G, B;
};

TChannels Channels(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)};
}

TColor FromChannels(Integer r, Integer g, Integer b)
{
    return static_cast<TColor>(RGB(static_cast<Byte>(r), static_cast<Byte>(g), static_cast<Byte>(b)));
}

template <class F>
TColor MapChannels(TColor color, F f)
{
    const TChannels c = Channels(color);
    return FromChannels(f(c.R), f(c.G), f(c.B));
}

Integer Clamp255(Integer value)
{
    return std::clamp<Integer>(value, 0, RGBMAX);
}

Integer RoundToInteger(double value)
{
    return static_cast<Integer>(Round(value));
}

// max and min must differ, since d is the divisor. The largest channel sets the base (red 0, green
// 84, blue 168) and the other two shift it by up to 42. Magenta gives 0.5 - 42.5 = -42, which
// wraps to 210.
Integer Hue(const TChannels& c, Integer max, Integer min)
{
    const Integer d = max - min;
    const auto delta = [&](Integer channel) {
        return static_cast<float>((max - channel) * (HLSMAX / 6) + d / 2.0) / static_cast<float>(d);
    };
    const float rd = delta(c.R), gd = delta(c.G), bd = delta(c.B);
    Integer hue = 0;
    if (c.R == max) {
        hue = RoundToInteger(bd - gd);
    } else if (c.G == max) {
        hue = RoundToInteger(rd + HLSMAX / 3.0f - bd);
    } else {
        hue = RoundToInteger(gd + 2 * HLSMAX / 3.0f - rd);
    }
    WrapHue(hue);
    return hue;
}

}  // namespace

// Percent must stay within 0..100, as the sum is not clamped; a channel of 100 at 20 gives 100 +
// 31 = 131.
TColor LightenColor(TColor Color, Integer Percent)
{
    return MapChannels(Color, [Percent](Integer c) { return c + MulDiv(RGBMAX - c, Percent, 100); });
}

TColor DarkenColor(TColor Color, Integer Percent)
{
    const float factor = static_cast<float>(Percent) / 100;
    // The loss grows with the distance from 255: at 20 percent 205 drops by 10 to 195, while 20
    // would drop by 47 and stops at 0.
    return MapChannels(Color, [factor](Integer c) { return std::max(0, c - RoundToInteger((RGBMAX - c) * factor)); });
}

TColor AdjustColorRGB(TColor Color, Integer DeltaRed, Integer DeltaGreen, Integer DeltaBlue)
{
    const TChannels c = Channels(Color);
    return FromChannels(Clamp255(c.R + DeltaRed), Clamp255(c.G + DeltaGreen), Clamp255(c.B + DeltaBlue));
}

TColor ColorBetween(TColor Color1, TColor Color2, Integer Step, Integer Steps)
{
    return InterpolateColor(Color1, Color2, Step, Steps, TColorRounding::Truncate);
}

TColor ColorToHLS(TColor Color)
{
    const TChannels c = Channels(Color);
    const Integer max = std::max({c.R, c.G, c.B}), min = std::min({c.R, c.G, c.B});
    const Integer sum = max + min;
    const Integer lightness = RoundToInteger((sum * HLSMAX + RGBMAX) / (2.0 * RGBMAX));
    Integer hue = HLSUndefinedHue, saturation = 0;
    if (max != min) {
        // rest cannot be 0: with differing channels sum lies within 1..509.
        const Integer rest = lightness <= HLSMAX / 2 ? sum : 2 * RGBMAX - sum;
        saturation = RoundToInteger(((max - min) * HLSMAX + rest / 2.0) / rest);
        hue = Hue(c, max, min);
    }
    return static_cast<TColor>(hue | lightness << 8 | saturation << 16);
}

void WrapHue(Integer& Hue)
{
    if (Hue < 0) Hue += HLSMAX;
    if (Hue > HLSMAX) Hue -= HLSMAX;
}

Integer HueToChannel(Integer N1, Integer N2, Integer Hue)
{
    WrapHue(Hue);
    // Adding 21, half of 42, rounds to nearest: for a span of 100 and Hue 20, 2021 / 42 gives 48.
    if (Hue < HLSMAX / 6) return N1 + (Hue * (N2 - N1) + HLSMAX / 12) / (HLSMAX / 6);
    if (Hue < HLSMAX / 2) return N2;
    if (Hue > HLSUndefinedHue - 1) return N1;
    return N1 + ((HLSUndefinedHue - Hue) * (N2 - N1) + HLSMAX / 12) / (HLSMAX / 6);
}

TColor HLSToColor(TColor HLS)
{
    const Integer h = HLS & 0xFF, l = (HLS >> 8) & 0xFF, s = (HLS >> 16) & 0xFF;
    // Saturation decides what is grey, because pure blue also has hue 168.
    if (s == 0) {
        if (h != HLSUndefinedHue) throw Exception("HLS to RGB convert error");
        const Integer grey = l * RGBMAX / HLSMAX;
        return FromChannels(grey, grey, grey);
    }
    const Integer m2 = l > HLSMAX / 2 ? l + s - (l * s + HLSMAX / 2) / HLSMAX : (l * (HLSMAX + s) + HLSMAX / 2) / HLSMAX;
    const Integer m1 = 2 * l - m2;
    const auto channel = [&](Integer hue) {
        return Clamp255((HueToChannel(m1, m2, hue) * RGBMAX + HLSMAX / 2) / HLSMAX);
    };
    return FromChannels(channel(h + HLSMAX / 3), channel(h), channel(h - HLSMAX / 3));
}
