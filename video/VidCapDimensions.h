#pragma once
// Where the frame is shown inside the capture panel, and the scale orders that place it.

#include "platform/graphics/Geometry.h"
#include "video/VidCapTypes.h"

class TVidCap;

// The placement x, y, w, h that Order gives in a panel of Width x Height for an image of ImageWidth x
// ImageHeight; Current is the placement before (soCenter and soLeftTop keep its size).
TRect ScaledPlacement(TVidCapScaleOrder Order, Integer Width, Integer Height, Integer ImageWidth,
                      Integer ImageHeight, const TRect& Current);

class TVidCapCapWndDimensions : public TPersistent {
public:
    explicit TVidCapCapWndDimensions(TVidCap& Panel) : panel_(Panel) {}

    Integer x() const { return x_; }
    void Setx(Integer Value);
    Integer y() const { return y_; }
    void Sety(Integer Value);
    Integer w() const { return w_; }
    void Setw(Integer Value);
    Integer h() const { return h_; }
    void Seth(Integer Value);
    TVidCapScaleOrder ScaleOrder() const { return scaleOrder_; }
    // Places the frame by the order while connected (soCenter only centres and is not stored).
    void SetScaleOrder(TVidCapScaleOrder Value);
    bool Center() const { return center_; }
    void SetCenter(bool Value);
    bool RecalcOnResize() const { return recalcOnResize_; }
    void SetRecalcOnResize(bool Value) { recalcOnResize_ = Value; }

private:
    void Place(TVidCapScaleOrder Order);
    void Moved();

    TVidCap& panel_;
    Integer x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    TVidCapScaleOrder scaleOrder_ = soFitIn;
    bool center_ = true;
    bool recalcOnResize_ = true;
};
