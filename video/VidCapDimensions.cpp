/*
 * Works out the rectangle the frame takes in the capture panel and passes it on. Place reads the
 * panel and image sizes, has ScaledPlacement compute the rectangle and stores it; Moved then hands
 * the stored values to the panel. Callers run Place only while connected, whereas Moved tests the
 * connection itself and does nothing without one.
 */
#include "video/VidCapDimensions.h"

#include "platform/rtl/Numbers.h"
#include "video/VidCap.h"

#include <algorithm>
#include <cmath>

namespace {

TRect Placement(Integer x, Integer y, Integer w, Integer h) { return {x, y, x + w, y + h}; }

}  // namespace

TRect ScaledPlacement(TVidCapScaleOrder Order, Integer Width, Integer Height, Integer ImageWidth,
                      Integer ImageHeight, const TRect& Current)
{
    const Integer w = Current.Right - Current.Left;
    const Integer h = Current.Bottom - Current.Top;
    // Both image sizes must be above zero for the divisions below; otherwise the frame stays put.
    if (ImageWidth <= 0 || ImageHeight <= 0) return Current;
    const double fx = double(Width) / ImageWidth;
    const double fy = double(Height) / ImageHeight;
    switch (Order) {
    case soFitIn: return Placement(0, 0, Width, Height);
    case soFitInProportional: {
        // The smaller factor keeps the whole image visible: 1280 x 720 in a 640 x 480 panel has
        // factors 0.5 and 0.67 and becomes 640 x 360.
        const double f = std::min(fx, fy);
        return Placement(0, 0, Integer(Round(ImageWidth * f)), Integer(Round(f * ImageHeight)));
    }
    case soFitInPower2: {
        // The logarithm below needs positive factors, so an empty panel gives an empty rectangle.
        if (fx <= 0 || fy <= 0) return Placement(0, 0, 0, 0);
        // Rounds down to a power of two: 320 x 240 in 800 x 600 has factor 2.5 and is doubled,
        // while 640 x 480 in 300 x 200 is quartered to 160 x 120.
        const double g = std::min(std::floor(std::log2(fx)), std::floor(std::log2(fy)));
        return Placement(0, 0, Integer(Round(std::exp2(g) * ImageWidth)), Integer(Round(std::exp2(g) * ImageHeight)));
    }
    case soDouble: return Placement(0, 0, 2 * ImageWidth, 2 * ImageHeight);
    case soFourfould: return Placement(0, 0, 4 * ImageWidth, 4 * ImageHeight);
    case soHalf: return Placement(0, 0, ImageWidth / 2, ImageHeight / 2);
    case soFourth: return Placement(0, 0, ImageWidth / 4, ImageHeight / 4);
    case soOriginalSize: return Placement(0, 0, ImageWidth, ImageHeight);
    // A frame larger than the panel gets a negative corner, which crops it evenly on both sides.
    case soCenter: return Placement((Width - w) / 2, (Height - h) / 2, w, h);
    case soLeftTop: return Placement(0, 0, w, h);
    }
    return Current;
}

void TVidCapCapWndDimensions::Place(TVidCapScaleOrder Order)
{
    const TCapStatus& status = panel_.CapStatus();
    const TRect placed = ScaledPlacement(Order, panel_.Width(), panel_.Height(), Integer(status.uiImageWidth),
                                         Integer(status.uiImageHeight), Placement(x_, y_, w_, h_));
    x_ = placed.Left;
    y_ = placed.Top;
    w_ = placed.Right - placed.Left;
    h_ = placed.Bottom - placed.Top;
}

void TVidCapCapWndDimensions::SetScaleOrder(TVidCapScaleOrder Value)
{
    if (Value != soCenter) scaleOrder_ = Value;
    if (!panel_.Connected()) return;
    Place(Value);
    // Centres the size the first pass has just stored, so with Center set even soLeftTop ends up
    // centred.
    if (center_ && Value != soCenter) Place(soCenter);
    Moved();
}

void TVidCapCapWndDimensions::Moved()
{
    if (panel_.Connected()) panel_.PlaceFrame(Placement(x_, y_, w_, h_));
}

void TVidCapCapWndDimensions::Setx(Integer Value)
{
    x_ = Value;
    Moved();
}

void TVidCapCapWndDimensions::Sety(Integer Value)
{
    y_ = Value;
    if (center_ && panel_.Connected()) Place(soCenter);
    Moved();
}

void TVidCapCapWndDimensions::Setw(Integer Value)
{
    if (Value <= 0) return;
    w_ = Value;
    // A new width shifts the centred corner, so it is worked out again before the frame moves.
    if (center_ && panel_.Connected()) Place(soCenter);
    Moved();
}

void TVidCapCapWndDimensions::Seth(Integer Value)
{
    if (Value <= 0) return;
    h_ = Value;
    if (center_ && panel_.Connected()) Place(soCenter);
    Moved();
}

void TVidCapCapWndDimensions::SetCenter(bool Value)
{
    center_ = Value;
    if (center_ && panel_.Connected()) {
        Place(soCenter);
        Moved();
    }
}
